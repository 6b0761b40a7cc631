// What the characters' storyboards share: the scripts a run's talks started,
// read from the log (the stand-in scripts log "Script <Name> is not written
// yet." when they run), and the run itself.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "game_folder.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace npcstory {

// The names of the stand-in scripts the log's lines from `first` on started.
inline std::vector<std::string> scriptsStarted(const storyboard::Log& log, size_t first) {
    std::vector<std::string> names;
    for (size_t i = first; i < log.lines.size(); ++i) {
        const std::string& m = log.lines[i].text;
        const auto at = m.find("Script "), end = m.find(" is not written yet.");
        if (at != std::string::npos && end != std::string::npos) names.push_back(m.substr(at + 7, end - at - 7));
    }
    return names;
}

// Runs the probe with the keys, compares the shots (dumped with the prefix
// when NPC_STORYBOARD_DUMP names a folder) and checks that the talk started
// exactly these scripts: those logged from the frame Up is last pressed on
// (what the level's own triggers start on arrival is not the talk's).
inline void run(int frames, const std::vector<harness::KeyStep>& keys, std::span<const storyboard::Shot> shots,
                const char* prefix, const std::vector<std::string>& scripts) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    storyboard::Log log;
    harness::Session session(PROBE_MODULE);
    int talkFrame = 0;
    for (const harness::KeyStep& step : keys)
        if (step.keys & hw::keyUp) talkFrame = step.frame;
    int compared = 0;
    size_t beforeTalk = 0;
    session.run(frames, keys, [&](int frame) {
        if (frame + 1 == talkFrame) beforeTalk = log.lines.size();
        compared += storyboard::takeShots(session.picture(), frame, shots, "NPC_STORYBOARD_DUMP", prefix);
    });
    EXPECT_EQ(compared, static_cast<int>(shots.size()));
    EXPECT_EQ(scriptsStarted(log, beforeTalk), scripts);
}

}  // namespace npcstory
