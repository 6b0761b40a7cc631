/*
 * Charges, fires and draws a gun together with its sound, rumble, drill and effect sprites.
 * Functions that take a Wielder or a Gun work on the one they are given; those without work on the
 * single player's, which single builds from the save and the module state. openGun comes first,
 * since it takes the tiles, colours and rumble that closeGun gives back. beginCharge starts a
 * charge, updateGun carries it on each frame, and fireShot or cancelCharge returns the gun to
 * idle. The single player's gun can also be lent a hyper beam for one shot, with the former mode
 * waiting in state.oldMode.
 */
#include "actors/chargeshot.h"

#include <algorithm>

#include "actors/hyperbeam.h"
#include "drune/audio.h"
#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/objframes.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/kit/pal_manager.h"
#include "korri/kit/sin_lut.h"
#include "korri/modules.h"
#include "savedata.h"
#include "systems/player.h"
#include "systems/player/anyplayer.h"
#include "systems/playerpalettes.h"
#include "systems/radialmenu.h"
#include "systems/world.h"
#include "wendle/vecutils.h"

namespace actors::chargeshot {

constinit State state;

namespace {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
namespace anims = drune::anims;
namespace player = systems::player;
namespace rumbler = drune::systems::rumbler;
using drune::systems::System;

constexpr uint16_t kDrillPalette = gfx::palDrill;
// One bit for each kind of shot, the bit's number being the kind.
constexpr uint16_t kModeOwnedMask = 0x1F;
constexpr uint16_t kHyperBeamOwned = 1u << cmHyperBeam;

constexpr uint32_t kAffine = 0x100, kAffineDouble = 0x300, kObjModeMask = 0x300;
constexpr uint32_t kWide = 1u << 14;    // attr0 shape
constexpr uint32_t kSize8 = 0, kSize32 = 2u << 14, kSize64 = 3u << 14;
// The matrix number covers bits 8 to 13 and so both flip bits. A sprite that changes between
// matrix and flip must have the old bits cleared, or a flip would be read as part of a matrix
// number.
constexpr uint32_t kHFlip = 1u << 12, kVFlip = 1u << 13, kMatrixMask = 0x3F00;
constexpr uint32_t kPriorityMask = 3u << 11;

enum Sfx : uint16_t {
    sfxChargeShot = 34,
    sfxCharging = 35,
    sfxDrillEndIdle = 50,
    sfxDrillLoopRock = 51,
    sfxDrillEndRock = 52,
    sfxDrillLoopIdle = 53,
};
// By drill sound style: 0 idle, 1 in rock.
constexpr uint16_t kEndSfx[2] = {sfxDrillEndIdle, sfxDrillEndRock};

constexpr int64_t kBeamFrames = 10;  // a charged hyper beam fires this long
constexpr int32_t kBeamPush = 21;    // of 256 of the beam's step, pushing the player back each frame

// Where the effects sit, as pairs of the player's aim offset row.
enum AimPair { apGlowCharging = 2, apGlowCharged = 3, apSparkle = 4, apMuzzle = 5, apMuzzleSecond = 6, apDrill = 7 };

const gfx::GfxData& gfxOf(uint16_t id) { return gfx::staticGfxData[id]; }
// Usage is counted by palette, so graphics with the same palette share one count and one bank.
gfx::PalUsage* usageOf(uint16_t graphic) { return &gfx::palUsages[gfxOf(graphic).paletteId]; }
gfx::PalUsage* drillUsage() { return &gfx::palUsages[kDrillPalette]; }
int bankOf(gfx::PalUsage* u) { return gfx::palBank(*u); }
int tileOf(const OBJ_ATTR& o) { return static_cast<int>(o.attr2 & 0x7FF); }
uint16_t frameOf(const anims::AnimState& a) { return anims::frameNumber(anims::currentEntry(a)); }
void restart(anims::AnimState& a, uint16_t id) { anims::restart(a, &zudoAnimData[id]); }
Vec2i aimPair(const player::State& p, int pair) { return {p.aimOffset[2 * pair], p.aimOffset[2 * pair + 1]}; }

uint16_t ownedModes() { return savedata::sav.upgradeBits & kModeOwnedMask; }
// The range test comes first to keep the shift valid. With owned 0b10100, kinds 2 and 4 are owned.
bool owns(const Wielder& w, int kind) { return kind >= 0 && kind < kModes && (w.owned >> kind & 1); }

// The single player's gun.
Wielder single() {
    // The kind is bound to the saved mode itself, so nextKind and refreshGun change the save when
    // they assign w.kind. The owned bits are worked out anew at each call.
    return {player::state, state, savedata::sav.chargeShotMode, static_cast<uint8_t>(ownedModes()), 0,
            gfx::gfxChargeGlow};
}

// ---- the one sound

void stopSound(Gun& g) {
    drune::audio::cancel(g.soundEffect.handle);
    g.soundEffect = {};
}

void startSound(Gun& g, uint16_t id) {
    stopSound(g);
    // The frame count starts at 1 because 0 means that no sound is held.
    g.soundEffect = {1, id, drune::audio::playSoundRaw(id)};
}

// ---- sprites

uint32_t priorityBits(const player::State& p) { return (p.flags & player::pfBehindForeground ? 3u : 2u) << 11; }

void setPriority(OBJ_ATTR& o, uint32_t bits) { o.attr2 = (o.attr2 & ~kPriorityMask) | bits; }

void setBank(OBJ_ATTR& o, int bank) { o.attr2 = (o.attr2 & ~(31u << 16)) | static_cast<uint32_t>(bank) << 16; }

OBJ_ATTR effectSprite(int tile, int bank, uint32_t attr0, uint32_t attr1) {
    return {attr0, attr1, (static_cast<uint32_t>(tile) & 0x7FF) | 2u << 11 | static_cast<uint32_t>(bank) << 16, 0};
}

// The glow and the drill turn with the player: its sprite's flip.
void followPlayer(const player::State& p, OBJ_ATTR& o) { o.attr1 = (o.attr1 & ~kHFlip) | (p.obj.attr1 & kHFlip); }

// Screen positions go in the upper halves of the first two words as 16-bit two's complement, so -8
// is stored as 0xFFF8. With no object free, nothing is drawn and the result is false.
bool put(const OBJ_ATTR& o, int32_t x, int32_t y) {
    if (drune::objs::objNum <= 0) return false;
    OBJ_ATTR& e = korri::kit::oamMem()[drune::objs::objAlloc()];
    e.attr0 = (o.attr0 & 0xFFFF) | static_cast<uint32_t>(y & 0xFFFF) << 16;
    e.attr1 = (o.attr1 & 0xFFFF) | static_cast<uint32_t>(x & 0xFFFF) << 16;
    e.attr2 = o.attr2;
    return true;
}

void copyFrame(uint16_t graphic, const Effect& fx) { gfx::copyObjFrame(gfxOf(graphic), frameOf(fx.anim), tileOf(fx.obj)); }

void freeDrill(Gun& g) {
    // The active flag stands for owning the tiles and a share of the palette; testing it keeps
    // them from being given back twice.
    if (!g.drill.active) return;
    tiles::freeObjTiles(tileOf(g.drill.obj));
    gfx::releaseObjPal(drillUsage());
    g.drill.active = false;
}

void takeDrillGraphics(Drill& d) {
    const int tile = tiles::allocObjTiles(16, 4);
    const gfx::GfxData& g = gfxOf(gfx::gfxDrill);
    const int bank = gfx::acquireObjPal(drillUsage(), gfx::paletteColours(g), gfx::colourCountOf(g));
    d.obj = {0, kSize32, (static_cast<uint32_t>(tile) & 0x7FF) | 2u << 11 | static_cast<uint32_t>(bank) << 16, 0};
}

Effect* effects(Gun& g, int i) {
    // takeGunGraphics lists tile counts and alignments in this same order, so a change here must
    // be made there too.
    Effect* all[] = {&g.chargeFx, &g.impactFx, &g.readyFx, &g.muzzleFx};
    return all[i];
}

// ---- per frame

void advance(Effect& fx) {
    if (!fx.active) return;
    anims::update(fx.anim);
    if (anims::ended(fx.anim)) fx.active = false;
}

void chargeRumble(Gun& g) {
    // Strength grows by 8 a frame: 40 at frame 5, and the full 128 from frame 16 on.
    rumbler::setRumble(g.rumble, static_cast<int32_t>(std::clamp<int64_t>(g.chargeTimer * 8, 0, 128)), 64, 0, 0);
}

void updateCharge(Gun& g) {
    switch (g.chargeShotState) {
        case csOpening:
            // The timer already runs during the opening, so kFullCharge counts from the start of
            // the charge and not from the end of this animation.
            ++g.chargeTimer;
            chargeRumble(g);
            anims::update(g.chargeFx.anim);
            if (anims::ended(g.chargeFx.anim)) {
                g.chargeShotState = csCharging;
                restart(g.chargeFx.anim, gfx::animChargeLoop);
            }
            break;
        case csCharging:
            ++g.chargeTimer;
            chargeRumble(g);
            anims::update(g.chargeFx.anim);
            if (g.chargeTimer >= kFullCharge) {
                g.chargeShotState = csCharged;
                g.readyFx.active = true;
                restart(g.chargeFx.anim, gfx::animChargeFull);
            }
            break;
        case csCharged:
            // The full-charge flash plays once and goes out, while the ready sparkle keeps running
            // until the charge is fired or cancelled.
            if (g.chargeFx.active) {
                anims::update(g.chargeFx.anim);
                if (anims::ended(g.chargeFx.anim)) g.chargeFx.active = false;
            }
            anims::update(g.readyFx.anim);
            break;
        default:
            break;
    }
}

// Keeps a firing beam at the gun; the beam pushes the player back.
void updateBeam() {
    Actor* beam = state.currBeam.get();
    if (!beam) {
        state.currBeam = {};
        return;
    }
    // A finished beam is removed here, and the reference cleared with it so that isFiringHyperbeam
    // stops reporting it.
    if (hyperbeam::beamState(beam) == hyperbeam::bsFinished) {
        systems::actors::destroyActor(beam);
        state.currBeam = {};
        return;
    }
    const drune::types::Body& b = player::state.body;
    const Vec2i gun = player::state.gunOffset, at = aimPair(player::state, apSparkle);
    // Half the width in 24.8 is w * 128, and h * 256 is the full height, so x is measured from the
    // body's middle and y from its bottom. For a body 16 wide with no offsets, x is 8 - 14, or 6
    // pixels left of the body's edge.
    beam->body.x = b.x + b.w * 128 + (at.x + gun.x) * 256 - 14 * 256;
    beam->body.y = b.y + b.h * 256 + (at.y + gun.y) * 256 - 29 * 256;
    if (hyperbeam::beamState(beam) == hyperbeam::bsFiring) {
        const Vec2f v = vecutils::velArr[systems::actors::dataOf<hyperbeam::Hyperbeam>(beam).dir & 7];
        // Subtracting pushes against the beam, and the push adds up each frame it fires. A step of
        // 256 gives 256 * 21 >> 8, which is 21.
        player::state.knockbackVel.x -= (v.x * kBeamPush) >> 8;
        player::state.knockbackVel.y -= (v.y * kBeamPush) >> 8;
    }
}

// A charged hyper beam makes the player pulse white.
void flashPlayer() {
    // The timer moves on about 7.8 table entries a tick, so one pulse takes some 66 ticks; the
    // mask wraps the index at 512. With s at 4096 the alpha below is 204, with s at -4096 it is 0.
    const int32_t s = sin_lut[((systems::world::state.globalTimer * 1000) >> 7) & 511];
    systems::playerpalettes::State& f = systems::playerpalettes::state;
    f.playerFadeColor = systems::playerpalettes::kWhite;
    f.playerFadeTarget = 0;
    f.playerFadeSpeed = 8;
    f.playerFadeAlpha = 102 + (((s >> 4) * 102) >> 8);
}

void update(System*) {
    // Runs ahead of the pause test, so a sound that ends during a pause is still noticed and
    // dropped.
    tickSound(state);
    if (drune::systems::pauseVal > 0) return;
    if (hasChargedHyperbeam()) flashPlayer();
    updateBeam();
    applyDrillRate(state);
    updateGun(single(), -1);
}

// ---- drawing

// The second half of the flash: flipped vertically, or through a copy of
// its matrix flipped vertically.
void putMirroredHalf(const OBJ_ATTR& o, int32_t x, int32_t y) {
    OBJ_ATTR half = o;
    if (o.attr0 & kAffine) {
        // With no matrix left, the second half of the flash is dropped and the first still shows.
        if (drune::objs::objAffCount >= drune::objs::kFreeAffines) return;
        const int64_t m = drune::objs::objAffAlloc();
        const OBJ_AFFINE& from = korri::kit::affineMem()[(o.attr1 & kMatrixMask) >> 8];
        OBJ_AFFINE& to = korri::kit::affineMem()[m];
        to.pa = from.pa;
        // Negating pb and pd reverses the vertical screen axis. The flip bit can't do this for an
        // affine sprite, where it belongs to the matrix number.
        to.pb = -from.pb;
        to.pc = from.pc;
        to.pd = -from.pd;
        half.attr1 = (half.attr1 & ~kMatrixMask) | static_cast<uint32_t>(m) << 8;
    } else {
        half.attr1 ^= kVFlip;
    }
    put(half, x, y);
}

void drawEffects(const Wielder& w) {
    const player::State& p = w.player;
    Gun& g = w.gun;
    const Vec2i cam = drune::systems::camera::cameraOffset;
    const Vec2i screen = p.playerScreenPos;
    const Vec2i gun = p.gunOffset;
    if (g.muzzleFx.active) {
        // The flash and the impact are kept in world pixels and stay where they began. The glow,
        // sparkle and drill are placed from the player's screen position and move along with it.
        put(g.muzzleFx.obj, g.muzzleFx.pos.x - cam.x, g.muzzleFx.pos.y - cam.y);
        putMirroredHalf(g.muzzleFx.obj, g.muzzleFxPos2.x - cam.x, g.muzzleFxPos2.y - cam.y);
    }
    if (g.chargeFx.active) {
        const Vec2i at = aimPair(p, g.chargeShotState == csCharged ? apGlowCharged : apGlowCharging);
        put(g.chargeFx.obj, screen.x + gun.x + at.x, screen.y + gun.y + at.y);
    }
    if (g.readyFx.active && !p.hideReady) {
        const Vec2i at = aimPair(p, apSparkle);
        put(g.readyFx.obj, screen.x + gun.x + at.x, screen.y + gun.y + at.y);
    }
    if (g.impactFx.active) {
        const int32_t x = g.impactFx.pos.x - cam.x, y = g.impactFx.pos.y - cam.y;
        // An impact well outside the 320 x 180 screen takes no object.
        if (x >= -64 && x < 320 + 32 && y >= -64 && y < 180 + 32) put(g.impactFx.obj, x, y);
    }
    if (g.drill.active && !p.hideReady) {
        const Vec2i at = aimPair(p, apDrill);
        OBJ_ATTR o = g.drill.obj;
        // The drill points the way the gun does.
        const int32_t aff = p.gunAff;
        if (aff >= 0) {
            o.attr0 = (o.attr0 & ~kObjModeMask) | kAffine;
            o.attr1 = (o.attr1 & ~(kMatrixMask | kHFlip)) | static_cast<uint32_t>(aff & 63) << 8;
        } else {
            followPlayer(p, o);
        }
        put(o, screen.x + gun.x + at.x - 14, screen.y + gun.y + at.y - 15);
    }
}

void draw(System*) {
    // The shield is handed over as a callback because drawGun decides whether it comes before or
    // after the effects.
    drawGun(single(), [](player::State&) { player::drawShield(); });
}

// ---- opening and closing

void suspend(System*) { drune::audio::setVolume(state.soundEffect.handle, 0); }
// suspend only turned the volume down, so the handle and frame count still hold and the sound need
// not be started again.
void resume(System*) { drune::audio::setVolume(state.soundEffect.handle, 255); }

void close(System* sys) {
    closeGun(single());
    // The beam is an actor apart from the gun, so closeGun leaves it and it is removed here.
    if (Actor* beam = state.currBeam.get()) systems::actors::destroyActor(beam);
    state.currBeam = {};
    // A hyper beam handed over for one shot gives the mode back.
    if (selectedMode() == cmHyperBeam && !hyperbeamChoosable()) savedata::sav.chargeShotMode = state.oldMode;
    sys->procs = nullptr;
    state.chargeshotSys = nullptr;
}

const char* getName() { return "chargeshotSys"; }

constexpr drune::systems::SystemProcs chargeshotSys_Procs = {
    .draw = draw,
    .update = update,
    .close = close,
    .suspend = suspend,
    .resume = resume,
    .getName = getName,
};

}  // namespace

// ---------------------------------------------------------------- one gun

void openGun(const Wielder& w, int rumblePlayer) {
    Gun& g = w.gun;
    g.chargeShotState = csIdle;
    // One bank serves all four effects and is acquired once, so closeGun releases it once. The
    // count belongs to the wielder's own palette graphic, while the first colours are the glow's.
    const int bank = gfx::acquireObjPal(usageOf(w.palGraphic), gfx::paletteColours(gfxOf(gfx::gfxChargeGlow)), 16);
    stopSound(g);
    g.chargeFx = {.obj = effectSprite(tiles::allocObjTiles(16, 4), bank, 0, kSize32)};
    g.impactFx = {.obj = effectSprite(tiles::allocObjTiles(16, 4), bank, 0, kSize32)};
    g.readyFx = {.obj = effectSprite(tiles::allocObjTiles(1, 0), bank, 0, kSize8)};
    // Started here because updateCharge only switches the sparkle on and doesn't restart it. The
    // glow gets its animation when a charge begins.
    restart(g.readyFx.anim, gfx::animChargeSparkle);
    g.muzzleFx = {.obj = effectSprite(tiles::allocObjTiles(32, 5), bank, kWide, kSize64)};
    restart(g.muzzleFx.anim, gfx::animChargeMuzzle);
    g.rumble = rumbler::createRumble(rumblePlayer);
}

void closeGun(const Wielder& w) {
    Gun& g = w.gun;
    gfx::releaseObjPal(usageOf(w.palGraphic));
    for (int i = 0; i < 4; ++i) {
        Effect* fx = effects(g, i);
        tiles::freeObjTiles(tileOf(fx->obj));
        fx->active = false;
    }
    stopSound(g);
    freeDrill(g);
    g.chargeShotState = csNone;
    rumbler::destroyRumble(g.rumble);
}

// Unlike closeGun, this leaves the active flags, animations and state as they are: takeGunGraphics
// reads them to know what to restore. The two must be called in turn, or tiles and palette would
// be given back twice.
void releaseGunGraphics(const Wielder& w) {
    Gun& g = w.gun;
    gfx::releaseObjPal(usageOf(w.palGraphic));
    for (int i = 0; i < 4; ++i) tiles::freeObjTiles(tileOf(effects(g, i)->obj));
    if (g.drill.active) {
        tiles::freeObjTiles(tileOf(g.drill.obj));
        gfx::releaseObjPal(drillUsage());
    }
}

void takeGunGraphics(const Wielder& w) {
    Gun& g = w.gun;
    const int bank = gfx::acquireObjPal(usageOf(w.palGraphic), gfx::paletteColours(gfxOf(gfx::gfxChargeGlow)), 16);
    constexpr int kTiles[4] = {16, 16, 1, 32}, kAlign[4] = {4, 4, 0, 5};
    for (int i = 0; i < 4; ++i) {
        OBJ_ATTR& o = effects(g, i)->obj;
        // The new tiles may lie elsewhere, so only the tile number and bank are rewritten; shape,
        // flip and priority stay.
        o.attr2 = (o.attr2 & ~0x7FFu) | (static_cast<uint32_t>(tiles::allocObjTiles(kTiles[i], kAlign[i])) & 0x7FF);
        setBank(o, bank);
    }
    // Comes after the bank is acquired, because acquiring asks for the glow's colours whatever the
    // kind.
    loadKindColours(w);
    // Fresh tiles don't hold the current frames, so each active effect copies its own again.
    if (g.muzzleFx.active) copyFrame(gfx::gfxChargeMuzzle, g.muzzleFx);
    if (g.chargeFx.active) copyFrame(gfx::gfxChargeGlow, g.chargeFx);
    if (g.impactFx.active) copyFrame(gfx::gfxChargeGlow, g.impactFx);
    if (g.readyFx.active) copyFrame(gfx::gfxChargeSparkle, g.readyFx);
    if (g.drill.active) {
        takeDrillGraphics(g.drill);
        gfx::copyObjFrame(gfxOf(gfx::gfxDrill), frameOf(g.drill.anim), tileOf(g.drill.obj));
    }
}

void loadKindColours(const Wielder& w) {
    gfx::PalUsage* u = usageOf(w.palGraphic);
    // With no user the palette has no bank of its own, and the copy below could overwrite
    // another's colours.
    if (gfx::palUsers(*u) == 0) return;
    uint16_t source;
    switch (w.kind) {
        case cmPowerShot: source = gfx::gfxChargeGlow; break;
        case cmWarpBolt: source = gfx::gfxChargeColoursWarp; break;
        case cmShrinkRay:
        case cmHyperBeam: source = gfx::gfxChargeColoursShrink; break;
        default: return;
    }
    const uint16_t* colours = gfx::paletteColours(gfxOf(source));
    // Object colours follow the 256 background ones, 16 to a bank: bank 3 starts at 304.
    std::copy(colours, colours + 16, korri::kit::pal_manager::colorBuf + 256 + 16 * bankOf(u));
}

void refreshGun(const Wielder& w) {
    Gun& g = w.gun;
    if (w.owned == 0) {
        g.chargeShotState = csNone;
        return;
    }
    if (g.chargeShotState == csNone) g.chargeShotState = csIdle;
    // A kind that is no longer owned gives way to the lowest owned one: with owned 0b01010 and
    // kind 2, kind 1 is chosen.
    if (!owns(w, w.kind)) {
        for (int k = 0; k < kModes; ++k)
            if (owns(w, k)) {
                w.kind = static_cast<uint8_t>(k);
                break;
            }
    }
    // A charge begun with one kind must not carry over to another.
    cancelCharge(g);
    loadKindColours(w);
    if (g.drill.active && w.kind != cmDrill) freeDrill(g);
}

bool canChangeKind(const Wielder& w) {
    // Clearing the lowest set bit leaves something only when two or more kinds are owned: 0b0110 &
    // 0b0101 is 0b0100, while a single bit or none gives 0.
    return (w.owned & (w.owned - 1)) != 0 && player::getState(w.player) != player::psNoGun;
}

void nextKind(const Wielder& w) {
    // The loop below ends only on an owned kind, so owned needs a bit among 0 to 4; zero leaves
    // here.
    if (w.owned == 0) return;
    int k = w.kind;
    // Goes up by one and wraps after 4. With owned 0b01010 and kind 3 it tries 4, skips the
    // unowned 0 and stops at 1.
    do k = k > 3 ? (owns(w, 0) ? 0 : 1) : k + 1;
    while (!owns(w, k));
    w.kind = static_cast<uint8_t>(k);
}

void beginCharge(Gun& g) {
    // Only an idle gun starts, so repeated calls don't restart a running charge and a gun without
    // kinds stays without.
    if (g.chargeShotState != csIdle) return;
    g.chargeShotState = csOpening;
    g.chargeTimer = 0;
    g.chargeFx.active = true;
    restart(g.chargeFx.anim, gfx::animChargeOpening);
    startSound(g, sfxCharging);
}

void cancelCharge(Gun& g) {
    // Relies on the order of the states: those below csOpening have no charge to drop and are left
    // alone.
    if (g.chargeShotState < csOpening) return;
    g.chargeShotState = csIdle;
    g.chargeFx.active = false;
    g.readyFx.active = false;
    stopSound(g);
}

bool fireShot(const Wielder& w, Vec2f position, Vec2f velocity, int32_t affine) {
    // Launching comes first, so a shot that can't be made leaves the charge in place. The shooter
    // goes in bits 2 to 6: shooter 3 becomes 12.
    if (!launchShot(position, velocity, affine, static_cast<uint32_t>(w.shooter * 4) & 124, w.kind)) return false;
    Gun& g = w.gun;
    cancelCharge(g);
    // Played outside the gun's one sound slot, so a later stopSound doesn't cut it off.
    drune::audio::playSound(sfxChargeShot);
    Effect& fx = g.muzzleFx;
    fx.active = true;
    restart(fx.anim, gfx::animChargeMuzzle);
    const Vec2i c = w.player.center, gun = w.player.gunOffset;
    const Vec2i first = aimPair(w.player, apMuzzle), second = aimPair(w.player, apMuzzleSecond);
    fx.pos = {c.x + gun.x - 16 + first.x, c.y + gun.y - 16 + first.y};
    g.muzzleFxPos2 = {fx.pos.x + second.x, fx.pos.y + second.y};
    if (affine >= 0) {
        // The doubled drawing area keeps the corners of the 64 x 32 flash from being cut off when
        // it is turned.
        fx.obj.attr0 = (fx.obj.attr0 & ~kObjModeMask) | kAffineDouble;
        fx.obj.attr1 = (fx.obj.attr1 & ~(kMatrixMask | kHFlip)) | static_cast<uint32_t>(affine & 63) << 8;
    } else {
        fx.obj.attr0 &= ~kObjModeMask;
        fx.obj.attr1 = (fx.obj.attr1 & ~(kMatrixMask | kHFlip)) | (velocity.x < 0 ? kHFlip : 0);
    }
    return true;
}

void tickSound(Gun& g) {
    SoundEffect& sfx = g.soundEffect;
    if (sfx.frames == 0) return;
    if (drune::audio::active(sfx.handle)) {
        // Stops at 65535, since wrapping to 0 would make a playing sound look like none.
        if (sfx.frames < 65535) ++sfx.frames;
    } else {
        sfx = {};
    }
}

void applyDrillRate(Gun& g) {
    const SoundEffect& sfx = g.soundEffect;
    // The count starts at 1 and grows by one a tick, so a drill loop plays eleven ticks before its
    // rate is touched.
    if ((sfx.id == sfxDrillLoopRock || sfx.id == sfxDrillLoopIdle) && sfx.frames > 11)
        drune::audio::setRate(sfx.handle, static_cast<int32_t>(g.drillRate));
}

void updateGun(const Wielder& w, int32_t affine) {
    Gun& g = w.gun;
    OBJ_ATTR& glow = g.chargeFx.obj;
    if (affine < 0) {
        glow.attr0 &= ~kObjModeMask;
        glow.attr1 &= ~kMatrixMask;
        followPlayer(w.player, glow);
    } else {
        glow.attr0 = (glow.attr0 & ~kObjModeMask) | kAffine;
        glow.attr1 = (glow.attr1 & ~(kMatrixMask | kHFlip)) | static_cast<uint32_t>(affine & 63) << 8;
    }
    updateCharge(g);
    advance(g.impactFx);
    advance(g.muzzleFx);
    if (g.drill.active) anims::update(g.drill.anim);

    const uint32_t priority = priorityBits(w.player);
    // The impact is not in this list: it lies where the shot struck and keeps the priority from
    // openGun.
    setPriority(g.readyFx.obj, priority);
    setPriority(g.chargeFx.obj, priority);
    setPriority(g.muzzleFx.obj, priority);
    setPriority(g.drill.obj, priority);
}

void drawGun(const Wielder& w, void (*shield)(player::State&)) {
    Gun& g = w.gun;
    const bool behind = w.player.flags & player::pfBehindForeground;
    if (!behind) shield(w.player);
    if (g.muzzleFx.active) copyFrame(gfx::gfxChargeMuzzle, g.muzzleFx);
    if (g.chargeFx.active) copyFrame(gfx::gfxChargeGlow, g.chargeFx);
    if (g.impactFx.active) copyFrame(gfx::gfxChargeGlow, g.impactFx);
    if (g.readyFx.active) copyFrame(gfx::gfxChargeSparkle, g.readyFx);
    if (g.drill.active) gfx::copyObjFrame(gfxOf(gfx::gfxDrill), frameOf(g.drill.anim), tileOf(g.drill.obj));
    // Frames are copied even for a player that wasn't rendered; only the sprites are held back.
    if (w.player.wasRendered) drawEffects(w);
    if (behind) shield(w.player);
}

void showDrill(Gun& g, int style) {
    const uint16_t anim = style == 1 ? gfx::animDrillBoring : gfx::animDrillIdle;
    Drill& d = g.drill;
    // May be called every frame: tiles and palette are taken once, and the animation restarts only
    // when the style changes.
    if (!d.active) {
        d.active = true;
        restart(d.anim, anim);
        takeDrillGraphics(d);
    } else if (d.anim.anim != &zudoAnimData[anim]) {
        restart(d.anim, anim);
    }
}

void hideDrill(Gun& g) {
    freeDrill(g);
    if (isPlayingDrillSound(g)) endDrillSound(g);
}

bool isPlayingDrillSound(const Gun& g) {
    const SoundEffect& s = g.soundEffect;
    // The end sounds don't count as playing, so a second hideDrill doesn't start another one.
    return s.frames != 0 && (s.id == sfxDrillLoopRock || s.id == sfxDrillLoopIdle);
}

void endDrillSound(Gun& g) {
    if (isPlayingDrillSound(g)) drune::audio::cancel(g.soundEffect.handle);
    // Plays the end sound even when no loop was running; hideDrill tests for a loop first.
    startSound(g, kEndSfx[g.drillSoundStyle ? 1 : 0]);
    drune::audio::setRate(g.soundEffect.handle, static_cast<int32_t>(g.drillRate));
}

void doImpact(Gun& g, Vec2i at, bool mirrored, int32_t affine) {
    // There is one impact for each gun, so a new one moves and restarts any still showing.
    Effect& fx = g.impactFx;
    fx.active = true;
    fx.pos = at;
    restart(fx.anim, gfx::animChargeImpact);
    if (affine >= 0) {
        fx.obj.attr0 = (fx.obj.attr0 & ~kObjModeMask) | kAffine;
        fx.obj.attr1 = (fx.obj.attr1 & ~(kMatrixMask | kHFlip)) | static_cast<uint32_t>(affine & 63) << 8;
    } else {
        fx.obj.attr0 &= ~kObjModeMask;
        fx.obj.attr1 = (fx.obj.attr1 & ~(kMatrixMask | kHFlip)) | (mirrored ? kHFlip : 0);
    }
}

// ---------------------------------------------------------------- the single player's gun

uint8_t selectedMode() { return savedata::sav.chargeShotMode; }

bool hyperbeamChoosable() { return savedata::sav.upgradeBits & kHyperBeamOwned; }

bool modeIsForced() {
    // True for a hyper beam that is selected but not owned. While it holds, cancelChargeShot does
    // nothing and the mode can't be changed; a dead player ends it, which lets the charge be
    // cancelled.
    return selectedMode() == cmHyperBeam && !hyperbeamChoosable() && player::state.mode != player::pmDead;
}

bool hasChargedHyperbeam() { return selectedMode() == cmHyperBeam && state.chargeShotState == csCharged; }
bool isFiringHyperbeam() { return static_cast<bool>(state.currBeam); }
bool muzzleFxVisible() { return state.muzzleFx.active; }
bool playerHasNoGun() { return player::getState() == player::psNoGun; }

void refreshChargeShot() {
    // Nothing owned leaves the gun without a charge, unless a script has
    // handed it a hyper beam for one shot.
    if (ownedModes() == 0 && !modeIsForced()) {
        state.chargeShotState = csNone;
        systems::radialmenu::updateRadialItems();
        return;
    }
    if (state.chargeShotState == csNone) state.chargeShotState = csIdle;
    // refreshGun is passed over for a lent beam, because it would replace the unowned kind with an
    // owned one.
    if (modeIsForced()) {
        cancelChargeShot();
        loadKindColours(single());
        if (state.drill.active) freeDrill(state);
    } else {
        refreshGun(single());
    }
    systems::radialmenu::updateRadialItems();
}

void beginChargeShot() {
    if (state.chargeShotState != csIdle) return;
    // A lent beam is charged at once, without the opening, the timer or the charging sound.
    if (modeIsForced()) {
        state.chargeShotState = csCharged;
        state.readyFx.active = true;
        state.chargeFx.active = true;
        restart(state.chargeFx.anim, gfx::animChargeFull);
        return;
    }
    beginCharge(state);
}

void cancelChargeShot() {
    if (modeIsForced()) return;
    cancelCharge(state);
}

void fire(Vec2f position, Vec2f velocity, int32_t affine) {
    switch (selectedMode()) {
        case cmHyperBeam: {
            // Only one beam is tracked, so an earlier one has to go before its reference is
            // overwritten.
            if (Actor* old = state.currBeam.get()) systems::actors::destroyActor(old);
            state.currBeam = systems::actors::ActorRef(
                hyperbeam::fireHyperbeam(position, static_cast<uint8_t>(player::getAimDir()), false, kBeamFrames));
            if (hyperbeamChoosable()) {
                cancelChargeShot();
            } else {
                // The mode is restored before the refresh. modeIsForced is then false, so the
                // refresh can drop the charge, or leave the gun without one when nothing is owned.
                savedata::sav.chargeShotMode = state.oldMode;
                refreshChargeShot();
            }
            return;
        }
        case cmDrill:
            return;
        default:
            break;
    }
    fireShot(single(), position, velocity, affine);
}

bool canChangeMode() { return canChangeKind(single()) && !modeIsForced(); }

void changeMode() {
    if (ownedModes() == 0) return;
    nextKind(single());
    refreshChargeShot();
}

void prepHyperBeam() {
    // A second call must not store the hyper beam as the old mode, or the real one would be lost.
    if (selectedMode() != cmHyperBeam) state.oldMode = selectedMode();
    savedata::sav.chargeShotMode = cmHyperBeam;
    // beginChargeShot accepts only an idle gun, so one with nothing owned is first raised to idle.
    if (state.chargeShotState == csNone) state.chargeShotState = csIdle;
    beginChargeShot();
    refreshChargeShot();
}

void showDrill(int style) { showDrill(state, style); }
void hideDrill() { hideDrill(state); }
bool isPlayingDrillSound() { return isPlayingDrillSound(state); }
void endDrillSound() { endDrillSound(state); }

void chargeshotWrapX(int32_t dx) {
    // The flash is held in world pixels and has to shift along when the world wraps.
    state.muzzleFx.pos.x += dx;
    state.muzzleFxPos2.x += dx;
}

void chargeshotWrapY(int32_t dy) {
    state.muzzleFx.pos.y += dy;
    state.muzzleFxPos2.y += dy;
}

void doImpact(Vec2i at, bool mirrored, int32_t affine) { doImpact(state, at, mirrored, affine); }

void moduleInit() { state = {}; }
WENDLE_MODULE(521, actors_chargeshot, moduleInit)
WENDLE_MODULE_STATE(actors_chargeshot, state)

}  // namespace actors::chargeshot

void openChargeshotSys() {
    namespace cs = actors::chargeshot;
    auto* sys = drune::systems::newSystem<drune::systems::System>(&cs::chargeshotSys_Procs);
    sys->order = cs::kSystemOrder;
    sys->flags = drune::systems::sfSuspendable;
    cs::state.chargeshotSys = sys;
    // Opening comes before the refresh, which loads the kind's colours only once the palette has a
    // user.
    cs::openGun(cs::single(), -1);
    cs::refreshChargeShot();
    drune::systems::addSystem(sys);
}
