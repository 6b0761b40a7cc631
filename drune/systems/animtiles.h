// Animated background tiles: a level's animated tile sets are placed one
// after another from tile 1 of background character block 0, each stepped
// at the speed of its kind and uploaded in the draw pass. Static kinds (1, 2
// and 3) never step by themselves: altars, scripts and props choose their
// frame. Conveyor belts (kind 8) run backwards while the conveyors are
// reversed.
#pragma once

#include <cstdint>

#include "drune/systems.h"
#include "systems/leveldata.h"

namespace drune::systems::animtiles {

using ::systems::levels::AnimTilesetData;

inline constexpr int kMaxStates = 16;
inline constexpr uint8_t kStatic = 255;  // delay of a set that steps only when told
inline constexpr int kConveyorKind = 8;
inline constexpr int kAltarKind = 1;

struct AnimTileState {
    uint16_t frame = 0;    // current frame
    uint8_t counter = 0;   // frames since the last step; 1 on a static set: upload pending
    uint8_t delay = 0;     // frames the counter must exceed to step, or kStatic
    uint8_t* dest = nullptr;
    const AnimTilesetData* tileset = nullptr;
    bool operator==(const AnimTileState&) const = default;
};

struct State {
    System* animtileSys = nullptr;
    AnimTileState animStates[kMaxStates] = {};  // the sets of the level opened last, from its first
    int64_t numAnims = 0;                       // states in use while open
    int64_t animTilesEnd = 1;                   // first background tile after the animated ones
    AnimTileState* altarAnimTiles = nullptr;    // the level's altar set (kind 1)
    bool operator==(const State&) const = default;
};
extern State state;

// Opens the system for a level (order 230): places the first frame of every
// set, sets animTilesEnd. Sets beyond 16 are left out with a log line.
void open(int64_t levelId);
// Shows a frame from now on and stops the set's own stepping; nothing for none.
void forceFrame(AnimTileState* s, int frame);
// The same for every set of that kind.
void forceFrame(int kind, int frame);
// The first set of that kind of the level opened last, or none.
AnimTileState* findAnimTileState(int kind);

void moduleInit();

}  // namespace drune::systems::animtiles

void openAnimtileSys(int64_t levelId);
