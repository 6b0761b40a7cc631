// The scan bot: a wheeled scanner that idles with a sweeping eye, patrols
// back and forth (turning at walls, ledges and obstructive actors), notices
// the player in a box in front of it, draws its gun and fires bursts of
// enemy bullets, flinches when hit, can be captured with the warp bolt when
// weakened, and blows up into debris and shards. It falls, rides conveyors
// and platforms and pushes the player aside. The arena variant (parameter
// bit 2) walks at once, sees farther, keeps to the arena and is never
// captured.
#pragma once

#include <cstdint>

#include "systems/actors.h"

namespace actors::robots {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl ScanBotImpl;

enum ScanBotState : uint8_t {
    sbIdle = 0,
    sbTurn = 1,
    sbWalk = 2,
    sbFlinch = 3,
    sbAlert = 4,
    sbLookAround = 5,
    sbDrawGun = 6,
    sbHold = 7,
    sbAim = 8,
    sbFire = 9,
    sbPutGunAway = 10,
};

inline constexpr uint32_t kScanBotFlags = 0x340A14;
inline constexpr int32_t kScanBotWidth = 28;
inline constexpr int32_t kScanBotHeight = 32;

namespace scanbot {
// Enters a state (restarting its animation).
void setState(Actor* bot, uint8_t state);
// Blows the bot up with its explosion and debris and destroys it.
void die(Actor* bot);
bool checkSeenPlayer(Actor* bot);
bool shouldTurn(Actor* bot);
// The turn test of a scan bot facing that way, with the cells `wallMask`
// stops it at: a wall or an unclimbable slope over the five columns ahead,
// a ledge there unless `ledgesWalkable` (or `carried` when it would
// otherwise count as in the air), or an obstructive actor 17 px ahead.
bool turnAhead(const Actor* bot, bool right, uint32_t wallMask, bool ledgesWalkable, bool carried);

// What tests read of a bot.
struct View {
    uint8_t state;
    int16_t health;
    int16_t stateTimer;
    int16_t sightCountdown;
    int16_t hitFlash;
    int16_t shots;
    bool facingRight;
    bool turnPending;
    bool arena;
    int32_t velX;
    int32_t velY;
    uint16_t anim;
    uint16_t frame;  // the picture shown
};
View view(Actor* bot);
void setHealth(Actor* bot, int16_t health);
// Sets the bot moving (24.8 a frame), as the gang fight throws it in.
void setVelocity(Actor* bot, int32_t vx, int32_t vy);
}  // namespace scanbot

}  // namespace actors::robots
