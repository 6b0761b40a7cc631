// The altars of two-player levels: low gates that take an item (the gun, the
// shield or the jet) from each player who walks through and may grant a
// power-up for it. Each altar has two slots, one per player, each with its
// own item and power-up. Once both players have given their items, every
// altar of the level closes with a beam (solid cells) and the level plays
// the altar's song; walking back into an altar from its far side, touching
// an altar exit, or leaving through a door with only one item given returns
// the items.
//
// The system (maltarSys, order 150, suspendable and pausable) holds the
// altars of the open level, the shared state of the two players' items and
// the copies of that state a two-player checkpoint keeps. The exits are
// actors (MAltarExitImpl, actors/altars/altarexit.h).
#pragma once

#include <cstdint>

#include "actors/multiplayer/mplayer.h"
#include "drune/anims.h"
#include "drune/systems.h"
#include "drune/systems/rumbler.h"
#include "drune/types.h"
#include "korri/kit/oam.h"
#include "systems/altars.h"
#include "systems/leveldata.h"

namespace actors::multiplayer::maltars {

inline constexpr int kMaxMAltars = 3;
inline constexpr uint8_t kSystemOrder = 150;

// Item kinds a slot takes: the gun, the shield, the jet (others take nothing).
enum ItemKind : uint8_t { ikGun = 0, ikShield = 1, ikJet = 2 };

struct MAltar {
    int64_t index = 0;
    uint8_t items[2] = {};     // item kind of slot 0, slot 1
    uint8_t powerups[2] = {};  // power-up kind given for slot 0, slot 1 (0 none)
    bool beamOn = false;
    uint8_t playersInside = 0;  // bit p: player p's body overlaps the trigger
    uint8_t entrySide = 0;      // bit 0: 1 entered from the right, 0 from the left
    int32_t x = 0, y = 0;       // the entity's position, pixels
    int32_t screenX = 0, screenY = 0;
    bool beamOnScreen = false;
    OBJ_ATTR emblems[2] = {};  // 16 x 8, two tiles each
    int32_t shownFrames[2] = {-1, -1};
    drune::anims::AnimState emblemAnims[2] = {};
    drune::types::Body trigger = {};  // (x - 15, y - 32), 31 x 32 pixels
    bool operator==(const MAltar&) const = default;
};

struct State {
    drune::systems::System* maltarSys = nullptr;
    MAltar maltars[kMaxMAltars] = {};
    int64_t count = 0;
    uint8_t itemsTaken = 0;             // bit p: player p has given its item
    int64_t givenSlots[2] = {-1, -1};   // the slot player p holds, -1 none
    int64_t currentMAltar = -1;         // index of the altar the players are at, -1 none
    bool shouldAlternate = false;       // the first through an altar both stand in takes slot 1
    int64_t alwaysEnterTimer = 0;       // above 0: every entry counts as from the entry side
    int64_t darkTimer = 0;
    drune::systems::rumbler::Rumble* altarRumble = nullptr;
    systems::altars::Beams beams = {};
    bool anyBeamOnscreen = false;
    // The copies a two-player checkpoint keeps.
    uint8_t savedItemsTaken = 0;
    int64_t savedGivenSlots[2] = {-1, -1};
    int64_t savedCurrentMAltar = -1;
    bool operator==(const State&) const = default;
};
extern State state;
inline constexpr auto& maltars = state.maltars;
inline constexpr auto& itemsTaken = state.itemsTaken;
inline constexpr auto& givenSlots = state.givenSlots;

void moduleInit();

// The spawner's handler of a two-player altar entity: opens the system on
// the level's first, appends the altar (a fourth is left out with a log
// line), chooses its beam and emblems.
void spawnMAltar(const systems::levels::SpawnInfo* info);
// A door's scene change in two-player mode: with one item given, both
// players get their full ability sets back and the altars open.
void giveMpItemsBackIfOneTaken();
// The index of the current altar while both items are taken, else -1.
int32_t getMAltarMusicNumber();
// The checkpoint saves: the state as it is, or (an altar exit's checkpoint)
// with every item given back.
void saveMAltarData();
void saveMAltarDataAllItems();
// Player p walks back out with its item: its full ability set, its bit
// cleared, and with no item left taken every altar open again.
void exitMAltar(mplayer::MPlayer& p);

inline bool bothItemsTaken() { return state.itemsTaken == 3; }
inline bool noItemsTaken() { return state.itemsTaken == 0; }
inline bool anyItemTaken() { return (state.itemsTaken & 3) != 0; }
inline bool oneItemTaken() { return state.itemsTaken == 1 || state.itemsTaken == 2; }
inline bool maltarsEnabled() { return state.maltarSys != nullptr; }
const MAltar* current();

}  // namespace actors::multiplayer::maltars
