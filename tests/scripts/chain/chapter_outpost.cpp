// Chapter one, the outpost, from NEW GAME: the title, the opening and the
// crash, the first talk in the observatory, the way down into the basement,
// the jet lesson and the trick, the button, the creatures, the three gates
// with a spare part behind each and their altars, the repair back in the
// observatory, the farewell outside and the ship's take-off to the world
// map, whose boarding saves: the save the next chapters start from. A
// golden picture is taken along the way.
#include "tests/scripts/chain/chapters.h"

namespace chain {

namespace {

using F = scripts::story::Field;
using T = scripts::story::Test;

constexpr int kGarden = 34, kObservatory = 33, kBasement = 32;
constexpr int kObservatoryDoor = 1472, kFirstTalk = 500, kProfessorsDoor = 716, kBasementDoor = 832,
              kFirstCheckpoint = 808, kOutsideDoor = 160, kShip = 1270;
constexpr levelchecks::Rect kTrapdoors = {1312, 544, 1456, 560};
constexpr uint32_t kNewPlanets = 1 << 2 | 1 << 3 | 1 << 4;  // the locations the farewell unlocks

// The story stage and the spare parts held (bit k: part 114 + k).
std::vector<Fact> at(uint32_t stage, uint32_t parts = 0, uint32_t unlocked = 0) {
    std::vector<Fact> out{story(F::fOutpostStage, T::is, stage), story(F::fOutpostParts, T::is, parts)};
    if (unlocked) out.push_back(story(F::fUnlockedLocations, T::bitsSet, unlocked));
    return out;
}
std::vector<Fact> savedAt(uint32_t stage) { return {story(F::fOutpostStage, T::is, stage)}; }

// clang-format off
const Leg kLegs[] = {
    {"the crash", {{Do::newGame}, {Do::settle}}, kGarden, kNeitherJetNorShield, at(1), {}, "playthrough_crash_site"},
    // On the way the jetpack the wreck threw homes in on him.
    {"to the observatory", {{Do::walk, kObservatoryDoor}, {Do::door}}, kObservatory, kNoShield, at(1), {},
     "playthrough_observatory_hall"},
    {"the first talk", {{Do::walk, kFirstTalk}, {Do::settle}}, kObservatory, kAllAbilities, at(2), {},
     "playthrough_first_talk", 3},
    {"after the Professor", {{Do::walk, kProfessorsDoor}, {Do::settle}, {Do::walk, kBasementDoor}, {Do::door}},
     kBasement, kAllAbilities, at(3), {}, "playthrough_basement"},
    {"the first checkpoint", {{Do::walk, kFirstCheckpoint}, {Do::settle}}, kBasement, kAllAbilities, at(3), savedAt(3),
     "playthrough_checkpoint"},
    {"the jet lesson", {reach(920, 448, 32, 64), {Do::settle}}, kBasement, kAllAbilities, at(4)},
    {"the jet trick", {reach(1136, 520, 32, 48), {Do::settle}}, kBasement, kAllAbilities, at(5), {},
     "playthrough_jet_trick", 1},
    {"the button", {reach(1232, 542, 22, 2), {Do::stage, 7}}, kBasement, kAllAbilities, at(7)},
    // The button holds the trapdoors open only while it is pressed: the way
    // down is the shaft at the far end of the hall.
    {"the ensis", {reach(1336, 800, 48, 64, {kTrapdoors}), {Do::settle}}, kBasement, kAllAbilities, at(8), {},
     "playthrough_ensis"},
    {"the jetpack's gate", {reach(1000, 1072, 32, 64), {Do::settle}}, kBasement, kNoJet, at(9), {},
     "playthrough_jetpack_gate", 1},
    {"a spare part in the jetpack's hall", {reach(936, 1192, 16, 16), {Do::settle}}, kBasement, kNoJet, at(9, 0b1)},
    {"the jetpack's altar", {reach(1288, 1088, 16, 16), {Do::stage, 10}}, kBasement, kAllAbilities, at(10, 0b1),
     savedAt(10), "playthrough_jetpack_back"},
    {"the blaster's gate", {reach(1424, 1072, 32, 64), {Do::settle}}, kBasement, kNoBlaster, at(10, 0b1)},
    // The part lies in the pit off the blaster's hall; its one-way step is
    // the way back out.
    {"the blaster's spare part", {reach(1376, 1320, 16, 16), {Do::settle}}, kBasement, kNoBlaster, at(10, 0b11)},
    {"the blaster's altar", {reach(1608, 1088, 16, 16), {Do::settle}}, kBasement, kAllAbilities, at(10, 0b11),
     savedAt(10), "playthrough_blaster_back"},
    {"the shield's gate", {reach(1744, 1072, 32, 64), {Do::settle}}, kBasement, kNoShield, at(10, 0b11)},
    // Down the shaft between the spiked walls; the third part brings the
    // Professor's projection.
    {"the shield's spare part", {reach(1784, 1464, 16, 16), {Do::settle}}, kBasement, kNoShield, at(10, 0b111), {},
     "playthrough_third_part", 1},
    // The last altar's exit: every path is used, the Professor sends him up
    // and the shards show the way to the door.
    {"the shield's altar", {reach(1312, 1512, 16, 16), {Do::settle}}, kBasement, kAllAbilities, at(11, 0b111),
     savedAt(11), "playthrough_last_altar", 1},
    {"the repair", {reach(1632, 1576, 16, 32), {Do::door}, {Do::stage, 12}}, kObservatory, kAllAbilities,
     at(12, 0b111), {}, "playthrough_repair", 1},
    {"the farewell", {{Do::walk, kOutsideDoor}, {Do::door}, {Do::stage, 13}}, kGarden, kAllAbilities,
     at(13, 0b111, kNewPlanets), {}, "playthrough_farewell", 3},
    // Boarding saves at the ship (the stage as it stood), then marks the
    // outpost left before the take-off.
    {"boarding", {{Do::walk, kShip}, {Do::board}}, kNoLevel, kAllAbilities, at(14, 0b111, kNewPlanets), savedAt(13),
     "playthrough_world_map"},
};
// clang-format on

}  // namespace

const Chapter kOutpost{"outpost", nullptr, kLegs};

}  // namespace chain
