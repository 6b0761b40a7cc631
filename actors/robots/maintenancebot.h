// The maintenance bot: a hovering drill bot. Compact, it flies a level
// polyline back and forth from node to node, pausing at chosen nodes; a
// first bump into the player only knocks the player back, a second bump or
// any hit makes it flash a warning and unfold into its hunting form, which
// hovers beside the player, fires single enemy bullets and drops on the
// player with its drill. While it is poised or dropping off screen, a
// pointer at the screen's edge shows where it is. It folds back when the
// player dies. The huntdown mode (parameter bit 27) of the gang fight has
// other health and is never captured.
#pragma once

#include <cstdint>

#include "systems/actors.h"

namespace actors::robots {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl MaintenanceBotImpl;

enum MaintenanceBotState : uint8_t {
    mbPause = 0,
    mbFly = 1,
    mbIdle = 2,
    mbTurn = 3,
    mbBump = 4,
    mbWarning = 5,
    mbTransform = 6,
    mbFoldBack = 7,
    mbDrillReady = 8,
    mbDrillImpact = 9,
    mbHover = 10,
    mbHoverMoving = 11,
    mbShoot = 12,
    mbHuntTurn = 13,
    mbDrop = 14,
    mbFlinchA = 15,
    mbFlinchB = 16,
};

inline constexpr uint32_t kMaintenanceBotFlags = 0x240214;

// The spawn parameter: facing right, polyline, stop-node mask, huntdown.
constexpr uint32_t maintenanceBotParam(bool facingRight, uint32_t polyline, uint32_t stopMask, bool huntdown = false) {
    return (facingRight ? 1u : 0u) | (polyline & 0x1FF) << 2 | (stopMask & 0xFFFF) << 11 | (huntdown ? 1u << 27 : 0u);
}

namespace maintenancebot {
void setState(Actor* bot, uint8_t state);
void die(Actor* bot);
bool huntdownMode(Actor* bot);
bool warningActive(Actor* bot);
// Marks the bot as bumped once already (what its warning state marks), so
// the next bump or hit unfolds it.
void setBumped(Actor* bot);
// The pointer's scale (256 = full size) for a body whose top-left is at
// screen (sx, sy), pixels: 0 when it is not shown.
int32_t pointerScale(int32_t sx, int32_t sy);

struct View {
    uint8_t state;
    int8_t health;
    int8_t timerA;
    int8_t timerB;
    int8_t extraIdles;
    int8_t node;
    bool forward;
    bool bumped;
    bool facingRight;
    int32_t velX;
    int32_t velY;
    uint16_t anim;
    int64_t target;
};
View view(Actor* bot);
}  // namespace maintenancebot

}  // namespace actors::robots
