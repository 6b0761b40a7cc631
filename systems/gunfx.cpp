/*
 * Shows the short effects around guns: blasts, puffs, reload shines and slashes. Blasts and puffs
 * sit in rings where a new one takes the slot next in turn, while shines and slashes have one slot
 * per player and restart in place. The create functions fill a slot and start its animation,
 * update steps it and ends the entry when the animation has ended, and draw copies the pictures
 * and places the sprites. A slot's active flag also says that it owns the sprite tiles named in
 * attr2, and creation, ending and suspension all depend on that.
 */
#include "systems/gunfx.h"

#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/objframes.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/oam.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/modules.h"
#include "korri/utils.h"
#include "systems/multiplayer.h"

namespace systems::gunfx {

constinit State state;

// Pixels from the player's screen position to the slash, x then y, indexed by the graphic frame
// number and not by the step of the animation. The values are for facing right; draw mirrors x for
// the other side.
const int64_t SlashOffset[kSlashFrames][2] = {
    {1, -23}, {1, -23}, {0, -23}, {0, -23}, {-6, -14}, {-6, -5}, {-8, 6},
    {-4, 6},  {7, -12}, {7, -12}, {12, -11}, {12, -11}, {11, 22}, {12, 22},
};

namespace {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
namespace anims = drune::anims;
using drune::systems::System;

constexpr uint16_t kBlastGfx = gfx::gfxGunBlasts;
constexpr uint16_t kPuffGfx = gfx::gfxGunPuff;
constexpr uint16_t kShineGfx = gfx::gfxReloadShine;
constexpr uint16_t kSlashGfx = gfx::gfxSlashArc;
constexpr uint16_t kPlayerGfx = gfx::gfxPlayer;  // the player's sheet, whose palette the slash shares
constexpr uint16_t kMuzzleAnim = gfx::animMuzzleFlash;
constexpr uint16_t kImpactAnim = gfx::animBulletImpact;
constexpr uint16_t kPuffAnim = gfx::animGunPuff;
constexpr uint16_t kShineAnim = gfx::animReloadShine;
constexpr uint16_t kEmptyMuzzleAnim = gfx::animEmptyMuzzle;
constexpr uint32_t kAffine = 0x100;
constexpr uint32_t kSize32 = 0x8000;
constexpr uint32_t kSize64 = 0xC000;
// The flip bits are for ordinary sprites. With kAffine set the same bits belong to the matrix
// number, which is why the affine callers pass false for alternateFlip.
constexpr uint32_t kHFlip = 0x1000;
constexpr uint32_t kVFlip = 0x2000;

const gfx::GfxData& gfxOf(uint16_t id) { return gfx::staticGfxData[id]; }
gfx::PalUsage* usageOf(uint16_t id) { return &gfx::palUsages[gfxOf(id).paletteId]; }
uint32_t bankOf(uint16_t id) { return static_cast<uint32_t>(gfx::palBank(*usageOf(id))); }
int tileOf(uint32_t attr2) { return static_cast<int>(attr2 & 0x7FF); }

void restart(anims::AnimState& a, uint16_t id) { anims::restart(a, &zudoAnimData[id]); }
using anims::ended;
using anims::frameStarts;
uint16_t frameNumber(const anims::AnimState& a) { return anims::frameNumber(anims::currentEntry(a)); }

void copyFrame(uint16_t graphic, const anims::AnimState& a, uint32_t attr2) {
    gfx::copyObjFrame(gfxOf(graphic), frameNumber(a), tileOf(attr2));
}

// Takes sprites from the highest free index downwards, so what is put first gets the higher
// number. When none is left the effect is missing for this frame and nothing else changes.
bool put(uint32_t attr0, uint32_t attr1, uint32_t attr2, int32_t sx, int32_t sy) {
    if (drune::objs::objNum <= 0) return false;
    OBJ_ATTR& e = korri::kit::oamMem()[--drune::objs::objNum];
    e.attr0 = (attr0 & 0xFFFF) | static_cast<uint32_t>(static_cast<uint16_t>(sy)) << 16;
    e.attr1 = (attr1 & 0xFFFF) | static_cast<uint32_t>(static_cast<uint16_t>(sx)) << 16;
    e.attr2 = attr2;
    return true;
}

// ---- ending entries

void endBlast(Blast& b) {
    b.active = 0;
    tiles::freeObjTiles(tileOf(b.attr2));
}
void endPuff(Puff& p) {
    p.active = 0;
    tiles::freeObjTiles(tileOf(p.attr2));
}
void endShine(ReloadShine& s) {
    s.active = 0;
    tiles::freeObjTiles(tileOf(s.attr2));
}
// The slash gives its user of the player's palette back with its tiles.
void endSlash(Slash& s) {
    s.active = 0;
    tiles::freeObjTiles(tileOf(s.attr2));
    gfx::releaseObjPal(usageOf(kPlayerGfx));
}

// Skips inactive entries, because their attr2 still names tiles that were freed before and may
// have a new owner.
void endAll(GunFxSys& s) {
    for (Blast& b : s.blasts)
        if (b.active) endBlast(b);
    for (Puff& p : s.puffs)
        if (p.active) endPuff(p);
    for (ReloadShine& r : s.shines)
        if (r.active) endShine(r);
    for (Slash& sl : s.slashes)
        if (sl.active) endSlash(sl);
}

void takePalettes() {
    const gfx::GfxData& blast = gfxOf(kBlastGfx);
    // Taken twice on purpose of the count: givePalettesBack releases it twice as well, and the two
    // functions must stay in step.
    gfx::acquireObjPal(usageOf(kBlastGfx), gfx::paletteColours(blast), 16);
    gfx::acquireObjPal(usageOf(kBlastGfx), gfx::paletteColours(blast), 16);
    const gfx::GfxData& shine = gfxOf(kShineGfx);
    gfx::acquireObjPal(usageOf(kShineGfx), gfx::paletteColours(shine), gfx::colourCountOf(shine));
}

void givePalettesBack() {
    gfx::releaseObjPal(usageOf(kBlastGfx));
    gfx::releaseObjPal(usageOf(kBlastGfx));
    gfx::releaseObjPal(usageOf(kShineGfx));
}

// ---- creation

void startBlast(Vec2i p, uint16_t anim, uint32_t attr0, uint32_t attr1, bool alternateFlip) {
    GunFxSys* s = state.gunFxSys;
    if (!s) return;
    Blast& b = s->blasts[s->blastNext];
    s->blastNext = s->blastNext + 1 == kBlasts ? 0 : s->blastNext + 1;
    // A slot that is still active is overwritten and hands its tiles on; allocating again would
    // lose the old ones. A 32 x 32 picture needs 4 x 4 = 16 tiles.
    const int tile = b.active ? tileOf(b.attr2) : tiles::allocObjTiles(16, 4);
    b.active = 1;
    // The caller gives the centre, and the sprite is placed by its top-left corner, half of 32
    // pixels away.
    b.x = p.x - 16;
    b.y = p.y - 16;
    restart(b.anim, anim);
    b.attr2 = static_cast<uint32_t>(tile) | bankOf(kBlastGfx) << 16 | 2u << 11;
    b.attr0 = attr0;
    // blastNext has already moved on: slot 0 leaves it at 1 and is not flipped, slot 1 leaves it
    // even and is. The flip is ORed in, so a caller who asked for a vertical flip gets it in
    // either case.
    b.attr1 = attr1 | (alternateFlip && (s->blastNext & 1) == 0 ? kVFlip : 0u);
}

// Bit 0 becomes the horizontal and bit 1 the vertical flip: 3 gives 0x3000.
uint32_t flips(uint8_t bits) { return static_cast<uint32_t>(bits & 3) << 12; }
// The matrix number goes into bits 8 to 13: 5 gives 0x500, and numbers above 63 wrap.
uint32_t affine(int32_t m) { return static_cast<uint32_t>(m & 63) << 8; }

// ---- the system

void update(System* sys) {
    auto& s = *static_cast<GunFxSys*>(sys);
    for (Blast& b : s.blasts) {
        if (!b.active) continue;
        anims::update(b.anim);
        if (ended(b.anim)) endBlast(b);
    }
    for (Puff& p : s.puffs) {
        if (!p.active) continue;
        // Puff positions are in 1/256 pixel, so this is a rise of 0.75 pixels an update.
        p.y -= 192;
        anims::update(p.anim);
        // The player's speed is added on updates that leave the timer at 0, up to frame 3, and not
        // on each update, so the puff trails behind the player's own movement.
        if (p.anim.frame <= 3 && p.anim.timer == 0)
            p.x += systems::multiplayer::mplayerVel(static_cast<int>(p.player)).x;
        if (ended(p.anim)) endPuff(p);
    }
    for (ReloadShine& r : s.shines) {
        if (!r.active) continue;
        anims::update(r.anim);
        if (ended(r.anim)) endShine(r);
    }
    for (Slash& sl : s.slashes) {
        if (!sl.active) continue;
        anims::update(sl.anim);
        if (ended(sl.anim)) endSlash(sl);
    }
}

// Where player i's reload shine goes on screen.
Vec2i shinePosition(const ReloadShine& r, int i) {
    namespace mp = systems::multiplayer;
    // (0, 0) stands for no fixed place: the shine then follows the player, so that world point
    // itself cannot be asked for. Taking off 4 centres the 8 x 8 sprite on the point.
    if (r.pos.x != 0 || r.pos.y != 0) {
        const Vec2i cam = drune::systems::camera::cameraOffset;
        return {r.pos.x - cam.x - 4, r.pos.y - cam.y - 4};
    }
    const Vec2i screen = mp::mplayerScreenPos(i);
    if (mp::mplayerIsDodaRovwell(i)) return {screen.x + (mp::mplayerHFlip(i) ? 1 : 24), screen.y + 14};
    const Vec2i gun = mp::mplayerGunOffset(i);
    int32_t aim[16];
    mp::mplayerAimOffset(i, aim);
    return {screen.x + gun.x + aim[8] - 1, screen.y + gun.y + aim[9] - 1};
}

void draw(System* sys) {
    auto& s = *static_cast<GunFxSys*>(sys);
    const Vec2i cam = drune::systems::camera::cameraOffset;
    for (const Puff& p : s.puffs) {
        if (!p.active) continue;
        // Copied before the test of the bounds, so an entry that comes into view in the middle of
        // a frame already has its picture. The other kinds below do the same.
        if (frameStarts(p.anim)) copyFrame(kPuffGfx, p.anim, p.attr2);
        const int32_t sx = (p.x >> 8) - cam.x, sy = (p.y >> 8) - cam.y;
        if (sx >= -8 && sx <= 319 && sy >= -8 && sy <= 179) put(p.attr0, p.attr1, p.attr2, sx, sy);
    }
    for (const Blast& b : s.blasts) {
        if (!b.active) continue;
        if (frameStarts(b.anim)) copyFrame(kBlastGfx, b.anim, b.attr2);
        const int32_t sx = b.x - cam.x, sy = b.y - cam.y;
        if (sx >= -32 && sx <= 319 && sy >= -32 && sy <= 179) put(b.attr0, b.attr1, b.attr2, sx, sy);
    }
    for (int i = 0; i < kPlayers; ++i) {
        const ReloadShine& r = s.shines[i];
        if (!r.active) continue;
        if (frameStarts(r.anim)) copyFrame(kShineGfx, r.anim, r.attr2);
        const Vec2i at = shinePosition(r, i);
        if (at.x >= -8 && at.x <= 319 && at.y >= -8 && at.y <= 179) put(r.attr0, r.attr1, r.attr2, at.x, at.y);
    }
    for (int i = 0; i < kPlayers; ++i) {
        const Slash& sl = s.slashes[i];
        if (!sl.active) continue;
        if (frameStarts(sl.anim)) copyFrame(kSlashGfx, sl.anim, sl.attr2);
        const bool left = systems::multiplayer::mplayerHFlip(i);
        const uint16_t frame = frameNumber(sl.anim);
        // Frames beyond the table are drawn with no offset instead of reading past its end.
        const int64_t dx = frame < kSlashFrames ? SlashOffset[frame][0] : 0;
        const int64_t dy = frame < kSlashFrames ? SlashOffset[frame][1] : 0;
        const Vec2i screen = systems::multiplayer::mplayerScreenPos(i);
        const auto x = static_cast<int32_t>(screen.x + (left ? -32 - dx : dx));
        const auto y = static_cast<int32_t>(screen.y + dy);
        // The flip is worked out at each draw and not stored, so a slash turns with its player
        // halfway through.
        put(sl.attr0, (sl.attr1 & ~kHFlip) | (left ? kHFlip : 0u), sl.attr2, x, y);
    }
}

// Running effects are ended and not kept, so resume has nothing but the palettes to take back.
// close uses the same path.
void suspend(System* sys) {
    givePalettesBack();
    endAll(*static_cast<GunFxSys*>(sys));
}

void resume(System* sys) {
    sys->order = 150;
    takePalettes();
}

void close(System* sys) {
    suspend(sys);
    sys->procs = nullptr;
    state.gunFxSys = nullptr;
}

const char* getName() { return "gunFxSys"; }

constexpr drune::systems::SystemProcs gunFxSys_Procs = {
    .draw = draw,
    .update = update,
    .close = close,
    .suspend = suspend,
    .resume = resume,
    .getName = getName,
};

}  // namespace

void open() {
    GunFxSys* sys = drune::systems::newSystem<GunFxSys>(&gunFxSys_Procs);
    sys->order = 150;
    takePalettes();
    state.gunFxSys = sys;
    drune::systems::addSystem(sys);
}

void muzzle(Vec2i p, Affine m) { startBlast(p, kMuzzleAnim, kAffine, affine(m.index) | kSize32, false); }
void muzzle(Vec2i p, uint8_t flipBits) { startBlast(p, kMuzzleAnim, 0, flips(flipBits) | kSize32, true); }
void muzzleEmpty(Vec2i p, Affine m) { startBlast(p, kEmptyMuzzleAnim, kAffine, affine(m.index) | kSize32, false); }
void muzzleEmpty(Vec2i p, uint8_t flipBits) { startBlast(p, kEmptyMuzzleAnim, 0, flips(flipBits) | kSize32, true); }
// 0xBB00 is kSize32 with matrix 59 (0x3B << 8), so this blast depends on what that matrix holds.
void jet(Vec2i p) { startBlast(p, kMuzzleAnim, kAffine, 0xBB00, false); }
void createBulletImpactEffect(Vec2i p, uint8_t flipBits) {
    startBlast(p, kImpactAnim, 0, flips(flipBits) | kSize32, false);
}
void createAffineBulletImpactEffect(Vec2i p, int32_t m) {
    startBlast(p, kImpactAnim, kAffine, affine(m) | kSize32, false);
}

void createMPuff(int64_t player, Vec2f p) {
    GunFxSys* s = state.gunFxSys;
    if (!s) return;
    Puff& e = s->puffs[s->puffNext];
    s->puffNext = s->puffNext + 1 == kPuffs ? 0 : s->puffNext + 1;
    if (player >= 0) e.player = player;
    const int tile = e.active ? tileOf(e.attr2) : tiles::allocObjTiles(1, 0);
    e.active = 1;
    // 1024 is 4 pixels in 1/256 units, half the width of the 8 x 8 puff.
    e.x = p.x - 1024;
    e.y = p.y - 1024;
    restart(e.anim, kPuffAnim);
    e.attr0 = 0;
    // Neighbouring slots differ in their flip: slot 0 leaves puffNext at 1 and is flipped, slot 1
    // leaves it even and is not.
    e.attr1 = (s->puffNext & 1) ? kHFlip : 0u;
    e.attr2 = static_cast<uint32_t>(tile) | bankOf(kPuffGfx) << 16 | 1u << 11;
}

void puff(Vec2f p) { createMPuff(-1, p); }

void createMReloadShine(int64_t player, Vec2i pos) {
    GunFxSys* s = state.gunFxSys;
    if (!s || player < 0 || player >= kPlayers) return;
    ReloadShine& r = s->shines[player];
    // One shine per player: a second call while the first still runs starts the animation again in
    // the same tile.
    const int tile = r.active ? tileOf(r.attr2) : tiles::allocObjTiles(1, 0);
    r.active = 1;
    restart(r.anim, kShineAnim);
    r.pos = pos;
    r.attr0 = 0;
    r.attr1 = 0;
    r.attr2 = static_cast<uint32_t>(tile) | bankOf(kShineGfx) << 16 | 1u << 11;
}

void createReloadShine(Vec2i pos) { createMReloadShine(0, pos); }

void createMSlash(int64_t player, uint16_t animation) {
    GunFxSys* s = state.gunFxSys;
    if (!s || player < 0 || player >= kPlayers) return;
    Slash& sl = s->slashes[player];
    // A slash still running keeps its tiles and its one use of the player's palette. Taking the
    // palette again would add a use that endSlash, which releases once, does not give back.
    uint32_t tile = sl.attr2 & 0x7FF, bank = sl.attr2 >> 16 & 31;
    if (!sl.active) {
        // A 64 x 64 picture needs 8 x 8 = 64 tiles, and 1 << 6 = 64.
        tile = static_cast<uint32_t>(tiles::allocObjTiles(64, 6));
        const gfx::GfxData& g = gfxOf(kPlayerGfx);
        bank = static_cast<uint32_t>(gfx::acquireObjPal(usageOf(kPlayerGfx), gfx::paletteColours(g), 16));
    }
    sl.active = 1;
    restart(sl.anim, animation);
    sl.attr0 = 0;
    sl.attr1 = kSize64;
    sl.attr2 = tile | bank << 16 | 2u << 11;
}

void slash(uint16_t animation) { createMSlash(0, animation); }

void moduleInit() { state = {}; }
WENDLE_MODULE(392, systems_gunfx, moduleInit)
WENDLE_MODULE_STATE(systems_gunfx, state)

}  // namespace systems::gunfx

void openGunFxSys() { systems::gunfx::open(); }
