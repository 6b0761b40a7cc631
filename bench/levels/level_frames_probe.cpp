// The game module as the runner loads it (the whole game with its own entry
// points), with a few more exports that the whole-frame benchmark calls
// between frames: enter a level as the level tour does, hold the camera at
// one of the level's camera places (live_records.h), name the scene a level
// hands over to, and crowd a place with creatures around the player.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "drune/scenes.h"
#include "drune/systems/camera.h"
#include "systems/actors.h"
#include "systems/leveldata.h"
#include "systems/player.h"
#include "systems/spawners.h"
#include "systems/spawnkinds.h"
#include "systems/world.h"
#include "tests/content/levels/live_records.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

namespace lr = live_records;
namespace actors = systems::actors;

// The entities a crowd is made of: copies of the level's creatures, placed
// around the player (they live for the whole visit, with no record).
std::vector<systems::levels::SpawnInfo> gCrowd;

int liveActors() {
    int n = 0;
    for (actors::Actor* a = actors::firstActor(); a; a = actors::nextActor(a)) n += a->impl != nullptr;
    return n;
}

int64_t squaredDistance(const systems::levels::SpawnInfo& s, int64_t x, int64_t y) {
    return (s.x - x) * (s.x - x) + (s.y - y) * (s.y - y);
}

bool standable(int64_t cx, int64_t cy) {
    namespace world = systems::world;
    return (world::flagsAt(cx, cy) & (world::cfSolid | world::cfOneWay)) &&
           !(world::flagsAt(cx, cy - 1) & world::cfSolid);
}

// The top of the first floor at or below pixel (x, y) within 192 pixels, or
// none (-1).
int64_t floorBelow(int64_t x, int64_t y) {
    const int64_t cx = x >> 4;
    for (int64_t cy = y >> 4; cy <= (y + 192) >> 4; ++cy)
        if (standable(cx, cy)) return cy << 4;
    return -1;
}

}  // namespace

PROBE_EXPORT int32_t benchLevelCount() { return systems::levels::kLevelCount; }

// Asks for the level as the level tour enters it; the caller runs frames
// until benchStandsIn answers yes (asking again now and then).
PROBE_EXPORT void benchEnterLevel(int32_t level) {
    gCrowd.clear();
    lr::prepareVisit();
    lr::enterLevel(level);
}

PROBE_EXPORT int32_t benchStandsIn(int32_t level) { return lr::standsIn(level); }

// The current scene's name as it was declared, or "" for one that was not.
PROBE_EXPORT const char* benchSceneName() {
    for (const drune::scenes::SceneEntry& e : drune::scenes::declaredScenes())
        if (e.scene() == drune::scenes::currentScene) return e.name;
    return "";
}

// The camera places of the level in the order of the walk: x, y pairs into
// xy (room for `room` places). Answers how many there are.
PROBE_EXPORT int32_t benchPlaces(int32_t level, int32_t* xy, int32_t room) {
    const std::vector<lr::Place> places = lr::grid(level);
    for (size_t i = 0; i < places.size() && static_cast<int32_t>(i) < room; ++i) {
        xy[2 * i] = places[i].x;
        xy[2 * i + 1] = places[i].y;
    }
    return static_cast<int32_t>(places.size());
}

// The camera shows the place (and keeps looking there) and the spawner has
// visited every record for it.
PROBE_EXPORT void benchLookAt(int32_t x, int32_t y) { lr::moveTo({-1, x, y}); }

// The camera looks at the place from this frame on, as the game scrolls to it.
PROBE_EXPORT void benchScrollTo(int32_t x, int32_t y) { drune::systems::camera::instantLookAt(x, y); }

PROBE_EXPORT int32_t benchLiveActors() { return liveActors(); }

// Keeps the player from harm (and from dying) for the next frames.
PROBE_EXPORT void benchKeepPlayer() {
    auto& p = systems::player::state;
    p.invulnTimer = 10;
    p.invincibilityLock = 10;
}

// The level's spawn records of creatures (isCreature[kind] set for a
// creature's entity kind).
PROBE_EXPORT int32_t benchCreatureRecords(const uint8_t* isCreature, int32_t level) {
    if (level < 0 || level >= systems::levels::kLevelCount) return 0;
    const auto* data = systems::levels::levelList[level];
    int32_t n = 0;
    for (int64_t i = 0; i < data->spawnCount; ++i) {
        const auto kind = data->spawns[i].kind;
        n += kind < systems::spawnkinds::kKindCount && isCreature[kind];
    }
    return n;
}

// The player stands on the floor at the place (x, y), and creatures crowd
// round: copies of the level's creatures nearest the place (isCreature[kind]
// set for a creature's entity kind), spread over the screen either side of
// the player, each as high over the floor there as its entity stands over
// its own (flyers as high over the place), until `want` actors live or the
// pool is full. Called again, it tops the crowd up. Answers the actors that live.
PROBE_EXPORT int32_t benchCrowd(const uint8_t* isCreature, int32_t x, int32_t y, int32_t want) {
    const auto* level = systems::levels::levelList[systems::world::state.currentLevelId];
    if (gCrowd.empty()) {
        std::vector<const systems::levels::SpawnInfo*> near;
        for (int64_t i = 0; i < level->spawnCount; ++i) {
            const auto& s = level->spawns[i];
            if (s.kind < systems::spawnkinds::kKindCount && isCreature[s.kind]) near.push_back(&s);
        }
        if (near.empty()) return liveActors();
        std::sort(near.begin(), near.end(), [&](auto* a, auto* b) {
            return squaredDistance(*a, x, y) < squaredDistance(*b, x, y);
        });
        near.resize(std::min<size_t>(near.size(), 12));
        const int64_t ground = floorBelow(x, y - 90);
        auto& p = systems::player::state;
        p.body.x = x * 256;
        p.body.y = static_cast<int32_t>(((ground >= 0 ? ground : y) - p.body.h) * 256);
        gCrowd.reserve(actors::kActorCount);
        for (int k = 0; static_cast<int>(gCrowd.size()) < actors::kActorCount; ++k) {
            systems::levels::SpawnInfo s = *near[k % near.size()];
            const int64_t ownFloor = floorBelow(s.x, s.y);
            s.x = x + (k % 2 ? -1 : 1) * (16 + 3 * k / 2);  // out to 164 pixels either side
            const int64_t floor = floorBelow(s.x, y - 90);
            s.y = ownFloor >= 0 && floor >= 0 ? floor - (ownFloor - s.y) : y - 40;
            gCrowd.push_back(s);
        }
    }
    for (size_t k = 0; k < gCrowd.size() && liveActors() < want && actors::freeSlots() > 0; ++k) {
        const auto* impl = systems::spawnkinds::implOf(gCrowd[k].kind, false);
        if (impl) spawnImmediately(&gCrowd[k], impl);
    }
    return liveActors();
}
