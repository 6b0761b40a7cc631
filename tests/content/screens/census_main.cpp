// screen_census <folder> [--every] [level id ...]: the screens' census (screens.h).
// Every camera place of every level (or of the levels named) is shown
// through the real game module and scored; the census writes into <folder>:
//   sheets/NN-<Scene>.png  the level's contact sheet: every place at a quarter
//                          of its size where the camera shows it, in the
//                          level's own layout; places the player never sees
//                          dimmed, screens over half flat framed orange, the
//                          level's worst framed red
//   worst/NNN-....png      the worst hundred screens, full size
//   worst.md               their table, worst first
//   places.tsv             every place seen, with its scores
//   summary.txt            the counts over the world
//   every/NN-<Scene>/<place>.png  with --every: every place seen, full size
// Run from a build: build/tests/content/screens/screen_census /tmp/census
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game_folder.h"
#include "systems/leveldata.h"
#include "tests/content/screens/screens.h"
#include "tests/content/screens/seen.h"
#include "tools/levels/reach/level_checks.h"

namespace {

constexpr int kThumb = 4;  // a thumbnail is a quarter of the screen each way
constexpr int kGap = 4;
// Colours hold red in the low byte and blue in the third, as hex() reads them: 0x0090F0 is
// #f09000.
constexpr uint32_t kRed = 0x0000E0, kOrange = 0x0090F0, kSheetGround = 0x202020;

// One place the player can see, with its scores. An empty `excuse` means that no excuse applies.
struct Shot {
    screens::Place place;
    std::string scene;
    std::string excuse;
    harness::Picture picture;  // kept for the worst hundred only
};

// A share from 0 to 1 as a percentage with one decimal: 0.5 gives "50.0".
std::string pct(double v) {
    char b[16];
    std::snprintf(b, sizeof b, "%.1f", v * 100);
    return b;
}

std::string hex(uint32_t c) {
    char b[16];
    std::snprintf(b, sizeof b, "#%02x%02x%02x", c & 0xFF, c >> 8 & 0xFF, c >> 16 & 0xFF);
    return b;
}

harness::Picture dim(harness::Picture p) {
    // Each channel falls to a quarter; the mask drops the two bits shifted in from the channel
    // above, so 0xE0 becomes 0x38 and does not spill into its neighbour.
    for (uint32_t& c : p.pixels) c = (c >> 2) & 0x3F3F3F;
    return p;
}

}  // namespace

