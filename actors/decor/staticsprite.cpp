/*
 * Shows pictures as actors and lets sprites with the same graphic share one set of tiles and one
 * palette bank. create unpacks the spawn parameter and takes the graphic through acquireGraphic,
 * which counts users in a table without gaps; suspend and destroy give it back, and resume takes
 * it again, perhaps at another tile. Because tiles are shared, a frame copied by one sprite shows
 * in the others too. A sprite that finds the table full stays alive but undrawn.
 */
#include "actors/decor/staticsprite.h"

#include "actors/prop.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/modules.h"
#include "korri/platform.h"

namespace actors::staticsprite {

constinit State state;

namespace {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
using drune::types::Vec2i;
using systems::actors::dataOf;

constexpr uint32_t kVFlip = 0x2000;
constexpr uint32_t kFrontBit = 1u << 16, kPriority3Bit = 1u << 27;

struct StaticSprite {
    static constexpr const ActorImpl* kind = &StaticSpriteImpl;

    prop::SpriteWords sprite{};  // the shared tile and bank, this sprite's priority and flips
    prop::AnimState anim{};
    uint16_t graphic = 0;
    bool drawn = true;           // the table had room for its graphic
};

StaticSprite& spriteOf(Actor* a) { return dataOf<StaticSprite>(a); }

const gfx::GfxData& graphicData(uint16_t id) { return gfx::staticGfxData[id]; }

int find(uint16_t graphic) {
    for (int i = 0; i < state.count; ++i)
        if (state.entries[i].graphic == graphic) return i;
    return -1;
}

// The largest power of two not above n.
int alignShiftOf(int n) { return n > 0 ? 31 - __builtin_clz(static_cast<unsigned>(n)) : 0; }

// The shared tile and bank into the sprite's words.
void take(StaticSprite& s) {
    const uint32_t packed = acquireGraphic(s.graphic);
    s.drawn = packed != kNoGraphic;
    if (!s.drawn) return;
    prop::setTile(s.sprite, tileOf(packed));
    prop::setBank(s.sprite, bankOf(packed));
}

void give(StaticSprite& s) {
    // A sprite that got no graphic holds no count; releasing anyway could drop a user belonging to
    // a sprite that got the same graphic later.
    if (s.drawn) releaseGraphic(s.graphic);
}

const char* getName() { return "StaticSprite"; }

void create(Actor* actor, uint32_t param) {
    StaticSprite& s = systems::actors::startData<StaticSprite>(actor);
    actor->flags = systems::actors::afNotObstacle;
    s.graphic = static_cast<uint16_t>(param >> 2 & 0x3FFF);
    // Ten bits are tested but only the low eight become the layer, so 0x100 selects layer 0 with
    // priority 2, while 0 leaves the choice to kFrontBit.
    const uint32_t layerBits = param >> 17 & 0x3FF;
    int priority = 3;
    actor->layer = 50;
    if (layerBits) {
        actor->layer = static_cast<uint8_t>(layerBits & 0xFF);
        priority = 2;
    } else if (param & kFrontBit) {
        actor->layer = 150;
        priority = 1;
    }
    if (param & kPriority3Bit) priority = 3;
    const gfx::GfxData& g = graphicData(s.graphic);
    // The spawn position is the picture's middle; taking off half its size in 1/256 pixels leaves
    // the top left corner. A width of 64 takes off 8192.
    actor->body.x -= g.width / 2 * 256;
    actor->body.y -= g.height / 2 * 256;
    s.sprite = prop::spriteWords(s.graphic, priority, (param & 1) != 0);
    if (param & 2) s.sprite.attr1 |= kVFlip;
    prop::startAnim(s.anim, 0);
    take(s);
}

void destroy(Actor* actor) { give(spriteOf(actor)); }

void update(Actor* actor) { drune::anims::update(spriteOf(actor).anim); }

void draw(Actor* actor) {
    StaticSprite& s = spriteOf(actor);
    if (!s.drawn) return;
    const gfx::GfxData& g = graphicData(s.graphic);
    const Vec2i at = prop::screenOf(actor);
    if (!prop::offScreen(at.x, at.y, g.width, g.height)) prop::putSprite(s.sprite, at.x, at.y);
    // Runs even off the screen, as tiles are copied only when a frame starts and other sprites may
    // be showing them.
    prop::copyFrameWhenStarted(s.sprite, s.graphic, s.anim);
}

void suspend(Actor* actor) { give(spriteOf(actor)); }

void resume(Actor* actor) {
    StaticSprite& s = spriteOf(actor);
    take(s);
    // The tiles may be newly allocated, so the current frame is copied now instead of at the next
    // frame start.
    if (s.drawn) prop::copyFrame(s.sprite, s.graphic, prop::graphicFrame(s.anim));
}

}  // namespace

constexpr ActorImpl StaticSpriteImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
    .canSpawn = prop::canSpawnByGuard,
};

uint32_t acquireGraphic(uint16_t graphic) {
    const int i = find(graphic);
    if (i >= 0) {
        ++state.entries[i].users;
        return state.entries[i].packed;
    }
    if (state.count >= kMaxGraphics) {
        korri::logf("StaticSprite: graphic %u would be the %dth in the level; it is not drawn.",
                    static_cast<unsigned>(graphic), kMaxGraphics + 1);
        return kNoGraphic;
    }
    const gfx::GfxData& g = graphicData(graphic);
    const int n = g.frameSize / 8;
    // alignShiftOf gives an exponent, rounded down: 64 tiles give 6, 12 give 3.
    const int tile = tiles::allocObjTiles(n, alignShiftOf(n));
    const int bank = gfx::acquireObjPal(&gfx::palUsages[g.paletteId], gfx::paletteColours(g), gfx::colourCountOf(g));
    Entry& e = state.entries[state.count++];
    e = {.users = 1, .graphic = graphic, .packed = static_cast<uint32_t>(tile) << 6 | static_cast<uint32_t>(bank)};
    return e.packed;
}

void releaseGraphic(uint16_t graphic) {
    const int i = find(graphic);
    if (i < 0) return;
    Entry& e = state.entries[i];
    if (--e.users > 0) return;
    tiles::freeObjTiles(tileOf(e.packed));
    gfx::releaseObjPal(&gfx::palUsages[graphicData(graphic).paletteId]);
    // The last entry fills the gap, so an index must not be kept across a release: with three
    // entries, freeing index 0 moves entry 2 there.
    e = state.entries[--state.count];
    state.entries[state.count] = {};
}

void setAnim(Actor* sprite, uint16_t animId) { prop::startAnim(spriteOf(sprite).anim, animId); }
uint16_t animOf(Actor* sprite) { return prop::animId(spriteOf(sprite).anim); }
void setAnimInStep(Actor* sprite, uint16_t animId, int64_t frame, int64_t timer) {
    prop::AnimState& a = spriteOf(sprite).anim;
    prop::startAnim(a, animId);
    // Wraps a frame taken from a longer animation: 7 becomes 3 in one of 4 frames. The count comes
    // from the new animation, so startAnim has to run first.
    if (a.anim && a.anim->count > 0) a.frame = frame % a.anim->count;
    a.timer = timer;
    drune::anims::update(a);
}

uint16_t graphicOf(Actor* sprite) { return spriteOf(sprite).graphic; }

void moduleInit() { state = {}; }
WENDLE_MODULE(565, actors_staticsprite, moduleInit)
WENDLE_MODULE_STATE(actors_staticsprite, state)

}  // namespace actors::staticsprite
