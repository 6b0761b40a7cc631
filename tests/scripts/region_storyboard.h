// What the regions' storyboards share: a board is one place of the game a
// probe boots into by name (WENDLE_STORY_SCENE, in English), played for a
// number of frames with the handheld's keys held as scripted, the lines
// confirmed with the keyboard's confirm key (Z) at chosen frames, and golden
// pictures compared at named frames. When the variable the test names holds
// a folder, every frame is written there as <scene>_<frame>.png to choose
// the shots by, and the game's log is echoed with its frames.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <SDL.h>

#include "game_folder.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace regionboard {

// A keyboard key held over frames [from, to).
struct Hold {
    int from, to;
    SDL_Keycode key;
};

struct Board {
    const char* scene;
    int frames;
    std::vector<harness::KeyStep> keys;
    std::vector<storyboard::Shot> shots;
    std::vector<int> confirms;  // frames at which Z is pressed
    std::vector<Hold> holds = {};
    const char* language = "0";  // WENDLE_STORY_LANGUAGE: 0 English, 3 Japanese, 6 Arabic
};

inline void play(const Board& b, const char* dumpVariable) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    setenv("WENDLE_STORY_SCENE", b.scene, 1);
    setenv("WENDLE_STORY_LANGUAGE", b.language, 1);
    storyboard::Log log(dumpVariable);  // the game's log echoed with its frames while dumping
    harness::Session session(PROBE_MODULE);
    session.useRunnerInput();
    int compared = 0;
    // Dumped frames carry the language unless it is English.
    const std::string prefix = std::string(b.scene) + (std::string(b.language) == "0" ? "" : b.language) + "_";
    for (int f = 0; f < b.frames; ++f) {
        for (const int c : b.confirms) {
            if (f == c) session.key(SDLK_z, true);
            if (f == c + 2) session.key(SDLK_z, false);
        }
        for (const Hold& h : b.holds) {
            if (f == h.from) session.key(h.key, true);
            if (f == h.to) session.key(h.key, false);
        }
        session.run(1, b.keys, [&](int frame) {
            log.frame = frame;
            compared += storyboard::takeShots(session.picture(), frame, b.shots, dumpVariable, prefix.c_str());
        });
    }
    EXPECT_EQ(compared, static_cast<int>(b.shots.size()));
    unsetenv("WENDLE_STORY_SCENE");
    unsetenv("WENDLE_STORY_LANGUAGE");
}

// Confirm presses every `every` frames from `first` to `last`.
inline std::vector<int> pressesEvery(int first, int last, int every) {
    std::vector<int> at;
    for (int f = first; f <= last; f += every) at.push_back(f);
    return at;
}

// The holds given, and a full jump (the jump key held 24 frames) every
// `every` frames from `first` up to `last`.
inline std::vector<Hold> withJumps(std::vector<Hold> holds, int first, int last, int every) {
    for (int f = first; f < last; f += every) holds.push_back({f, f + 24, SDLK_z});
    return holds;
}

inline const std::vector<harness::KeyStep> kStill = {{0, 0}};

}  // namespace regionboard
