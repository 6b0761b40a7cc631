// Every authored level can be crossed by the player: from its start, walks,
// falls and jumps (the level's jump, no jetpack where it says so) reach every
// door and exit, checkpoint, level point, shard, pickup and required entity,
// except those the level says are reached some other way (a lift, a script)
// and, in a level built for the plain jump, those it keeps for the jetpack,
// which a second search with the jetpack must reach.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "systems/leveldata.h"
#include "systems/levelpoints.h"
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

// The prison mines' bomb parts lie in dens whose mouth the ore plugs: the
// drill bores sideways at the prisoner's middle, so some standing place
// beside the plug must have his feet no lower than its foot (from lower, the
// drill passes under it) and no higher than a third of the way up it.
TEST(MineDens, EveryPlugCanBeDrilledFromBesideIt) {
    constexpr int kFirstMine = 20, kLastMine = 23, kBodyW = 14;
    constexpr uint16_t kPickupKind = 33;
    constexpr unsigned kFirstPart = 15, kLastPart = 19;
    for (int id = kFirstMine; id <= kLastMine; ++id) {
        const auto& level = *systems::levels::levelList[id];
        const auto& check = levelchecks::levelChecks[id];
        SCOPED_TRACE(check.file);
        const int width = static_cast<int>(level.width) * 16;
        auto cell = [&](int64_t c, int64_t r) {
            return level.cells[((r & (level.height - 1)) * level.width) + (c & (level.width - 1))];
        };
        const auto stands = levelreach::check(level, check).stands;
        for (int64_t i = 0; i < level.spawnCount; ++i) {
            const auto& s = level.spawns[i];
            const unsigned pickup = s.spawnParam >> 2 & 0xFF;
            if (s.kind != kPickupKind || pickup < kFirstPart || pickup > kLastPart) continue;
            const int px = static_cast<int>(s.x), py = static_cast<int>(s.y);
            // The plug: the ore (a marker, the top left of two by two) level
            // with the part, nearest along the row (the mines wrap).
            int best = -1, bestTop = 0, bestD = width;
            for (int64_t r = py / 16 - 1; r <= py / 16; ++r)
                for (int64_t c = 0; c < level.width; ++c) {
                    const uint8_t k = cell(c, r);
                    if (k < 126 || k > 129) continue;
                    const int ox = static_cast<int>(c) * 16 + 16;
                    const int d = ((px - ox) % width + width + width / 2) % width - width / 2;
                    if (std::abs(d) < std::abs(bestD)) {
                        best = static_cast<int>(c) * 16;
                        bestTop = static_cast<int>(r) * 16;
                        bestD = d;
                    }
                }
            ASSERT_GE(best, 0) << "no ore plugs the den of the part at (" << px << ", " << py << ")";
            const bool fromLeft = bestD > 0;
            bool found = false;
            for (const auto& st : stands) {
                const int right = st.x + kBodyW;
                const bool beside = fromLeft ? (right > best - 12 && right <= best + 1) || (right - width > best - 12 && right - width <= best + 1)
                                             : (st.x >= best + 31 && st.x < best + 44) || (st.x + width >= best + 31 && st.x + width < best + 44);
                if (beside && st.feet >= bestTop + 3 && st.feet <= bestTop + 32) found = true;
            }
            EXPECT_TRUE(found) << "no place to stand beside the plug at (" << best << ", " << bestTop << ") of the den of part "
                               << pickup << " at (" << px << ", " << py << ") to drill it";
        }
    }
}

