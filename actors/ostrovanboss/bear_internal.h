// What the bear's states and its patterns share inside the module: the
// kind's record, its animations and the small steps both use.
#pragma once

#include <cstdint>

#include "actors/ostrovanboss/bear.h"
#include "actors/prop.h"
#include "drune/anims.h"
#include "korri/graphics/gfxnames.h"
#include "systems/dazefx.h"

namespace actors::ostrovanboss::detail {

namespace gfx = korri::graphics;

// The animations the states step through.
enum Anim : uint16_t {
    anIdle = gfx::animBearIdle,            // 615
    anRaiseGun = gfx::animBearRaiseGun,    // 616
    anAiming = gfx::animBearAiming,        // 617
    anFiring = gfx::animBearFiring,        // 618
    anLowerGun = gfx::animBearLowerGun,    // 619
    anRun = gfx::animBearRun,              // 620
    anRising = gfx::animBearRising,        // 621
    anApex = gfx::animBearApex,            // 622
    anFalling = gfx::animBearFalling,      // 623
    anTurn = gfx::animBearTurn,            // 624
    anWindUp = gfx::animBearWindUp,        // 625
    anThrow = gfx::animBearThrow,          // 626
    anHurtA = gfx::animBearHurtA,          // 627
    anHurtB = gfx::animBearHurtB,          // 628
    anLand = gfx::animBearLand,            // 629
    anDazed = gfx::animBearDazed,          // 630
    anKick = gfx::animBearKick,            // 633
};

inline constexpr int32_t kGravity = 51;
inline constexpr int32_t kRiseFast = -256;  // rising faster than this: the rising pictures
inline constexpr int32_t kFallFast = 255;   // falling faster than this: the falling pictures
inline constexpr int32_t kFeetMask = 3;     // solid and one-way cells stop a fall
inline constexpr int32_t kWallMask = 1;
inline constexpr int32_t kKickRange = 30;
inline constexpr int64_t kLandDust = 2;

// The kind's own fields. Every field says its starting value.
struct Bear {
    static constexpr const ActorImpl* kind = &BossBearImpl;

    Vec2f vel{};
    prop::SpriteWords words{};  // shape, size, tiles, bank, priority 2
    drune::anims::AnimState anim{};
    uint8_t state = bsIdle;
    uint8_t bearIndex = 0;
    uint8_t pattern = ptPassive;
    bool onGround = false;
    bool arrived = false;
    bool facingRight = false;
    bool turnPending = false;
    bool stretched = false;
    Vec2f arcStart{};    // bottom-centre where the jump began
    Vec2f arcControl{};  // the curve's control point
    Vec2f target{};      // bottom-centre goal of a run or a jump
    uint8_t kickCooldown = 0;
    uint8_t count = 0;   // shots left, or throws after this one
    int16_t timer = 0;
    systems::dazefx::DazeStar* daze = nullptr;
    uint16_t shownFrame = 0xFFFF;  // the graphic frame in the tiles
    bool held = false;             // tiles and palette
};

inline Bear& bearOf(Actor* a) { return systems::actors::dataOf<Bear>(a); }

// The body's centre x and its bottom, 24.8.
inline int32_t centreX(const Actor* a) { return a->body.x + a->body.w * 128; }
inline int32_t bottom(const Actor* a) { return a->body.y + a->body.h * 256; }
inline Vec2f bottomCentre(const Actor* a) { return {centreX(a), bottom(a)}; }

// Plays an animation from its first picture.
void play(Bear& b, uint16_t anim);
// The animation now playing (its id).
uint16_t playing(const Bear& b);
inline bool animEnded(const Bear& b) { return drune::anims::ended(b.anim); }
inline bool animEndedIs(const Bear& b, uint16_t anim) { return playing(b) == anim && animEnded(b); }

// The player's centre x lies on the side the bear faces.
bool facesPlayer(Actor* a);
// The pictures of a body in the air by its speed, as each finishes.
void airPictures(Bear& b);
// Gravity, the fall against the floor (landing dust), the animation.
void commonTail(Actor* a, Bear& b);
// The kick check of the patterns: true when the bear now kicks.
bool kickCheck(Actor* a);
// Sets the target and runs or jumps there.
void runTo(Actor* a, Vec2i point);
void jumpTo(Actor* a, Vec2i point);

// The idle state's update: the pattern's behaviour.
void idle(Actor* a, Bear& b);

}  // namespace actors::ostrovanboss::detail
