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
#include "systems/player/anyplayer.h"
#include "systems/player/weapons.h"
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

// Horizontal flip in the sprite's attr1. The functions that report the aim to other code read the
// facing from this bit, while the weapon steps use drawnHflip, so the two must agree.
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
// Indexed by weapon kind. modeChangeStep clamps the kind to 0-4 before reading this, so a further
// kind needs an entry here and a wider clamp there.
constexpr uint8_t kModeIcons[5] = {4, 6, 7, 5, 8};

// preAnim counts this down starting with the frame after the press is accepted, so the first slash
// lands seven frames later.
constexpr int64_t kSlashWindUp = 7;
// The press counts on its own frame and the eight after it, since preAnim lowers the buffer before
// testing it: 9 on the press, 1 eight frames later, then 0.
constexpr int64_t kSlashBuffer = 9;
constexpr int64_t kSlashDamage = 12;
constexpr int32_t kSlashLunge = 768;
constexpr uint16_t kWhite = 0x7FFF;

// 24.8 fixed point, so 6 pixels. From rest the pull grows 51, 118, 201, 300, 415 and then by 128 a
// frame, reaching this limit on the 14th frame, when boring begins.
constexpr int32_t kFullSuck = 1536;
constexpr int64_t kDrillWinddown = 10;

// The slash's reach, pixels from the body centre facing right (x0, y0, x1, y1).
struct Box {
    int32_t x0, y0, x1, y1;
};
// The boxes of a pattern meet or overlap vertically, so no target slips between them. The first
// slash covers 39 pixels above the centre to 5 below and reaches 49 ahead; the second covers 27
// above to 14 below and reaches 55 ahead.
constexpr Box kFirstSlash[] = {{-6, -39, 38, -32}, {-11, -34, 45, -25}, {-14, -26, 49, -14}, {-13, -14, 46, -2},
                               {-1, -2, 39, 5}};
constexpr Box kSecondSlash[] = {{-3, -9, 55, 14}, {-3, -18, 51, -9}, {-6, -27, 41, -18}};

bool confiscated() { return savedata::sav.prisonDayFlags & kConfiscated; }
int32_t sign(int64_t v) { return (v > 0) - (v < 0); }
Vec2f pixels(Vec2f p) { return {p.x >> 8, p.y >> 8}; }

Vec2i centreOf(const Actor* a) { return {(a->body.x >> 8) + a->body.w / 2, (a->body.y >> 8) + a->body.h / 2}; }
Vec2f centreFixedOf(const Actor* a) { return {a->body.x + a->body.w * 128, a->body.y + a->body.h * 128}; }
// The left and top edges count as inside, the right and bottom edges as outside, so a point on the
// border of two adjoining blocks belongs to one of them.
bool containsFixed(const Actor* a, Vec2f p) {
    return p.x >= a->body.x && p.x < a->body.x + a->body.w * 256 && p.y >= a->body.y && p.y < a->body.y + a->body.h * 256;
}
bool solidAt(Vec2f p) { return world::collidePointFixed(p) & world::cfSolid; }

// Does nothing while a toast is scheduled, so repeated refused shots don't pile up messages.
void noAmmoToast() {
    if (!toasts::hasScheduledToast())
        toasts::showToast(kNoAmmoToastTime, drune::translations::getText(txtNoAmmo), false, kWeaponToastTag, 0);
}

// Falls back to frame 0 when no animation is set or the number lies beyond the sheet, because the
// result indexes the gunOffsets and gunDirs tables directly.
uint16_t graphicFrame(const State& p) {
    const uint16_t frame = p.anim.anim ? drune::anims::frameNumber(drune::anims::currentEntry(p.anim)) : 0;
    return frame < gfx::kPlayerSheetFrames ? frame : 0;
}

// One player's weapons for one step.
struct Arms {
    // Arms holds just these two references and is built anew for one step, so nothing may be kept
    // in it between steps. What lasts from frame to frame lives in the record or in the Gun that
    // ops.gun returns.
    State& p;
    const WeaponOps& ops;

    bool held(GameKey k) const { return playerinput::kIsDown(k, ops.input); }
    bool hit(GameKey k) const { return playerinput::kHit(k, ops.input); }
    bool released(GameKey k) const { return playerinput::kReleased(k, ops.input); }
    bool inputLocked() const { return playerinput::inputLock > 0 || playerinput::mpInputLocked(ops.input); }
    bool taken() const { return ops.confiscation && confiscated(); }
    bool shieldUp() const { return p.hasShield && p.shieldRegenTimer == 0; }
    int forward() const { return p.drawnHflip ? -1 : 1; }
    cs::Gun& gun() const { return ops.gun(p); }
    uint8_t charge() const { return gun().chargeShotState; }
    bool drillChosen() const { return ops.kind(p) == kDrillMode; }

    // The sprite's top-left as the weapons measure it: the body centre less
    // 16 pixels each way (24.8).
    Vec2f spriteOrigin() const {
        const Body& b = p.body;
        return {b.x + b.w * 128 - 16 * 256, b.y + b.h * 128 - 16 * 256};
    }
    Vec2f bodyCentreFixed() const { return {p.body.x + p.body.w * 128, p.body.y + p.body.h * 128}; }

    void quickRumble(int32_t strength, int32_t decay, int64_t hold) const {
        drune::systems::rumbler::quickRumble(strength, decay, hold, 0, ops.rumblePlayer);
    }

    // ------------------------------------------------------------ the gun

