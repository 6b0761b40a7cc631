// The residential block's everyday life: the three info terminals, the
// mall's music switches and Plug's pirate-radio remix, and the twins'
// birthday party in the arcade, where Banban asks the hero to find his twin
// brother Tootie under one of nine party hats.
#include <bit>
#include <cstdint>

#include "actors/npcs/partyhat.h"
#include "actors/npcs/posers.h"
#include "actors/npcs/roster.h"
#include "drune/systems/camera.h"
#include "drune/systems/tileengine.h"
#include "korri/platform.h"
#include "korri/utils.h"
#include "savedata.h"
#include "scripts/echelonresidentialscripts.h"
#include "scripts/places.h"
#include "scripts/steps.h"
#include "systems/actors.h"
#include "systems/debris.h"
#include "systems/player.h"
#include "systems/player/scripted.h"
#include "systems/world.h"

namespace scripts::echelonresidentialscripts {

namespace {

using drune::types::Vec2i;
using systems::actors::Actor;
using systems::actors::ActorRef;
namespace cam = drune::systems::camera;
namespace npcs = actors::npcs;
namespace player = systems::player;

// Plays the block's talks as blocking scripts built from steps calls: the talk scripts walk the
// player into place, then choose lines from saved quest bits, friend cards and the unsaved flags
// in state. The hat search hangs together through npcs::interactedHats: CheckPartyHat counts its
// bits, draws the hiding place at a count of two, and ends in either decoy or tootieFound.
// tootieFound sets kTootieFound, which moves TalkToBanban on to its closing lines. Scripts that
// lock the input release it themselves at their end.
constexpr uint8_t kInfoExe = 62, kBanban = 78, kTootie = 79, kPlug = 97;
constexpr uint8_t kTwinsCard = 50, kPlugCard = 57;
// questDone
constexpr unsigned kTootieFound = 88, kBurgerdogOpen = 91, kTalkedToBanban = 178, kRemixHeard = 185,
                   kRemixHeardToo = 186;
// questActive
constexpr unsigned kHideAndSeek = 88;
constexpr int kMallMusicGroup = 3;
constexpr uint8_t kMallSong = 66, kRemixSong = 67;
constexpr int32_t kHats = 9;

// Where Banban (and after the party Tootie) is talked to, and where the
// twins stand together once Tootie is found.
constexpr int32_t kTwinsSpotX = 1264, kTwinsFloorY = 1760;

bool friendOf(uint8_t card) { return savedata::testBit(savedata::sav.friendBits, card); }

// ---- the terminals

void InfoPoint_Intro() { steps::say(kInfoExe, 2293); }
void InfoPoint_Floor1() { steps::say(kInfoExe, 2294); }
void InfoPoint_Floor2() { steps::say(kInfoExe, 2295); }
void InfoPoint_Floor3() { steps::say(kInfoExe, 2296); }
void InfoPoint_Floor3WithBurgerdog() { steps::say(kInfoExe, 2297); }

// The walk-up to a terminal, facing right, and the introduction once a run.
void walkUpAndIntroduce(int32_t left, int32_t targetLeft) {
    // The first terminal passes 795 and 798, so the outer span is 795 to 810 and the target span
    // inside it 798 to 802.
    steps::standWithin(left, left + 15, targetLeft, targetLeft + 4, true);
    if (state.alreadySpokenToInfoPoint) return;
    InfoPoint_Intro();
    // The three terminals share this flag, so the introduction plays at whichever one is used
    // first and is skipped at the others.
    state.alreadySpokenToInfoPoint = true;
}

// ---- Plug

void remixHeard() {
    steps::setQuestDone(kRemixHeard);
    steps::setQuestDone(kRemixHeardToo);
    if (friendOf(kPlugCard)) return;
    steps::friendCard(kPlugCard);
    steps::say(kPlug, 2399);
}

void Plug_First_Remix_On() {
    steps::sayLines(kPlug, 2392, 2394);
    remixHeard();
}

// Reached by a friend of Plug, and also by a player without the card who first spoke to him with
// the remix off. The latter gets the card here through remixHeard.
void Plug_Remix_On() {
    steps::say(kPlug, 2398);
    remixHeard();
}

void Plug_First_Remix_Off() {
    steps::sayLines(kPlug, 2392, 2394);
    steps::say(steps::kDeduver, 2395);
    steps::say(kPlug, 2396);
}

void Plug_First_Remix_Off_Shorter() {
    steps::say(kPlug, 2392);
    steps::say(kPlug, 2397);
}

void Plug_Remix_Off() { steps::say(kPlug, 2400); }

// ---- the twins

void banban_first() {
    steps::sayLines(kBanban, 2298, 2301);
    steps::say(steps::kDeduver, 2302);
    steps::say(kBanban, 2303);
}

void banban_during() { steps::say(kBanban, 2304); }

// Both closing talks end here, so a player who lacks the card although Tootie is found receives it
// at the next talk with either twin.
void banban_givefriendcardifnotalreadygiven() {
    if (!friendOf(kTwinsCard)) steps::friendCard(kTwinsCard);
}

void banban_after() {
    steps::say(kBanban, 2311);
    steps::say(kTootie, 2313);
    banban_givefriendcardifnotalreadygiven();
}

void tootie_after() {
    steps::say(kTootie, 2313);
    steps::say(kBanban, 2311);
    banban_givefriendcardifnotalreadygiven();
}

void walkUpToTheTwins() { steps::standWithin(kTwinsSpotX - 9, kTwinsSpotX + 9, kTwinsSpotX - 2, kTwinsSpotX + 2, true); }

// ---- the hats

// 24.8 centre x of a body.
int32_t centreX(const drune::types::Body& b) { return b.x + b.w * 128; }

// The side of the hat the player takes: the one he comes from when the hat
// lets him stand there, else the other.
void walkUpToTheHat(Actor* hat) {
    // c goes into steps::standWithin together with plain pixel offsets, while centreX works in
    // 24.8. The two must not be mixed in one comparison.
    const int32_t c = steps::centreOf(hat).x;
    const bool fromTheRight = centreX(player::state.body) > centreX(hat->body);
    // Coming from the right he takes the right side if it is free, else the left without a further
    // test. Coming from the left, or exactly centred, he goes right only when the left side is
    // blocked.
    const bool right = fromTheRight ? npcs::rightSideFree(hat) : !npcs::leftSideFree(hat);
    // Both spans mirror each other about the hat, and he ends up facing it. For c = 1000 the right
    // side is 1023 to 1041 with target 1030 to 1034, the left 959 to 977 with target 966 to 970.
    if (right)
        steps::standWithin(c + 23, c + 41, c + 30, c + 34, false);
    else
        steps::standWithin(c - 41, c - 23, c - 34, c - 30, true);
}

void destroyIfAlive(const ActorRef& ref) {
    if (Actor* a = ref.get()) systems::actors::destroyActor(a);
}

void decoy(const ActorRef& hat) {
    steps::wait(20);
    // The hat is looked up again because frames have passed in the wait. If it is gone, the remark
    // still follows. The debris takes its position from the hat's body, so it is made before the
    // hat is destroyed.
    if (Actor* h = hat.get()) {
        systems::debris::createPartyHatDebris({centreX(h->body), h->body.y + h->body.h * 128}, {0, -768});
        systems::actors::destroyActor(h);
    }
    steps::wait(5);
    player::setAim(0);
    steps::sound(165);
    steps::wait(10);
    const uint32_t r = korri::utils::prngStep();
    steps::say(steps::kDeduver, static_cast<uint16_t>(2305 + ((r >> 13) & 3)));
}

// The camera put back on the player from where it shows now.
void cameraBackToThePlayer() {
    // Copied before the reset, which may change cameraCenter. The jump then restores this view,
    // and the glide back starts from it.
    const Vec2i shown = cam::cameraCenter;
    steps::cameraResetToPlayer();
    steps::cameraJumpTo(shown.x, shown.y);
    steps::cameraReturnToPlayer(8);
}

void tootieFound(const ActorRef& hat) {
    steps::wait(20);
    steps::sound(63);
    // Stays empty when no actor could be made, and destroyIfAlive then does nothing.
    ActorRef tootie;
    if (Actor* h = hat.get()) {
        Actor* t = places::tootieAppearsUnder(h);
        if (t) {
            npcs::tootie::setHflip(t, centreX(player::state.body) > centreX(t->body));
            tootie = ActorRef(t);
        } else {
            korri::log("CheckPartyHat: no actor slot for Tootie; he is found without showing.");
        }
        // The hat goes only now because Tootie's position was taken from its body.
        systems::actors::destroyActor(h);
    }
    steps::wait(20);
    player::setAim(0);
    steps::wait(60);
    steps::say(kTootie, 2309);
    steps::fadeOut(0, 8);
    steps::wait(32);
    // Removed after the fade-out, so he does not vanish in view. The move to the twins' corner and
    // the clearing of the remaining hats also happen before the fade-in.
    destroyIfAlive(tootie);

    // The twins' corner: the hero between them, the room set back.
    steps::placePlayer(kTwinsSpotX, kTwinsFloorY);
    // The view sits 30 right of the hero and 10 above his middle. For a body 40 high that is y =
    // 1760 - 20 - 10 = 1730.
    steps::cameraJumpTo(kTwinsSpotX + 30, kTwinsFloorY - player::state.body.h / 2 - 10);
    drune::systems::tileengine::redraw();
    steps::faceRight();
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
        if (a->impl == &npcs::PartyHatImpl) systems::actors::destroyActor(a);
    steps::setQuestDone(kTootieFound);
    steps::wait(20);
    steps::fadeIn(8);
    steps::wait(32);

    steps::say(kBanban, 2310);
    steps::say(kTootie, 2311);
    steps::friendCard(kTwinsCard);
    steps::say(kTootie, 2312);
    cameraBackToThePlayer();
    // Gives back the lock that CheckPartyHat took before the walk to the hat. The two must stay
    // paired, or the count never returns to its old value.
    --player::state.invincibilityLock;
}

}  // namespace

void TalkToInfoPoint1(Coro&) {
    walkUpAndIntroduce(795, 798);
    InfoPoint_Floor1();
}

void TalkToInfoPoint2(Coro&) {
    walkUpAndIntroduce(827, 830);
    InfoPoint_Floor2();
}

void TalkToInfoPoint3(Coro&) {
    walkUpAndIntroduce(731, 734);
    InfoPoint_Floor3();
    // This line is added to the usual one, not put in its place. The bit is the one
    // openTheRestaurant sets.
    if (steps::questDone(kBurgerdogOpen)) InfoPoint_Floor3WithBurgerdog();
}

void mallMusicChange2Callback() {
    steps::song(kRemixSong);
    steps::achievement("ACH_MISC_MALLREMIX");
}

void mallMusicChangeCallback() { steps::song(kMallSong); }

void TalkToPlug(Coro&) {
    steps::lockInput();
    steps::approach(&npcs::PlugImpl, -40);
    const bool remix = systems::world::switchIsOn(kMallMusicGroup);
    // Read before the flag is set below, or the first talk would be taken for a later one.
    const bool firstTalk = !state.alreadySpokenToPlug;
    if (friendOf(kPlugCard)) {
        remix ? Plug_Remix_On() : Plug_Remix_Off();
    } else {
        state.alreadySpokenToPlug = true;
        if (remix)
            firstTalk ? Plug_First_Remix_On() : Plug_Remix_On();
        else
            firstTalk ? Plug_First_Remix_Off() : Plug_First_Remix_Off_Shorter();
    }
    steps::unlockInput();
}

void TalkToBanban(Coro&) {
    steps::setQuestDone(kTalkedToBanban);
    const bool started = steps::questActive(kHideAndSeek);
    const bool found = steps::questDone(kTootieFound);
    steps::lockInput();
    walkUpToTheTwins();
    // Tested before found, so the opening talk comes first whatever the state of the search, and
    // only that talk activates the quest.
    if (!started) {
        banban_first();
        steps::setQuestActive(kHideAndSeek);
    } else if (found) {
        banban_after();
    } else {
        banban_during();
    }
    steps::unlockInput();
}

void TalkToTootie(Coro&) {
    steps::lockInput();
    walkUpToTheTwins();
    tootie_after();
    steps::unlockInput();
}

int64_t drawCorrectHatIndex(uint16_t searched) {
    // Only the low nine bits count, one for each hat. With all nine set, the loop below would
    // never end.
    if ((searched & 0x1FF) == 0x1FF) return -1;  // nowhere left to hide
    int64_t index;
    // Draws again until the bit for the index is clear. With searched = 0b101, indices 0 and 2 are
    // rejected and any of the other seven can come out.
    do index = korri::utils::randomBelow(kHats);
    while (searched >> index & 1);
    return index;
}

void CheckPartyHat(Coro&) {
    Actor* hat = npcs::currentInteractedHat();
    if (!hat) {
        korri::log("CheckPartyHat: the hat searched is gone.");
        return;
    }
    const ActorRef hatRef(hat);
    steps::lockInput();
    // The number of hats marked as searched decides the outcome. At a count of one or two the hat
    // is a decoy. At two the hiding place is drawn among the unmarked hats, so a find needs a
    // count of at least three.
    const int checked = std::popcount(npcs::interactedHats);
    bool found = false;
    if (checked == 2) {
        state.correctHatIndex = drawCorrectHatIndex(npcs::interactedHats);
    } else if (checked > 2 && npcs::hatIndex(hat) == state.correctHatIndex) {
        found = true;
        // Taken before the walk, so it covers the whole way to the hat as well as the scene after
        // it.
        ++player::state.invincibilityLock;
    }
    walkUpToTheHat(hat);
    steps::wait(1);
    steps::yieldFrame();
    // The aim is raised only after he has come to rest. Both outcomes lower it again with
    // setAim(0).
    steps::waitUntil([] { return player::state.vel.x == 0; }, 100);
    steps::wait(20);
    player::setAim(4);
    if (found)
        tootieFound(hatRef);
    else
        decoy(hatRef);
    steps::unlockInput();
}

}  // namespace scripts::echelonresidentialscripts

namespace scripts {

// At the hat's centre and top, showing himself.
systems::actors::Actor* places::tootieAppearsUnder(const Actor* hat) {
    // Can yield null. That is passed on to tootieFound, which then carries on with no Tootie on
    // screen.
    Actor* t = systems::actors::createImpl(&actors::npcs::TootieImpl,
                                           {echelonresidentialscripts::centreX(hat->body), hat->body.y}, 0);
    if (t) actors::npcs::tootie::appear(t);
    return t;
}

}  // namespace scripts
