// Each two-player player's camera point and weight. The point follows its
// player as the single player's camera does (look-ahead, dead zones,
// smoothing); the weight eases between 0 and full as the player hands its
// say over the screen to the other (riding behind on a leaf, waiting in a
// geyser, out of a leaf race). The single player's system places the screen
// at the weighted mean of both points. In a wrapping level the player nearer
// the screen's centre decides when the world shifts.
#pragma once

#include <cstdint>

#include "actors/multiplayer/mplayer.h"

namespace actors::multiplayer::mplayer {

// Full influence and the change of it a frame.
inline constexpr int32_t kFullInfluence = 1024;
inline constexpr int32_t kInfluenceStep = 16;

// camPos, camTargetPos and camFinalPos for this frame.
void positionCamera(MPlayer& p);
// Eases camInfluence and sets camWeight (0..512) from it.
void updateCameraInfluence(MPlayer& p);
// The camera straight onto the player.
void resetCamera(MPlayer& p);
// Following polyline `index` of the level (points moved into the copy of a
// wrapping level nearest the player).
void initCamPoly(MPlayer& p, int64_t index);
void cameraFollowPolyline(MPlayer& p);
bool finishedFollowingPolyline(const MPlayer& p);
// The level wrap, when p is the player nearer the camera's centre.
void wrapAtLevelBounds(MPlayer& p);

}  // namespace actors::multiplayer::mplayer
