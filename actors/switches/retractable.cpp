/*
 * Slides a ledge or a strip of spikes in and out as a switch group changes, with one set of
 * methods for both kinds. Creation places the body, then start reads the group, settles at once in
 * the matching state and takes the graphics. From then on update compares the group with the
 * retracted field, plays a transition on a change and lets setOn or setOff write the level cells
 * when it has got far enough. Drawing copies the current frame before it puts the sprites.
 */
#include "actors/switches/retractable.h"

#include "actors/prop.h"
#include "actors/switches/groups.h"
#include "drune/objs.h"
#include "korri/graphics/gfxnames.h"
#include "systems/world.h"

namespace actors::retractable {

namespace {

namespace gfx = korri::graphics;
namespace world = systems::world;
namespace actorsys = systems::actors;
using systems::actors::dataOf;

constexpr uint16_t kIn = gfx::animRetractableIn, kComingOut = gfx::animRetractableComingOut,
                   kOut = gfx::animRetractableOut, kGoingIn = gfx::animRetractableGoingIn;
constexpr uint32_t kMirrored = 1u << 0, kInverted = 1u << 30;
constexpr world::CellKind kEmpty = 0, kOneWay = 2, kSpikes = 3;

// What tells the two kinds apart.
struct Kind {
    uint16_t graphic;
    int alignShift;
    world::CellKind outCell;
    bool platform;
};
constexpr Kind kPlatform = {gfx::gfxRetractablePlatform, 3, kOneWay, true};
constexpr Kind kSpikeStrip = {gfx::gfxRetractableSpikes, 2, kSpikes, false};

struct Retractable {
    prop::SpriteWords words{};
    prop::AnimState anim{};
    int64_t group = 0;
    bool retracted = false;      // in, or going in
    bool uploadPending = false;  // copy the current frame at the next draw
    bool inverted = false;
};

// The two kinds' records: the same fields under each kind's table.
struct Platform : Retractable {
    static constexpr const ActorImpl* kind = &RetractablePlatformImpl;
};
struct Spikes : Retractable {
    static constexpr const ActorImpl* kind = &RetractableSpikesImpl;
};

// The record type follows from the impl, and whatever is not the spikes is read as a platform, so
// pass only these two kinds.
Retractable& of(Actor* actor) {
    if (actor->impl == &RetractableSpikesImpl) return dataOf<Spikes>(actor);
    return dataOf<Platform>(actor);
}
const Kind& kindOf(const Actor* actor) { return actor->impl == &RetractableSpikesImpl ? kSpikeStrip : kPlatform; }

// Body positions are in 1/256 pixel and sizes in whole pixels, so x = 0x1280 gives a left edge of
// 18.
world::PixelRect bodyRect(const Actor* actor) {
    const int64_t l = actor->body.x >> 8, t = actor->body.y >> 8;
    return {l, t, l + actor->body.w, t + actor->body.h};
}

// The body must be in place already, since setOn and setOff write cells over it. The group and
// inversion are stored before checkSwitchState, which reads them from the record.
void start(Actor* actor, Retractable& r, uint32_t param) {
    actor->flags = actorsys::afNotObstacle;
    r.group = switches::ofParam(param);
    r.inverted = param & kInverted;
    r.retracted = checkSwitchState(actor);
    if (r.retracted)
        setOff(actor);
    else
        setOn(actor);
    prop::takeGraphics(r.words, kindOf(actor).graphic, kindOf(actor).alignShift);
    r.uploadPending = true;
}

const char* platformName() { return "RetractablePlatform"; }
const char* spikesName() { return "RetractableSpikes"; }

void createPlatform(Actor* actor, uint32_t param) {
    Retractable& r = actorsys::startData<Platform>(actor);
    actor->body.x -= 16 * 256;
    actor->body.y -= 8 * 256;
    actor->body.w = 32;
    actor->body.h = 16;
    r.words = prop::spriteWords(kPlatform.graphic, 2, param & kMirrored);
    start(actor, r, param);
}

void createSpikes(Actor* actor, uint32_t param) {
    Retractable& r = actorsys::startData<Spikes>(actor);
    prop::centreBody(actor, prop::paramWidth(param), prop::paramHeight(param));
    r.words = prop::spriteWords(kSpikeStrip.graphic, 2);
    start(actor, r, param);
}

// Serves as suspend too: only the graphics go back, while the cells and the record stay as they
// are for resume.
void destroy(Actor* actor) { prop::giveGraphics(of(actor).words, kindOf(actor).graphic); }

void resume(Actor* actor) {
    Retractable& r = of(actor);
    prop::takeGraphics(r.words, kindOf(actor).graphic, kindOf(actor).alignShift);
    r.uploadPending = true;
}

void update(Actor* actor) {
    Retractable& r = of(actor);
    const bool want = checkSwitchState(actor);
    // A change in mid-transition starts the opposite one at once. If the group flips back before
    // the cells were written, they simply keep their old kind.
    if (want != r.retracted) {
        r.retracted = want;
        prop::startAnim(r.anim, want ? kGoingIn : kComingOut);  // the cells wait for the transition
    } else if (kindOf(actor).platform) {
        // The ledge carries a player two frames into coming out.
        if (prop::animId(r.anim) == kComingOut && drune::anims::startedEntry(r.anim, 1)) setOn(actor);
        else if (prop::animId(r.anim) == kGoingIn && prop::animFinished(r.anim)) setOff(actor);
    } else if (prop::animFinished(r.anim)) {
        // The spikes hurt only once fully out.
        if (prop::animId(r.anim) == kComingOut) setOn(actor);
        else if (prop::animId(r.anim) == kGoingIn) setOff(actor);
    }
    // Stepped after the checks, so a transition begun above advances in the same update, and its
    // cells change in a later one.
    drune::anims::update(r.anim);
}

void uploadFrame(const Actor* actor, Retractable& r) {
    const uint16_t graphic = kindOf(actor).graphic;
    if (r.uploadPending) {
        r.uploadPending = false;
        prop::copyFrame(r.words, graphic, prop::graphicFrame(r.anim));
    } else {
        prop::copyFrameWhenStarted(r.words, graphic, r.anim);
    }
}

void drawPlatform(Actor* actor) {
    Retractable& r = of(actor);
    uploadFrame(actor, r);
    const auto s = prop::screenOf(actor);
    if (s.x < -32 || s.x > 319 || s.y < -16 || s.y > 179) return;
    prop::putSprite(r.words, s.x, s.y);
}

// One row of 16 x 16 spikes along the top of the body.
void drawSpikes(Actor* actor) {
    Retractable& r = of(actor);
    uploadFrame(actor, r);
    const auto s = prop::screenOf(actor);
    if (s.y < 0 || s.y > 179 || actor->body.w <= 0 || s.x > 319) return;
    // The last spike may reach past the body: width 40 gives spikes at 0, 16 and 32. At s.x = -20
    // the first is skipped and those at -4 and 12 are drawn.
    for (int32_t x = s.x; x < s.x + actor->body.w && x < 320; x += 16)
        if (x >= -15) prop::putSprite(r.words, x, s.y);
}

}  // namespace

constexpr ActorImpl RetractablePlatformImpl = {
    .getName = platformName,
    .create = createPlatform,
    .destroy = destroy,
    .update = update,
    .draw = drawPlatform,
    .suspend = destroy,
    .resume = resume,
};

constexpr ActorImpl RetractableSpikesImpl = {
    .getName = spikesName,
    .create = createSpikes,
    .destroy = destroy,
    .update = update,
    .draw = drawSpikes,
    .suspend = destroy,
    .resume = resume,
};

// Changing the animation to the out look ends the coming-out condition in update, so a transition
// writes its cells once. The retracted field is left alone.
void setOn(Actor* actor) {
    prop::startAnim(of(actor).anim, kOut);
    world::applyCells(bodyRect(actor), kindOf(actor).outCell);
}

void setOff(Actor* actor) {
    prop::startAnim(of(actor).anim, kIn);
    world::applyCells(bodyRect(actor), kEmpty);
}

bool checkSwitchState(Actor* actor) {
    const Retractable& r = of(actor);
    // Comparing the two bools for inequality flips the answer when inverted: group on gives true
    // (in) normally, but false (out) when inverted.
    return world::switchIsOn(static_cast<int>(r.group)) != r.inverted;
}

View viewOf(Actor* actor) {
    const Retractable& r = of(actor);
    return {r.retracted, prop::animId(r.anim)};
}

}  // namespace actors::retractable
