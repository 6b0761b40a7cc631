// Totummy's side stories: Karl and the temple's leaf ride (his talks at the
// top, the ride's start, end, recall and leave, his review at the bottom),
// Rachael cut off from Deb by the obsidian blocks, and Surban's magic herb.
#include <cstdint>

#include "actors/emitters/magicherb.h"
#include "actors/npcs/deb.h"
#include "actors/npcs/roster.h"
#include "drune/systems/camera.h"
#include "drune/systems/rumbler.h"
#include "korri/platform.h"
#include "savedata.h"
#include "scripts/questlinks.h"
#include "scripts/steps.h"
#include "scripts/totummyscripts.h"
#include "scripts/totummyscripts_internal.h"
#include "systems/actors.h"
#include "systems/leafriderecall.h"
#include "systems/player.h"
#include "systems/player/scripted.h"

namespace scripts::totummyscripts {

namespace {

using namespace detail;
using drune::types::Vec2f;
using systems::actors::Actor;
namespace cam = drune::systems::camera;
namespace recall = systems::leafriderecall;

constexpr uint32_t kRecallPoint = 451;  // the ride's top, beside the leaf
constexpr int32_t kBeforeKarlAtTheTop = -40, kBeforeKarlAtTheBottom = 32, kKarlReviews = 40;
constexpr int kDefaultPlayers = -1;

// ---- Karl

void Karl_FirstTime() {
    steps::say(kKarl, 1786);
    steps::say(kDeduver, 1787);
    steps::say(kKarl, 1788);
    steps::say(kDeduver, 1789);
    steps::say(kKarl, 1790);
    // He points out the leaf, just ahead of the player.
    const Vec2f c = bodyCentre();
    // Positions are 24.8 fixed point, so 34 * 256 means 34 pixels right of the body centre and 15
    // * 256 means 15 pixels below it, y growing downwards.
    glideTo({c.x + 34 * 256, c.y + 15 * 256}, 5);
    steps::say(kKarl, 1791);
    steps::cameraGlideBackToPlayer(8);
    steps::say(kKarl, 1792);
    // This only marks the quest active. The done bit of the same number is set by
    // Karl_Bottom_Success after a finished ride.
    steps::setQuestActive(kLeafRideQuest);
}

// Replays two lines of the first talk without the camera move and without touching the quest, so
// it can run at every later visit.
void Karl_Repeat() {
    steps::say(kKarl, 1788);
    steps::say(kKarl, 1792);
}

void Karl_Bottom_Repeat() { steps::sayLines(kKarl, 1796, 1797); }
void Karl_Bottom_Fail() { steps::say(kKarl, 1793); }

void Karl_Bottom_Success() {
    steps::sayLines(kKarl, 1794, 1795);
    // The done bit also stops TotummyLeafRideReview, which returns early once it is set, so the
    // card is not handed out again there.
    steps::setQuestDone(kLeafRideQuest);
    steps::friendCard(kKarlCard);
}

// ---- Rachael

void Rachael_first() {
    steps::say(kRachael, 1724);
    // cameraGlideTo takes whole pixels, unlike glideTo, whose point is 24.8; mixing them up puts
    // the target off by a factor of 256.
    steps::cameraGlideTo(606, 843, 5, true);
    steps::say(kRachael, 1725);
    steps::cameraReturnToPlayer(5);
}

void Rachael_done_repeat() { steps::say(kRachael, 1728); }

void Rachael_done() {
    steps::sayLines(kRachael, 1726, 1727);
    steps::setQuestDone(kRachaelReunited);
    // This card is what TalkToRachael looks for when it chooses between the plea and the repeat
    // line.
    steps::friendCard(kRachaelCard);
}

// Deb's walk over the broken blocks: each row is done, then its wait.
struct DebStep {
    enum What : uint8_t { kSpeed, kSpeedAndStep, kJump, kJumpAndLook, kPlayerFaces, kLook, kFaceRight };
    What what;
    // For the speed steps a is the target speed, for the jump steps the vertical velocity
    // (negative is up). Only kSpeedAndStep reads b, as the acceleration; the look and facing steps
    // ignore both.
    int32_t a, b;
    int16_t wait;
};
// A plain kSpeed row leaves the acceleration as it was, so a value set by an earlier kSpeedAndStep
// row stays in force until the next one. The waits add up to 279, the last row's included, before
// the caller goes on to Rachael's lines.
constexpr DebStep kDebWalk[] = {
    {DebStep::kSpeed, -256, 0, 32},
    {DebStep::kSpeed, 0, 0, 40},
    {DebStep::kSpeed, -384, 0, 8},
    {DebStep::kJumpAndLook, -384, 0, 1},
    {DebStep::kSpeedAndStep, 0, 5, 20},
    {DebStep::kPlayerFaces, 0, 0, 20},
    {DebStep::kLook, 0, 0, 20},
    {DebStep::kSpeedAndStep, -384, 32, 8},
    {DebStep::kJump, -358, 0, 10},
    {DebStep::kSpeedAndStep, 0, 5, 70},
    {DebStep::kFaceRight, 0, 0, 10},
    {DebStep::kSpeedAndStep, 256, 32, 20},
    {DebStep::kSpeedAndStep, 0, 16, 20},
};

// Deb is looked up again through the ref for each row, because she can disappear during the wait
// that ends the row before; a raw pointer kept across the waits could dangle.
void walkDebOver(Actor* first) {
    const systems::actors::ActorRef ref(first);
    for (const DebStep& s : kDebWalk) {
        // A Deb gone during the walk (the level left) ends it.
        Actor* deb = ref.get();
        if (!deb) return;
        auto& d = actors::npcs::debOf(deb);
        switch (s.what) {
        case DebStep::kSpeed: d.targetSpeed = s.a; break;
        case DebStep::kSpeedAndStep: d.targetSpeed = s.a, d.acceleration = s.b; break;
        case DebStep::kJump: d.vy = s.a; break;
        case DebStep::kJumpAndLook:
            d.vy = s.a;
            glideTo({542 * 256, 868 * 256}, 5);
            break;
        case DebStep::kPlayerFaces:
            // The width is in pixels and x in 24.8, so w * 128 is half the width: 16 pixels give
            // 2048, which is 8 pixels. The player turns only when standing right of Deb's centre.
            if (bodyCentre().x > deb->body.x + deb->body.w * 128) systems::player::faceLeft();
            break;
        case DebStep::kLook: glideTo({532 * 256, 908 * 256}, 4); break;
        case DebStep::kFaceRight: actors::npcs::deb::faceRight(deb); break;
        }
        steps::wait(s.wait);
    }
}

// ---- Surban

void Surban_Repeat() {
    steps::standWithin(788, 806, 795, 799, true);
    steps::say(kSurban, 1785);
}

void stopShake() {
    cam::shakeAmount = 0, cam::shakeDecay = 0, cam::shakeRepeats = 0, cam::shakeTimer = 0, cam::shakeTarget = 0;
}
// The old shake is cleared first so that its repeats, timer and target do not carry over.
// Surban_First passes a decay of 0 and ends each shake with stopShake after a wait, so the two
// calls belong together.
void startShake(int32_t amount, int32_t decay) {
    stopShake();
    cam::shakeAmount = amount, cam::shakeDecay = decay;
}

void Surban_First(Coro& co) {
    steps::standWithin(788, 806, 795, 799, true);
    steps::sayLines(kSurban, 1779, 1780);
    steps::cameraGlideTo(784, 1600, 8, true);
    steps::wait(10);
    steps::standWithin(772, 772, 770, 774, true);
    steps::wait(40);
    // Paused, not stopped, because resumeSong brings the music back once the player has hopped
    // away from the herb.
    steps::pauseSong(5);
    steps::wait(10);
    // The ground rumbles twice before the herb comes up.
    for (int k = 0; k < 2; ++k) {
        steps::sound(82);
        startShake(256, 0);
        drune::systems::rumbler::quickRumble(128, 25, 10, 0, kDefaultPlayers);
        steps::wait(10);
        stopShake();
        // The extra pause separates the two rumbles; after the second one Surban speaks at once.
        if (k == 0) steps::wait(10);
    }
    steps::say(kSurban, 1781);
    systems::player::setAim(4);
    steps::wait(10);
    startShake(512, 0);
    drune::systems::rumbler::quickRumble(192, 5, 30, 0, kDefaultPlayers);
    steps::sound(59, 1536, 128);
    steps::wait(30);
    steps::sound(63, 768, 128);
    steps::wait(30);
    stopShake();
    const systems::actors::ActorRef herb(systems::actors::createImpl(
        &actors::magic_herb_growing::MagicHerbGrowingImpl, {kHerbPoint.x * 256, kHerbPoint.y * 256}, 0));
    if (!herb) korri::logf("TalkToSurban: no room for the growing herb; the scene goes on without it.");
    // It springs up with a rising chime, and the player hops back from it.
    steps::sound(47, 1109);
    // Each chime raises the rate by 85, from 1109 to 1449. The player's aim drops on the fourth
    // sound, just before the hop.
    for (const int32_t rate : {1194, 1279, 1364, 1449}) {
        steps::wait(5);
        steps::sound(47, rate);
        if (rate == 1364) systems::player::setAim(0);
    }
    systems::player::state.vel = {-307, -384};
    steps::wait(5);
    steps::wait(15);
    steps::resumeSong(5);
    steps::say(kDeduver, 1782);
    steps::say(kSurban, 1783);
    steps::wait(10);
    steps::sound(115);
    // Only the animation needs the actor. The pickup and the quest link below are given even when
    // the herb could not be created or is gone by now.
    if (Actor* h = herb.get()) actors::magic_herb_growing::doCollectAnim(h);
    steps::wait(20);
    steps::give(kMagicHerbPickup);
    scripts::questlinks::GotAHerb(co);
    steps::say(kSurban, 1784);
    // TalkToSurban tests this card, so the full scene is replaced by the repeat line only from
    // here on.
    steps::friendCard(kSurbanCard);
    steps::cameraReturnToPlayer(32);
}

}  // namespace

// ---- Karl and the leaf ride

void TalkToKarl(Coro&) {
    steps::approach(&actors::npcs::KarlImpl, kBeforeKarlAtTheTop);
    if (trialFlag(kKarlMet))
        Karl_Repeat();
    else
        Karl_FirstTime();
    // Set after the branch above has read it; set any earlier, the first talk would never be
    // heard.
    setTrialFlag(kKarlMet);
}

void TalkToKarl_Bottom(Coro&) {
    steps::approach(&actors::npcs::KarlImpl, kBeforeKarlAtTheBottom);
    Karl_Bottom_Repeat();
}

// May run again while a ride is under way: the flag is simply set once more, and a recall system
// is opened only if there is none.
void TotummyLeafRideStart() {
    state.TotummyLeafRideStarted = true;
    if (!recall::leafRideRecallSys) openLeafRideRecallSys(kRecallPoint, 0);
}

void TotummyLeafRideLeave() {
    state.TotummyLeafRideStarted = false;
    recall::close();
}

// Unlike TotummyLeafRideLeave, this keeps TotummyLeafRideStarted set, because the review needs it.
// The ride counts as finished only if the player is still on the leaf here.
void TotummyLeafRideEnd(Coro&) {
    if (systems::player::isRidingOnLeaf()) setTrialFlag(kLeafRideFinished);
    recall::close();
}

void TotummyLeafRideRecalled(Coro&) {
    if (!recall::LeafRideWipeout) return;
    Karl_Bottom_Fail();
    // Clearing the flag uses up the wipeout, so the next recall stays silent unless the flag is
    // raised again.
    recall::LeafRideWipeout = false;
}

void TotummyLeafRideReview(Coro&) {
    // A review needs a started ride and an unrewarded quest; leaving the ride clears the first,
    // success sets the second.
    if (!state.TotummyLeafRideStarted || steps::questDone(kLeafRideQuest)) return;
    // The run as it stood when the rider came down: a finish during the
    // waits below counts at the next review.
    const bool finished = trialFlag(kLeafRideFinished);
    steps::lockInput();
    steps::yieldFrame();
    steps::waitUntil([] { return systems::player::state.onFloor; });
    steps::wait(30);
    steps::approach(&actors::npcs::KarlImpl, kKarlReviews);
    steps::wait(10);
    steps::yieldFrame();
    // Karl's verdict waits until the player has come to a standstill after the approach.
    steps::waitUntil([] { return systems::player::state.vel.x == 0; });
    steps::wait(30);
    if (finished)
        Karl_Bottom_Success();
    else
        Karl_Bottom_Fail();
    steps::unlockInput();
    // One start gives one review: the next verdict needs TotummyLeafRideStart to run again.
    state.TotummyLeafRideStarted = false;
}

// ---- Rachael and Deb

void TalkToRachael(Coro&) {
    if (!hasFriend(kRachaelCard)) {
        steps::standWithin(487, 505, 494, 498, true);
        Rachael_first();
    } else {
        steps::standWithin(477, 495, 484, 488, true);
        Rachael_done_repeat();
    }
}

void RachaelsBlocksMove(Coro&) {
    steps::lockInput();
    steps::cameraGlideTo(kRachaelBlocks.x, kRachaelBlocks.y, 8, true);
    steps::wait(140);
    steps::cameraGlideTo(592, 828, 8, true);
    if (Actor* deb = steps::firstOfKind(&actors::npcs::DebImpl))
        walkDebOver(deb);
    else
        korri::logf("RachaelsBlocksMove: no Deb in the level; Rachael's lines follow at once.");
    steps::wait(10);
    Rachael_done();
    steps::cameraGlideBackToPlayer(8);
    steps::unlockInput();
}

// ---- Surban and the magic herb

void TalkToSurban(Coro& co) {
    // Both bits are set before the branch but do not choose the talk; the friend card does.
    steps::setQuestDone(kSurbanTalked);
    steps::setQuestDone(kSurbanTalkedToo);
    steps::lockInput();
    if (hasFriend(kSurbanCard))
        Surban_Repeat();
    else
        Surban_First(co);
    steps::unlockInput();
}

}  // namespace scripts::totummyscripts
