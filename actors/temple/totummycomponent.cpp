/*
 * Draws one stone of a totem from one or two sprites, following the state that the totem system
 * keeps for its set and component. Update only gathers the system's dirty flag; draw then uploads
 * the frame, picks the palette bank and places the halves. Tiles and both palettes are taken on
 * create and resume and given back on destroy and suspend, so these calls must stay paired.
 */
#include "actors/temple/totummycomponent.h"

#include "actors/prop.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "systems/totummy.h"

namespace actors::totummycomponent {

namespace {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
namespace totummy = systems::totummy;
using drune::types::Vec2i;
using systems::actors::dataOf;

constexpr uint8_t kLayer = 90;
constexpr int kHead = 2;
// The solved colours: a palette of its own, laid out as the totem's.
constexpr uint16_t kSolvedColours = gfx::gfxTotemSolvedColours;

struct Row {
    int32_t w, h;            // body, pixels; the entity point is moved by half of each
    uint16_t left, right;    // graphics (the head has no right half)
};
constexpr Row kRows[3] = {
    {128, 32, gfx::gfxTotemBaseLeft, gfx::gfxTotemBaseRight},
    {128, 64, gfx::gfxTotemMiddleLeft, gfx::gfxTotemMiddleRight},
    {64, 64, gfx::gfxTotemHead, 0},
};

struct TotummyComponent {
    static constexpr const ActorImpl* kind = &TotummyComponentImpl;

    prop::SpriteWords left{}, right{};
    uint16_t leftGraphic = 0, rightGraphic = 0;
    int64_t set = 0;
    uint8_t component = 0;
    // Starts true because newly taken tiles do not hold the picture yet.
    bool dirty = true;        // the frame must be uploaded
    int64_t normalBank = 0;   // of the totem palette
    int64_t solvedBank = 0;   // of its solved twin
};

TotummyComponent& partOf(Actor* a) { return dataOf<TotummyComponent>(a); }

const gfx::GfxData& graphicOf(uint16_t id) { return gfx::staticGfxData[id]; }

// One frame's tiles, aligned to their count.
int takeTiles(uint16_t graphic) {
    // The alignment is a power of two: a frameSize of 256 gives 32 tiles and alignment 5. The
    // count must not be 0, for which __builtin_ctz is undefined.
    const int n = graphicOf(graphic).frameSize / 8;
    return tiles::allocObjTiles(n, __builtin_ctz(static_cast<unsigned>(n)));
}

// Adds a user of the graphic's palette and returns its bank; each call needs one givePalette for
// the same graphic.
int64_t takePalette(uint16_t graphic) {
    const gfx::GfxData& g = graphicOf(graphic);
    return gfx::acquireObjPal(&gfx::palUsages[g.paletteId], gfx::paletteColours(g), gfx::colourCountOf(g));
}

void givePalette(uint16_t graphic) { gfx::releaseObjPal(&gfx::palUsages[graphicOf(graphic).paletteId]); }

// Tiles of each half and a user of both palettes; the next draw uploads.
void take(TotummyComponent& c) {
    // Both palettes are held from the start, so changing between normal and solved colours is only
    // a change of bank. The right half takes no palette itself and relies on sharing the left's.
    c.normalBank = takePalette(c.leftGraphic);
    c.solvedBank = takePalette(kSolvedColours);
    prop::setTile(c.left, takeTiles(c.leftGraphic));
    prop::setBank(c.left, static_cast<int>(c.normalBank));
    if (c.rightGraphic) {
        prop::setTile(c.right, takeTiles(c.rightGraphic));
        prop::setBank(c.right, static_cast<int>(c.normalBank));
    }
    c.dirty = true;
}

void give(TotummyComponent& c) {
    givePalette(c.leftGraphic);
    givePalette(kSolvedColours);
    // The tile numbers are read back from the sprite words, so these must still hold what take
    // stored.
    tiles::freeObjTiles(prop::tileOf(c.left));
    if (c.rightGraphic) tiles::freeObjTiles(prop::tileOf(c.right));
}

const char* getName() { return "TotummyComponent"; }

void create(Actor* actor, uint32_t param) {
    TotummyComponent& c = systems::actors::startData<TotummyComponent>(actor);
    actor->layer = kLayer;
    // Example: param 0x1800 gives component 2, the head, and set 1.
    c.component = static_cast<uint8_t>(param >> 10 & 3);
    c.set = param >> 12 & 3;
    // A component value of 3 has no row and uses the base's size and graphics, though c.component
    // stays 3.
    const Row& row = kRows[c.component < 3 ? c.component : 0];
    prop::centreBody(actor, row.w, row.h);
    c.leftGraphic = row.left;
    c.rightGraphic = row.right;
    c.left = prop::spriteWords(c.leftGraphic, 2);
    if (c.rightGraphic) c.right = prop::spriteWords(c.rightGraphic, 2);
    // Must come after the graphics and sprite words are set, because take reads the first and
    // writes tile and bank into the second.
    take(c);
}

void destroy(Actor* actor) { give(partOf(actor)); }

void update(Actor* actor) {
    TotummyComponent& c = partOf(actor);
    // The old flag is kept in the test, so a change stays pending until a draw has uploaded it.
    c.dirty = c.dirty || totummy::getTotummyAnimFrameDirty(c.set, c.component);
}

void putHalf(const prop::SpriteWords& w, uint16_t graphic, int32_t x, int32_t y) {
    const gfx::GfxData& g = graphicOf(graphic);
    // Each half is tested with its own size, so one can still be drawn when the other is off
    // screen.
    if (prop::offScreen(x, y, g.width, g.height)) return;
    prop::putSprite(w, x, y);
}

void draw(Actor* actor) {
    TotummyComponent& c = partOf(actor);
    const Vec2i s = prop::screenOf(actor);
    const int32_t x = s.x + static_cast<int32_t>(totummy::getTotummyBump(c.set, c.component));
    if (c.dirty) {
        // The upload happens before the off-screen test in putHalf, so a stone out of view has the
        // right picture when it comes back.
        c.dirty = false;
        const auto frame = static_cast<uint16_t>(totummy::getTotummyAnimFrame(c.set, c.component));
        prop::copyFrame(c.left, c.leftGraphic, frame);
        if (c.rightGraphic) prop::copyFrame(c.right, c.rightGraphic, frame);
        // Looked up only along with a dirty frame: a change of the solved state shows at the next
        // upload, not before.
        const bool solved = totummy::checkTotummyComponentSolved(c.set, c.component);
        const int bank = static_cast<int>(solved ? c.solvedBank : c.normalBank);
        prop::setBank(c.left, bank);
        prop::setBank(c.right, bank);
    }
    putHalf(c.left, c.leftGraphic, x, s.y);
    if (c.rightGraphic) putHalf(c.right, c.rightGraphic, x + 64, s.y);
}

// The set, component and sprite words outlive a suspend; resume puts fresh tiles and banks into
// them.
void suspend(Actor* actor) { give(partOf(actor)); }
void resume(Actor* actor) { take(partOf(actor)); }

}  // namespace

// The extern declaration in the header gives this constant external linkage; constexpr alone would
// keep it local to this source.
constexpr ActorImpl TotummyComponentImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
};

bool objRightActive(int component) { return component != kHead; }

Component componentOf(Actor* actor) {
    const TotummyComponent& c = partOf(actor);
    return {c.set, c.component, c.leftGraphic, c.rightGraphic, c.left.attr2, c.right.attr2, c.normalBank,
            c.solvedBank};
}

}  // namespace actors::totummycomponent
