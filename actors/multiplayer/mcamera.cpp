/*
 * Gives each two-player player its own camera point and its weight in the shared view, leaving the
 * following itself to the single player's camera functions. Those work on the player's record, and
 * the result is copied to camFinalPos. Level wrapping is decided by one player but moves the
 * stored camera positions of both.
 */
#include "actors/multiplayer/mcamera.h"

#include <cstddef>

#include "actors/leaf.h"
#include "drune/easelut.h"
#include "drune/systems/camera.h"
#include "systems/player/anyplayer.h"
#include "systems/player/motion.h"

namespace actors::multiplayer::mplayer {

namespace {

namespace player = systems::player;

MPlayer& other(const MPlayer& p) { return mplayers[(p.id & 1) ^ 1]; }

bool ridesLeaf(const MPlayer& p) { return p.mode == player::pmRidingLeaf; }

// The conditions under which a player keeps its say over the screen.
bool keepsInfluence(const MPlayer& p) {
    // The cases are tried in order: a leaf rider without a ride, or whose leaf is not ahead, loses
    // its say, and a player on foot loses it to a rider.
    if (p.mode == player::pmSubmerged && p.polyWait) return false;
    if (ridesLeaf(p) && (!p.ride || !::actors::leaf::leafIsAhead(p.ride.get()))) return false;
    if (ridesLeaf(other(p)) && !ridesLeaf(p)) return false;
    return !p.diedInLeafRace;
}

int64_t distanceToCameraSquared(const MPlayer& p) {
    const auto& c = drune::systems::camera::cameraCenter;
    const int64_t dx = (p.body.x >> 8) + p.body.w / 2 - c.x;
    const int64_t dy = (p.body.y >> 8) + p.body.h / 2 - c.y;
    return dx * dx + dy * dy;
}

// Takes pixels, while the stored positions are in 1/256 pixel: dx = -512 adds -131072. Both
// players' points move with the world, or the view would jump.
void shift(int64_t dx, int64_t dy) {
    const int32_t fx = static_cast<int32_t>(dx * 256), fy = static_cast<int32_t>(dy * 256);
    for (MPlayer& q : mplayers) {
        player::shiftCamera(q, dx, dy);
        q.camFinalPos.x += fx;
        q.camFinalPos.y += fy;
        q.distancePos.x += fx;
        q.distancePos.y += fy;
    }
    player::shiftWorld(dx, dy);
}

}  // namespace

void positionCamera(MPlayer& p) {
    // When the shared function returns false, the final point of the last frame stands.
    if (player::positionCamera(p, static_cast<int>(p.id & 1))) p.camFinalPos = player::cameraFinalPoint(p);
}

void updateCameraInfluence(MPlayer& p) {
    // A full change takes 1024 / 16 = 64 frames. The result indexes the easing table, so it must
    // stay within 0..kFullInfluence.
    p.camInfluence = player::approach(p.camInfluence, keepsInfluence(p) ? kFullInfluence : 0, kInfluenceStep);
    p.camWeight = drune::utils::lutEaseInOutQuad[static_cast<std::size_t>(p.camInfluence)] / 64;
}

void resetCamera(MPlayer& p) {
    player::resetCamera(p);
    p.camFinalPos = player::cameraFinalPoint(p);
}

void initCamPoly(MPlayer& p, int64_t index) {
    player::initCamPoly(p, index);
    // cameraFollowPolyline works with this offset, so a polyline has to be started here first.
    p.polyOffset = player::polylineOffset(p, index);
}

void cameraFollowPolyline(MPlayer& p) {
    player::cameraFollowPolyline(p, &p.polyOffset);
    p.camFinalPos = player::cameraFinalPoint(p);
}

bool finishedFollowingPolyline(const MPlayer& p) { return player::finishedFollowingPolyline(p); }

void wrapAtLevelBounds(MPlayer& p) {
    // A tie goes to player 0. Just one player passes the test below, so the world is not shifted
    // twice when both players call this.
    const MPlayer& nearer =
        distanceToCameraSquared(mplayers[1]) < distanceToCameraSquared(mplayers[0]) ? mplayers[1] : mplayers[0];
    if (&nearer != &p) return;
    const Vec2i d = player::wrapShift(p.body);
    if (d.x) shift(d.x, 0);
    if (d.y) shift(0, d.y);
}

}  // namespace actors::multiplayer::mplayer
