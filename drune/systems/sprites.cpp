/*
 * Keeps a linked list of reference-counted sprites and runs it as one system: update advances the
 * animations, draw uploads changed frames and writes the sprite entries. newSprite appends to the
 * list and SpriteRef::reset removes a sprite when its count reaches 0. Sprite lifetime is separate
 * from the system's: acquire and release only decide whether the list is updated and drawn, and
 * closing frees no sprite.
 */
#include "drune/systems/sprites.h"

#include <bit>

#include "drune/objs.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/kit/oam.h"
#include "korri/modules.h"
#include "korri/utils.h"

namespace drune::systems::sprites {

namespace tiles = korri::kit::obj_tile_manager;
namespace gfx = korri::graphics;

constinit SpritesState state;

namespace {

constexpr int kScreenRight = 319;
constexpr int kScreenBottom = 179;

int firstTile(const Sprite& s) { return static_cast<int>(s.attr2 & 0x7FF); }

void destroy(Sprite* s) {
    tiles::freeObjTiles(firstTile(*s));
    gfx::releaseObjPal(&gfx::palUsages[gfx::staticGfxData[s->graphic].paletteId]);
    Sprite* prev = nullptr;
    Sprite* p = head;
    // The list is singly linked, so the walk keeps the predecessor; a null prev means the sprite
    // is the head.
    for (; p && p != s; p = p->next) prev = p;
    if (p) {  // a sprite made before the module was started afresh is not listed
        (prev ? prev->next : head) = s->next;
        if (tail == s) tail = prev;
    }
    delete s;
}

void markClosed() {
    // Zeroing the count here means that holders who release after the system was closed from
    // outside hit release's early return.
    usages = 0;
    if (spriteSys) spriteSys->procs = nullptr;
    spriteSys = nullptr;
}

void update(System*) {
    for (Sprite* s = head; s; s = s->next) anims::update(s->anim);
}

void draw(System*) {
    OBJ_ATTR* oam = korri::kit::oamMem();
    for (Sprite* s = head; s; s = s->next) {
        const gfx::GfxData& g = gfx::staticGfxData[s->graphic];
        const uint32_t entry = anims::currentEntry(s->anim);
        // The image is uploaded only when the timer stands at the entry's full duration. This
        // comes before the screen test, or a sprite off screen at that moment would return with an
        // old frame.
        if (s->anim.timer == anims::duration(entry)) {
            const int64_t frame = anims::frameNumber(entry) + s->frameOffset;
            // frameSize is in 32-bit words: with 32 words a frame, frame 3 starts 384 bytes after
            // the graphic's first.
            const uint8_t* src = korriGfxImgData + g.imageOffset + frame * g.frameSize * 4;
            korri::utils::memcpy32(tiles::objTileMem(firstTile(*s)), src, g.frameSize);
        }
        const int32_t x = s->position.x >> 8, y = s->position.y >> 8;
        if (x + g.width < 0 || y + g.height < 0 || x > kScreenRight || y > kScreenBottom) continue;
        // Goes on rather than stopping, so that later sprites still get their frames uploaded when
        // the entries have run out.
        if (objs::objNum <= 0) continue;
        OBJ_ATTR& e = oam[objs::objAlloc()];
        e.attr0 = static_cast<uint32_t>(y) << 16 | (s->attr0 & 0xFFFF);
        e.attr1 = static_cast<uint32_t>(x) << 16 | (s->attr1 & 0xFFFF);
        e.attr2 = s->attr2;
    }
}

void close(System*) { markClosed(); }

const char* getName() { return "spriteSys"; }

}  // namespace

constexpr SystemProcs spriteSys_Procs = {.draw = draw, .update = update, .close = close, .getName = getName};

void SpriteRef::reset() {
    // destroy frees the sprite, so s_ is cleared straight after and a second reset does nothing.
    if (s_ && --s_->refs == 0) destroy(s_);
    s_ = nullptr;
}

void acquire() {
    if (usages++ == 0) {
        System* sys = newSystem<System>(&spriteSys_Procs);
        sys->order = 230;
        sys->flags = sfSuspendable;
        spriteSys = sys;
        addSystem(sys);
    }
}

void release() {
    if (usages == 0) return;
    if (--usages == 0) markClosed();
}

SpriteRef newSprite(uint16_t graphic, types::Vec2f position, uint16_t animation, int64_t frameOffset) {
    const gfx::GfxData& g = gfx::staticGfxData[graphic];
    auto* s = new Sprite{};
    s->refs = 1;
    s->graphic = graphic;
    s->frameOffset = frameOffset;
    s->position = position;
    // draw replaces these high halves from position every frame; the low halves are what it keeps.
    s->attr1 = static_cast<uint32_t>(position.x >> 8) << 16;
    s->attr0 = static_cast<uint32_t>(position.y >> 8) << 16;

    const int n = g.frameSize / 8;
    // Base-2 logarithm rounded down: 4 tiles give 2, 6 also give 2. The test keeps 0 tiles from
    // giving -1.
    const int shift = n > 0 ? std::bit_width(static_cast<unsigned>(n)) - 1 : 0;
    s->attr2 = static_cast<uint32_t>(tiles::allocObjTiles(n, shift)) & 0x7FF;
    const int bank = gfx::acquireObjPal(&gfx::palUsages[g.paletteId], gfx::paletteColours(g), gfx::colourCountOf(g));
    s->attr2 |= static_cast<uint32_t>(bank) << 16;

    s->attr0 |= static_cast<uint32_t>((g.sizeCode >> 2) & 3) << 14;
    s->attr1 |= static_cast<uint32_t>(g.sizeCode & 3) << 14;

    s->anim.anim = &zudoAnimData[animation];
    s->anim.frame = 0;
    // One above the value at which draw uploads, so the first image waits until anims::update has
    // brought the timer to the duration.
    s->anim.timer = anims::duration(s->anim.anim->frames[0]) + 1;

    (tail ? tail->next : head) = s;
    tail = s;
    return SpriteRef(s);
}

// Empties the list without freeing its sprites; destroy copes later with one it cannot find there.
void moduleInit() { state = {}; }
WENDLE_MODULE(320, drune_systems_sprites, moduleInit)
WENDLE_MODULE_STATE(drune_systems_sprites, state)

}  // namespace drune::systems::sprites
