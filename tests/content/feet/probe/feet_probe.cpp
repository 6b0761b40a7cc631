// The feet probe: the game module booted as usual, then sent to a level where
// the feet census (tests/content/feet) makes the characters and creatures of
// the level's entity records stand, one after another, and reads back the
// sprite entries each one's own draw wrote. The test drives it through the
// functions below, between frames:
//   feetEnter(level)          travel to the level as the level tour does
//   feetStands(level)         the level's scene is current and its spawner open
//   feetSpawn(entity)         the record's actor made now, whatever its guard
//                             says (the one already there is taken; of a kind
//                             the level makes at once, the one nearest the
//                             entity point), standing where a script would
//                             show it; its slot
//   feetScriptPlaces(), feetScriptPlace(i, ...)
//                             the places the story's scripts put characters at
//   feetScriptMake(i)         that place's character made by its script's
//                             steps; its slot. From then on, frame by frame,
//                             the place's way on (script_places.h) may hand
//                             the camera to the character that follows it
//   feetPlant(on)             the census's plants (probe/planted_places.cpp)
//                             stand for the scripts' places, or no longer
//   feetScriptFaults()        what the list made or changed in the actor
//                             pool outside a step for that place, and its
//                             way on (probe/ledger.h); empty: nothing
//   feetFollow(slot)          from the next frame on the camera shows the
//                             actor's body centre, the player hidden and kept
//                             from harm
//   feetFollowed()            the slot the camera follows now
//   feetKind(slot)            the name of the actor's kind
//   feetLevelOf(scene)        the level id of the level scene of that name
//   feetSprites(slot, ...)    the sprite entries the actor's draw wrote in the
//                             last frame (its delayed ones too)
//   feetBody(slot, xywh)      its body, pixels
//   feetMove(slot, dx, dy)    moves its body (pixels)
//   feetCamera(xy)            the screen's top-left in the world
//   feetFloor(x, y0, y1, feet, slope)
//                             the top of the first solid or one-way cell of
//                             column x between y0 and y1, as the world reads
//                             it, passing over one-way cells whose top lies
//                             above the row `feet` (but for one the row
//                             `feet` lies in: feet sunk into it stand on it,
//                             unless a floor under it is nearer), or of a
//                             platform actor's ride box nearer; `slope` says
//                             whether it is a slope's surface
//   feetRemove(slot)          the actor destroyed
#include <climits>
#include <cstdint>
#include <cstring>
#include <span>

#include "abi/velmo_abi.h"
#include "actors/npcs/appearhide.h"
#include "drune/scenes.h"
#include "drune/systems/camera.h"
#include "korri/block.h"
#include "korri/irq.h"
#include "main.h"
#include "output/scenes/levelscenes.h"
#include "systems/actors.h"
#include "systems/leveldata.h"
#include "systems/player.h"
#include "systems/spawners.h"
#include "systems/spawnkinds.h"
#include "systems/world.h"
#include "tests/content/feet/probe/drawn.h"
#include "tests/content/feet/probe/ledger.h"
#include "tests/content/feet/probe/script_places.h"
#include "tests/content/levels/tour_travel.h"
#include "tests/support/probe_boot.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

namespace ac = systems::actors;
namespace sp = systems::spawners;

using feetprobe::drawn;

int32_t gFollow = -1;  // the slot the camera follows, or none
int32_t gPlace = -1;   // the script place last made, whose way on is followed
bool gPlants = false;  // the census's plants stand for the scripts' places

std::span<const feetprobe::ScriptPlace> listInUse() {
    return gPlants ? feetprobe::plantedPlaces() : feetprobe::scriptPlaces();
}

// The characters that hide at their place until a script shows them stand
// there to be measured.
void showStanding(ac::Actor* a) {
    namespace npcs = actors::npcs;
    if (a->impl == &npcs::ChopoImpl) npcs::chopo::setState(a, npcs::chStanding);
    if (a->impl == &npcs::PreciseImpl) npcs::precise::setState(a, npcs::prStanding);
}

