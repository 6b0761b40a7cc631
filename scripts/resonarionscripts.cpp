// Outside the music tower: Rezid's talks and the toots he waits for, the
// third toot's song that opens the door (Rezid blends away through it), the
// dance again at a speaker's blast, the reset stone, and Caspen's cacti.
#include "scripts/resonarionscripts.h"

#include <bit>

#include "actors/creatures/toot.h"
#include "actors/door.h"
#include "actors/npcs/roster.h"
#include "drune/systems/tileengine.h"
#include "korri/block.h"
#include "korri/platform.h"
#include "korri/modules.h"
#include "savedata.h"
#include "scripts/resonarionscripts_internal.h"
#include "scripts/steps.h"
#include "systems/player.h"
#include "systems/world.h"

namespace scripts::resonarionscripts {

// Constant-initialised, so the defaults hold before any module init runs; moduleInit puts the same
// defaults back.
constinit State state;
void moduleInit() { state = {}; }
WENDLE_MODULE(850, scripts_resonarionscripts, moduleInit)
WENDLE_MODULE_STATE(scripts_resonarionscripts, state)

namespace detail {

bool flag(uint8_t bit) { return (savedata::sav.resonarionFlags & bit) != 0; }
void setFlag(uint8_t bit) { savedata::sav.resonarionFlags = static_cast<uint8_t>(savedata::sav.resonarionFlags | bit); }
bool hasFriend(unsigned id) { return savedata::testBit(savedata::sav.friendBits, id); }

// Kinds 68 to 97 are thirty disks. The single, kind 98, lies just past this range, and musicHeld
// adds it to reach the 31 of kAllMusic.
int cassettesHeld() {
    int n = 0;
    for (unsigned kind = kFirstCassette; kind <= kLastCassette; ++kind) n += steps::hasPickup(kind);
    return n;
}
int musicHeld() { return cassettesHeld() + (steps::hasPickup(kSingle) ? 1 : 0); }

}  // namespace detail

namespace {

using namespace detail;
namespace toot = actors::toot;
namespace actorsys = systems::actors;
using actorsys::ActorRef;

// The waits for the player's full ability set end after this many frames:
// a player who has lost the jetpack, gun or shield still hears Rezid.
constexpr int kMostFramesForAbilities = 600;
// The tower's front, where the toots dance, and where Rezid says the door is open.
constexpr int32_t kTowerViewX = 958, kTowerViewY = 524;
constexpr int32_t kDoorViewX = 880, kDoorViewY = 544;
// A toot stands at its place within 4 px.
constexpr int32_t kAtPlace = 4 * 256;
// Rezid's sprite blends over backgrounds 0 to 3 and the backdrop.
constexpr uint16_t kBlendOverBackgrounds = 47 << 8;
constexpr int kCactiForTheQuest = 5;
constexpr int kStackHeight = 6;  // the five cacti and Caspen himself

// Each toot has its own quest, 68 to 70, so the result runs from 0 to 3 and does not tell which
// toots were caught.
int tootsCaught() {
    int n = 0;
    for (unsigned q = kFirstToot; q < kFirstToot + 3; ++q) n += steps::questDone(q);
    return n;
}

// Also run when a toot arrives, so the quests are opened even for a player who catches one before
// talking to Rezid.
void startTootQuests() {
    steps::setQuestDone(kTootQuestStarted);
    for (unsigned q = kFirstToot; q < kFirstToot + 3; ++q) steps::setQuestActive(q);
}

// The three toots wake, then toot one after another, the song paused.
void tootsDance(Actor* first, Actor* second, Actor* third) {
    // The pointers become references before the first wait, because an actor may go away while the
    // script sleeps; each use below asks get() again and skips a toot that is gone.
    const ActorRef toots[] = {ActorRef(first), ActorRef(second), ActorRef(third)};
    steps::pauseSong(5);
    for (const ActorRef& t : toots)
        if (Actor* a = t.get()) toot::wake(a);
    steps::wait(20);
    for (const ActorRef& t : toots) {
        if (Actor* a = t.get()) toot::toot(a);
        // Waited even when the toot is gone, so the rhythm and the length of the song's pause stay
        // the same.
        steps::wait(20);
    }
    steps::resumeSong(5);
}

void turnToots(Actor* first, Actor* second, Actor* third, bool flip) {
    for (Actor* a : {first, second, third}) toot::setHflip(a, flip);
}

// ---- Rezid

void Rezid_First() {
    steps::sayLines(kRezid, 1798, 1799);
    steps::say(kDeduver, 1800);
    steps::sayLines(kRezid, 1801, 1802);
    steps::say(kDeduver, 1803);
    steps::sayLines(kRezid, 1804, 1805);
    steps::say(kDeduver, 1806);
    steps::say(kRezid, 1807);
    startTootQuests();
}

// Once the tower is open, only the open-door line is left. Before that he repeats his request and
// adds a line for one or two toots caught; with none there is no count line.
void Rezid_Repeat() {
    if (steps::questDone(kTowerOpened)) {
        steps::say(kRezid, 1812);
        return;
    }
    steps::say(kRezid, 1808);
    steps::say(kRezid, 1805);
    const int n = tootsCaught();
    if (n == 1) steps::say(kRezid, 1810);
    if (n == 2) steps::say(kRezid, 1811);
}

// Rezid's sprite fades into the backgrounds over nine frames and he is gone.
void blendAway(const ActorRef& rezid) {
    if (Actor* a = rezid.get()) a->as<actors::npcs::Npc>().obj.attr0 |= 0x400;  // semi-transparent
    // 47 is binary 101111: bits 0 to 3 name the backgrounds and bit 5 the backdrop as the layers
    // beneath, with bit 4, the sprites, left out. No upper layer is named, since the hardware
    // takes a semi-transparent sprite as the upper one by itself.
    korri::reg16(hw::reg::BLDCNT) = kBlendOverBackgrounds;
    for (int k = 0; k <= 16; k += 2) {
        // The low byte is the sprite's weight and the high byte the background's, in sixteenths
        // that add up to 16. k = 0 writes 0x0010 (all sprite), k = 8 writes 0x0808 (half each) and
        // k = 16 writes 0x1000 (sprite invisible).
        korri::reg16(hw::reg::BLDALPHA) = static_cast<uint16_t>((16 - k) | k << 8);
        steps::wait(0);
    }
    if (Actor* a = rezid.get()) {
        a->flags |= actorsys::afNoDraw;
        actorsys::destroyActor(a);
    }
}

// The third toot: the dance before the tower, the door opened and Rezid gone in.
void openTheTower() {
    // The player, the camera and the facings change behind the dark screen, and the fade in starts
    // only after the redraw, so the jump is not seen.
    steps::fadeOut(0, 8);
    steps::wait(32);
    steps::placePlayer(1040, 496);
    actors::npcs::rezidForceFaceRight = true;
    steps::cameraJumpTo(kTowerViewX, kTowerViewY);
    drune::systems::tileengine::redraw();
    steps::faceLeft();
    steps::fadeIn(8);
    steps::wait(32);

    Actor *first = nullptr, *second = nullptr, *third = nullptr;
    if (findFinishedToots(first, second, third)) {
        turnToots(first, second, third, true);
        const ActorRef toots[] = {ActorRef(first), ActorRef(second), ActorRef(third)};
        // Having arrived once is not enough for the dance: each toot must stand within 4 px of its
        // place now. A toot that is gone counts as in place, so it cannot hold up the wait.
        steps::waitUntil([&toots] {
            for (const ActorRef& t : toots)
                if (Actor* a = t.get(); a && !toot::atTarget(a, kAtPlace)) return false;
            return true;
        });
        tootsDance(toots[0].get(), toots[1].get(), toots[2].get());
    }

    steps::cameraGlideAtDistanceSpeed(kDoorViewX, kDoorViewY, 4, true);
    steps::say(kRezid, 1812);

    // Either reference may be empty. Later uses test for that, so the quests and the save still go
    // through without Rezid or the door.
    const ActorRef rezid(steps::firstOfKind(&actors::npcs::RezidImpl));
    const ActorRef door(steps::firstOfKind(&actors::door::DoorImpl));
    if (!rezid) korri::logf("NewTootArrives: Rezid is not in the level; the tower opens without him.");
    if (!door) korri::logf("NewTootArrives: the tower door is not in the level; the tower opens without it.");
    // The camera now glides away from both, and they must outlive that until the door has opened
    // and Rezid has faded. The door loses the flag again below; Rezid is destroyed instead.
    for (const ActorRef& a : {rezid, door})
        if (a) a.get()->flags |= actorsys::afNeverDespawn;
    steps::cameraGlideBackToPlayer(8);
    steps::wait(20);
    if (Actor* d = door.get()) actors::door::setForceOpen(d, true);
    steps::wait(30);
    blendAway(rezid);

    // Booked before the save below, so the saved game already has the tower open.
    steps::setQuestDone(kTowerOpened);
    steps::setQuestActive(kTowerQuest);
    if (Actor* d = door.get()) {
        actors::door::setForceOpen(d, false);
        actors::door::initDestAndState(d);
        d->flags &= ~actorsys::afNeverDespawn;
    }
    steps::saveAtLevelPoint(kTootSavePoint);
    actors::npcs::rezidForceFaceRight = false;
}

void Rezid_FoundOne() {
    startTootQuests();
    steps::yieldFrame();
    // Input is locked only after this wait, so the script takes hold of the player once he is in
    // state 0 or the 600 frames are over.
    steps::waitUntil([] { return player_getState() == 0; }, kMostFramesForAbilities);
    steps::lockInput();
    // Counted after the wait, so a toot caught in the meantime is included.
    const int n = tootsCaught();
    // With all three caught the save is left to openTheTower, which makes it after booking the
    // tower. This script therefore writes no save with three toots and a closed tower.
    if (n < 3) steps::saveAtLevelPoint(kTootSavePoint);
    steps::say(kRezid, 1809);
    if (n < 3) {
        if (n == 1) steps::say(kRezid, 1810);
        if (n == 2) steps::say(kRezid, 1811);
        steps::unlockInput();
        steps::stat("STA_CAUGHTTOOTS", n);
        return;
    }
    openTheTower();
    steps::unlockInput();
    steps::achievement("ACH_MISC_CATCHTOOTS");
    steps::stat("STA_CAUGHTTOOTS", 3);
}

// ---- Caspen

void Caspen_First() {
    steps::sayLines(kCaspen, 1848, 1851);
    for (const unsigned q : kCactusQuests) steps::setQuestActive(q);
}

void Caspen_Repeat() {
    const int stacked = std::popcount(savedata::sav.cactusBits);
    steps::say(kCaspen, 1852, kStackHeight);
    steps::say(kCaspen, 1853, kCactiForTheQuest - stacked);
}

// TalkToCaspen looks for both the friend card and kCactiDone; while either is missing and five
// cacti are stacked, it plays this completion again.
void Caspen_Complete() {
    steps::sayLines(kCaspen, 1854, 1855);
    steps::friendCard(kCaspenCard);
    for (const unsigned q : kCactusQuests) steps::setQuestDone(q);
    steps::setQuestDone(kCactiDone);
}

void Caspen_Complete_Repeat() {
    steps::say(kCaspen, 1856);
    steps::wait(50);
    steps::wait(30);
    steps::say(kCaspen, 1857);
}

}  // namespace

bool findFinishedToots(Actor*& first, Actor*& second, Actor*& third) {
    // Cleared first, but a false result can still leave some of them filled, so callers must go by
    // the return value.
    first = second = third = nullptr;
    int finished = 0;
    for (Actor* a = actorsys::firstActor(); a; a = actorsys::nextActor(a)) {
        // The kind is tested first, because dataOf applies only to a toot.
        if (a->impl != &toot::TootImpl || !toot::dataOf(a).arrived) continue;
        ++finished;
        switch (toot::colourOf(a)) {
            case 2: first = a; break;
            case 1: second = a; break;
            case 0: third = a; break;
            default: break;
        }
    }
    // The count and the pointers are both needed. Two toots of colour 2 and one of colour 1 make
    // three but leave third null, while a fourth arrived toot would pass the pointer test alone.
    return finished == 3 && first && second && third;
}

void TalkToRezid(Coro&) {
    steps::lockInput();
    steps::standWithin(807, 825, 814, 818, true);
    if (flag(kRezidMet)) {
        Rezid_Repeat();
    } else {
        Rezid_First();
        setFlag(kRezidMet);
    }
    steps::unlockInput();
}

void NewTootArrives(Coro&) { Rezid_FoundOne(); }

void TootsDanceAgain(Coro&) {
    Actor *first = nullptr, *second = nullptr, *third = nullptr;
    // Tested before the input lock, so a speaker's blast does not interrupt the player when there
    // is no dance to show.
    if (!steps::questDone(kTowerOpened) || !findFinishedToots(first, second, third)) return;
    const ActorRef toots[] = {ActorRef(first), ActorRef(second), ActorRef(third)};
    steps::lockInput();
    steps::faceLeft();
    steps::cameraGlideAtDistanceSpeed(kTowerViewX, kTowerViewY, 4, true);
    steps::wait(32);
    turnToots(first, second, third, false);
    tootsDance(toots[0].get(), toots[1].get(), toots[2].get());
    steps::cameraGlideBackToPlayer(8);
    steps::unlockInput();
}

// Only the toot actors and the switch words are reset; the quests that record caught toots are not
// touched here.
void ResonarionReset(Coro&) {
    for (Actor* a = actorsys::firstActor(); a; a = actorsys::nextActor(a))
        if (a->impl == &toot::TootImpl) actorsys::destroyActor(a);
    // Both words are cleared, since zeroing the current one alone would leave the old switches in
    // the next one.
    systems::world::state.switchCurr = 0;
    systems::world::state.switchNext = 0;
}

void TalkToCaspen(Coro&) {
    steps::setQuestDone(kCaspenTalkedTo);
    steps::lockInput();
    steps::approach(&actors::npcs::CaspenImpl, -32);
    // The first talk does not end the visit: the choice below still follows. A player who comes
    // with five cacti already stacked hears the introduction and completes the quest in one talk;
    // with fewer, he hears how many are missing.
    if (!flag(kCaspenMet)) {
        Caspen_First();
        setFlag(kCaspenMet);
    }
    if (steps::questDone(kCactiDone) && hasFriend(kCaspenCard))
        Caspen_Complete_Repeat();
    else if (std::popcount(savedata::sav.cactusBits) >= kCactiForTheQuest)
        Caspen_Complete();
    else
        Caspen_Repeat();
    steps::unlockInput();
}

}  // namespace scripts::resonarionscripts
