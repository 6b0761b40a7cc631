// Off-screen indicators of two-player play: when a player leaves the
// screen, a badge at the nearest point of the screen's safe rectangle shows
// that player's face, its back pointing the way to the player. When both
// players stay out of view together for 13 seconds both die; the badges
// count the last ten seconds down.
//
// Opened by the player system in two-player mode right after the two
// players' system; closed with the level's systems.
#pragma once

#include <cstdint>

#include "drune/systems.h"

namespace systems::offscreenindicators {

inline constexpr int64_t kCountdown = 780;  // frames both may stay out of view
inline constexpr uint8_t kSystemOrder = 200;
// The badges' graphics (32 x 32): the back's five directions and the front's
// face, knocked-out face, digits 9 to 0 (2 to 11) and blank (12), by player.
inline constexpr uint16_t kBackGraphic[2] = {40, 1016};
inline constexpr uint16_t kFrontGraphic[2] = {39, 1015};
inline constexpr int64_t kDeadFrame = 1;
inline constexpr int64_t kBlankFrame = 12;

struct OffscreenIndicator {
    int64_t playerId = 0;
    bool visible = false;  // the player's centre is more than 20 px outside the safe rectangle
    int32_t x = 0, y = 0;  // the badge's centre on screen (24.8)
    uint32_t backAttr0 = 0, backAttr1 = 0, backAttr2 = 0;  // attr1 bit 12: mirrored
    int32_t backGraphic = 0;
    uint32_t frontAttr0 = 0, frontAttr1 = 0, frontAttr2 = 0;
    int32_t frontGraphic = 0;
    int64_t directionFrame = 0;  // 0 up .. 4 down, mirrored for the left
    bool operator==(const OffscreenIndicator&) const = default;
};

struct State {
    drune::systems::System* offscreenIndicatorsSys = nullptr;
    int64_t countdownTimer = kCountdown;
    OffscreenIndicator indicators[2] = {};
    bool operator==(const State&) const = default;
};
extern State state;

void openOffscreenIndicatorsSys();

// The back's frame for a player (dx, dy) pixels from the screen's centre,
// and whether it is mirrored (the player is to the left).
int64_t directionFrame(int32_t dx, int32_t dy, bool* mirrored);
// The front's frame: the knocked-out face for a dead player, else the face
// until 600 frames are left, then a digit a second (9 down to 0), blank in
// the first 19 frames of each second.
int64_t frontFrame(bool dead, int64_t countdown);

void moduleInit();

}  // namespace systems::offscreenindicators
