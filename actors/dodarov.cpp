/*
 * Moves, animates and draws the shrunken player figure and the peas it shoots. Each playing frame
 * starts from the owner's position and speed, applies keys, gravity and collisions, and writes
 * floor, jump and spike results back to the owner's record. The single-player actor and the
 * two-player one share these figure functions, which reach the player through an Owner. Figures
 * and peas each count as a user of one system holding the pea's tile and palette, so an acquire
 * must be matched by a release; the last release closes it. Peas then fly, strike, reflect and end
 * by themselves.
 */
#include "actors/dodarov.h"

#include "actors/bullet.h"
#include "actors/multiplayer/mdodarov.h"

#include <algorithm>
#include <cstdlib>

#include "drune/audio.h"
#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "gameinput.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/objframes.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/kit/sin_lut.h"
#include "korri/modules.h"
#include "korri/utils.h"
#include "systems/cutscene.h"
#include "systems/gunfx.h"
#include "systems/player.h"
#include "systems/player/links.h"
#include "systems/player/formparts.h"
#include "systems/player/motion.h"
#include "systems/player/scripted.h"
#include "systems/playerinput.h"
#include "systems/world.h"
#include "wendle/vecutils.h"

namespace actors::dodarov {

constinit DodarovState state;

namespace {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
namespace world = systems::world;
namespace pl = systems::player;
using drune::types::Body;
using drune::types::Vec2i;
using gameinput::GameKey;
using systems::actors::dataOf;

constexpr uint8_t kLayer = 155;
constexpr uint8_t kSystemOrder = 95;
constexpr int32_t kBodyW = 10, kBodyH = 12;
// Speeds are in 1/256 pixel a frame. Gravity of 25 uses up 665 in about 26 frames, so a jump not
// cut short rises about 33 pixels.
constexpr int32_t kJumpSpeed = -665;
constexpr int32_t kMaxFall = 1280;
constexpr int32_t kGravity = 25;
constexpr int32_t kWalkSpeed = 384;
constexpr int32_t kWalkStep = 32;
constexpr int32_t kPeaSpeed = 1024;
constexpr uint8_t kShotCooldown = 7;
constexpr uint8_t kReloadTime = 15;
constexpr uint32_t kPriorityMask = 3u << 11;
constexpr uint32_t kFlipX = 1u << 12;
constexpr uint32_t kAffine = 1u << 8;
constexpr uint32_t kDoubleSize = 1u << 9;

enum Sfx : uint16_t {
    sfxPeaA = 29, sfxPeaB = 30, sfxPeaWall = 31, sfxEmpty = 72, sfxReloaded = 74, sfxReloadShine = 75,
    sfxLand = 83, sfxJump = 130, sfxDoorBump = 133,
};

// Animation ids by kind, set 0 / set 1 (0: none).
constexpr uint16_t kAnims[10][2] = {
    {gfx::animMiniRun, gfx::animMiniRunBare},
    {gfx::animMiniIdle, gfx::animMiniIdleBare},
    {gfx::animMiniTurn, gfx::animMiniTurn},
    {0, 0},
    {gfx::animMiniRiseStart, gfx::animMiniRiseStartBare},
    {gfx::animMiniRise, gfx::animMiniRiseBare},
    {gfx::animMiniFallStart, gfx::animMiniFallStartBare},
    {gfx::animMiniFall, gfx::animMiniFallBare},
    {gfx::animMiniLand, gfx::animMiniLandBare},
    {gfx::animMiniDoor, gfx::animMiniDoorBare},
};
// Pixels by frame of the door animation, negative being up: the hop begins at frame 4, peaks at 15
// pixels on frame 6 and settles at 5 from frame 9, the frames where updateFigureImpl plays its
// sounds.
constexpr int32_t kDoorLift[12] = {0, 0, 0, 0, -5, -10, -15, -13, -10, -5, -5, -5};

const gfx::GfxData& pea() { return gfx::staticGfxData[gfx::gfxMiniPea]; }
gfx::PalUsage* usageOf(uint16_t graphic) { return &gfx::palUsages[gfx::staticGfxData[graphic].paletteId]; }
gfx::PalUsage* peaUsage() { return &gfx::palUsages[pea().paletteId]; }

// ---- the system

void takeSystemResources(DodarovSys* sys) {
    const gfx::GfxData& g = pea();
    gfx::acquireObjPal(peaUsage(), gfx::paletteColours(g), gfx::colourCountOf(g));
    sys->tile = tiles::allocObjTiles(1, 0);
    // A newly allocated tile does not hold the pea yet, so a resume needs the copy as much as the
    // first opening does. The copy itself waits for sysDraw.
    sys->needsUpload = true;
}

void giveSystemResources(DodarovSys* sys) {
    if (sys->tile >= 0) tiles::freeObjTiles(sys->tile);
    sys->tile = -1;
    gfx::releaseObjPal(peaUsage());
}

void sysDraw(drune::systems::System* s) {
    auto* sys = static_cast<DodarovSys*>(s);
    if (!sys->needsUpload || sys->tile < 0) return;
    gfx::copyObjFrame(pea(), 0, sys->tile);
    sys->needsUpload = false;
}

void sysUpdate(drune::systems::System*) { countDownSmall(state.dodaRovwellTimer); }

void sysClose(drune::systems::System* s) {
    giveSystemResources(static_cast<DodarovSys*>(s));
    s->procs = nullptr;
    // The shared pointer is cleared only if it still names this system, so that a closing system
    // cannot drop another one.
    if (state.dodarovSys == s) state.dodarovSys = nullptr;
}

void sysSuspend(drune::systems::System* s) { giveSystemResources(static_cast<DodarovSys*>(s)); }
void sysResume(drune::systems::System* s) {
    s->order = kSystemOrder;
    takeSystemResources(static_cast<DodarovSys*>(s));
}
const char* sysName() { return "dodarovSys"; }

constexpr drune::systems::SystemProcs dodarovSys_Procs = {
    .draw = sysDraw,
    .update = sysUpdate,
    .close = sysClose,
    .suspend = sysSuspend,
    .resume = sysResume,
    .getName = sysName,
};

// ---- the mini form

Dodarov& mini(Actor* a) { return figureOf(a); }

// Kind 3 has no animation and falls back to the idle of set 0. A kind of 10 or more would run past
// the table, so it is read as idle of the given set.
const drune::anims::AnimData* animOf(uint8_t kind, uint8_t set) {
    const uint16_t id = kAnims[kind < 10 ? kind : static_cast<uint8_t>(makIdle)][set & 1];
    return &zudoAnimData[id ? id : gfx::animMiniIdle];
}

void startAnim(Dodarov& d) {
    d.anim = {animOf(d.animKind, d.animSet), 0, 0};
    // The timer must be loaded from the first entry here, since the state above starts it at 0 and
    // the first frame would lose its duration.
    d.anim.timer = drune::anims::duration(drune::anims::currentEntry(d.anim));
}

// Does nothing when the kind is already playing, which lets animate ask for the same kind frame
// after frame without restarting it. To restart a kind on purpose, call startAnim.
void changeAnim(Dodarov& d, uint8_t kind) {
    if (d.animKind == kind) return;
    d.animKind = kind;
    startAnim(d);
}

const char* getName() { return "Dodarov"; }

void create(Actor* a, uint32_t param) {
    systems::actors::startData<Dodarov>(a);
    startFigure(a, param, gfx::gfxMiniForm);
    Dodarov& d = mini(a);
    d.animSet = pl::state.animSet == pl::asNoJet ? 1 : 0;
    // startFigure has already started the animation with set 0, so it is started again now that
    // the set is known.
    startAnim(d);
    takePalette(d, gfx::gfxMiniForm);
    state.curDodarov = systems::actors::ActorRef(a);
    state.dodaRovwellTimer = kMiniFrames;
}

void destroy(Actor* a) {
    freeTiles(mini(a));
    releasePalette(mini(a));
    if (state.curDodarov.get() == a) state.curDodarov = {};
    releaseDodarovSystem();
}

void suspend(Actor* a) { suspendFigure(mini(a)); }
void resume(Actor* a) { resumeFigure(mini(a)); }

// The cells of the row just above the body.
world::CellFlags rowAbove(const Body& b) {
    // A strip one pixel high, directly above the body's top edge and as wide as the body.
    const int64_t x = b.x >> 8, y = (b.y >> 8) - 1;
    return world::getRectCellFlags({x, y, x + b.w, y + 1});
}

// Gives back one pea every 16 frames: the timer runs from 15 to 0, and the frame after that adds
// the pea. A shot sets the timer to 15 again, so steady fire holds the reload off. Filling the
// magazine shows the shine if it had run empty since the last shine, and otherwise just plays the
// reload sound.
void updateMagazine(Actor* a, Dodarov& d) {
    if (d.ammo < kMaxAmmo) {
        if (d.reloadTimer > 0) {
            --d.reloadTimer;
        } else {
            ++d.ammo;
            if (d.ammo < kMaxAmmo) {
                d.reloadTimer = kReloadTime;
            } else if (d.shinePending) {
                d.shinePending = false;
                systems::gunfx::createReloadShine({(a->body.x >> 8) + kBodyW / 2, (a->body.y >> 8) + kBodyH / 2});
                drune::audio::playSound(sfxReloadShine);
            } else {
                drune::audio::playSound(sfxReloaded);
            }
            d.clicked = false;
        }
    }
}

// With the key held, shots come 8 frames apart, because the cooldown of 7 uses up the frames
// between. That is shorter than the 16 frames a pea needs to return, so five shots at frames 0, 8,
// 16, 24 and 32 empty the magazine. At frame 48 updateMagazine, which runs first, adds a pea that
// is fired in the same frame.
void shoot(Actor* a, Dodarov& d, const Owner& o) {
    if (d.shotCooldown > 0) {
        --d.shotCooldown;
        return;
    }
    if (!systems::playerinput::kIsDown(gameinput::gkShoot, o.input)) return;
    if (d.ammo == 0) {
        if (!d.clicked) drune::audio::playSound(sfxEmpty);
        d.clicked = true;
        d.shinePending = true;
        return;
    }
    --d.ammo;
    if (d.ammo == 0) d.shinePending = true;
    d.shotCooldown = kShotCooldown;
    d.reloadTimer = kReloadTime;
    const bool left = facingLeft(a);
    // Half the body in 1/256 pixel: a size times 256 / 2 is the size times 128.
    const Vec2f centre = {a->body.x + kBodyW * 128, a->body.y + kBodyH * 128};
    fireMiniBullet({centre.x + (left ? -5 * 256 : 256), centre.y}, {left ? -kPeaSpeed : kPeaSpeed, 0}, o.playerIndex);
    drune::audio::playSound(korri::utils::randomBelow(2) ? sfxPeaB : sfxPeaA);
}

// Picks the animation from the movement just made. A turn plays to its end before anything else
// may replace it. In the air a speed of 0 or less counts as rising, and each start animation runs
// once before its follow-up.
void animate(Dodarov& d) {
    if (d.animKind == makTurn && !drune::anims::ended(d.anim)) return;
    if (!d.onFloor) {
        if (d.vel.y < 1) {
            if (d.animKind != makRiseStart && d.animKind != makRise) changeAnim(d, makRiseStart);
            else if (d.animKind == makRiseStart && drune::anims::ended(d.anim)) changeAnim(d, makRise);
        } else {
            if (d.animKind != makFallStart && d.animKind != makFall) changeAnim(d, makFallStart);
            else if (d.animKind == makFallStart && drune::anims::ended(d.anim)) changeAnim(d, makFall);
        }
        return;
    }
    // The landing plays only out of makFall, so a short drop that ends during makFallStart goes
    // straight to run or idle.
    if (!d.wasOnFloor && d.animKind == makFall) {
        changeAnim(d, makLand);
        drune::audio::playSound(sfxLand);
        return;
    }
    // The landing holds off run and idle until it ends, but leaving the floor breaks it, as the
    // airborne branch has already returned by here.
    if (d.animKind == makLand && !drune::anims::ended(d.anim)) return;
    changeAnim(d, std::abs(d.vel.x) > 64 ? makRun : makIdle);
}

void play(Actor* a, Dodarov& d, const Owner& o) {
    pl::State& p = o.p;
    const auto held = [&o](GameKey k) { return systems::playerinput::kIsDown(k, o.input); };
    // The owner's record is the source for position and speed, so changes made to it since the
    // last frame are kept.
    a->body.x = p.body.x;
    a->body.y = p.body.y;
    d.vel = p.vel;

    // These flags describe the surroundings before the move. The conveyor, slope and spike checks
    // further down still use them after the body has moved.
    const auto [collideLeft, collideRight, footLeft, footRight] = pl::probeAround(a->body, 384, kBodyW, kBodyH, d.vel.y);

    d.wasOnFloor = d.onFloor;
    d.onFloor = p.onFloor;
    // Nothing in this function takes the permission back except a jump, so walking off a ledge
    // does not by itself cost the jump.
    if (d.onFloor) p.canJump = true;

    if (o.takeForcedTurn(p)) {
        if (facingLeft(a)) faceRight(a); else faceLeft(a);
    }
    if (systems::playerinput::kHit(gameinput::gkJump, o.input) && p.canJump) {
        drune::audio::playSound(sfxJump);
        d.vel.y = kJumpSpeed;
        p.canJump = false;
        d.onFloor = false;
    }
    const int64_t forced = o.forceRun;
    // Left is tested first and wins a conflict, whether it comes from the key or from a forced
    // run. From rest, steps of 32 reach the full 384 in 12 frames.
    if (held(gameinput::gkLeft) || forced < 0) {
        d.vel.x = pl::approach(d.vel.x, -kWalkSpeed, kWalkStep);
        faceLeft(a);
    } else if (held(gameinput::gkRight) || forced > 0) {
        d.vel.x = pl::approach(d.vel.x, kWalkSpeed, kWalkStep);
        faceRight(a);
    } else {
        d.vel.x = pl::approach(d.vel.x, 0, kWalkStep);
    }
    updateMagazine(a, d);
    shoot(a, d, o);
    if (d.blinkTimer > 0) --d.blinkTimer;

    // Letting go of jump while rising halves the upward speed, which makes low hops possible: -400
    // becomes -200, then -175 after gravity. A launched player is left out so that the release
    // cannot cut the launch short.
    if (systems::playerinput::kReleased(gameinput::gkJump, o.input) && d.vel.y < 0 && p.mode != pl::pmLaunched) d.vel.y /= 2;
    d.vel.y = std::min(d.vel.y + kGravity, kMaxFall);
    Vec2f& kb = p.knockbackVel;
    kb.y = pl::trimKnockback(kb.y, d.vel.y, kJumpSpeed, kMaxFall);

    const world::ConveyorPush push = world::getConveyorVel(footLeft, footRight);
    pl::pushKnockback(kb.x, push.push);

    // Knockback is kept apart from the figure's own speed and joined to it just for the move, so
    // walking and gravity do not wear it down.
    const int32_t dx = kb.x + d.vel.x, dy = kb.y + d.vel.y;
    const auto [mx, my] = pl::moveBody(a->body, dx, dy);

    if (my & (world::cfSolid | world::cfOneWay)) {
        // The total movement decides between ceiling and floor, not the figure's own speed,
        // because knockback can carry it up while its own speed points down.
        if (dy < 0) {
            const world::CellFlags above = rowAbove(a->body);
            if (above & world::cfSolid) {
                // A solid ceiling slows the rise instead of stopping it: this 76 and the one below
                // it turn -300 into -148 in one frame.
                d.vel.y += 76;
                if ((above & world::cfHurtsAbove) && o.damageable(p)) p.hitSpikesFromBelow = true;
            }
            if (d.vel.y < 0) d.vel.y += 76;
        } else if ((footLeft | footRight) & world::cfSlope) {
            // On a slope a downward speed equal to the full walking speed is kept, so the figure
            // is pressed on to the slope in the next frame too. A flat floor sets it to 0.
            d.vel.y = 384;
            d.onFloor = true;
        } else {
            d.onFloor = true;
            d.vel.y = 0;
            if (((footLeft | footRight) & world::cfHurtsBelowFeet) && o.damageable(p)) p.hitFeetOnSpikes = true;
        }
    }
    const world::CellFlags ahead = d.vel.x > 0 ? collideRight : d.vel.x < 0 ? collideLeft : 0;
    // Walking into a slope costs speed each frame: 384 becomes 384 * 216 / 256 = 324, or 312 on a
    // steep one.
    if (ahead & world::cfSlope) d.vel.x = d.vel.x * ((ahead & world::cfSteepSlope) ? 208 : 216) / 256;
    if (mx & world::cfSolid) d.vel.x = 0;

    kb.x = pl::approach(kb.x, 0, 8);
    kb.y = pl::approach(kb.y, 0, 16);
    // On the floor this comes on top of the step of 8 above, so sideways knockback fades by 24 a
    // frame there: 240 lasts 10 frames on the floor and 30 in the air.
    if (d.onFloor) kb.x = pl::approach(kb.x, 0, 16);
    p.onFloor = d.onFloor;
    animate(d);
}

void updateFigureImpl(Actor* a, const Owner& o) {
    Dodarov& d = mini(a);
    switch (d.state) {
        case msAppearing:
            // Appearing takes 4 frames of waiting and 16 of sinking, and the last one switches to
            // msPlaying.
            if (d.introTimer > 0) {
                --d.introTimer;
            } else if (d.sinkTimer > 0) {
                // Steps 15 down to 9 lower a figure that began on the floor by 7 pixels in all,
                // one a frame.
                if (d.startedOnFloor && d.sinkTimer >= 9 && d.sinkTimer <= 15) a->body.y += 256;
                if (--d.sinkTimer == 0) d.state = msPlaying;
            }
            break;
        case msPlaying: play(a, d, o); break;
        case msDying:
            // The 16-bit angle wraps round by itself, so the spin can go on without limit. The
            // movement below has no collision test, and the body passes through the level.
            d.angle = static_cast<uint16_t>(d.angle + (facingLeft(a) ? 3000 : -3000));
            d.vel.y += 32;
            d.vel.x = pl::approach(d.vel.x, 0, 4);
            a->body.x += d.vel.x;
            a->body.y += d.vel.y;
            break;
        case msDisappearing:
            if (d.introTimer > 0) {
                --d.introTimer;
            } else if (d.sinkTimer > 0) {
                // Steps 16 down to 9 raise a figure on the floor by 8 pixels. At 0 the state stays
                // msDisappearing, and nothing in this function removes the actor.
                if (d.onFloor && d.sinkTimer >= 9 && d.sinkTimer <= 16) a->body.y -= 256;
                --d.sinkTimer;
            }
            d.blinkTimer = 0;
            break;
        case msEnteringDoor: {
            o.p.drawOffset.y = doorOffset(a);
            // Acts just when a frame begins; a frame lasts several updates, and the sounds and the
            // camera bounce would otherwise repeat.
            if (drune::anims::frameStarts(d.anim)) {
                if (d.anim.frame == 4) drune::audio::playSound(sfxJump);
                if (d.anim.frame == 9) {
                    drune::systems::camera::bounceAmount = {0, 1};
                    drune::systems::camera::bounceFrame = 0;
                    drune::audio::playSound(sfxDoorBump);
                }
            }
            if (drune::anims::ended(d.anim)) a->flags |= systems::actors::afNoDraw;
            break;
        }
        default: break;
    }
    // A finished door animation is not advanced further, so it stays ended and the figure stays
    // hidden.
    if (d.state != msEnteringDoor || !drune::anims::ended(d.anim)) drune::anims::update(d.anim);
    pl::setPriority(d.obj.attr2, pl::layerPriority(d.obj.attr2, o.p.flags));
}

void drawFigureImpl(Actor* a, const pl::State& owner) {
    Dodarov& d = mini(a);
    // Bit 1 of the timer hides the figure for two frames out of four: at 3 and 2 it is hidden, at
    // 5 and 4 it shows.
    if (d.blinkTimer & 2) return;
    const auto& camera = drune::systems::camera::cameraOffset;
    const int32_t cx = ((a->body.x + kBodyW * 128) >> 8) - camera.x + owner.drawOffset.x;
    const int32_t cy = ((a->body.y + kBodyH * 128) >> 8) - camera.y + owner.drawOffset.y;
    const bool dying = d.state == msDying;
    // Half the size of the drawn box: 16 x 16 normally, 32 x 32 while it spins.
    const int32_t margin = dying ? 16 : 8;
    if (cx < -margin || cx > 320 + margin || cy < -margin || cy > 180 + margin) return;
    if (drune::objs::objNum <= 0 || d.tile < 0) return;
    // Tested before a sprite entry is allocated, so a missing matrix does not use one up.
    if (dying && drune::objs::objAffCount >= drune::objs::kFreeAffines) return;
    const gfx::GfxData& g = gfx::staticGfxData[d.sheet];
    const uint16_t frame = drune::anims::frameNumber(drune::anims::currentEntry(d.anim));
    korri::utils::memcpy32(tiles::objTileMem(d.tile), gfx::frameWords(g, frame), g.frameSize);
    OBJ_ATTR& e = korri::kit::oamMem()[drune::objs::objAlloc()];
    if (dying) {
        const int64_t m = drune::objs::objAffAlloc();
        OBJ_AFFINE& mat = korri::kit::affineMem()[m];
        const uint32_t turn = static_cast<uint16_t>(-d.angle);
        const int32_t c = korri::kit::lu_cos(turn) >> 4, s = korri::kit::lu_sin(turn) >> 4;
        mat.pa = static_cast<int16_t>(c);
        mat.pb = static_cast<int16_t>(-s);
        mat.pc = static_cast<int16_t>(s);
        mat.pd = static_cast<int16_t>(c);
        // Double size keeps the corners while it turns: the box is 32 x 32 around the centre.
        e.attr0 = static_cast<uint32_t>((cy - 16) & 0xFFFF) << 16 | kAffine | kDoubleSize;
        // The matrix number starts at bit 8, and from 16 upward it reaches the flip bit (16 << 8
        // is 1 << 12). So only the size bits are kept, and a dying figure is not mirrored.
        e.attr1 = static_cast<uint32_t>((cx - 16) & 0xFFFF) << 16 | (d.obj.attr1 & 0xC000u) | static_cast<uint32_t>(m) << 8;
    } else {
        // The sprite is 16 high and the body 12. Starting 10 above the centre puts the sprite's
        // bottom 6 below it, level with the feet.
        e.attr0 = static_cast<uint32_t>((cy - 10) & 0xFFFF) << 16 | (d.obj.attr0 & 0xFFFF);
        e.attr1 = static_cast<uint32_t>((cx - 8) & 0xFFFF) << 16 | (d.obj.attr1 & 0xFFFF);
    }
    e.attr2 = d.obj.attr2;
}


bool singleTurn(pl::State&) { return pl::links::takeForcedTurn(); }
bool singleDamageable(pl::State&) { return pl::isDamageable(); }

void update(Actor* a) {
    // While the flag is set a timer of 50 is lifted to 180 and one of 300 is left alone, so the
    // player does not grow back the moment the flag clears.
    if (pl::state.flags & pl::pfNoGrowBack)
        state.dodaRovwellTimer = std::max(state.dodaRovwellTimer, kMiniHoldFrames);
    updateFigureImpl(a, {pl::state, 0, 0, pl::scripted.forceRun, singleTurn, singleDamageable});
}

void draw(Actor* a) { drawFigureImpl(a, pl::state); }
// ---- the pea

constexpr int64_t kPeaDeflectCooldown = 5;
constexpr int64_t kEatenTime = 40;
constexpr int64_t kDamage = 2;
constexpr uint32_t kIgnored = 1, kDeflected = 4, kKeepsVerticalSpeed = 8;

MiniBullet& peaOf(Actor* a) { return dataOf<MiniBullet>(a); }

Vec2i peaCentre(const Actor* a) { return {(a->body.x >> 8) + 1, (a->body.y >> 8) + 1}; }

void orientPea(MiniBullet& b) {
    if (b.vel.x < 0) b.obj.attr1 |= kFlipX; else b.obj.attr1 &= ~kFlipX;
}

const char* peaName() { return "MiniBullet"; }
void peaCreate(Actor* a, uint32_t) {
    // Each pea is a user of its own, so the shared tile and palette outlive the figure while its
    // peas are still flying.
    acquireDodarovSystem();
    systems::actors::startData<MiniBullet>(a);
}
void peaDestroy(Actor*) { releaseDodarovSystem(); }

// Puts the effect on the side the pea came from: the right bound when it flies left, the left
// bound otherwise. Without sideways speed it goes 14 pixels above the centre if rising, else 15
// below.
void peaImpact(Actor* a, const MiniBullet& b, int32_t left, int32_t right) {
    const Vec2i c = peaCentre(a);
    if (b.vel.x == 0)
        systems::gunfx::createAffineBulletImpactEffect({c.x, b.vel.y < 0 ? c.y - 14 : c.y + 15}, b.vel.y < 0 ? 0 : 1);
    else
        systems::gunfx::createBulletImpactEffect({b.vel.x < 0 ? right : left, c.y + 2}, b.vel.x < 0 ? 1 : 0);
}

// The hit of the pea on `target`: 0 ignored, 1 absorbed, 2 deflected.
int strike(Actor* a, MiniBullet& b, Actor* target) {
    const systems::actors::HitInfo info = {
        static_cast<uint8_t>(b.playerIndex < 0 ? systems::actors::hkOwnerlessShot : systems::actors::hkShot), a,
        kDamage, b.playerIndex};
    const uint32_t result = target->impl->hit(target, &info);
    if (result & kIgnored) return 0;
    // An armoured target deflects the pea even if its hit result does not say so.
    if (!(result & kDeflected) && !(target->flags & systems::actors::afArmoured)) return 1;
    // The cooldown keeps the pea from striking the same target again while it is still leaving its
    // body.
    b.cooldown = kPeaDeflectCooldown;
    b.vel.x = -b.vel.x;
    // The five random values give -5 to -1 pixels a frame, so a deflected pea always flies
    // upwards.
    if (!(result & kKeepsVerticalSpeed)) b.vel.y = (korri::utils::randomBelow(5) - 5) * 256;
    orientPea(b);
    drune::systems::camera::hitStop(3);
    drune::audio::playSound(korri::utils::randomBelow(2) ? sfxPeaB : sfxPeaA);
    return 2;
}

// Bodies that merely touch at an edge do not overlap, as the comparisons are strict.
bool overlaps(const Body& p, const Body& t) {
    return p.x < t.x + t.w * 256 && t.x < p.x + p.w * 256 && p.y < t.y + t.h * 256 && t.y < p.y + p.h * 256;
}

void peaUpdate(Actor* a) {
    MiniBullet& b = peaOf(a);
    // An eaten pea stands still while the cooldown counts its time inside. Then it comes out the
    // way it came, with a cooldown of 7 so that it is not eaten again or striking at once.
    if (b.eaten) {
        if (b.cooldown <= 0) {
            b.eaten = false;
            b.vel.x = -b.vel.x;
            b.cooldown = 7;
            orientPea(b);
        } else {
            --b.cooldown;
        }
        return;
    }
    if (b.cooldown > 0) --b.cooldown;
    a->body.x += b.vel.x;
    a->body.y += b.vel.y;

    bool absorbed = false;
    int32_t left = peaCentre(a).x, right = left;
    for (Actor* t = systems::actors::firstActor(); t; t = systems::actors::nextActor(t)) {
        // The cooldown is tested again for each actor because a deflection inside the loop sets
        // it, and that ends the striking for this frame. An absorbed pea goes on and hits all the
        // targets it overlaps.
        if (t == a || !t->impl || !t->impl->hit || !(t->flags & systems::actors::afShootable) || b.cooldown != 0)
            continue;
        if (!overlaps(a->body, t->body)) continue;
        const int r = strike(a, b, t);
        if (r == 1) {
            absorbed = true;
            // The bounds grow to take in each target that absorbed the pea, 13 pixels beyond the
            // edges, for a single effect after the loop.
            left = std::min(left, static_cast<int32_t>(a->body.x >> 8) - 13);
            right = std::max(right, static_cast<int32_t>((t->body.x >> 8) + t->body.w) + 13);
        }
    }
    if (absorbed) {
        peaImpact(a, b, left, right);
        systems::actors::destroyActor(a);
        return;
    }
    const int32_t sx = (a->body.x >> 8) - drune::systems::camera::cameraOffset.x;
    if (sx < -98 || sx > 320 + 102) {
        systems::actors::destroyActor(a);
        return;
    }
    const world::CellFlags f = world::collide(a->body);
    if (!(f & (world::cfSolid | world::cfReflector))) return;
    if (!(f & world::cfReflector)) {
        const int32_t px = a->body.x >> 8, py = a->body.y >> 8;
        Body before = a->body;
        // Undoing just the vertical step shows what was hit. If the spot is still solid, the
        // sideways move ran into a wall; if not, it was a floor or ceiling.
        before.y -= b.vel.y;
        if (world::collide(before) & world::cfSolid) {
            // Lines the effect up 16 pixels out from the wall's face. Flying left to 45 in a cell
            // that ends at 48 gives (55 & ~15) + 16 = 64; flying right to 49 in a cell that starts
            // at 48 gives (43 >> 4) * 16 = 32.
            const int32_t edge = b.vel.x < 0 ? ((px + 10) & ~15) + 16 : ((px - 6) >> 4) * 16;
            systems::gunfx::createBulletImpactEffect({edge, py + 2}, b.vel.x < 0 ? 1 : 0);
        } else {
            peaImpact(a, b, px, px);
        }
        drune::audio::playSound(sfxPeaWall);
        systems::actors::destroyActor(a);
        return;
    }
    // A pea still inside the reflector it just bounced off must not be turned round again.
    if (b.cooldown != 0) return;
    Body before = a->body;
    before.y -= b.vel.y;
    b.vel = ::actors::bullet::reflectShot(a, b.vel, f, b.vel.x != 0 ? world::collide(before) : 0);
    b.cooldown = kPeaDeflectCooldown;
    orientPea(b);
}

void peaDraw(Actor* a) {
    const MiniBullet& b = peaOf(a);
    if (b.eaten || !state.dodarovSys || drune::objs::objNum <= 0) return;
    const auto& camera = drune::systems::camera::cameraOffset;
    // The body is 2 x 2 in the middle of an 8 x 8 sprite, hence the 3 pixels.
    const int32_t x = (a->body.x >> 8) - camera.x - 3, y = (a->body.y >> 8) - camera.y - 3;
    if (x < -8 || x >= 320 || y < -8 || y >= 180) return;
    OBJ_ATTR& e = korri::kit::oamMem()[drune::objs::objAlloc()];
    e.attr0 = static_cast<uint32_t>(y & 0xFFFF) << 16;
    e.attr1 = static_cast<uint32_t>(x & 0xFFFF) << 16 | (b.obj.attr1 & kFlipX);
    // The tile number is read from the system at each draw, since a suspend and resume may have
    // given it another tile.
    e.attr2 = (b.obj.attr2 & ~0x3FFu) | static_cast<uint32_t>(state.dodarovSys->tile);
}

// Answers only a meeting with another shot. If the source can be hit, the pea strikes it and ends
// only when absorbed; ignored or deflected, it flies on and 0 is returned. A source that cannot be
// hit ends the pea directly.
uint32_t peaHit(Actor* a, const systems::actors::HitInfo* info) {
    if (info->kind != systems::actors::hkMeetsShot) return 0;
    MiniBullet& b = peaOf(a);
    Actor* source = info->source;
    const int32_t c = peaCentre(a).x;
    if (source && source->impl && source->impl->hit) {
        if (b.cooldown != 0 || strike(a, b, source) != 1) return 0;
        peaImpact(a, b, c - 13, static_cast<int32_t>((source->body.x >> 8) + source->body.w) + 13);
    } else {
        peaImpact(a, b, c, c);
    }
    systems::actors::destroyActor(a);
    return 2;
}

void moduleInit() { state = {}; }
WENDLE_MODULE(540, actors_dodarov, moduleInit)
WENDLE_MODULE_STATE(actors_dodarov, state)

}  // namespace

constexpr ActorImpl DodarovImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
};

