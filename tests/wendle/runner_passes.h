// Driving the real runner from a test: passes until a condition holds, a
// number of the game's frames, and keyboard keys pushed as SDL events.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "velmo/block.h"
#include "velmo/runner.h"

namespace runnertest {

// Runs passes until done() holds or the game has gone `frames` frames on;
// whether it holds. The budget counts the passes that stepped the game, not
// the machine's time: a busy machine that runs fewer frames a second gets as
// many frames as an idle one.
template <typename Condition>
bool runUntil(Condition done, int frames = 600) {
    uint64_t seen = velmo::sharedBlock().inputFrame;
    for (int stepped = 0; stepped < frames && !done();) {
        velmo::runner::runPass();
        const uint64_t now = velmo::sharedBlock().inputFrame;
        if (now != seen) ++stepped;
        seen = now;
        SDL_Delay(5);
    }
    return done();
}

// The runner's log so far: the one log file in the working folder, or in
// the folder given (the log mode "file"), written line by line.
inline std::string log(const std::filesystem::path& folder = std::filesystem::current_path()) {
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        if (e.path().filename().string().rfind("log-", 0) != 0) continue;
        std::ifstream in(e.path());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    return {};
}

// `n` frames of the game.
inline void runFrames(int n) {
    runUntil([] { return false; }, n);
}

inline void key(SDL_Keycode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = code;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(code);
    SDL_PushEvent(&e);
}

// Down for some frames (two unless said), then up for as many.
inline void tap(SDL_Keycode code, int frames = 2) {
    key(code, true);
    runFrames(frames);
    key(code, false);
    runFrames(frames);
}

}  // namespace runnertest
