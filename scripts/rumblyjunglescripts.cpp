// The jungle's villagers: Squirm and the gloves she cannot wear, Jeeko alone
// at his camp (and the fishing basin he shows after the bear fight), Teeko
// grumbling at home through six talks in turn, and Wolfin in the dark cave,
// who opens the darkness for his card and lets it close again.
#include "scripts/rumblyjunglescripts.h"

#include "actors/npcs/roster.h"
#include "drune/systems/circularwindow.h"
#include "korri/modules.h"
#include "savedata.h"
#include "scripts/rumblyjunglescripts_internal.h"
#include "scripts/steps.h"
#include "systems/player.h"

namespace scripts::rumblyjunglescripts {

// Each public talk locks input, puts the player beside the villager, picks lines from quest bits,
// saved flags or friend cards, and unlocks input as its last step. Progress that must outlast a
// session goes through the flag helpers into savedata, while the two turn counters here are reset
// with the module. The darkness and fishing helpers sit in detail because other scripts of the
// module call them too. Branches are tested in story order, and several first-time talks set the
// very bit that sends the next talk down another path.
constinit State state;
void moduleInit() { state = {}; }
WENDLE_MODULE(830, scripts_rumblyjunglescripts, moduleInit)
WENDLE_MODULE_STATE(scripts_rumblyjunglescripts, state)

namespace detail {

// Takes a mask, tested directly against rumblyFlags, unlike hasFriend below, which takes a bit
// number.
bool flag(uint16_t bit) { return (savedata::sav.rumblyFlags & bit) != 0; }
void setFlag(uint16_t bit) { savedata::sav.rumblyFlags = static_cast<uint16_t>(savedata::sav.rumblyFlags | bit); }
void clearFlag(uint16_t bit) { savedata::sav.rumblyFlags = static_cast<uint16_t>(savedata::sav.rumblyFlags & ~bit); }
bool hasFriend(unsigned id) { return savedata::testBit(savedata::sav.friendBits, id); }

// Only starts the opening and returns at once, so a caller has to wait before calling
// closeDarkness. With no window present both do nothing.
void openDarkness(int32_t radiusSpeed) {
    namespace cw = drune::systems::circularwindow;
    if (cw::CircularWindow* w = cw::circularWindowSys) {
        w->mode = cw::cwOpening;
        w->radiusSpeed = radiusSpeed;
    }
}

void closeDarkness() {
    namespace cw = drune::systems::circularwindow;
    if (cw::CircularWindow* w = cw::circularWindowSys) w->procs->close(w);
}

// Does nothing once bit 6 (1u << 6 = 64) of unlockedLocations is set, so it can be called at every
// talk. The wait matches the fade's 16 frames, so the map doesn't open over a half-faded picture.
void revealFishingIfLocked() {
    constexpr uint8_t kJungle = 4, kFishingBasin = 6;
    if (savedata::sav.unlockedLocations & 1u << kFishingBasin) return;
    steps::say(kJeeko, 1264);
    steps::fadeOut(0, 16);
    steps::wait(16);
    steps::openMapReveal(kJungle, {kFishingBasin});
    steps::say(kJeeko, 1265);
    steps::closeMap();
    steps::fadeIn(25);
}

}  // namespace detail

namespace {

using namespace detail;
namespace cw = drune::systems::circularwindow;

constexpr uint8_t kGloves = 23;
constexpr unsigned kTubeNettle = 26;
constexpr unsigned kGlovesQuestActive = 19;
constexpr unsigned kSquirmTalkedTo = 146, kWolfinTalkedTo = 148;
constexpr uint8_t kTeekoTalks = 6, kWolfinRepeatTalks = 3;

// ---- Squirm

void Squirm_givesGloves() {
    steps::sayLines(kSquirm, 1324, 1327);
    steps::give(kGloves);
    steps::setQuestDone(kGlovesFromSquirm);
    steps::setQuestActive(kGlovesQuestActive);
    // The gloves have three possible givers, so the quests pointing to the other two are dropped
    // once she has given them.
    steps::clearQuestActive(kGlovesFromMordecai);
    steps::clearQuestActive(kGlovesFromBrannoc);
    steps::say(kDeduver, 1328);
    steps::say(kSquirm, 1329);
    steps::friendCard(kSquirmCard);
    steps::say(kSquirm, 1330);
}

// Her card is given here when the gloves came from Mordecai or Brannoc, since Squirm_givesGloves,
// which also gives it, was then skipped.
void Squirm_after() {
    steps::sayLines(kSquirm, 1331, 1335);
    if (hasFriend(kSquirmCard)) return;
    steps::say(kSquirm, 1336);
    steps::friendCard(kSquirmCard);
}

// ---- Jeeko

void Jeeko_Done_First() {
    steps::say(kJeeko, 1257);
    steps::say(kDeduver, 1258);
    steps::say(kJeeko, 1259);
    steps::say(kDeduver, 1260);
    steps::sayLines(kJeeko, 1261, 1262);
    revealFishingIfLocked();
    steps::say(kJeeko, 1263);
}

// ---- Teeko's six talks before the reunion, in turn

void Teeko_First1() { steps::say(kTeeko, 1222); }
void Teeko_First2() {
    steps::sayLines(kTeeko, 1223, 1224);
    steps::say(kDeduver, 1225);
    steps::say(kTeeko, 1226);
}
void Teeko_First3() {
    steps::sayLines(kTeeko, 1227, 1229);
    steps::say(kDeduver, 1230);
}
void Teeko_First4() {
    steps::sayLines(kTeeko, 1231, 1232);
    steps::say(kDeduver, 1233);
}
void Teeko_First5() {
    steps::sayLines(kTeeko, 1234, 1236);
    steps::say(kDeduver, 1237);
}
void Teeko_First6() { steps::say(kTeeko, 1238); }

// The array order is the order of the talks; TalkToTeeko indexes it with state.teekoRepeats.
constexpr void (*kTeekoFirst[kTeekoTalks])() = {Teeko_First1, Teeko_First2, Teeko_First3,
                                                Teeko_First4, Teeko_First5, Teeko_First6};

// ---- Wolfin

// The dark cave shows only a circle of light round the player while the
// bulb has not gone to Precise: the card needs the whole screen.
void openTheDark() {
    openDarkness(1024);
    steps::wait(15);
    closeDarkness();
}

// Undoes openTheDark: the window is opened anew, centred on the player, and shrunk from the full
// radius to the small circle. Radii have 8 fraction bits, so 14336 / 256 = 56 px and the speed of
// -2560 is 10 px.
void closeTheDark() {
    constexpr int32_t kLight = 14336;  // 56 px
    constexpr int kMostFrames = 200;
    cw::open();
    cw::setFocus(&systems::player::state.playerScreenPos);
    if (cw::CircularWindow* w = cw::circularWindowSys) {
        w->mode = cw::cwClosing;
        w->radius = cw::kFullRadius;
        w->radiusSpeed = -2560;
    }
    cw::updateRadius();
    steps::yieldFrame();
    // A missing window ends the wait as well, and kMostFrames bounds it so that the talk can't
    // hang with input locked.
    steps::waitUntil([] { return !cw::circularWindowSys || cw::circularWindowSys->radius <= kLight; }, kMostFrames);
    if (cw::CircularWindow* w = cw::circularWindowSys) {
        // Shrinking in steps can overshoot, so the radius is set to exactly 56 px before the
        // wobble starts.
        w->radius = kLight;
        w->mode = cw::cwWobbling;
    }
}

void Wolfin_First() {
    steps::sayLines(kWolfin, 1305, 1306);
    steps::say(kDeduver, 1307);
    steps::sayLines(kWolfin, 1308, 1309);
    if (!steps::pickupUsed(kBulb)) openTheDark();
    steps::friendCard(kWolfinCard);
    if (!steps::pickupUsed(kBulb)) closeTheDark();
}

void Wolfin_Repeat() { steps::sayLines(kWolfin, 1310, 1311); }
void Wolfin_Repeat2() {
    steps::say(kWolfin, 1312);
    steps::say(kWolfin, 1311);
}
void Wolfin_Repeat3() {
    steps::say(kDeduver, 1313);
    steps::say(kWolfin, 1314);
}

constexpr void (*kWolfinRepeats[kWolfinRepeatTalks])() = {Wolfin_Repeat, Wolfin_Repeat2, Wolfin_Repeat3};

}  // namespace

void TalkToSquirm(Coro&) {
    steps::setQuestDone(kSquirmTalkedTo);
    steps::lockInput();
    steps::approach(&actors::npcs::SquirmImpl, -32);
    // True only while no giver's quest is done. Squirm_givesGloves completes her own, so the next
    // talk falls through to Squirm_after, and the one after that to the hint or the repeat.
    if (!steps::questDone(kGlovesFromMordecai) && !steps::questDone(kGlovesFromSquirm) &&
        !steps::questDone(kGlovesFromBrannoc)) {
        Squirm_givesGloves();
    } else if (!flag(kSquirmAfterHeard)) {
        Squirm_after();
        setFlag(kSquirmAfterHeard);
    } else if (steps::hasPickup(kTubeNettle)) {
        steps::sayLines(kSquirm, 1331, 1332);
    } else {
        steps::sayLines(kSquirm, 1337, 1339);
    }
    steps::unlockInput();
}

void TalkToJeeko(Coro&) {
    steps::lockInput();
    // The hero stands 32 px west of the Jeeko he talks to, facing him: at his
    // camp before the reunion, at home after it; without one, at the camp.
    const systems::actors::Actor* jeeko = steps::nearestOfKind(&actors::npcs::JeekoImpl, steps::playerCentre());
    const int32_t x = jeeko ? steps::centreOf(jeeko).x : kJeekoAtCampX;
    // Both ranges centre on x - 32: with Jeeko at 500 they are 459 to 477 and 466 to 470.
    standWithin(x - 41, x - 23, x - 34, x - 30, true);
    // The reunion is tested before the bear fight, so a fight won first still leaves him with his
    // camp lines.
    if (!steps::questDone(kReunited)) {
        if (!flag(kJeekoMet)) {
            steps::sayLines(kJeeko, 1215, 1220);
            setFlag(kJeekoMet);
        } else {
            steps::say(kJeeko, 1221);
            steps::say(kJeeko, 1220);
        }
    } else if (steps::questDone(kBearsBeaten)) {
        if (!flag(kJeekoAfterFightHeard)) {
            Jeeko_Done_First();
            setFlag(kJeekoAfterFightHeard);
        } else {
            steps::say(kJeeko, 1259);
            // Offers the reveal again at later talks for as long as the basin is still locked.
            revealFishingIfLocked();
        }
    } else {
        steps::sayLines(kJeeko, 1246, 1247);
    }
    steps::unlockInput();
}

void TalkToTeeko(Coro&) {
    setFlag(kTeekoTalkedTo);
    steps::lockInput();
    standWithin(1639, 1657, 1646, 1650, false);
    if (!steps::questDone(kReunited)) {
        kTeekoFirst[state.teekoRepeats % kTeekoTalks]();
        // Advances after the talk and wraps: 5 becomes (5 + 1) % 6 = 0, back to Teeko_First1.
        state.teekoRepeats = static_cast<uint8_t>((state.teekoRepeats + 1) % kTeekoTalks);
    } else if (steps::questDone(kBearsBeaten) && steps::questDone(kTeekoFinalHeard)) {
        steps::say(kTeeko, 1256);
    } else {
        steps::sayLines(kTeeko, 1248, 1249);
    }
    steps::unlockInput();
}

void TalkToWolfin(Coro&) {
    steps::setQuestDone(kWolfinTalkedTo);
    steps::lockInput();
    standWithin(1831, 1849, 1838, 1842, true);
    // The card itself marks the first talk as done, as Wolfin_First gives it; no separate flag is
    // kept.
    if (!hasFriend(kWolfinCard)) {
        Wolfin_First();
    } else {
        kWolfinRepeats[state.wolfinRepeats % kWolfinRepeatTalks]();
        state.wolfinRepeats = static_cast<uint8_t>((state.wolfinRepeats + 1) % kWolfinRepeatTalks);
    }
    steps::unlockInput();
}

void MaybeUnlockFishing(Coro&) { revealFishingIfLocked(); }

}  // namespace scripts::rumblyjunglescripts