// Lumsey's card asks for every pooki flavour: each of the ten packs lies in
// some one-player level where the player reaches it, by the level's own way
// or by one the level names (a block only a charged shot breaks, a fight's
// prize).
TEST(PookiPacks, EveryFlavourLumseyAsksForLiesWithinReach) {
    constexpr uint16_t kPickupKind = 33;
    constexpr unsigned kFirstPooki = 100, kLastPooki = 109;
    bool placed[kLastPooki - kFirstPooki + 1] = {};
    for (int id = 0; id < levelchecks::kLevels; ++id) {
        const auto& level = *systems::levels::levelList[id];
        const auto& check = levelchecks::levelChecks[id];
        if (!check.authored || check.players != 1) continue;
        std::vector<int64_t> packs;
        for (int64_t i = 0; i < level.spawnCount; ++i) {
            const auto& s = level.spawns[i];
            const unsigned pickup = s.spawnParam >> 2 & 0xFF;
            if (s.kind == kPickupKind && pickup >= kFirstPooki && pickup <= kLastPooki) packs.push_back(i);
        }
        if (packs.empty()) continue;
        const auto res = levelreach::check(level, check);
        for (const int64_t i : packs) {
            const auto& s = level.spawns[i];
            const unsigned pickup = s.spawnParam >> 2 & 0xFF;
            bool reached = false;
            for (int32_t t = 0; t < check.targetCount; ++t) {
                const auto& tg = check.targets[t];
                if (std::string(tg.what).rfind("PickupItem", 0) != 0) continue;
                if (s.x < tg.left || s.x > tg.right || s.y < tg.top || s.y > tg.bottom) continue;
                if (tg.separate[0] || res.reached[static_cast<size_t>(t)]) reached = true;
            }
            EXPECT_TRUE(reached) << check.file << ": pooki pack " << pickup << " at (" << s.x << ", " << s.y << ") is out of reach";
            if (reached) placed[pickup - kFirstPooki] = true;
        }
    }
    for (unsigned k = kFirstPooki; k <= kLastPooki; ++k)
        EXPECT_TRUE(placed[k - kFirstPooki]) << "pooki pack " << k << " lies within reach in no one-player level";
}