constexpr ActorImpl MiniBulletImpl = {
    .getName = peaName,
    .create = peaCreate,
    .destroy = peaDestroy,
    .update = peaUpdate,
    .draw = peaDraw,
    .hit = peaHit,
};

Actor* current() { return state.curDodarov.get(); }

Dodarov& figureOf(Actor* a) {
    // The two-player kind keeps its figure inside a larger record, so the place depends on the
    // actor's kind. The shared functions must get their figure through here.
    if (a->impl == &multiplayer::mdodarov::MDodarovImpl) return dataOf<multiplayer::mdodarov::MDodarov>(a).form;
    return dataOf<Dodarov>(a);
}

void startFigure(Actor* a, uint32_t param, uint16_t sheet) {
    acquireDodarovSystem();
    Dodarov& d = mini(a);
    a->layer = kLayer;
    // The creation point is the body's centre, and the body is stored by its top left corner.
    a->body.x -= 5 * 256;
    a->body.y -= 6 * 256;
    a->body.w = kBodyW;
    a->body.h = kBodyH;
    d.onFloor = d.wasOnFloor = d.startedOnFloor = (param & kStartOnFloor) != 0;
    d.sheet = sheet;
    d.obj.attr0 = 0;         // square
    d.obj.attr1 = 1u << 14;  // 16 x 16
    d.obj.attr2 = 2u << 11;  // priority 2
    if (param & kFaceLeft) d.obj.attr1 |= kFlipX;
    startAnim(d);
    // Must follow the setting of attr2, because allocTiles merges the tile number into it.
    allocTiles(d);
}

