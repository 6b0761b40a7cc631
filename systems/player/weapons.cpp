// The player's weapons, inside its frame: before the animation choice the
// gun decides what it does (charge, mode change, reload, a shot asked for, a
// slash begun, the drill taking hold); after it the shot leaves the gun
// where the chosen frame draws it. Without the gun, Shoot slashes and uses up
// the shield; with the drill selected, Shoot bores into drillable blocks.
#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "actors/bullet.h"
#include "actors/chargeshot.h"
#include "drune/audio.h"
#include "drune/systems/camera.h"
#include "drune/systems/rumbler.h"
#include "drune/translations/translations.h"
#include "gameinput.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/playergfx.h"
#include "korri/kit/sin_lut.h"
#include "korri/utils.h"
#include "savedata.h"
#include "systems/debris.h"
#include "systems/gunfx.h"
#include "systems/player.h"
#include "systems/player/links.h"
#include "systems/player/motion.h"
#include "systems/playerinput.h"
#include "systems/playerpalettes.h"
#include "systems/radialmenu.h"
#include "systems/spawnkinds.h"
#include "systems/world.h"
#include "toasts.h"

namespace systems::player {

// clang-format off
const int32_t aimOffsets[10][16] = {
    //  shot         muzzle      glow charging  glow charged   sparkle       flash         flash, 2nd    drill tip
    {  4,   0,  16,   0,  -4, -14,  -4, -14,   1,  -2,   0, -31,   0,  31,   1,  -2},  // forward, right
    { -4,   0, -16,   0, -28, -14, -28, -14,  -6,  -2, -64, -31,   0,  31,  -6,  -2},  // forward, left
    {  1,  -5,   1, -16, -15, -27, -15, -27,  -1,  -5, -78, -64,  30,   0,  -1,  -5},  // up, right
    { -1,  -5,  -1, -16, -17, -27, -17, -27,  -4,  -5, -81, -64,  30,   0,  -4,  -5},  // up, left
    {  1,   2,   2,  16, -15,  -4, -15,  -4,   0,   1, -47,   0, -30,   0,   0,   1},  // down, right
    { -1,   2,  -4,  16, -17,  -4, -17,  -4,  -5,   1, -52,   0, -30,   0,  -5,   1},  // down, left
    {  3,  -2,  11, -12,  -7, -22,  -7, -22,   0,  -4, -53, -64,  22,  21,   0,  -4},  // diagonally up, right
    { -4,  -2, -12, -12, -26, -22, -26, -22,  -5,  -4, -76, -64, -22,  20,  -5,  -4},  // diagonally up, left
    {  3,   3,  10,  10,  -7,  -5,  -7,  -5,   0,   0, -32, -20, -22,  21,   0,   0},  // diagonally down, right
    { -4,   3, -11,  10, -26,  -5, -26,  -5,  -5,   0, -97, -20,  22,  21,  -5,   0},  // diagonally down, left
};
// clang-format on

namespace {

namespace gfx = korri::graphics;
namespace cs = ::actors::chargeshot;
namespace cam = drune::systems::camera;
namespace world = systems::world;
using actors::Actor;
using actors::HitInfo;
using gameinput::GameKey;

constexpr uint32_t kHFlip = 1u << 12;

// Save bits.
constexpr uint16_t kLaserBlade = 1u << 8;
constexpr uint16_t kRapidFire = 1u << 9;
constexpr uint8_t kConfiscated = 1;  // prisonDayFlags: the player's things are taken

constexpr int kDrillMode = 3;
constexpr int kHyperBeamMode = 4;

enum Sfx : uint16_t {
    sfxShot = 21,  // 21, 22 or 23
    sfxDrillEndIdle = 50,
    sfxDrillLoopRock = 51,
    sfxDrillEndRock = 52,
    sfxDrillLoopIdle = 53,
    sfxEmptyClick = 72,
    sfxDenied = 73,
    sfxReloaded = 74,
    sfxReloading = 75,
    sfxSlash1 = 89,
    sfxSlash2 = 90,
};
// By drill sound style: 0 idle, 1 in rock.
constexpr uint16_t kStartLoopSfx[2] = {sfxDrillLoopIdle, sfxDrillLoopRock};

// Rotation matrices shared by every sprite turned to an aim.
constexpr int32_t kAffUp = 62, kAffDown = 59, kAffUpRight = 63, kAffUpLeft = 61, kAffDownRight = 58,
                  kAffDownLeft = 60;

constexpr uint16_t kNoAmmoToastTime = 50, kModeToastTime = 160;
constexpr uint8_t kWeaponToastTag = 2;
constexpr uint8_t kModeIcons[5] = {4, 6, 7, 5, 8};

constexpr int64_t kSlashWindUp = 7;
constexpr int64_t kSlashBuffer = 9;
constexpr int64_t kSlashDamage = 12;
constexpr int32_t kSlashLunge = 768;
constexpr uint16_t kWhite = 0x7FFF;

constexpr int32_t kFullSuck = 1536;
constexpr int64_t kDrillWinddown = 10;

// The slash's reach, pixels from the body centre facing right (x0, y0, x1, y1).
struct Box {
    int32_t x0, y0, x1, y1;
};
constexpr Box kFirstSlash[] = {{-6, -39, 38, -32}, {-11, -34, 45, -25}, {-14, -26, 49, -14}, {-13, -14, 46, -2},
                               {-1, -2, 39, 5}};
constexpr Box kSecondSlash[] = {{-3, -9, 55, 14}, {-3, -18, 51, -9}, {-6, -27, 41, -18}};

bool held(GameKey k) { return playerinput::kIsDown(k, 0); }
bool hit(GameKey k) { return playerinput::kHit(k, 0); }
bool released(GameKey k) { return playerinput::kReleased(k, 0); }
bool inputLocked() { return playerinput::inputLock > 0 || playerinput::mpInputLocked(0); }

bool confiscated() { return savedata::sav.prisonDayFlags & kConfiscated; }
bool owns(uint16_t bit) { return savedata::sav.upgradeBits & bit; }
bool shieldUp() { return state.hasShield && state.shieldRegenTimer == 0; }
int forward() { return state.drawnHflip ? -1 : 1; }
int32_t sign(int64_t v) { return (v > 0) - (v < 0); }

// The sprite's top-left as the weapons measure it: the body centre less 16
// pixels each way (24.8).
Vec2f spriteOrigin() {
    const Body& b = state.body;
    return {b.x + b.w * 128 - 16 * 256, b.y + b.h * 128 - 16 * 256};
}
Vec2f bodyCentreFixed() { return {state.body.x + state.body.w * 128, state.body.y + state.body.h * 128}; }
Vec2f pixels(Vec2f p) { return {p.x >> 8, p.y >> 8}; }

void setRumble(int32_t strength, int32_t decay, int64_t hold) {
    drune::systems::rumbler::setRumble(state.rumble, strength, decay, hold, 0);
}

void noAmmoToast() {
    if (!toasts::hasScheduledToast())
        toasts::showToast(kNoAmmoToastTime, drune::translations::getText(txtNoAmmo), false, kWeaponToastTag, 0);
}

// ---------------------------------------------------------------- the gun

// Which way this frame's shot flies and how its sprites turn.
void chooseShotDirection() {
    if (state.mode == pmHeld || state.mode == pmLaunched) {
        // Held or thrown up, the gun points up whatever the keys say.
        state.aim = 1;
        state.drawnHflip = true;
        state.obj.attr1 |= kHFlip;
        state.gunAff = kAffUp;
        state.bulletVel = {0, -kShotSpeed};
        return;
    }
    const bool left = state.drawnHflip;
    const int32_t f = left ? -1 : 1;
    // Running, a diagonal shot flies flatter unless a steep slope tilts the
    // runner against it.
    const bool flat = state.hmoving && state.hmovingTilt != (left ? 1 : -1);
    switch (state.aim) {
        case 1:
            state.bulletVel = {0, -kShotSpeed};
            state.gunAff = kAffUp;
            break;
        case 2:
            state.bulletVel = {0, kShotSpeed};
            state.gunAff = kAffDown;
            break;
        case 3:
            state.bulletVel = flat ? Vec2f{1280 * f, -768} : Vec2f{1024 * f, -1024};
            state.gunAff = left ? kAffUpLeft : kAffUpRight;
            break;
        case 4:
            state.bulletVel = flat ? Vec2f{1280 * f, 768} : Vec2f{1024 * f, 1024};
            state.gunAff = left ? kAffDownLeft : kAffDownRight;
            break;
        default:
            state.bulletVel = {kShotSpeed * f, 0};
            state.gunAff = -1;
            break;
    }
}

void chargeStep() {
    const uint8_t charge = cs::chargeShotState;
    if (charge == 0 || confiscated()) return;
    const bool canCharge = held(gameinput::gkCharge) && state.animSet != asNoGun && state.reloadTimer <= 0;
    if (canCharge) {
        if (charge == 1) cs::beginChargeShot();
        else if (charge == 3 && cs::selectedMode() == kDrillMode) cs::cancelChargeShot();
    } else if (charge == 3) {
        cs::cancelChargeShot();
    }
}

void modeChangeStep() {
    if (!released(gameinput::gkWeaponSwitch) || !cs::canChangeMode() || systems::radialmenu::radialMenuShown()) return;
    if (cs::isPlayingDrillSound()) cs::endDrillSound();
    if (confiscated()) {
        noAmmoToast();
        return;
    }
    const uint8_t before = cs::chargeShotState;
    cs::changeMode();
    const int mode = std::clamp<int>(cs::selectedMode(), 0, 4);
    toasts::showToast(kModeToastTime, drune::translations::getText(static_cast<uint16_t>(txtCmObsidian + mode)), false,
                      kWeaponToastTag, kModeIcons[mode]);
    drune::audio::playSound(sfxReloading, 2048);
    if (before == 4) {
        drune::audio::playSound(sfxEmptyClick);
        state.ammoCount = 0;
        state.gunCooldownTimer = 0;
    }
}

void reloadStep() {
    if (state.gunCooldownTimer > 0 && --state.gunCooldownTimer == 0 && state.ammoCount == 0 && state.reloadTimer <= 96)
        drune::audio::playSound(sfxEmptyClick);
    if (state.reloadTimer > 0) {
        --state.reloadTimer;
        if (cs::chargeShotState != 0 && cs::selectedMode() == kDrillMode) {
            if (state.reloadTimer == 0) state.ammoCount = state.maxBullets;
            return;
        }
        if (state.reloadTimer == 8 && state.ammoCount == 0) drune::audio::playSound(sfxReloading);
        if (state.reloadTimer == 0) {
            if (state.ammoCount > 0)
                drune::audio::playSound(sfxReloaded);
            else
                state.willReloadShine = true;
            state.ammoCount = state.maxBullets;
        }
    } else if (state.ammoCount < state.maxBullets) {
        state.ammoCount = 0;
        state.reloadTimer = kFullReload;
    }
}

// A shot asked for this frame: one per press, or one every 8 frames while
// held with rapid fire.
bool shotRequested() {
    if (owns(kRapidFire) && held(gameinput::gkShoot) && state.ammoCount > 0) {
        if (state.rapidFireTimer > 0) {
            --state.rapidFireTimer;
            return hit(gameinput::gkShoot);
        }
        state.rapidFireTimer = 7;
        return true;
    }
    state.rapidFireTimer = 7;
    return hit(gameinput::gkShoot);
}

// The muzzle's pixel point: where the gun is in the frame, the aim's muzzle
// offset and one frame of the shot.
Vec2i muzzlePoint() {
    const Vec2f s = pixels(spriteOrigin());
    return {s.x + state.gunOffset.x + state.aimOffset[2] + (state.bulletVel.x >> 8),
            s.y + state.gunOffset.y + state.aimOffset[3] + (state.bulletVel.y >> 8)};
}

void firingStep() {
    if (!shotRequested()) return;
    if (state.ammoCount > 0 && !confiscated()) {
        state.willShoot = true;
        return;
    }
    drune::audio::playSound(sfxDenied);
    if (state.gunAff >= 0)
        gunfx::muzzleEmpty(muzzlePoint(), gunfx::Affine{state.gunAff});
    else
        gunfx::muzzleEmpty(muzzlePoint(), static_cast<uint8_t>(state.drawnHflip ? 1 : 0));
    if (confiscated()) noAmmoToast();
}

// ---------------------------------------------------------------- the slash

// Marks what a pattern reaches (once a slash), then hits what it marked.
void applyPattern(const Box* boxes, int count) {
    namespace pool = systems::actors;
    const Vec2i c = bodyCenter(state.body);
    for (int i = 0; i < count; ++i) {
        Box b = boxes[i];
        if (state.hflip) b = {-boxes[i].x1, b.y0, -boxes[i].x0, b.y1};
        const int64_t x0 = c.x + b.x0, y0 = c.y + b.y0, x1 = c.x + b.x1, y1 = c.y + b.y1;
        for (Actor* a = pool::firstActor(); a; a = pool::nextActor(a)) {
            if (!a->impl || !(a->flags & pool::afSlashable) || (a->flags & pool::afSlashed)) continue;
            const int64_t ax = a->body.x >> 8, ay = a->body.y >> 8;
            if (ax < x1 && x0 < ax + a->body.w && ay < y1 && y0 < ay + a->body.h)
                a->flags |= pool::afSlashed | pool::afSlashPending;
        }
    }
    bool any = false;
    const HitInfo slash = {actors::hkSlash, nullptr, kSlashDamage, 0};
    for (Actor* a = pool::firstActor(); a; a = pool::nextActor(a)) {
        if (!a->impl || !(a->flags & pool::afSlashPending)) continue;
        a->flags &= ~pool::afSlashPending;
        if (a->impl->hit) a->impl->hit(a, &slash);
        any = true;
    }
    if (any) {
        cam::hitStop(5);
        drune::systems::rumbler::quickRumble(256, 64, 5, 0, -1);
    }
}

void clearSlashMarks() {
    for (Actor* a = actors::firstActor(); a; a = actors::nextActor(a)) a->flags &= ~actors::afSlashed;
}

void startSlash(int64_t regen, uint16_t sound, uint16_t arc, int32_t velY, const Box* pattern, int count) {
    state.shieldRegenTimer = regen;
    state.invulnTimer = 40;
    state.invulnFlashTimer = -1;
    drune::audio::playSound(sound);
    gunfx::slash(arc);
    state.vel = {state.hflip ? -kSlashLunge : kSlashLunge, velY};
    clearSlashMarks();
    applyPattern(pattern, count);
}

void doSlash1() {
    startSlash(50, sfxSlash1, gfx::animSlashArc1, std::clamp(state.vel.y, -1024, 0), kFirstSlash,
               std::size(kFirstSlash));
}
void doSlash2() { startSlash(60, sfxSlash2, gfx::animSlashArc2, 0, kSecondSlash, std::size(kSecondSlash)); }

// ---------------------------------------------------------------- the drill

Vec2i centreOf(const Actor* a) { return {(a->body.x >> 8) + a->body.w / 2, (a->body.y >> 8) + a->body.h / 2}; }
Vec2f centreFixedOf(const Actor* a) { return {a->body.x + a->body.w * 128, a->body.y + a->body.h * 128}; }
bool containsFixed(const Actor* a, Vec2f p) {
    return p.x >= a->body.x && p.x < a->body.x + a->body.w * 256 && p.y >= a->body.y && p.y < a->body.y + a->body.h * 256;
}

void drillHit(Actor* block, int64_t damage) {
    if (!block->impl->hit) return;
    const HitInfo h = {actors::hkDrill, nullptr, damage, 0};
    block->impl->hit(block, &h);
}

void drillRumble(int32_t extra) {
    const int64_t t = ++cs::state.drillRumbleTimer;
    drune::systems::rumbler::setRumble(cs::state.rumble, (sin_lut[((t * 3000) >> 7) & 511] >> 6) + extra, 12, 0, 0);
}

// The drill's sound follows what its tip is in: the loop of the style
// takes over from the other loop once that has run a while, or from the
// end sound of a loop that stopped.
void drillSound() {
    cs::SoundEffect& s = cs::state.soundEffect;
    const uint16_t loop = kStartLoopSfx[cs::state.drillSoundStyle ? 1 : 0];
    auto startLoop = [&s, loop] {
        drune::audio::cancel(s.handle);
        s = {1, loop, drune::audio::playSoundRaw(loop)};
    };
    if (cs::isPlayingDrillSound()) {
        if (s.frames > 21 && s.id != loop) startLoop();
        return;
    }
    if (s.frames != 0 && (s.id == sfxDrillEndIdle || s.id == sfxDrillEndRock)) drune::audio::cancel(s.handle);
    startLoop();
    cs::state.drillRate = 1024;
}

void drillEffects(Vec2f tip, bool solidTip) {
    cs::state.drillSoundStyle = solidTip ? 1 : 0;
    if (solidTip && (world::state.globalTimer & 1) == 0) {
        const int32_t dx = korri::utils::randomBelow(7) - 3, dy = korri::utils::randomBelow(7) - 3;
        const int32_t vx = korri::utils::randomBelow(513) - 256 - 768 * forward();
        const int32_t vy = korri::utils::randomBelow(513) - 1280;
        debris::createSparkDebris({tip.x + dx * 256, tip.y + dy * 256}, {vx, vy});
    }
    drillSound();
    drillRumble(state.drillSuck > 0 ? 192 : solidTip ? 128 : 64);
}

// The second probe of the attachment, by aim: back from the tip and a
// little off it, so it lands in the surface the drill is pressed against.
Vec2i secondProbeOffset(uint8_t aim) {
    const int32_t back = -forward();
    switch (aim) {
        case 1: return {2 * back, 1};
        case 2: return {0, -1};
        case 3: return {5 * back, 1};
        case 4: return {5 * back, -1};
        default: return {3 * back, 0};
    }
}

bool solidAt(Vec2f p) { return world::collidePointFixed(p) & world::cfSolid; }

void updateDrillAttachment() {
    Vec2f tip = getDrillTip();
    const world::CellFlags tipFlags = world::collidePointFixed(tip);
    const bool solidTip = tipFlags & world::cfSolid;
    if ((tipFlags & world::cfLiquid) && !state.ride && !state.onFloor) state.aim = 0;
    const uint8_t aim = state.aim;

    // Where the body would sit flush against the surface.
    const Vec2i off = secondProbeOffset(aim);
    const Vec2f probe = {tip.x + off.x * 256, tip.y + off.y * 256};
    Vec2f snap = probe;
    bool snapped = false;
    {
        const int64_t cx = probe.x >> 12, cy = probe.y >> 12;
        const world::CellKind k = world::cellAt(cx, cy);
        const world::CellFlags f = world::cellFlags[k];
        if ((f & world::cfSolid) && (aim == 2 || !(f & world::cfSlope))) {
            const world::PixelRect r = world::getCellHitbox(cx, cy, probe.x >> 8, k);
            snap.x = static_cast<int32_t>((state.drawnHflip ? r.right : r.left) * 256);
            if (aim == 1 || aim == 3) snap.y = static_cast<int32_t>(r.bottom * 256);
            if (aim == 2 || aim == 4) snap.y = static_cast<int32_t>(r.top * 256);
            snapped = true;
        }
    }

    const bool shoot = held(gameinput::gkShoot);
    if (shoot) {
        Actor* found = drillCollideActors(tip);
        if (state.drillDamageCooldown > 0) --state.drillDamageCooldown;
        if (!state.drillBlock && found)
            state.drillBlock = actors::ActorRef(found);
        else if (state.drillBlock && !found)
            state.drillBlock = {};
    } else {
        if (state.drillDamageCooldown > 0) --state.drillDamageCooldown;
        state.drillBlock = {};
    }

    Actor* block = state.drillBlock.get();
    if (!block) {
        state.drillSuck = 0;
        state.drillSuckSpeed = 51;
        if (!inputLocked() && snapped) {
            if (aim == 0 || aim == 3 || aim == 4) {
                const bool surface = aim == 0 || solidAt({probe.x, probe.y + (aim == 3 ? 3 : -5) * 256});
                if (surface) {
                    world::moveX(state.body, std::clamp(snap.x - probe.x, -512, 512) - state.vel.x, world::cfSolid);
                    state.vel.x = 0;
                }
            } else if (!state.ride && !held(gameinput::gkLook)) {
                world::moveY(state.body, std::clamp(snap.y - probe.y, -512, 512), world::cfSolid | world::cfOneWay);
                state.vel.y = 0;
            }
        }
        if (shoot) {
            state.drillWinddown = kDrillWinddown;
            cs::showDrill(1);
            drillEffects(tip, solidTip);
        } else if (state.drillWinddown > 0) {
            --state.drillWinddown;
            cs::showDrill(1);
        } else {
            cs::showDrill(0);
            if (cs::isPlayingDrillSound()) cs::endDrillSound();
            cs::state.drillRumbleTimer = 0;
        }
        return;
    }

    state.drillSuck = std::min(state.drillSuck + state.drillSuckSpeed, kFullSuck);
    state.drillSuckSpeed = approach(state.drillSuckSpeed, 128, 16);
    const uint8_t drillAim = getDrillAim();
    const Vec2f c = centreFixedOf(block);
    int32_t dx = 0, dy = 0;
    switch (drillAim) {
        case 2:
            state.vel = {0, 0};
            dx = std::clamp(c.x - tip.x, -256, 256);
            dy = std::clamp(snap.y - (probe.y - state.drillSuck), -256, 256);
            break;
        case 1:
            state.vel = {0, -51};
            dx = std::clamp(c.x - tip.x, -256, 256);
            dy = std::clamp(snap.y - (probe.y + state.drillSuck), -256, 256);
            break;
        default: {
            state.vel = {0, -51};
            const int32_t toward = sign(c.x - probe.x) ? sign(c.x - probe.x) : forward();
            dy = std::clamp(c.y + 2 * 256 - probe.y, -256, 256);
            dx = std::clamp(snap.x - (probe.x - toward * state.drillSuck), -256, 256);
            break;
        }
    }
    world::moveX(state.body, dx, world::cfSolid);
    world::moveY(state.body, dy, world::cfSolid | world::cfOneWay);
    state.aim = drillAim;
    if (state.drillSuck >= kFullSuck) state.mode = pmDrilling;
    drillHit(block, 0);
    state.drillWinddown = kDrillWinddown;
    cs::showDrill(1);
    if (shoot) drillEffects(tip, solidTip);
}

}  // namespace

// ---------------------------------------------------------------- per frame

void updateWeaponPreAnim() {
    state.willShoot = state.willReloadShine = false;
    state.drawnHflip = state.hflip;
    state.bulletVel = {};
    chooseShotDirection();
    chargeStep();
    modeChangeStep();
    reloadStep();

    // A slash asked for: held for a few frames, so a press just before the
    // shield is back still slashes.
    if (state.animSet == asNoGun) {
        if (state.slashInputBuffer > 0) --state.slashInputBuffer;
        if (state.slashInputBuffer == 0 && owns(kLaserBlade) && hit(gameinput::gkShoot)) {
            state.slashInputBuffer = kSlashBuffer;
            if (!state.hasShield || state.shieldRegenTimer > 8) drune::audio::playSound(sfxDenied);
        }
    }

    if (state.mode == pmSlashWindUp) {
        if (state.preSlashTimer > 0) --state.preSlashTimer;
        if (state.preSlashTimer == 0) {
            state.mode = pmSlashing;
            doSlash1();
        }
        return;
    }
    if (state.animSet == asNoGun) {
        if (owns(kLaserBlade) && state.slashInputBuffer > 0 && shieldUp() && state.mode != pmSlashing) {
            state.mode = pmSlashWindUp;
            state.slashInputBuffer = 0;
            state.preSlashTimer = kSlashWindUp;
            drune::anims::restart(state.shieldAnim, &zudoAnimData[gfx::animShieldRetract]);
            state.shieldRegenTimer = 90;
            state.invulnTimer = 99;
            state.invulnFlashTimer = -1;
            playerpalettes::State& fader = playerpalettes::state;
            fader.playerFadeColor = kWhite;
            fader.playerFadeAlpha = 153;
            fader.playerFadeTarget = 0;
            fader.playerFadeSpeed = 16;
        }
        return;
    }
    const uint8_t charge = cs::chargeShotState;
    if (charge != 0) {
        if (cs::selectedMode() == kDrillMode) {
            updateDrillAttachment();
            return;
        }
        if (charge == 3) return;
    }
    firingStep();
}

void updateWeaponOffsets() {
    const uint16_t frame = animGraphicFrame();
    const int8_t* gun = gfx::gunOffsets[frame < gfx::kPlayerSheetFrames ? frame : 0];
    state.hideReady = gun[0] == -1 && gun[1] == -1;
    state.gunOffset = {state.drawnHflip ? 32 - gun[0] : gun[0], gun[1]};
    const int32_t* row = aimOffsets[(state.aim % 5) * 2 + (state.drawnHflip ? 1 : 0)];
    std::copy(row, row + 16, state.aimOffset);
}

void updateWeaponPostAnim() {
    const Vec2f s = spriteOrigin();
    const Vec2f v = pixels(state.bulletVel);
    if (state.willShoot) {
        Vec2f at = {s.x + (state.aimOffset[0] + state.gunOffset.x + v.x) * 256,
                    s.y + (state.aimOffset[1] + state.gunOffset.y + v.y) * 256};
        Vec2f shot = state.bulletVel;
        if (state.flags & pfFreeFall) {
            at.y -= v.y * 256;
            shot.y = state.bulletVel.y + state.vel.y - 256;
        }
        state.gunCooldownTimer = 5;
        if (cs::chargeShotState == 4) {
            cs::fire(at, shot, state.gunAff);
            if (cs::selectedMode() != kHyperBeamMode) drune::systems::rumbler::quickRumble(256, 51, 5, 0, -1);
            state.recoil = -state.bulletVel.x * 102 / 256;
            cam::bounceAmount = {-std::clamp(state.bulletVel.x, -256, 256) / 256,
                                 -std::clamp(state.bulletVel.y, -256, 256) / 256};
            cam::bounceFrame = 0;
            cam::shake(768, 64);
            state.ammoCount = 0;
            state.reloadTimer = kFullReload;
            return;
        }
        ::actors::bullet::fire(at, shot, state.gunAff, false, 0, 0);
        if (state.gunAff >= 0)
            gunfx::muzzle(muzzlePoint(), gunfx::Affine{state.gunAff});
        else
            gunfx::muzzle(muzzlePoint(), static_cast<uint8_t>(state.drawnHflip ? 1 : 0));
        drune::systems::rumbler::quickRumble(256, 64, 0, 0, -1);
        cam::shake(512, 64);
        drune::audio::playSound(static_cast<uint16_t>(sfxShot + korri::utils::randomBelow(3)));
        state.reloadTimer = std::min<int64_t>((state.maxBullets - state.ammoCount) * 20, 75) + 25;
        --state.ammoCount;
        return;
    }
    if (state.willReloadShine) {
        gunfx::createReloadShine({0, 0});
        return;
    }
    if (state.ammoCount == 0 && state.reloadTimer % 8 == 0) {
        // Smoke from the empty barrel while it reloads, drifting off the gun.
        Vec2f p = {s.x + (state.aimOffset[0] + state.gunOffset.x) * 256,
                   s.y + (state.aimOffset[1] + state.gunOffset.y) * 256};
        if (state.aim == 1)
            p.y += 2 * 256;
        else if (state.aim == 2)
            p.y -= 2 * 256;
        else
            p.x -= 2 * 256 * forward();
        gunfx::puff(p);
    }
}

void updateSlash() {
    const uint8_t kind = state.animKind;
    const bool swing = kind == akSlash1 || kind == akSlash2;
    if (swing && state.anim.frame >= 2) {
        const int32_t target = held(gameinput::gkLeft) ? -512 : held(gameinput::gkRight) ? 512 : 0;
        state.vel.x = approach(state.vel.x, target, 42);
        state.vel.y = std::min(state.vel.y + 51, 1792);
    } else {
        state.vel.y = approach(state.vel.y, 0, 51);
    }
    if (swing) setRumble(static_cast<int32_t>(state.anim.frame) * (kind == akSlash1 ? 17 : 38), 25, 0);
    world::moveX(state.body, state.vel.x, world::cfSolid);
    world::moveY(state.body, state.vel.y, world::cfSolid | world::cfOneWay);
    state.center = bodyCenter(state.body);
    if (kind == akSlash1 && state.anim.frame <= 3) applyPattern(kFirstSlash, std::size(kFirstSlash));
    if (kind == akSlash2 && state.anim.frame <= 3) applyPattern(kSecondSlash, std::size(kSecondSlash));
    drune::anims::update(state.anim);
    if (kind == akSlash1 && hit(gameinput::gkShoot)) state.slashInputBuffer = 1;
    if (kind == akSlashEnd && held(gameinput::gkJump)) state.jumpInputBuffer = 3;
    if (!animEnded()) return;
    if (kind == akSlash1) {
        if (state.slashInputBuffer > 0) {
            restartAnim(akSlash2);
            doSlash2();
        } else {
            restartAnim(akSlashEnd);
        }
    } else if (kind == akSlash2) {
        restartAnim(akSlashEnd);
    } else {
        state.mode = pmNormal;
        state.invulnFlashTimer = 0;
    }
}

void updateDrilling() {
    state.aim = getDrillAim();
    const int32_t f = forward();
    switch (state.aim) {
        case 1:
            state.vel = {0, -1280};
            state.gunAff = kAffUp;
            break;
        case 2:
            state.vel = {0, 1024};
            state.gunAff = kAffDown;
            break;
        default:
            state.vel = {1024 * f, 0};
            state.gunAff = -1;
            break;
    }
    const Vec2f tip = getDrillTip();
    Actor* block = state.drillBlock.get();
    if (!block) {
        if (Actor* found = drillCollideActors(tip))
            state.drillBlock = actors::ActorRef(found);
        else
            state.mode = pmNormal;
        return;
    }
    drillRumble(192);
    if (!containsFixed(block, tip)) {
        drillHit(block, 2);
        if (Actor* next = drillCollideActors(tip)) {
            state.drillBlock = actors::ActorRef(next);
        } else {
            // Out of the block: the drill's speed carries on as a push, and a
            // drill going up keeps its whole rise.
            state.drillBlock = {};
            state.mode = pmNormal;
            state.knockbackVel = {state.vel.x / 2, state.vel.y * 3 / 2};
            if (state.vel.y < 0) {
                state.vel.y -= 32;
                state.maxHeightJumpForced = true;
            }
            return;
        }
    } else {
        drillHit(block, 1);
        if (world::state.globalTimer % 4 == 0) {
            const int32_t dx = korri::utils::randomBelow(7) - 3, dy = korri::utils::randomBelow(7) - 3;
            const Vec2f at = {tip.x + dx * 256, tip.y + dy * 256};
            const Vec2f v = {korri::utils::randomBelow(1025) - 512, korri::utils::randomBelow(513) - 1024};
            if (block->impl == spawnkinds::kindImpls[57])
                debris::createSmallShardrockDebris(at, v);
            else if (block->impl == spawnkinds::kindImpls[32])
                debris::createSmallObsidianDebris(at, v);
        }
    }
    state.body.x += state.vel.x;
    state.body.y += state.vel.y;
    cs::showDrill(1);
}

// ---------------------------------------------------------------- queries

int getAimDir() {
    const bool left = state.obj.attr1 & kHFlip;
    switch (state.aim) {
        case 1: return 2;
        case 2: return 6;
        case 3: return left ? 3 : 1;
        case 4: return left ? 5 : 7;
        default: return left ? 4 : 0;
    }
}

int32_t getChargeshotAffId() {
    const uint16_t frame = animGraphicFrame();
    const bool left = state.obj.attr1 & kHFlip;
    switch (gfx::gunDirs[frame < gfx::kPlayerSheetFrames ? frame : 0]) {
        case 1: return kAffUp;
        case 2: return kAffDown;
        case 3: return left ? kAffUpLeft : kAffUpRight;
        case 4: return left ? kAffDownLeft : kAffDownRight;
        default: return -1;
    }
}

void forceWeaponCooldown() {
    drune::audio::playSound(sfxEmptyClick);
    state.ammoCount = 0;
    state.gunCooldownTimer = 1;
}

Vec2f getDrillTip() {
    const Vec2f c = bodyCentreFixed();
    Vec2f tip = {c.x + (state.gunOffset.x + state.aimOffset[14] - 14) * 256,
                 c.y + (state.gunOffset.y + state.aimOffset[15] - 15) * 256};
    switch (state.aim) {
        case 1: tip.y -= 5 * 256; break;
        case 2:
            tip.x += 2 * 256 * forward();
            tip.y += 7 * 256;
            break;
        default: tip.x += 9 * 256 * forward(); break;
    }
    return tip;
}

uint8_t getDrillAim() {
    const Actor* block = state.drillBlock.get();
    if (!block || (state.aim != 3 && state.aim != 4)) return state.aim;
    // Along a diagonal the drill bores the way the block lies.
    const Vec2i b = centreOf(block), p = bodyCenter(state.body);
    const int32_t dx = b.x - p.x, dy = b.y - p.y;
    if (std::abs(dx) >= std::abs(dy)) return 0;
    return dy <= 0 ? 1 : 2;
}

Actor* drillCollideActors(Vec2f tip) {
    Actor* found = nullptr;
    bool struck = false;
    const Vec2i p = pixels(tip);
    const HitInfo drill = {actors::hkDrill, nullptr, 4, 0};
    for (Actor* a = actors::firstActor(); a; a = actors::nextActor(a)) {
        if (!a->impl) continue;
        if ((a->flags & actors::afDrillable) && containsFixed(a, tip)) found = a;
        if ((a->flags & actors::afDrillDamage) && state.drillDamageCooldown == 0) {
            const int32_t x = a->body.x >> 8, y = a->body.y >> 8;
            if (p.x >= x - 2 && p.x < x + a->body.w + 2 && p.y >= y - 2 && p.y < y + a->body.h + 2)
                struck |= !a->impl->hit || a->impl->hit(a, &drill) == 0;
        }
    }
    if (!struck) return found;
    cam::hitStop(3);
    const int32_t f = forward();
    switch (state.aim) {
        case 1: state.vel.y = 512; break;
        case 2:
        case 4:
            state.vel.y = -1024;
            state.drillHop = true;
            if (state.aim == 2) break;
            [[fallthrough]];
        default: state.knockbackVel.x = incBounded(state.knockbackVel.x, -704 * f, -1024, 1024); break;
    }
    state.drillDamageCooldown = 5;
    return found;
}

}  // namespace systems::player
