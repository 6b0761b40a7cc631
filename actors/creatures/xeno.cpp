/*
 * Runs the field xeno, whose pattern decides each frame whether it walks to a target, patrols,
 * chases, wanders, flees light or sinks. The update lets that pattern steer speed and flags, then
 * runs physics, picks a picture, bites and advances the animation; sinking skips those later
 * steps. Shared behaviour comes from the work namespace and takes its limits from kRules, while
 * the target walk, the chase over acid and the bite are written out here. The operations at the
 * end write pattern, target and flags straight into the actor's record, where the next update
 * finds them.
 */
#include "actors/creatures/xeno.h"

#include "actors/creatures/xenowork.h"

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
using namespace work;
namespace cam = drune::systems::camera;
using prop::SpriteWords;
using sa::HitInfo;

constexpr uint16_t kMain = gfx::gfxXeno;
constexpr uint16_t kExtra = gfx::gfxXenoExtra;
constexpr uint32_t kFlags = sa::afShootable | sa::afSlashable | sa::afObstructive;  // 0x814
constexpr uint8_t kLayer = 99;
constexpr int32_t kPounceJump = -1280;
constexpr int32_t kLeapJump = -1088;
constexpr int32_t kLeapSpeed = 640;
constexpr int kSfxSink = 113;
constexpr uint16_t kRespawnDelay = 600;
constexpr int kHeadW = 26, kHeadH = 19;
constexpr int32_t kEyeSize = 102;
constexpr world::CellKind kAcid = 4;
constexpr world::CellKind kZooWall = 125;

// The record both xenos start with, and the field xeno's own target.
struct Xeno : work::Body {
    static constexpr const ActorImpl* kind = &XenoImpl;
    // A 24.8 level position; only its x steers the walk.
    Vec2f target{};
};

Xeno& of(Actor* a) { return sa::dataOf<Xeno>(a); }

int sign(int64_t v) { return (v > 0) - (v < 0); }
int64_t bottom(const Actor* a) { return int64_t{a->body.y} + a->body.h * 256; }
// Difficulty 0 reads the second entry of the table, every other difficulty the first. It is looked
// up on each call, so a changed option takes effect at once.
int32_t maxSpeed() { return XenoMaxSpeeds[savedata::opts.difficulty == 0 ? 1 : 0]; }
int64_t playerBottom() { return int64_t{player::state.body.y} + player::state.body.h * 256; }
bool mayCapture() { return capture::captureShotReady(); }

// The field xeno: its speed by the difficulty, the pounce of the dark
// planet's caves, solid cells and one-way floors, the cells' layering.
constexpr work::Rules kRules = {.speed = maxSpeed, .pounceVy = kPounceJump, .wallMask = world::cfSolid,
                                .floorMask = world::cfSolid | world::cfOneWay, .layered = true,
                                .mayCapture = mayCapture};

// ---- steps named by the kind

// A line of sight along the row of its top edge, up to six cells ahead.
bool checkSeenPlayer(const Actor* a, const Xeno& x) {
    // Walls are looked for in this row alone, but the final test sets the player's whole height
    // against the xeno's, so a solid cell in a lower row hides nobody.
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
        // A solid cell ends the view but still belongs to it. With x at 100 px and a width of 34
        // the edge is cell 8 and the view runs to cell 14, pixels 128 to 239; a wall in cell 10
        // cuts it to pixels 128 to 175.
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

void goToTarget(Actor* a, Xeno& x, bool& gone) {
    // Once arrived it only brakes, even if something moves it away, until setTarget clears the
    // mark.
    if (has(x, xfAtTarget)) {
        brake(x);
        return;
    }
    const int64_t d = int64_t{x.target.x} - centreX(a);
    // Within 10 px counts as arrived; a moving body could step over an exact match.
    if (std::abs(d) <= 2560) {
        set(x, xfAtTarget, true);
        if (has(x, xfDespawnAtTarget)) {
            sa::destroyActor(a);
            // Tells update to stop at once, since the record must not be used after the actor is
            // destroyed.
            gone = true;
        }
        return;
    }
    if (facing(x) != sign(d)) turn(x);
    if (has(x, xfOnFloor)) accelerate(x, sign(d) * maxSpeed());
}

world::CellKind kindAtPixel(int64_t x, int64_t y) { return world::cellAt(x >> 4, y >> 4); }

// The order of the tests is their priority: a zoo wall with the player beyond it, a leap being
// waited for, a dead player, a new gap, and last the ordinary chase. As the wall comes first, the
// wait does not count down while the wall holds the xeno.
void acidChase(Actor* a, Xeno& x) {
    const int f = facing(x);
    if (!has(x, xfOnFloor)) {
        accelerate(x, f * maxSpeed());
        return;
    }
    // Half the body is 17 px, so 33 px from the centre probes 16 px past the front edge. A gap
    // needs no footing just below floor level and acid two cells further down: with the bottom at
    // 160 px, rows 10 and 12 are read.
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
        // The frame that finds the gap sets 15, the next 15 frames count it down to 0, and the one
        // after leaps. The brake has already run by then, so the leap speed is assigned outright:
        // 640 is 2.5 px a frame.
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
        // The last argument holds only if the player stands at least 15 px higher (-3840 is the
        // first value to pass) and none of the three probed cells is a zoo wall.
        const bool pounced =
            work::chaseOnGround(a, x, kRules, player::state.onFloor && !anyZoo && playerBottom() - bottom(a) < -3839);
        // The mark from makeAcidChaseXenoAngry is used up by the first pounce, and the plain chase
        // takes over from the next frame.
        if (pounced && has(x, xfCanEndAcidChase)) {
            set(x, xfCanEndAcidChase, false);
            x.pattern = xpChase;
        }
    } else {
        // The player is more than 40 px below: it runs on the way it faces instead of following.
        accelerate(x, f * maxSpeed());
    }
}