void updateFigure(Actor* a, const Owner& owner) { updateFigureImpl(a, owner); }
void drawFigure(Actor* a, const pl::State& owner) { drawFigureImpl(a, owner); }

void allocTiles(Dodarov& d) {
    d.tile = tiles::allocObjTiles(4, 4);
    // A failed allocation writes tile 0 here, but d.tile stays negative and drawFigureImpl then
    // draws nothing.
    d.obj.attr2 = (d.obj.attr2 & ~0x3FFu) | static_cast<uint32_t>(std::max(d.tile, 0));
}

void freeTiles(Dodarov& d) {
    if (d.tile >= 0) tiles::freeObjTiles(d.tile);
    d.tile = -1;
}

void takePalette(Dodarov& d, uint16_t paletteGraphic) {
    // A figure holds one palette at a time; the first stays until releasePalette, and a second
    // request is ignored.
    if (d.paletteGraphic != 0) return;
    const gfx::GfxData& g = gfx::staticGfxData[paletteGraphic];
    const int bank = gfx::acquireObjPal(usageOf(paletteGraphic), gfx::paletteColours(g), gfx::colourCountOf(g));
    d.obj.attr2 = (d.obj.attr2 & 0xFFFF) | static_cast<uint32_t>(bank) << 16;
    d.paletteGraphic = paletteGraphic;
}

