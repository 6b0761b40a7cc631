// What the storyboards through the harness share: the golden
// pictures taken at chosen frames of a scripted run, a dump of every
// frame on request (the environment variable names a folder), and the
// game's log lines with the frame each came in.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tests/harness/golden.h"
#include "tests/harness/harness.h"

namespace storyboard {

struct Shot {
    int frame;
    const char* name;
};

// Checks the picture against the golden of each shot taken at this frame
// (GOLDEN_DIR, GOLDEN_FAILURE_DIR of the test) and, when the variable
// `dumpVariable` names a folder, writes it there as <prefix><frame>.png.
// Returns how many shots it compared.
inline int takeShots(const harness::Picture& now, int frame, std::span<const Shot> shots, const char* dumpVariable,
                     const char* prefix) {
    if (const char* dump = std::getenv(dumpVariable)) {
        std::filesystem::create_directories(dump);
        harness::writePng(std::string(dump) + "/" + prefix + std::to_string(frame) + ".png", now);
    }
    int compared = 0;
    for (const Shot& s : shots)
        if (s.frame == frame) {
            const auto r = harness::compareWithGolden(now, std::string(GOLDEN_DIR) + "/" + s.name + ".png",
                                                      GOLDEN_FAILURE_DIR, s.name);
            EXPECT_TRUE(r.ok) << r.message;
            ++compared;
        }
    return compared;
}

// Writes every `every`th frame to the folder the variable `dumpVariable`
// names, as f<frame>.png, to choose shots by.
inline void dumpEvery(const harness::Picture& now, int frame, int every, const char* dumpVariable) {
    const char* dump = std::getenv(dumpVariable);
    if (!dump || frame % every != 0) return;
    std::filesystem::create_directories(dump);
    harness::writePng(std::string(dump) + "/f" + std::to_string(frame) + ".png", now);
}

// Collects the game's log while it lives, each line with the frame it came
// in (the run's callback keeps `frame` up to date), and echoes the lines with
// their frames when the variable `echoVariable` is set; then the log goes
// back where it went before.
class Log {
public:
    struct Line {
        std::string text;
        int frame;
    };

    explicit Log(const char* echoVariable = nullptr) : echo_(echoVariable && std::getenv(echoVariable)) {
        SDL_LogGetOutputFunction(&before_, &beforeData_);
        SDL_LogSetOutputFunction(collect, this);
    }
    ~Log() { SDL_LogSetOutputFunction(before_, beforeData_); }
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    // How many lines start with `start`.
    int count(std::string_view start) const {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const Line& l) { return l.text.starts_with(start); }));
    }
    // The frame of the first line that starts with `start`, or -1.
    int firstFrame(std::string_view start) const {
        for (const Line& l : lines)
            if (l.text.starts_with(start)) return l.frame;
        return -1;
    }
    // The lines that hold `part`, in order.
    std::vector<std::string> holding(std::string_view part) const {
        std::vector<std::string> found;
        for (const Line& l : lines)
            if (l.text.find(part) != std::string::npos) found.push_back(l.text);
        return found;
    }

    std::vector<Line> lines;
    int frame = 0;

private:
    static void collect(void* self, int, SDL_LogPriority, const char* message) {
        Log& log = *static_cast<Log*>(self);
        log.lines.push_back({message, log.frame});
        if (log.echo_) std::printf("%5d  %s\n", log.frame, message);
    }
    bool echo_;
    SDL_LogOutputFunction before_ = nullptr;
    void* beforeData_ = nullptr;
};

}  // namespace storyboard
