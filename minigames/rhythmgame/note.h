// A note of the rhythm game: it scrolls from the right toward its lane's
// receptor as the song clock runs (it stands on the receptor, x = 24 pixels,
// at its time), can be judged while within 32 pixels of it, is perfect
// within 5, pops when judged and is missed once 56 pixels past it.
#pragma once

#include <cstdint>

#include "drune/anims.h"
#include "drune/systems/onegraphic.h"

namespace minigames::rhythmgame::note {

enum NoteState : uint8_t { nsEmpty = 0, nsTravelling = 1, nsPopping = 2 };

inline constexpr int kLaneCount = 5;
inline constexpr int32_t noteYOffsets[kLaneCount] = {16, 16, 16, 81, 49};
inline constexpr int32_t kReceptorX = 6144;  // 24 pixels, 24.8

struct RhythmNote {
    int32_t x = 0, previousX = 0;  // 24.8, the left edge
    int32_t y = 0;                 // 24.8, the lane's row
    uint8_t state = nsEmpty;
    uint8_t lane = 0;
    uint64_t pitch = 1024;  // playback rate of its sound
    bool finished = false;
    bool frameChanged = false;
    uint8_t mushroom = 0;
    double time = 0.0;  // song time it should be hit at
    double speed = 0.0;
    drune::anims::AnimState anim{};
    drune::systems::onegraphic::Sprite sprite;
    bool operator==(const RhythmNote&) const = default;
};

// The key icons drawn beside lane-0 and lane-1 notes (set by the scene).
struct NoteIcons {
    drune::systems::onegraphic::Sprite a, b;
    bool operator==(const NoteIcons&) const = default;
};
extern NoteIcons noteIcons;

void initNote(uint8_t lane, double time, double speed, uint64_t pitch, uint8_t mushroom, double now,
              RhythmNote* note);
int32_t calcNotePosition(const RhythmNote* note, double now);
void repositionNote(RhythmNote* note, double now);
void update(RhythmNote* note, double now);
void pop(RhythmNote* note);
bool isWithinRange(const RhythmNote* note);
bool isPerfect(const RhythmNote* note);
bool isGood(const RhythmNote* note);
bool isWithinThreshold(const RhythmNote* note, int32_t pixels);
bool missed(const RhythmNote* note);
void draw(RhythmNote* note);
void destroy(RhythmNote* note);

// The lane's resting animation and popping animation.
const drune::anims::AnimData& restingAnim(uint8_t lane);
const drune::anims::AnimData& poppingAnim(uint8_t lane);

}  // namespace minigames::rhythmgame::note