void releasePalette(Dodarov& d) {
    if (d.paletteGraphic == 0) return;
    gfx::releaseObjPal(usageOf(d.paletteGraphic));
    d.paletteGraphic = 0;
}

// Keeps paletteGraphic although the palette is given back, since resumeFigure needs it to know
// which one to take.
void suspendFigure(Dodarov& d) {
    freeTiles(d);
    if (d.paletteGraphic != 0) gfx::releaseObjPal(usageOf(d.paletteGraphic));
}

void resumeFigure(Dodarov& d) {
    allocTiles(d);
    const uint16_t graphic = d.paletteGraphic;
    // Cleared first, as takePalette returns at once while a graphic is recorded.
    d.paletteGraphic = 0;
    if (graphic != 0) takePalette(d, graphic);
}

void countDownSmall(int64_t& timer) {
    if (timer > 0) --timer;
    // This lifts even a timer that has already reached 0.
    if (systems::cutscene::scriptInProgress()) timer = std::max(timer, kMiniHoldFrames);
}

void openDodarovSys() {
    if (state.dodarovSys) return;
    auto* sys = drune::systems::newSystem<DodarovSys>(&dodarovSys_Procs);
    sys->order = kSystemOrder;
    takeSystemResources(sys);
    state.dodarovSys = sys;
    drune::systems::addSystem(sys);
}