    // Which way this frame's shot flies and how its sprites turn.
    void chooseShotDirection() {
        if (p.mode == pmHeld || p.mode == pmLaunched) {
            // Held or thrown up, the gun points up whatever the keys say.
            p.aim = 1;
            // Replaces the facing preAnim has just copied from hflip. The flip bit is set along
            // with it, so the drawn sprite and the weapon offsets face the same way; hflip itself
            // is left alone.
            p.drawnHflip = true;
            p.obj.attr1 |= kHFlip;
            p.gunAff = kAffUp;
            p.bulletVel = {0, -kShotSpeed};
            return;
        }
        const bool left = p.drawnHflip;
        const int32_t f = left ? -1 : 1;
        // Running, a diagonal shot flies flatter unless a steep slope tilts
        // the runner against it.
        const bool flat = p.hmoving && p.hmovingTilt != (left ? 1 : -1);
        switch (p.aim) {
            case 1:
                p.bulletVel = {0, -kShotSpeed};
                p.gunAff = kAffUp;
                break;
            case 2:
                p.bulletVel = {0, kShotSpeed};
                p.gunAff = kAffDown;
                break;
            case 3:
                // The flat shot rises about 31 degrees instead of 45 at nearly the same speed:
                // (1280, 768) is about 5.8 pixels a frame and (1024, 1024) about 5.7.
                p.bulletVel = flat ? Vec2f{1280 * f, -768} : Vec2f{1024 * f, -1024};
                p.gunAff = left ? kAffUpLeft : kAffUpRight;
                break;
            case 4:
                p.bulletVel = flat ? Vec2f{1280 * f, 768} : Vec2f{1024 * f, 1024};
                p.gunAff = left ? kAffDownLeft : kAffDownRight;
                break;
            default:
                p.bulletVel = {kShotSpeed * f, 0};
                // -1 means no rotation matrix. Code that draws the shot's effects tests gunAff >=
                // 0 and otherwise passes a plain left or right flip.
                p.gunAff = -1;
                break;
        }
    }

    // Holding the charge key moves state 1 into charging. State 3, still charging, is cancelled
    // when the key is let go, the gun is away, a reload is running or the drill is selected. State
    // 4 is touched by neither branch, so a finished charge outlasts the key and waits for postAnim
    // to fire it.
    void chargeStep() {
        const uint8_t c = charge();
        if (c == 0 || confiscated()) return;
        const bool canCharge = held(gameinput::gkCharge) && p.animSet != asNoGun && p.reloadTimer <= 0;
        if (canCharge) {
            if (c == 1) ops.beginCharge(p);
            else if (c == 3 && drillChosen()) ops.cancelCharge(p);
        } else if (c == 3) {
            ops.cancelCharge(p);
        }
    }

    void modeChangeStep() {
        if (!released(gameinput::gkWeaponSwitch) || !ops.mayChangeKind(p)) return;
        if (cs::isPlayingDrillSound(gun())) cs::endDrillSound(gun());
        if (taken()) {
            noAmmoToast();
            return;
        }
        // The charge state is read before the change, because changing the kind may alter it and
        // the test below needs to know whether a finished charge was given up.
        const uint8_t before = charge();
        ops.changeKind(p);
        const int kind = std::clamp<int>(ops.kind(p), 0, 4);
        // The mode names must be consecutive texts in the order of the kinds, since the kind is
        // added to the first one's number.
        toasts::showToast(kModeToastTime, drune::translations::getText(static_cast<uint16_t>(txtCmObsidian + kind)),
                          false, kWeaponToastTag, kModeIcons[kind]);
        drune::audio::playSound(sfxReloading, 2048);
        // Giving up a finished charge costs the magazine. Clearing the cooldown keeps reloadStep,
        // which runs next, from playing the empty click a second time; with no reload under way it
        // starts a full one in the same frame.
        if (before == 4) {
            drune::audio::playSound(sfxEmptyClick);
            p.ammoCount = 0;
            p.gunCooldownTimer = 0;
        }
    }

    void reloadStep() {
        // The click comes as the cooldown after the last shot runs out. An ordinary shot sets a
        // reload of at most 100, and this test sees it four frames lower when the cooldown of 5
        // reaches 0, so 96 still passes. A longer reload that is above 96 at that point stays
        // silent.
        if (p.gunCooldownTimer > 0 && --p.gunCooldownTimer == 0 && p.ammoCount == 0 && p.reloadTimer <= 96)
            drune::audio::playSound(sfxEmptyClick);
        if (p.reloadTimer > 0) {
            --p.reloadTimer;
            // With the drill selected the magazine refills without sounds or shine.
            if (charge() != 0 && drillChosen()) {
                if (p.reloadTimer == 0) p.ammoCount = p.maxBullets;
                return;
            }
            if (p.reloadTimer == 8 && p.ammoCount == 0) drune::audio::playSound(sfxReloading);
            if (p.reloadTimer == 0) {
                // A magazine topped up part-way gets a sound, one refilled from empty gets the
                // shine, which postAnim draws in this frame. ammoCount must be tested before it is
                // refilled below. If a shot leaves in this same frame, postAnim returns before the
                // shine.
                if (p.ammoCount > 0)
                    drune::audio::playSound(sfxReloaded);
                else
                    p.willReloadShine = true;
                p.ammoCount = p.maxBullets;
            }
        } else if (p.ammoCount < p.maxBullets) {
            p.ammoCount = 0;
            p.reloadTimer = kFullReload;
        }
    }

    // A shot asked for this frame: one per press, or one every 8 frames
    // while held with rapid fire.
    bool shotRequested() {
        // After an automatic shot the timer runs from 7 to 0 over seven frames and the eighth
        // fires. While the key is up the timer stays at 7, so a new press fires at once through
        // hit and the first automatic shot follows seven frames later. Fresh presses in between
        // also fire, without restarting the timer.
        if (ops.autoFire(p) && held(gameinput::gkShoot) && p.ammoCount > 0) {
            if (p.rapidFireTimer > 0) {
                --p.rapidFireTimer;
                return hit(gameinput::gkShoot);
            }
            p.rapidFireTimer = 7;
            return true;
        }
        p.rapidFireTimer = 7;
        return hit(gameinput::gkShoot);
    }

