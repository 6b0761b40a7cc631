// The credits: a system that scrolls the credit table up a text layer drawn
// on demand into a 256-pixel ring of tiles. The player speeds the scroll up
// (Down) or holds it (Up); at fixed records the story's cutscenes are
// replayed as subscenes and the scroll resumes on the same line; the table
// ends with thank-you lines and, after the final cutscene, the player's
// statistics and the version label, which wait for confirm or cancel.
#pragma once

#include <array>
#include <cstdint>

#include "drune/labels.h"
#include "drune/lib/lcoro.h"
#include "drune/scenes.h"
#include "drune/systems.h"
#include "drune/types.h"
#include "korri/tte/context.h"

namespace systems::credits {

// ---- the credit table

enum CreditKind : uint8_t {
    ckText = 0,
    ckThankYou = 1,
    ckAreYouAwake = 2,
    ckTier0 = 3,
    ckTier1 = 4,
    ckTier2 = 5,
    ckEnd = 6,  // end of the credits, or the start of the statistics
    ckTimeLabel = 7,
    ckTimeValue = 8,
    ckItemsLabel = 9,
    ckItemsValue = 10,
    ckFriendsLabel = 11,
    ckFriendsValue = 12,
    ckCompletionLabel = 13,
    ckCompletionValue = 14,
    ckReplayVideo = 15,
    ckReplayInEngine = 16,
};

struct CreditRecord {
    const char* text;      // the line (kind 0)
    uint8_t kind;          // CreditKind
    uint8_t heading;       // 1: the dialogue font, 0: the small font
    uint8_t alone;         // never shares its row with the next record
    uint8_t pair;          // may share its row with the next even when heading or alone
    uint8_t marginTop;     // pixels before this record
    uint8_t marginBottom;  // pixels after it
    uint8_t scene;         // replay index (kinds 15 and 16)
    uint8_t zero;
};

inline constexpr int64_t kRecordCount = 3966;
extern const std::array<CreditRecord, kRecordCount> creditTable;

// Fixed places in the table.
inline constexpr int64_t kFastFrom = 179;      // tier 2 from here
inline constexpr int64_t kSlowFrom = 3954;     // tier 0 from here
inline constexpr int64_t kThankYouAt = 3955;
inline constexpr int64_t kAwakeAt = 3956;
inline constexpr int64_t kStatisticsAt = 3957;
inline constexpr int64_t kFirstStatistic = 3958;  // completion, friends, items, time: label, value
inline constexpr int64_t kReplayRecords[11] = {32, 126, 338, 689, 878, 1238, 1524, 1899, 2597, 3001, 3446};
inline constexpr int64_t kInEngineReplayRecord = 1899;

// Replay index -> scene name; the scene is looked up in the scene registry
// when the replay begins.
inline constexpr int kReplayCount = 14;
extern const char* const replayScenes[kReplayCount];

// ---- the system

inline constexpr int32_t kNoLimit = 0xF423F00;  // 999,999 px
inline constexpr int32_t kStartPosition = -180 * 256;
inline constexpr int32_t kStartSpeed = 128;
inline constexpr int64_t kStartY = 224;
inline constexpr int32_t kTierSpeeds[3] = {384, 1024, 1792};
inline constexpr uint16_t kReplayFadeColour = 0x623F;
inline constexpr const char* kVersion = "1.1 PC";

struct CreditsSys : drune::systems::System {
    uint16_t bgIndex, charBlock, screenBlock;
    int64_t palBank, tileBase;
    int32_t position;  // 24.8
    int32_t speed;     // 24.8 a frame
    int64_t writeY, writeIndex;
    int64_t viewY, viewIndex;
    uint64_t tier;
    uint8_t statsShown;
    int32_t limit;  // 24.8
    uint8_t finished;
    char completion[16], items[16], friends[16], time[16];
    char timeLabel[32], itemsLabel[32], friendsLabel[32], completionLabel[32];
    uint8_t replaying;
    const drune::scenes::SceneObj* replayScene;
    drune::labels::Label versionLabel;
    int32_t versionBank;  // -1: none
    drune::types::Vec2i versionPos;
    char version[24];
};

struct State {
    CreditsSys* creditsSys = nullptr;
    TTC text{};  // the credits' own renderer state
    bool showPlayerStatsAtEndOfCredits = false;
    drune::types::Vec2i versionHidePos = {4, 180};
    bool operator==(const State&) const = default;
};
extern State state;

extern const drune::systems::SystemProcs creditsSys_Procs;

bool creditsFinished();

// The replay bodies, run on the script coroutine.
void playFMV(drune::lib::lcoro::Coro&);
void playIE(drune::lib::lcoro::Coro&);

// The scene a replay index stands for: the registered scene of that name;
// none for an index outside the table.
const drune::scenes::SceneObj* replaySceneFor(int64_t index);

// A replay record met by the writer: the replay script starts on the
// script coroutine; a replay index outside the table is skipped with a log line.
void beginReplay(CreditsSys& s, const CreditRecord& r, int64_t index);

// Widest text of a pair's first line, and of its second (pixels).
inline constexpr int kPairFirstMax = 127;
inline constexpr int kPairSecondMax = 127;

void moduleInit();

}  // namespace systems::credits

void openCreditsSys(uint16_t bgIndex, uint16_t charBlock, uint16_t screenBlock, int64_t palBank, int64_t tileBase);