void acquireDodarovSystem() {
    openDodarovSys();
    ++state.dodarovSys->users;
}

void releaseDodarovSystem() {
    DodarovSys* sys = state.dodarovSys;
    if (!sys) return;
    if (sys->users > 0) --sys->users;
    // Also closes a system that was opened without a user, as the count is then 0 already.
    if (sys->users == 0) sysClose(sys);
}

void die(Actor* a) {
    Dodarov& d = mini(a);
    d.state = msDying;
    d.animKind = makRise;
    // Started directly, since changeAnim would not restart a rise that is already playing.
    startAnim(d);
    a->flags |= systems::actors::afNotObstacle;
    d.vel.y = -1024;
    // A random sideways speed from -768 to 768, up to 3 pixels a frame either way: the largest
    // draw gives 32767 * 1537 >> 15 = 1536.
    d.vel.x = ((korri::utils::randomBelow(0x8000) & 0x7FFF) * 1537 >> 15) - 768;
}

void skipIntro(Actor* a) {
    Dodarov& d = mini(a);
    d.introTimer = d.sinkTimer = 0;
    d.state = msPlaying;
}

void doOutro(Actor* a) {
    Dodarov& d = mini(a);
    d.state = msDisappearing;
    d.introTimer = 4;
    d.sinkTimer = 16;
}