    // The muzzle's pixel point: where the gun is in the frame, the aim's
    // muzzle offset and one frame of the shot.
    Vec2i muzzlePoint() const {
        const Vec2f s = pixels(spriteOrigin());
        return {s.x + p.gunOffset.x + p.aimOffset[2] + (p.bulletVel.x >> 8),
                s.y + p.gunOffset.y + p.aimOffset[3] + (p.bulletVel.y >> 8)};
    }

    // An accepted shot just raises willShoot here; postAnim makes the bullet and spends the
    // ammunition once the frame's gun position is known. A refused shot is shown and heard
    // straight away.
    void firingStep() {
        if (!shotRequested()) return;
        if (p.ammoCount > 0 && !taken()) {
            p.willShoot = true;
            return;
        }
        drune::audio::playSound(sfxDenied);
        if (p.gunAff >= 0)
            gunfx::muzzleEmpty(muzzlePoint(), gunfx::Affine{p.gunAff});
        else
            gunfx::muzzleEmpty(muzzlePoint(), static_cast<uint8_t>(p.drawnHflip ? 1 : 0));
        if (taken()) noAmmoToast();
    }

    // ------------------------------------------------------------ the slash

    // Marks what a pattern reaches (once a slash), then hits what it marked.
    void applyPattern(const Box* boxes, int count) {
        namespace pool = systems::actors;
        const Vec2i c = bodyCenter(p.body);
        for (int i = 0; i < count; ++i) {
            Box b = boxes[i];
            // Facing left, the box is mirrored about the centre and its ends change places, so x0
            // stays the smaller: -6 to 38 becomes -38 to 6.
            if (p.hflip) b = {-boxes[i].x1, b.y0, -boxes[i].x0, b.y1};
            const int64_t x0 = c.x + b.x0, y0 = c.y + b.y0, x1 = c.x + b.x1, y1 = c.y + b.y1;
            for (Actor* a = pool::firstActor(); a; a = pool::nextActor(a)) {
                // afSlashed stays set for the whole slash, so an actor covered by several boxes,
                // or by the same box on later frames, is hit once. afSlashPending lasts until the
                // second loop. Keeping the loops apart means that no hit handler runs while the
                // boxes are still being tested.
                if (!a->impl || !(a->flags & pool::afSlashable) || (a->flags & pool::afSlashed)) continue;
                const int64_t ax = a->body.x >> 8, ay = a->body.y >> 8;
                if (ax < x1 && x0 < ax + a->body.w && ay < y1 && y0 < ay + a->body.h)
                    a->flags |= pool::afSlashed | pool::afSlashPending;
            }
        }
        bool any = false;
        const HitInfo slash = {actors::hkSlash, nullptr, kSlashDamage, ops.id};
        for (Actor* a = pool::firstActor(); a; a = pool::nextActor(a)) {
            if (!a->impl || !(a->flags & pool::afSlashPending)) continue;
            a->flags &= ~pool::afSlashPending;
            if (a->impl->hit) a->impl->hit(a, &slash);
            any = true;
        }
        // The pause and the rumble come once per call, however many actors were hit.
        if (any) {
            cam::hitStop(5);
            quickRumble(256, 64, 5);
        }
    }

    static void clearSlashMarks() {
        for (Actor* a = actors::firstActor(); a; a = actors::nextActor(a)) a->flags &= ~actors::afSlashed;
    }

    // Common start of both slashes: the shield is spent for `regen`, the lunge of 3 pixels a frame
    // follows hflip, and the pattern is applied at once. The old marks must be cleared before
    // that, or the second slash would pass over whatever the first had hit.
    void startSlash(int64_t regen, uint16_t sound, uint16_t arc, int32_t velY, const Box* pattern, int count) {
        p.shieldRegenTimer = regen;
        p.invulnTimer = 40;
        p.invulnFlashTimer = -1;
        drune::audio::playSound(sound);
        gunfx::createMSlash(ops.id, arc);
        p.vel = {p.hflip ? -kSlashLunge : kSlashLunge, velY};
        clearSlashMarks();
        applyPattern(pattern, count);
    }

    void doSlash1() {
        // Keeps an upward speed of up to 4 pixels a frame and stops a fall: -1500 becomes -1024,
        // -300 stays and 700 becomes 0.
        startSlash(50, sfxSlash1, gfx::animSlashArc1, std::clamp(p.vel.y, -1024, 0), kFirstSlash,
                   std::size(kFirstSlash));
    }
    void doSlash2() { startSlash(60, sfxSlash2, gfx::animSlashArc2, 0, kSecondSlash, std::size(kSecondSlash)); }

    // ------------------------------------------------------------ the drill

    void drillHit(Actor* block, int64_t damage) const {
        // Damage 0 still calls the block's handler, which is how updateDrillAttachment tells a
        // block that the drill has hold of it. While boring, drilling sends 1 a frame, and 2 when
        // the tip leaves the block.
        if (!block->impl->hit) return;
        const HitInfo h = {actors::hkDrill, nullptr, damage, ops.id};
        block->impl->hit(block, &h);
    }

    void drillRumble(int32_t extra) {
        cs::Gun& g = gun();
        const int64_t t = ++g.drillRumbleTimer;
        // The strength swings along the sine table; the index wraps after 65536 / 3000 steps, so
        // one swing takes about 22 frames. `extra` raises the whole wave.
        drune::systems::rumbler::setRumble(g.rumble, (sin_lut[((t * 3000) >> 7) & 511] >> 6) + extra, 12, 0, 0);
    }

