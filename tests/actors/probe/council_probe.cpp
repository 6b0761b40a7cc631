// The council fight in the game's own shaft level (level 10, from the
// arrival's level point, the view over the cliff already seen) on the
// easiest setting, with quick boss fights (a member falls to one hit) and
// the player unable to die. The fight opens with the level. The probe plays
// the falling hero with the player's own keys: Left and Right steer into the
// fragment rain (the fragments charge the hyper beam), Up and Down slow or
// speed the fall to get level with a member worth shooting, and Shoot fires
// only at such a member it faces: a stunned one takes a bullet, and the
// charged beam is kept until any member is level. The probe marks the
// closing script's arrival in the true core.
#include "actors/chargeshot.h"
#include "actors/council/council.h"
#include "gameinput.h"
#include "korri/platform.h"
#include "savedata.h"
#include "scenes/cutscene_ie_maxcliff.h"
#include "systems/actors.h"
#include "systems/player.h"
#include "systems/world.h"
#include "tests/actors/probe/fixture_probe.h"

namespace {

namespace council = actors::council;
namespace player = systems::player;
using systems::actors::Actor;

constexpr int kFightLevel = 10;
constexpr int kTrueCoreLevel = 16;  // where the closing script's fade leads
constexpr int kArrival = 135;
constexpr int32_t kLevel = 12 * 256;     // a member this close above or below is level with the gun
constexpr int32_t kSteerDead = 4 * 256;  // closer than this to the fragment: no steering
constexpr int32_t kMiddle = 256 * 256;   // the shaft's middle

int32_t centreX(const Actor* a) { return a->body.x + a->body.w * 128; }
int32_t centreY(const Actor* a) { return a->body.y + a->body.h * 128; }

// The hero's moments, in the game's log for the test to follow.
void mark(const char* what) { korri::logf("Council probe: %s.", what); }

// The nearest fragment below the player within 160 px, or none.
const Actor* nextFragment(int32_t px, int32_t py) {
    Actor* best = nullptr;
    int64_t bestD = INT64_MAX;
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a)) {
        if (a->impl != &council::FallingFragmentImpl) continue;
        const int64_t dx = centreX(a) - px, dy = centreY(a) - py;
        if (dy < -16 * 256 || dy > 160 * 256) continue;
        const int64_t d = dx * dx + dy * dy;
        if (d < bestD) {
            bestD = d;
            best = a;
        }
    }
    return best;
}

// The member worth shooting now, nearest in height: with the beam charged
// any living member on screen, otherwise a stunned one; or none.
Actor* target(int32_t py, bool charged) {
    Actor* best = nullptr;
    int64_t bestD = INT64_MAX;
    for (const auto& ref : council::state.members) {
        Actor* a = ref.get();
        if (!a || council::isDead(a)) continue;
        const uint8_t action = council::memberOf(a).action;
        if (action == council::caHidden || (!charged && action != council::caStunned)) continue;
        const int64_t dy = centreY(a) - py;
        if (dy < -80 * 256 || dy > 80 * 256) continue;
        if (dy * dy < bestD) {
            bestD = dy * dy;
            best = a;
        }
    }
    return best;
}

uint32_t gKeys = 0;  // the game keys of the next frame
bool inTrueCore = false;
int gShotWait = 0;
bool announced = false, charged = false;
int64_t gLiving = council::kMembers;

uint32_t key(gameinput::GameKey k) { return 1u << k; }

void everyFrame() {
    player::state.invincibilityLock = 1;
    systems::world::state.quickBossFights = true;
    gKeys = 0;
    if (!council::councilBossFightSys) return;
    if (!announced) {
        announced = true;
        mark("the fight opens");
    }
    const player::State& p = player::state;
    const int32_t px = p.body.x + p.body.w * 128, py = p.body.y + p.body.h * 128;
    const bool beam = actors::chargeshot::hasChargedHyperbeam();
    if (beam != charged) {
        charged = beam;
        mark(beam ? "the beam is charged" : "the beam is spent");
    }
    const int64_t living = council::countLivingCouncilMembers();
    if (living < gLiving) {
        gLiving = living;
        mark(living == 0 ? "the last member falls" : "a member falls");
    }
    if (gShotWait > 0) --gShotWait;
    if (Actor* m = target(py, beam)) {
        // Level with it, facing it, then fire.
        const int32_t dy = centreY(m) - py;
        if (dy < -kLevel / 2) gKeys |= key(gameinput::gkUp);
        else if (dy > kLevel / 2) gKeys |= key(gameinput::gkDown);
        const bool left = centreX(m) < px;
        if (p.hflip != left) gKeys |= key(gameinput::gkLook) | key(left ? gameinput::gkLeft : gameinput::gkRight);
        else if (dy > -kLevel && dy < kLevel && gShotWait == 0) {
            gKeys |= key(gameinput::gkShoot);
            gShotWait = 8;
        }
        return;
    }
    // Toward the nearest fragment, or back to the middle of the shaft.
    const Actor* f = nextFragment(px, py);
    const int32_t dx = (f ? centreX(f) : kMiddle) - px;
    if (dx < -kSteerDead) gKeys |= key(gameinput::gkLeft);
    else if (dx > kSteerDead) gKeys |= key(gameinput::gkRight);
}

}  // namespace

const probe::Fixture probe::fixture = {
    .level = kFightLevel,
    .levelPoint = kArrival,
    .beforeLevel =
        [] {
            savedata::opts.difficulty = 0;
            systems::world::state.quickBossFights = true;  // the members open the fight at their quick health
            scenes::cutscene_ie_maxcliff::state.hasPlayedMaxCliff = true;  // the view over the cliff is behind us
        },
    .afterFrame =
        [] {
            if (!inTrueCore && systems::world::state.currentLevelId == kTrueCoreLevel) {
                inTrueCore = true;
                mark("the true core");
            }
            if (!systems::actors::actorSys || systems::world::state.currentLevelId != kFightLevel) {
                gKeys = 0;
                return;
            }
            everyFrame();
        },
    .moreKeys = [](uint16_t) { return gKeys; },
};
