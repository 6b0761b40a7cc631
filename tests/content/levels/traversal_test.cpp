// Every authored level can be crossed by the player: from its start, walks,
// falls and jumps (the level's jump, no jetpack where it says so) reach every
// door and exit, checkpoint, level point, shard, pickup and required entity,
// except those the level says are reached some other way (a lift, a script)
// and, in a level built for the plain jump, those it keeps for the jetpack,
// which a second search with the jetpack must reach.
#include <gtest/gtest.h>

#include <string>

#include "systems/leveldata.h"
#include "tools/levels/reach/traversal.h"

namespace {

class Traversal : public testing::TestWithParam<int> {};

// Levels played in free fall down a wrapping shaft: the player never stands
// in them, and a level point is reached by falling through it.
constexpr int kFreeFallLevels[] = {10};

bool fallenThrough(int id) {
    for (int l : kFreeFallLevels)
        if (l == id) return true;
    return false;
}

TEST_P(Traversal, ReachesEveryTarget) {
    const int id = GetParam();
    const auto& check = levelchecks::levelChecks[id];
    if (!check.authored) GTEST_SKIP() << check.scene << " is a stand-in";
    ASSERT_GT(check.startCount, 0) << check.file << ": no player start and no level point to start from";
    const auto res = levelreach::check(*systems::levels::levelList[id], check);
    if (fallenThrough(id))
        EXPECT_TRUE(res.stands.empty()) << check.file << ": a floor in the shaft catches the falling player";
    else
        EXPECT_FALSE(res.stands.empty()) << check.file << ": the player never stands anywhere";
    for (int32_t i = 0; i < check.targetCount; ++i) {
        const auto& t = check.targets[i];
        if (t.separate[0]) continue;
        EXPECT_TRUE(res.reached[static_cast<size_t>(i)])
            << check.file << ": the player cannot reach " << t.what << (t.jet ? " with the jetpack" : "") << " at (" << t.left << ", " << t.top << ")-("
            << t.right << ", " << t.bottom << ")";
    }
}

std::string levelName(const testing::TestParamInfo<int>& info) {
    return std::to_string(info.param) + "_" + levelchecks::levelChecks[info.param].scene;
}

INSTANTIATE_TEST_SUITE_P(Levels, Traversal, testing::Range(0, levelchecks::kLevels), levelName);

// The search itself, on a small level of its own: a jet jump climbs three
// cells where a plain jump climbs one, and spikes are no floor.
struct Fixture {
    static constexpr int kW = 32, kH = 16;
    uint8_t cells[kW * kH] = {};
    systems::levels::LevelData level{};
    levelchecks::Target targets[3] = {};
    levelchecks::Start start{40, 200};
    levelchecks::LevelCheck check{};

    explicit Fixture(bool jet) {
        for (int c = 0; c < kW; ++c) cells[14 * kW + c] = cells[15 * kW + c] = 1;  // floor at y 224
        for (int r = 0; r < kH; ++r) cells[r * kW] = cells[r * kW + kW - 1] = 1;
        for (int c = 8; c < 11; ++c) cells[13 * kW + c] = 1;  // a one-cell step at x 128..175
        for (int c = 14; c < 17; ++c) cells[11 * kW + c] = 1;  // a ledge three cells up at x 224..271
        for (int c = 20; c < 24; ++c) cells[13 * kW + c] = 3;  // spikes at x 320..383
        cells[13 * kW + 26] = 1;                                // a shelf beyond the spikes
        level.width = kW;
        level.height = kH;
        level.cells = cells;
        targets[0] = {136, 180, 168, 208, "the step", "", false};
        targets[1] = {232, 150, 264, 176, "the ledge", "", true};
        targets[2] = {420, 180, 440, 208, "beyond the spikes", "", true};
        check = {"fixture", "fixture", true, jet, 1, 0, targets, 3, &start, 1, nullptr, 0};
    }
};

TEST(TraversalSearch, JumpHeightsAndSpikes) {
    struct Case {
        bool jet;
        bool step, ledge, beyond;
    };
    for (const Case c : {Case{false, true, false, false}, Case{true, true, true, true}}) {
        Fixture f(c.jet);
        const auto res = levelreach::explore(f.level, f.check, c.jet);
        EXPECT_EQ(res.reached[0], c.step) << "jet " << c.jet;
        EXPECT_EQ(res.reached[1], c.ledge) << "jet " << c.jet;
        EXPECT_EQ(res.reached[2], c.beyond) << "jet " << c.jet;
    }
    // A level built for the plain jump keeps the ledge and what lies beyond the
    // spikes for the jetpack: the verdict takes them from a second search.
    Fixture f(false);
    const auto v = levelreach::check(f.level, f.check);
    EXPECT_EQ(v.reached, (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(v.jetStands.empty());
}

// The way to the nearest of several goals says which it reached: the one the
// plain jump gets to among those it cannot, and none when none is in reach.
TEST(TraversalSearch, TheWayToAnyOfSeveralGoalsNamesTheOneItReaches) {
    Fixture f(false);
    const levelreach::Stand from{f.start.x - 7, 224};
    auto rect = [](const levelchecks::Target& t) { return levelchecks::Rect{t.left, t.top, t.right, t.bottom}; };
    const std::vector<levelchecks::Rect> goals = {rect(f.targets[1]), rect(f.targets[2]), rect(f.targets[0])};
    const levelreach::Way way = levelreach::routeToAny(f.level, f.check, from, goals, false);
    EXPECT_EQ(way.goal, 2);
    ASSERT_FALSE(way.hops.empty());
    EXPECT_EQ(way.hops.front().from, from);
    const std::vector<levelchecks::Rect> outOfReach = {rect(f.targets[1]), rect(f.targets[2])};
    const levelreach::Way none = levelreach::routeToAny(f.level, f.check, from, outOfReach, false);
    EXPECT_EQ(none.goal, -1);
    EXPECT_TRUE(none.hops.empty());
    // Standing in the goal: the way ends at rest on the step.
    const levelreach::Way stand =
        levelreach::routeToAny(f.level, f.check, from, std::vector{rect(f.targets[0])}, false, {.standIn = true});
    ASSERT_EQ(stand.goal, 0);
    EXPECT_EQ(stand.hops.back().to.feet, 208);
}

}  // namespace