// A shift's quota can be met: the shards the prisoner takes on one way down
// through each mine (its drops go one way), with its belts carrying him as
// they do, add up to at least the day's quota (the mines' quotas, day by
// day). A loose shard is worth one; ore he can stand on or beside (to bore
// it from above or from the side) two or four by its kind, a plain one
// nothing. The shards in the bomb parts' dens are not counted, nor those
// touched only on the hop from one part of the way to the next.
TEST(MineShifts, TheShardsInReachMeetTheDaysQuota) {
    constexpr int kFirstMine = 20, kBodyW = 14;
    constexpr int kQuotas[] = {100, 115, 125, 140};
    constexpr uint8_t kFirstOre = 126, kLastOre = 129, kSolid = 1;
    constexpr uint16_t kShardrockKind = 57;
    for (int day = 0; day < 4; ++day) {
        const int id = kFirstMine + day;
        const auto& level = *systems::levels::levelList[id];
        const auto& check = levelchecks::levelChecks[id];
        SCOPED_TRACE(check.file);
        const int width = static_cast<int>(level.width) * 16;
        // The ore as the mine opens it: two by two cells of rock from each
        // marker, plus the rocks placed as entities.
        struct Ore {
            int left, top, value;
        };
        std::vector<Ore> ores;
        std::vector<uint8_t> cells(level.cells, level.cells + static_cast<size_t>(level.width * level.height));
        auto at = [&](int64_t c, int64_t r) -> uint8_t& {
            return cells[static_cast<size_t>(((r & (level.height - 1)) * level.width) + (c & (level.width - 1)))];
        };
        for (int64_t r = 0; r < level.height; ++r)
            for (int64_t c = 0; c < level.width; ++c) {
                const uint8_t k = level.cells[r * level.width + c];
                if (k < kFirstOre || k > kLastOre) continue;
                ores.push_back({static_cast<int>(c) * 16, static_cast<int>(r) * 16, k == kFirstOre + 1 ? 2 : k == kFirstOre + 2 ? 4 : 0});
                at(c, r) = at(c + 1, r) = at(c, r + 1) = at(c + 1, r + 1) = kSolid;
            }
        for (int64_t i = 0; i < level.spawnCount; ++i) {
            const auto& s = level.spawns[i];
            const unsigned variant = s.spawnParam >> 2 & 31;
            if (s.kind == kShardrockKind) ores.push_back({static_cast<int>(s.x) - 16, static_cast<int>(s.y) - 16, variant == 1 ? 2 : variant == 2 ? 4 : 0});
        }
        systems::levels::LevelData mine = level;
        mine.cells = cells.data();
        const auto res = levelreach::explore(mine, check, false, true, true);
        const auto stands = static_cast<int32_t>(res.stands.size());
        // What is worth shards: the loose ones (targets, one each) and the ore
        // (after them, by its kind), each with the stands that take it.
        std::vector<int> worth(static_cast<size_t>(check.targetCount) + ores.size(), 0);
        for (int32_t i = 0; i < check.targetCount; ++i) {
            const auto& t = check.targets[i];
            if (std::string(t.what).rfind("Shard", 0) == 0 && !t.separate[0]) worth[static_cast<size_t>(i)] = 1;
        }
        auto wrapped = [&](int d) { return ((d % width) + width + width / 2) % width - width / 2; };
        std::vector<std::vector<int32_t>> oreAt(static_cast<size_t>(stands));
        for (size_t o = 0; o < ores.size(); ++o) {
            const Ore& ore = ores[o];
            worth[static_cast<size_t>(check.targetCount) + o] = ore.value;
            for (int32_t n = 0; n < stands; ++n) {
                const auto& st = res.stands[static_cast<size_t>(n)];
                const int onIt = wrapped(st.x + kBodyW / 2 - (ore.left + 16));
                const int leftOf = wrapped(st.x + kBodyW - ore.left), rightOf = wrapped(st.x - (ore.left + 32));
                const bool on = st.feet == ore.top && onIt >= -16 && onIt < 16;
                const bool beside = st.feet >= ore.top + 3 && st.feet <= ore.top + 32 && ((leftOf > -12 && leftOf <= 1) || (rightOf >= -1 && rightOf < 12));
                if (on || beside) oreAt[static_cast<size_t>(n)].push_back(check.targetCount + static_cast<int32_t>(o));
            }
        }
        // The drops go one way: the places he can go back and forth between
        // (strongly joined) are taken whole, and a shift is one way down
        // through them.
        std::vector<std::vector<int32_t>> next(static_cast<size_t>(stands));
        for (const auto& l : res.links)
            if (l.from != l.to) next[static_cast<size_t>(l.from)].push_back(l.to);
        std::vector<int32_t> part(static_cast<size_t>(stands), -1), low(static_cast<size_t>(stands)), order(static_cast<size_t>(stands), -1), stack;
        std::vector<bool> onStack(static_cast<size_t>(stands), false);
        int32_t counter = 0, parts = 0;
        std::function<void(int32_t)> join = [&](int32_t v) {
            const auto vi = static_cast<size_t>(v);
            order[vi] = low[vi] = counter++;
            stack.push_back(v);
            onStack[vi] = true;
            for (int32_t u : next[vi]) {
                const auto ui = static_cast<size_t>(u);
                if (order[ui] < 0) {
                    join(u);
                    low[vi] = std::min(low[vi], low[ui]);
                } else if (onStack[ui]) {
                    low[vi] = std::min(low[vi], order[ui]);
                }
            }
            if (low[vi] != order[vi]) return;
            for (int32_t u = -1; u != v;) {
                u = stack.back();
                stack.pop_back();
                onStack[static_cast<size_t>(u)] = false;
                part[static_cast<size_t>(u)] = parts;
            }
            ++parts;
        };
        join(0);  // the start; the parts come out last first
        std::vector<std::vector<int32_t>> items(static_cast<size_t>(parts)), after(static_cast<size_t>(parts));
        for (const auto& l : res.links) {
            const int32_t a = part[static_cast<size_t>(l.from)], b = part[static_cast<size_t>(l.to)];
            if (a == b) items[static_cast<size_t>(a)].insert(items[static_cast<size_t>(a)].end(), l.touched.begin(), l.touched.end());
            else after[static_cast<size_t>(a)].push_back(b);
        }
        for (int32_t n = 0; n < stands; ++n) {
            auto& it = items[static_cast<size_t>(part[static_cast<size_t>(n)])];
            it.insert(it.end(), oreAt[static_cast<size_t>(n)].begin(), oreAt[static_cast<size_t>(n)].end());
        }
        auto value = [&](const std::vector<int32_t>& its) {
            std::vector<bool> had(worth.size(), false);
            int sum = 0;
            for (int32_t i : its)
                if (!had[static_cast<size_t>(i)]) {
                    had[static_cast<size_t>(i)] = true;
                    sum += worth[static_cast<size_t>(i)];
                }
            return sum;
        };
        // The richest way down (parts are numbered sinks first), then what
        // that one way takes, each shard once.
        std::vector<int> best(static_cast<size_t>(parts), 0);
        std::vector<int32_t> then(static_cast<size_t>(parts), -1);
        for (int32_t c = 0; c < parts; ++c) {
            const auto ci = static_cast<size_t>(c);
            for (int32_t d : after[ci])
                if (then[ci] < 0 || best[static_cast<size_t>(d)] > best[static_cast<size_t>(then[ci])]) then[ci] = d;
            best[ci] = value(items[ci]) + (then[ci] < 0 ? 0 : best[static_cast<size_t>(then[ci])]);
        }
        std::vector<int32_t> taken, everything;
        for (int32_t c = part[0]; c >= 0; c = then[static_cast<size_t>(c)])
            taken.insert(taken.end(), items[static_cast<size_t>(c)].begin(), items[static_cast<size_t>(c)].end());
        for (const auto& it : items) everything.insert(everything.end(), it.begin(), it.end());
        for (const auto& l : res.links) everything.insert(everything.end(), l.touched.begin(), l.touched.end());
        const int oneShift = value(taken);
        std::string left;
        std::vector<bool> inTaken(worth.size(), false);
        for (int32_t i : taken) inTaken[static_cast<size_t>(i)] = true;
        for (size_t i = 0; i < worth.size(); ++i)
            if (worth[i] > 0 && !inTaken[i]) {
                const bool isOre = i >= static_cast<size_t>(check.targetCount);
                const int x = isOre ? ores[i - static_cast<size_t>(check.targetCount)].left : check.targets[i].left;
                const int y = isOre ? ores[i - static_cast<size_t>(check.targetCount)].top : check.targets[i].top;
                left += (isOre ? " ore (" : " shard (") + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
        EXPECT_GE(oneShift, kQuotas[day]) << "day " << day + 1 << ": one way down takes " << oneShift << " (all ways together "
                                          << value(everything) << "); not on that way:" << left;
    }
}

// The prison's break and escape are walked with the plain jump, no shield
// (one hit ends the run) and no gun: the prison bots stand in his way as
// walls (46 px tall; the plain jump rises 22), and a sentry gun fires at
// whatever comes into its sight (on its facing side, below its pivot, or
// above it mounted upside down, within 144 px across) unless the halls,
// opened before the blast, have made the guns docile (a game carried on
// from the vents' checkpoint has not). The ways the story walks go round
// every bot where it spawns: from cell B's door to the gathering hall (the
// blast); from the vents' door to the lockdown wing's hatch, and from the
// lockdown cell's override (the hatch open) back to the vents' door; and
// from the lower vent's checkpoint, round the lockdown's shut flap, down to
// the box with the gear, out of every gun's sight. And where the story leaves him by the hangar's gate (Rudodir's
// scene) no bot stands within its 70 px of sight.
TEST(PrisonEscape, TheStorysWaysGoRoundTheGuardsAndOutOfTheGunsSight) {
    constexpr uint16_t kPrisonBot = 36, kSentryGun = 91;
    constexpr int kBodyW = 14, kBodyH = 27, kGunSight = 144, kBotSight = 70;
    constexpr int kByTheGate = 292;
    struct Case {
        const char* what;
        int level;
        levelreach::Stand from;
        levelchecks::Rect goal;
        std::vector<levelchecks::Rect> shut;
        bool gunsFire;
    };
    const Case cases[] = {
        {"from cell B's door to the gathering", 24, {569, 928}, {1552, 880, 1584, 912}, {}, false},
        {"from the vents' door to the lockdown wing's hatch", 24, {1689, 928}, {16, 960, 48, 1008}, {}, false},
        {"from the lockdown cell's override back to the vents' door", 24, {97, 1152}, {1624, 896, 1640, 928}, {},
         false},
        {"from the lower vent's checkpoint to the gear's box", 29, {633, 400}, {1598, 600, 1650, 640},
         {{640, 336, 688, 352}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto& level = *systems::levels::levelList[c.level];
        std::vector<levelchecks::Rect> shut = c.shut;
        for (int64_t i = 0; i < level.spawnCount; ++i) {
            const auto& s = level.spawns[i];
            const int x = static_cast<int>(s.x), y = static_cast<int>(s.y);
            if (s.kind == kPrisonBot) shut.push_back({x - 12, y - 15, x + 16, y + 31});
        }
        const auto hops = levelreach::route(level, levelchecks::levelChecks[c.level], c.from, c.goal, false, {.shut = shut});
        ASSERT_FALSE(hops.empty()) << "no way there round the prison bots";
        if (!c.gunsFire) continue;
        for (const auto& hop : hops)
            for (int64_t i = 0; i < level.spawnCount; ++i) {
                const auto& s = level.spawns[i];
                if (s.kind != kSentryGun) continue;
                const bool right = s.spawnParam & 1, upsideDown = s.spawnParam & 2;
                const int left = static_cast<int>(s.x) - 16, top = static_cast<int>(s.y) - 16;
                const int pivotX = right ? left + 7 : left + 32 - 7, pivotY = top + 12;
                const int dx = hop.to.x + kBodyW / 2 - pivotX, dy = hop.to.feet - kBodyH / 2 - pivotY;
                const bool seen = (right ? dx > 0 : dx < 0) && (upsideDown ? dy < 0 : dy > 0) && std::abs(dx) <= kGunSight;
                EXPECT_FALSE(seen) << "the sentry gun at (" << s.x << ", " << s.y << ") sees him standing at (" << hop.to.x
                                   << ", " << hop.to.feet << ")";
            }
    }
    const auto& escape = *systems::levels::levelList[29];
    const auto& gate = systems::levels::levelPoints[kByTheGate];
    for (int64_t i = 0; i < escape.spawnCount; ++i) {
        const auto& s = escape.spawns[i];
        if (s.kind != kPrisonBot) continue;
        EXPECT_GT(std::abs(static_cast<int>(s.x) + 2 - gate.x), kBotSight + kBodyW / 2)
            << "the prison bot at (" << s.x << ", " << s.y << ") stands within sight of the gate's point";
    }
}

// The core beast's arena: every item Planck steals is won back at the
// altar over the core, and the lower gallery, where the blaster's and the
// shield's thefts leave the player with the jetpack, has a way back up to
// it (the pillar's top, west along the rungs over the face to the core's
// top ladder). In the drill's phase the hatch's switch on the east tower's
// floor holds the hatch open and the drill heating the big shard for 960
// frames; the way from the switch back to the face's floor, where the shot
// into the heated shard is fired, fits in that time with room to spare.
TEST(CoreBeast, TheAltarAndTheHeatedShardAreWithinReach) {
    constexpr int kCore = 7, kHatchOpen = 120 * 8, kSpare = 300;
    struct Case {
        const char* what;
        levelreach::Stand from;
        levelchecks::Rect goal;
        int withinFrames;  // 0: any way
    };
    const Case cases[] = {
        {"from the blaster's theft to the altar", {1537, 1008}, {976, 368, 992, 384}, 0},
        {"from the shield's theft to the altar", {836, 1008}, {976, 368, 992, 384}, 0},
        {"from the face's floor to the altar", {1230, 656}, {976, 368, 992, 384}, 0},
        {"from the hatch's switch to the face's floor", {1877, 752}, {1152, 629, 1184, 656}, kHatchOpen - kSpare},
    };
    const auto& level = *systems::levels::levelList[kCore];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto hops = levelreach::route(level, levelchecks::levelChecks[kCore], c.from, c.goal, true);
        ASSERT_FALSE(hops.empty()) << "no way";
        if (!c.withinFrames) continue;
        size_t frames = 0;
        for (const auto& hop : hops) frames += hop.keys.size();
        EXPECT_LE(frames, static_cast<size_t>(c.withinFrames));
    }
}

// And no place of the arena is a trap: from everywhere the jetpack takes
// him the altar can be reached; without the jetpack (the first theft takes
// it) a theft in the lower gallery, which gives it back, can be.
TEST(CoreBeast, NoPlaceOfTheArenaKeepsHimFromWinningHisItemsBack) {
    constexpr int kCore = 7, kBodyW = 14, kBodyH = 27;
    const levelchecks::Rect altar{976, 368, 992, 384}, blasterTheft{1528, 992, 1560, 1024},
        shieldTheft{827, 960, 859, 1008};
    const auto& level = *systems::levels::levelList[kCore];
    for (const bool jet : {true, false}) {
        SCOPED_TRACE(jet ? "with the jetpack, to the altar" : "without it, to a theft");
        const std::vector<levelchecks::Rect> goals =
            jet ? std::vector{altar} : std::vector{blasterTheft, shieldTheft};
        const levelreach::Result r = levelreach::explore(level, levelchecks::levelChecks[kCore], jet, false, true);
        // Back from the places standing in a goal, over the hops taken backwards.
        std::vector<bool> good(r.stands.size(), false);
        for (size_t i = 0; i < r.stands.size(); ++i) {
            const levelreach::Stand& s = r.stands[i];
            for (const levelchecks::Rect& g : goals)
                good[i] = good[i] ||
                          (s.x < g.right && s.x + kBodyW > g.left && s.feet - kBodyH < g.bottom && s.feet > g.top);
        }
        for (bool grew = true; grew;) {
            grew = false;
            for (const levelreach::Link& l : r.links) {
                const auto from = static_cast<size_t>(l.from), to = static_cast<size_t>(l.to);
                if (good[to] && !good[from]) good[from] = grew = true;
            }
        }
        int trapped = 0;
        for (size_t i = 0; i < r.stands.size(); ++i)
            if (!good[i] && ++trapped <= 5)
                ADD_FAILURE() << "standing at (" << r.stands[i].x << ", " << r.stands[i].feet << ") there is no way";
        EXPECT_EQ(trapped, 0) << "of " << r.stands.size() << " places";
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

// Belts, when flown, carry the jump off them: one pushing towards a pit of
// spikes carries him over one a plain floor's jump does not clear, one
// pushing away holds him short of one it does.
TEST(TraversalSearch, BeltsCarryTheJumpOffThem) {
    constexpr uint8_t kBeltRight = 38, kBeltLeft = 53, kSpikes = 3;
    struct Case {
        uint8_t belt;
        int pit;  // cells
        bool plain, belts;
    };
    for (const Case c : {Case{kBeltRight, 5, false, true}, Case{kBeltLeft, 4, true, false}}) {
        Fixture f(false);
        for (int col = 1; col < Fixture::kW - 1; ++col) f.cells[13 * Fixture::kW + col] = f.cells[11 * Fixture::kW + col] = 0;
        for (int col = 1; col < 8; ++col) f.cells[14 * Fixture::kW + col] = c.belt;
        for (int col = 8; col < 8 + c.pit; ++col) {
            f.cells[14 * Fixture::kW + col] = 0;
            f.cells[15 * Fixture::kW + col] = kSpikes;
        }
        const int far = (8 + c.pit) * 16;
        f.targets[0] = {far + 20, 180, far + 40, 208, "beyond the pit", "", false};
        f.check.targetCount = 1;
        EXPECT_EQ(levelreach::explore(f.level, f.check, false).reached[0], c.plain) << "belt " << int{c.belt} << ", pit " << c.pit;
        EXPECT_EQ(levelreach::explore(f.level, f.check, false, true).reached[0], c.belts) << "belt " << int{c.belt} << ", pit " << c.pit;
    }
}

// A way asked to fly the belts flies them: a belt pushing away from a spike
// pit holds the jump off it short of the far side that a plain floor's run
// and jump reach.
TEST(TraversalSearch, AWayFliesTheBeltsWhenAsked) {
    constexpr uint8_t kBeltLeft = 53, kSpikes = 3;
    constexpr int kPit = 4;
    Fixture f(false);
    for (int col = 1; col < Fixture::kW - 1; ++col) f.cells[13 * Fixture::kW + col] = f.cells[11 * Fixture::kW + col] = 0;
    for (int col = 1; col < 8; ++col) f.cells[14 * Fixture::kW + col] = kBeltLeft;
    for (int col = 8; col < 8 + kPit; ++col) {
        f.cells[14 * Fixture::kW + col] = 0;
        f.cells[15 * Fixture::kW + col] = kSpikes;
    }
    const std::vector<levelchecks::Rect> beyond = {{(8 + kPit) * 16 + 20, 180, (8 + kPit) * 16 + 40, 208}};
    const levelreach::Stand from{40, 224};
    const levelreach::Way plain = levelreach::routeToAny(f.level, f.check, from, beyond, false);
    ASSERT_EQ(plain.goal, 0);
    EXPECT_EQ(plain.hops.front().from, from);
    EXPECT_EQ(levelreach::routeToAny(f.level, f.check, from, beyond, false, {.belts = true}).goal, -1);
}

// What kills at a touch is no floor and no wall to a way: a block the way
// may not pass (shut) beside the step is stood on, the same block deadly is
// not.
TEST(TraversalSearch, AWayNeverTouchesADeadlyBlock) {
    Fixture f(false);
    const levelreach::Stand from{f.start.x - 7, 224};
    const std::vector<levelchecks::Rect> block = {{176, 208, 224, 224}};
    const std::vector<levelchecks::Rect> onTop = {{192, 180, 216, 208}};
    const levelreach::Way shut = levelreach::routeToAny(f.level, f.check, from, onTop, false, {.shut = block, .standIn = true});
    ASSERT_EQ(shut.goal, 0);
    EXPECT_EQ(shut.hops.back().to.feet, 208);
    EXPECT_EQ(levelreach::routeToAny(f.level, f.check, from, onTop, false, {.standIn = true, .deadly = block}).goal, -1);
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
