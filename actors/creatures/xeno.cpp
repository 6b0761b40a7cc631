#include "actors/creatures/xeno.h"

#include <algorithm>

#include "actors/captureeffect.h"
#include "actors/chargeshot.h"
#include "actors/creature.h"
#include "actors/cutline.h"
#include "actors/prop.h"
#include "actors/xenolight.h"
#include "drune/anims.h"
#include "drune/audio.h"
#include "drune/audio/music.h"
#include "drune/audio/songs.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/graphics/rigmarks.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/modules.h"
#include "korri/utils.h"
#include "savedata.h"
#include "systems/capture.h"
#include "systems/cellflags.h"
#include "systems/debris.h"
#include "systems/dustfx.h"
#include "systems/hitinfo.h"
#include "systems/player.h"
#include "systems/spawners.h"
#include "systems/visuals/vis_xenolith.h"
#include "systems/world.h"

namespace actors::xeno {

constinit State state;

namespace {

namespace gfx = korri::graphics;
namespace sa = systems::actors;
namespace world = systems::world;
namespace player = systems::player;
namespace capture = systems::capture;
namespace cam = drune::systems::camera;
namespace tiles = korri::kit::obj_tile_manager;
using prop::SpriteWords;
using sa::HitInfo;

constexpr uint16_t kMain = gfx::gfxXeno;
constexpr uint16_t kExtra = gfx::gfxXenoExtra;
constexpr int kMainShift = 6;   // 64 tiles, aligned to 64
constexpr int kExtraShift = 5;  // 32 tiles, aligned to 32
constexpr uint32_t kFlags = sa::afShootable | sa::afSlashable | sa::afObstructive;  // 0x814
constexpr uint8_t kLayer = 99;
constexpr int32_t kAccel = 76;
constexpr int32_t kBrake = 51;
constexpr int32_t kGravity = 89;
constexpr int32_t kPounceSpeed = 896;
constexpr int32_t kPounceJump = -1280;
constexpr int32_t kLeapJump = -1088;
constexpr int32_t kLeapSpeed = 640;
constexpr int32_t kPounceReach = 17919;
constexpr int32_t kFarBehind = 64000;        // 250 px
constexpr int32_t kLurkReach = 23039;        // about 90 px
constexpr int16_t kTurnTime = 50;
constexpr int16_t kSinkTime = 300;
constexpr int32_t kSinkSpeed = 38;
constexpr int kSfxSink = 113;
constexpr int kSfxLand = 82;
constexpr int32_t kHardLanding = 769;
constexpr uint16_t kRespawnDelay = 600;
constexpr int kHeadW = 26, kHeadH = 19;
constexpr int32_t kEyeSize = 102;
constexpr world::CellKind kAcid = 4;
constexpr world::CellKind kZooWall = 125;
constexpr uint32_t kPriorityMask = 0x1800;

struct Xeno {
    static constexpr const ActorImpl* kind = &XenoImpl;

