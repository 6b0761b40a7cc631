// The end of the core boss's tail: a platform that sways on a 59-frame
// loop. When the player stands on its far (left) side as the loop passes
// frame 17, it flips up over its root in a 59-frame motion and throws a
// rider high. Its walkable surface is a bent line through the end of the
// tail, its root and a fixed point at the body's right; its picture is two
// rotating pieces, the end and the root.
#include <algorithm>

#include "actors/biggie/biggie.h"
#include "actors/biggie/parts.h"
#include "actors/biggie/tiles.h"
#include "actors/prop.h"
#include "drune/audio/sounds.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/div_lut.h"
#include "korri/kit/sin_lut.h"
#include "systems/player.h"

namespace actors::biggie {

namespace {

namespace gfx = korri::graphics;
namespace player = systems::player;
using drune::types::Vec2f;
using drune::types::Vec2i;
using systems::actors::dataOf;
using systems::actors::startData;

constexpr int kFrames = 59;
constexpr int32_t kW = 128, kH = 80;
constexpr uint8_t kLayer = 50;
constexpr int64_t kFlipFrame = 17;       // the sway's moment that can start a flip
constexpr int64_t kThrowFrom = 14, kThrowTo = 28;  // the flip's previous frames that throw
constexpr int32_t kThrowSpeed = -2547;   // the small form: three quarters of it
constexpr int32_t kRideSpeed = 512;
constexpr drune::audio::Sfx kSfxThrow = static_cast<drune::audio::Sfx>(131);

enum Motion : uint8_t { kSway = 0, kFlip = 1 };

// The two motions, frame by frame: the offsets (pixels) and angles (a turn
// is 0x10000) of the tail's root piece (start) and end piece. The sway is a
// slow loop; the flip lifts the end up over the root by frame 30 and lays it
// back where the sway begins.
struct MotionTable {
    Vec2i startOffsets[kFrames];
    uint16_t startAngles[kFrames];
    Vec2i endOffsets[kFrames];
    uint16_t endAngles[kFrames];
};

constexpr MotionTable kMotions[2] = {
    {{
        {0, 3}, {0, 3}, {0, 3}, {1, 3}, {1, 3}, {1, 3}, {1, 2}, {1, 2}, {2, 2}, {2, 2}, {2, 1}, {2, 1}, {2, 1},
        {2, 1}, {2, 0}, {2, 0}, {2, 0}, {2, -1}, {2, -1}, {2, -1}, {2, -2}, {2, -2}, {1, -2}, {1, -2}, {1, -2},
        {1, -3}, {1, -3}, {1, -3}, {0, -3}, {0, -3}, {0, -3}, {0, -3}, {-1, -3}, {-1, -3}, {-1, -3}, {-1, -2},
        {-1, -2}, {-1, -2}, {-2, -2}, {-2, -2}, {-2, -1}, {-2, -1}, {-2, -1}, {-2, 0}, {-2, 0}, {-2, 0}, {-2,
        1}, {-2, 1}, {-2, 1}, {-2, 1}, {-2, 2}, {-2, 2}, {-1, 2}, {-1, 2}, {-1, 3}, {-1, 3}, {-1, 3}, {0, 3},
        {0, 3}
     },
     {
        1085, 1079, 1060, 1030, 988, 935, 871, 797, 714, 624, 526, 422, 313, 201, 87, 65507, 65392, 65279,
        65168, 65062, 64960, 64866, 64779, 64701, 64632, 64573, 64526, 64489, 64465, 64453, 64453, 64465, 64489,
        64526, 64573, 64632, 64701, 64779, 64866, 64960, 65062, 65168, 65279, 65392, 65507, 87, 201, 313, 422,
        526, 624, 714, 797, 871, 935, 988, 1030, 1060, 1079
     },
     {
        {-58, 27}, {-58, 27}, {-57, 27}, {-57, 27}, {-57, 27}, {-56, 26}, {-56, 26}, {-56, 26}, {-56, 25}, {-56,
        25}, {-55, 24}, {-55, 24}, {-55, 23}, {-55, 23}, {-55, 22}, {-55, 22}, {-55, 21}, {-55, 21}, {-55, 20},
        {-55, 20}, {-55, 19}, {-56, 19}, {-56, 19}, {-56, 18}, {-56, 18}, {-57, 18}, {-57, 17}, {-57, 17}, {-58,
        17}, {-58, 17}, {-58, 17}, {-58, 17}, {-59, 17}, {-59, 17}, {-59, 18}, {-60, 18}, {-60, 18}, {-60, 19},
        {-60, 19}, {-61, 19}, {-61, 20}, {-61, 20}, {-61, 21}, {-61, 21}, {-61, 22}, {-61, 22}, {-61, 23}, {-61,
        23}, {-61, 24}, {-61, 24}, {-60, 25}, {-60, 25}, {-60, 26}, {-60, 26}, {-60, 26}, {-59, 27}, {-59, 27},
        {-59, 27}, {-58, 27}
     },
     {
        867, 862, 847, 823, 790, 747, 696, 637, 571, 498, 420, 337, 250, 161, 69, 65513, 65421, 65330, 65242,
        65157, 65076, 65001, 64931, 64869, 64814, 64767, 64729, 64700, 64680, 64670, 64670, 64680, 64700, 64729,
        64767, 64814, 64869, 64931, 65001, 65076, 65157, 65242, 65330, 65421, 65513, 69, 161, 250, 337, 420,
        498, 571, 637, 696, 747, 790, 823, 847, 862
     }},
    {{
        {-1, -1}, {-1, -1}, {-1, -1}, {-1, 0}, {0, 0}, {0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 4}, {3, 6},
        {4, 7}, {5, 8}, {5, 9}, {6, 10}, {7, 11}, {7, 12}, {8, 13}, {9, 14}, {9, 15}, {10, 16}, {11, 17}, {11,
        18}, {12, 19}, {12, 20}, {12, 20}, {13, 20}, {13, 21}, {13, 21}, {13, 21}, {13, 21}, {13, 21}, {13, 21},
        {12, 20}, {12, 20}, {12, 19}, {11, 19}, {11, 18}, {10, 17}, {10, 16}, {9, 15}, {8, 14}, {8, 13}, {7,
        12}, {6, 12}, {5, 11}, {5, 10}, {4, 9}, {3, 8}, {3, 7}, {2, 6}, {2, 5}, {1, 5}, {1, 4}, {1, 4}, {0, 3},
        {0, 3}, {0, 3}
     },
     {
        65471, 65478, 65500, 0, 50, 114, 189, 277, 376, 484, 601, 726, 856, 990, 1128, 1267, 1407, 1545, 1679,
        1809, 1934, 2051, 2159, 2258, 2346, 2421, 2485, 2535, 2571, 2593, 2600, 2596, 2582, 2560, 2530, 2492,
        2446, 2392, 2333, 2268, 2197, 2123, 2045, 1965, 1884, 1801, 1720, 1640, 1562, 1488, 1417, 1352, 1293,
        1239, 1193, 1155, 1125, 1103, 1089
     },
     {
        {-60, 18}, {-60, 18}, {-59, 19}, {-59, 20}, {-58, 21}, {-56, 22}, {-55, 24}, {-53, 26}, {-51, 28}, {-49,
        31}, {-46, 34}, {-44, 37}, {-41, 40}, {-39, 43}, {-36, 46}, {-33, 50}, {-30, 53}, {-27, 56}, {-25, 59},
        {-22, 62}, {-20, 65}, {-17, 68}, {-15, 71}, {-13, 73}, {-11, 75}, {-10, 77}, {-8, 78}, {-7, 79}, {-7,
        80}, {-6, 81}, {-6, 81}, {-6, 81}, {-7, 80}, {-7, 80}, {-8, 79}, {-10, 77}, {-11, 75}, {-13, 74}, {-15,
        71}, {-17, 69}, {-20, 67}, {-22, 64}, {-25, 61}, {-28, 58}, {-31, 55}, {-33, 53}, {-36, 50}, {-39, 47},
        {-42, 44}, {-44, 41}, {-47, 39}, {-49, 37}, {-51, 34}, {-53, 33}, {-54, 31}, {-56, 29}, {-57, 28}, {-57,
        28}, {-58, 27}
     },
     {
        77, 106, 192, 334, 531, 781, 1081, 1427, 1816, 2243, 2704, 3195, 3708, 4239, 4783, 5332, 5881, 6425,
        6956, 7469, 7959, 8421, 8848, 9237, 9583, 9883, 10133, 10330, 10472, 10558, 10587, 10559, 10473, 10333,
        10138, 9891, 9596, 9255, 8873, 8454, 8003, 7526, 7027, 6513, 5990, 5464, 4941, 4427, 3928, 3451, 3000,
        2581, 2199, 1858, 1563, 1316, 1121, 981, 895
     }},
};

struct Tail {
    static constexpr const ActorImpl* kind = &BiggieTailFlippyImpl;
    prop::SpriteWords root{};
    int32_t endTile = -1;
    int32_t rideTop = 0;
    int64_t frame = 0;
    Vec2i base{};          // the body's top-left at create, pixels
    Vec2f points[3]{};     // the end of the tail, its root, the fixed point (24.8)
    uint8_t motion = kSway;
    bool repaint = true;
};

void take(Tail& t) {
    takeTwoPictures(t.root, t.endTile, gfx::gfxBiggieTailRoot);
    t.repaint = true;
}

void give(Tail& t) { giveTwoPictures(t.root, t.endTile, gfx::gfxBiggieTailRoot); }

// The surface through the motion's frame. The root point follows the root
// piece's offset and angle, the end point the end piece's: the reading of
// the pose, not of the field names (which call p0 the end and p1 the root).
void pose(Tail& t) {
    const MotionTable& m = kMotions[t.motion];
    const int64_t f = t.frame;
    const auto point = [&](Vec2i off, uint16_t angle) {
        const int64_t x = t.base.x + off.x + 96 - (32 * korri::kit::lu_cos(angle) >> 12);
        const int64_t y = t.base.y - off.y + 33 - (32 * korri::kit::lu_sin(angle) >> 12);
        return Vec2f{static_cast<int32_t>(x * 256), static_cast<int32_t>(y * 256)};
    };
    t.points[0] = point(m.endOffsets[f], m.endAngles[f]);
    t.points[1] = point(m.startOffsets[f], m.startAngles[f]);
    t.points[2] = {(t.base.x + 126) * 256, (t.base.y + 30) * 256};
}

// The height of the line a-b at x (pixels): exact at its two ends, between
// them by the reciprocal table (truncated towards zero, so a rising and a
// falling line err alike); flat at a's height where the two points have no
// horizontal gap to divide by.
int32_t along(Vec2f a, Vec2f b, int32_t x) {
    const int32_t ax = a.x >> 8, ay = a.y >> 8, bx = b.x >> 8, by = b.y >> 8;
    const int32_t gap = bx - ax;
    if (gap <= 0 || x <= ax) return ay;
    if (x >= bx) return by;
    const int64_t slope = int64_t{by - ay} * div_lut[std::min(gap, kDivLutSize - 1)];
    return ay + static_cast<int32_t>((x - ax) * slope / 65536);
}

int32_t rideTopAt(const Tail& t, int32_t x) { return actors::biggie::surfaceAt(t.points, x); }

const char* getName() { return "BiggieTailFlippy"; }

void create(Actor* a, uint32_t) {
    Tail& t = startData<Tail>(a);
    a->body.x -= 64 * 256;
    a->body.y -= 40 * 256;
    a->body.w = kW;
    a->body.h = kH;
    a->layer = kLayer;
    a->flags = systems::actors::afRideable;
    t.base = {a->body.x >> 8, a->body.y >> 8};
    t.root = prop::spriteWords(gfx::gfxBiggieTailRoot, 2);
    take(t);
    pose(t);
    t.rideTop = rideTopAt(t, player::bodyCenter(player::state.body).x);
}

void destroy(Actor* a) { give(dataOf<Tail>(a)); }

bool rides(const Actor* a) { return player::state.ride.get() == a; }

void throwRider() {
    player::State& p = player::state;
    p.ride = {};
    p.mode = player::pmLaunched;
    p.jumpInputBuffer = 0;
    p.vel.y = player::isDodaRovwell() ? (kThrowSpeed * 192) >> 8 : kThrowSpeed;
    p.canJump = false;
    p.onFloor = false;
    drune::audio::playSound(kSfxThrow);
}

void update(Actor* a) {
    Tail& t = dataOf<Tail>(a);
    player::State& p = player::state;
    const int32_t playerX = player::bodyCenter(p.body).x;
    const int32_t centreX = (a->body.x >> 8) + a->body.w / 2;
    t.rideTop = rideTopAt(t, playerX);
    const int64_t previous = t.frame;
    if (++t.frame >= kFrames) {
        t.frame = 0;
        t.motion = kSway;
    }
    if (t.motion == kSway && t.frame == kFlipFrame && playerX < centreX) {
        t.motion = kFlip;
        t.frame = 0;
    } else if (t.motion == kFlip) {
        const bool onIt = rides(a) || t.rideTop <= (p.body.y >> 8) + p.body.h;
        if (playerX <= centreX + 4 && onIt && previous >= kThrowFrom && previous <= kThrowTo && p.mode != player::pmLaunched)
            throwRider();
    }
    pose(t);
    if (rides(a) && p.vel.y >= 0) {
        p.vel.y = kRideSpeed;
        p.body.y = (t.rideTop - p.body.h) * 256;
    }
}

// One piece, turned by its angle, in the double-size box.
void putPiece(const prop::SpriteWords& w, Vec2i off, uint16_t angle, const Tail& t) {
    const auto& camera = drune::systems::camera::cameraOffset;
    const int32_t wx = t.base.x + off.x - camera.x, wy = t.base.y - off.y - camera.y;
    const int32_t x = wx + 32, y = wy - 16;
    if (wx < -160 || wy < -112 || x >= 320 || y >= 180) return;
    const uint32_t j = static_cast<uint16_t>(-angle) >> 7;
    const int32_t c = sin_lut[(j + 128) & 511], s = sin_lut[j & 511];
    prop::SpriteWords d = w;
    d.attr0 |= prop::kAffineDoubleSize;
    prop::putAffineSprite(d, x, y, {c >> 4, -(s >> 4), s >> 4, c >> 4});
}

void draw(Actor* a) {
    Tail& t = dataOf<Tail>(a);
    prop::SpriteWords end = t.root;
    prop::setTile(end, t.endTile);
    if (t.repaint) {
        t.repaint = false;
        prop::copyFrame(t.root, gfx::gfxBiggieTailRoot, 0);
        prop::copyFrame(end, gfx::gfxBiggieTailEnd, 0);
    }
    const MotionTable& m = kMotions[t.motion];
    putPiece(end, m.endOffsets[t.frame], m.endAngles[t.frame], t);
    putPiece(t.root, m.startOffsets[t.frame], m.startAngles[t.frame], t);
}

void suspend(Actor* a) { give(dataOf<Tail>(a)); }
void resume(Actor* a) { take(dataOf<Tail>(a)); }

void getRideHitbox(Actor* a, int64_t box[5]) {
    const Tail& t = dataOf<Tail>(a);
    box[0] = a->body.x >> 8;
    box[1] = t.rideTop;
    box[2] = (a->body.x >> 8) + kW;
    box[3] = (a->body.y >> 8) + kH;
    box[4] = t.rideTop;
}

}  // namespace

constexpr ActorImpl BiggieTailFlippyImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
    .getRideHitbox = getRideHitbox,
};

int32_t getRideTop(Actor* tail) {
    const Tail& t = dataOf<Tail>(tail);
    return rideTopAt(t, player::bodyCenter(player::state.body).x);
}

int32_t surfaceAt(const Vec2f (&points)[3], int32_t x) {
    const int32_t lo = points[0].x >> 8, hi = points[2].x >> 8;
    x = hi < lo ? lo : std::clamp(x, lo, hi);
    return x <= (points[1].x >> 8) ? along(points[0], points[1], x) : along(points[1], points[2], x);
}

TailView tailView(Actor* tail) {
    const Tail& t = dataOf<Tail>(tail);
    return {t.motion, t.frame, {t.points[0], t.points[1], t.points[2]}};
}

}  // namespace actors::biggie
