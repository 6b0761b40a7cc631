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

constexpr uint16_t kPalette = gfx::palEffects;  // the charge graphics' shared colours, reloaded per mode
constexpr uint16_t kDrillPalette = gfx::palDrill;
constexpr uint16_t kModeOwnedMask = 0x1F;
constexpr uint16_t kHyperBeamOwned = 1u << cmHyperBeam;

constexpr uint32_t kAffine = 0x100, kAffineDouble = 0x300, kObjModeMask = 0x300;
constexpr uint32_t kWide = 1u << 14;    // attr0 shape
constexpr uint32_t kSize8 = 0, kSize32 = 2u << 14, kSize64 = 3u << 14;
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
gfx::PalUsage* paletteUsage() { return &gfx::palUsages[kPalette]; }
gfx::PalUsage* drillUsage() { return &gfx::palUsages[kDrillPalette]; }
int bankOf(gfx::PalUsage* u) { return gfx::palBank(*u); }
int tileOf(const OBJ_ATTR& o) { return static_cast<int>(o.attr2 & 0x7FF); }
uint16_t frameOf(const anims::AnimState& a) { return anims::frameNumber(anims::currentEntry(a)); }
void restart(anims::AnimState& a, uint16_t id) { anims::restart(a, &zudoAnimData[id]); }
Vec2i aimPair(int pair) { return {player::state.aimOffset[2 * pair], player::state.aimOffset[2 * pair + 1]}; }

uint16_t ownedModes() { return savedata::sav.upgradeBits & kModeOwnedMask; }
bool owns(int mode) { return mode >= 0 && mode < kModes && (ownedModes() >> mode & 1); }

// ---- the one sound

void stopSound() {
    drune::audio::cancel(state.soundEffect.handle);
    state.soundEffect = {};
}

void startSound(uint16_t id) {
    stopSound();
    state.soundEffect = {1, id, drune::audio::playSoundRaw(id)};
}

// ---- sprites

uint32_t priorityBits() {
    return (player::state.flags & player::pfBehindForeground ? 3u : 2u) << 11;
}

void setPriority(OBJ_ATTR& o, uint32_t bits) { o.attr2 = (o.attr2 & ~kPriorityMask) | bits; }

OBJ_ATTR effectSprite(int tile, uint32_t attr0, uint32_t attr1) {
    return {attr0, attr1, (static_cast<uint32_t>(tile) & 0x7FF) | 2u << 11 |
                              static_cast<uint32_t>(bankOf(paletteUsage())) << 16, 0};
}

// The glow and the drill turn with the player: its sprite's flip.
void followPlayer(OBJ_ATTR& o) { o.attr1 = (o.attr1 & ~kHFlip) | (player::state.obj.attr1 & kHFlip); }

bool put(const OBJ_ATTR& o, int32_t x, int32_t y) {
    if (drune::objs::objNum <= 0) return false;
    OBJ_ATTR& e = korri::kit::oamMem()[drune::objs::objAlloc()];
    e.attr0 = (o.attr0 & 0xFFFF) | static_cast<uint32_t>(y & 0xFFFF) << 16;
    e.attr1 = (o.attr1 & 0xFFFF) | static_cast<uint32_t>(x & 0xFFFF) << 16;
    e.attr2 = o.attr2;
    return true;
}

void copyFrame(uint16_t graphic, const Effect& fx) { gfx::copyObjFrame(gfxOf(graphic), frameOf(fx.anim), tileOf(fx.obj)); }

void freeDrill() {
    if (!state.drill.active) return;
    tiles::freeObjTiles(tileOf(state.drill.obj));
    gfx::releaseObjPal(drillUsage());
    state.drill.active = false;
}

// The colours of the selected mode into the bank the charge graphics share.
void loadModeColours() {
    if (gfx::palUsers(*paletteUsage()) == 0) return;
    uint16_t source;
    switch (selectedMode()) {
        case cmPowerShot: source = gfx::gfxChargeGlow; break;
        case cmWarpBolt: source = gfx::gfxChargeColoursWarp; break;
        case cmShrinkRay:
        case cmHyperBeam: source = gfx::gfxChargeColoursShrink; break;
        default: return;
    }
    const uint16_t* colours = gfx::paletteColours(gfxOf(source));
    std::copy(colours, colours + 16, korri::kit::pal_manager::colorBuf + 256 + 16 * bankOf(paletteUsage()));
}

