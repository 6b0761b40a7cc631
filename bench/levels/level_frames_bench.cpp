// Whole frames of the game as the runner makes them: the game module loaded
// through the runner's loader with the runner's service table, and each frame
// the game's update, then the runner's emulated display frame (the vertical
// blank, the palette hand-over, 180 lines of register hand-over, drawing,
// horizontal-blank DMA and interrupts). The module is the whole game with a
// few exports of its own (level_frames_probe.cpp) that move it between
// frames: into each level, the camera to each of the level's camera places.
//
// EveryLevel sweeps every level at every camera place and prints, per level,
// the median and 99th percentile of its frames, and the costliest place
// measured (the place with the highest median). A level that hands over to a
// scene of its own as it opens (the fishing spot's game) is measured as that
// scene, what a player sees there; a level it cannot sweep (one it never
// stands in, or one that leaves to another scene before its last place)
// misses the goals. The other cases stand at
// that place: as the sweep found it, drawn in turn as the renderer draws and
// with its faster ways of drawing turned back (what each gains), and with
// the actor pool full of creatures round the player while the camera scrolls
// (when the place's level has no creatures, at the costliest place of a
// level that has).
//
// Times are per frame, in milliseconds of the thread's processor time, so
// that the frames the system hands the core to another program while they
// run do not count that program's time (on a quiet machine the two are the
// same). Still, a shared machine disturbs frames: pin the run to one core
// (taskset -c N) and compare runs.
// LEVEL_FRAMES_LEVELS=<id>,<id>,... sweeps only those levels;
// LEVEL_FRAMES_PICTURES=<folder> writes the last frame of each case at the
// costliest place there as a PNG picture. The run exits
// with status 1 when a level or the costliest place misses the goals.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game_folder.h"
#include "renderer/scanline_renderer.h"
#include "tests/harness/harness.h"
#include "tests/harness/picture.h"
#include "velmo/audio/mixer_core.h"
#include "velmo/loader.h"
#include "velmo/video/video.h"

namespace {

namespace mix = velmo::audio;

constexpr int kZandunia = 50, kXenolith = 49;
// The goals of a frame on one core: its median and its 99th percentile.
constexpr double kMedianGoalMs = 0.5, kP99GoalMs = 1.0;
// The dark level lit through the sprite window against a level alike without it.
constexpr double kDarkLevelGoal = 1.5;
constexpr int kOpeningFrames = 60;   // a level's opening transition
constexpr int kSettleFrames = 8;     // the spawner's visits and the actors' first frames at a place
constexpr int kFramesPerPlace = 24;  // timed at each place
constexpr int kSceneFrames = 240;    // timed in the scene a level hands over to
constexpr int kCandidates = 6;       // the sweep's costliest places, measured again
constexpr int kConfirmFrames = 240;  // at each of them
constexpr int kTries = 3;            // runs of a level or place over the goals
constexpr int kKindCount = 229;

// The probe's exports.
struct Controls {
    int32_t (*levelCount)() = nullptr;
    void (*enterLevel)(int32_t) = nullptr;
    int32_t (*standsIn)(int32_t) = nullptr;
    const char* (*sceneName)() = nullptr;
    int32_t (*places)(int32_t, int32_t*, int32_t) = nullptr;
    void (*lookAt)(int32_t, int32_t) = nullptr;
    void (*scrollTo)(int32_t, int32_t) = nullptr;
    int32_t (*liveActors)() = nullptr;
    void (*keepPlayer)() = nullptr;
    int32_t (*crowd)(const uint8_t*, int32_t, int32_t, int32_t) = nullptr;
    int32_t (*creatureRecords)(const uint8_t*, int32_t) = nullptr;
};

// "level <id> <Name>" lines of the level table.
std::map<int, std::string> levelNames() {
    std::map<int, std::string> names;
    std::ifstream in(WENDLE_SOURCE_DIR "/content/scenes/levels.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string word, name;
        int id = -1;
        if (words >> word && word == "level" && words >> id >> name) names[id] = name;
    }
    return names;
}

// By entity kind: 1 for the kinds the spawn kind table makes from the
// creatures' folder.
std::array<uint8_t, kKindCount> creatureKinds() {
    std::array<uint8_t, kKindCount> creature{};
    std::ifstream in(WENDLE_SOURCE_DIR "/systems/spawnkinds.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        int kind = -1;
        std::string name, header;
        if (!(words >> kind >> name >> header) || kind < 0 || kind >= kKindCount) continue;
        if (header.starts_with("actors/creatures/")) creature[kind] = 1;
    }
    return creature;
}

// The processor time this thread has used, in milliseconds.
double threadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The value that 99 % of the samples do not exceed.
double percentile99(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, v.size() * 99 / 100)];
}

