// Fennor's challenge in the residential arcade, from the landing in the
// district (he goes on at the station): the purple line, the arcade's games
// hall and the shooter's cabinet beside Fennor; runs of the shooter until
// the best score has rank S (above 99,999), then out of the cabinet, where
// Fennor concedes and gives his card; back to the station and the ship,
// whose landing in the district saves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <vector>

#include "scenes/lilac_force_game.h"
#include "scenes/lilac_force_title.h"
#include "systems/overlay/scorecard.h"
#include "tests/scripts/chain/chapters.h"

namespace chain {

namespace {

namespace game = scenes::lilac_force_game;
namespace title = scenes::lilac_force_title;
namespace entities = minigames::dozidozivo::dozidozivo_entities;
namespace ship = minigames::dozidozivo::ship;
namespace scorecard = systems::overlay::scorecard;

constexpr int kStation = 15, kResidential = 12, kArcade = 13;
constexpr int kShip = 336, kResidentialLocation = 11;  // the station's ship bay; the district's location
constexpr int kPurpleDoorC = 320;  // the station's purple platform, the door to the residential district
constexpr unsigned kFennor = 51;   // friends
constexpr unsigned kFennorBeaten = 94;  // quests
constexpr int64_t kRankS = 99999;  // a best above it has rank S
constexpr int kRuns = 6;           // runs tried before the challenge counts as lost

// What the shooter's screen shows the driver: the ship flying and what lies
// ahead of it on the floor (24.8 world units: x across, z depth, forward is
// toward smaller z).
struct Ahead {
    int32_t x, z;
    uint8_t kind;
};

// The pilot's plan: from the ship's place and speed across, the keys that
// bring it to a goal across and hold it there, braking in time (released,
// the speed across falls by 256 a frame).
int32_t stoppingDistance(int32_t vx) {
    int32_t d = 0;
    for (int32_t v = std::abs(vx); v > 0; v -= 256) d += std::max(v - 256, 0);
    return vx < 0 ? -d : d;
}
Keys towards(int32_t x, int32_t vx, int32_t goal) {
    constexpr int32_t kSlack = 3 * 256;
    const int32_t stopsAt = x + stoppingDistance(vx);
    if (stopsAt < goal - kSlack) return kRight;
    if (stopsAt > goal + kSlack) return kLeft;
    return 0;
}
// One frame of the ship across with these keys held, as its controls answer
// them.
void across(int32_t& x, int32_t& vx, Keys keys, bool clamp) {
    const int32_t was = vx;
    if (keys & kLeft) {
        if (was < -ship::kSideSpeedMax) {
            vx = std::min(was + 128, -ship::kSideSpeedMax);
        } else {
            vx = std::max(was - 128, -ship::kSideSpeedMax);
            if (was > 128) vx -= 128;
        }
    } else if (keys & kRight) {
        if (was >= ship::kSideSpeedMax) {
            vx = std::max(was - 128, ship::kSideSpeedMax);
        } else {
            vx = std::min(was + 128, ship::kSideSpeedMax);
            if (was < -128) vx += 128;
        }
    } else {
        vx = minigames::dozidozivo::math3d::toward(was, 0, 256);
    }
    x += vx;
    if (clamp) x = std::clamp(x, -ship::kSideMax, ship::kSideMax);
}

// The pilot looks ahead `kHorizon` frames: for every goal across (and every
// second goal taken after a while, to weave between posts) the ship's way is
// flown in the head, and the way that hits no post, flies through the next
// ring and picks up the most gems wins. A post hits when the ship's middle
// passes closer than 40 px to it (its wings reach 30 px, the post 10); a
// ring or a gem is taken closer than 46 px. The pilot keeps `kMargin` more
// from posts and counts on rings and gems only that much closer.
class Pilot {
public:
    Keys steer(const game::DozidOzivoGameVars& v, int64_t enough) {
        const ship::LilacShip& s = v.ship;
        const bool clamp = s.state == ship::ssFlying;
        // The ship's depth frame by frame ahead, at its speed now.
        const int32_t vz = std::min(s.vz, -256);
        int32_t zAt[kHorizon + 1];
        for (int i = 0; i <= kHorizon; ++i) zAt[i] = s.obj.z + vz * i;
        // What lies ahead, and the frames in which the ship passes it (a
        // frame more on each side: the speed may change on the way).
        struct Pass {
            Ahead a;
            int first, last;
        };
        std::vector<Pass> passes;
        for (const entities::LilacEntity& e : v.entities) {
            if (e.kind == entities::ekDebris) continue;
            const int32_t lo = e.kind == entities::ekObstacle ? -16 * 256 : -12 * 256;
            const int32_t hi = e.kind == entities::ekGem ? 12 * 256 : 8 * 256;
            int first = -1, last = -1;
            for (int i = 1; i <= kHorizon; ++i) {
                const int32_t d = zAt[i] - e.obj.z;
                if (d > lo && d < hi) {
                    if (first < 0) first = i;
                    last = i;
                }
            }
            if (first < 0) continue;
            if (e.kind == entities::ekObstacle) first = std::max(1, first - 1), last = std::min(kHorizon, last + 1);
            passes.push_back({{e.obj.x, e.obj.z, e.kind}, first, last});
        }
        // Past the score asked for, the run is ended on the next post.
        if (v.score > enough) {
            const Pass* post = nullptr;
            for (const Pass& p : passes)
                if (p.a.kind == entities::ekObstacle && (!post || p.first < post->first)) post = &p;
            return towards(s.obj.x, s.vx, post ? post->a.x : 0);
        }
        double best = std::numeric_limits<double>::max();
        int32_t bestFirst = 0;
        std::vector<int32_t> xs(kHorizon + 1);
        for (int32_t g1 = -kWide; g1 <= kWide; g1 += kStep)
            for (int32_t g2 = -kWide; g2 <= kWide; g2 += kStep)
                for (int k : {kHorizon, 8, 16, 28}) {
                    if (k == kHorizon && g2 != g1) continue;
                    int32_t x = s.obj.x, vx = s.vx;
                    xs[0] = x;
                    for (int i = 1; i <= kHorizon; ++i) {
                        across(x, vx, towards(x, vx, i <= k ? g1 : g2), clamp);
                        xs[static_cast<size_t>(i)] = x;
                    }
                    double cost = std::abs(xs[kHorizon]) / 256.0;
                    for (const Pass& p : passes) {
                        int32_t nearest = std::numeric_limits<int32_t>::max();
                        for (int i = p.first; i <= p.last; ++i)
                            nearest = std::min(nearest, std::abs(xs[static_cast<size_t>(i)] - p.a.x));
                        if (p.a.kind == entities::ekObstacle) {
                            if (nearest < (40 + kMargin) * 256) cost += 1e7 + (kHorizon - p.first) * 1e5;
                        } else if (p.a.kind == entities::ekTarget) {
                            if (nearest >= (46 - kMargin) * 256) cost += 1e6;
                        } else if (nearest < (46 - kMargin) * 256) {
                            cost -= 2e4;
                        }
                    }
                    if (cost < best) best = cost, bestFirst = g1;
                }
        return towards(s.obj.x, s.vx, bestFirst);
    }

private:
    static constexpr int kHorizon = 64;
    static constexpr int32_t kWide = 160 * 256, kStep = 20 * 256;
    static constexpr int32_t kMargin = 4;  // px
};

// Keys a fresh press of `key` each time `want` holds: down one frame, up the next.
struct Tapper {
    bool down = false;
    Keys tap(bool want, Keys key) {
        down = want && !down;
        return down ? key : 0;
    }
};

// The shooter's public state, looked up once (the game module stays where it is).
struct Screens {
    const title::TitleModuleState* title = nullptr;
    const game::GameModuleState* game = nullptr;
    const scorecard::State* card = nullptr;
    explicit Screens(Player& p)
        : title(static_cast<const title::TitleModuleState*>(p.symbol("_ZN6scenes17lilac_force_title5stateE"))),
          game(static_cast<const game::GameModuleState*>(p.symbol("_ZN6scenes16lilac_force_game5stateE"))),
          card(static_cast<const scorecard::State*>(p.symbol("_ZN7systems7overlay9scorecard5stateE"))) {}
    bool ok() const { return title && game && card; }
    const title::DozidOzivoTitleVars* titleVars() const { return title->vars.get(); }
    const game::DozidOzivoGameVars* gameVars() const { return game->vars.get(); }
};

// One run from the shooter's title: 10 shards inserted, the swoop and the
// launch watched, the ship flown until it crashes (or, past `enough`
// points, is crashed), the wreck left, the scorecard closed and the shards won
// counted in, until the title waits again. The run's score, -1 when it did
// not get there.
int64_t shooterRun(Player& p, const Screens& on, int run, int64_t enough) {
    const scorecard::State* card = on.card;
    Tapper tap;
    if (!p.until(
            600, [&](const Seen&) -> Keys { return tap.tap(true, kJump); },
            [&](const Seen&) {
                const title::DozidOzivoTitleVars* t = on.titleVars();
                return t && t->starting;
            },
            false)) {
        ADD_FAILURE() << "run " << run << ": the cabinet took no shards; " << p.seen().text();
        return -1;
    }
    if (!p.until(
            900, [](const Seen&) -> Keys { return 0; },
            [&](const Seen&) {
                const game::DozidOzivoGameVars* g = on.gameVars();
                return g && g->gameState == game::gsPlay;
            },
            false)) {
        ADD_FAILURE() << "run " << run << ": the ship did not launch";
        return -1;
    }
    Pilot pilot;
    int64_t score = 0, level = 1;
    int drops = 0;  // the level lost: a post grazed or a ring missed
    const int began = p.frames();
    if (!p.until(
            60000,
            [&](const Seen&) -> Keys {
                const game::DozidOzivoGameVars* g = on.gameVars();
                return g ? pilot.steer(*g, enough) : 0;
            },
            [&](const Seen&) {
                const game::DozidOzivoGameVars* g = on.gameVars();
                if (g) {
                    score = g->score;
                    drops += g->level < level;
                    level = g->level;
                }
                return !g || g->gameState >= game::gsCrashed;
            },
            false)) {
        ADD_FAILURE() << "run " << run << ": the ship flew on and on (" << score << ")";
        return -1;
    }
    std::cout << "[ shooter  ] run " << run << ": " << score << " points, level " << level << ", " << drops
              << " times a level lost, " << p.frames() - began << " frames flown\n";
    bool shown = false;
    if (!p.until(
            3000,
            [&](const Seen&) -> Keys {
                const game::DozidOzivoGameVars* now = on.gameVars();
                if (now && now->gameState == game::gsCrashed) return tap.tap(true, kJump);
                shown = shown || (card && card->popupState == scorecard::psShown);
                return tap.tap(card && card->popupState == scorecard::psShown, kJump);
            },
            [&](const Seen&) {
                const title::DozidOzivoTitleVars* t = on.titleVars();
                return shown && t && !t->starting && t->frameCounter > 61;
            },
            false)) {
        ADD_FAILURE() << "run " << run << ": the title did not come back after the scorecard";
        return -1;
    }
    return score;
}

// The cabinet used, runs until one scores above the rank S mark, then out
// of the cabinet with the pause key, back where the cabinet stands.
bool fennorsChallenge(Player& p) {
    const Screens on(p);
    if (!on.ok()) {
        ADD_FAILURE() << "the game module shows no shooter";
        return false;
    }
    // For development: CHAIN_SHOOTER_DELAY=n idles n frames before the
    // cabinet, so that the runs lay out other sections, and
    // CHAIN_SHOOTER_RUNS=n plays n runs, each on to 300,000 points when the
    // pilot gets there: sweeps that show how well the pilot holds.
    p.play(idleFor("CHAIN_SHOOTER_DELAY"));
    const int sweepRuns = number("CHAIN_SHOOTER_RUNS");
    if (!p.until(600, [](const Seen&) -> Keys { return kUp; },
                 [&](const Seen&) { return on.titleVars() != nullptr; })) {
        ADD_FAILURE() << "the cabinet did not start; " << p.seen().text();
        return false;
    }
    int64_t best = 0;
    for (int run = 1; run <= std::max(kRuns, sweepRuns) && (best <= kRankS || run <= sweepRuns); ++run) {
        const int64_t score = shooterRun(p, on, run, sweepRuns > 0 ? 300000 : kRankS + 2000);
        if (score < 0) return false;
        best = std::max(best, score);
    }
    if (best <= kRankS) {
        ADD_FAILURE() << "the best of " << kRuns << " runs scored " << best << ", no rank S";
        return false;
    }
    Tapper tap;
    return p.until(
               900, [&](const Seen&) -> Keys { return tap.tap(true, kStart); },
               [](const Seen& s) { return s.level == kArcade && !s.has(Seen::bChanging); }, false) &&
           p.play({Do::settle});
}

// The shooter's best score as the save holds it (the scorecard's and the title's).
const Fact kBestOfRankS{"dozidOzivoBestScore", [](const savedata::SaveRecord& r) { return r.dozidOzivoBestScore; },
                        scripts::story::Test::atLeast, kRankS + 1};

// clang-format off
const Leg kLegs[] = {
    {"the station", {{Do::carryOn}}, kStation, kAllAbilities, {friendMade(kFennor, false)}},
    {"the purple line", {reach(kPurpleDoorC, 528, 16, 16).standing(), custom("the train", train)}, kResidential,
     kAllAbilities, {}},
    {"the arcade", {reach(688, 816, 16, 32).standing(), {Do::door}}, kArcade, kAllAbilities, {}},
    // The cabinet on its stage in the games hall, Fennor beside it.
    {"Fennor's challenge", {reach(1136, 1648, 24, 32).standing(), custom("the shooter's runs", fennorsChallenge)},
     kArcade, kAllAbilities, {kBestOfRankS, questDone(kFennorBeaten), friendMade(kFennor)}},
    {"back to the block", {reach(256, 1874, 32, 32).standing(), {Do::walk, 160}, {Do::door}}, kResidential,
     kAllAbilities, {}},
    {"to the station", {reach(1200, 816, 16, 16).standing(), {Do::door}}, kStation, kAllAbilities, {}},
    {"the landing in the district", {reach(kShip, 264, 16, 16), {Do::board}, {Do::fly, kResidentialLocation}},
     kResidential, kAllAbilities, {}, {kBestOfRankS, questDone(kFennorBeaten), friendMade(kFennor)}},
};
// clang-format on

}  // namespace

const Chapter kArcadeFennor{"arcade_fennor", "residential_party", kLegs};

}  // namespace chain
