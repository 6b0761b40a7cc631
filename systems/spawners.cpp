/*
 * Builds the open level's records through spawnkinds::addEntity, then makes and destroys their
 * actors as the camera moves. Each update runs pass, which takes the camera images and far bounds
 * once and hands a slice of the records to visit; visit calls destroyActor or doSpawn, and doSpawn
 * ends in place, which spawnImmediately shares. A record and its actor are tied by the address of
 * the record's actor field, from which spawnerOf finds the way back.
 */
#include "systems/spawners.h"

#include "drune/systems/camera.h"
#include "korri/block.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "systems/spawnkinds.h"
#include "systems/world.h"

namespace systems::spawners {

using drune::types::Vec2i;

constinit State state;

namespace {

// The message the panic service shows when a level needs more records.
constexpr const char* kFullMessage = "spawners(278, 13) `not spawners.isFull` Ran out of spawners!";

// The camera as the pass tests it: its own position and its image one world
// width (height) away on the far side, and the offset that goes with each.
struct CameraImages {
    // Each image is the camera centre minus its offset, so adding that offset to the position of
    // an entity whose rectangle holds the image puts it near the real camera.
    int64_t x1, x2, y1, y2;
    int64_t ox1, ox2, oy1, oy2;
};

CameraImages cameraImages() {
    // World sizes are in cells of 16 pixels. In a world 1600 pixels wide with the camera at 100,
    // the offsets are -1600 and 0 and the images 1700 and 100; an entity at 1590 with the default
    // rectangle (1370 to 1810) holds 1700 and is made at -10, just left of the camera.
    const int64_t w = world::state.width * 16;
    const int64_t h = world::state.height * 16;
    const int64_t cx = drune::systems::camera::cameraCenter.x;
    const int64_t cy = drune::systems::camera::cameraCenter.y;
    CameraImages c{};
    c.ox1 = cx < (w >> 1) ? -w : 0;
    c.ox2 = c.ox1 + w;
    c.oy1 = cy < (h >> 1) ? -h : 0;
    c.oy2 = c.oy1 + h;
    c.x1 = cx - c.ox1;
    c.x2 = cx - c.ox2;
    c.y1 = cy - c.oy1;
    c.y2 = cy - c.oy2;
    return c;
}

bool strictlyInside(int64_t v, int16_t low, int16_t high) { return low < v && v < high; }

// Whether one of the camera images lies inside the rectangle on both axes
// (edges are outside), and the spawn offset of the images that do.
bool holds(const CameraImages& c, const levels::SpawnRect& r, Vec2i* offset) {
    const bool in1x = strictlyInside(c.x1, r.left, r.right);
    const bool inx = in1x || strictlyInside(c.x2, r.left, r.right);
    const bool in1y = strictlyInside(c.y1, r.top, r.bottom);
    const bool iny = in1y || strictlyInside(c.y2, r.top, r.bottom);
    // Filled even when the answer is false, so it means something only on true; if both images are
    // inside, the first wins.
    if (offset) *offset = {static_cast<int32_t>(in1x ? c.ox1 : c.ox2), static_cast<int32_t>(in1y ? c.oy1 : c.oy2)};
    return inx && iny;
}

// The body's centre in pixels, in 32-bit arithmetic as the body holds it.
Vec2i centreOf(const drune::types::Body& b) {
    const auto half = [](int32_t pos, int32_t size) {
        // Positions are 24.8 and sizes whole pixels, so size * 128 is half the size in 24.8: x
        // 2560 and width 16 give 4608, pixel 18. The unsigned sum wraps instead of overflowing.
        return static_cast<int32_t>(static_cast<uint32_t>(pos) + static_cast<uint32_t>(size) * 128u) >> 8;
    };
    return {half(b.x, b.w), half(b.y, b.h)};
}

bool withinFarBounds(Vec2i p) {
    return state.leftFar <= p.x && p.x <= state.rightFar && state.topFar <= p.y && p.y <= state.bottomFar;
}

void visit(Spawner& s, const CameraImages& c, uint16_t step) {
    Vec2i offset{};
    const bool near = holds(c, s.spawnInfo->nearRect, &offset);
    if (s.actor) {
        if (near || (s.actor->flags & actors::afNeverDespawn)) return;
        // Leaving the near rectangle is not enough: an actor that has moved along with the camera
        // stays while its own centre is within the far bounds.
        if (!withinFarBounds(centreOf(s.actor->body))) actors::destroyActor(s.actor);
        return;
    }
    if (s.disabledCount > 0) return;
    if (s.respawnCounter < s.respawnDelay) {
        // A visit that finds the camera inside the far rectangle starts the count over. Otherwise
        // step stands for the frames since the last visit: with 200 records each is visited every
        // 4th frame and gains 4.
        if (holds(c, s.spawnInfo->farRect, nullptr))
            s.respawnCounter = 0;
        else
            s.respawnCounter = static_cast<uint16_t>(s.respawnCounter + step);
    }
    if (near && s.respawnCounter >= s.respawnDelay) doSpawn(&s, offset);
}

// A pixel coordinate of the entity, moved by the offset, as the body's 24.8
// value (its low 32 bits).
int32_t fixedOf(int64_t pixels) { return static_cast<int32_t>(static_cast<uint64_t>(pixels) << 8); }

void update(drune::systems::System*) { pass(); }

void close(drune::systems::System* sys) {
    sys->procs = nullptr;
    state.spawnerSys = nullptr;
}

const char* getName() { return "spawnerSys"; }

}  // namespace

Actor* place(const SpawnInfo* info, const ActorImpl* impl, Vec2i offset, Actor** backRef) {
    Actor* actor = actors::takeSlot(impl);
    if (!actor) return nullptr;
    if (backRef) {
        *backRef = actor;
        actor->backRef = backRef;
    }
    actor->body.x = fixedOf(info->x + offset.x);
    actor->body.y = fixedOf(info->y + offset.y);
    impl->create(actor, info->spawnParam);
    actors::linkActor(actor);
    return actor;
}

constexpr drune::systems::SystemProcs spawnerSys_Procs = {.update = update, .close = close, .getName = getName};

void opened(int32_t levelId) {
    state.spawnersHalted = false;
    state.count = 0;
    state.startAt = 0;
    const levels::LevelData* level =
        levelId >= 0 && levelId < levels::kLevelCount ? levels::levelList[levelId] : nullptr;
    if (!level) {
        korri::logf("Level %d has no level data; it gets no spawners.", levelId);
        return;
    }
    for (int64_t i = 0; i < level->spawnCount; ++i) spawnkinds::addEntity(&level->spawns[i]);
}

Spawner* createSpawner(const SpawnInfo* info, const ActorImpl* impl) {
    if (state.count >= kMaxSpawners) korriPanic(kFullMessage, nullptr);
    Spawner& s = state.spawners[state.count++];
    // The whole record is overwritten, so no actor pointer, delay or disabled count from the
    // previous level survives in a reused slot.
    s = Spawner{.spawnInfo = info, .impl = impl};
    return &s;
}

bool hasDefaultNearRect(const SpawnInfo* info) {
    const levels::SpawnRect& r = info->nearRect;
    return r.left == info->x - kNearHalfWidth && r.top == info->y - kNearHalfHeight &&
           r.right == info->x + kNearHalfWidth && r.bottom == info->y + kNearHalfHeight;
}

void pass() {
    if (state.spawnersHalted) return;
    const int64_t count = state.count;
    // With 130 records the passes visit 0 to 63, 64 to 127 and 128 to 129, then start over; step
    // is 3, the passes in one round.
    const int64_t end = state.startAt + kVisitsPerFrame - 1 >= count ? count : state.startAt + kVisitsPerFrame;
    const auto step = static_cast<uint16_t>((count + kVisitsPerFrame - 1) / kVisitsPerFrame);

    const CameraImages c = cameraImages();
    const int64_t cx = drune::systems::camera::cameraCenter.x;
    const int64_t cy = drune::systems::camera::cameraCenter.y;
    state.leftFar = cx - kFarHalfWidth;
    state.rightFar = cx + kFarHalfWidth;
    state.topFar = cy - kFarHalfHeight;
    state.bottomFar = cy + kFarHalfHeight;

    for (int64_t i = state.startAt; i < end; ++i) visit(state.spawners[i], c, step);
    state.startAt = end == count ? 0 : end;
}

void fullUpdate() {
    state.startAt = 0;
    do {
        // While halted, pass returns with startAt still 0, so the loop ends after one turn.
        pass();
    } while (state.startAt != 0);
}

void doSpawn(Spawner* s, Vec2i offset) {
    if (s->impl->canSpawn && !s->impl->canSpawn(s->spawnInfo)) {
        // Delay 1 with counter 0 keeps a refused record from asking again at every visit: a visit
        // with the camera outside the far rectangle must come first, and its step of at least 1 is
        // enough.
        s->respawnDelay = 1;
        s->respawnCounter = 0;
        return;
    }
    // A full pool leaves the actor field empty and the delay as it is, so a record still near
    // tries again at its next visit.
    place(s->spawnInfo, s->impl, offset, &s->actor);
}

void doDespawn(Spawner* s) {
    if (s->actor) actors::destroyActor(s->actor);
}

void moduleInit() { state = {}; }
WENDLE_MODULE(390, systems_spawners, moduleInit)
WENDLE_MODULE_STATE(systems_spawners, state)

}  // namespace systems::spawners