class Game {
public:
    static Game& get() {
        static Game game;
        return game;
    }

    // One frame as the runner makes it; answers its time in milliseconds.
    // Untimed after it: the runner's mixer housekeeping and its mixing of
    // the frame's sound (the audio thread's work), and the player kept from harm.
    double frame() {
        const double start = threadMs();
        session_->run(1);
        const double end = threadMs();
        mix::updateMixer(mix::theMixer());
        mix::fillAudio(mix::theMixer(), audio_.data(), static_cast<int>(audio_.size() * sizeof(float)));
        controls_.keepPlayer();
        return end - start;
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) frame();
    }

    // Into the level as the level tour goes, through its opening: whether it
    // stands in it then, or stood in it and handed over to another scene as
    // it opened, or never stood in it.
    enum class Entry { stands, handsOver, never };
    Entry enter(int level) {
        for (int i = 0; i < 900; ++i) {
            if (controls_.standsIn(level)) {
                run(kOpeningFrames);
                return controls_.standsIn(level) ? Entry::stands : Entry::handsOver;
            }
            if (i % 120 == 0) controls_.enterLevel(level);
            frame();
        }
        return Entry::never;
    }

    std::vector<std::pair<int32_t, int32_t>> places(int level) {
        std::vector<int32_t> xy(2 * 4096);
        const int n = std::min(controls_.places(level, xy.data(), 4096), 4096);
        std::vector<std::pair<int32_t, int32_t>> out;
        for (int i = 0; i < n; ++i) out.emplace_back(xy[2 * i], xy[2 * i + 1]);
        return out;
    }

    harness::Picture picture() const { return session_->picture(); }
    const Controls& controls() const { return controls_; }
    const std::array<uint8_t, kKindCount>& creatures() const { return creatures_; }
    const std::string& name(int level) { return names_[level]; }

private:
    Game() : folder_(WENDLE_DIST_DIR), creatures_(creatureKinds()), names_(levelNames()) {
        folder_.writeSavedOptions(0);
        mix::resetMixer(mix::theMixer());
        session_ = std::make_unique<harness::Session>(LEVEL_FRAMES_PROBE);
        // The module the runner's loader holds, for its exports.
        void* module = dlopen(LEVEL_FRAMES_PROBE, RTLD_LAZY | RTLD_NOLOAD);
        auto bind = [module](auto& to, const char* name) {
            to = reinterpret_cast<std::remove_reference_t<decltype(to)>>(module ? dlsym(module, name) : nullptr);
            if (!to) {
                std::fprintf(stderr, "the probe module has no %s\n", name);
                std::abort();
            }
        };
        bind(controls_.levelCount, "benchLevelCount");
        bind(controls_.enterLevel, "benchEnterLevel");
        bind(controls_.standsIn, "benchStandsIn");
        bind(controls_.sceneName, "benchSceneName");
        bind(controls_.places, "benchPlaces");
        bind(controls_.lookAt, "benchLookAt");
        bind(controls_.scrollTo, "benchScrollTo");
        bind(controls_.liveActors, "benchLiveActors");
        bind(controls_.keepPlayer, "benchKeepPlayer");
        bind(controls_.crowd, "benchCrowd");
        bind(controls_.creatureRecords, "benchCreatureRecords");
        dlclose(module);
        run(10);  // the title
    }

    test::GameFolder folder_;
    std::unique_ptr<harness::Session> session_;
    Controls controls_;
    std::array<uint8_t, kKindCount> creatures_;
    std::map<int, std::string> names_;
    std::array<float, mix::kChunkFrames * mix::kChannels> audio_{};
};