int32_t watch(ac::Actor* a) { return feetprobe::keepDrawing(a); }

ac::Actor* actorAt(int32_t slot) { return feetprobe::keptAt(slot); }

// The script place's way on: the actor it hands on to is watched and
// followed from the next frame.
void goOn() {
    const auto places = listInUse();
    if (gPlace < 0 || gPlace >= static_cast<int32_t>(places.size())) return;
    const feetprobe::ScriptPlace& p = places[static_cast<size_t>(gPlace)];
    if (!p.goesOn) return;
    ac::Actor* followed = actorAt(gFollow);
    feetprobe::ledger::open("its way on");
    ac::Actor* next = p.goesOn(followed, p.arg);
    feetprobe::ledger::close();
    if (next != followed) gFollow = next ? watch(next) : -1;
}

// The camera on the followed actor, the player out of the picture and out
// of harm.
void hold() {
    levels_tour::holdStill();
    if (const ac::Actor* a = actorAt(gFollow))
        drune::systems::camera::instantLookAt((a->body.x >> 8) + a->body.w / 2, (a->body.y >> 8) + a->body.h / 2);
}

}  // namespace

PROBE_EXPORT void feetEnter(int32_t level) {
    wendle::guarded([level] {
        feetprobe::forgetDrawing();
        gFollow = -1;
        gPlace = -1;
        levels_tour::travelTo(level);
    });
}

PROBE_EXPORT bool feetStands(int32_t level) { return levels_tour::arrived(level); }

PROBE_EXPORT int32_t feetSpawn(int32_t entity) {
    int32_t slot = -1;
    wendle::guarded([entity, &slot] {
        const systems::levels::LevelData* level = systems::levels::levelList[systems::world::state.currentLevelId];
        if (entity < 0 || entity >= level->spawnCount) return;
        const systems::levels::SpawnInfo* info = &level->spawns[entity];
        for (int64_t i = 0; i < sp::state.count; ++i) {
            sp::Spawner& s = sp::spawners[i];
            if (s.spawnInfo != info) continue;
            // As the spawner makes it, without asking its guard.
            if (!s.actor && !sp::place(info, s.impl, {0, 0}, &s.actor)) return;
            slot = watch(s.actor);
            showStanding(s.actor);
            return;
        }
        // A kind the level makes at once, without a record (the zookeeper):
        // its actor nearest the entity point.
        const ac::ActorImpl* kind = systems::spawnkinds::implOf(static_cast<systems::spawnkinds::SpawnKind>(info->kind),
                                                                systems::world::isMultiplayerMode());
        ac::Actor* nearest = nullptr;
        int64_t best = INT64_MAX;
        for (ac::Actor* a = ac::firstActor(); a; a = ac::nextActor(a)) {
            if (a->impl != kind) continue;
            const int64_t dx = (a->body.x >> 8) + a->body.w / 2 - info->x, dy = (a->body.y >> 8) + a->body.h / 2 - info->y;
            if (dx * dx + dy * dy < best) best = dx * dx + dy * dy, nearest = a;
        }
        if (nearest) slot = watch(nearest);
    });
    return slot;
}

// The places the story's scripts put characters at (probe/script_places.h):
// how many, and of each its level (-1 when the game's table has not its
// scene), its kind's name, the moment, its own excuse (nil: none) and
// whether it is measured once it has stopped.
PROBE_EXPORT int32_t feetScriptPlaces() { return static_cast<int32_t>(listInUse().size()); }

PROBE_EXPORT void feetPlant(bool on) { gPlants = on; }

PROBE_EXPORT bool feetScriptPlace(int32_t i, int32_t* level, const char** kind, const char** what, const char** excuse,
                                  bool* walks) {
    const auto places = listInUse();
    if (i < 0 || i >= static_cast<int32_t>(places.size())) return false;
    const feetprobe::ScriptPlace& p = places[static_cast<size_t>(i)];
    *level = feetprobe::levelOf(p.level);
    *kind = p.kind->getName();
    *what = p.what;
    *excuse = p.excuse;
    *walks = p.walks;
    return true;
}

