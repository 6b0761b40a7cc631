// The player's ship in the shooter: a 64 x 64 perspective sprite steered
// with the direction keys while it flies forward at the speed of its level.
// It shows one of 28 poses (bank and pitch) from its velocities, can roll
// (throwing off a booster pair or collar that tumbles away and falls), blinks after a graze
// and explodes at a crash.
#pragma once

#include <cstdint>

#include "drune/anims.h"
#include "minigames/dozidozivo/math3d.h"
#include "minigames/dozidozivo/mode7.h"

namespace minigames::dozidozivo::ship {

enum ShipState : uint8_t { ssFlying = 0, ssRolling = 1, ssExploded = 2 };

// What is thrown off by a roll.
struct CastOff {
    bool active;
    uint32_t attr0, attr1, attr2;
    int32_t growth, growthRate;
    int32_t scale;  // 8.8, 0..512
    int32_t angle;
    int64_t angularSpeed;
    int32_t drop;   // 24.8, downward on screen
    int32_t dropSpeed;
    int tile;       // -1: no tiles were free
    int bank;       // -1: no palette bank was free
};

struct LilacShip {
    mode7::M7Object obj;  // anchor (32, 32): x sideways, y height, z depth
    int32_t vx, vy, vz;   // sideways, vertical, forward (24.8 a frame)
    uint32_t attr0;       // shape and affine mode
    uint32_t attr1;       // size and horizontal flip
    uint32_t attr2;       // first tile, palette bank, priority 2
    drune::anims::AnimState anim;
    int64_t pose;         // frame of the graphic shown in flight
    bool poseDirty;
    uint8_t state;
    bool controlsOn;
    int32_t speed;        // 24.8 a frame
    int64_t blinkFrames;
    int64_t roll;         // 0..3
    int64_t pitch;        // 0..6
    uint16_t graphic;     // 879, or 886 in the hidden mode
    CastOff castOff;
    bool hiddenNow;       // blinked out this frame
    int tile;             // -1: no tiles were free
    int bank;             // -1: no palette bank was free
};

inline constexpr int32_t kStartSpeed = 1792;
inline constexpr int32_t kHeightMax = 15360;  // 60 px
inline constexpr int32_t kSideMax = 51200;    // 200 px
inline constexpr int32_t kSideSpeedMax = 2048;
inline constexpr int32_t kClimbSpeedMax = 1536;
inline constexpr uint32_t kStandardColoursOffset = 8654;  // byte offset in the sprite palette data
inline constexpr int64_t kFirstPoseFrame = 10;

void init(LilacShip* ship, mode7::Vec3i position, uint16_t graphic);
void destroy(LilacShip* ship);
void setState(LilacShip* ship, uint8_t state);
void setLevel(LilacShip* ship, int64_t level);
// The roll: both halves of the roll animation, then flight again; the cast-off flies off.
void roll(LilacShip* ship);
// The crash: the explosion in the standard colours, the controls off for good.
void die(LilacShip* ship);
void blink(LilacShip* ship, int64_t frames);
bool isAffectable(const LilacShip* ship);
void hitbox(const LilacShip* ship, math3d::Hitbox3d* out);
void updateControls(LilacShip* ship);
void updateFrame(LilacShip* ship);
void update(LilacShip* ship);
void draw(LilacShip* ship);

}  // namespace minigames::dozidozivo::ship
