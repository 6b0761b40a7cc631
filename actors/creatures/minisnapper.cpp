/*
 * Runs the segments of the mini snapper as separate actors that share one Chain, which they hold
 * by number. createMiniSnapper places segment i on the chain's path and links it behind the
 * previous one, so the segments are made from the head (i = 0) backwards. Each update puts the
 * shared step between beginUpdate and endUpdate, and does nothing when beginUpdate finds no chain.
 * Drawing picks the head or the body picture by whether a segment has another before it.
 */
#include "actors/creatures/snapper.h"

#include "actors/creatures/snapperchain.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"

namespace actors::snapper {

namespace {

namespace gfx = korri::graphics;
using namespace chainwork;
using systems::actors::dataOf;

constexpr uint8_t kHeadLayer = 120;

const char* getName() { return "MiniSnapper"; }

// The position given is the centre: half of the 14 by 10 pixels comes off, in units of 1/256
// pixel.
void create(Actor* a, uint32_t param) {
    MiniSnapper& s = systems::actors::startData<MiniSnapper>(a);
    a->body.x -= 7 * 256;
    a->body.y -= 5 * 256;
    a->body.w = 14;
    a->body.h = 10;
    a->layer = kHeadLayer;
    a->flags = kMiniFlags;
    s.health = kMiniHealth;
    s.state = (param & kBodySegmentBit) ? msFollowing : msWalking;
    creature::start(s, kMiniSnapper, param & 1, gfx::animSnapperWalk);
}

void update(Actor* a) {
    MiniSnapper& s = dataOf<MiniSnapper>(a);
    bool head = false;
    Chain* c = beginUpdate(a, s, head);
    if (!c) return;
    stepShared(a, s, *c, head);
    endUpdate(a, s, *c, head, false, false);
}

// The frame is copied every frame, from the head's pictures or the
// segments'.
void draw(Actor* a) {
    const MiniSnapper& s = dataOf<MiniSnapper>(a);
    prop::copyFrame(s.words, s.prev ? gfx::gfxMiniSnapperBody : gfx::gfxMiniSnapperHead, creature::frameOf(s));
    const auto& camera = drune::systems::camera::cameraOffset;
    const drune::types::Vec2f centre = creature::centreOf(a);
    const int32_t x = (centre.x >> 8) - camera.x, y = (centre.y >> 8) - camera.y;
    if (x < -8 || x > 327 || y < -5 || y > 190) return;
    prop::putSprite(s.words, x - 8, y - 11);
}

}  // namespace

Actor* createMiniSnapper(int16_t chain, int i, Actor* previous, uint32_t param) {
    Chain& c = chainOf(chain);
    const Vec2i p = pointBack(c, i == 0 ? 1 : kSegmentSpacing * i + 5);
    // The 7 and 6 pixels added here offset the half size that create takes off, so the body's left
    // edge lands on p.x and its top on p.y + 1.
    Actor* m = systems::actors::createImpl(&MiniSnapperImpl, {(p.x + 7) * 256, (p.y + 6) * 256},
                                           static_cast<uint8_t>(kHeadLayer - i), param);
    if (!m) return nullptr;
    MiniSnapper& s = dataOf<MiniSnapper>(m);
    s.chain = chain;
    holdChain(chain);
    s.followDelay = s.followTarget = i == 0 ? 0 : static_cast<uint16_t>(kSegmentSpacing * i + 4);
    // Out of step with each other: frames 0, 3, 2, 1, 0, 5 ... from the head.
    s.anim.frame = i == 0 ? 0 : ((4 - i) % 6 + 6) % 6;
    // A remainder keeps its sign in C++, so 3 is added before the second one: segment 2 gives -1
    // and ends at 2, while segments 1 and 3 get 0 and 1.
    s.anim.timer = i == 0 ? 0 : ((1 - i) % 3 + 3) % 3;
    if (previous) linkAfter(c, previous, m);
    return m;
}

constexpr creature::Kind kMiniSnapper = {
    .graphic = gfx::gfxMiniSnapperHead,
    .spriteOffset = {-8, -11},
    .window = {-8, -5, 327, 190},
    .hurtAnims = {gfx::animSnapperHurtA, gfx::animSnapperHurtB},
    .hurtState = msHurt,
    .hurtTime = kHurtTime,
};

constexpr ActorImpl MiniSnapperImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroySegment,
    .update = update,
    .draw = draw,
    .suspend = creature::suspend<MiniSnapper>,
    .resume = creature::resume<MiniSnapper>,
    .hit = hitSegment,
    .wrap = wrapChain,
};

}  // namespace actors::snapper