void playEnterDoor(Actor* a) {
    Dodarov& d = mini(a);
    d.state = msEnteringDoor;
    d.animKind = makEnterDoor;
    startAnim(d);
}

bool facingLeft(Actor* a) { return mini(a).obj.attr1 & kFlipX; }

void faceLeft(Actor* a) {
    // Called each frame the key is held, so the turn may start only when the side really changes.
    if (facingLeft(a)) return;
    mini(a).obj.attr1 |= kFlipX;
    changeAnim(mini(a), makTurn);
}

void faceRight(Actor* a) {
    if (!facingLeft(a)) return;
    mini(a).obj.attr1 &= ~kFlipX;
    changeAnim(mini(a), makTurn);
}

void setAnim(Actor* a, uint8_t animKind) { changeAnim(mini(a), animKind); }
void resetAnim(Actor* a) { startAnim(mini(a)); }

void setAnimSet(Actor* a, uint8_t animSet) {
    Dodarov& d = mini(a);
    if (d.animSet == animSet) return;
    // Frame and timer are carried over so that the swap does not show as a restart. If the new
    // animation is too short for the frame, it begins at 0.
    const int64_t frame = d.anim.frame, timer = d.anim.timer;
    d.animSet = animSet;
    startAnim(d);
    if (frame < d.anim.anim->count) {
        d.anim.frame = frame;
        d.anim.timer = timer;
    }
}