    // The drill's sound follows what its tip is in: the loop of the style
    // takes over from the other loop once that has run a while, or from
    // the end sound of a loop that stopped.
    void drillSound() {
        cs::Gun& g = gun();
        cs::SoundEffect& s = g.soundEffect;
        const uint16_t loop = kStartLoopSfx[g.drillSoundStyle ? 1 : 0];
        auto startLoop = [&s, loop] {
            drune::audio::cancel(s.handle);
            s = {1, loop, drune::audio::playSoundRaw(loop)};
        };
        if (cs::isPlayingDrillSound(g)) {
            // A loop must have run past 21 frames before the other may replace it, so a tip
            // flickering between rock and air doesn't restart the sound each frame.
            if (s.frames > 21 && s.id != loop) startLoop();
            return;
        }
        // Reached when no loop is playing. An end sound still running is cut off before the new
        // loop, and drillRate goes back to 1024; switching from one loop to the other above leaves
        // the rate as it is.
        if (s.frames != 0 && (s.id == sfxDrillEndIdle || s.id == sfxDrillEndRock)) drune::audio::cancel(s.handle);
        startLoop();
        g.drillRate = 1024;
    }

    void drillEffects(Vec2f tip, bool solidTip) {
        gun().drillSoundStyle = solidTip ? 1 : 0;
        // Sparks come on every second frame and fly back from the drill and up. Facing right, vx
        // lies between -1024 and -512 and vy between -1280 and -768.
        if (solidTip && (world::state.globalTimer & 1) == 0) {
            const int32_t dx = korri::utils::randomBelow(7) - 3, dy = korri::utils::randomBelow(7) - 3;
            const int32_t vx = korri::utils::randomBelow(513) - 256 - 768 * forward();
            const int32_t vy = korri::utils::randomBelow(513) - 1280;
            debris::createSparkDebris({tip.x + dx * 256, tip.y + dy * 256}, {vx, vy});
        }
        drillSound();
        drillRumble(p.drillSuck > 0 ? 192 : solidTip ? 128 : 64);
    }

    // The second probe of the attachment, by aim: back from the tip and a
    // little off it, so it lands in the surface the drill is pressed against.
    Vec2i secondProbeOffset(uint8_t aim) const {
        const int32_t back = -forward();
        switch (aim) {
            case 1: return {2 * back, 1};
            case 2: return {0, -1};
            case 3: return {5 * back, 1};
            case 4: return {5 * back, -1};
            default: return {3 * back, 0};
        }
    }

