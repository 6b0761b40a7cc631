/*
 * Moves a floating platform by the weight of its riders and by a spring, and lets wall actors turn
 * it back. Each update takes the sideways speed from the riders and the height from the spring,
 * moves the body, then shifts riders and carriable actors with it. Positions and speeds are 24.8
 * fixed point, while body widths and heights are whole pixels. The walls find the raft through the
 * shared curRaft reference, which create sets and destroy clears, and they write its position and
 * speed directly.
 */
#include "actors/raft.h"

#include <algorithm>

#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "korri/modules.h"
#include "systems/multiplayer.h"
#include "systems/player.h"
#include "systems/world.h"

namespace actors::raft {

State state;

namespace {

namespace gfx = korri::graphics;
namespace mp = systems::multiplayer;
namespace pl = systems::player;
namespace sa = systems::actors;
namespace world = systems::world;
using drune::types::Body;
using drune::types::Vec2f;

struct Raft : RaftData {
    static constexpr const ActorImpl* kind = &RaftImpl;
};
struct Wall {
    static constexpr const ActorImpl* kind = &RaftWallImpl;
    uint8_t sideDecided = 0;
    uint8_t wallOnRight = 0;
};

constexpr uint16_t kHull = gfx::gfxRaftHull, kStrip = gfx::gfxRaftStrip, kPennant = gfx::gfxRaftPennant;
// By the animation's entry mod 8: the strip's frame and the hull's lift.
constexpr uint16_t kStripFrames[8] = {0, 1, 2, 3, 4, 3, 2, 1};
constexpr int32_t kHullOffsets[8] = {0, 0, 0, -1, -1, -1, 0, 0};

constexpr int32_t px(int32_t fixed) { return fixed >> 8; }
int32_t towardZero(int32_t v, int32_t step) { return v > 0 ? std::max(v - step, 0) : std::min(v + step, 0); }
// The shift rounds down: 512 becomes -204 and -512 becomes 204.
int32_t bounced(int32_t v) { return (v * -102) >> 8; }
int64_t centreX(const Body& b) { return int64_t{b.x} + b.w * 128; }

// Runs for create and resume alike; uploadPending makes the next draw copy every picture again,
// including the hull, which the later frames do not copy.
void takeGraphics(RaftData& r) {
    r.hull = prop::spriteWords(kHull, 2);
    r.strip = prop::spriteWords(kStrip, 1);
    r.pennant = prop::spriteWords(kPennant, 2);
    prop::takeGraphics(r.hull, kHull, 6);
    prop::takeGraphics(r.strip, kStrip, 5);
    prop::takeGraphics(r.pennant, kPennant, 4);
    r.uploadPending = 1;
}
void giveGraphics(RaftData& r) {
    prop::giveGraphics(r.hull, kHull);
    prop::giveGraphics(r.strip, kStrip);
    prop::giveGraphics(r.pennant, kPennant);
}

// ---- the raft

const char* getName() { return "Raft"; }

void create(Actor* a, uint32_t) {
    Raft& r = sa::startData<Raft>(a);
    a->body.x -= 50 * 256;
    a->body.y += 35 * 256;
    a->body.w = kWidth;
    a->body.h = 4;
    a->flags = kFlags;
    a->layer = 200;
    r.previousTop = px(a->body.y);
    r.restY = a->body.y;
    // Starting one pixel below rest gives the spring its first pull: (-256 * 4) >> 8 is -4 on the
    // first update, so an empty raft bobs from the start.
    r.floatY = r.restY + 256;
    takeGraphics(r);
    prop::startAnim(r.anim, gfx::animRaft);
    state.curRaft = sa::ActorRef(a);
}

// The riders' pull: the sum of their offsets from its middle (24.8), and
// whether anyone rides.
struct Pull {
    bool ridden = false;
    int64_t offset = 0;
};
// Offsets add up, so two riders at equal distances on opposite sides cancel out, while two at 10
// px on the same side give 5120 and pass the 4608 limit together.
Pull pullOf(const Actor* a) {
    Pull p;
    for (int i = 0; i < mp::mplayerCount(); ++i) {
        const mp::PlayerFields f = mp::mplayerFields(i);
        if (f.ride.get() != a) continue;
        p.ridden = true;
        p.offset += centreX(f.body) - centreX(a->body);
    }
    return p;
}

void drift(Actor* a, Raft& r) {
    const Pull pull = pullOf(a);
    if (!pull.ridden) {
        // While the raft is empty the flag stays set; the first ridden update clears it and copies
        // vel.y into the bob once, so staying aboard does not restart the bob.
        a->flags |= sa::afTakesLandingSpeed;
        r.vel.x = towardZero(r.vel.x, 4);
    } else {
        if (a->flags & sa::afTakesLandingSpeed) {
            a->flags &= ~sa::afTakesLandingSpeed;
            r.bobVel = r.vel.y;
        }
        // A pull along the current motion adds 4 a frame, one against it 8, so a raft at full
        // speed 512 needs 64 frames of opposite pull to stop instead of 128.
        if (pull.offset > kSideOffset)
            r.vel.x += r.vel.x < 0 ? 8 : 4;
        else if (pull.offset < -kSideOffset)
            r.vel.x -= r.vel.x > 0 ? 8 : 4;
        else
            r.vel.x = towardZero(r.vel.x, 4);
    }
    r.vel.x = std::clamp(r.vel.x, -kMaxSpeed, kMaxSpeed);
}

void bob(Actor* a, Raft& r) {
    // The pull is a 64th of the distance from rest. Speeds within 64 either way are not damped, so
    // small bobbing goes on; faster ones lose a 64th, and downward ones above 256 are halved
    // instead and then capped: 600 becomes 300, then 256.
    int32_t c = (((r.restY - r.floatY) * 4) >> 8) + r.bobVel;
    if (c > 256)
        c = (c * 128) >> 8;
    else if (c < -64 || c > 64)
        c = (c * 252) >> 8;
    c = std::min(c, 256);
    r.bobVel = c;
    r.floatY += c;
    // Only the body's height is limited, to 5 px above and 3 px below rest; floatY itself may go
    // further, so the spring keeps its full swing.
    a->body.y = std::clamp(r.floatY, r.restY - 1280, r.restY + 768);
}

// The carriable actors standing on it (their bottom on its top, not risen
// into it from below) go along, put on its new top.
void carry(Actor* raft, const Raft& r, int32_t dx) {
    const int64_t top = px(raft->body.y);
    const int64_t left = raft->body.x, right = int64_t{raft->body.x} + raft->body.w * 256;
    for (Actor* a = sa::firstActor(); a; a = sa::nextActor(a)) {
        if (!a->impl || !(a->flags & sa::afCarriable)) continue;
        const int64_t b = int64_t{a->body.y} + a->body.h * 256;
        const drune::types::Vec2i v = prop::ownVelocity(a);
        // The second test takes the actor's own movement back: a bottom now at 101 that moved up 3
        // px was at 104, below an old top of 100, so it is not lifted.
        if ((b >> 8) < top || ((b >> 8) * 256) - v.y > r.previousTop * 256) continue;
        if (!(left < int64_t{a->body.x} + a->body.w * 256 && a->body.x < right)) continue;
        const int32_t zero = 0;
        // Writes zero over four bytes at offset 4 of the actor's data whatever its type, so a
        // carriable actor must keep a value there that may be cleared on each carried frame.
        __builtin_memcpy(a->data + 4, &zero, sizeof zero);
        const Vec2f before = {a->body.x, a->body.y};
        world::moveX(a->body, dx, world::cfSolid);
        world::moveY(a->body, static_cast<int32_t>(top * 256 - b), 3);
        a->flags |= sa::afCarried;
        if (mp::mplayerCount() == 1 && pl::state.ride.get() == a)
            pl::moveIndirectly({(px(a->body.x) - px(before.x)) * 256, (px(a->body.y) - px(before.y)) * 256});
    }
}

void update(Actor* a) {
    Raft& r = sa::dataOf<Raft>(a);
    drune::anims::update(r.anim);
    const int32_t oldX = px(a->body.x), oldY = px(a->body.y);
    r.previousTop = oldY;
    drift(a, r);
    bob(a, r);
    // Solid cells are tested against the top 4 px only; the full 16 px height is put back straight
    // after the move.
    a->body.h = 4;
    if (world::moveX(a->body, r.vel.x, world::cfSolid) & world::cfSolid) r.vel.x = bounced(r.vel.x);
    a->body.h = kHeight;
    // Differences of whole pixels, so riders move exactly as far as the raft is seen to move: from
    // 1000 to 1300 is pixel 3 to pixel 5, giving 512 and not 300.
    const int32_t dx = (px(a->body.x) - oldX) * 256, dy = (px(a->body.y) - oldY) * 256;
    for (int i = 0; i < mp::mplayerCount(); ++i)
        if (mp::mplayerFields(i).ride.get() == a) mp::mplayerMoveBy(i, {dx, dy});
    r.vel.y = dy;
    carry(a, r, dx);
}

void draw(Actor* a) {
    Raft& r = sa::dataOf<Raft>(a);
    const int64_t t = r.anim.frame % 8;
    const uint16_t s = kStripFrames[t];
    if (r.uploadPending) {
        prop::copyFrame(r.hull, kHull, 0);
        r.uploadPending = 0;
        prop::copyFrame(r.strip, kStrip, s);
        prop::copyFrame(r.pennant, kPennant, prop::graphicFrame(r.anim));
    } else if (drune::anims::frameStarts(r.anim)) {
        prop::copyFrame(r.strip, kStrip, s);
        prop::copyFrame(r.pennant, kPennant, prop::graphicFrame(r.anim));
    }
    const auto& cam = drune::systems::camera::cameraOffset;
    // Two 64 px halves make a 128 px picture, which sticks out 14 px on each side of the 100 px
    // body.
    const int32_t sx = px(a->body.x) - cam.x - 14, sy = px(a->body.y) - cam.y;
    const int32_t hullY = sy - 49 + kHullOffsets[t], stripY = sy - 16;
    const auto half = [&](int32_t x, bool mirrored) {
        prop::SpriteWords hull = r.hull, strip = r.strip;
        if (mirrored) {
            hull.attr1 |= prop::kHFlip;
            strip.attr1 |= prop::kHFlip;
        }
        if (hullY >= -64 && hullY <= 179) prop::putSprite(hull, x, hullY);
        if (stripY >= -32 && stripY <= 179) prop::putSprite(strip, x, stripY);
    };
    if (sx >= -64 && sx <= 319) half(sx, false);
    if (sx >= -128 && sx <= 255) half(sx + 64, true);
    const int32_t px0 = sx + 35, py0 = sy - 81;
    if (px0 >= -32 && px0 <= 319 && py0 >= -32 && py0 <= 179) prop::putSprite(r.pennant, px0, py0);
}

void destroy(Actor* a) {
    giveGraphics(sa::dataOf<Raft>(a));
    for (int i = 0; i < mp::mplayerCount(); ++i) {
        sa::ActorRef& ride = mp::mplayerFields(i).ride;
        if (ride.get() == a) ride = {};
    }
    if (state.curRaft.get() == a) state.curRaft = {};
}

void suspend(Actor* a) { giveGraphics(sa::dataOf<Raft>(a)); }
void resume(Actor* a) { takeGraphics(sa::dataOf<Raft>(a)); }

// Only a drill straight down is taken (it recoils); a drill any other way
// passes through. The aim is the drilling player's.
uint32_t hit(Actor*, const systems::actors::HitInfo* info) {
    const int player = info ? static_cast<int>(info->player) : 0;
    return mp::mplayerAim(player) == 2 ? 0 : 1;
}

void getRideHitbox(Actor* a, int64_t box[5]) {
    const RaftData& r = sa::dataOf<Raft>(a);
    box[0] = px(a->body.x);
    box[1] = px(a->body.y);
    box[2] = box[0] + a->body.w;
    box[3] = box[1] + a->body.h;
    box[4] = r.previousTop;
}

bool canSpawn(const systems::levels::SpawnInfo* info) {
    if (state.curRaft.get()) return false;
    return prop::canSpawnByGuard(info);
}

// ---- the walls

const char* wallName() { return "RaftWall"; }

void wallCreate(Actor* a, uint32_t param) {
    sa::startData<Wall>(a);
    prop::centreBody(a, prop::paramWidth(param), prop::paramHeight(param));
    a->flags = sa::afNotObstacle;
    a->layer = 201;
}

void wallUpdate(Actor* a) {
    Wall& w = sa::dataOf<Wall>(a);
    Actor* raft = state.curRaft.get();
    if (!raft) {
        // Forgets the side while no raft exists, so the next raft is judged afresh.
        w.sideDecided = 0;
        return;
    }
    if (!w.sideDecided) {
        // Decided by the centres; equal centres count as the wall being on the left.
        w.sideDecided = 1;
        w.wallOnRight = centreX(a->body) > centreX(raft->body);
    }
    RaftData& r = dataOf(raft);
    const int32_t raftW = raft->body.w * 256, wallW = a->body.w * 256;
    // Touching edges are no overlap, so a raft just set flush is not reversed again until it moves
    // in once more.
    if (w.wallOnRight && a->body.x < raft->body.x + raftW) {
        raft->body.x = a->body.x - raftW;
        r.vel.x = bounced(r.vel.x);
    } else if (!w.wallOnRight && a->body.x + wallW > raft->body.x) {
        raft->body.x = a->body.x + wallW;
        r.vel.x = bounced(r.vel.x);
    }
}

void nothing(Actor*) {}

}  // namespace

RaftData& dataOf(Actor* raft) { return sa::dataOf<Raft>(raft); }

void moduleInit() { state = {}; }

constexpr ActorImpl RaftImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
    .hit = hit,
    .getRideHitbox = getRideHitbox,
    .canSpawn = canSpawn,
};

constexpr ActorImpl RaftWallImpl = {
    .getName = wallName,
    .create = wallCreate,
    .destroy = nothing,
    .update = wallUpdate,
    .draw = nothing,
    .suspend = nothing,
    .resume = nothing,
};

}  // namespace actors::raft

WENDLE_MODULE(534, actors_raft, actors::raft::moduleInit)
WENDLE_MODULE_STATE(actors_raft, actors::raft::state)