void startSinking(Xeno& x) {
    x.pattern = xpSinking;
    play(x, gfx::animXenoSinkingA);
    set(x, xfAnimUninterruptable, false);
    // The timer that counted the wait before a leap now serves the sinking, and draw dims the eye
    // by it.
    x.waitTimer = kSinkTime;
    drune::audio::playSound(kSfxSink, 1536, 256, 128);
    drune::audio::playJingle(drune::audio::bgmDrowningEnsis, 1);
}

// The head box bites a damageable player.
void bite(Actor* a, Xeno& x) {
    if (world::isMultiplayerMode() || !player::isDamageable()) return;
    const uint16_t frame = frameOf(x);
    int64_t hx = korri::graphics::XenoHeadOffset[frame][0];
    const int64_t hy = korri::graphics::XenoHeadOffset[frame][1];
    // The picture is 96 px wide and the head box 26, so the mirrored offset is 96 - 26 - hx: 60
    // becomes 10.
    if (facing(x) < 0) hx = 70 - hx;
    const drune::types::Body box = {static_cast<int32_t>(centreX(a) - 48 * 256 + hx * 256),
                                    static_cast<int32_t>(bottom(a) - 60 * 256 + hy * 256), kHeadW, kHeadH};
    if (!prop::overlapsExactly(box, player::state.body)) return;
    const int d = sign(playerCentreX() - (int64_t{box.x} + 13 * 256));
    // The shield is read before the hit is dealt; a ready one throws the xeno back, away from the
    // player.
    if (player::state.hasShield && player::state.shieldRegenTimer == 0) x.vel.x = -d * 256;
    ::player_hit({.kind = sa::hkHurts, .source = a, .damage = 1, .player = 0});
    // Written after player_hit so that these speeds are the ones that stand. A player centred
    // exactly on the head gets no sideways push.
    player::state.knockbackVel.x = d * 512;
    if (bottom(a) > int64_t{player::state.body.y} + player::state.body.h * 128) player::state.knockbackVel.y = -768;
}

// ---- the slots

const char* getName() { return "Xeno"; }

void create(Actor* a, uint32_t param) {
    Xeno& x = sa::startData<Xeno>(a);
    a->flags = kFlags;
    a->layer = kLayer;
    // Taken before the body is shifted, this is the centre of the finished 34 x 40 body, so a xeno
    // without a new target counts as already there.
    x.target = {a->body.x, a->body.y + 12 * 256};
    a->body.x -= 17 * 256;
    a->body.y -= 8 * 256;
    a->body.w = 34;
    a->body.h = 40;
    // Bits 2 to 9 give the pattern and bit 0 mirrors both sprites: 9 means mirrored with pattern
    // 2.
    x.pattern = static_cast<uint8_t>(param >> 2);
    if (param & 1) {
        x.main.attr1 |= prop::kHFlip;
        x.extra.attr1 |= prop::kHFlip;
    }
    work::takeGraphics(x, kMain, kExtra);
    x.main.attr2 |= prop::priorityBits(2);
    x.extra.attr2 |= prop::priorityBits(2);
    play(x, gfx::animXenoIdle);
}

// Suspending gives up the capturable mark as well.
void destroy(Actor* a) { work::giveGraphics(a, of(a), kMain, kExtra); }

void resume(Actor* a) { work::resumeGraphics(a, of(a), kMain, kExtra); }