int64_t transitionProgress(Actor* a) { return mini(a).sinkTimer; }

int32_t doorOffset(Actor* a) {
    const Dodarov& d = mini(a);
    if (d.state != msEnteringDoor) return 0;
    return kDoorLift[std::clamp<int64_t>(d.anim.frame, 0, 11)];
}

Actor* fireMiniBullet(Vec2f position, Vec2f velocity, int64_t playerIndex) {
    Actor* a = systems::actors::createImpl(&MiniBulletImpl, 0);
    if (!a) return nullptr;
    MiniBullet& b = peaOf(a);
    a->body = {position.x - 256, position.y - 256, 2, 2};
    b.vel = velocity;
    b.playerIndex = playerIndex;
    // Read after createImpl, because the pea's creation is what makes sure the palette is held.
    b.obj.attr2 = 2u << 11 | static_cast<uint32_t>(gfx::palBank(*peaUsage())) << 16;
    orientPea(b);
    return a;
}

bool isEdible(Actor* bullet) {
    const MiniBullet& b = peaOf(bullet);
    // A pea that has just bounced or been spat out is not edible until its cooldown ends.
    return !b.eaten && b.cooldown == 0;
}

void setEaten(Actor* bullet) {
    MiniBullet& b = peaOf(bullet);
    b.eaten = true;
    b.cooldown = kEatenTime;
}

}  // namespace actors::dodarov