    // Works in three stages: find the solid cell the drill is pressed against, choose or drop the
    // block to bore into, then move the body. Without a block the body is drawn flush to the
    // surface. With one it is pulled in a little further each frame until the pull is full and
    // pmDrilling takes over.
    void updateDrillAttachment() {
        Vec2f tip = getDrillTip(p);
        const world::CellFlags tipFlags = world::collidePointFixed(tip);
        const bool solidTip = tipFlags & world::cfSolid;
        if ((tipFlags & world::cfLiquid) && !p.ride && !p.onFloor) p.aim = 0;
        const uint8_t aim = p.aim;

        // Where the body would sit flush against the surface.
        const Vec2i off = secondProbeOffset(aim);
        const Vec2f probe = {tip.x + off.x * 256, tip.y + off.y * 256};
        Vec2f snap = probe;
        bool snapped = false;
        {
            // Shifting by 12 drops the 8 fraction bits and divides by 16, giving the cell of 16
            // pixels the probe is in.
            const int64_t cx = probe.x >> 12, cy = probe.y >> 12;
            const world::CellKind k = world::cellAt(cx, cy);
            const world::CellFlags f = world::cellFlags[k];
            // Slopes are accepted only when aiming down. If the cell doesn't qualify, snap stays
            // equal to the probe, so the distances worked out from it below are zero.
            if ((f & world::cfSolid) && (aim == 2 || !(f & world::cfSlope))) {
                const world::PixelRect r = world::getCellHitbox(cx, cy, probe.x >> 8, k);
                // The surface is the side of the cell that faces the player: its right side when
                // facing left, its bottom when aiming up and its top when aiming down.
                snap.x = static_cast<int32_t>((p.drawnHflip ? r.right : r.left) * 256);
                if (aim == 1 || aim == 3) snap.y = static_cast<int32_t>(r.bottom * 256);
                if (aim == 2 || aim == 4) snap.y = static_cast<int32_t>(r.top * 256);
                snapped = true;
            }
        }

        const bool shoot = held(gameinput::gkShoot);
        if (shoot) {
            // The collision call comes before the countdown because it strikes only at cooldown 0
            // and then sets 5. Lowered to 4 in the same frame, it is 0 again four frames later, so
            // a held drill strikes every fifth frame.
            Actor* found = drillCollideActors(p, ops, tip);
            if (p.drillDamageCooldown > 0) --p.drillDamageCooldown;
            // A block already held is kept even if the tip now finds another one. It is let go
            // when the tip finds nothing drillable or Shoot is released.
            if (!p.drillBlock && found)
                p.drillBlock = actors::ActorRef(found);
            else if (p.drillBlock && !found)
                p.drillBlock = {};
        } else {
            if (p.drillDamageCooldown > 0) --p.drillDamageCooldown;
            p.drillBlock = {};
        }

        Actor* block = p.drillBlock.get();
        if (!block) {
            // The pull starts over whenever there is no block, so each new hold builds up from
            // nothing.
            p.drillSuck = 0;
            p.drillSuckSpeed = 51;
            if (!inputLocked() && snapped) {
                if (aim == 0 || aim == 3 || aim == 4) {
                    // A diagonal drill also needs a solid point 3 pixels below the probe when
                    // aiming up, or 5 above it when aiming down. That shows a wall running on
                    // beside the drill and not just a corner or an edge.
                    const bool surface = aim == 0 || solidAt({probe.x, probe.y + (aim == 3 ? 3 : -5) * 256});
                    if (surface) {
                        // The correction is held to 2 pixels a frame, and the sideways speed is
                        // taken off it before being cleared. With the surface 3 pixels to the
                        // right and a speed of 256, the move is 512 - 256 = 256, one pixel.
                        world::moveX(p.body, std::clamp(snap.x - probe.x, -512, 512) - p.vel.x, world::cfSolid);
                        p.vel.x = 0;
                    }
                } else if (!p.ride && !held(gameinput::gkLook)) {
                    world::moveY(p.body, std::clamp(snap.y - probe.y, -512, 512), world::cfSolid | world::cfOneWay);
                    p.vel.y = 0;
                }
            }
            if (shoot) {
                p.drillWinddown = kDrillWinddown;
                ops.showDrill(p, 1);
                // The sound and rumble run while Shoot is held. After release the drill stays
                // drawn for ten frames of wind-down; then it is hidden, a loop still playing is
                // ended and the rumble's wave starts from its beginning next time.
                drillEffects(tip, solidTip);
            } else if (p.drillWinddown > 0) {
                --p.drillWinddown;
                ops.showDrill(p, 1);
            } else {
                ops.showDrill(p, 0);
                if (cs::isPlayingDrillSound(gun())) cs::endDrillSound(gun());
                gun().drillRumbleTimer = 0;
            }
            return;
        }

        p.drillSuck = std::min(p.drillSuck + p.drillSuckSpeed, kFullSuck);
        p.drillSuckSpeed = approach(p.drillSuckSpeed, 128, 16);
        // Turns a diagonal aim into up, down or forward according to where the block lies, so the
        // pull below works along a single axis.
        const uint8_t drillAim = getDrillAim(p);
        const Vec2f c = centreFixedOf(block);
        int32_t dx = 0, dy = 0;
        switch (drillAim) {
            case 2:
                p.vel = {0, 0};
                dx = std::clamp(c.x - tip.x, -256, 256);
                // Aims to put the probe drillSuck deeper than the surface, at no more than one
                // pixel a frame. With the probe flush and a pull of 300 the move is 256. Across
                // the pull, dx lines the tip up with the block's centre.
                dy = std::clamp(snap.y - (probe.y - p.drillSuck), -256, 256);
                break;
            case 1:
                p.vel = {0, -51};
                dx = std::clamp(c.x - tip.x, -256, 256);
                dy = std::clamp(snap.y - (probe.y + p.drillSuck), -256, 256);
                break;
            default: {
                p.vel = {0, -51};
                // The pull goes to the side the block's centre is on; when it is level with the
                // probe the sign is 0 and the facing decides.
                const int32_t toward = sign(c.x - probe.x) ? sign(c.x - probe.x) : forward();
                dy = std::clamp(c.y + 2 * 256 - probe.y, -256, 256);
                dx = std::clamp(snap.x - (probe.x - toward * p.drillSuck), -256, 256);
                break;
            }
        }
        world::moveX(p.body, dx, world::cfSolid);
        world::moveY(p.body, dy, world::cfSolid | world::cfOneWay);
        p.aim = drillAim;
        if (p.drillSuck >= kFullSuck) p.mode = pmDrilling;
        drillHit(block, 0);
        p.drillWinddown = kDrillWinddown;
        ops.showDrill(p, 1);
        if (shoot) drillEffects(tip, solidTip);
    }

    // ------------------------------------------------------------ per frame

    void preAnim() {
        // The order matters. The shot direction comes first because a refused shot draws its
        // muzzle effect from it. A mode change comes before the reload, so a magazine emptied
        // there starts reloading at once, and the reload comes before firing, so one that fills in
        // this frame can shoot in this frame.
        p.willShoot = p.willReloadShine = false;
        p.drawnHflip = p.hflip;
        p.bulletVel = {};
        chooseShotDirection();
        chargeStep();
        modeChangeStep();
        reloadStep();

        // A slash asked for: held for a few frames, so a press just before
        // the shield is back still slashes. With the gun the press also
        // shoots, and the refusal is heard all the same.
        if (p.slashInputBuffer > 0) --p.slashInputBuffer;
        // A press is taken only when none is waiting. The refusal sounds above 8 because a
        // regeneration timer at 8, if it drops by one a frame, reaches 0 while the buffer still
        // holds 1.
        if (p.slashInputBuffer == 0 && ops.sword(p) && hit(gameinput::gkShoot)) {
            p.slashInputBuffer = kSlashBuffer;
            if (!p.hasShield || p.shieldRegenTimer > 8) drune::audio::playSound(sfxDenied);
        }

        if (p.mode == pmSlashWindUp) {
            if (p.preSlashTimer > 0) --p.preSlashTimer;
            if (p.preSlashTimer == 0) {
                p.mode = pmSlashing;
                doSlash1();
            }
            return;
        }
        if (p.animSet == asNoGun) {
            // The shield has to be up, since the slash spends it. The timers set here only cover
            // the wind-up: when it ends, doSlash1 replaces 90 with 50 for the shield and 99 with
            // 40 for the invulnerability.
            if (ops.sword(p) && p.slashInputBuffer > 0 && shieldUp() && p.mode != pmSlashing) {
                p.mode = pmSlashWindUp;
                p.slashInputBuffer = 0;
                p.preSlashTimer = kSlashWindUp;
                drune::anims::restart(p.shieldAnim, &zudoAnimData[gfx::animShieldRetract]);
                p.shieldRegenTimer = 90;
                p.invulnTimer = 99;
                p.invulnFlashTimer = -1;
                const FadeFields fade = ops.fade(p);
                fade.color = kWhite;
                fade.alpha = 153;
                fade.target = 0;
                fade.speed = 16;
            }
            return;
        }
        const uint8_t c = charge();
        // A selected drill takes the place of shooting altogether, and state 3 holds back ordinary
        // shots while the gun charges. States 1 and 4 go on to firingStep.
        if (c != 0) {
            if (drillChosen()) {
                updateDrillAttachment();
                return;
            }
            if (c == 3) return;
        }
        firingStep();
    }

