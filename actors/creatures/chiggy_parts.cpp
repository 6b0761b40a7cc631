/*
 * Holds the walking, turning and riding steps that work on a ChiggyData record, whichever of the
 * two kinds owns it. The riding functions depend on c.rideTop having been noted before the frame's
 * move: rideBox reports it and carryRiders measures from it. The trampoline is timed by its
 * animation alone, so the squash must be started from its first frame.
 */
#include "actors/creatures/chiggy_parts.h"

#include "drune/audio/sounds.h"
#include "systems/multiplayer.h"

namespace actors::chiggy::parts {

namespace {
namespace mp = systems::multiplayer;
namespace player = systems::player;
using creature::px;
using creature::riddenBy;

constexpr uint16_t kSfxMount = 133;
constexpr uint16_t kSfxHeld = 83;
constexpr uint16_t kSfxLaunch = 131;
constexpr int32_t kLaunch = -1459;
}  // namespace

void walk(ChiggyData& c) { c.vel.x = creature::approach(c.vel.x, creature::flipped(c) ? 128 : -128, 25); }

void turnRound(ChiggyData& c, uint16_t turnAnim) {
    c.state = csTurn;
    c.words.attr1 ^= prop::kHFlip;
    prop::startAnim(c.anim, turnAnim);
    c.turnNext = false;
}

// The flag starts out false, so a rider already there at the first call makes no sound; one frame
// without a rider arms it again.
bool noticeRider(ChiggyData& c, bool ridden) {
    if (!ridden) {
        c.notRiddenLastFrame = true;
    } else if (c.notRiddenLastFrame) {
        drune::audio::playSound(kSfxMount);
        c.notRiddenLastFrame = false;
    }
    return ridden;
}

bool trampoline(const Actor* a, ChiggyData& c) {
    // A player who gets on after entry 2 has begun is not held, but entry 5 still launches him.
    if (drune::anims::startedEntry(c.anim, 2)) {
        for (int p = 0; p < mp::mplayerCount(); ++p)
            if (riddenBy(a, p)) mp::mplayerFields(p).mode = player::pmHeld;
        drune::audio::playSound(kSfxHeld);
    }
    if (drune::anims::startedEntry(c.anim, 5)) {
        for (int p = 0; p < mp::mplayerCount(); ++p) {
            if (!riddenBy(a, p)) continue;
            mp::PlayerFields f = mp::mplayerFields(p);
            // Letting go of the ride first means carryRiders no longer moves him in this frame.
            f.ride = {};
            f.jumpInputBuffer = 0;
            f.mode = player::pmLaunched;
            f.canJump = false;
            f.onFloor = false;
            // A shrunk rider gets three quarters: -1459 * 192 / 256 is -1094, about 4.3 px a frame
            // against 5.7.
            f.vel.y = mp::mplayerIsDodaRovwell(p) ? kLaunch * 192 / 256 : kLaunch;
        }
        drune::audio::playSound(kSfxLaunch);
    }
    return prop::animFinished(c.anim);
}

void carryRiders(const Actor* a, ChiggyData& c, int32_t dx, int64_t newRideTop, bool cooldown) {
    for (int p = 0; p < mp::mplayerCount(); ++p) {
        if (!riddenBy(a, p)) continue;
        if (cooldown) c.contactCooldown = 20;
        mp::mplayerMoveBy(p, {dx * 256, static_cast<int32_t>((newRideTop - c.rideTop) * 256)});
        drune::types::Vec2f& k = mp::mplayerFields(p).knockbackVel;
        // Up is negative, so this removes an upward knock and leaves a downward one.
        k.y = std::max(k.y, 0);
    }
}

void turnFromAttacker(const Actor* a, ChiggyData& c, const systems::actors::HitInfo& hit) {
    const int64_t x = hit.source ? creature::centreX(hit.source->body)
                                 : creature::centreX(mp::mplayerBody(static_cast<int>(hit.player)));
    const int64_t centre = creature::centreX(a->body);
    if (creature::flipped(c) ? x < centre : x > centre) c.turnNext = true;
}

void rideBox(const Actor* a, const ChiggyData& c, int64_t box[5]) {
    const int64_t shift = creature::flipped(c) ? 2 : -2;
    box[0] = px(a->body.x) + shift;
    box[1] = c.rideTop;
    box[2] = px(a->body.x) + a->body.w + shift;
    box[3] = px(a->body.y) + a->body.h;
    box[4] = c.rideTop;
}

void upload(ChiggyData& c, uint16_t graphic) {
    // A request is good for one copy, whatever frame is showing.
    if (c.uploadNow) {
        prop::copyFrame(c.words, graphic, creature::frameOf(c));
        c.uploadNow = false;
        return;
    }
    prop::copyFrameWhenStarted(c.words, graphic, c.anim);
}

}  // namespace actors::chiggy::parts
