/*
 * Flies one piece of broken scenery as an actor whose whole state sits in its HeavensGateDebris
 * data. The makers create the actor and then set velocity, flip and, for the prison door, delay
 * and spin over the defaults. Update waits out the delay, moves the piece and removes it when its
 * life runs out, while draw turns the same state into one rotated sprite. Graphics are taken in
 * create and resume and given back in destroy, which also serves as suspend; framePending makes
 * the next draw copy the frame into the newly taken tiles.
 */
#include "actors/heavensgatedebris.h"

#include <algorithm>
#include <bit>

#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/oam.h"
#include "korri/kit/sin_lut.h"
#include "korri/video.h"

namespace actors::heavensgatedebris {

namespace {

namespace actorsys = systems::actors;
namespace gfx = korri::graphics;

constexpr uint32_t kGateParam = 3592;        // graphic 898 in bits 2-15
constexpr uint32_t kPrisonDoorParam = 964;   // graphic 241
// Affine with the double-size bit: the sprite gets a box twice its size, so turned corners are not
// cut off.
constexpr uint32_t kAffineDouble = 0x300;
constexpr int32_t kGravity = 51;
constexpr int32_t kDrag = 5;
constexpr OBJ_AFFINE kHFlip = {.pa = -256, .pb = 0, .pc = 0, .pd = 256};

const gfx::GfxData& graphicOf(const HeavensGateDebris& d) { return gfx::staticGfxData[d.graphic]; }
int alignOf(const HeavensGateDebris& d) { return std::countr_zero(static_cast<unsigned>(graphicOf(d).frameSize / 8)); }

const char* getName() { return "HeavensGateDebris"; }

void create(Actor* actor, uint32_t param) {
    HeavensGateDebris& d = actorsys::startData<HeavensGateDebris>(actor);
    d.graphic = static_cast<uint16_t>(param >> 2 & 0x3FFF);
    const uint16_t code = graphicOf(d).sizeCode;
    d.words = {kAffineDouble | prop::shapeBits(code), prop::sizeBits(code), prop::priorityBits(2)};
    prop::takeGraphics(d.words, d.graphic, alignOf(d));
}

void destroy(Actor* actor) {
    HeavensGateDebris& d = debrisOf(actor);
    prop::giveGraphics(d.words, d.graphic);
}

void update(Actor* actor) {
    HeavensGateDebris& d = debrisOf(actor);
    if (d.delay >= 1) {
        --d.delay;
        return;
    }
    d.angle = static_cast<uint16_t>(d.angle + d.spin);
    d.vy += kGravity;
    // Drag pulls the speed towards 0 and the clamp keeps it from crossing: 3 becomes 0, not -2.
    d.vx = d.vx < 0 ? std::min(d.vx + kDrag, 0) : std::max(d.vx - kDrag, 0);
    actor->body.x += d.vx;
    actor->body.y += d.vy;
    // Must stay last, since the actor's data is not to be used once it is destroyed.
    if (--d.life < 1) actorsys::destroyActor(actor);
}

void draw(Actor* actor) {
    HeavensGateDebris& d = debrisOf(actor);
    const gfx::GfxData& g = graphicOf(d);
    if (d.framePending) {
        prop::copyFrame(d.words, d.graphic, 0);
        d.framePending = 0;
    }
    const auto& camera = drune::systems::camera::cameraOffset;
    // The body's position is the picture's centre. The doubled box reaches a full width to either
    // side of it, so its left edge is x - width.
    const int32_t sx = static_cast<int32_t>(actor->body.x >> 8) - g.width - camera.x;
    const int32_t sy = static_cast<int32_t>(actor->body.y >> 8) - g.height - camera.y;
    // For a 64-pixel graphic the doubled box has a 32-pixel border, so sx + 32 is the upright
    // picture's left edge.
    if (sx + 32 + g.width < 0 || sy + 32 + g.height < 0 || sx + 32 > 319 || sy + 32 > 179) return;
    // Tested before the matrix is allocated, so a piece that is not drawn uses none up.
    if (drune::objs::objAffCount >= drune::objs::kFreeAffines || drune::objs::objNum < 1) return;
    const int64_t m = drune::objs::objAffAlloc();
    OBJ_AFFINE& a = korri::kit::affineMem()[m];
    // The matrix maps screen to picture, hence the negated angle. The table has 512 steps a turn:
    // 0x4000 becomes 0xC000, index 384.
    const uint32_t i = (static_cast<uint32_t>(-static_cast<int32_t>(d.angle)) & 0xFFFF) >> 7;
    const int32_t s = sin_lut[i] >> 4;
    const int32_t c = sin_lut[(i + 128) & 511] >> 4;
    a.pa = c;
    a.pb = -s;
    a.pc = s;
    a.pd = c;
    // Affine sprites have no flip bit of their own, so the mirroring goes into the matrix before
    // the next step reuses those attr1 bits for the matrix number.
    if (d.words.attr1 & prop::kHFlip) korri::video::premul(a, kHFlip);
    prop::SpriteWords w = d.words;
    w.attr1 = (w.attr1 & 0xC0FF) | (static_cast<uint32_t>(m) << 8 & 0x3F00);
    prop::putSprite(w, sx, sy);
}

void resume(Actor* actor) {
    HeavensGateDebris& d = debrisOf(actor);
    prop::takeGraphics(d.words, d.graphic, alignOf(d));
    d.framePending = 1;
}

Actor* make(uint32_t param, uint64_t position, uint64_t velocity, uint8_t flip) {
    Actor* a = actorsys::createImpl(&HeavensGateDebrisImpl,
                                    {static_cast<int32_t>(position), static_cast<int32_t>(position >> 32)}, param);
    if (!a) return nullptr;
    HeavensGateDebris& d = debrisOf(a);
    d.vx = static_cast<int32_t>(velocity);
    d.vy = static_cast<int32_t>(velocity >> 32);
    d.words.attr1 = flip ? d.words.attr1 | prop::kHFlip : d.words.attr1 & ~prop::kHFlip;
    return a;
}

}  // namespace

constexpr ActorImpl HeavensGateDebrisImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = destroy,
    .resume = resume,
};

HeavensGateDebris& debrisOf(Actor* actor) { return actorsys::dataOf<HeavensGateDebris>(actor); }

Actor* createHeavensGateDebris(uint64_t position, uint64_t velocity, uint8_t flip) {
    return make(kGateParam, position, velocity, flip);
}

Actor* createPrisonDoorDebris(uint64_t position, uint64_t velocity, uint8_t flip) {
    Actor* a = make(kPrisonDoorParam, position, velocity, flip);
    if (!a) return nullptr;
    HeavensGateDebris& d = debrisOf(a);
    d.delay = 5;
    // Opposite signs turn the two pieces of a pair opposite ways, about 12.6 and 17 degrees a
    // frame.
    d.spin = static_cast<int16_t>(flip ? 2300 : -3100);
    return a;
}

}  // namespace actors::heavensgatedebris