// The character of that place made by its script's steps; its slot, or -1.
PROBE_EXPORT int32_t feetScriptMake(int32_t i) {
    int32_t slot = -1;
    wendle::guarded([i, &slot] {
        const auto places = listInUse();
        if (i < 0 || i >= static_cast<int32_t>(places.size())) return;
        const feetprobe::ScriptPlace& p = places[static_cast<size_t>(i)];
        gPlace = i;
        feetprobe::ledger::reset();
        feetprobe::ledger::open("its making");
        ac::Actor* a = p.make(p.arg);
        feetprobe::ledger::close();
        if (a) slot = watch(a);
    });
    return slot;
}

// What the list did to the actor pool outside its steps while it made the
// place last made and followed its way on (probe/ledger.h); empty: nothing.
PROBE_EXPORT const char* feetScriptFaults() { return feetprobe::ledger::faults().c_str(); }

PROBE_EXPORT void feetFollow(int32_t slot) { gFollow = slot; }

PROBE_EXPORT int32_t feetFollowed() { return gFollow; }

PROBE_EXPORT const char* feetKind(int32_t slot) {
    const ac::Actor* a = actorAt(slot);
    return a && a->impl ? a->impl->getName() : nullptr;
}

PROBE_EXPORT int32_t feetLevelOf(const char* scene) {
    for (const drune::scenes::SceneEntry& e : drune::scenes::declaredScenes())
        if (std::strcmp(e.name, scene) == 0) return feetprobe::levelOf(e.scene());
    return -1;
}

PROBE_EXPORT int32_t feetSprites(int32_t slot, uint32_t* words, int32_t max) {
    return feetprobe::keptSprites(slot, words, max);
}

PROBE_EXPORT bool feetBody(int32_t slot, int32_t* out) { return feetprobe::keptBody(slot, out); }

PROBE_EXPORT void feetMove(int32_t slot, int32_t dx, int32_t dy) {
    if (ac::Actor* a = actorAt(slot)) {
        a->body.x += dx * 256;
        a->body.y += dy * 256;
    }
}

PROBE_EXPORT void feetCamera(int32_t* out) {
    out[0] = drune::systems::camera::cameraOffset.x;
    out[1] = drune::systems::camera::cameraOffset.y;
}

PROBE_EXPORT int32_t feetFloor(int32_t x, int32_t y0, int32_t y1, int32_t feet, bool* slope) {
    return feetprobe::floorUnder(x, y0, y1, feet, slope, actorAt(gFollow));
}

PROBE_EXPORT void feetRemove(int32_t slot) {
    wendle::guarded([slot] {
        if (ac::Actor* a = actorAt(slot)) ac::destroyActor(a);
        if (slot >= 0 && slot < ac::kActorCount) drawn[slot] = {};
        if (gFollow == slot) gFollow = -1;
        gPlace = -1;
    });
}

PROBE_EXPORT void korriAppInit(hw::SharedHardwareBlock* block) {
    probe::bootGame(block, [] {
        levels_tour::openAsOnASecondArrival();  // as the screens' census opens them
        drune::scenes::status = drune::scenes::ssIdle;
    });
}

PROBE_EXPORT void korriAppUpdate() {
    wendle::guarded([] {
        const bool arrived = levels_tour::arrived(systems::world::state.currentLevelId);
        if (arrived) {
            hold();
            feetprobe::recordDraws(false);
        }
        korriUpdate();
        if (arrived) goOn();
    });
}

PROBE_EXPORT void korriAppHandleIrq(int32_t irq) {
    wendle::guarded([irq] { korri::irq::dispatch(irq); });
}

PROBE_EXPORT hw::LcdSize korriAppGetLcdSize() { return {320, 180}; }
