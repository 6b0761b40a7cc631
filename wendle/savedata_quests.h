// The quest tables: the quests a new game starts with, each quest's planet,
// path class and altar path, and the quests that lie on each altar path.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace savedata {

inline constexpr int kQuestCount = 192;    // quest ids 0..191 have a record
inline constexpr int kPlanetCount = 33;    // planets 0..32
inline constexpr int kAltarPathCount = 4;  // altar paths 0..3
inline constexpr uint8_t kNoPlanet = 0xFF; // quests 189..191 lie on no path

struct QuestData {
    uint8_t planet;     // 0..32, or kNoPlanet
    uint8_t pathClass;  // 0..7: the bit of questPathFlags the quest needs
    uint8_t altarPath;  // 0..3
};
static_assert(sizeof(QuestData) == 3);

// The 43 quests a new game makes active: 145..187.
extern const uint8_t startQuests[43];
extern const std::array<QuestData, kQuestCount> questData;
// The quests whose record has that planet and altar path, ascending; empty
// for a planet or path outside the table.
std::span<const uint8_t> questsOnPath(int planet, int path);

}  // namespace savedata
