/*
 * Runs a water column as a state machine: a nearby player starts a warning, then the top bursts
 * up, rises past its target, holds and sinks back to rest. Each update first picks the state and
 * vertical speed, then handles the riders, then moves the top, so riders follow the top where the
 * previous update left it. The body's upper edge is the water's top, and its height is recomputed
 * from a base fixed in the ground. Positions and speeds are 24.8 fixed point; body sizes and the
 * base are whole pixels.
 */
#include "actors/temple/geyser.h"

#include <algorithm>

#include "actors/prop.h"
#include "drune/audio.h"
#include "drune/systems/camera.h"
#include "drune/systems/rumbler.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/utils.h"
#include "systems/debris.h"
#include "systems/multiplayer.h"
#include "systems/player.h"
#include "systems/world.h"

namespace actors::geyser {

namespace {

namespace gfx = korri::graphics;
namespace mp = systems::multiplayer;
namespace pl = systems::player;
namespace world = systems::world;
namespace rumbler = drune::systems::rumbler;
using drune::types::Body;
using systems::actors::dataOf;

constexpr uint16_t kColumnGraphic = gfx::gfxGeyserColumn, kTopGraphic = gfx::gfxGeyserTop;
enum Sfx : uint16_t { sfxRising = 68, sfxBurst = 69, sfxLaunch = 131 };
constexpr int64_t kFrames = 6, kFrameTime = 2;
constexpr int32_t kSinkCarryHeight = 40;  // pixels above rest
constexpr int64_t kSinkSettle = 16;       // sinking frames before the soft launch

struct Geyser {
    static constexpr const ActorImpl* kind = &GeyserImpl;

