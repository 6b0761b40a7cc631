// Quest tables. The lists of quests by planet and altar path are the source;
// each quest's planet and altar path are derived from them at compile time.
#include "savedata_quests.h"

namespace savedata {

namespace {

// The span only points at one of the arrays below, which have static storage, so it stays valid
// for the whole run.
struct PathList {
    uint8_t planet, path;
    std::span<const uint8_t> quests;
};

// Keep each list ascending, as questsOnPath hands it out unsorted and its declaration promises
// that order. An id belongs in one list only: in two, its record would take the planet and path of
// the later row.
constexpr uint8_t kPlanet2Path0[] = {3};
constexpr uint8_t kPlanet2Path1[] = {1, 2, 107};
constexpr uint8_t kPlanet2Path2[] = {0, 10};
constexpr uint8_t kPlanet2Path3[] = {102, 106, 145, 187};
constexpr uint8_t kPlanet3Path0[] = {19, 24, 28, 29, 30, 58, 139};
constexpr uint8_t kPlanet3Path1[] = {4, 11, 34, 35, 117, 149, 152, 153, 173};
constexpr uint8_t kPlanet3Path2[] = {16, 20, 39, 150, 151};
constexpr uint8_t kPlanet4Path0[] = {17, 18, 38, 57, 109, 140, 158};
constexpr uint8_t kPlanet4Path1[] = {6, 7, 13, 15, 31, 32, 33, 37, 110, 111, 113, 154, 155, 156, 157};
constexpr uint8_t kPlanet4Path2[] = {21, 36, 108, 112};
constexpr uint8_t kPlanet5Path0[] = {8, 12, 14, 25, 26, 27};
constexpr uint8_t kPlanet5Path1[] = {5, 23, 43, 47, 51, 59, 115, 146};
constexpr uint8_t kPlanet5Path2[] = {9, 22, 97, 114, 116, 147, 148};
constexpr uint8_t kPlanet6Path0[] = {62, 63, 133, 136, 141};
constexpr uint8_t kPlanet6Path1[] = {42, 44, 46, 48, 50, 52, 54, 75, 76, 134, 135, 161, 162, 163};
constexpr uint8_t kPlanet6Path2[] = {40, 60, 61, 160};
constexpr uint8_t kPlanet6Path3[] = {132};
constexpr uint8_t kPlanet7Path0[] = {66, 130, 165};
constexpr uint8_t kPlanet7Path1[] = {65, 129, 166};
constexpr uint8_t kPlanet7Path2[] = {55, 64, 98, 128};
constexpr uint8_t kPlanet7Path3[] = {67, 74, 131, 164, 167};
constexpr uint8_t kPlanet8Path3[] = {85, 144, 171};
constexpr uint8_t kPlanet9Path0[] = {70, 127};
constexpr uint8_t kPlanet9Path1[] = {56, 69, 100};
constexpr uint8_t kPlanet9Path2[] = {68, 101};
constexpr uint8_t kPlanet9Path3[] = {71, 72, 73, 99, 143, 168, 169, 170, 188};
constexpr uint8_t kPlanet10Path3[] = {96, 172};
constexpr uint8_t kPlanet11Path0[] = {126};
constexpr uint8_t kPlanet11Path3[] = {80, 174, 175};
constexpr uint8_t kPlanet12Path0[] = {119};
constexpr uint8_t kPlanet12Path1[] = {45, 49, 53, 120, 122, 137, 180};
constexpr uint8_t kPlanet12Path2[] = {118, 138};
constexpr uint8_t kPlanet12Path3[] = {77, 88, 89, 90, 91, 92, 93, 94, 95, 176, 177, 178, 179, 181, 182};
constexpr uint8_t kPlanet13Path0[] = {185};
constexpr uint8_t kPlanet13Path1[] = {121, 183, 184, 186};
constexpr uint8_t kPlanet14Path0[] = {78, 125};
constexpr uint8_t kPlanet14Path1[] = {79, 123, 124};
constexpr uint8_t kPlanet14Path2[] = {81};
constexpr uint8_t kPlanet14Path3[] = {82, 83};
constexpr uint8_t kPlanet15Path3[] = {84, 142};
constexpr uint8_t kPlanet16Path3[] = {86, 87};
constexpr uint8_t kPlanet17Path3[] = {159};
constexpr uint8_t kPlanet18Path3[] = {41};
constexpr uint8_t kPlanet19Path0[] = {103};
constexpr uint8_t kPlanet19Path1[] = {105};
constexpr uint8_t kPlanet19Path2[] = {104};

// One row per planet and path that has quests. A second row for the same pair would still reach
// makeQuestData, but questsOnPath stops at the first match and would not return its quests.
constexpr PathList kPathLists[] = {
    {2, 0, kPlanet2Path0},
    {2, 1, kPlanet2Path1},
    {2, 2, kPlanet2Path2},
    {2, 3, kPlanet2Path3},
    {3, 0, kPlanet3Path0},
    {3, 1, kPlanet3Path1},
    {3, 2, kPlanet3Path2},
    {4, 0, kPlanet4Path0},
    {4, 1, kPlanet4Path1},
    {4, 2, kPlanet4Path2},
    {5, 0, kPlanet5Path0},
    {5, 1, kPlanet5Path1},
    {5, 2, kPlanet5Path2},
    {6, 0, kPlanet6Path0},
    {6, 1, kPlanet6Path1},
    {6, 2, kPlanet6Path2},
    {6, 3, kPlanet6Path3},
    {7, 0, kPlanet7Path0},
    {7, 1, kPlanet7Path1},
    {7, 2, kPlanet7Path2},
    {7, 3, kPlanet7Path3},
    {8, 3, kPlanet8Path3},
    {9, 0, kPlanet9Path0},
    {9, 1, kPlanet9Path1},
    {9, 2, kPlanet9Path2},
    {9, 3, kPlanet9Path3},
    {10, 3, kPlanet10Path3},
    {11, 0, kPlanet11Path0},
    {11, 3, kPlanet11Path3},
    {12, 0, kPlanet12Path0},
    {12, 1, kPlanet12Path1},
    {12, 2, kPlanet12Path2},
    {12, 3, kPlanet12Path3},
    {13, 0, kPlanet13Path0},
    {13, 1, kPlanet13Path1},
    {14, 0, kPlanet14Path0},
    {14, 1, kPlanet14Path1},
    {14, 2, kPlanet14Path2},
    {14, 3, kPlanet14Path3},
    {15, 3, kPlanet15Path3},
    {16, 3, kPlanet16Path3},
    {17, 3, kPlanet17Path3},
    {18, 3, kPlanet18Path3},
    {19, 0, kPlanet19Path0},
    {19, 1, kPlanet19Path1},
    {19, 2, kPlanet19Path2},
};

// Path classes by quest id; every id not listed has class 1.
struct ClassRun {
    // Both ends are inclusive, so {25, 25, 3} covers quest 25 alone.
    uint8_t first, last, pathClass;
};
// The runs don't overlap, so their order has no effect; if two did, the later one would win.
constexpr ClassRun kClassRuns[] = {
    {0, 3, 7},     {7, 16, 4},    {25, 25, 3},   {54, 61, 5},   {4, 6, 0},     {17, 17, 0},
    {19, 24, 0},   {26, 33, 0},   {40, 41, 0},   {62, 62, 0},   {64, 71, 0},   {74, 74, 0},
    {78, 94, 0},   {103, 105, 0}, {139, 144, 0}, {189, 191, 0},
};

// Builds the records in three passes: defaults, then classes, then planets and paths. Quest 25
// starts as {kNoPlanet, 1, 0}, gets class 3 from its run, and becomes {5, 3, 0} through the list
// for planet 5, path 0. As the result initializes a constexpr object, an id past the end of the
// array stops the build.
constexpr std::array<QuestData, kQuestCount> makeQuestData() {
    std::array<QuestData, kQuestCount> data{};
    // These defaults must come first, since the later passes fill in only some fields. Quests
    // 189..191 are in no path list and so keep kNoPlanet, though their run changes the class to 0.
    for (auto& q : data) q = {kNoPlanet, 1, 0};
    for (const ClassRun& run : kClassRuns)
        for (int id = run.first; id <= run.last; ++id) data[id].pathClass = run.pathClass;
    // Turns the lists round, from path to quests into quest to path. The class set in the pass
    // before is left alone.
    for (const PathList& list : kPathLists)
        for (uint8_t id : list.quests) {
            data[id].planet = list.planet;
            data[id].altarPath = list.path;
        }
    return data;
}

}  // namespace

// None of these ids falls in a class run, so each of them has path class 1 and depends on bit 1 of
// questPathFlags. The extern declaration in the header gives the array external linkage, which a
// const object at namespace scope would otherwise lack.
const uint8_t startQuests[43] = {145, 146, 147, 148, 149, 150, 151, 152, 153, 154, 155,
                                 156, 157, 158, 159, 160, 161, 162, 163, 164, 165, 166,
                                 167, 168, 169, 170, 171, 172, 173, 174, 175, 176, 177,
                                 178, 179, 180, 181, 182, 183, 184, 185, 186, 187};

// Evaluated at compile time, so code that runs during static initialization can already read it.
constexpr std::array<QuestData, kQuestCount> questData = makeQuestData();

// A linear search for the exact pair. Planet 2, path 0 gives the list holding quest 3; planet 8,
// path 0 has no row and gives an empty span, so callers can loop over the result without a check.
std::span<const uint8_t> questsOnPath(int planet, int path) {
    for (const PathList& list : kPathLists)
        if (list.planet == planet && list.path == path) return list.quests;
    return {};
}

}  // namespace savedata
