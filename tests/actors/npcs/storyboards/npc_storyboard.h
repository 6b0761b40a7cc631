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

class TalkLog {
public:
    TalkLog() {
        SDL_LogGetOutputFunction(&before_, &beforeData_);
        SDL_LogSetOutputFunction(collect, this);
    }
    ~TalkLog() { SDL_LogSetOutputFunction(before_, beforeData_); }
    TalkLog(const TalkLog&) = delete;
    TalkLog& operator=(const TalkLog&) = delete;

    std::vector<std::string> scripts;

private:
    static void collect(void* self, int, SDL_LogPriority, const char* message) {
        const std::string m = message;
        const auto at = m.find("Script "), end = m.find(" is not written yet.");
        if (at != std::string::npos && end != std::string::npos)
            static_cast<TalkLog*>(self)->scripts.push_back(m.substr(at + 7, end - at - 7));
    }
    SDL_LogOutputFunction before_ = nullptr;
    void* beforeData_ = nullptr;
};

// Runs the probe with the keys, compares the shots (dumped with the prefix
// when NPC_STORYBOARD_DUMP names a folder) and checks that the talk started
// exactly these scripts: those logged from the frame Up is last pressed on
// (what the level's own triggers start on arrival is not the talk's).
inline void run(int frames, const std::vector<harness::KeyStep>& keys, std::span<const storyboard::Shot> shots,
                const char* prefix, const std::vector<std::string>& scripts) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    TalkLog log;
    harness::Session session(PROBE_MODULE);
    int talkFrame = 0;
    for (const harness::KeyStep& step : keys)
        if (step.keys & hw::keyUp) talkFrame = step.frame;
    int compared = 0;
    size_t beforeTalk = 0;
    session.run(frames, keys, [&](int frame) {
        if (frame + 1 == talkFrame) beforeTalk = log.scripts.size();
        compared += storyboard::takeShots(session.picture(), frame, shots, "NPC_STORYBOARD_DUMP", prefix);
    });
    EXPECT_EQ(compared, static_cast<int>(shots.size()));
    const std::vector<std::string> talked(log.scripts.begin() + static_cast<std::ptrdiff_t>(beforeTalk), log.scripts.end());
    EXPECT_EQ(talked, scripts);
}

}  // namespace npcstory
