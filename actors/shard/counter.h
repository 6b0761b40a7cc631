// The shard counter: an icon and a one-line label in the top-left corner that
// slide down from above the screen, stay a while and slide back. It shows the
// player's shard balance, or the text of a toast taken from the toast queue
// (saving, gates opened, captures, charge-shot modes ...) with its icon.
//
// Its system (shardSys, order 170, suspendable, not pausable) also holds the
// shard and sparkle tiles the shard actors draw with, turns their bobbing
// angle and draws the pickup sparkles. Every level scene opens it.
#pragma once

#include <cstdint>

#include "drune/anims.h"
#include "drune/labels.h"
#include "drune/systems.h"
#include "drune/types.h"
#include "korri/kit/oam.h"
#include "toasts.h"

namespace actors::shard {

enum CounterState : uint8_t { csHidden = 0, csSlidingIn = 1, csShown = 2, csSlidingOut = 3 };

// Icon kinds: 0 none, 1 the shard (the balance), 2 the saving disk, 3 the
// paw star, 4..9 the charge-shot modes and the sword.
inline constexpr int kIconKinds = 10;
enum IconKind : uint8_t { ikNone = 0, ikShard = 1, ikSaving = 2 };

struct CounterIcon {
    uint8_t kind = ikNone;
    uint16_t graphic = 0;  // its tiles and palette belong to the icon while not 0
    OBJ_ATTR obj = {};
    drune::anims::AnimState anim = {};
    int32_t shownFrame = -1;  // graphic frame in the icon's tiles
    bool operator==(const CounterIcon&) const = default;
};

struct Sparkle {
    OBJ_ATTR obj = {};
    uint32_t active = 0;
    int32_t x = 0, y = 0;  // world pixels of the top-left
    int64_t timer = 0;
    int64_t frame = 0;     // 0..3
    bool operator==(const Sparkle&) const = default;
};

inline constexpr int32_t kCounterX = 13;
inline constexpr int32_t kHiddenY = -16;
inline constexpr int32_t kShownY = 2;
inline constexpr int64_t kForever = 999999;
inline constexpr int kSparkleCount = 4;
inline constexpr int kLabelSprites = 36;

// The open system's record: the label lives as long as the system.
struct ShardSys : drune::systems::System {
    drune::labels::Label label;
};

struct HudState {
    ShardSys* shardSys = nullptr;
    drune::types::Vec2i counterPos = {kCounterX, kHiddenY};
    uint8_t counterState = csHidden;
    int64_t counterTimer = 0;
    CounterIcon counterIcon = {};
    char counterBuf[24] = {};
    const char* toastText = nullptr;  // the toast on show, when its text is owned here
    toasts::Toast onShow = {};        // the toast on show, a lasting one's text kept: carried over at close
    int64_t balanceWaiting = 0;       // frames of the balance asked for while a lasting toast shows, 0 none
    bool willRedrawCounterText = false;
    bool forceSparkles = false;
    bool levelShards = true;  // opened for a level: its shards bob and sparkle (the world map's shows toasts alone)
    Sparkle sparkles[kSparkleCount] = {};
    int64_t sparkleNext = 0;
    uint32_t theta = 0;     // the level shards' bobbing angle
    int32_t shardTid = -1;  // 16 tiles: the shard frames
    int32_t sparkleTid = -1;  // 8 tiles: the sparkle frames
    bool operator==(const HudState&) const = default;
};
extern HudState hud;
inline constexpr auto& theta = hud.theta;
inline constexpr auto& shardTid = hud.shardTid;
inline constexpr auto& sparkleTid = hud.sparkleTid;

void counterModuleInit();

// Shows the balance for `frames` (999999: until hidden) unless a weapon-mode
// or gamepad toast is on show; a counter sliding out keeps sliding.
void showCounter(int64_t frames);
// After a change of the balance: as showCounter, and a counter sliding out
// comes back.
void counterBalanceChanged(int64_t frames);
// Starts a pickup sparkle centred on the pixel point (the oldest of four
// makes way).
void createSparkle(int32_t x, int32_t y);
// The bank of the shard palette (the counter holds it while open).
int shardPaletteBank();
// Fade exclusion bit (16 + bank) of the shard palette while the counter
// holds it, else 0.
uint64_t shardFadeBit();

}  // namespace actors::shard

// Opens the counter for a level: shard and sparkle tiles, the level's shard
// numbering, the label; hidden. A level id below 0 opens it for toasts
// alone (the world map): nothing of the level's shards moves on.
void openShardSys(int32_t levelId);
// A shown counter slides out after the next update.
void hideCounter();
// A charge-shot mode's text is on show.
bool isShowingWeaponText();