void openSpawnerSys(int32_t levelId) {
    using namespace drune::systems;
    namespace sp = systems::spawners;
    // The records first: a level that needs more of them than there are stops
    // the game there, before the system's own record exists to be lost.
    sp::opened(levelId);
    System* sys = newSystem<System>(&sp::spawnerSys_Procs);
    sys->order = sp::kSystemOrder;
    sys->flags = sfSuspendable | sfPausable;
    sp::state.spawnerSys = sys;
    addSystem(sys);
}

systems::actors::Actor* spawnImmediately(const systems::levels::SpawnInfo* info,
                                         const systems::actors::ActorImpl* impl) {
    return systems::spawners::place(info, impl, {0, 0}, nullptr);
}

namespace systems::spawners {

Spawner* spawnerOf(const Actor* actor) {
    // Compared as integers because a back-reference may point outside the array, where pointer
    // order is not dependable; none becomes 0 and fails the range test.
    const auto ref = reinterpret_cast<uintptr_t>(actor ? actor->backRef : nullptr);
    const auto first = reinterpret_cast<uintptr_t>(&state.spawners[0]);
    const auto end = reinterpret_cast<uintptr_t>(&state.spawners[kMaxSpawners]);
    if (ref < first || ref >= end) return nullptr;
    Spawner& record = state.spawners[(ref - first) / sizeof(Spawner)];
    return reinterpret_cast<uintptr_t>(&record.actor) == ref ? &record : nullptr;
}

const SpawnInfo* spawnInfoOf(const Actor* actor) {
    const Spawner* record = spawnerOf(actor);
    return record ? record->spawnInfo : nullptr;
}

}  // namespace systems::spawners

systems::spawners::Spawner* getSpawnerById(int64_t id) {
    namespace sp = systems::spawners;
    // Tested against count and not kMaxSpawners, so records left over from a bigger level cannot
    // be reached.
    if (id < 0 || id >= sp::state.count) {
        korri::logf("No spawner %lld: the level has %lld.", static_cast<long long>(id),
                    static_cast<long long>(sp::state.count));
        return nullptr;
    }
    return &sp::state.spawners[id];
}

int64_t spawner_getId(const systems::spawners::Spawner* spawner) {
    return spawner - systems::spawners::state.spawners;
}

bool canDespawn(drune::types::Vec2i p, int64_t margin) {
    const auto& s = systems::spawners::state;
    // A point exactly on the widened edge is still inside: with the camera at x 1000 and margin
    // 16, 712 is kept and 711 is out.
    return p.x < s.leftFar - margin || p.x > s.rightFar + margin || p.y < s.topFar - margin ||
           p.y > s.bottomFar + margin;
}