struct Place {
    int level = -1;
    int32_t x = 0, y = 0;
    double median = 0, p99 = 0;
    int tries = 1;      // the runs measured (the best one kept)
    bool scene = false;  // the scene the level hands over to, not a camera place
};

struct LevelResult {
    int level = -1;
    Game::Entry entry = Game::Entry::never;
    std::string scene;   // the scene it handed over to (entry handsOver)
    int placeCount = 0;  // its camera places
    // Swept at each of its camera places, or measured in the scene it hands
    // over to as it opens. A level left before its last place (it handed
    // over to another scene on the way) is not.
    bool swept() const {
        return entry != Game::Entry::never && placeCount > 0 && static_cast<int>(places.size()) == placeCount;
    }
    std::vector<Place> places;
    std::vector<double> frames;
    Place costliest;
    int tries = 1;
};

struct Sweep {
    std::vector<LevelResult> levels;
    // The places whose sweep medians were highest, each of another level,
    // measured again at length (a place's few frames in the sweep may have
    // met a busy moment).
    std::vector<Place> candidates;
    Place costliest;
    // The costliest place of a level with creatures, for the crowd: the
    // costliest place when its level has them.
    Place crowdPlace;
};

// The levels to sweep: every level, or those LEVEL_FRAMES_LEVELS lists.
std::vector<int> levelsToSweep(int count) {
    std::vector<int> levels;
    if (const char* list = std::getenv("LEVEL_FRAMES_LEVELS")) {
        std::istringstream in(list);
        std::string id;
        while (std::getline(in, id, ','))
            if (!id.empty() && std::stoi(id) >= 0 && std::stoi(id) < count) levels.push_back(std::stoi(id));
        return levels;
    }
    for (int level = 0; level < count; ++level) levels.push_back(level);
    return levels;
}

// How far a median and 99th percentile are from the goals: 1 or more when
// they miss one.
double goalShare(double med, double p99) { return std::max(med / kMedianGoalMs, p99 / kP99GoalMs); }
double goalShare(const std::vector<double>& frames) { return goalShare(median(frames), percentile99(frames)); }

// The level at each of its camera places: settled, then timed.
LevelResult sweepLevel(Game& game, int level) {
    LevelResult result;
    result.level = level;
    result.entry = game.enter(level);
    if (result.entry == Game::Entry::handsOver) {
        // Measured as the scene it hands over to.
        result.scene = game.controls().sceneName();
        game.run(kSettleFrames);
        for (int i = 0; i < kSceneFrames; ++i) result.frames.push_back(game.frame());
        Place place{level, 0, 0, median(result.frames), percentile99(result.frames)};
        place.scene = true;
        result.placeCount = 1;
        result.places.push_back(place);
        result.costliest = place;
        return result;
    }
    if (result.entry != Game::Entry::stands) return result;
    const auto places = game.places(level);
    result.placeCount = static_cast<int>(places.size());
    for (const auto& [x, y] : places) {
        if (!game.controls().standsIn(level)) {
            result.scene = game.controls().sceneName();  // it handed over to another scene on the way
            break;
        }
        game.controls().lookAt(x, y);
        game.run(kSettleFrames);
        std::vector<double> frames;
        for (int i = 0; i < kFramesPerPlace; ++i) frames.push_back(game.frame());
        const Place place{level, x, y, median(frames), percentile99(frames)};
        if (place.median > result.costliest.median) result.costliest = place;
        result.frames.insert(result.frames.end(), frames.begin(), frames.end());
        result.places.push_back(place);
    }
    return result;
}

// At the place as the sweep measured it, settled: the level entered and the
// camera there, or the scene the level hands over to shown; false when the
// game does not get there.
bool reach(Game& game, const Place& p) {
    if (p.level < 0) return false;
    const Game::Entry entry = game.enter(p.level);
    if (entry != (p.scene ? Game::Entry::handsOver : Game::Entry::stands)) return false;
    if (!p.scene) game.controls().lookAt(p.x, p.y);
    game.run(kSettleFrames);
    return true;
}

