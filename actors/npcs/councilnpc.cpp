#include "actors/npcs/councilnpc.h"

#include <bit>

#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/modules.h"
#include "systems/hitinfo.h"

namespace actors::npcs {

CouncilNpcState councilNpcState;

const Offset councilBodyOffsets[35] = {
    {0, 33},   {-1, 32},  {-1, 32},  {-1, 32},  {-1, 32},  {-1, 32},  {-1, 32},  {-1, 32},  {-1, 32},
    {-1, 32},  {-45, -1}, {-45, -1}, {-45, -1}, {-45, -1}, {-45, -1}, {-29, 8},  {-29, 8},  {-29, 8},
    {-29, 8},  {-2, 23},  {-2, 23},  {-19, 11}, {-19, 11}, {-25, 8},  {-25, 8},  {-29, 10}, {-29, 10},
    {-29, 10}, {-29, 10}, {-29, 10}, {-29, 10}, {-29, 10}, {-29, 10}, {-29, 10}, {-29, 10},
};

namespace {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
namespace actorsys = systems::actors;

constexpr uint16_t kHead = gfx::gfxCouncilHead;
constexpr uint16_t kBody = gfx::gfxCouncilBody;
constexpr int kHeadPictures = 30;  // the body's pictures 30-34 show the head's 25-29
constexpr uint32_t kFlags = actorsys::afShootable | actorsys::afSlashable | actorsys::afNeverDespawn |
                            actorsys::afArmoured;
constexpr uint32_t kDeflected = 4;

CouncilMember& of(Actor* a) { return actorsys::dataOf<CouncilMember>(a); }

// The body's image is graphic 838's; its colours are those of 838 + member.
uint16_t bodyPalette(const CouncilMember& m) { return static_cast<uint16_t>(kBody + m.member); }

const gfx::GfxData& graphicOf(uint16_t id) { return gfx::staticGfxData[id]; }

drune::types::Vec2f centreOf(const Actor* a) { return {a->body.x + a->body.w * 128, a->body.y + a->body.h * 128}; }

// One sprite's tiles (from the image graphic) and palette (from the colour
// graphic); false when no run of tiles is left.
bool take(prop::SpriteWords& w, uint16_t image, uint16_t colours) {
    const int count = graphicOf(image).frameSize / 8;
    const int tile = tiles::tryAllocObjTiles(count, std::countr_zero(static_cast<unsigned>(count)));
    const gfx::GfxData& c = graphicOf(colours);
    prop::setBank(w, gfx::acquireObjPal(&gfx::palUsages[c.paletteId], gfx::paletteColours(c), gfx::colourCountOf(c)));
    if (tile < 0) return false;
    prop::setTile(w, tile);
    return true;
}

void give(prop::SpriteWords& w, bool& hasTiles, uint16_t colours) {
    if (hasTiles) tiles::freeObjTiles(prop::tileOf(w));
    hasTiles = false;
    gfx::releaseObjPal(&gfx::palUsages[graphicOf(colours).paletteId]);
}

uint16_t picture(const CouncilMember& m) { return prop::graphicFrame(m.anim); }

void copyPictures(const CouncilMember& m) {
    const uint16_t p = picture(m);
    if (m.headTiles) prop::copyFrame(m.headObj, kHead, p >= kHeadPictures ? static_cast<uint16_t>(p - 5) : p);
    if (m.bodyTiles) prop::copyFrame(m.bodyObj, kBody, p);
}

void takeAll(CouncilMember& m) {
    m.headTiles = take(m.headObj, kHead, kHead);
    m.bodyTiles = take(m.bodyObj, kBody, bodyPalette(m));
}

void giveAll(CouncilMember& m) {
    give(m.headObj, m.headTiles, kHead);
    give(m.bodyObj, m.bodyTiles, bodyPalette(m));
}

const char* getName() { return "CouncilNpc"; }

void create(Actor* a, uint32_t param) {
    CouncilMember& m = actorsys::startData<CouncilMember>(a);
    a->body.x -= 22 * 256;
    a->body.y -= 34 * 256;
    a->body.w = 44;
    a->body.h = 36;
    a->flags = kFlags;
    m.member = static_cast<uint8_t>((param >> 2) & 7);
    m.home = centreOf(a);
    prop::startAnim(m.anim, gfx::animCouncilIdle);
    m.headObj = prop::spriteWords(kHead, 2, param & 1);
    m.bodyObj = prop::spriteWords(kBody, 2, param & 1);
    takeAll(m);
    councilNpcState.prevCenters[m.member] = m.home;
}

void destroy(Actor* a) { giveAll(of(a)); }

void update(Actor* a) {
    CouncilMember& m = of(a);
    councilNpcState.prevCenters[m.member] = centreOf(a);
    a->body.x += m.vel.x;
    a->body.y += m.vel.y;
    drune::anims::update(m.anim);
}

bool onScreen(int32_t x, int32_t y) { return x >= -64 && x <= 319 && y >= -64 && y <= 179; }

// The body lags a frame behind the head and takes its entry first, under it.
void draw(Actor* a) {
    CouncilMember& m = of(a);
    const auto& camera = drune::systems::camera::cameraOffset;
    const Offset o = councilBodyOffsets[picture(m) < 35 ? picture(m) : 0];
    const int dx = (m.headObj.attr1 & prop::kHFlip) ? -o.dx : o.dx;
    const drune::types::Vec2f trail = councilNpcState.prevCenters[m.member];
    const int32_t bx = (trail.x >> 8) - camera.x + dx - 32, by = (trail.y >> 8) - camera.y + o.dy - 34;
    if (m.bodyTiles && onScreen(bx, by)) prop::putSprite(m.bodyObj, bx, by);
    const drune::types::Vec2f c = centreOf(a);
    const int32_t hx = (c.x >> 8) - camera.x - 32, hy = (c.y >> 8) - camera.y - 34;
    if (m.headTiles && onScreen(hx, hy)) prop::putSprite(m.headObj, hx, hy);
    if (drune::anims::frameStarts(m.anim)) copyPictures(m);
}

void suspend(Actor* a) { giveAll(of(a)); }

void resume(Actor* a) {
    CouncilMember& m = of(a);
    takeAll(m);
    copyPictures(m);
}

uint32_t hit(Actor*, const systems::actors::HitInfo*) { return kDeflected; }

// The world moves the body across the wrap; the trailing centre goes with it.
void wrap(Actor* a, int64_t dx, int64_t dy) {
    drune::types::Vec2f& trail = councilNpcState.prevCenters[of(a).member];
    trail.x += static_cast<int32_t>(dx * 256);
    trail.y += static_cast<int32_t>(dy * 256);
}

}  // namespace

constexpr ActorImpl CouncilNpcImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
    .hit = hit,
    .wrap = wrap,
};

CouncilMember& councilMemberOf(Actor* a) { return of(a); }

namespace {
void moduleInit() { councilNpcState = {}; }
}  // namespace
WENDLE_MODULE(573, actors_npcs_councilnpc, moduleInit)
WENDLE_MODULE_STATE(actors_npcs_councilnpc, councilNpcState)

}  // namespace actors::npcs
