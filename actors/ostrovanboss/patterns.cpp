// What a bear does when idle, by its attack pattern, and where it goes in
// the two arenas it fights in.
#include <algorithm>
#include <cstdlib>

#include "actors/ostrovanboss/bear.h"
#include "actors/ostrovanboss/bear_internal.h"
#include "drune/systems/camera.h"
#include "systems/player.h"
#include "systems/world.h"

namespace actors::ostrovanboss {

using namespace detail;

namespace {

namespace world = systems::world;
namespace player = systems::player;

constexpr int32_t kHoldLeft = 216, kHoldRight = 232;  // pixels: a shooter holds the centre within these
// Further than any distance inside an arena, so the first point tested replaces it. Were every
// point further away, the search would answer 0.
constexpr int64_t kFarAway = 9999 * 256;

// Patterns 0 and 4: gravity pulls only downwards; a landing plays the land
// pictures (and raises dust in the finale), but changes no state.
void fallAndLand(Actor* a, Bear& b, bool dust) {
    // Pictures change only once the current animation has ended, so the landing pictures play
    // through before idle takes over.
    if (animEnded(b)) {
        if (b.onGround) play(b, anIdle);
        else airPictures(b);
    }
    b.vel.y += kGravity;
    // Without downward speed the bear is neither moved nor tested against the floor; gravity has
    // to build up first.
    if (b.vel.y <= 0) return;
    if (world::moveY(a->body, b.vel.y, kFeetMask) & kFeetMask) {
        // A standing bear meets the floor again every frame, since gravity makes its zeroed speed
        // positive once more. The onGround test keeps the landing pictures and dust to the frame
        // it touches down.
        if (!b.onGround) {
            play(b, anLand);
            if (dust) createBearDust(a, kLandDust);
        }
        b.onGround = true;
        b.vel.y = 0;
    } else {
        b.onGround = false;
    }
}

void shooter(Actor* a, Bear& b) {
    if (b.onGround && animEnded(b)) play(b, anIdle);
    if (kickCheck(a)) return;
    // For a shooter, arrived means it has taken the centre. It then faces the player before
    // aiming, and does nothing while the player is above or below its height.
    if (b.arrived) {
        if (!facesPlayer(a)) setState(a, bsTurn);
        else if (playerInShootingRange(a)) setState(a, bsAimMayKick);
        return;
    }
    const int32_t x = centreX(a) >> 8;
    if (x < kHoldLeft || x > kHoldRight) {
        runTo(a, ptOstrovanC);
        // Set before the run is over, because this code decides again only when the bear is back
        // in idle.
        b.arrived = true;
    }
}

// Patterns 3 and 5: a wait, then a throw from where it stands or a move.
void roamer(Actor* a, Bear& b, uint8_t throwState, void (*plan)(Actor*)) {
    --b.timer;
    // kickCheck stands first so that a bear still waiting out its timer can kick.
    if (kickCheck(a) || b.timer > 0) return;
    if (b.arrived) setState(a, throwState);
    else plan(a);
}

// The bear of index 0 has to face left and the other right.
bool facesWrongWayForItsSide(const Bear& b) { return b.bearIndex == 0 ? b.facingRight : !b.facingRight; }

void finale(Actor* a, Bear& b) {
    fallAndLand(a, b, true);
    if (!b.onGround || kickCheck(a)) return;
    // A player close behind makes the bear turn even from its proper facing. Once that player is
    // out of reach, the second test turns it back.
    if ((player::isAffectable() && playerInBackKickRange(a, kKickRange)) || facesWrongWayForItsSide(b)) {
        setState(a, bsTurn);
    } else if (facesPlayer(a) && playerInShootingRange(a)) {
        setState(a, bsAim);
    } else if (b.arrived) {
        setState(a, bsGrenadeVolley);
        b.count = 2;
        // Clearing the flag makes one go signal worth one volley. A signal that comes while the
        // bear turns or aims waits in the flag until neither applies.
        b.arrived = false;
    }
}

// The player's body meets the line from the bear's centre `from` to `to`
// (24.8) at the height 20 pixels over the bear's feet.
bool playerMeets(Actor* a, int32_t from, int32_t to) {
    const drune::types::Body& p = player::state.body;
    // With the bear's feet at 912 the line lies at 892, so a player 32 high whose top is at 870 is
    // met, while one whose feet are above 892 is missed.
    const int32_t height = bottom(a) - 20 * 256;
    const int32_t left = std::min(from, to), right = std::max(from, to);
    return p.x < right && p.x + p.w * 256 > left && p.y <= height && p.y + p.h * 256 >= height;
}

bool kickZone(Actor* a, int32_t range, bool behind) {
    const Bear& b = bearOf(a);
    if (b.kickCooldown > 0 || b.pattern == ptPassive) return false;
    // True for right: facing right and looking ahead gives right, facing right and looking behind
    // gives left.
    const bool forward = b.facingRight != behind;
    const int32_t cx = centreX(a);
    return playerMeets(a, cx, cx + (forward ? range : -range) * 256);
}

}  // namespace

// Bottom-centre spots of the duo arena: the left ledges, the floor, the
// right ledges.
const Vec2i arenaPoints[kArenaPoints] = {
    {80, 896}, {88, 960}, {128, 992}, {176, 912}, {224, 912}, {272, 912}, {352, 896}, {344, 960}, {312, 992},
};
// Indexed by the point nearest the player, giving the point the bear should throw from. A player
// at point 0 sends it to point 3, and one anywhere on the floor (3 to 5) sends it to point 0.
// Points 4 and 6 are never goals.
const uint8_t optimalGrenadeLocation[kArenaPoints] = {3, 2, 1, 0, 0, 0, 5, 8, 7};
const Vec2f initialGrenadeVelocities[kArenaPoints] = {
    {512, -512}, {512, 0}, {-512, -512}, {-768, -768}, {0, 0}, {512, -512}, {-512, -512}, {-384, 0}, {384, -512},
};
// Holds 1 exactly where the velocity above has a negative x, so the two tables have to be changed
// together.
const uint8_t initialGrenadeFacingLeftRequirement[kArenaPoints] = {0, 0, 1, 1, 0, 0, 1, 1, 0};
const Vec2f hybridGrenadeVelocities[6] = {
    {-384, -512}, {-640, -512}, {-768, -512}, {256, -512}, {448, -512}, {512, -512},
};
const Vec2i biggieArenaPoints[kBiggieArenaPoints] = {
    ptBiggieArenaFL, ptBiggieArenaL, ptBiggieArenaCL, {400, 384}, ptBiggieArenaCR, ptBiggieArenaR,
};

namespace detail {

void idle(Actor* a, Bear& b) {
    switch (b.pattern) {
    case ptPassive:
        // This pattern and the finale advance the animation themselves and return, so commonTail
        // is not run for them.
        fallAndLand(a, b, false);
        drune::anims::update(b.anim);
        return;
    case ptFinale:
        finale(a, b);
        drune::anims::update(b.anim);
        return;
    case ptShooter: shooter(a, b); break;
    case ptGrenadier: roamer(a, b, bsGrenadeAtArena, decideAndSetMovement); break;
    case ptCoreArena: roamer(a, b, bsAimedGrenade, decideAndSetMovement_biggie); break;
    default: break;
    }
    commonTail(a, b);
}

}  // namespace detail

void setPattern(Actor* a, uint8_t pattern) {
    Bear& b = bearOf(a);
    // The passive pattern is merely recorded: the bear finishes the state it is in, such as a
    // daze, and falls quiet once idle. The active patterns force idle at once and drop any earlier
    // arrival.
    if (pattern >= ptShooter && pattern <= ptCoreArena) {
        b.arrived = false;
        setState(a, bsIdle, true);
    }
    b.pattern = pattern;
}

void setArrived(Actor* a, bool arrived) { bearOf(a).arrived = arrived; }
bool arrived(Actor* a) { return bearOf(a).arrived; }

bool playerInKickRange(Actor* a, int32_t range) { return kickZone(a, range, false); }
bool playerInBackKickRange(Actor* a, int32_t range) { return kickZone(a, range, true); }

bool playerInShootingRange(Actor* a) {
    const drune::types::Body& p = player::state.body;
    // Compares heights alone; the horizontal distance and the bear's facing are left to the
    // caller.
    const int32_t y = p.y + p.h * 128;
    return y > a->body.y && y < bottom(a);
}

int closestArenaLocation(Vec2f p) {
    int best = 0;
    int64_t bestDistance = kFarAway;
    for (int i = 0; i < kArenaPoints; ++i) {
        const int64_t d = std::llabs(int64_t{arenaPoints[i].x} * 256 - p.x) + std::llabs(int64_t{arenaPoints[i].y} * 256 - p.y);
        // The strict comparison gives a tie to the lower index. Distance is the horizontal and
        // vertical parts added, in 24.8.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

int closestBiggieArenaLocation(int32_t x) {
    int best = 0;
    int64_t bestDistance = kFarAway;
    for (int i = 0; i < kBiggieArenaPoints; ++i) {
        const int64_t d = std::llabs(int64_t{biggieArenaPoints[i].x} * 256 - x);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

void decideAndSetMovement(Actor* a) {
    Bear& b = bearOf(a);
    const int at = closestArenaLocation(bottomCentre(a));
    const drune::types::Body& p = player::state.body;
    // The player's bottom centre is used because the points are bottom-centre spots as well.
    const int goal = optimalGrenadeLocation[closestArenaLocation({p.x + p.w * 128, p.y + p.h * 256})];
    const auto leftLedges = [](int i) { return i <= 2; };
    const auto rightLedges = [](int i) { return i >= 6; };
    if (goal == at) {
        // Nothing moves on this call; the throw follows when roamer next finds arrived set.
        b.arrived = true;
    } else if (leftLedges(at) && !leftLedges(goal)) {
        // Crossing takes several hops by way of the floor. From point 0 with goal 5 the bear jumps
        // to 3, then runs to 5, then finds itself at its goal. arrived stays false on the way, so
        // it plans again after each leg.
        jumpTo(a, arenaPoints[3]);
        b.arrived = false;
    } else if (rightLedges(at) && !rightLedges(goal)) {
        jumpTo(a, arenaPoints[5]);
        b.arrived = false;
    } else if ((at == 3 || at == 4) && goal >= 5) {
        runTo(a, arenaPoints[5]);
        b.arrived = false;
    } else if ((at == 4 || at == 5) && goal <= 3) {
        runTo(a, arenaPoints[3]);
        b.arrived = false;
    } else {
        jumpTo(a, arenaPoints[goal]);
        // The goal can be reached in one jump, so arrived is set in advance and the landing leads
        // to a throw.
        b.arrived = true;
    }
}

void decideAndSetMovement_biggie(Actor* a) {
    Bear& b = bearOf(a);
    const drune::types::Body& p = player::state.body;
    // Whole pixels, unlike centreX, which is passed on in 24.8.
    const int32_t px = (p.x >> 8) + p.w / 2;
    // Each spot has a band of player positions it throws from; outside it the bear moves to a
    // neighbouring spot and decides again there. Moves leave arrived alone, which is false already
    // because roamer plans only then.
    switch (closestBiggieArenaLocation(centreX(a))) {
    case 0:
        if (px < 320) b.arrived = true;
        else runTo(a, ptBiggieArenaL);
        break;
    case 1:
        if (px > 360) runTo(a, ptBiggieArenaCL);
        else if (px >= 208) b.arrived = true;
        else runTo(a, ptBiggieArenaFL);
        break;
    case 2:
        if (px >= 320 && px <= 360) b.arrived = true;
        else if (px < 320) runTo(a, ptBiggieArenaL);
        else if (!b.facingRight) setState(a, bsTurn);
        else jumpTo(a, ptBiggieArenaCR);
        break;
    case 3: jumpTo(a, px > 400 ? ptBiggieArenaCR : ptBiggieArenaCL); break;
    case 4:
        if (px < 440) {
            if (b.facingRight) setState(a, bsTurn);
            else jumpTo(a, ptBiggieArenaCL);
        } else if (px <= 480) {
            b.arrived = true;
        } else {
            runTo(a, ptBiggieArenaR);
        }
        break;
    default:
        if (px >= 440) b.arrived = true;
        else runTo(a, ptBiggieArenaCR);
        break;
    }
}

void focusCameraBetween(Actor* a, Actor* b) {
    const drune::types::Body& p = player::state.body;
    const int32_t px = p.x + p.w * 128, py = p.y + p.h * 128;
    const int32_t mx = (centreX(a) + centreX(b)) / 2;
    const int32_t my = (a->body.y + a->body.h * 128 + b->body.y + b->body.h * 128) / 2;
    // Halfway between the player's centre and the bears' midpoint: a player at 100 with bears
    // centred on 174 and 274 gives (100 + 224) / 2 = 162.
    drune::systems::camera::customFocus = {(px + mx) / 2, (py + my) / 2};
}

}  // namespace actors::ostrovanboss