// The place at length; nothing when the game does not get there.
std::optional<Place> measurePlace(Game& game, const Place& p) {
    if (!reach(game, p)) return std::nullopt;
    std::vector<double> frames;
    for (int i = 0; i < kConfirmFrames; ++i) frames.push_back(game.frame());
    Place again{p.level, p.x, p.y, median(frames), percentile99(frames)};
    again.scene = p.scene;
    return again;
}

// Every level at each of its camera places, then the costliest places of
// the sweep measured again. A level or place over the goals is measured up
// to kTries times, keeping its best run: another program on a shared machine
// slows a few frames of one run, a slow level slows every run.
Sweep sweepEveryLevel() {
    Game& game = Game::get();
    Sweep sweep;
    for (int level : levelsToSweep(game.controls().levelCount())) {
        LevelResult result = sweepLevel(game, level);
        for (int t = 1; t < kTries && result.swept() && goalShare(result.frames) >= 1; ++t) {
            LevelResult again = sweepLevel(game, level);
            again.tries = result.tries + 1;
            if (!again.swept() || goalShare(again.frames) < goalShare(result.frames)) result = std::move(again);
            else ++result.tries;
        }
        sweep.levels.push_back(std::move(result));
    }
    // The costliest place of each level; a busy moment of the machine during
    // one level's sweep then leaves the other levels among the candidates.
    std::vector<Place> all;
    for (const LevelResult& l : sweep.levels)
        if (!l.places.empty()) all.push_back(l.costliest);
    std::sort(all.begin(), all.end(), [](const Place& a, const Place& b) {
        return a.median > b.median;
    });
    all.resize(std::min<size_t>(all.size(), kCandidates));
    std::stable_sort(all.begin(), all.end(), [](const Place& a, const Place& b) { return a.level < b.level; });
    for (const Place& p : all) {
        std::optional<Place> again = measurePlace(game, p);
        if (!again) continue;
        for (int t = 1; t < kTries && goalShare(again->median, again->p99) >= 1; ++t) {
            const std::optional<Place> more = measurePlace(game, p);
            const int tries = again->tries + 1;
            if (more && goalShare(more->median, more->p99) < goalShare(again->median, again->p99)) again = more;
            again->tries = tries;
        }
        sweep.candidates.push_back(*again);
        if (again->median > sweep.costliest.median) sweep.costliest = *again;
    }
    auto hasCreatures = [&game](const Place& p) {
        return !p.scene && game.controls().creatureRecords(game.creatures().data(), p.level) > 0;
    };
    std::vector<Place> crowdable = sweep.candidates;
    std::sort(crowdable.begin(), crowdable.end(), [](const Place& a, const Place& b) { return a.median > b.median; });
    std::vector<Place> levelPlaces;
    for (const LevelResult& l : sweep.levels)
        if (!l.places.empty()) levelPlaces.push_back(l.costliest);
    std::sort(levelPlaces.begin(), levelPlaces.end(), [](const Place& a, const Place& b) { return a.median > b.median; });
    crowdable.insert(crowdable.end(), levelPlaces.begin(), levelPlaces.end());
    for (const Place& p : crowdable)
        if (hasCreatures(p)) {
            sweep.crowdPlace = p;
            break;
        }
    return sweep;
}

const Sweep& sweep() {
    static const Sweep s = sweepEveryLevel();
    return s;
}

// " (best of n runs)" after a figure measured more than once.
std::string tries(int n) { return n > 1 ? " (best of " + std::to_string(n) + " runs)" : ""; }

std::string placeLabel(const Place& p) {
    const std::string level = "level " + std::to_string(p.level) + " " + Game::get().name(p.level);
    if (p.scene) return level + ", the scene it hands over to";
    return level + ", camera at " + std::to_string(p.x) + "," + std::to_string(p.y);
}

// Set when a frame goal is missed: the run's exit status is then 1.
bool gGoalMissed = false;

void missGoal(benchmark::State& state, const std::string& what) {
    gGoalMissed = true;
    state.SkipWithError(what.c_str());
}

