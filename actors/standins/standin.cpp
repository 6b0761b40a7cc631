/*
 * Gives placeholder actors a body, a count of creations and destructions, and a small marker
 * sprite. create stores the kind number in the actor's Marker and takes tiles and a palette, which
 * draw then uses. suspend gives them back and resume takes them again, with a tile of -1 as the
 * sign that none are held. The canSpawn functions need no actor: they ask the procedure in the
 * spawn info.
 */
#include "actors/standins/standin.h"

#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/oam.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/modules.h"
#include "korri/utils.h"

namespace actors::standins {

constinit State state;

namespace {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;

constexpr uint32_t kPriority1 = 1u << 11;  // OBJ priority 1: in front of the level map
constexpr int32_t kScreenWidth = 320;
constexpr int32_t kScreenHeight = 180;

const gfx::GfxData& graphic() { return gfx::staticGfxData[gfx::gfxStandinMarker]; }

Marker& marker(Actor* actor) { return actor->as<Marker>(); }

// Tiles and palette are held only while the actor is resumed; the tiles
// show the frame of the kind's number.
void takeResources(Marker& m) {
    const gfx::GfxData& g = graphic();
    m.tile = tiles::allocObjTiles(g.frameSize / 8, 2);
    m.bank = gfx::acquireObjPal(&gfx::palUsages[g.paletteId], gfx::paletteColours(g), gfx::colourCountOf(g));
    // The kind number picks the frame, so m.kind must be set before this runs.
    korri::utils::memcpy32(tiles::objTileMem(m.tile), gfx::frameWords(g, m.kind), g.frameSize);
}

void giveResources(Marker& m) {
    if (m.tile < 0) return;
    tiles::freeObjTiles(m.tile);
    gfx::releaseObjPal(&gfx::palUsages[graphic().paletteId]);
    m.tile = -1;
}

}  // namespace

void create(Actor* actor, uint32_t param, uint16_t kind) {
    // From the entity point to the body's corner in 24.8: x 25600 (pixel 100) less 2048 is 23552,
    // pixel 92, so the body covers pixels 92 to 107.
    actor->body.x -= (kBodySize / 2) << 8;
    actor->body.y -= (kBodySize / 2) << 8;
    actor->body.w = actor->body.h = kBodySize;
    Marker& m = marker(actor);
    m = Marker{.kind = kind, .param = param};
    takeResources(m);
    // The kind indexes the counters directly and must be below kKinds.
    ++state.created[kind];
}

void destroy(Actor* actor) {
    Marker& m = marker(actor);
    giveResources(m);
    ++state.destroyed[m.kind];
}

void update(Actor*) {}

namespace {

bool destinationFlag(const systems::levels::SpawnInfo* info, bool preset) {
    const auto proc = info->procAs<systems::levels::DestinationProc>();
    if (!proc) return true;
    // A procedure that leaves the flag alone gets the preset as its answer; the point it reports
    // is not used.
    bool ok = preset;
    uint32_t point = 0;
    proc(&ok, &point);
    return ok;
}

}  // namespace

bool canSpawnGuarded(const systems::levels::SpawnInfo* info) {
    const auto guard = info->procAs<systems::levels::SpawnGuard>();
    return !guard || guard();
}
bool canSpawnShip(const systems::levels::SpawnInfo* info) { return destinationFlag(info, false); }
bool canSpawnDoor(const systems::levels::SpawnInfo* info) { return destinationFlag(info, true); }
bool canSpawnTempleDoor(const systems::levels::SpawnInfo* info) { return destinationFlag(info, false); }

void draw(Actor* actor) {
    const Marker& m = marker(actor);
    if (m.tile < 0) return;
    const gfx::GfxData& g = graphic();
    const auto& camera = drune::systems::camera::cameraOffset;
    // Back to the body's centre, then to the marker's corner: a body at pixel 92 gives 92 + 8 - 16
    // = 84, which centres the 32 px marker on 100.
    const int32_t x = (actor->body.x >> 8) + kBodySize / 2 - kMarkerWidth / 2 - camera.x;
    const int32_t y = (actor->body.y >> 8) + kBodySize / 2 - kMarkerHeight / 2 - camera.y;
    if (x <= -kMarkerWidth || x >= kScreenWidth || y <= -kMarkerHeight || y >= kScreenHeight) return;
    if (drune::objs::objNum <= 0) return;
    OBJ_ATTR& e = korri::kit::oamMem()[drune::objs::objAlloc()];
    // Positions sit in the upper 16 bits as two's complement, so -5 is stored as 0xFFFB. Bits 2-3
    // of sizeCode are the shape and bits 0-1 the size; both go to bits 14-15 of their word.
    e.attr0 = static_cast<uint32_t>(y & 0xFFFF) << 16 | (g.sizeCode >> 2 & 3u) << 14;
    e.attr1 = static_cast<uint32_t>(x & 0xFFFF) << 16 | (g.sizeCode & 3u) << 14;
    e.attr2 = static_cast<uint32_t>(m.tile) | kPriority1 | static_cast<uint32_t>(m.bank) << 16;
}

void suspend(Actor* actor) { giveResources(marker(actor)); }
void resume(Actor* actor) { takeResources(marker(actor)); }

const Marker& markerOf(const Actor* actor) { return const_cast<Actor*>(actor)->as<Marker>(); }

bool isStandin(const Actor* actor) { return actor->impl && actor->impl->destroy == destroy; }

void moduleInit() { state = {}; }
WENDLE_MODULE(560, actors_standins, moduleInit)
WENDLE_MODULE_STATE(actors_standins, state)

}  // namespace actors::standins
