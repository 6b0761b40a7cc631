/*
 * Runs the shooter's four kinds of object: posts, gems and rings that draw from shared tile
 * templates and fog palettes, and debris pieces that own their tiles and palette. An entity's
 * update projects it and settles its matrix, and its draw then reads the resulting scale and
 * screen position to choose template, fog bank and sprite box. setupObstacleSystem has to run
 * before the shared kinds can draw, and updateObstacleSystem and drawObstacleSystem advance the
 * animation they have in common. An object that gets no tiles, matrix or sprite entry is simply
 * not drawn.
 */
#include "minigames/dozidozivo/dozidozivo_entities.h"

#include <algorithm>
#include <cstdlib>

#include "drune/animdata.h"
#include "drune/utils.h"
#include "korri/bios.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/obj_pal_banks.h"
#include "korri/kit/pal_manager.h"
#include "korri/modules.h"
#include "korri/video.h"
#include "minigames/dozidozivo/sprite_words.h"

namespace minigames::dozidozivo::dozidozivo_entities {

constinit EntitiesState state;

namespace {

namespace sw = sprite_words;
namespace kg = korri::graphics;
namespace gfx = korri::graphics;
namespace anims = drune::anims;
namespace pm = korri::kit::pal_manager;

constexpr int kPriority = 2;
// In 256ths of a pixel, so gravity and drag each change a velocity by about a fifth of a pixel an
// update.
constexpr int32_t kGravity = 51;
constexpr int32_t kDrag = 51;
constexpr int32_t kTurnCost = 666;
constexpr int32_t kTurnDecay = 25;

// The 8.8 matrix entry that shows an image `scale`/256 times its size.
int16_t inverse(int32_t scale) { return static_cast<int16_t>(DivSafe(0x1000000, scale) >> 8); }

int fogBank(const M7Object& o) {
    const int i = fogIndex(o.scale);
    // Index 0 means no fog and has no slot in fogBanks, so the fogged banks sit one lower.
    return i == 0 ? vars.baseBank : vars.fogBanks[i - 1];
}

// A matrix and n entries for an object, or nothing when either has run out.
bool takeSprites(const M7Object& o, int n, int64_t& matrix, int64_t& entry) {
    if (!sw::takeMatrixAndEntries(n, matrix, entry)) return false;
    sw::setMatrix(matrix, o.affine.pa, o.affine.pb, o.affine.pc, o.affine.pd);
    return true;
}

void drawTemplate(const Template& t, int64_t matrix, int64_t entry, uint32_t mode, int bank, int32_t x, int32_t y) {
    // The template's own size mode is cleared first, so one template can be drawn in a normal or a
    // doubled box as the caller's mode says.
    sw::setEntry(entry, (t.attr0 & ~sw::kDoubleSize) | mode, t.attr1, sw::withBank(t.attr2, bank), matrix, x, y);
}

// A negative tile marks a template whose tiles could not be taken. After
// releaseObstacleSystemPalettes this is false for all templates, which stops the shared kinds from
// drawing.
bool templatesReady(const Template& t) { return t.tile >= 0 && vars.banksAllocated && vars.baseBank >= 0; }

void makeTemplate(Template& t, uint16_t graphic, int frames = 1) {
    const kg::GfxData& g = kg::staticGfxData[graphic];
    // frames reserves several pictures back to back; the near post needs two, its upper and lower
    // halves.
    const int n = static_cast<int>(g.frameSize / 8) * frames;
    t.tile = sw::takeTiles(n);
    t.attr0 = sw::shapeWord(g.sizeCode, sw::kAffine);
    t.attr1 = sw::sizeWord(g.sizeCode);
    // The word is built with tile 0 when none were taken, but t.tile stays negative for
    // templatesReady to see.
    t.attr2 = sw::tileWord(std::max(t.tile, 0), kPriority, 0);
}

void freeBanks() {
    // The flag makes a second call harmless, so the palettes can be released early and the system
    // destroyed later.
    if (!vars.banksAllocated) return;
    if (vars.baseBank >= 0) pm::freeObjPal(vars.baseBank);
    for (int b : vars.fogBanks)
        if (b >= 0) pm::freeObjPal(b);
    vars.banksAllocated = false;
}

uint16_t* bankColours(int bank) { return pm::colorBuf + pm::kObjPalBase + 16 * bank; }

}  // namespace

// Smaller scale means farther away and a higher index, so more fog. Scales of 222 and up reach the
// upper clamp of 16 (222 * 3 - 153 = 513, over 32 is 16); scales of 72 and down give 1, the
// deepest fog.
int fogIndex(int32_t scale) { return kFogBanks - std::clamp((scale * 3 - 153) >> 5, 1, 16); }

// Overwrites out without calling destroy on what it held. Only debris gets an extra block, which
// the debris functions dereference without checking.
void createEntity(Vec3i position, uint8_t kind, LilacEntity* out) {
    *out = {};
    out->kind = kind;
    mode7::init(&out->obj, entityGFX[kind & 3], position, entityAnchors[kind & 3].x, entityAnchors[kind & 3].y);
    if (kind == ekDebris) out->extra = std::make_shared<DebrisExtra>();
}

void createObstacle(Vec3i position, LilacEntity* out) { createEntity(position, ekObstacle, out); }
void createGem(Vec3i position, LilacEntity* out) { createEntity(position, ekGem, out); }
void createTarget(Vec3i position, LilacEntity* out) { createEntity(position, ekTarget, out); }

// Replaces the graphic and anchor that createEntity took from the kind's tables, then takes tiles
// and a palette for this piece alone. destroy has to be called to give them back. The velocity is
// in the position's units per update.
void createDebris(Vec3i position, Velocity v, uint16_t graphic, Anchor anchor, uint16_t animation, LilacEntity* out) {
    createEntity(position, ekDebris, out);
    out->obj.graphic = graphic;
    out->obj.anchorX = anchor.x;
    out->obj.anchorY = anchor.y;
    DebrisExtra& x = *out->extra;
    const kg::GfxData& g = kg::staticGfxData[graphic];
    x.attr0 = sw::shapeWord(g.sizeCode, sw::kAffine);
    x.attr1 = sw::sizeWord(g.sizeCode);
    x.tile = sw::takeTiles(static_cast<int>(g.frameSize / 8));
    x.bank = sw::takePalette(g);
    // Stays null when no bank was taken, so destroyDebris releases only a palette this piece
    // really holds.
    x.palette = x.bank >= 0 ? &kg::palUsages[g.paletteId] : nullptr;
    x.attr2 = sw::tileWord(std::max(x.tile, 0), kPriority, std::max(x.bank, 0));
    x.vx = v.x;
    x.vy = v.y;
    x.vz = v.z;
    anims::restart(x.anim, &zudoAnimData[animation]);
    x.spin = 0;
}

void createCockpitDebris(Vec3i position, Velocity v, LilacEntity* out) {
    createDebris(position, v, gfx::gfxShooterCockpit, {16, 16}, gfx::animShooterDebris, out);
}

void createWingDebris(Vec3i position, Velocity v, bool side, LilacEntity* out) {
    createDebris(position, v, gfx::gfxShooterWing, {16, 16}, gfx::animShooterDebris, out);
    if (side) out->extra->attr1 |= sw::kHFlip;
}

void createEngineDebris(Vec3i position, Velocity v, bool side, LilacEntity* out) {
    createDebris(position, v, gfx::gfxShooterEngine, {16, 16}, gfx::animShooterDebris, out);
    if (side) out->extra->attr1 |= sw::kHFlip;
}

void createGemDebris(Vec3i position, Velocity v, LilacEntity* out) {
    createDebris(position, v, gfx::gfxShooterShard, {4, 4}, gfx::animShooterShard, out);
    anims::AnimState& a = out->extra->anim;
    // A random first frame keeps shards created together from tumbling in step. The frame is set
    // before the timer because currentEntry looks up the duration through it.
    a.frame = drune::utils::nextNoise8() % a.anim->count;
    a.timer = anims::duration(anims::currentEntry(a)) + 1;
}

// ---------------------------------------------------------------- update

// Far objects (scale below 128) show the template of half the size, centred
// in the box of the usual one (farDrop pixels lower); near ones (above 256)
// the template of twice the size.
void fitTemplate(M7Object& o, int32_t farDrop) {
    // Adds to the position that m7_prepare_sprite left, so it runs once after each projection. At
    // scale 64 the half-size picture is shown at half its size (entry 512); at scale 512 the
    // double-size picture is shown one to one (entry 256).
    if (o.scale < 128) {
        o.screenX += 8;
        o.screenY += farDrop;
        o.affine.pa = o.affine.pd = inverse(2 * o.scale);
    } else if (o.scale > 256) {
        o.screenX -= 16;
        o.screenY -= 16;
        o.affine.pb = o.affine.pc = 0;
        o.affine.pa = o.affine.pd = inverse((o.scale * 128) >> 8);
    }
}

void updateObstacle(LilacEntity* e) {
    M7Object& o = e->obj;
    mode7::m7_prepare_sprite(&o);
    // Posts at or beyond the limit are skipped here and in drawObstacle by the same test; keep the
    // two in agreement.
    if (o.visible && o.scale < kObstacleScaleLimit) fitTemplate(o, 16);
}

void updateGem(LilacEntity* e) {
    M7Object& o = e->obj;
    mode7::m7_prepare_sprite(&o);
    if (o.visible) fitTemplate(o, 8);
}

void updateTarget(LilacEntity* e) { mode7::m7_prepare_sprite(&e->obj); }

void updateDebris(LilacEntity* e) {
    M7Object& o = e->obj;
    DebrisExtra& x = *e->extra;
    x.vy -= kGravity;
    x.vx = math3d::toward(x.vx, 0, kDrag);
    x.vz = math3d::toward(x.vz, 0, kDrag);
    o.x += x.vx;
    o.z += x.vz;
    o.y += x.vy;
    if (o.y < 0) {
        o.y = 0;
        // Half the speed survives a bounce. On the ground this settles at 17: gravity makes it
        // -34, the floor turns that back into 17.
        x.vy = (-x.vy * 128) >> 8;
    }
    // The frame is held on its last tick until enough motion has built up, so fast pieces tumble
    // quickly. With a speed sum of 400, spin goes to 375 after decay, then 775 passes 666 and the
    // frame turns. A piece at rest adds 17 against a decay of 25, so it stops tumbling.
    if (x.anim.timer == 1) {
        x.spin += std::abs(x.vy) + 2 * std::abs(x.vx) + 2 * std::abs(x.vz);
        if (x.spin < 0) {
            x.spin = std::min(x.spin + kTurnDecay, 0);
        } else if (x.spin >= kTurnCost) {
            x.spin = 0;
            x.anim.timer = 0;  // the frame ends now: on to the next
            anims::update(x.anim);
        } else {
            x.spin = std::max(x.spin - kTurnDecay, 0);
        }
    } else if (x.anim.timer > 1) {
        anims::update(x.anim);
    }
    mode7::m7_prepare_sprite(&o);
    // Scale 0 has no reciprocal, so the largest entry stands in and shrinks the picture to almost
    // nothing.
    const int16_t s = o.scale == 0 ? int16_t{32767} : inverse(o.scale);
    // A mirrored piece is flipped by a negative pa, since an affine sprite takes its mirroring
    // from the matrix.
    o.affine = {static_cast<int16_t>((x.attr1 & sw::kHFlip) ? -s : s), 0, 0, s};
}

// ---------------------------------------------------------------- hitboxes

void hitboxObstacle(const LilacEntity* e, Hitbox3d* out) {
    // Whole pixels from 24.8. A post stands on its position and reaches 64 up, while gems and
    // rings are centred on theirs.
    const int64_t x = e->obj.x >> 8, y = e->obj.y >> 8, z = e->obj.z >> 8;
    *out = {x - 10, y + 64, x + 10, y, z - 8, z + 4};
}

void hitboxGem(const LilacEntity* e, Hitbox3d* out) {
    const int64_t x = e->obj.x >> 8, y = e->obj.y >> 8, z = e->obj.z >> 8;
    *out = {x - 16, y + 16, x + 16, y - 16, z - 8, z + 8};
}

void hitboxTarget(const LilacEntity* e, Hitbox3d* out) {
    const int64_t x = e->obj.x >> 8, y = e->obj.y >> 8, z = e->obj.z >> 8;
    *out = {x - 16, y + 32, x + 16, y - 32, z - 4, z + 4};
}

// A box without extent, just the piece's position.
void hitboxDebris(const LilacEntity* e, Hitbox3d* out) {
    const int64_t x = e->obj.x >> 8, y = e->obj.y >> 8, z = e->obj.z >> 8;
    *out = {x, y, x, y, z, z};
}

// ---------------------------------------------------------------- drawing

void drawObstacle(LilacEntity* e) {
    const M7Object& o = e->obj;
    if (!o.visible || o.scale >= kObstacleScaleLimit || !state.made) return;
    const int bank = fogBank(o);
    if (o.scale <= 256) {
        const Template& t = vars.templates[o.scale < 128 ? tpObstacleFar : tpObstacle];
        if (!templatesReady(t)) return;
        int64_t m, n;
        if (!takeSprites(o, 1, m, n)) return;
        drawTemplate(t, m, n, sw::kAffine, bank, o.screenX, o.screenY);
        return;
    }
    const Template& t = vars.templates[tpObstacleNear];
    if (!templatesReady(t)) return;
    // True from scale 514 on (514 * 128 = 0x10100). The near picture is one to one at 512, so
    // beyond that it outgrows its normal box and needs the doubled one.
    const bool twice = o.scale * 128 >= 0x10100;
    const uint32_t mode = twice ? sw::kDoubleSize : sw::kAffine;
    // The doubled box is 64 pixels wider and higher, so moving it back by 32 keeps the centre in
    // place.
    const int32_t x = twice ? o.screenX - 32 : o.screenX;
    // The height of one 64-line picture at this scale, where the lower half has to join on: 64 at
    // scale 512, 37 at scale 300.
    const int32_t gap = (o.scale * 128) >> 10;
    // The negated box height; at or above it the sprite lies wholly over the top of the screen.
    const int32_t lowest = twice ? -128 : -64;
    int32_t upperY = twice ? o.screenY - 32 : o.screenY;
    const int32_t lowerY = upperY + gap;
    const bool half = twice && upperY > 116;
    if (half) {
        upperY = o.screenY - 16;
        if (upperY > 179) return;
    }
    const bool upper = upperY > lowest && upperY <= 179;
    const bool lower = !half && lowerY > lowest && lowerY <= 179;
    // Counted before taking anything, so that both halves come from one request and share a
    // matrix.
    const int count = (upper ? 1 : 0) + (lower ? 1 : 0);
    if (count == 0) return;
    int64_t m, n;
    if (!takeSprites(o, count, m, n)) return;
    if (upper) {
        // The wide half is the top 64 x 32 of the upper image: shape wide, size 3.
        constexpr uint16_t kWide64x32 = 1 << 2 | 3;
        const Template wide = {sw::shapeWord(kWide64x32, 0), sw::sizeWord(kWide64x32), t.attr2, t.tile};
        drawTemplate(half ? wide : t, m, n++, mode, bank, x, upperY);
    }
    if (lower) {
        Template below = t;
        // Only the tile number in the low 11 bits changes. The offset of 64 expects the upper
        // picture to fill exactly 64 tiles, with the lower one copied straight after it.
        below.attr2 = (t.attr2 & ~0x7FFu) | static_cast<uint32_t>(t.tile + 64);
        drawTemplate(below, m, n, mode, bank, x, lowerY);
    }
}

void drawGem(LilacEntity* e) {
    const M7Object& o = e->obj;
    if (!o.visible || !state.made) return;
    // The thresholds must match those in fitTemplate, which has already set the matrix for the
    // picture chosen here.
    const Template& t = vars.templates[o.scale < 128 ? tpGemFar : o.scale <= 256 ? tpGem : tpGemNear];
    if (!templatesReady(t)) return;
    int64_t m, n;
    if (!takeSprites(o, 1, m, n)) return;
    drawTemplate(t, m, n, sw::kAffine, fogBank(o), o.screenX, o.screenY);
}

void drawTarget(LilacEntity* e) {
    const M7Object& o = e->obj;
    if (!o.visible || !state.made) return;
    const Template& t = vars.templates[tpTarget];
    if (!templatesReady(t)) return;
    int64_t m, n;
    if (!takeSprites(o, 1, m, n)) return;
    // Rings have one template for all distances, so above 256 the enlarged picture needs the
    // doubled box, moved back by 32 to stay centred.
    const bool twice = o.scale > 256;
    drawTemplate(t, m, n, twice ? sw::kDoubleSize : sw::kAffine, fogBank(o), twice ? o.screenX - 32 : o.screenX,
                 twice ? o.screenY - 32 : o.screenY);
}

void drawDebris(LilacEntity* e) {
    const M7Object& o = e->obj;
    DebrisExtra& x = *e->extra;
    if (x.tile < 0 || x.bank < 0) return;
    // Copied before the visibility test, because a frame that starts while the piece is hidden
    // would otherwise be missing when it comes into view.
    if (anims::frameStarts(x.anim))
        sw::copyFrames(x.tile, o.graphic, anims::frameNumber(anims::currentEntry(x.anim)));
    if (!o.visible) return;
    int64_t m, n;
    if (!takeSprites(o, 1, m, n)) return;
    sw::setEntry(n, x.attr0, x.attr1, x.attr2, m, o.screenX, o.screenY);
}

void destroyObstacle(LilacEntity*) {}
void destroyGem(LilacEntity*) {}
void destroyTarget(LilacEntity*) {}

// Clears what it gives back: the null palette prevents a second release, and the negative tile
// makes drawDebris return at once. The extra block itself stays, so an update after this still
// finds it.
void destroyDebris(LilacEntity* e) {
    if (!e->extra) return;
    DebrisExtra& x = *e->extra;
    sw::giveTiles(x.tile);
    x.tile = -1;
    if (x.palette) kg::releaseObjPal(x.palette);
    x.palette = nullptr;
    x.bank = -1;
}

// Dispatches by kind; the mask keeps the index within the four entries from 0 to 3.
void update(LilacEntity* e) { updateProcs[e->kind & 3](e); }
void hitbox(const LilacEntity* e, Hitbox3d* out) { hitboxProcs[e->kind & 3](e, out); }
void draw(LilacEntity* e) { drawProcs[e->kind & 3](e); }
void destroy(LilacEntity* e) { destroyProcs[e->kind & 3](e); }

// ---------------------------------------------------------------- shared graphics

void setupObstacleSystem() {
    // Gives back the earlier tiles and banks before vars is cleared and their numbers are lost.
    if (state.made) destroyObstacleSystem();
    state.made = true;
    vars = {};
    makeTemplate(vars.templates[tpObstacle], gfx::gfxShooterPost);
    makeTemplate(vars.templates[tpObstacleNear], gfx::gfxShooterPostNear, 2);
    makeTemplate(vars.templates[tpObstacleFar], gfx::gfxShooterPostFar);
    makeTemplate(vars.templates[tpGem], gfx::gfxShooterGem);
    makeTemplate(vars.templates[tpGemNear], gfx::gfxShooterGemNear);
    makeTemplate(vars.templates[tpGemFar], gfx::gfxShooterGemFar);
    makeTemplate(vars.templates[tpTarget], gfx::gfxShooterRing);
    // The posts are still pictures, so their tiles are filled once here. Gem and ring tiles are
    // filled by drawObstacleSystem as frames start.
    sw::copyFrames(vars.templates[tpObstacle].tile, gfx::gfxShooterPost, 0);
    sw::copyFrames(vars.templates[tpObstacleNear].tile, gfx::gfxShooterPostNear, 0, 2);
    sw::copyFrames(vars.templates[tpObstacleFar].tile, gfx::gfxShooterPostFar, 0);
    anims::restart(vars.gemAnim, &zudoAnimData[gfx::animShooterGem]);
    anims::restart(vars.targetAnim, &zudoAnimData[gfx::animShooterRing]);

    vars.baseBank = sw::takeBank();
    for (int& b : vars.fogBanks) b = sw::takeBank();
    vars.banksAllocated = true;
    // The deepest fog bank is mixed first, since the other banks blend from the base colours
    // toward it and not toward plain kFogColour. Each step outward adds 2 to the weight, so bank 1
    // gets 2 and bank 5 gets 10.
    const int fog = vars.fogBanks[kFogBanks - 2];
    if (vars.baseBank < 0 || fog < 0) return;
    uint16_t* base = bankColours(vars.baseBank);
    for (int i = 0; i < kBaseColours; ++i) base[i] = korriGfxPalData[kBaseColoursOffset / 2 + i];
    uint16_t* fogged = bankColours(fog);
    for (int i = 0; i < 16; ++i) fogged[i] = kFogColour;
    korri::video::clrBlend(base, fogged, fogged, 16, 30);
    for (int i = 1; i <= kFogBanks - 2; ++i)
        if (vars.fogBanks[i - 1] >= 0) korri::video::clrBlend(base, fogged, bankColours(vars.fogBanks[i - 1]), 16, 2 * i);
}

void updateObstacleSystem() {
    if (!state.made) return;
    anims::update(vars.gemAnim);
    anims::update(vars.targetAnim);
}

void drawObstacleSystem() {
    // The start of a gem frame gates all four copies, the ring's included. Entities on screen
    // share these tiles, so one copy animates them all.
    if (!state.made || !anims::frameStarts(vars.gemAnim)) return;
    const int64_t gem = anims::frameNumber(anims::currentEntry(vars.gemAnim));
    const int64_t target = anims::frameNumber(anims::currentEntry(vars.targetAnim));
    sw::copyFrames(vars.templates[tpGem].tile, gfx::gfxShooterGem, gem);
    sw::copyFrames(vars.templates[tpGemNear].tile, gfx::gfxShooterGemNear, gem);
    sw::copyFrames(vars.templates[tpGemFar].tile, gfx::gfxShooterGemFar, gem);
    sw::copyFrames(vars.templates[tpTarget].tile, gfx::gfxShooterRing, target);
}

// Frees the banks but keeps the tiles and animations; destroyObstacleSystem still has to follow
// for those.
void releaseObstacleSystemPalettes() {
    if (state.made) freeBanks();
}

void destroyObstacleSystem() {
    if (!state.made) return;
    for (Template& t : vars.templates) sw::giveTiles(t.tile);
    freeBanks();
    state = {};
}

void moduleInit() { state = {}; }
WENDLE_MODULE(563, minigames_dozidozivo_dozidozivo_entities, moduleInit)
WENDLE_MODULE_STATE(minigames_dozidozivo_dozidozivo_entities, state)

}  // namespace minigames::dozidozivo::dozidozivo_entities
