// Inside the music tower: Rezid's talks by the exams passed and his done
// talk, Gramma's talk, the two exams (each a song of the rhythm game played
// from its stand, its harder form for a player who holds the weapon-switch
// key on a song already mastered) and their results on the way back, the
// return to the ship allowed again, and the music found counted.
#include <cstdint>

#include "actors/npcs/roster.h"
#include "drune/scenes.h"
#include "drune/systems/tileengine.h"
#include "drune/systems/transition.h"
#include "gameinput.h"
#include "korri/modules.h"
#include "minigames/general/minigame_rank_tools.h"
#include "savedata.h"
#include "scenes/rhythm_game.h"
#include "scripts/resonarionscripts.h"
#include "scripts/resonarionscripts_internal.h"
#include "scripts/steps.h"
#include "systems/player.h"

namespace scripts::resonarionscripts {

namespace {

using namespace detail;
namespace rg = scenes::rhythm_game;
namespace ranks = minigames::general::minigame_rank_tools;

// The songs of the rhythm game: the two exams and their special forms.
enum Song : uint8_t { sWoofer = 0, sTweeter = 1, sTweeterSpecial = 2, sWooferSpecial = 3 };
// Rank indexes of the results: below C fails, A and up is perfect.
constexpr int kPassRank = 5, kPerfectRank = 9;
// returnToShipMode while the player stands at a stand after an exam.
constexpr uint8_t kNoReturnAfterExam = 5;
constexpr int32_t kFade = 12;
// The stands, where the camera looks while Rezid names them.
constexpr int32_t kWooferX = 1136, kWooferY = 528, kTweeterX = 928, kTweeterY = 352;

bool wooferPassed() { return flag(kWooferPassed); }
bool tweeterPassed() { return flag(kTweeterPassed); }

void glideTo(int32_t x, int32_t y) { steps::cameraGlideAtDistanceSpeed(x, y, 4, true); }

// ---- Rezid inside

void Rezid_First_Inside() {
    steps::lockInput();
    steps::sayLines(kRezid, 1813, 1816);
    const uint8_t passed = savedata::sav.resonarionFlags & kExamsPassed;
    if (passed != kExamsPassed) {
        if (passed == 0) {
            glideTo(kWooferX, kWooferY);
            steps::wait(30);
            steps::say(kRezid, 1817);
            glideTo(kTweeterX, kTweeterY);
            steps::wait(30);
            steps::say(kRezid, 1818);
        } else if (passed == kWooferPassed) {
            steps::say(kRezid, 1819);
            glideTo(kTweeterX, kTweeterY);
            steps::wait(30);
            steps::say(kRezid, 1820);
        } else {
            glideTo(kWooferX, kWooferY);
            steps::wait(30);
            steps::say(kRezid, 1817);
            steps::cameraReturnToPlayer(5);
            steps::say(kRezid, 1822);
        }
        steps::cameraReturnToPlayer(5);
        steps::wait(30);
    }
    steps::unlockInput();
}

void Rezid_Repeat_Inside() {
    steps::say(kRezid, 1816);
    switch (savedata::sav.resonarionFlags & kExamsPassed) {
        case 0: steps::sayLines(kRezid, 1817, 1818); break;
        case kWooferPassed: steps::sayLines(kRezid, 1819, 1820); break;
        case kTweeterPassed: steps::sayLines(kRezid, 1821, 1822); break;
        default: break;
    }
}

void Rezid_Done_Inside() {
    const int disks = cassettesHeld();
    if (!(savedata::sav.appsGranted & 1u << kMusicApp)) {
        steps::say(kRezid, 1823);
        if (!hasFriend(kRezidCard)) {
            steps::say(kRezid, 1824);
            steps::friendCard(kRezidCard);
            steps::setQuestDone(kRezidCardQuest);
        }
        steps::say(kRezid, 1825);
        steps::giveApp(kMusicApp);
    }
    steps::say(kRezid, 1826);
    const int n = disks + (steps::hasPickup(kSingle) ? 1 : 0);
    if (n == 0) {
        steps::say(kRezid, 1827);
    } else if (n < kAllMusic) {
        steps::say(kRezid, 1828, n, kAllMusic);
    } else if (!steps::hasPickup(kExtraMusic)) {
        steps::sayLines(kRezid, 1829, 1831);
        steps::setQuestDone(kMusicCollection);
        steps::give(kExtraMusic);
        steps::say(kRezid, 1832);
    } else {
        steps::say(kRezid, 1832);
    }
    steps::achievement("ACH_MINIGAME_MUSICATOR_ONLINE");
}

// ---- the exams

void Rezid_Woofer_Intro() {
    steps::say(kRezid, 1833);
    steps::say(kRezid, 221);
    if (!wooferPassed()) steps::say(kRezid, 1835);
}

void Gramma_Tweeter_Intro() {
    steps::say(kGramma, 1843);
    steps::say(kGramma, 220);
    if (!tweeterPassed()) steps::say(kGramma, 1842);
}

void goBackToTheTower() { steps::goToLevelPoint(state.resonarionTowerReturnPoint); }

// The rhythm game's end: back to the stand the exam was played from.
void returnToResonarionTower() { drune::scenes::deferFn(goBackToTheTower); }

// The closing fade's end: into the rhythm game.
void goToRhythmMinigame() {
    checkForSpecialMode();
    rg::rhythmMinigameCallback = returnToResonarionTower;
    drune::scenes::setScene(&rg::RhythmGame);
    drune::scenes::cancelSfxOnSceneChange = true;
    steps::unlockInput();
}

// What an exam is: its song, its stand, its intro, its bit and its lines.
struct Exam {
    uint8_t song;
    int32_t returnPoint;
    bool* introPlayed;
    void (*intro)();
    uint8_t passedBit;
    uint8_t speaker;
    uint16_t pass, perfect, fail;
    bool perfectCard = false;  // a perfect is worth Gramma's card
};

void playExam(const Exam& e) {
    state.resonarionTowerReturnPoint = e.returnPoint;
    state.justPlayedRhythmMinigame = true;
    steps::lockInput();
    rg::nextRhythmMinigameSong = e.song;
    checkForSpecialMode();
    if (!*e.introPlayed) {
        if (rg::nextRhythmMinigameSong == e.song) e.intro();
        *e.introPlayed = true;
    }
    steps::stopSong(kFade);
    drune::systems::transition::closingFade(kFade, goToRhythmMinigame);
}

enum class Judged : uint8_t { notJudged, judged, passedNow };

// After the game: unless an exam was started from here in this run and
// played to its end, nothing. Otherwise, with input locked, the scorecard
// and the result; passedNow when this result passed the exam the first time.
Judged judgeExam(const Exam& e, void (*face)()) {
    systems::player::state.returnToShipMode = kNoReturnAfterExam;
    if (!state.justPlayedRhythmMinigame || rg::rhythmMinigameBailed) return Judged::notJudged;
    state.justPlayedRhythmMinigame = false;
    steps::lockInput();
    face();
    const uint8_t song = rg::nextRhythmMinigameSong;
    const int32_t score = rg::rhythmMinigameLastScore;
    steps::scorecard(getMinigameBySong(song), true, score, rg::rhythmMinigameLastScoreWasHighScore);
    const int rank = ranks::rhythmGameRankIndex(song, score);
    const bool passedBefore = flag(e.passedBit);
    if (rank < kPassRank) {
        if (!passedBefore) steps::say(e.speaker, e.fail);
        return Judged::judged;
    }
    if (rank >= kPerfectRank) {
        steps::say(e.speaker, e.perfect);
        if (e.perfectCard) {
            steps::setQuestDone(kTweeterPerfect);
            if (!hasFriend(kGrammaCard)) steps::friendCard(kGrammaCard);
        }
    } else if (!passedBefore) {
        steps::say(e.speaker, e.pass);
    }
    setFlag(e.passedBit);
    return passedBefore ? Judged::judged : Judged::passedNow;
}

// Both exams passed: the tower's quest done, the next one open.
bool towerDone() {
    if ((savedata::sav.resonarionFlags & kExamsPassed) != kExamsPassed) return false;
    steps::setQuestDone(kTowerQuest);
    steps::setQuestActive(kRezidCardQuest);
    return true;
}

void tweeterIntro() {
    steps::faceLeft();
    Gramma_Tweeter_Intro();
}

const Exam kWoofer = {.song = sWoofer, .returnPoint = kWooferReturn, .introPlayed = &state.alreadyPlayedWooferToday,
                      .intro = Rezid_Woofer_Intro, .passedBit = kWooferPassed, .speaker = kRezid,
                      .pass = 1836, .perfect = 1837, .fail = 1838};
const Exam kTweeter = {.song = sTweeter, .returnPoint = kTweeterReturn, .introPlayed = &state.alreadyPlayedTweeterToday,
                       .intro = tweeterIntro, .passedBit = kTweeterPassed, .speaker = kGramma,
                       .pass = 1845, .perfect = 1846, .fail = 1847, .perfectCard = true};

// The player and Rezid turn the same way: towards where Rezid stands from
// the player's side.
void faceWithRezid() {
    if (Actor* rezid = steps::firstOfKind(&actors::npcs::RezidImpl)) {
        const bool right = systems::player::state.body.x < rezid->body.x;
        right ? steps::faceRight() : steps::faceLeft();
        steps::npcFaceRight(rezid, right);
    }
    steps::wait(30);
}

void faceLeftAndWait() {
    steps::faceLeft();
    steps::wait(30);
}

}  // namespace

uint8_t getMinigameBySong(uint8_t song) {
    switch (song) {
        case sWoofer: return ranks::mkRhythmWoofer;
        case sTweeter: return ranks::mkRhythmTweeter;
        case sTweeterSpecial: return ranks::mkRhythmTweeterSpecial;
        case sWooferSpecial: return ranks::mkRhythmWooferSpecial;
        default: return 0;
    }
}

void checkForSpecialMode() {
    const bool held = gameinput::controls[0].keysNow >> gameinput::gkWeaponSwitch & 1;
    uint8_t& song = rg::nextRhythmMinigameSong;
    if (!held || song > sTweeter) return;
    if (ranks::rhythmGameRankIndex(song, static_cast<int32_t>(savedata::sav.rhythmBestScores[song])) < kPassRank)
        return;
    song = song == sWoofer ? sWooferSpecial : sTweeterSpecial;
}

void prepareRhythmMinigame(uint8_t song, int32_t returnPoint) {
    rg::nextRhythmMinigameSong = song;
    state.resonarionTowerReturnPoint = returnPoint;
    state.justPlayedRhythmMinigame = true;
}

void TalkToRezidInside(Coro&) {
    steps::lockInput();
    if (Actor* rezid = steps::firstOfKind(&actors::npcs::RezidImpl)) {
        if (!steps::npcFacesRight(rezid))
            steps::standWithin(1111, 1129, 1118, 1122, false);
        else
            steps::standWithin(1042, 1060, 1049, 1053, true);
    }
    if (steps::questDone(kTowerQuest)) {
        Rezid_Done_Inside();
    } else if (flag(kRezidMetInside)) {
        Rezid_Repeat_Inside();
    } else {
        Rezid_First_Inside();
        setFlag(kRezidMetInside);
    }
    steps::unlockInput();
}

void TalkToGramma(Coro&) {
    steps::lockInput();
    steps::approach(&actors::npcs::GrammaImpl, 32);
    if (!tweeterPassed()) {
        steps::say(kGramma, 1839);
        steps::say(kGramma, 219);
    } else {
        steps::say(kGramma, 1840);
        steps::say(kGramma, 2614);
    }
    steps::unlockInput();
}

void Rezid_Woofer_Before(Coro&) { playExam(kWoofer); }
void Gramma_Tweeter_Before(Coro&) { playExam(kTweeter); }

void Rezid_Woofer_After(Coro&) {
    const Judged j = judgeExam(kWoofer, faceWithRezid);
    if (j == Judged::notJudged) return;
    if (j == Judged::passedNow && towerDone()) Rezid_Done_Inside();
    steps::unlockInput();
}

void Gramma_Tweeter_After(Coro&) {
    const Judged j = judgeExam(kTweeter, faceLeftAndWait);
    if (j == Judged::notJudged) return;
    if (j == Judged::passedNow && towerDone()) {
        steps::wait(10);
        steps::fadeOut(0, 8);
        steps::wait(50);
        constexpr int32_t kBesideRezid = 1051, kFloor = 528;
        steps::placePlayer(kBesideRezid, kFloor);
        steps::cameraJumpTo(kBesideRezid + 35, kFloor - systems::player::state.body.h / 2 - 5);
        drune::systems::tileengine::redraw();
        steps::faceRight();
        steps::fadeIn(8);
        steps::wait(32);
        Rezid_Done_Inside();
        steps::cameraGlideBackToPlayer(8);
    }
    steps::unlockInput();
}

void allowReturnToShip() { systems::player::state.returnToShipMode = 0; }

void onCasetteDiskObtained() {
    if (musicHeld() == kAllMusic) steps::setQuestActive(kMusicCollection);
}

}  // namespace scripts::resonarionscripts