    Vec2f vel{};
    SpriteWords main{0, 0xC000, 0};
    SpriteWords extra{0x8000, 0xC000, 0};
    drune::anims::AnimState anim{};
    Vec2f target{};
    int64_t surfaceLine = kNoSurface;
    int8_t lightDirection = 0;
    int8_t rampDirection = 0;
    int16_t waitTimer = 0;
    int16_t turnTimer = 0;
    uint8_t pattern = 0;
    uint16_t flags = 0;
};

Xeno& of(Actor* a) { return sa::dataOf<Xeno>(a); }

int sign(int64_t v) { return (v > 0) - (v < 0); }
int facing(const Xeno& x) { return (x.main.attr1 & prop::kHFlip) ? -1 : 1; }
int64_t centreX(const Actor* a) { return int64_t{a->body.x} + a->body.w * 128; }
int64_t bottom(const Actor* a) { return int64_t{a->body.y} + a->body.h * 256; }
bool has(const Xeno& x, uint16_t f) { return x.flags & f; }
void set(Xeno& x, uint16_t f, bool on) { x.flags = on ? (x.flags | f) : (x.flags & ~f); }
int32_t maxSpeed() { return XenoMaxSpeeds[savedata::opts.difficulty == 0 ? 1 : 0]; }
void accelerate(Xeno& x, int32_t v) { x.vel.x = systems::visuals::stepToward(x.vel.x, v, kAccel); }
void brake(Xeno& x) { x.vel.x = systems::visuals::stepToward(x.vel.x, 0, kBrake); }
uint16_t playing(const Xeno& x) { return prop::animId(x.anim); }
void play(Xeno& x, uint16_t anim) { prop::startAnim(x.anim, anim); }
uint16_t frameOf(const Xeno& x) { return prop::graphicFrame(x.anim); }

int64_t playerCentreX() { return int64_t{player::state.body.x} + player::state.body.w * 128; }
int64_t playerBottom() { return int64_t{player::state.body.y} + player::state.body.h * 256; }
bool playerDead() { return player::state.mode == player::pmDead; }

// ---- steps named by the kind

void turn(Xeno& x) {
    x.main.attr1 ^= prop::kHFlip;
    x.extra.attr1 ^= prop::kHFlip;
    play(x, gfx::animXenoTurn);
    set(x, xfAnimUninterruptable, true);
    x.turnTimer = kTurnTime;
}

void jump(Xeno& x, int32_t vy) {
    x.vel.y = vy;
    play(x, gfx::animXenoJump);
    set(x, xfOnFloor | xfAnimUninterruptable, false);
}

void land(Actor* a, Xeno& x, int32_t vy) {
    set(x, xfOnFloor | xfAnimUninterruptable, true);
    play(x, gfx::animXenoLand);
    if (vy < kHardLanding) return;
    drune::audio::playSound(kSfxLand);
    systems::dustfx::create({static_cast<int32_t>(centreX(a) >> 8), (a->body.y >> 8) + a->body.h / 2}, 2);
    cam::shakeAmount = 1024;
    cam::shakeDecay = 64;
    cam::shakeRepeats = 1;
    cam::shakeTimer = 0;
    cam::shakeTarget = 0;
}

// The solid part of the cell ahead at height h below the top holds the probe point.
bool wallAhead(const Actor* a, const Xeno& x, int64_t h) {
    const int64_t px = (centreX(a) >> 8) + facing(x) * 33, py = (a->body.y >> 8) + h;
    const world::CellKind kind = world::cellAt(px >> 4, py >> 4);
    if (!(world::cellFlags[kind] & world::cfSolid)) return false;
    const world::PixelRect r = world::getCellHitbox(px >> 4, py >> 4, px, kind);
    return px >= r.left && px < r.right && py >= r.top && py < r.bottom;
}

// A line of sight along the row of its top edge, up to six cells ahead.
bool checkSeenPlayer(const Actor* a, const Xeno& x) {
    const int64_t row = (a->body.y >> 8) >> 4;
    int64_t from, to;  // cells, inclusive
    if (facing(x) < 0) {
        const int64_t edge = (a->body.x >> 8) >> 4;
        from = edge - 8;
        for (int64_t c = edge - 2; c >= edge - 7; --c)
            if (world::flagsAt(c, row) & world::cfSolid) {
                from = c;
                break;
            }
        to = edge - 1;
    } else {
        const int64_t edge = ((a->body.x >> 8) + a->body.w) >> 4;
        to = edge + 6;
        for (int64_t c = edge + 1; c <= edge + 6; ++c)
            if (world::flagsAt(c, row) & world::cfSolid) {
                to = c;
                break;
            }
        from = edge;
    }
    const drune::types::Body& p = player::state.body;
    const int64_t pl = p.x >> 8, pr = pl + p.w, pt = p.y >> 8, pb = pt + p.h;
    const int64_t xt = a->body.y >> 8, xb = xt + a->body.h;
    return pr > from * 16 && pl < (to + 1) * 16 && pb > xt && pt < xb;
}

bool overlaps(const drune::types::Body& a, const drune::types::Body& b) {
    return a.x < b.x + b.w * 256 && b.x < a.x + a.w * 256 && a.y < b.y + b.h * 256 && b.y < a.y + a.h * 256;
}

void updateCollisions(Actor* a, Xeno& x) {
    x.lightDirection = 0;
    set(x, xfInLightNear | xfInLightFar | xfPlayerInLight | xfObstructed, false);
    const int64_t xc = centreX(a);
    const int64_t cx = xc >> 8, cy = (int64_t{a->body.y} >> 8) + a->body.h / 2;
    int64_t nearest = INT64_MAX;
    for (Actor* o = sa::firstActor(); o; o = sa::nextActor(o)) {
        if (o == a || !o->impl) continue;
        const int64_t ox = (o->body.x >> 8) + o->body.w / 2, oy = (o->body.y >> 8) + o->body.h / 2;
        if (xenolight::isXenoLight(o)) {
            if (!xenolight::isLit(o)) continue;
            const int64_t r = 32 * int64_t{xenolight::glowSize(o)};
            const int64_t d2 = (ox - cx) * (ox - cx) + (oy - cy) * (oy - cy);
            auto within = [&](int64_t add) { return d2 <= ((r + add) >> 8) * ((r + add) >> 8); };
            if (within(19200)) set(x, xfInLightFar, true);
            if (within(15360)) set(x, xfInLightNear, true);
            if (within(2560)) set(x, xfPlayerInLight, true);
            const int64_t ocx = int64_t{o->body.x} + o->body.w * 128;
            if (std::abs(ocx - xc) < nearest) {
                nearest = std::abs(ocx - xc);
                x.lightDirection = static_cast<int8_t>(ocx - xc >= 0 ? 1 : -1);
            }
            continue;
        }
        if (!(o->flags & sa::afObstructive)) continue;
        const int64_t ocx = int64_t{o->body.x} + o->body.w * 128;
        if (sign(ocx - xc) == facing(x) && overlaps(o->body, a->body)) {
            set(x, xfObstructed, true);
            return;  // lights later in the list wait for the next frame
        }
    }
}

void pounce(Xeno& x) {
    x.vel.x = facing(x) * kPounceSpeed;
    jump(x, kPounceJump);
}

bool playerOnFloorAbove(const Actor* a, int64_t by) {
    return player::state.onFloor && bottom(a) - playerBottom() > by;
}

// The chase on the ground: toward the player ahead of the leading edge,
// braking and turning round for one behind it. pounceReady: the kind's own
// pounce test (pattern 2's or the acid chase's); returns true on a pounce.
template <class Ready>
bool chaseOnGround(const Actor* a, Xeno& x, Ready pounceReady) {
    const int f = facing(x);
    const int64_t edge = f < 0 ? int64_t{a->body.x} : int64_t{a->body.x} + a->body.w * 256;
    const int64_t d = playerCentreX() - edge;
    if (sign(d) == f) {
        accelerate(x, sign(d) * maxSpeed());
        if (pounceReady(d) && std::abs(d) <= kPounceReach && !has(x, xfAnimUninterruptable)) {
            pounce(x);
            return true;
        }
        return false;
    }
    brake(x);
    if (std::abs(d) > 1280 && x.vel.x == 0 && x.turnTimer == 0 && !has(x, xfAnimUninterruptable)) turn(x);
    return false;
}

void goToTarget(Actor* a, Xeno& x, bool& gone) {
    if (has(x, xfAtTarget)) {
        brake(x);
        return;
    }
    const int64_t d = int64_t{x.target.x} - centreX(a);
    if (std::abs(d) <= 2560) {
        set(x, xfAtTarget, true);
        if (has(x, xfDespawnAtTarget)) {
            sa::destroyActor(a);
            gone = true;
        }
        return;
    }
    if (facing(x) != sign(d)) turn(x);
    if (has(x, xfOnFloor)) accelerate(x, sign(d) * maxSpeed());
}

void chase(Actor* a, Xeno& x) {
    if (!has(x, xfOnFloor)) return;
    const int f = facing(x);
    if (has(x, xfInLightNear) && x.lightDirection == f) {
        turn(x);
        x.pattern = xpFleeLight;
    } else if (has(x, xfObstructed)) {
        turn(x);
    } else if (playerDead()) {
        brake(x);
        if (sign(playerCentreX() - centreX(a)) == -f && x.turnTimer == 0) turn(x);
    } else {
        chaseOnGround(a, x, [&](int64_t) { return playerOnFloorAbove(a, 3840); });
    }
}

void wander(Actor* a, Xeno& x, bool seen) {
    const int f = facing(x);
    if (has(x, xfInLightFar)) {
        x.pattern = xpFleeLight;
        if (x.lightDirection == f) turn(x);
    } else if (seen) {
        x.pattern = xpChase;
        set(x, xfWaiting, false);
    } else if (!has(x, xfWaiting)) {
        if (has(x, xfOnFloor)) accelerate(x, f * maxSpeed());
        const bool farBehind = f * (playerCentreX() - centreX(a)) < -kFarBehind;
        if (x.turnTimer == 0 && (wallAhead(a, x, 0) || farBehind)) {
            turn(x);
            set(x, xfCanTurnRandomly, false);
        } else if (--x.waitTimer <= 0) {
            x.waitTimer = static_cast<int16_t>(40 + korri::utils::randomBelow(31));
            set(x, xfWaiting, true);
            if (has(x, xfCanTurnRandomly)) {
                if (korri::utils::prngStep() & 1) turn(x);
            } else {
                set(x, xfCanTurnRandomly, true);
            }
        }
    } else {
        brake(x);
        if (--x.waitTimer <= 0) {
            set(x, xfWaiting, false);
            x.waitTimer = static_cast<int16_t>(40 + korri::utils::randomBelow(31));
        }
    }
}

void fleeLight(Actor* a, Xeno& x) {
    const int f = facing(x);
    const bool playerAhead = sign(playerCentreX() - centreX(a)) == f;
    if (x.rampDirection == f) {
        accelerate(x, f * maxSpeed());
    } else if (!has(x, xfInLightFar)) {
        brake(x);
        if (playerAhead) {
            x.pattern = xpLurk;
        } else if (x.vel.x == 0 && !has(x, xfAnimUninterruptable) && x.turnTimer == 0) {
            turn(x);
            x.pattern = xpLurk;
        }
    } else {
        accelerate(x, f * maxSpeed());
        const bool towardLight = x.lightDirection == f && (!has(x, xfPlayerInLight) || playerAhead);
        if (x.turnTimer == 0 && (wallAhead(a, x, 8) || towardLight)) turn(x);
    }
}

void lurk(Actor* a, Xeno& x) {
    if (has(x, xfInLightNear)) {
        x.pattern = xpFleeLight;
        return;
    }
    brake(x);
    const int64_t dx = playerCentreX() - centreX(a);
    const int p = sign(dx);
    if (x.lightDirection != p) {
        if (p == facing(x)) {
            x.pattern = xpChase;
        } else {
            turn(x);
            x.pattern = std::abs(dx) < kFarBehind ? xpChase : xpWander;
        }
    } else if (std::abs(dx) <= kLurkReach && !has(x, xfAnimUninterruptable)) {
        pounce(x);
        x.pattern = xpChase;
    }
}

world::CellKind kindAtPixel(int64_t x, int64_t y) { return world::cellAt(x >> 4, y >> 4); }

void acidChase(Actor* a, Xeno& x) {
    const int f = facing(x);
    if (!has(x, xfOnFloor)) {
        accelerate(x, f * maxSpeed());
        return;
    }
    const int64_t ax = (centreX(a) >> 8) + f * 33, by = bottom(a) >> 8;
    const world::CellFlags below = world::cellFlags[kindAtPixel(ax, by + 8)];
    const bool gap = !(below & (world::cfSolid | world::cfOneWay)) && kindAtPixel(ax, by + 8 + 32) == kAcid;
    bool zoo[3];
    for (int i = 0; i < 3; ++i) zoo[i] = kindAtPixel(ax + f * 16 * i, by - 8) == kZooWall;
    const bool anyZoo = zoo[0] || zoo[1] || zoo[2];
    const bool playerAhead = sign(playerCentreX() - centreX(a)) == f;
    if (zoo[0] && xenoIgnoreZooWalls != 1 && playerAhead) {
        brake(x);
    } else if (has(x, xfWaiting)) {
        brake(x);
        if (x.waitTimer <= 0) {
            x.vel.x = f * kLeapSpeed;
            jump(x, kLeapJump);
            set(x, xfWaiting, false);
        } else {
            --x.waitTimer;
        }
    } else if (playerDead()) {
        brake(x);
        if (!playerAhead && x.turnTimer == 0) turn(x);
    } else if (gap) {
        brake(x);
        x.waitTimer = 15;
        set(x, xfWaiting, true);
    } else if (playerBottom() - bottom(a) <= 40 * 256) {
        const bool pounced = chaseOnGround(a, x, [&](int64_t) {
            return player::state.onFloor && !anyZoo && playerBottom() - bottom(a) < -3839;
        });
        if (pounced && has(x, xfCanEndAcidChase)) {
            set(x, xfCanEndAcidChase, false);
            x.pattern = xpChase;
        }
    } else {
        accelerate(x, f * maxSpeed());
    }
}

void destroyXeno(Actor* a) { sa::destroyActor(a); }

void sink(Actor* a, Xeno& x) {
    const int64_t top = a->body.y >> 8;
    const world::ColumnHit hit = world::intersectWorldVertical(centreX(a) >> 8, top - 10, top + 54, world::cfLiquid);
    if (!(hit.flags & world::cfLiquid)) {
        x.surfaceLine = kNoSurface;
        destroyXeno(a);
        return;
    }
    x.surfaceLine = hit.y - 1;
    if (x.surfaceLine == kNoSurface) {
        destroyXeno(a);
        return;
    }
    x.vel = {0, kSinkSpeed};
    a->body.y += kSinkSpeed;
    drune::anims::update(x.anim);
    const int64_t now = world::state.globalTimer;
    if (now % 16 == 0 && (korri::utils::prngStep() & 1)) {
        play(x, playing(x) == gfx::animXenoSinkingA ? gfx::animXenoSinkingB : gfx::animXenoSinkingA);
        if (capture::captureShotReady()) {
            const int64_t bank = capture::makeCapturable(a);
            if (bank >= 0) {
                prop::setBank(x.main, static_cast<int>(bank));
                prop::setBank(x.extra, static_cast<int>(bank));
                gfx::releaseObjPal(&gfx::palUsages[gfx::staticGfxData[kMain].paletteId]);
                gfx::releaseObjPal(&gfx::palUsages[gfx::staticGfxData[kExtra].paletteId]);
            }
        }
    }
    if (now % 8 == 0) {
        const int32_t dx = korri::utils::randomBelow(61) - 30;
        const int32_t dy = korri::utils::randomBelow(7) - 4;
        systems::debris::createMiniSplat({static_cast<int32_t>(centreX(a) + dx * 256),
                                          static_cast<int32_t>((x.surfaceLine + dy) * 256)});
    }
    if ((a->body.y >> 8) - 10 > x.surfaceLine || x.waitTimer <= 0) {
        destroyXeno(a);
        return;
    }
    --x.waitTimer;
}

void startSinking(Xeno& x) {
    x.pattern = xpSinking;
    play(x, gfx::animXenoSinkingA);
    set(x, xfAnimUninterruptable, false);
    x.waitTimer = kSinkTime;
    drune::audio::playSound(kSfxSink, 1536, 256, 128);
    drune::audio::playJingle(drune::audio::bgmDrowningEnsis, 1);
}

bool slopeUnder(const Actor* a) {
    const int64_t row = bottom(a) >> 8;
    const int64_t l = (a->body.x >> 8) - 1, r = (a->body.x >> 8) + a->body.w, c = centreX(a) >> 8;
    for (const int64_t px : {l, r, c})
        if (world::cellFlags[kindAtPixel(px, row)] & world::cfSlope) return true;
    return false;
}

void chooseAnim(Xeno& x) {
    if (has(x, xfAnimUninterruptable)) {
        if (!drune::anims::ended(x.anim)) return;
        set(x, xfAnimUninterruptable, false);
    }
    uint16_t want = playing(x);
    if (has(x, xfOnFloor)) {
        want = std::abs(x.vel.x) >= 256 ? gfx::animXenoRun : gfx::animXenoIdle;
    } else if (x.vel.y >= -255 && x.vel.y <= -1 && playing(x) != gfx::animXenoApex) {
        want = gfx::animXenoApex;
    } else if ((x.vel.y >= 1 && playing(x) != gfx::animXenoFall) ||
               (playing(x) == gfx::animXenoApex && x.anim.frame >= 2 && x.anim.timer <= 0)) {
        want = gfx::animXenoFall;
    }
    if (want != playing(x)) {
        play(x, want);
        set(x, xfAnimUninterruptable, false);
    }
}

// The head box bites a damageable player.
void bite(Actor* a, Xeno& x) {
    if (world::isMultiplayerMode() || !player::isDamageable()) return;
    const uint16_t frame = frameOf(x);
    int64_t hx = korri::graphics::XenoHeadOffset[frame][0];
    const int64_t hy = korri::graphics::XenoHeadOffset[frame][1];
    if (facing(x) < 0) hx = 70 - hx;
    const drune::types::Body box = {static_cast<int32_t>(centreX(a) - 48 * 256 + hx * 256),
                                    static_cast<int32_t>(bottom(a) - 60 * 256 + hy * 256), kHeadW, kHeadH};
    if (!overlaps(box, player::state.body)) return;
    const int d = sign(playerCentreX() - (int64_t{box.x} + 13 * 256));
    if (player::state.hasShield && player::state.shieldRegenTimer == 0) x.vel.x = -d * 256;
    ::player_hit({.kind = sa::hkHurts, .source = a, .damage = 1, .player = 0});
    player::state.knockbackVel.x = d * 512;
    if (bottom(a) > int64_t{player::state.body.y} + player::state.body.h * 128) player::state.knockbackVel.y = -768;
}

// ---- the slots

const char* getName() { return "Xeno"; }

uint32_t paletteBank(uint16_t graphic) {
    const gfx::GfxData& g = gfx::staticGfxData[graphic];
    return static_cast<uint32_t>(
        gfx::acquireObjPal(&gfx::palUsages[g.paletteId], gfx::paletteColours(g), gfx::colourCountOf(g)));
}

void takeTiles(Xeno& x) {
    prop::setTile(x.main, tiles::allocObjTiles(64, kMainShift));
    prop::setTile(x.extra, tiles::allocObjTiles(32, kExtraShift));
}

void create(Actor* a, uint32_t param) {
    Xeno& x = sa::startData<Xeno>(a);
    a->flags = kFlags;
    a->layer = kLayer;
    x.target = {a->body.x, a->body.y + 12 * 256};
    a->body.x -= 17 * 256;
    a->body.y -= 8 * 256;
    a->body.w = 34;
    a->body.h = 40;
    x.pattern = static_cast<uint8_t>(param >> 2);
    if (param & 1) {
        x.main.attr1 |= prop::kHFlip;
        x.extra.attr1 |= prop::kHFlip;
    }
    takeTiles(x);
    prop::setBank(x.main, static_cast<int>(paletteBank(kMain)));
    prop::setBank(x.extra, static_cast<int>(paletteBank(kExtra)));
    x.main.attr2 |= prop::priorityBits(2);
    x.extra.attr2 |= prop::priorityBits(2);
    play(x, gfx::animXenoIdle);
}

void giveGraphics(Actor* a, Xeno& x) {
    tiles::freeObjTiles(prop::tileOf(x.main));
    tiles::freeObjTiles(prop::tileOf(x.extra));
    if (capture::curCapturable() == a) {
        capture::clearCapturable(a);
        return;
    }
    gfx::releaseObjPal(&gfx::palUsages[gfx::staticGfxData[kMain].paletteId]);
    gfx::releaseObjPal(&gfx::palUsages[gfx::staticGfxData[kExtra].paletteId]);
}

// Suspending gives up the capturable mark as well.
void destroy(Actor* a) { giveGraphics(a, of(a)); }

void resume(Actor* a) {
    Xeno& x = of(a);
    takeTiles(x);
    if (capture::curCapturable() == a && capture::captureBank() < 0) capture::clearCapturable(a);
    if (capture::curCapturable() == a) {
        prop::setBank(x.main, static_cast<int>(capture::captureBank()));
        prop::setBank(x.extra, static_cast<int>(capture::captureBank()));
    } else {
        prop::setBank(x.main, static_cast<int>(paletteBank(kMain)));
        prop::setBank(x.extra, static_cast<int>(paletteBank(kExtra)));
    }
    prop::copyFrame(x.main, kMain, frameOf(x));
    prop::copyFrame(x.extra, kExtra, frameOf(x));
}

void update(Actor* a) {
    Xeno& x = of(a);
    if (!systems::spawners::spawnerOf(a) && !(a->flags & sa::afNeverDespawn) &&
        world::canDespawnManually({static_cast<int32_t>(centreX(a)), a->body.y + a->body.h * 128})) {
        destroyXeno(a);
        return;
    }
    const bool seen = checkSeenPlayer(a, x);
    updateCollisions(a, x);
    if (x.turnTimer > 0) --x.turnTimer;
    bool gone = false;
    switch (x.pattern) {
        case xpGoToTarget: goToTarget(a, x, gone); break;
        case xpPatrol:
            if (has(x, xfOnFloor)) accelerate(x, facing(x) * maxSpeed());
            if (wallAhead(a, x, 0) && x.turnTimer == 0) turn(x);
            break;
        case xpChase: chase(a, x); break;
        case xpWander: wander(a, x, seen); break;
        case xpFleeLight: fleeLight(a, x); break;
        case xpLurk: lurk(a, x); break;
        case xpStand:
            if (has(x, xfInLightNear))
                x.pattern = xpFleeLight;
            else
                brake(x);
            break;
        case xpAcidChase: acidChase(a, x); break;
        case xpSinking: sink(a, x); return;
        default: break;
    }
    if (gone) return;
    x.vel.y += kGravity;
    // Movement: pressed onto the floor (harder on slopes), or falling capped.
    if (has(x, xfOnFloor))
        x.vel.y = slopeUnder(a) ? 1024 : 768;
    else
        x.vel.y = std::min(x.vel.y, 1280);
    const world::CellFlags fx = world::moveX(a->body, x.vel.x, world::cfSolid);
    const world::CellFlags fy = world::moveY(a->body, x.vel.y, world::cfSolid | world::cfOneWay);
    if (fy & world::cfLiquid) {
        startSinking(x);
        return;
    }
    const uint32_t priority = prop::priorityBits((fy & world::cfBehindForeground) ? 3 : 2);
    x.main.attr2 = (x.main.attr2 & ~kPriorityMask) | priority;
    x.extra.attr2 = (x.extra.attr2 & ~kPriorityMask) | priority;
    x.rampDirection = (fy & world::cfHuntMarker) ? static_cast<int8_t>((fy & world::cfMirrored) ? -1 : 1) : 0;
    if (fx & world::cfSolid) x.vel.x = 0;
    if (fy & (world::cfSolid | world::cfOneWay)) {
        if (x.vel.y > 0) {
            if (!has(x, xfOnFloor) && !has(x, xfAnimUninterruptable))
                land(a, x, x.vel.y);
            else
                set(x, xfOnFloor, true);
        }
        x.vel.y = 0;
    } else {
        set(x, xfOnFloor, false);
    }
    chooseAnim(x);
    bite(a, x);
    drune::anims::update(x.anim);
}

void draw(Actor* a) {
    Xeno& x = of(a);
    const int32_t cx = static_cast<int32_t>(centreX(a) >> 8) - cam::cameraOffset.x;
    const int64_t top = (bottom(a) >> 8) - 60;
    const int32_t sy = static_cast<int32_t>(top) - cam::cameraOffset.y;
    actors::cutline::upload(x.main, kMain, x.anim, top, x.surfaceLine);
    actors::cutline::upload(x.extra, kExtra, x.anim, top, x.surfaceLine);
    const bool left = facing(x) < 0;
    const int32_t mainX = left ? cx - 16 : cx - 48, extraX = left ? cx - 48 : cx + 16;
    if (sy >= -64 && sy < 180) {
        if (mainX >= -64 && mainX < 320) prop::putSprite(x.main, mainX, sy);
        if (extraX >= -32 && extraX < 320) prop::putSprite(x.extra, extraX, sy);
    }
    const uint16_t frame = frameOf(x);
    const int32_t ex = korri::graphics::XenoEyeOffset[frame][0], ey = korri::graphics::XenoEyeOffset[frame][1];
    const int32_t eyeX = left ? cx + 48 - ex : cx - 48 + ex, eyeY = sy + ey;
    const int32_t s = x.pattern == xpSinking ? std::min<int32_t>(x.waitTimer, 256) : 256;
    if (eyeX >= -14 && eyeX <= 334 && eyeY >= -14 && eyeY <= 194)
        systems::visuals::vis_xenolith::xenolith_drawIllumination({eyeX, eyeY}, {s * kEyeSize >> 8, s * kEyeSize >> 8});
}

// Shots glance off, all but a charge shot coming down on a xeno over acid.
// The acid is looked for in the one cell 64 px below the xeno's bottom edge
// under its centre (not anywhere within those 64 px).
uint32_t hit(Actor* a, const HitInfo* info) {
    const Actor* shot = info->source;
    if (shot && actors::chargeshot::isChargeShot(shot) && sa::ownVelocityY(shot) > 0 &&
        (world::cellFlags[kindAtPixel(centreX(a) >> 8, (bottom(a) >> 8) + 64)] & world::cfLiquid))
        return 1;
    return 4;
}

uint32_t captureSlot(Actor* a) {
    Xeno& x = of(a);
    const uint16_t frame = frameOf(x);
    const bool flip = facing(x) < 0;
    const Vec2f centre = {static_cast<int32_t>(centreX(a)), a->body.y + a->body.h * 128 - 8 * 256};
    if (systems::spawners::Spawner* record = systems::spawners::spawnerOf(a)) {
        record->respawnDelay = kRespawnDelay;
        record->respawnCounter = 0;
    }
    sa::destroyActor(a);
    actors::captureeffect::createWideCaptureEffect(centre, frame, flip);
    capture::doCapture(kSpecies);
    return 0;
}

void wrap(Actor*, int64_t, int64_t) {}

}  // namespace

constexpr ActorImpl XenoImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = destroy,
    .resume = resume,
    .hit = hit,
    .wrap = wrap,
    .canSpawn = actors::creature::canSpawn,
    .capture = captureSlot,
};

