// The council fight in the game's own shaft level (level 10, from the
// arrival's level point, the view over the cliff already seen) on the
// easiest setting, with quick boss fights (a
// member falls to one hit) and the player unable to die. The fight opens
// with the level. The probe plays the falling hero's part that keys alone
// cannot aim: it drifts the player toward the nearest fragment below it and
// turns it toward the nearest member on screen; the test's keys shoot. The
// closing script's stand-in logs its name.
#include <cstdio>
#include <cstdlib>

#include "actors/council/council.h"
#include "drune/systems/camera.h"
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
constexpr int kArrival = 135;
constexpr int32_t kDrift = 1024;  // the hero's sideways speed toward a fragment, 24.8

int32_t centreX(const Actor* a) { return a->body.x + a->body.w * 128; }
int32_t centreY(const Actor* a) { return a->body.y + a->body.h * 128; }

void trace(const char* what) {
    static const bool tracing = std::getenv("COUNCIL_STORYBOARD_DUMP") != nullptr;
    if (tracing) std::fprintf(stderr, "%s\n", what);
}

// The nearest fragment within 160 px above or below the player, or none.
Actor* nextFragment(int32_t px, int32_t py) {
    Actor* best = nullptr;
    int64_t bestD = INT64_MAX;
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a)) {
        if (a->impl != &council::FallingFragmentImpl) continue;
        const int64_t dx = centreX(a) - px, dy = centreY(a) - py;
        if (dy < -160 * 256 || dy > 160 * 256) continue;
        const int64_t d = dx * dx + dy * dy;
        if (d < bestD) {
            bestD = d;
            best = a;
        }
    }
    return best;
}

// The nearest living member shown level with the player, or none.
Actor* levelMember(int32_t px, int32_t py) {
    Actor* best = nullptr;
    int64_t bestD = INT64_MAX;
    for (const auto& ref : council::state.members) {
        Actor* a = ref.get();
        if (!a || council::isDead(a) || council::memberOf(a).action == council::caHidden) continue;
        const int64_t dx = centreX(a) - px, dy = centreY(a) - py;
        if (dy < -24 * 256 || dy > 24 * 256) continue;
        if (dx * dx < bestD) {
            bestD = dx * dx;
            best = a;
        }
    }
    return best;
}

bool announced = false, won = false;

void everyFrame() {
    player::state.invincibilityLock = 1;
    systems::world::state.quickBossFights = true;
    if (!council::councilBossFightSys) return;
    if (!announced) {
        announced = true;
        trace("the fight opens");
    }
    player::State& p = player::state;
    const int32_t px = p.body.x + p.body.w * 128, py = p.body.y + p.body.h * 128;
    if (Actor* f = nextFragment(px, py)) {
        const int32_t dx = centreX(f) - px;
        p.body.x += dx > kDrift ? kDrift : dx < -kDrift ? -kDrift : dx;
    }
    if (Actor* m = levelMember(px, py)) p.hflip = centreX(m) < px;
    if (!won && council::countLivingCouncilMembers() == 0) {
        won = true;
        trace("the last member falls");
    }
}

}  // namespace

const probe::Fixture probe::fixture = {
    .level = kFightLevel,
    .levelPoint = kArrival,
    .beforeLevel =
        [] {
            savedata::opts.difficulty = 0;
            scenes::cutscene_ie_maxcliff::state.hasPlayedMaxCliff = true;  // the view over the cliff is behind us
        },
    .afterFrame =
        [] {
            if (!systems::actors::actorSys || systems::world::state.currentLevelId != kFightLevel) return;
            everyFrame();
        },
};