// Returns 2 without a folder, 1 when the probe cannot be bound or a level did not open, else 0. A
// level that fails does not stop the others.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: screen_census <folder> [level id ...]\n");
        return 2;
    }
    namespace fs = std::filesystem;
    // Made absolute at once, so that a later change of working directory cannot move the output.
    const fs::path out = fs::absolute(argv[1]);
    std::vector<int> levels;
    bool every = false;
    for (int i = 2; i < argc; ++i) {
        if (std::string(argv[i]) == "--every")
            every = true;
        else
            levels.push_back(std::atoi(argv[i]));
    }
    // Also taken when --every is the only argument after the folder, as the flag adds no level.
    if (levels.empty())
        for (int l = 0; l < systems::levels::kLevelCount; ++l) levels.push_back(l);
    fs::create_directories(out / "sheets");
    fs::create_directories(out / "worst");

    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    screens::Probe probe;
    if (!probe.bind(PROBE_MODULE)) {
        std::fprintf(stderr, "the screens probe's functions are missing\n");
        return 1;
    }
    // Shots of all levels so far, sorted flattest first after each level that gets a sheet.
    std::vector<Shot> all;
    int failed = 0;
    for (int level : levels) {
        const auto* data = systems::levels::levelList[level];
        const std::string scene = levelchecks::levelChecks[level].scene;
        const auto excuses = screens::excuses(levelchecks::levelChecks[level]);
        const screens::StandsOn standsOn = screens::standingPlaces(level);
        const int32_t width = static_cast<int32_t>(data->width * 16), height = static_cast<int32_t>(data->height * 16);
        const auto layout = screens::grid(level, width, height);
        // The first row's places give the column count, which relies on the grid coming row by row
        // with a full first row. Ten places with four in the first row make 4 columns and (10 + 3)
        // / 4 = 3 rows.
        const int columns = static_cast<int>(
            std::count_if(layout.begin(), layout.end(), [&](const screens::Place& q) { return q.y == layout[0].y; }));
        const int rows = static_cast<int>((layout.size() + columns - 1) / columns);
        const int tw = screens::kScreenW / kThumb, th = screens::kScreenH / kThumb;
        harness::Picture sheet;
        // One gap before the first thumbnail and one after each: three columns of thumbnails 80
        // wide need 4 + 3 * 84 = 256 pixels.
        sheet.width = kGap + columns * (tw + kGap);
        sheet.height = kGap + rows * (th + kGap);
        sheet.pixels.assign(static_cast<size_t>(sheet.width) * sheet.height, kSheetGround);
        // This level's shots run from here to the end. That holds only until the sort below mixes
        // them with the earlier levels', so the framing and counting must come before it.
        size_t first = all.size();
        std::vector<std::pair<int, int>> at;
        const screens::Entry entry = screens::walkLevel(
            session, probe, level, width, height, standsOn, [&](screens::Place& p, harness::Picture& pic) {
                // Place 7 in a grid of 5 columns goes to column 2, row 1.
                const int col = p.index % columns, row = p.index / columns;
                const int x = kGap + col * (tw + kGap), y = kGap + row * (th + kGap);
                const harness::Picture small = screens::shrink(pic, kThumb);
                screens::paste(sheet, p.seen ? small : dim(small), x, y);
                // Recorded before unseen places are left out, because the framing below looks
                // corners up by place index. The visits must therefore come in index order, with
                // none skipped.
                at.emplace_back(x, y);
                if (!p.seen) return;
                if (every) {
                    char dir[160];
                    std::snprintf(dir, sizeof dir, "%02d-%s", level, scene.c_str());
                    fs::create_directories(out / "every" / dir);
                    harness::writePng((out / "every" / dir / (std::to_string(p.index) + ".png")).string(), pic);
                }
                Shot s{p, scene, "", {}};
                if (const auto* e = screens::excused(excuses, p)) s.excuse = e->why;
                // Moved out last: the thumbnail and the full-size file above still need the
                // pixels.
                s.picture = std::move(pic);
                all.push_back(std::move(s));
            });
        // Not a failure: the level gets no sheet and does not change the exit code.
        if (entry == screens::Entry::handsOver) {
            std::printf("level %2d %-42s hands over to a scene of its own\n", level, scene.c_str());
            continue;
        }
        if (entry == screens::Entry::never) {
            std::fprintf(stderr, "level %d (%s) did not open\n", level, scene.c_str());
            ++failed;
            continue;
        }
        // The level's worst screen and those over the limit, framed.
        size_t worst = first;
        // Ties keep the earliest shot. When nothing was seen, `worst` stays equal to all.size(),
        // which the checks below take as no worst screen.
        for (size_t i = first; i < all.size(); ++i) {
            const auto& p = all[i].place;
            if (all[i].place.score.flat > all[worst].place.score.flat) worst = i;
            if (p.score.flat > screens::kFlatLimit) screens::frame(sheet, at[p.index].first, at[p.index].second, tw, th, 1, kOrange);
        }
        // Drawn after the orange frames, so that red shows on the worst place even when it is over
        // the limit too.
        if (worst < all.size()) {
            const auto& p = all[worst].place;
            screens::frame(sheet, at[p.index].first, at[p.index].second, tw, th, 2, kRed);
        }
        char name[160];
        std::snprintf(name, sizeof name, "%02d-%s.png", level, scene.c_str());
        harness::writePng((out / "sheets" / name).string(), sheet);
        int over = 0;
        for (size_t i = first; i < all.size(); ++i) over += all[i].place.score.flat > screens::kFlatLimit;
        // This count includes excused screens, unlike the first figure in the summary. The string
        // from pct lives until the call ends, so its c_str() may be passed here.
        std::printf("level %2d %-42s %3zu places, %3zu seen, %3d over half flat, worst %s%%\n", level, scene.c_str(),
                    layout.size(), all.size() - first, over, worst < all.size() ? pct(all[worst].place.score.flat).c_str() : "-");
        std::fflush(stdout);
        // Only the worst hundred keep their pictures.
        std::stable_sort(all.begin(), all.end(), [](const Shot& a, const Shot& b) { return a.place.score.flat > b.place.score.flat; });
        // Done after each level rather than at the end, so that memory holds a hundred full
        // pictures plus those of the level being walked.
        for (size_t i = 100; i < all.size(); ++i) all[i].picture = {};
    }

    std::ofstream table(out / "worst.md");
    table << "# The worst hundred screens\n\n"
          << "flat: the share of the screen in its largest region of one colour; repeat: the share of its cells "
             "showing its most common tile picture; wall: its largest group of cells of one tile picture; kinds: "
             "kinds of thing on it (things in all).\n\n"
          << "| rank | level | scene | place | camera centre | flat % | colour | repeat % | wall % | kinds (things) | excused | picture |\n"
          << "|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    // Relies on the order left by the last sort: the index gives the rank, and these shots still
    // have their pictures.
    for (size_t i = 0; i < std::min<size_t>(100, all.size()); ++i) {
        const auto& s = all[i];
        const auto& p = s.place;
        char file[200];
        // Rank 1, level 5, place 12 gives "001-05-<scene>-12.png"; the leading rank makes the
        // files list worst first.
        std::snprintf(file, sizeof file, "%03zu-%02d-%s-%d.png", i + 1, p.level, s.scene.c_str(), p.index);
        harness::writePng((out / "worst" / file).string(), s.picture);
        // The centre is the top-left corner plus half of a 320 x 180 screen.
        table << "| " << i + 1 << " | " << p.level << " | " << s.scene << " | " << p.index << " | " << p.left + 160 << ","
              << p.top + 90 << " | " << pct(p.score.flat) << " | " << hex(p.score.flatColour) << " | " << pct(p.score.repeat)
              << " | " << pct(p.score.wall) << " | " << p.score.kinds << " (" << p.score.things << ") | " << s.excuse
              << " | worst/" << file << " |\n";
    }
    std::ofstream tsv(out / "places.tsv");
    tsv << "level\tscene\tplace\tx\ty\tflat\tcolour\trepeat\twall\tkinds\tthings\texcused\tkind names\n";
    // Pointers into `all`, sorted by level and place while `all` keeps its own order. `all` must
    // not grow or be reordered while they are in use.
    std::vector<const Shot*> byLevel;
    for (const auto& s : all) byLevel.push_back(&s);
    std::sort(byLevel.begin(), byLevel.end(), [](const Shot* a, const Shot* b) {
        return a->place.level != b->place.level ? a->place.level < b->place.level : a->place.index < b->place.index;
    });
    int over = 0, overExcused = 0;
    double sum = 0;
    for (const Shot* s : byLevel) {
        const auto& p = s->place;
        std::string names;
        for (const auto& k : p.kindNames) names += (names.empty() ? "" : ",") + k;
        tsv << p.level << '\t' << s->scene << '\t' << p.index << '\t' << p.left + 160 << '\t' << p.top + 90 << '\t'
            << pct(p.score.flat) << '\t' << hex(p.score.flatColour) << '\t' << pct(p.score.repeat) << '\t'
            << pct(p.score.wall) << '\t' << p.score.kinds << '\t' << p.score.things << '\t' << s->excuse << '\t' << names
            << '\n';
        sum += p.score.flat;
        // A share of exactly the limit does not count. Each screen over it goes into one of the
        // two counts, by whether it has an excuse.
        if (p.score.flat > screens::kFlatLimit) (s->excuse.empty() ? over : overExcused) += 1;
    }
    std::ofstream summary(out / "summary.txt");
    // The mean is taken over seen screens, excused ones included, and is 0 when there are none,
    // which avoids dividing by zero.
    summary << "screens seen: " << all.size() << "\n"
            << "over half flat: " << over << " (and " << overExcused << " the level description excuses)\n"
            << "mean flat share: " << pct(all.empty() ? 0 : sum / all.size()) << "%\n"
            << "levels that did not open: " << failed << "\n";
    std::printf("%zu screens seen, %d over half flat (%d excused)\n", all.size(), over, overExcused);
    return failed ? 1 : 0;
}