    void offsets() {
        // An entry of (-1, -1) marks a frame drawn without a gun. With keepsGunOffset the last
        // real offset is kept for such frames; without it the entry is used as it is.
        const int8_t* g = gfx::gunOffsets[graphicFrame(p)];
        const bool none = g[0] == -1 && g[1] == -1;
        p.hideReady = none;
        // Mirrors the offset within a sprite 32 pixels wide: 10 becomes 22 when facing left.
        if (!none || !ops.keepsGunOffset) p.gunOffset = {p.drawnHflip ? 32 - g[0] : g[0], g[1]};
        // Two rows per aim, right then left: aim 3 facing left gives row 7. The remainder keeps an
        // aim beyond 4 inside the table.
        const int32_t* row = aimOffsets[(p.aim % 5) * 2 + (p.drawnHflip ? 1 : 0)];
        std::copy(row, row + 16, p.aimOffset);
    }

    void postAnim() {
        const Vec2f s = spriteOrigin();
        const Vec2f v = pixels(p.bulletVel);
        if (p.willShoot) {
            Vec2f at = {s.x + (p.aimOffset[0] + p.gunOffset.x + v.x) * 256,
                        s.y + (p.aimOffset[1] + p.gunOffset.y + v.y) * 256};
            Vec2f shot = p.bulletVel;
            // In free fall the bullet takes on the player's vertical speed less one pixel a frame,
            // and the start point loses its vertical step. A level shot from a player falling at
            // 1024 gets a vertical speed of 768.
            if (p.flags & pfFreeFall) {
                at.y -= v.y * 256;
                shot.y = p.bulletVel.y + p.vel.y - 256;
            }
            p.gunCooldownTimer = 5;
            ops.shotFired(p);
            // A charged shot uses up the whole magazine and starts a full reload, whatever was
            // left, and returns before the ordinary bullet is made.
            if (charge() == 4) {
                ops.fireCharge(p, at, shot, p.gunAff);
                if (ops.kind(p) != kHyperBeamMode) quickRumble(256, 51, 5);
                // Pushes back at about 40 percent of the shot's sideways speed: 1024 to the right
                // gives -408. A shot straight up or down gives none.
                p.recoil = -p.bulletVel.x * 102 / 256;
                // Reduces each axis to -1, 0 or 1, opposite to the shot; a component smaller than
                // 256 comes out as 0.
                cam::bounceAmount = {-std::clamp(p.bulletVel.x, -256, 256) / 256,
                                     -std::clamp(p.bulletVel.y, -256, 256) / 256};
                cam::bounceFrame = 0;
                cam::shake(768, 64);
                p.ammoCount = 0;
                p.reloadTimer = kFullReload;
                return;
            }
            ::actors::bullet::fire(at, shot, p.gunAff, false, ops.id, 0);
            if (p.gunAff >= 0)
                gunfx::muzzle(muzzlePoint(), gunfx::Affine{p.gunAff});
            else
                gunfx::muzzle(muzzlePoint(), static_cast<uint8_t>(p.drawnHflip ? 1 : 0));
            quickRumble(256, 64, 0);
            cam::shake(512, 64);
            drune::audio::playSound(static_cast<uint16_t>(sfxShot + korri::utils::randomBelow(3)));
            // Worked out before the shot is counted, so the wait grows with the shots already
            // missing: with 5 bullets, 25 frames after the first, 65 after the third and 100 after
            // the fifth. Each shot restarts the wait, so the gun refills once firing pauses.
            p.reloadTimer = std::min<int64_t>((p.maxBullets - p.ammoCount) * 20, 75) + 25;
            --p.ammoCount;
            return;
        }
        if (p.willReloadShine) {
            gunfx::createMReloadShine(ops.id, {0, 0});
            return;
        }
        // A puff every 8 frames of the reload, started 2 pixels back from the barrel's end along
        // the aim.
        if (p.ammoCount == 0 && p.reloadTimer % 8 == 0) {
            // Smoke from the empty barrel while it reloads, drifting off the gun.
            Vec2f at = {s.x + (p.aimOffset[0] + p.gunOffset.x) * 256, s.y + (p.aimOffset[1] + p.gunOffset.y) * 256};
            if (p.aim == 1)
                at.y += 2 * 256;
            else if (p.aim == 2)
                at.y -= 2 * 256;
            else
                at.x -= 2 * 256 * forward();
            gunfx::createMPuff(ops.rumblePlayer, at);
        }
    }