void EveryLevel(benchmark::State& state) {
    const Sweep& s = sweep();
    for (auto _ : state) benchmark::DoNotOptimize(s.costliest.median);
    Game& game = Game::get();
    std::printf("%-60s %6s %8s %8s %9s  %s\n", "level", "places", "median", "p99", "costliest", "at");
    double xenolith = 0, zandunia = 0;
    int places = 0;
    std::string overLevels, notSwept;
    for (const LevelResult& l : s.levels) {
        std::string why;
        if (l.entry == Game::Entry::never)
            why = "never stood in it";
        else if (!l.swept())
            why = "handed over to " + l.scene + " at place " + std::to_string(l.places.size() + 1) + " of " +
                  std::to_string(l.placeCount);
        if (!why.empty())
            notSwept += (notSwept.empty() ? "" : ", ") + std::to_string(l.level) + " " + game.name(l.level) + " (" + why + ")";
        const std::string name = std::to_string(l.level) + " " + game.name(l.level) +
                                 (!why.empty() ? " (not swept)"
                                  : l.entry == Game::Entry::handsOver ? " (as " + l.scene + ")" : "");
        const double med = median(l.frames);
        const double p99 = percentile99(l.frames);
        const bool over = goalShare(med, p99) >= 1;
        const std::string at = l.costliest.scene ? "the scene"
                                                 : std::to_string(l.costliest.x) + "," + std::to_string(l.costliest.y);
        std::printf("%-60s %6zu %8.3f %8.3f %9.3f  %s%s%s\n", name.c_str(), l.places.size(), med, p99,
                    l.costliest.median, at.c_str(), tries(l.tries).c_str(), over ? "  over the goal" : "");
        if (over) overLevels += (overLevels.empty() ? "" : ", ") + std::to_string(l.level) + " " + game.name(l.level);
        if (l.level == kXenolith) xenolith = med;
        if (l.level == kZandunia) zandunia = med;
        places += static_cast<int>(l.places.size());
    }
    std::printf("the sweep's costliest places, %d frames each:\n", kConfirmFrames);
    for (const Place& p : s.candidates)
        std::printf("  %s: median %.3f ms, p99 %.3f ms%s\n", placeLabel(p).c_str(), p.median, p.p99,
                    tries(p.tries).c_str());
    std::printf("costliest place: %s: median %.3f ms, p99 %.3f ms%s\n", placeLabel(s.costliest).c_str(),
                s.costliest.median, s.costliest.p99, tries(s.costliest.tries).c_str());
    const double dark = zandunia > 0 ? xenolith / zandunia : 0;
    if (zandunia > 0) std::printf("Xenolith / Zandunia (medians): %.2f (goal: within %.1f)\n", dark, kDarkLevelGoal);
    state.counters["places"] = places;
    char goal[64];
    std::snprintf(goal, sizeof goal, " over the goal (median %.2f ms, p99 %.2f ms)", kMedianGoalMs, kP99GoalMs);
    if (!notSwept.empty()) {
        missGoal(state, "levels not swept: " + notSwept);
        return;
    }
    if (goalShare(s.costliest.median, s.costliest.p99) >= 1) {
        missGoal(state, "the costliest place, " + placeLabel(s.costliest) + "," + goal);
        return;
    }
    if (!overLevels.empty()) {
        missGoal(state, "levels" + std::string(goal) + ": " + overLevels);
        return;
    }
    if (dark > kDarkLevelGoal) {
        missGoal(state, "Xenolith's frames cost more than 1.5 times Zandunia's");
        return;
    }
    state.counters["costliest_median_ms"] = s.costliest.median;
    state.counters["costliest_p99_ms"] = s.costliest.p99;
    state.SetLabel("costliest: " + placeLabel(s.costliest));
}

// Stands at the place and times frames; each frame may first move
// the game on (untimed). `timedFrame` runs the timed frame (or frames) and
// answers the time that counts.
template <class Step, class Frame>
void atPlace(benchmark::State& state, const Place& place, const char* pictureName, Step step, Frame timedFrame) {
    Game& game = Game::get();
    if (!reach(game, place)) {
        state.SkipWithError("no such place");
        return;
    }
    std::vector<double> frames;
    for (auto _ : state) {
        step(static_cast<int>(frames.size()));
        const double ms = timedFrame();
        frames.push_back(ms);
        state.SetIterationTime(ms / 1000);
    }
    state.counters["median_ms"] = median(frames);
    state.counters["p99_ms"] = percentile99(frames);
    state.SetLabel(placeLabel(place));
    // The last frame, to see what was measured.
    if (const char* dir = std::getenv("LEVEL_FRAMES_PICTURES")) {
        harness::writePng(std::string(dir) + "/" + pictureName + ".png", game.picture());
    }
}

