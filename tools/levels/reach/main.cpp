// level_reach <folder> [level id...]: runs the traversal over levels and
// writes, per level, the standing places found and which targets it reached,
// for the map viewer (tools/levels/levelview.py --reach <folder>), and for
// every target the verdict leaves unreached, whether the jetpack reaches it
// ("U <target> <0|1> <what>"), for the designer marking what is kept for it.
//
// level_reach route <level id> <body left> <feet> <left> <top> <right> <bottom> [plain] [stand]:
// the hops a player standing there takes to the goal box, as the chained
// playthrough's reach plays them (tests/scripts/chain), one a line; with
// `plain` without the jetpack, with `stand` to a standing place in the box.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "systems/leveldata.h"
#include "tools/levels/reach/traversal.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: level_reach <folder> [level id...]\n");
        return 2;
    }
    if (std::string(argv[1]) == "route") {
        if (argc < 9) {
            std::fprintf(stderr, "usage: level_reach route <level> <left> <feet> <left> <top> <right> <bottom> [plain]\n");
            return 2;
        }
        const int id = std::atoi(argv[2]);
        const levelreach::Stand from{std::atoi(argv[3]), std::atoi(argv[4])};
        const levelchecks::Rect goal{std::atoi(argv[5]), std::atoi(argv[6]), std::atoi(argv[7]), std::atoi(argv[8])};
        bool jet = true, stand = false;
        for (int i = 9; i < argc; ++i) {
            jet = jet && std::string(argv[i]) != "plain";
            stand = stand || std::string(argv[i]) == "stand";
        }
        const auto hops =
            levelreach::route(*systems::levels::levelList[id], levelchecks::levelChecks[id], from, goal, jet, {.standIn = stand});
        if (hops.empty()) std::printf("no way\n");
        for (const auto& h : hops)
            std::printf("from %d %d: run %d, walk %d, jump %d, release %d, jet after fall %d; %zu frames to %d %d\n",
                        h.from.x, h.from.feet, h.plan.dir, h.plan.walkFrames, h.plan.jump, h.plan.release,
                        h.plan.jetAfterFall, h.keys.size(), h.to.x, h.to.feet);
        return hops.empty() ? 1 : 0;
    }
    const std::string folder = argv[1];
    for (int id = 0; id < levelchecks::kLevels; ++id) {
        if (argc > 2) {
            bool wanted = false;
            for (int i = 2; i < argc; ++i) wanted |= std::atoi(argv[i]) == id;
            if (!wanted) continue;
        }
        const auto& check = levelchecks::levelChecks[id];
        const auto res = levelreach::check(*systems::levels::levelList[id], check);
        const std::string path = folder + "/" + check.scene + ".txt";
        FILE* f = std::fopen(path.c_str(), "w");
        if (!f) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        for (size_t i = 0; i < res.reached.size(); ++i) std::fprintf(f, "T %zu %d\n", i, res.reached[i] ? 1 : 0);
        if (std::find(res.reached.begin(), res.reached.end(), false) != res.reached.end()) {
            const auto withJet = levelreach::explore(*systems::levels::levelList[id], check, true).reached;
            for (size_t i = 0; i < res.reached.size(); ++i)
                if (!res.reached[i]) std::fprintf(f, "U %zu %d %s\n", i, withJet[i] ? 1 : 0, check.targets[i].what);
        }
        for (const auto& s : res.stands) std::fprintf(f, "S %d %d\n", s.x, s.feet);
        for (const auto& s : res.jetStands) std::fprintf(f, "J %d %d\n", s.x, s.feet);
        std::fclose(f);
    }
    return 0;
}