// ---- per frame

void advance(Effect& fx) {
    if (!fx.active) return;
    anims::update(fx.anim);
    if (anims::ended(fx.anim)) fx.active = false;
}

void chargeRumble() {
    rumbler::setRumble(state.rumble, static_cast<int32_t>(std::clamp<int64_t>(state.chargeTimer * 8, 0, 128)), 64, 0, 0);
}

void updateCharge() {
    switch (state.chargeShotState) {
        case csOpening:
            ++state.chargeTimer;
            chargeRumble();
            anims::update(state.chargeFx.anim);
            if (anims::ended(state.chargeFx.anim)) {
                state.chargeShotState = csCharging;
                restart(state.chargeFx.anim, gfx::animChargeLoop);
            }
            break;
        case csCharging:
            ++state.chargeTimer;
            chargeRumble();
            anims::update(state.chargeFx.anim);
            if (state.chargeTimer >= kFullCharge) {
                state.chargeShotState = csCharged;
                state.readyFx.active = true;
                restart(state.chargeFx.anim, gfx::animChargeFull);
            }
            break;
        case csCharged:
            if (state.chargeFx.active) {
                anims::update(state.chargeFx.anim);
                if (anims::ended(state.chargeFx.anim)) state.chargeFx.active = false;
            }
            anims::update(state.readyFx.anim);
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
    if (hyperbeam::beamState(beam) == hyperbeam::bsFinished) {
        systems::actors::destroyActor(beam);
        state.currBeam = {};
        return;
    }
    const drune::types::Body& b = player::state.body;
    const Vec2i gun = player::state.gunOffset, at = aimPair(apSparkle);
    beam->body.x = b.x + b.w * 128 + (at.x + gun.x) * 256 - 14 * 256;
    beam->body.y = b.y + b.h * 256 + (at.y + gun.y) * 256 - 29 * 256;
    if (hyperbeam::beamState(beam) == hyperbeam::bsFiring) {
        const Vec2f v = vecutils::velArr[systems::actors::dataOf<hyperbeam::Hyperbeam>(beam).dir & 7];
        player::state.knockbackVel.x -= (v.x * kBeamPush) >> 8;
        player::state.knockbackVel.y -= (v.y * kBeamPush) >> 8;
    }
}

// A charged hyper beam makes the player pulse white.
void flashPlayer() {
    const int32_t s = sin_lut[((systems::world::state.globalTimer * 1000) >> 7) & 511];
    systems::playerpalettes::State& f = systems::playerpalettes::state;
    f.playerFadeColor = systems::playerpalettes::kWhite;
    f.playerFadeTarget = 0;
    f.playerFadeSpeed = 8;
    f.playerFadeAlpha = 102 + (((s >> 4) * 102) >> 8);
}

void update(System*) {
    SoundEffect& sfx = state.soundEffect;
    if (sfx.frames != 0) {
        if (drune::audio::active(sfx.handle)) {
            if (sfx.frames < 65535) ++sfx.frames;
        } else {
            sfx = {};
        }
    }
    if (drune::systems::pauseVal > 0) return;
    if (hasChargedHyperbeam()) flashPlayer();
    updateBeam();
    if ((sfx.id == sfxDrillLoopRock || sfx.id == sfxDrillLoopIdle) && sfx.frames > 11)
        drune::audio::setRate(sfx.handle, static_cast<int32_t>(state.drillRate));

    followPlayer(state.chargeFx.obj);
    updateCharge();
    advance(state.impactFx);
    advance(state.muzzleFx);
    if (state.drill.active) anims::update(state.drill.anim);

    const uint32_t priority = priorityBits();
    setPriority(state.readyFx.obj, priority);
    setPriority(state.chargeFx.obj, priority);
    setPriority(state.muzzleFx.obj, priority);
    setPriority(state.drill.obj, priority);
}

// ---- drawing

// The second half of the flash: flipped vertically, or through a copy of
// its matrix flipped vertically.
void putMirroredHalf(const OBJ_ATTR& o, int32_t x, int32_t y) {
    OBJ_ATTR half = o;
    if (o.attr0 & kAffine) {
        if (drune::objs::objAffCount >= drune::objs::kFreeAffines) return;
        const int64_t m = drune::objs::objAffAlloc();
        const OBJ_AFFINE& from = korri::kit::affineMem()[(o.attr1 & kMatrixMask) >> 8];
        OBJ_AFFINE& to = korri::kit::affineMem()[m];
        to.pa = from.pa;
        to.pb = -from.pb;
        to.pc = from.pc;
        to.pd = -from.pd;
        half.attr1 = (half.attr1 & ~kMatrixMask) | static_cast<uint32_t>(m) << 8;
    } else {
        half.attr1 ^= kVFlip;
    }
    put(half, x, y);
}

void drawEffects() {
    const Vec2i cam = drune::systems::camera::cameraOffset;
    const Vec2i screen = player::state.playerScreenPos;
    const Vec2i gun = player::state.gunOffset;
    if (state.muzzleFx.active) {
        put(state.muzzleFx.obj, state.muzzleFx.pos.x - cam.x, state.muzzleFx.pos.y - cam.y);
        putMirroredHalf(state.muzzleFx.obj, state.muzzleFxPos2.x - cam.x, state.muzzleFxPos2.y - cam.y);
    }
    if (state.chargeFx.active) {
        const Vec2i at = aimPair(state.chargeShotState == csCharged ? apGlowCharged : apGlowCharging);
        put(state.chargeFx.obj, screen.x + gun.x + at.x, screen.y + gun.y + at.y);
    }
    if (state.readyFx.active && !player::state.hideReady) {
        const Vec2i at = aimPair(apSparkle);
        put(state.readyFx.obj, screen.x + gun.x + at.x, screen.y + gun.y + at.y);
    }
    if (state.impactFx.active) {
        const int32_t x = state.impactFx.pos.x - cam.x, y = state.impactFx.pos.y - cam.y;
        if (x >= -64 && x < 320 + 32 && y >= -64 && y < 180 + 32) put(state.impactFx.obj, x, y);
    }
    if (state.drill.active && !player::state.hideReady) {
        const Vec2i at = aimPair(apDrill);
        OBJ_ATTR o = state.drill.obj;
        // The drill points the way the gun does.
        const int32_t aff = player::state.gunAff;
        if (aff >= 0) {
            o.attr0 = (o.attr0 & ~kObjModeMask) | kAffine;
            o.attr1 = (o.attr1 & ~(kMatrixMask | kHFlip)) | static_cast<uint32_t>(aff & 63) << 8;
        } else {
            followPlayer(o);
        }
        put(o, screen.x + gun.x + at.x - 14, screen.y + gun.y + at.y - 15);
    }
}

void draw(System*) {
    const bool behind = player::state.flags & player::pfBehindForeground;
    if (!behind) player::drawShield();
    if (state.muzzleFx.active) copyFrame(gfx::gfxChargeMuzzle, state.muzzleFx);
    if (state.chargeFx.active) copyFrame(gfx::gfxChargeGlow, state.chargeFx);
    if (state.impactFx.active) copyFrame(gfx::gfxChargeGlow, state.impactFx);
    if (state.readyFx.active) copyFrame(gfx::gfxChargeSparkle, state.readyFx);
    if (state.drill.active)
        gfx::copyObjFrame(gfxOf(gfx::gfxDrill), frameOf(state.drill.anim), tileOf(state.drill.obj));
    if (player::state.wasRendered) drawEffects();
    if (behind) player::drawShield();
}

// ---- opening and closing

void suspend(System*) { drune::audio::setVolume(state.soundEffect.handle, 0); }
void resume(System*) { drune::audio::setVolume(state.soundEffect.handle, 255); }

void close(System* sys) {
    gfx::releaseObjPal(paletteUsage());
    for (Effect* fx : {&state.chargeFx, &state.impactFx, &state.readyFx, &state.muzzleFx}) {
        tiles::freeObjTiles(tileOf(fx->obj));
        fx->active = false;
    }
    stopSound();
    freeDrill();
    if (Actor* beam = state.currBeam.get()) systems::actors::destroyActor(beam);
    state.currBeam = {};
    // A hyper beam handed over for one shot gives the mode back.
    if (selectedMode() == cmHyperBeam && !hyperbeamChoosable()) savedata::sav.chargeShotMode = state.oldMode;
    state.chargeShotState = csNone;
    rumbler::destroyRumble(state.rumble);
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

// ---------------------------------------------------------------- operations

uint8_t selectedMode() { return savedata::sav.chargeShotMode; }

bool hyperbeamChoosable() { return savedata::sav.upgradeBits & kHyperBeamOwned; }

bool modeIsForced() {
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
    if (!owns(selectedMode()) && !modeIsForced()) {
        for (int m = 0; m < kModes; ++m)
            if (owns(m)) {
                savedata::sav.chargeShotMode = static_cast<uint8_t>(m);
                break;
            }
    }
    cancelChargeShot();
    loadModeColours();
    if (state.drill.active && selectedMode() != cmDrill) freeDrill();
    systems::radialmenu::updateRadialItems();
}

void beginChargeShot() {
    if (state.chargeShotState != csIdle) return;
    if (modeIsForced()) {
        state.chargeShotState = csCharged;
        state.readyFx.active = true;
        state.chargeFx.active = true;
        restart(state.chargeFx.anim, gfx::animChargeFull);
        return;
    }
    state.chargeShotState = csOpening;
    state.chargeTimer = 0;
    state.chargeFx.active = true;
    restart(state.chargeFx.anim, gfx::animChargeOpening);
    startSound(sfxCharging);
}

void cancelChargeShot() {
    if (state.chargeShotState < csOpening || modeIsForced()) return;
    state.chargeShotState = csIdle;
    state.chargeFx.active = false;
    state.readyFx.active = false;
    stopSound();
}

void fire(Vec2f position, Vec2f velocity, int32_t affine) {
    switch (selectedMode()) {
        case cmHyperBeam: {
            if (Actor* old = state.currBeam.get()) systems::actors::destroyActor(old);
            state.currBeam = systems::actors::ActorRef(
                hyperbeam::fireHyperbeam(position, static_cast<uint8_t>(player::getAimDir()), false, kBeamFrames));
            if (hyperbeamChoosable()) {
                cancelChargeShot();
            } else {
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
    if (!launchShot(position, velocity, affine)) return;
    cancelChargeShot();
    drune::audio::playSound(sfxChargeShot);
    Effect& fx = state.muzzleFx;
    fx.active = true;
    restart(fx.anim, gfx::animChargeMuzzle);
    const Vec2i c = player::state.center, gun = player::state.gunOffset;
    const Vec2i first = aimPair(apMuzzle), second = aimPair(apMuzzleSecond);
    fx.pos = {c.x + gun.x - 16 + first.x, c.y + gun.y - 16 + first.y};
    state.muzzleFxPos2 = {fx.pos.x + second.x, fx.pos.y + second.y};
    if (affine >= 0) {
        fx.obj.attr0 = (fx.obj.attr0 & ~kObjModeMask) | kAffineDouble;
        fx.obj.attr1 = (fx.obj.attr1 & ~(kMatrixMask | kHFlip)) | static_cast<uint32_t>(affine & 63) << 8;
    } else {
        fx.obj.attr0 &= ~kObjModeMask;
        fx.obj.attr1 = (fx.obj.attr1 & ~(kMatrixMask | kHFlip)) | (velocity.x < 0 ? kHFlip : 0);
    }
}

bool canChangeMode() {
    const uint16_t owned = ownedModes();
    return (owned & (owned - 1)) != 0 && !playerHasNoGun() && !modeIsForced();
}

void changeMode() {
    if (ownedModes() == 0) return;
    int m = selectedMode();
    do m = m > 3 ? (owns(0) ? 0 : 1) : m + 1;
    while (!owns(m));
    savedata::sav.chargeShotMode = static_cast<uint8_t>(m);
    refreshChargeShot();
}

void prepHyperBeam() {
    if (selectedMode() != cmHyperBeam) state.oldMode = selectedMode();
    savedata::sav.chargeShotMode = cmHyperBeam;
    if (state.chargeShotState == csNone) state.chargeShotState = csIdle;
    beginChargeShot();
    refreshChargeShot();
}

void showDrill(int style) {
    const uint16_t anim = style == 1 ? gfx::animDrillBoring : gfx::animDrillIdle;
    Drill& d = state.drill;
    if (!d.active) {
        d.active = true;
        restart(d.anim, anim);
        const int tile = tiles::allocObjTiles(16, 4);
        const gfx::GfxData& g = gfxOf(gfx::gfxDrill);
        const int bank = gfx::acquireObjPal(drillUsage(), gfx::paletteColours(g), gfx::colourCountOf(g));
        d.obj = {0, kSize32, (static_cast<uint32_t>(tile) & 0x7FF) | 2u << 11 | static_cast<uint32_t>(bank) << 16, 0};
    } else if (d.anim.anim != &zudoAnimData[anim]) {
        restart(d.anim, anim);
    }
}

void hideDrill() {
    freeDrill();
    if (isPlayingDrillSound()) endDrillSound();
}

bool isPlayingDrillSound() {
    const SoundEffect& s = state.soundEffect;
    return s.frames != 0 && (s.id == sfxDrillLoopRock || s.id == sfxDrillLoopIdle);
}

void endDrillSound() {
    if (isPlayingDrillSound()) drune::audio::cancel(state.soundEffect.handle);
    startSound(kEndSfx[state.drillSoundStyle ? 1 : 0]);
    drune::audio::setRate(state.soundEffect.handle, static_cast<int32_t>(state.drillRate));
}

void chargeshotWrapX(int32_t dx) {
    state.muzzleFx.pos.x += dx;
    state.muzzleFxPos2.x += dx;
}

void chargeshotWrapY(int32_t dy) {
    state.muzzleFx.pos.y += dy;
    state.muzzleFxPos2.y += dy;
}

void doImpact(Vec2i at, bool mirrored, int32_t affine) {
    Effect& fx = state.impactFx;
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

void moduleInit() { state = {}; }
WENDLE_MODULE(521, actors_chargeshot, moduleInit)
WENDLE_MODULE_STATE(actors_chargeshot, state)

}  // namespace actors::chargeshot

void openChargeshotSys() {
    namespace cs = actors::chargeshot;
    namespace gfx = korri::graphics;
    namespace tiles = korri::kit::obj_tile_manager;
    cs::State& s = cs::state;
    auto* sys = drune::systems::newSystem<drune::systems::System>(&cs::chargeshotSys_Procs);
    sys->order = cs::kSystemOrder;
    sys->flags = drune::systems::sfSuspendable;
    s.chargeshotSys = sys;
    s.chargeShotState = cs::csIdle;
    gfx::acquireObjPal(cs::paletteUsage(), gfx::paletteColours(cs::gfxOf(gfx::gfxChargeGlow)), 16);
    cs::refreshChargeShot();
    cs::stopSound();
    s.chargeFx = {.obj = cs::effectSprite(tiles::allocObjTiles(16, 4), 0, cs::kSize32)};
    s.impactFx = {.obj = cs::effectSprite(tiles::allocObjTiles(16, 4), 0, cs::kSize32)};
    s.readyFx = {.obj = cs::effectSprite(tiles::allocObjTiles(1, 0), 0, cs::kSize8)};
    cs::restart(s.readyFx.anim, gfx::animChargeSparkle);
    s.muzzleFx = {.obj = cs::effectSprite(tiles::allocObjTiles(32, 5), cs::kWide, cs::kSize64)};
    cs::restart(s.muzzleFx.anim, gfx::animChargeMuzzle);
    s.rumble = drune::systems::rumbler::createRumble(-1);
    drune::systems::addSystem(sys);
}
