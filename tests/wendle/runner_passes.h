// Driving the real runner from a test: passes until a condition holds, a
// number of the game's frames, and keyboard keys pushed as SDL events.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "velmo/block.h"
#include "velmo/runner.h"

namespace runnertest {

// Runs passes until done() holds (at most `passes`); whether it holds.
template <typename Condition>
bool runUntil(Condition done, int passes = 600) {
    for (int i = 0; i < passes && !done(); ++i) {
        velmo::runner::runPass();
        SDL_Delay(5);
    }
    return done();
}

inline void runFrames(uint64_t n) {
    const uint64_t until = velmo::sharedBlock().inputFrame + n;
    runUntil([until] { return velmo::sharedBlock().inputFrame >= until; });
}

inline void key(SDL_Keycode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = code;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(code);
    SDL_PushEvent(&e);
}

// Down for two frames, then up for two.
inline void tap(SDL_Keycode code) {
    key(code, true);
    runFrames(2);
    key(code, false);
    runFrames(2);
}

}  // namespace runnertest
