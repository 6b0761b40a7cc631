// What the dust, splat, explosion and water splash systems share: a ring
// of a few animated sprites (two large ones for most) in which a new effect
// takes the next entry (restarting the oldest live one in place), its entries' steps and the world's
// wrap, the tiles of an effect drawn from one graphic, a blast's key frames,
// and the two mirrored halves of a symmetric picture.
#pragma once

#include <cstddef>
#include <cstdint>

#include "drune/anims.h"
#include "drune/objs.h"
#include "drune/systems.h"
#include "drune/systems/rumbler.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/oam.h"

namespace systems::effectring {

inline constexpr int64_t kRingSize = 2;
inline constexpr uint32_t kPriority2 = 2u << 11;
inline constexpr uint32_t kHFlip = 0x1000;

// The entry the next effect takes; the ring moves on.
template <class Entry, std::size_t N>
Entry& take(Entry (&entries)[N], int64_t& next) {
    Entry& e = entries[next];
    next = next + 1 >= static_cast<int64_t>(N) ? 0 : next + 1;
    return e;
}

// A new effect at `pos` (world pixels) in the next entry: an entry that was
// not live first gets what it holds while live (`fresh`: tiles, a palette);
// live, placed, its animation started from its first frame.
template <class Entry, std::size_t N, class Fresh>
Entry& spawn(Entry (&entries)[N], int64_t& next, int32_t x, int32_t y, const drune::anims::AnimData* anim,
             Fresh fresh) {
    Entry& e = take(entries, next);
    if (!e.active) fresh(e);
    e.active = 1;
    e.x = x;
    e.y = y;
    drune::anims::restart(e.anim, anim);
    return e;
}

// A new system of a ring (`Sys` has `entries` and `next`) at `order`: no
// entry live, the first one next. The caller adds it to the running systems.
template <class Sys>
Sys* newRing(const drune::systems::SystemProcs* procs, uint8_t order) {
    auto* s = drune::systems::newSystem<Sys>(procs);
    s->order = order;
    for (auto& e : s->entries) e.active = 0;
    s->next = 0;
    return s;
}

// newRing's system with one user of the effects' palette (`colours` of
// `graphic`'s), added to the running systems.
template <class Sys>
Sys* openRing(const drune::systems::SystemProcs* procs, uint8_t order, korri::graphics::PalUsage& palette,
              const korri::graphics::GfxData& graphic) {
    Sys* s = newRing<Sys>(procs, order);
    korri::graphics::acquireObjPal(&palette, korri::graphics::paletteColours(graphic), 16);
    drune::systems::addSystem(s);
    return s;
}

// Every live entry ended (the system closes or is suspended).
template <class Entry, std::size_t N, class End>
void endLive(Entry (&entries)[N], End end) {
    for (Entry& e : entries)
        if (e.active) end(e);
}

// Each live entry's frame: `keyFrames(entry)` before its animation steps,
// `end(entry)` once the animation has ended.
template <class Entry, std::size_t N, class KeyFrames, class End>
void stepLive(Entry (&entries)[N], KeyFrames keyFrames, End end) {
    for (Entry& e : entries) {
        if (!e.active) continue;
        keyFrames(e);
        drune::anims::update(e.anim);
        if (drune::anims::ended(e.anim)) end(e);
    }
}

// A blast's key frames (the explosions' and the splats'): when its first
// entry starts, a shake, a freeze and a rumble; its second, a shake, the
// flash held, a freeze and a stronger, shorter rumble; its fourth, a shake
// and the flash's end. Freezes and rumble holds in frames, strengths of 255.
struct BlastBeats {
    int64_t freeze[2];
    int32_t strength[2];
    int64_t rumbleHold[2];
};
void blastKeyFrames(const drune::anims::AnimState& anim, drune::systems::rumbler::Rumble* rumble,
                    const BlastBeats& beats);

// Moves the live entries by (dx, dy) pixels (the world's wrap).
template <class Entry, std::size_t N>
void shiftLive(Entry (&entries)[N], int32_t dx, int32_t dy) {
    for (Entry& e : entries)
        if (e.active) {
            e.x += dx;
            e.y += dy;
        }
}

// The world's wrap for the ring of a system (none open: nothing).
template <class Sys>
void wrap(Sys* s, int32_t dx, int32_t dy) {
    if (s) shiftLive(s->entries, dx, dy);
}

// An effect drawn from one graphic keeps its first sprite tile in the low
// bits of its third attribute word: that tile, and its end (no longer live,
// its tiles given back).
template <class Entry>
int firstTile(const Entry& e) {
    return static_cast<int>(e.attr2 & 0x7FF);
}
void freeTiles(int firstTile);
template <class Entry>
void endTiled(Entry& e) {
    e.active = 0;
    freeTiles(firstTile(e));
}
// The third attribute word of such an effect: its first tile, the bank of
// its palette and priority 2.
inline uint32_t tiledAttr2(int tile, korri::graphics::PalUsage palette) {
    return static_cast<uint32_t>(tile) | static_cast<uint32_t>(korri::graphics::palBank(palette)) << 16 | kPriority2;
}
// The animation's current frame of the graphic copied into the tiles from `tile`.
void copyFrame(int tile, const korri::graphics::GfxData& graphic, const drune::anims::AnimState& anim);

// A screen window for a sprite's top-left corner (inclusive).
struct Window {
    int32_t left, top, right, bottom;
    bool holds(int32_t x, int32_t y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// One sprite entry from the top of the table with the screen position in
// the attribute words' high halves; nothing when the window leaves the
// corner out or no entry is left.
inline void put(int32_t x, int32_t y, uint32_t attr0, uint32_t attr1, uint32_t attr2, const Window& w) {
    if (!w.holds(x, y) || drune::objs::objNum < 1) return;
    OBJ_ATTR& e = korri::kit::oamMem()[drune::objs::objAlloc()];
    e.attr0 = (attr0 & 0xFFFF) | static_cast<uint32_t>(y & 0xFFFF) << 16;
    e.attr1 = (attr1 & 0xFFFF) | static_cast<uint32_t>(x & 0xFFFF) << 16;
    e.attr2 = attr2;
}

// A symmetric picture `width` pixels wide around x (top at y): the left half
// as drawn, then its mirror image on the right.
inline void putMirrored(int32_t x, int32_t y, int32_t halfWidth, uint32_t attr0, uint32_t attr1, uint32_t attr2,
                        const Window& w) {
    put(x - halfWidth, y, attr0, attr1, attr2, w);
    put(x, y, attr0, attr1 | kHFlip, attr2, w);
}

}  // namespace systems::effectring
