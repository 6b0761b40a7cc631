// Steps the outpost's script files share.
#pragma once

#include <cstdint>

#include "drune/systems.h"
#include "drune/types.h"
#include "systems/actors.h"

namespace scripts::outpostscripts::detail {

using systems::actors::Actor;

constexpr int32_t px(int32_t pixels) { return pixels * 256; }

// outpostFlags bits.
inline constexpr uint16_t kAstralExplained = 1u << 0;
inline constexpr uint16_t kGateLockedSeen = 1u << 1;
inline constexpr uint16_t kMostParts = 1u << 2;  // more than two spare parts held: the repair may start
inline constexpr uint16_t kTentacoreBeaten = 1u << 4;
inline constexpr uint16_t kExitTrailShown = 1u << 5;
inline constexpr uint16_t kNoJetpackRemark = 1u << 6;
inline constexpr uint16_t kRivevMet = 1u << 7;
inline constexpr uint16_t kUpperJetDone = 1u << 8;
inline constexpr uint16_t kFinalChapter = 1u << 9;  // the core has fallen: the closing talk is due

// The spare parts' pickup kinds.
inline constexpr unsigned kFirstSparePart = 114, kLastSparePart = 117;

// The saved outpost stage, and outpostFlags' bits.
uint8_t& stage();
bool flag(uint16_t bit);
void setFlag(uint16_t bit);
// While the final chapter is under way the stage is 0 again, and the
// opening's stage-guarded triggers keep still so that it does not replay.
inline bool finalChapter() { return flag(kFinalChapter); }
// Spare parts held.
int partsHeld();

// Avatars of the outpost's speakers.
inline constexpr uint8_t kProfessor = 33;
inline constexpr uint8_t kClunkee = 35;
inline constexpr uint8_t kDeduver = 1;
inline constexpr uint8_t kDeduverCrying = 2;
inline constexpr uint8_t kDeduverAngry = 3;

// The first Professor, and the one nearest to the player (none: nil).
Actor* firstAstronomer();
Actor* nearestAstronomer();
// His horizontal speed changes by dv each frame for that many frames (one
// frame each); without him the frames still pass.
void walk(Actor* astronomer, int32_t dv, int frames);
// The first door held open or let go (none: nothing).
void holdDoorOpen(bool open);
// The Professor fades out (then hidden) or in (facing left), a step a frame.
void fadeOutAstronomer();
void fadeInAstronomer();
// The player and the Professor turn to face each other.
void lookAtEachother(Actor* astronomer);
// The white of the flashes, softer where the options forbid flashing.
uint16_t flashColour();
// The tentacle core's seven chunks around its centre (24.8), each flying by
// the next value of the noise sequence.
void throwTentacoreChunks(drune::types::Vec2f centre);
// The frame it bursts: the chunks, a big splat under its centre, the shake
// and the hit freeze.
void burstTentacore(drune::types::Vec2f centre);

}  // namespace scripts::outpostscripts::detail