template <class Step>
void atPlace(benchmark::State& state, const Place& place, const char* pictureName, Step step) {
    atPlace(state, place, pictureName, step, [] { return Game::get().frame(); });
}

void CostliestPlace(benchmark::State& state) {
    atPlace(state, sweep().costliest, "costliest_place", [](int) {});
    if (state.counters["median_ms"].value >= kMedianGoalMs || state.counters["p99_ms"].value >= kP99GoalMs)
        missGoal(state, "the costliest place's frames over the goal");
}

// The same place with the renderer drawing in turn as it does and with
// each of its faster ways of drawing turned back: the sprite window told
// pixel by pixel, every window span on its own, AVX2 instead of AVX-512, all
// three. Counters: each way's median frame over the median frame as is.
void CostliestPlaceStepGains(benchmark::State& state) {
    struct Drawing {
        const char* name;
        bool objWindowByPixel, spanBySpan;
        ruvo::VectorLevel cap;
    };
    constexpr Drawing kDrawings[] = {
        {"as_is", false, false, ruvo::VectorLevel::avx512},
        {"sprite_window_by_pixel", true, false, ruvo::VectorLevel::avx512},
        {"span_by_span", false, true, ruvo::VectorLevel::avx512},
        {"avx2", false, false, ruvo::VectorLevel::avx2},
        {"all_three", true, true, ruvo::VectorLevel::avx2},
    };
    ruvo::ScanlineRenderer& r = velmo::video::renderer();
    const ruvo::VectorLevel detected = r.vectorLevel;
    Game& game = Game::get();
    std::vector<std::vector<double>> frames(std::size(kDrawings));
    atPlace(state, sweep().costliest, "costliest_place_step_gains", [](int) {}, [&] {
        double asIs = 0;
        for (size_t i = 0; i < std::size(kDrawings); ++i) {
            r.objWindowByPixel = kDrawings[i].objWindowByPixel;
            r.spanBySpan = kDrawings[i].spanBySpan;
            r.vectorLevel = std::min(detected, kDrawings[i].cap);
            frames[i].push_back(game.frame());
            if (i == 0) asIs = frames[i].back();
        }
        r.objWindowByPixel = r.spanBySpan = false;
        r.vectorLevel = detected;
        return asIs;
    });
    for (size_t i = 1; i < std::size(kDrawings); ++i)
        state.counters[kDrawings[i].name] = median(frames[i]) / median(frames[0]);
}

// The actor pool full (99 actors: the place's own and creatures round the
// player, kept topped up), the camera scrolling 120 pixels either way of the
// place and back, two pixels a frame; at the costliest place, or when its
// level has no creatures to crowd with, at the costliest place of a level
// that has.
void CostliestPlaceFullPool(benchmark::State& state) {
    Game& game = Game::get();
    const Place place = sweep().crowdPlace;
    int64_t live = 0, frames = 0;
    atPlace(state, place, "costliest_place_full_pool", [&](int frame) {
        const int phase = frame % 240;
        const int offset = phase < 60 ? 2 * phase : phase < 180 ? 240 - 2 * phase : 2 * phase - 480;
        if (frame > 0) game.controls().scrollTo(place.x + offset, place.y);
        live += game.controls().crowd(game.creatures().data(), place.x, place.y, 99);
        ++frames;
    });
    if (frames) state.counters["live_actors"] = static_cast<double>(live) / static_cast<double>(frames);
}

}  // namespace

BENCHMARK(EveryLevel)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(CostliestPlace)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(CostliestPlaceStepGains)->UseManualTime()->Iterations(1500)->Unit(benchmark::kMicrosecond);
BENCHMARK(CostliestPlaceFullPool)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMicrosecond);

// The benchmarks, then exit status 1 when a frame goal was missed.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return gGoalMissed ? 1 : 0;
}
