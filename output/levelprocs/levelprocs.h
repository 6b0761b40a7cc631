// The level procedures: the entity procedures and room-map icon procedures
// the level descriptions ask for (content/levels). tools/levelprocs writes
// one procedure per entity into build/generated/levelprocs/levelprocs_gen.cpp
// from the descriptions' expressions; the level records point at them.
//
//   <Scene>_<Object>_Guard<n>      bool ()                  may the entity spawn now
//   <Scene>_<Object>_Fn<n>         door/passage: void (bool* ok, uint32_t* destination)
//                                  ship: void (bool* visible, uint32_t* point)
//                                  altar exit: uint32_t ()  (level point, 0 none)
//                                  interactable: CoroProc ()  (script, or none)
//                                  checkpoint: void ()
//   <Scene>_<Object>_MapIconFn<n>  int64_t (const SpawnInfo*)  (icon frame, 0 none)
//
// Here: the eleven shared icon procedures of the common entity kinds, the
// friend icon frame (getIconFrame) and the icon frames by name.
#pragma once

#include <cstdint>

#include "systems/leveldata.h"

namespace levelprocs {

using systems::levels::SpawnInfo;

// Frames of the room map's icon graphic (frame n is its n-th 16 x 16 icon).
enum IconFrame : int64_t {
    iconNone = 0,
    iconStranger = 2,        // a character not yet befriended
    iconFriend = 3,          // a befriended character
    iconCassette = 6,        // cassette disk not yet collected
    iconOrange = 7,          // orange not yet collected
    iconAltarUnused = 8,     // altar whose path is neither used nor current
    iconAltarKind0 = 9,      // 9, 10, 11: altar of kind 0, 1, 2, used or current
    iconWildcardAltar = 12,  // altar of entity kind 15
    iconPickup = 13,         // pickup not yet collected
    iconShip = 14,
    iconAltarExitNoPath = 15,
    iconCheckpoint = 16,     // 16 not activated, 17 activated
    iconShardBox = 19,       // 19 intact, 20 broken
    iconDoor = 21,
    iconAltarExitPath2 = 22,  // 22, 23, 24: altar exit for quest path 2, 0, 1
    iconAltarExitPath0 = 23,
    iconAltarExitPath1 = 24,
};

using IconProc = int64_t (*)(const SpawnInfo*);

// The shared icon procedures.
int64_t getNoMapIcon(const SpawnInfo* info);
int64_t getDoorMapIcon(const SpawnInfo* info);
int64_t getPickupMapIcon(const SpawnInfo* info);       // pickup kind: bits 2-9 of spawnParam
int64_t getOrangeMapIcon(const SpawnInfo* info);       // once the oranges matter (outpostFlags bit 7)
int64_t getCassettediskMapIcon(const SpawnInfo* info); // once quest 72 is done
int64_t getShardboxMapIcon(const SpawnInfo* info);     // box: bits 2-6
int64_t getCheckpointMapIcon(const SpawnInfo* info);   // checkpoint: bits 18-23
int64_t getAltarMapIcon(const SpawnInfo* info);        // by the entity's kind (11, 12, 13, 15)
int64_t getAltarExitMapIcon(const SpawnInfo* info);    // by the quest path of the ability set
int64_t getAlbyMapIcon(const SpawnInfo* info);
int64_t getShipMapIcon(const SpawnInfo* info);

// A character's icon: 2 + its friend bit (3 once befriended). With the
// entity: 0 while the entity's guard keeps it away.
int64_t getIconFrame(int friendId);
int64_t getIconFrame(const SpawnInfo* info, int friendId);

}  // namespace levelprocs