View viewOf(Actor* a) {
    const Xeno& x = of(a);
    return {x.vel,       x.pattern,  x.flags,           x.lightDirection, x.rampDirection, x.waitTimer,
            x.turnTimer, playing(x), facing(x) < 0,     x.surfaceLine,    x.target};
}

void setPattern(Actor* a, uint8_t pattern) { of(a).pattern = pattern; }

void setTarget(Actor* a, Vec2f point) {
    Xeno& x = of(a);
    x.target = point;
    set(x, xfAtTarget, false);
}

void setDespawnAtTarget(Actor* a, bool on) { set(of(a), xfDespawnAtTarget, on); }

void faceLeft(Actor* a) {
    Xeno& x = of(a);
    if (facing(x) < 0) return;
    turn(x);
}

bool atTarget(Actor* a) { return has(of(a), xfAtTarget); }

void makeXenoAngry() {
    for (Actor* a = sa::firstActor(); a; a = sa::nextActor(a))
        if (a->impl == &XenoImpl) of(a).pattern = xpChase;
}

void makeAcidChaseXenoAngry() {
    for (Actor* a = sa::firstActor(); a; a = sa::nextActor(a))
        if (a->impl == &XenoImpl && of(a).pattern == xpAcidChase) set(of(a), xfCanEndAcidChase, true);
}

void moduleInit() { state = {}; }
WENDLE_MODULE(536, actors_xeno, moduleInit)
WENDLE_MODULE_STATE(actors_xeno, state)

}  // namespace actors::xeno
