// The cutscene runner: one script at a time runs on currentScript, resumed
// once per frame unless a dialogue line waits for the advance key, a popup is
// up or a frame wait runs. The steps below are called from inside scripts;
// the dialogue box and popup steps lock the players' input while they last.
#pragma once

#include <cstdint>

#include "drune/lib/lcoro.h"
#include "drune/systems.h"
#include "drune/types.h"

namespace systems::cutscene {

enum CutsceneBits : uint16_t {
    cbItemPopup = 1u << 0,
    cbNewAppPopup = 1u << 1,
    cbFriendCard = 1u << 2,
    cbScorecardHighScore = 1u << 3,
    cbScorecardCustomScore = 1u << 4,
    cbScorecardPopup = 1u << 5,
    cbPalettePicker = 1u << 6,
    cbWaitingForAdvance = 1u << 7,
    cbWaitingForSceneChange = 1u << 8,
    cbDialogueOpen = 1u << 9,
};
inline constexpr uint16_t kPopupMask = 0x67;

// The running script's coroutine: a resource, released at the initialiser
// before the state is started afresh.
extern drune::lib::lcoro::Coro currentScript;

struct CutsceneState {
    drune::systems::System* cutsceneSys = nullptr;
    uint16_t bools = 0;  // CutsceneBits
    int16_t waitTimer = 0;
    int16_t asyncTimer = 0;
    void (*asyncCallback)() = nullptr;
    uint8_t gift = 0;
    uint8_t app = 0;
    uint8_t friendId = 0;
    uint8_t scorecardMinigame = 0;
    int32_t scorecardCustomScore = 0;
    int16_t scriptLocks = 0;  // input locks the running script took with lockInput and still holds
    bool operator==(const CutsceneState&) const = default;
};
extern CutsceneState state;

inline constexpr auto& cutsceneSys = state.cutsceneSys;
inline constexpr auto& bools = state.bools;
inline constexpr auto& waitTimer = state.waitTimer;
inline constexpr auto& asyncTimer = state.asyncTimer;
inline constexpr auto& asyncCallback = state.asyncCallback;
inline constexpr auto& gift = state.gift;
inline constexpr auto& app = state.app;
inline constexpr auto& friendId = state.friendId;
inline constexpr auto& scorecardMinigame = state.scorecardMinigame;
inline constexpr auto& scorecardCustomScore = state.scorecardCustomScore;

bool scriptInProgress();
// Starts a script body and runs it at once up to its first wait. A script
// still alive is abandoned: the input locks it took with lockInput and its
// open dialogue are released (and logged), so the player is not left locked.
void startScript(drune::lib::lcoro::CoroProc body);

// A script's own input lock, counted for the script that takes it.
void lockInput();
void unlockInput();

// Script steps.
void yieldSafe();
void wait(int16_t frames);
void preSay(uint8_t avatar);
void postSay();
void dialogueEnd();
void waitForSceneChange();
void after(uint16_t frames, void (*proc)());
void giveStart();
void giveEnd();
void giveNewAppStart();
void giveNewAppEnd();
void friendCardStart();
void friendCardEnd();
void scorecardStart();
void scorecardEnd();
void palettePickerStart();
void palettePickerEnd();
void createGlass(drune::types::Vec2f pos);

// The popup protocol: sets the pending value and the popup's bit, lets the
// dialogue box slide out first when it is up, starts the popup and yields.
// give also puts the pickup into the inventory at once.
void give(uint8_t pickupKind);
void giveNewApp(uint8_t appId);
void friendCard(uint8_t id);
void scorecard(uint8_t minigame, bool customScoreMode, int32_t customScore, bool isHighScore);
void palettePicker();

void moduleInit();

}  // namespace systems::cutscene

void openCutsceneSys();
