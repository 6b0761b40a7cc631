// What the tentacle-core boss and its chasing twin share: the record's
// common fields, the two sprites (body and back, one palette bank), the
// animations with their poses and colours, the steering, the tremble and the
// drawing.
#pragma once

#include <cstdint>

#include "actors/prop.h"
#include "actors/tentacore/tentacore.h"
#include "drune/anims.h"
#include "drune/systems/rumbler.h"
#include "drune/types.h"
#include "korri/graphics/gfxnames.h"
#include "systems/actors.h"
#include "systems/dazefx.h"

namespace actors::tentacore::core {

namespace gfx = korri::graphics;
using drune::types::Vec2i;
using systems::actors::Actor;

enum Anim : uint16_t {
    anIdle = gfx::animTentacoreIdle,        // 537
    anWindUp = gfx::animTentacoreWindUp,    // 538
    anCharge = gfx::animTentacoreCharge,    // 539
    anStunned = gfx::animTentacoreStunned,  // 540
    anTurn = gfx::animTentacoreTurn,        // 541
    anHurtA = gfx::animTentacoreHurtA,      // 542
    anHurtB = gfx::animTentacoreHurtB,      // 543
};

inline constexpr int32_t kBodyW = 50, kBodyH = 32;
inline constexpr uint32_t kFlags = 0x43014;  // shootable, slashable, never despawned, armoured, drill damage
inline constexpr int32_t kMaxSpeed = 1280;   // 5 px a frame
inline constexpr uint16_t kSfxWindUp = 126, kSfxCharge = 125, kSfxSlam = 127;
inline constexpr uint16_t kFlashColour = 0x63DF;

// The fields both kinds keep, first in their records.
struct Core {
    Vec2i vel{};
    uint8_t state = 0;
    int16_t timer = 0;
    prop::SpriteWords bodyObj{};
    prop::SpriteWords backObj{};
    drune::anims::AnimState anim{};
    Vec2i target{};
    systems::dazefx::DazeStar* daze = nullptr;
    drune::systems::rumbler::Rumble* rumble = nullptr;
    bool held = false;  // tiles and palette users taken
};

inline int32_t centreX(const Actor* a) { return a->body.x + a->body.w * 128; }
inline int32_t centreY(const Actor* a) { return a->body.y + a->body.h * 128; }
inline Vec2i centre(const Actor* a) { return {centreX(a), centreY(a)}; }
inline int32_t bottom(const Actor* a) { return a->body.y + a->body.h * 256; }
inline int32_t px(int64_t pixels) { return static_cast<int32_t>(pixels * 256); }
Vec2i playerCentre();

inline bool facingRight(const Core& c) { return c.bodyObj.attr1 & prop::kHFlip; }
// Flips both sprites.
void flip(Core& c);
// Flips both sprites and plays the turn.
void turn(Core& c);

uint16_t playing(const Core& c);
// Another animation, keeping the picture index where the new one has it.
void setAnim(Core& c, uint16_t anim);
// From its first picture.
void restartAnim(Core& c, uint16_t anim);
// The animation steps; a finished turn goes back to hovering.
void stepAnim(Core& c);

// The start both kinds make: the body placed (-16, -32) px from the point,
// its flags, the sprites, the first animation and the rumble slot.
void start(Actor* a, Core& c);
// Tiles and palette users (the current picture copied in), and back.
void takeGraphics(Core& c);
void giveGraphics(Core& c);
// What both destroy: daze stars, the beams' picture and the effect, the
// graphics, the rumble.
void release(Core& c);
// The normal colours over the body's bank.
void normalColours(const Core& c);
// Both sprites see-through, the second target blended out.
void fadeSprites(Core& c);

// Steering and direct moves (the swirl divided by `swirl`).
void guide(Actor* a, Core& c, Vec2i target, int32_t accel, int32_t damping, int32_t swirl);
void approach(Actor* a, Vec2i target, int32_t step);
// One pixel by a random sign, along x on odd frames and y on even ones.
void tremble(Actor* a);
int32_t towards(int32_t v, int32_t goal, int32_t step);

// Dying: drifting to a stop, trembling, bursting into splats as the timer
// counts up.
void dying(Actor* a, Core& c, int32_t damping, int32_t swirl);
// Suspend and resume of both kinds: the beams' picture, the effect and the
// sprites' graphics.
void suspendCore(Core& c);
void resumeCore(Core& c);

// The state step done: the body moved by the velocity (the back sprite's
// point is where the centre was), the animation and the effect step.
void move(Actor* a, Core& c);
// The stars over the head: blinking below 60 frames left, gone below 2.
void placeDaze(Actor* a, Core& c, int64_t framesLeft);
// The kinds' hit-stop: the systems paused at least n frames.
void hitStop(int64_t frames);
// The charge's front box, 15 px at the leading edge from `above` to `below`
// px above the bottom, in pixels (left, top, right, bottom).
struct Box {
    int64_t left, top, right, bottom;
};
Box frontBox(const Actor* a, const Core& c, int64_t above, int64_t below);
bool overlaps(const Box& box, const Actor* other);
// A cell under the box has the wall flag (0x8).
bool wallUnder(const Box& box);
// The first obsidian block (either kind) of the active list overlapping the box.
Actor* blockIn(const Box& box);
bool isBlock(const Actor* a);
int blocksAlive();

// ---- the shade beams of both fights

struct BeamFields {
    uint8_t state = tbOpening;
    int64_t timer = 65;  // frames left open
    int32_t width = 16;  // of 256, the full 32 px
    uint8_t rollDir = rdTowardsPlayer;
};
// A beam's start: layer, flags, the blend and its sound.
void startBeam(Actor* beam, uint8_t layer, uint32_t flags);
// One frame: opening, open (its block dropped 35 frames before it closes),
// closing and gone.
void stepBeam(Actor* beam, BeamFields& b, void (*drop)(Actor* beam, const BeamFields& b));
// A boss block at a 24.8 top-left, rolling that way, passing through
// everything above the pixel row; none with the pool full.
void dropBlock(Vec2i at, uint8_t roll, int64_t fallThrough);

// Draws the back, then the body, then copies the effect's picture; with the
// effect over it when `fxOver`.
void drawBody(Actor* a, Core& c, bool fxOver);
// The picture that has just started goes into the tiles with its colours;
// `stunnedColours` says whether animation 540 shows the stunned ones.
void copyPicture(Core& c, bool stunnedColours);

}  // namespace actors::tentacore::core