    void slash() {
        const uint8_t kind = p.animKind;
        const bool swing = kind == akSlash1 || kind == akSlash2;
        // From the third frame of a swing the player can steer, Left winning over Right, and falls
        // at up to 7 pixels a frame. Before that, and in the ending, the vertical speed fades
        // towards 0 and the sideways speed is kept.
        if (swing && p.anim.frame >= 2) {
            const int32_t target = held(gameinput::gkLeft) ? -512 : held(gameinput::gkRight) ? 512 : 0;
            p.vel.x = approach(p.vel.x, target, 42);
            p.vel.y = std::min(p.vel.y + 51, 1792);
        } else {
            p.vel.y = approach(p.vel.y, 0, 51);
        }
        if (swing)
            drune::systems::rumbler::setRumble(p.rumble,
                                               static_cast<int32_t>(p.anim.frame) * (kind == akSlash1 ? 17 : 38), 25,
                                               0, 0);
        world::moveX(p.body, p.vel.x, world::cfSolid);
        world::moveY(p.body, p.vel.y, world::cfSolid | world::cfOneWay);
        p.center = bodyCenter(p.body);
        // The pattern is applied again at the body's new place while the swing is on its first
        // four frames, so targets the lunge runs into are hit too; the marks keep earlier ones
        // from being hit twice.
        if (kind == akSlash1 && p.anim.frame <= 3) applyPattern(kFirstSlash, std::size(kFirstSlash));
        if (kind == akSlash2 && p.anim.frame <= 3) applyPattern(kSecondSlash, std::size(kSecondSlash));
        drune::anims::update(p.anim);
        if (kind == akSlash1 && hit(gameinput::gkShoot)) p.slashInputBuffer = 1;
        if (kind == akSlashEnd && held(gameinput::gkJump)) p.jumpInputBuffer = 3;
        if (!animEnded(p)) return;
        // A press waiting at the end of the first swing leads to the second, otherwise to the
        // ending. The second swing leads to the ending as well, and only the ending returns to
        // normal mode.
        if (kind == akSlash1) {
            if (p.slashInputBuffer > 0) {
                restartAnim(p, akSlash2);
                doSlash2();
            } else {
                restartAnim(p, akSlashEnd);
            }
        } else if (kind == akSlash2) {
            restartAnim(p, akSlashEnd);
        } else {
            p.mode = pmNormal;
            p.invulnFlashTimer = 0;
        }
    }