    drune::types::Vec2f vel{};
    // Stays 1 from the first touch of the erupting water until a launch, even when the player no
    // longer overlaps the column.
    uint8_t riding[2] = {};
    uint8_t state = gsIdle;
    int64_t frameTimer = kFrameTime;
    int64_t frame = 0;
    int64_t timer = 0;
    int32_t baseX = 0;       // pixels
    int32_t baseY = 0;       // pixels
    int32_t topTarget = 0;   // 24.8
    int32_t restTop = 0;     // 24.8
    // Frames carried so far; they raise the speed limit in carry and return to 0 once the player
    // isn't riding.
    uint16_t rideFrames[2] = {};
    uint16_t sinkingFrames = 0;
    uint16_t holdTime = 0;
    uint16_t idleTime = 0;
    prop::SpriteWords column{};
    prop::SpriteWords top{};
    rumbler::Rumble* rumbles[2] = {};
};

const char* getName() { return "Geyser"; }

// Used by create and resume. Copying g.frame rather than frame 0 lets a resumed geyser go on with
// the picture it had.
void takeGraphics(Geyser& g) {
    g.column = prop::spriteWords(kColumnGraphic, 3);
    g.top = prop::spriteWords(kTopGraphic, 3);
    prop::takeGraphics(g.column, kColumnGraphic, 4);
    prop::takeGraphics(g.top, kTopGraphic, 3);
    prop::copyFrame(g.column, kColumnGraphic, static_cast<uint16_t>(g.frame));
    prop::copyFrame(g.top, kTopGraphic, static_cast<uint16_t>(g.frame));
}

void giveGraphics(Geyser& g) {
    prop::giveGraphics(g.column, kColumnGraphic);
    prop::giveGraphics(g.top, kTopGraphic);
}

void create(Actor* actor, uint32_t param) {
    Geyser& g = systems::actors::startData<Geyser>(actor);
    const int32_t height = static_cast<int32_t>(param >> 2 & 0x1FF);
    g.idleTime = static_cast<uint16_t>((param >> 11 & 0x7F) * 8);
    g.holdTime = static_cast<uint16_t>((param >> 18 & 0x7F) * 8);
    g.timer = static_cast<int64_t>(param >> 25 & 0x7F) * 8;
    // Example in pixels: spawn y 100 and height 96 give restTop 132, topTarget 36 and baseY 164,
    // so the resting body is 32 high.
    g.restTop = actor->body.y + 32 * 256;
    g.topTarget = g.restTop - height * 256;
    g.baseX = (actor->body.x >> 8) - 16;
    g.baseY = (g.restTop >> 8) + 32;
    actor->body.x -= 16 * 256;
    actor->body.y = g.restTop;
    actor->body.w = 32;
    actor->body.h = g.baseY - (g.restTop >> 8);
    actor->flags = systems::actors::afNotObstacle;
    takeGraphics(g);
    const rumbler::RumblePair pair = rumbler::createRumbles();
    g.rumbles[0] = pair.player0;
    g.rumbles[1] = pair.player1;
}

void destroy(Actor* actor) {
    Geyser& g = dataOf<Geyser>(actor);
    giveGraphics(g);
    rumbler::RumblePair pair = {g.rumbles[0], g.rumbles[1]};
    rumbler::destroy(pair);
    g.rumbles[0] = g.rumbles[1] = nullptr;
}

// Moves v by at most step and lands exactly on target: 1020 towards 1024 in steps of 85 gives
// 1024, not 1105.
int32_t towards(int32_t v, int32_t target, int32_t step) {
    return v < target ? std::min(v + step, target) : std::max(v - step, target);
}

// Edges are exclusive: a body 16 px wide at x 74 does not overlap an area whose left edge is 90.
bool overlapsPx(const Body& a, int64_t left, int64_t top, int64_t right, int64_t bottom) {
    const int64_t ax = a.x >> 8, ay = a.y >> 8;
    return ax < right && left < ax + a.w && ay < bottom && top < ay + a.h;
}

// Tells whether a player is already travelling in a column, since such a player must not set off
// this one. A single player counts only while hidden as well.
bool inCurrent(int i) {
    if (mp::mplayerCount() > 1) return mp::mplayerFields(i).mode == pl::pmInGeyser;
    return pl::state.mode == pl::pmInGeyser && (pl::state.flags & pl::pfHidden);
}

void mist(const Actor* actor) {
    const int32_t cx = (actor->body.x >> 8) + 16, y = (actor->body.y >> 8) - 8;
    // Drops start 2 px apart and fan outwards: k = -5 begins 10 px left of the centre with
    // sideways speed -320 before the random part.
    for (int k = -5; k <= 5; ++k) {
        const int32_t vx = 64 * k + korri::utils::randomBelow(257) - 128;
        const int32_t vy = korri::utils::randomBelow(513) - 1024;
        systems::debris::createGeyserMistDebris({(cx + 2 * k) * 256, y * 256}, {vx, vy});
    }
}

void stateMachine(Actor* actor, Geyser& g) {
    if (g.state != gsIdle)
        actor->flags |= systems::actors::afNeverDespawn;
    else
        actor->flags &= ~systems::actors::afNeverDespawn;
    // The picture changes every second update, so six frames loop in 12. The freshly reset timer
    // also tells draw to copy the new frame.
    if (--g.frameTimer < 1) {
        g.frameTimer = kFrameTime;
        g.frame = (g.frame + 1) % kFrames;
    }
    const int32_t topPx = actor->body.y >> 8;
    switch (g.state) {
        case gsIdle:
            for (int i = 0; i < mp::mplayerCount(); ++i) {
                if (inCurrent(i)) continue;
                const Body pb = mp::mplayerBody(i);
                const int32_t left = actor->body.x >> 8;
                // The trigger area reaches 10 px past either side and 12 px above the water, down
                // to the base. One player inside is enough.
                if (!overlapsPx(pb, left - 10, topPx - 12, left + 32 + 10, g.baseY)) continue;
                g.state = gsWarning;
                g.timer = kWarningTime;
                drune::systems::camera::shake(640, 64);
                break;
            }
            break;
        case gsWarning:
            // Thirty updates count the timer down to 0, with the mist on the 15th; the next one
            // starts the burst.
            if (g.timer < 1) {
                drune::audio::playSound(sfxBurst);
                g.state = gsBurst;
                g.vel.y = -896;
            } else if (--g.timer == 15) {
                mist(actor);
            }
            break;
        case gsBurst:
            // Gravity slows the burst from -896 by 32 per update. The top peaks about 51 px up,
            // falls back a little, and at speed 448, on the 42nd update, the steady rise takes
            // over.
            g.vel.y += 32;
            if (g.vel.y > 447) {
                g.state = gsRising;
                drune::audio::playSound(sfxRising);
            }
            break;
        case gsRising:
            g.vel.y = towards(g.vel.y, -1280, 64);
            // Tested before this update's move, so the top overshoots the target. Holding then
            // brakes by 128 per update, which takes ten updates from -1280.
            if (actor->body.y < g.topTarget) {
                g.state = gsHolding;
                g.timer = g.holdTime;
            }
            break;
        case gsHolding:
            g.vel.y = towards(g.vel.y, 0, 128);
            if (g.timer < 1)
                g.state = gsSinking;
            else
                --g.timer;
            break;
        default:
            // Sinking speeds up by 85 per update to at most 4 px, and ends once the top is below
            // its rest height.
            g.vel.y = towards(g.vel.y, 1024, 85);
            if (actor->body.y > g.restTop) {
                g.vel.y = 0;
                g.state = gsIdle;
                g.timer = g.idleTime;
            }
            break;
    }
    // Counts the updates of the present sinking, including the one that enters it, for the
    // settling test in riders.
    g.sinkingFrames = g.state == gsSinking ? static_cast<uint16_t>(g.sinkingFrames + 1) : 0;
}

// Runs on every update of an overlap, so a player already in a column keeps mode and speed; a
// single player is merely made visible again.
void mount(int i) {
    if (mp::mplayerFields(i).mode != pl::pmInGeyser) {
        takeIntoColumn(i);
    } else if (mp::mplayerCount() == 1) {
        pl::state.flags &= ~pl::pfHidden;
    }
}

void launch(Geyser& g, int i, bool high) {
    // Ends the carrying, but a player who still overlaps the erupting water is taken in again on
    // the next update.
    g.riding[i] = 0;
    if (mp::mplayerCount() == 1 && (pl::state.obj.attr2 & prop::kPriorityMask) == prop::priorityBits(3))
        pl::state.obj.attr2 = (pl::state.obj.attr2 & ~prop::kPriorityMask) | prop::priorityBits(2);
    throwFromColumn(i, high ? kHighLaunch : kSoftLaunch);
    rumbler::setRumble(g.rumbles[i], high ? 256 : 179, 25, 10, 0);
}

void carry(Actor* actor, Geyser& g, int i) {
    mp::PlayerFields p = mp::mplayerFields(i);
    if (rumbler::Rumble* r = g.rumbles[i]) rumbler::setRumble(r, std::min(r->strength + 12, 128), 25, 1, 0);
    const int32_t columnCentre = actor->body.x + 16 * 256, playerCentre = p.body.x + p.body.w * 128;
    // Draws the player to the column's middle by at most 2 px per update; w * 128 is half the
    // body's width in 24.8.
    p.vel.x = std::clamp(columnCentre - playerCentre, -512, 512);
    world::moveX(p.body, p.vel.x, 1);
    const int32_t playerBottom = p.body.y + p.body.h * 256;
    // Brings the feet to the water's top. The upward limit is 3 px per update plus 1/16 px per
    // frame ridden, so 5 px after 32 frames; downward there is no limit.
    p.vel.y = std::max(-(768 + 16 * static_cast<int32_t>(g.rideFrames[i])), actor->body.y - playerBottom);
    // During the burst the player moves without a collision test; in other states a hit stops the
    // vertical speed.
    if (g.state == gsBurst) {
        p.body.y += p.vel.y;
    } else if (world::moveY(p.body, p.vel.y, 3)) {
        p.vel.y = 0;
    }
    ++g.rideFrames[i];
}

void riders(Actor* actor, Geyser& g) {
    const int32_t top = actor->body.y;
    for (int i = 0; i < mp::mplayerCount(); ++i) {
        const Body pb = mp::mplayerBody(i);
        if (g.state >= gsBurst && prop::overlaps(pb, actor->body)) {
            g.riding[i] = 1;
            mount(i);
        }
        if (!g.riding[i]) {
            g.rideFrames[i] = 0;
            continue;
        }
        const bool settled = g.sinkingFrames >= kSinkSettle;
        const bool high = top < g.restTop - kSinkCarryHeight * 256;
        // Burst and rise carry the rider. After 16 sinking updates the rider is carried down while
        // the top is over 40 px above rest, and thrown gently once it is lower.
        if (g.state == gsBurst || g.state == gsRising || (g.state == gsSinking && high && settled)) {
            carry(actor, g, i);
        } else if (g.state == gsSinking && !high && settled) {
            launch(g, i, false);
        } else if (pb.y + pb.h * 256 > top + 2 * 256) {
            // Reached while holding or early in sinking: feet more than 2 px below the top are
            // still brought up to it, and a rider who has arrived is thrown high.
            carry(actor, g, i);
        } else {
            launch(g, i, true);
        }
    }
}

void moveTop(Actor* actor, Geyser& g) {
    Body& b = actor->body;
    if (g.state == gsRising || g.state == gsHolding) {
        // Leaves the column's lowest 48 px out of the collision test, so the ground around the
        // base does not stop the water. The height stays at least 1.
        Body test = {b.x, b.y, b.w, std::max(b.h - 48, 1)};
        const bool rising = g.vel.y < 0;
        const world::CellFlags met = world::moveY(test, g.vel.y, 3);
        b.y = test.y;
        if (met && rising) {
            // A ceiling cuts the hold to a quarter, for example 80 frames to 20. This also applies
            // to a holding column that is still coasting upwards.
            g.state = gsHolding;
            g.vel.y = 0;
            g.timer = g.holdTime / 4;
            Body now = {b.x, b.y, b.w, std::max(b.h - 48, 1)};
            // If the body still overlaps after the move, it starts again about 8 px lower and
            // moves up by at most 16 px.
            if (world::collide(now) & 1) {
                now.y = ((now.y + 8 * 256) >> 3) << 3;
                world::moveY(now, -16 * 256, 3);
                b.y = now.y;
            }
        }
    } else {
        b.y += g.vel.y;
    }
    // The base stays put, so the body stretches as the top rises and shrinks as it sinks.
    b.h = std::max(g.baseY - (b.y >> 8), 0);
}

void update(Actor* actor) {
    Geyser& g = dataOf<Geyser>(actor);
    stateMachine(actor, g);
    riders(actor, g);
    moveTop(actor, g);
}

void draw(Actor* actor) {
    const Geyser& g = dataOf<Geyser>(actor);
    if (g.frameTimer == kFrameTime) {
        prop::copyFrame(g.column, kColumnGraphic, static_cast<uint16_t>(g.frame));
        prop::copyFrame(g.top, kTopGraphic, static_cast<uint16_t>(g.frame));
    }
    const auto& cam = drune::systems::camera::cameraOffset;
    const int32_t sx = (actor->body.x >> 8) - cam.x;
    if (sx < -32 || sx > 319) return;
    const int32_t top = actor->body.y >> 8;
    if (actor->body.h > 16) {
        // Pieces are 32 px high and the last may end up to 16 px off the base: a height of 100
        // draws three, at 0, 32 and 64.
        for (int32_t y = top; y < g.baseY - 16; y += 32) {
            const int32_t sy = y - cam.y;
            if (sy > -32 && sy < 180) prop::putSprite(g.column, sx, sy);
        }
    }
    const int32_t ty = top - cam.y;
    if (ty >= -16 && ty <= 179) prop::putSprite(g.top, sx, ty);
}

// Suspending gives back the graphics only; the rumbles are kept until destroy.
void suspend(Actor* actor) { giveGraphics(dataOf<Geyser>(actor)); }
void resume(Actor* actor) { takeGraphics(dataOf<Geyser>(actor)); }

void wrap(Actor* actor, int64_t dx, int64_t dy) {
    Geyser& g = dataOf<Geyser>(actor);
    (void)dx;  // the body moves with the world
    // dy is in whole pixels, like baseY, while the other two heights are 24.8 and need the factor
    // 256.
    g.baseY += static_cast<int32_t>(dy);
    g.topTarget += static_cast<int32_t>(dy * 256);
    g.restTop += static_cast<int32_t>(dy * 256);
}

}  // namespace

void takeIntoColumn(int player) {
    mp::PlayerFields p = mp::mplayerFields(player);
    p.mode = pl::pmInGeyser;
    p.ride = {};
    p.vel = {};
    p.knockbackVel = {};
    // What follows changes pl::state, which is used for the single player only.
    if (mp::mplayerCount() > 1) return;
    pl::setAnim(pl::akCurled);
    pl::state.obj.attr2 = (pl::state.obj.attr2 & ~prop::kPriorityMask) | prop::priorityBits(2);
    pl::state.flags &= ~pl::pfHidden;
}

void throwFromColumn(int player, int32_t vy) {
    mp::PlayerFields p = mp::mplayerFields(player);
    p.jumpInputBuffer = 0;
    p.canJump = false;
    p.onFloor = false;
    p.ride = {};
    p.mode = pl::pmLaunched;
    // In 24.8, -1715 becomes -1287, as the shift rounds down.
    if (mp::mplayerIsDodaRovwell(player)) vy = (vy * 192) >> 8;
    p.vel.y = vy;
    drune::audio::playSound(sfxLaunch);
}

constexpr ActorImpl GeyserImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
    .wrap = wrap,
    .canSpawn = prop::canSpawnByGuard,
};

Spout spoutOf(Actor* geyser) {
    const Geyser& g = dataOf<Geyser>(geyser);
    return {g.state, g.timer, g.vel.y, geyser->body.y, g.restTop, g.topTarget, {g.riding[0] != 0, g.riding[1] != 0}};
}

}  // namespace actors::geyser