void update(Actor* a) {
    Xeno& x = of(a);
    // Only a xeno without a spawner record removes itself here, and afNeverDespawn prevents even
    // that.
    if (!systems::spawners::spawnerOf(a) && !(a->flags & sa::afNeverDespawn) &&
        world::canDespawnManually({static_cast<int32_t>(centreX(a)), a->body.y + a->body.h * 128})) {
        sa::destroyActor(a);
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
        case xpChase: work::chase(a, x, kRules); break;
        case xpWander: work::wander(a, x, kRules, seen); break;
        case xpFleeLight: work::fleeLight(a, x, kRules); break;
        case xpLurk: work::lurk(a, x, kRules); break;
        case xpStand:
            if (has(x, xfInLightNear))
                x.pattern = xpFleeLight;
            else
                brake(x);
            break;
        case xpAcidChase: acidChase(a, x); break;
        // Returns past physics, chooseAnim and bite, so a sinking xeno no longer hurts by touch.
        case xpSinking: work::sink(a, x, kRules); return;
        default: break;
    }
    if (gone) return;
    if (work::physics(a, x, kRules)) {
        startSinking(x);
        return;
    }
    chooseAnim(x);
    bite(a, x);
    drune::anims::update(x.anim);
}

void draw(Actor* a) {
    Xeno& x = of(a);
    work::drawSprites(a, x, kMain, kExtra);
    const int32_t cx = static_cast<int32_t>(centreX(a) >> 8) - cam::cameraOffset.x;
    const int32_t sy = static_cast<int32_t>((bottom(a) >> 8) - 60) - cam::cameraOffset.y;
    const bool left = facing(x) < 0;
    const uint16_t frame = frameOf(x);
    const int32_t ex = korri::graphics::XenoEyeOffset[frame][0], ey = korri::graphics::XenoEyeOffset[frame][1];
    // The eye is a point, so mirroring about the centre subtracts no width: an offset of 60 lies
    // 12 px right of the centre, or 12 px left when mirrored.
    const int32_t eyeX = left ? cx + 48 - ex : cx - 48 + ex, eyeY = sy + ey;
    // Full size until the last 256 counts of sinking, then shrinking with the timer: at 128 the
    // scale is 51 instead of 102.
    const int32_t s = x.pattern == xpSinking ? std::min<int32_t>(x.waitTimer, 256) : 256;
    if (eyeX >= -14 && eyeX <= 334 && eyeY >= -14 && eyeY <= 194)
        systems::visuals::vis_xenolith::xenolith_drawIllumination({eyeX, eyeY}, {s * kEyeSize >> 8, s * kEyeSize >> 8});
}

// Shots glance off, all but a charge shot coming down on a xeno over acid.
// The acid is looked for in the one cell 64 px below the xeno's bottom edge
// under its centre (not anywhere within those 64 px).
uint32_t hit(Actor* a, const HitInfo* info) {
    const Actor* shot = info->source;
    // A hit without a source falls through to the glancing answer.
    if (shot && actors::chargeshot::isChargeShot(shot) && sa::ownVelocityY(shot) > 0 &&
        (world::cellFlags[kindAtPixel(centreX(a) >> 8, (bottom(a) >> 8) + 64)] & world::cfLiquid))
        return 1;
    return 4;
}

uint32_t captureSlot(Actor* a) {
    Xeno& x = of(a);
    // Picture, direction, centre and spawner record are all read before destroyActor, after which
    // the actor can no longer be asked.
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

// Changes the pattern alone: timers and flags keep their values, and the preparations of
// startSinking are not made.
void setPattern(Actor* a, uint8_t pattern) { of(a).pattern = pattern; }

void setTarget(Actor* a, Vec2f point) {
    Xeno& x = of(a);
    x.target = point;
    set(x, xfAtTarget, false);
}

// The flag is tested only on the frame of arrival, so setting it later has no effect until a new
// target is reached.
void setDespawnAtTarget(Actor* a, bool on) { set(of(a), xfDespawnAtTarget, on); }

void faceLeft(Actor* a) {
    Xeno& x = of(a);
    // turn reverses the facing, so a xeno already facing left must be left alone.
    if (facing(x) < 0) return;
    turn(x);
}

bool atTarget(Actor* a) { return has(of(a), xfAtTarget); }

void makeXenoAngry() {
    for (Actor* a = sa::firstActor(); a; a = sa::nextActor(a))
        if (a->impl == &XenoImpl) of(a).pattern = xpChase;
}

// Only grants leave to end the acid chase; acidChase makes the change itself at the next pounce.
void makeAcidChaseXenoAngry() {
    for (Actor* a = sa::firstActor(); a; a = sa::nextActor(a))
        if (a->impl == &XenoImpl && of(a).pattern == xpAcidChase) set(of(a), xfCanEndAcidChase, true);
}

void moduleInit() { state = {}; }
WENDLE_MODULE(536, actors_xeno, moduleInit)
WENDLE_MODULE_STATE(actors_xeno, state)

}  // namespace actors::xeno
