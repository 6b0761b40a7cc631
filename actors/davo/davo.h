// The giant worm of the Wytchberg: its head rests in the ground at a fixed
// place and shoots up to swallow whoever walks over its pit: a full-size
// player dies in its mouth, a shrunk one is swallowed and held there. The
// head draws its own column of body rings down to the ground line and hides
// every sprite it drew below that line from the line-match interrupt on,
// showing them again in the next vertical blank. A static middle piece and
// the tail stand elsewhere in the level; the tail puffs when it is shot
// and blows the shrunk player out of it once.
//
// The worm-eats-ensis scene drives the same head in a scripted mode: it
// sets the mode, the state (setState) and writes the y position and the
// rise limit itself.
#pragma once

#include <cstdint>

#include "actors/prop.h"
#include "drune/audio/sounds.h"
#include "drune/types.h"
#include "systems/actors.h"

namespace actors::davo {

using drune::types::Vec2f;
using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl DavoImpl;
extern const ActorImpl DavoMiddleImpl;
extern const ActorImpl DavoButtImpl;

inline constexpr int32_t kPx = 256;
inline constexpr int32_t kHeadX = 296 * kPx;       // the head's centre never moves off it
inline constexpr int32_t kRestY = 784 * kPx;       // the head's top at rest, in the level
inline constexpr int32_t kScriptRestY = 804 * kPx; // ... and in the scripted mode
inline constexpr int32_t kGroundY = 927;           // px: the column ends and sprites hide from here

enum HeadState : uint8_t { dsResting = 0, dsRising = 1, dsTop = 2, dsSinking = 3 };

struct Davo {
    static constexpr const ActorImpl* kind = &DavoImpl;
    Vec2f pos{kHeadX, kRestY};  // x the centre, y the head's top (24.8)
    int32_t speed = 0;          // vertical, 24.8 a frame; negative is up
    prop::SpriteWords headLeft{}, headRight{}, jaw{}, backJaw{}, column{};
    int32_t mouthTicker = 0;    // frames until the mouth frame steps again
    int32_t timer = 0;
    int16_t soundVolume = 0;    // of the moving sound
    int32_t riseLimit = kRestY; // scripted mode: the top y a rise aims for
    uint8_t scripted = 0;       // 0 in the level; the scene sets 1
    uint8_t state = dsRising;
    bool upload = true;         // the mouth frame changed: draw copies the tiles
    bool playerWasClose = false;
    bool swallowed = false;
    uint8_t mouthFrame = 0;     // 0 closed .. 2 open
    uint8_t mouthTarget = 0;    // 0 or 2
    int8_t rumble = -1;
    uint16_t bobPhase = 0;
    drune::audio::SoundInstance movingSound = 0;
    bool held = false;          // tiles, palette and the interrupt handlers
};

struct DavoMiddle {
    static constexpr const ActorImpl* kind = &DavoMiddleImpl;
    prop::SpriteWords words{};
    bool upload = true;
    bool held = false;
};

struct DavoButt {
    static constexpr const ActorImpl* kind = &DavoButtImpl;
    prop::SpriteWords words{};
    int64_t cooldown = -1;  // puff cooldown; -1 armed for the one puff of a shrunk player leaving
    bool inside = false;    // the player is in the tail
    bool upload = true;
    bool held = false;
};

// The sprite entries the head used in its last draw and the two flags of
// the line-match hide.
struct State {
    int64_t activeDavoFirstSpriteIndex = 0;  // the highest entry
    int64_t activeDavoLastSpriteIndex = 0;   // the lowest entry
    bool activeDavoDrawn = false;            // the hide at the ground line is due
    bool activeDavoVcounted = false;         // sprites were hidden; show them before the next draw
    bool operator==(const State&) const = default;
};
extern State state;

void moduleInit();

// 0 rest (speed 0, mouth closing, timer 200), 1 rise (mouth closing, the
// moving sound started afresh), 2 top (mouth opening, timer 30), 3 sink
// (mouth opening); every value is stored as the state.
void setState(Actor* head, uint8_t state);
int32_t timer(const Actor* head);
void setTimer(Actor* head, int32_t value);
int16_t soundVolume(const Actor* head);
void setSoundVolume(Actor* head, int16_t value);
int32_t animFrameTicker(const Actor* head);
void setAnimFrameTicker(Actor* head, int32_t value);

// The line-match handler (at the ground line) and the vertical-blank hook.
void davoOnVcount();
void davoOnVBlank();

// The tail's puff: only while its cooldown is 0.
void fart(Actor* tail);

}  // namespace actors::davo