    void drilling() {
        // The aim is reduced to one axis before the speed is chosen, because boring goes straight:
        // 5 pixels a frame upwards, 4 down or sideways.
        p.aim = getDrillAim(p);
        const int32_t f = forward();
        switch (p.aim) {
            case 1:
                p.vel = {0, -1280};
                p.gunAff = kAffUp;
                break;
            case 2:
                p.vel = {0, 1024};
                p.gunAff = kAffDown;
                break;
            default:
                p.vel = {1024 * f, 0};
                p.gunAff = -1;
                break;
        }
        const Vec2f tip = getDrillTip(p);
        Actor* block = p.drillBlock.get();
        if (!block) {
            // The held block no longer exists. If the tip is in another one, boring goes on from
            // the next frame; otherwise the mode ends. Either way the body stays put for this
            // frame.
            if (Actor* found = drillCollideActors(p, ops, tip))
                p.drillBlock = actors::ActorRef(found);
            else
                p.mode = pmNormal;
            return;
        }
        drillRumble(192);
        if (!containsFixed(block, tip)) {
            drillHit(block, 2);
            // Adjoining blocks are bored through in one go: the next becomes the held block and
            // the movement below continues without leaving the mode.
            if (Actor* next = drillCollideActors(p, ops, tip)) {
                p.drillBlock = actors::ActorRef(next);
            } else {
                // Out of the block: the drill's speed carries on as a push,
                // and a drill going up keeps its whole rise.
                p.drillBlock = {};
                p.mode = pmNormal;
                // Half the sideways speed and one and a half times the vertical speed go into the
                // push: 1024 sideways gives 512, and -1280 upwards gives -1920, on top of the
                // speed that is kept.
                p.knockbackVel = {p.vel.x / 2, p.vel.y * 3 / 2};
                if (p.vel.y < 0) {
                    p.vel.y -= 32;
                    p.maxHeightJumpForced = true;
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
        // The body is moved directly and not through moveX and moveY, because it has to pass
        // through the solid block it is boring into.
        p.body.x += p.vel.x;
        p.body.y += p.vel.y;
        ops.showDrill(p, 1);
    }
};

// ---------------------------------------------------------------- the single player's

bool owns(uint16_t bit) { return savedata::sav.upgradeBits & bit; }

// Binds the shared weapon code to the single player's saved upgrades, gun and screen fade. The
// record passed in is ignored, as these calls work on module state; the overloads without a
// WeaponOps pair this table with `state`.
const WeaponOps kSingle = {
    .input = 0,
    .id = 0,
    .rumblePlayer = -1,
    .confiscation = true,
    .keepsGunOffset = false,
    .sword = [](State&) { return owns(kLaserBlade); },
    .autoFire = [](State&) { return owns(kRapidFire); },
    .fade =
        [](State&) {
            playerpalettes::State& f = playerpalettes::state;
            return FadeFields{f.playerFadeColor, f.playerFadeAlpha, f.playerFadeTarget, f.playerFadeSpeed};
        },
    .gun = [](State&) -> cs::Gun& { return cs::state; },
    .kind = [](State&) { return cs::selectedMode(); },
    .beginCharge = [](State&) { cs::beginChargeShot(); },
    .cancelCharge = [](State&) { cs::cancelChargeShot(); },
    .mayChangeKind = [](State&) { return cs::canChangeMode() && !systems::radialmenu::radialMenuShown(); },
    .changeKind = [](State&) { cs::changeMode(); },
    .fireCharge = [](State&, Vec2f at, Vec2f v, int32_t aff) { cs::fire(at, v, aff); },
    .showDrill = [](State&, int style) { cs::showDrill(style); },
    .shotFired = [](State&) {},
};

}  // namespace

// ---------------------------------------------------------------- on any record

void updateWeaponPreAnim(State& p, const WeaponOps& ops) { Arms{p, ops}.preAnim(); }
void updateWeaponOffsets(State& p, const WeaponOps& ops) { Arms{p, ops}.offsets(); }
void updateWeaponPostAnim(State& p, const WeaponOps& ops) { Arms{p, ops}.postAnim(); }
void updateSlash(State& p, const WeaponOps& ops) { Arms{p, ops}.slash(); }
void updateDrilling(State& p, const WeaponOps& ops) { Arms{p, ops}.drilling(); }

// Goes by the gun's direction in the frame being drawn and not by p.aim, so the matrix matches the
// picture even where the two differ.
int32_t getChargeshotAffId(const State& p) {
    const bool left = p.obj.attr1 & kHFlip;
    switch (gfx::gunDirs[graphicFrame(p)]) {
        case 1: return kAffUp;
        case 2: return kAffDown;
        case 3: return left ? kAffUpLeft : kAffUpRight;
        case 4: return left ? kAffDownLeft : kAffDownRight;
        default: return -1;
    }
}

// Relies on gunOffset and aimOffset as the offsets step filled them. Facing right and aiming
// forward with a gun offset of (20, 16), the tip is 20 + 1 - 14 + 9 = 16 pixels right of the body
// centre and 16 - 2 - 15 = -1, one pixel above it.
Vec2f getDrillTip(const State& p) {
    const Vec2f c = {p.body.x + p.body.w * 128, p.body.y + p.body.h * 128};
    const int32_t forward = p.drawnHflip ? -1 : 1;
    Vec2f tip = {c.x + (p.gunOffset.x + p.aimOffset[14] - 14) * 256, c.y + (p.gunOffset.y + p.aimOffset[15] - 15) * 256};
    switch (p.aim) {
        case 1: tip.y -= 5 * 256; break;
        case 2:
            tip.x += 2 * 256 * forward;
            tip.y += 7 * 256;
            break;
        default: tip.x += 9 * 256 * forward; break;
    }
    return tip;
}

uint8_t getDrillAim(const State& p) {
    const Actor* block = p.drillBlock.get();
    if (!block || (p.aim != 3 && p.aim != 4)) return p.aim;
    // Along a diagonal the drill bores the way the block lies.
    const Vec2i b = centreOf(block), c = bodyCenter(p.body);
    const int32_t dx = b.x - c.x, dy = b.y - c.y;
    // The larger distance decides, and a tie goes forward. A block 10 pixels to the side and 14
    // above gives 1, up; 14 to the side and 10 above gives 0.
    if (std::abs(dx) >= std::abs(dy)) return 0;
    return dy <= 0 ? 1 : 2;
}

// Does two separate jobs in one pass. It returns the drillable actor that contains the tip, the
// last in the list if there are several, and it strikes the damageable actors near the tip,
// bouncing the player off. A strike doesn't change what is returned.
Actor* drillCollideActors(State& p, const WeaponOps& ops, Vec2f tip) {
    Actor* found = nullptr;
    bool struck = false;
    const Vec2i px = pixels(tip);
    const HitInfo drill = {actors::hkDrill, nullptr, 4, ops.id};
    for (Actor* a = actors::firstActor(); a; a = actors::nextActor(a)) {
        if (!a->impl) continue;
        if ((a->flags & actors::afDrillable) && containsFixed(a, tip)) found = a;
        if ((a->flags & actors::afDrillDamage) && p.drillDamageCooldown == 0) {
            const int32_t x = a->body.x >> 8, y = a->body.y >> 8;
            // The tip strikes within 2 pixels outside the body as well. An actor counts as struck
            // when it has no hit handler or its handler returns 0.
            if (px.x >= x - 2 && px.x < x + a->body.w + 2 && px.y >= y - 2 && px.y < y + a->body.h + 2)
                struck |= !a->impl->hit || a->impl->hit(a, &drill) == 0;
        }
    }
    if (!struck) return found;
    cam::hitStop(3);
    const int32_t f = p.drawnHflip ? -1 : 1;
    // The bounce goes against the aim: down from a strike above, a hop from one below, back from
    // one ahead. Diagonally down does both, falling through to the sideways push, which is bounded
    // at 1024 either way so that repeated strikes can't build up without end.
    switch (p.aim) {
        case 1: p.vel.y = 512; break;
        case 2:
        case 4:
            p.vel.y = -1024;
            p.drillHop = true;
            if (p.aim == 2) break;
            [[fallthrough]];
        default: p.knockbackVel.x = incBounded(p.knockbackVel.x, -704 * f, -1024, 1024); break;
    }
    p.drillDamageCooldown = 5;
    return found;
}

// ---------------------------------------------------------------- the single player

void updateWeaponPreAnim() { updateWeaponPreAnim(state, kSingle); }
void updateWeaponOffsets() { updateWeaponOffsets(state, kSingle); }
void updateWeaponPostAnim() { updateWeaponPostAnim(state, kSingle); }
void updateSlash() { updateSlash(state, kSingle); }
void updateDrilling() { updateDrilling(state, kSingle); }

// Numbers the directions in eighths of a turn, counter-clockwise from right: 0 right, 2 up, 4
// left, 6 down, with the diagonals between them.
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

int32_t getChargeshotAffId() { return getChargeshotAffId(state); }

// Empties the gun from outside the weapon steps. The next reloadStep finds the magazine short and,
// if no reload is running, begins a full one.
void forceWeaponCooldown() {
    drune::audio::playSound(sfxEmptyClick);
    state.ammoCount = 0;
    state.gunCooldownTimer = 1;
}

Vec2f getDrillTip() { return getDrillTip(state); }
uint8_t getDrillAim() { return getDrillAim(state); }
Actor* drillCollideActors(Vec2f tip) { return drillCollideActors(state, kSingle, tip); }

}  // namespace systems::player
