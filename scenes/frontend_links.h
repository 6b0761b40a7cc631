// What the front-end screens and the video scenes need of subsystems that
// are not built yet: the scene switches of the level glue, the shard memory
// and the confetti effect.
//
// Stand-ins until those land, each one procedure whose body the issue that
// builds the real one replaces with a call to its own; `standin` keeps what
// the tests read.
#pragma once

#include <cstdint>

namespace scenes::links {

// The title scene.
void goToTitleScreen();
// The level of the saved save point, with spawn mode 3.
void goToSavePoint();
// The next scene of the new game's opening after the bears' ship video.
void nextSceneAfterFmvBearshipAppear();
// Forgets the collected-shard state before a game starts.
void forgetShards();

// Confetti: up to 40 flakes falling; the scene says how many it wants.
void openConfettiSys(uint32_t priority);
void setConfettiCount(int64_t count);
int64_t getActiveConfettiCount();

namespace standin {
inline constexpr int64_t kMaxFlakes = 40;
inline constexpr int32_t kFlakeLife = 90;  // frames a flake falls before it leaves the screen
struct State {
    int goToSavePointCalls = 0;
    int nextAfterBearshipCalls = 0;
    int forgetShardsCalls = 0;
    bool confettiOpen = false;
    uint32_t confettiPriority = 0;
    int64_t confettiWanted = 0;
    int64_t flakes = 0;                  // falling now
    int32_t life[kMaxFlakes] = {};       // frames left, for the falling ones
    bool operator==(const State&) const = default;
};
extern State state;
void moduleInit();
}  // namespace standin

}  // namespace scenes::links
