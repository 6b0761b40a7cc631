// The fishing basin's records: the fish, the hook, the junk, the splashes,
// the figures on the pier and the one game record every fishing piece reads
// through `game` (fishing_constants.h).
#pragma once

#include <cstdint>

#include "actors/prop.h"
#include "drune/anims.h"
#include "drune/labels.h"
#include "drune/types.h"
#include "scenes/pda/widget_statbox.h"

namespace drune::systems::rumbler {
struct Rumble;
}

namespace minigames::fishinggame {

using FishKind = uint8_t;
using actors::prop::SpriteWords;
using drune::anims::AnimState;
using drune::types::Vec2f;

inline constexpr int kFishKindCount = 12;
inline constexpr int kMaxFish = 13;
inline constexpr int kMaxObstacles = 7;

// ---- fish

enum FishState : uint8_t {
    fsSwim = 0,
    fsApproach = 1,
    fsBite = 2,
    fsHooked = 3,
    fsFinale = 4,
    fsFlee = 5,
    fsCaught = 6,
    fsEaten = 7,
    fsDisplayed = 8,
};

// A predator's hint: a bubble opening over it with a small fish inside.
enum ThoughtBubbleState : uint8_t {
    tbOpening = 0,
    tbOpen = 1,
    tbClosing = 2,
    tbHidden = 3,
};

struct ThoughtBubble {
    SpriteWords bubble;  // 32 x 32, 16 tiles
    AnimState bubbleAnim{};
    SpriteWords icon;  // 16 x 16, 4 tiles
    AnimState iconAnim{};
    uint8_t state = tbHidden;
    int64_t framesLeft = 0;
    uint8_t bubbleTiles = 0;  // tiles and palette held
    uint8_t iconTiles = 0;
    bool operator==(const ThoughtBubble&) const = default;
};

struct Fish {
    Vec2f pos{};  // the fish's centre, 24.8
    Vec2f vel{};
    uint8_t state = fsSwim;
    FishKind kind = 0;
    uint8_t hasTiles = 0;
    uint8_t turning = 0;
    int64_t timer = 0;
    Vec2f target{};
    uint8_t showsTooltipA = 0;
    SpriteWords sprite;  // h-flip set: facing left
    AnimState anim{};
    ThoughtBubble bubble;
    int64_t bubbleCounter = 0;  // frames a predator has spent near the empty hook
    bool operator==(const Fish&) const = default;
};

// Small fish are kinds 0..2 (kind 3 only in its own count), middle 4..7,
// predators 8..11.
struct FishCensus {
    int64_t small = 0;
    int64_t middle = 0;
    int64_t predators = 0;
    int64_t perKind[kFishKindCount] = {};
    bool operator==(const FishCensus&) const = default;
};

// ---- hook

enum HookState : uint8_t {
    hkRest = 0,
    hkCast = 1,
    hkInWater = 2,
    hkFishOn = 3,
    hkSnagged = 4,
    hkFinale = 5,
    hkReelOut = 6,
};

struct FishingHook {
    Vec2f pos{};
    Vec2f rest{};  // the rod tip: the angler's position - (33, 17) px
    Vec2f vel{};
    uint8_t state = hkRest;
    SpriteWords hookSprite;
    SpriteWords baitSprite;
    int32_t phase = 0;
    uint8_t hasFish = 0;
    uint8_t hasObstacle = 0;
    int64_t fishIndex = -1;
    int64_t obstacleIndex = -1;
    bool operator==(const FishingHook&) const = default;
};

// ---- junk

enum ObstacleState : uint8_t { obDrift = 0, obSnagged = 1 };

struct FishingObstacle {
    SpriteWords sprite;
    AnimState anim{};
    Vec2f pos{};    // drawn: the drift position plus the wobble
    Vec2f base{};   // drift position
    Vec2f drift{};  // 24.8 per frame
    uint8_t hasTiles = 0;
    int64_t timer = 0;  // drifting: frames of immunity left; snagged: tugs left
    uint32_t phase = 0;
    uint8_t state = obDrift;
    uint8_t kind = 0;
    bool operator==(const FishingObstacle&) const = default;
};

// ---- the figures on the pier

enum DeduverState : uint8_t {
    mwIdle = 0,
    mwCast = 1,
    mwWait = 2,
    mwFinale = 3,
    mwPulledIn = 4,
    mwInWater = 5,
    mwCatch = 6,
};

struct FishingDeduver {
    Vec2f pos{};   // the feet-centre reference
    Vec2f home{};  // (219, 151) px
    uint8_t state = mwIdle;
    Vec2f vel{};
    int64_t spin = 0;  // quarter turns 0..3 of the falling figure
    SpriteWords sprite;       // h-flip set: facing right
    SpriteWords extraSprite;  // the rod end outside the 64 x 64 frame
    AnimState anim{};
    int16_t shownFrame = -1;  // the frames the tiles hold (-1: none yet)
    int16_t shownExtra = -1;
    bool operator==(const FishingDeduver&) const = default;
};

struct DeduverShadow {
    SpriteWords sprite;  // six 32 x 16 pieces, 8 tiles each from its first tile
    uint8_t holding = 0;
    bool operator==(const DeduverShadow&) const = default;
};

struct FailureRod {
    Vec2f pos{};
    Vec2f vel{};
    SpriteWords sprite;  // h-flip set: flying right
    AnimState anim{};
    uint8_t active = 0;
    int64_t spin = 0;
    int16_t shownFrame = -1;
    bool operator==(const FailureRod&) const = default;
};

struct FishingYamo {
    Vec2f pos{};  // the sprite's top-left
    SpriteWords sprite;
    AnimState anim{};
    int16_t shownFrame = -1;
    bool operator==(const FishingYamo&) const = default;
};

// ---- the line

struct FishingLine {
    SpriteWords rippleSprite;  // 8 x 8, where the line crosses the surface
    int64_t red = 24, green = 24, blue = 28;  // the line's colour, 5-bit components
    uint8_t holding = 0;                     // the ripple's tile and palette are held
    bool operator==(const FishingLine&) const = default;
};

// ---- the catch widgets

struct DisplayBox {
    SpriteWords sprite;  // 64 x 64
    int32_t x = 0, y = 0;
    uint8_t hidden = 1;
    uint8_t imagePending = 0;
    uint8_t holding = 0;
    bool operator==(const DisplayBox&) const = default;
};

enum FishCardState : uint8_t { fcHidden = 0, fcShown = 1, fcHiding = 2 };

struct FishCard {
    int16_t bank = -1;  // the card's colours, held while shown
    int32_t bodyTiles = -1, edgeTiles = -1;
    int32_t x = 0, y = 0;
    uint8_t state = fcHidden;
    drune::labels::Label title{}, nameTitle{}, name{}, prizeTitle{}, prize{};
    char nameText[32] = {};
    char prizeText[32] = {};
    SpriteWords fishSprite;
    int32_t fishTiles = -1;
    FishKind fishKind = 0;
    bool operator==(const FishCard&) const = default;
};

struct FishingStatBox {
    scenes::pda::widget_statbox::Statbox box{};
    char countText[16] = {};
    uint8_t hidden = 1;
    bool operator==(const FishingStatBox&) const = default;
};

enum BannerState : uint8_t { nbShowing = 0, nbHiding = 1, nbHidden = 2 };

struct NewFishBanner {
    SpriteWords a, b, c, d, e;  // the frame's five pieces, drawn mirrored about x
    int32_t x = 0, y = 0;
    int32_t scroll = 0;
    uint8_t layer = 0;
    uint8_t state = nbHidden;
    int16_t rainbowBank = -1;
    int64_t rainbowTimer = 0;
    drune::labels::Label title{};
    char bonusText[32] = {};
    drune::labels::Label bonus{};
    uint8_t holding = 0;
    bool operator==(const NewFishBanner&) const = default;
};

struct NiceCatchLabel {
    drune::labels::Label label{};
    int32_t y = 0;
    uint8_t hidden = 1;
    uint8_t holding = 0;
    bool operator==(const NiceCatchLabel&) const = default;
};

// ---- the game

enum FishingGameState : uint8_t {
    fgIntro = 0,
    fgReady = 1,
    fgLineOut = 2,
    fgFishOn = 3,
    fgFinale = 4,
    fgFailed = 5,
    fgReelIn = 6,
    fgCatchShown = 7,
    fgCatchClosing = 8,
};

// Both lists are compact: entry i is live for i < its count; a removal moves
// the last entry into the gap.
struct FishingGameRecord {
    Vec2f cameraFocus{};
    uint8_t state = fgIntro;
    FishingDeduver deduver;
    DeduverShadow shadow;
    FishingHook hook;
    FishingLine line;
    FailureRod failureRod;
    DisplayBox displayBox;
    NewFishBanner banner;
    FishingStatBox statBox;
    FishCard card;
    NiceCatchLabel niceCatchLabel;
    FishingYamo yamo;
    Fish fish[kMaxFish];
    int64_t fishCount = 0;
    FishingObstacle obstacles[kMaxObstacles];
    int64_t obstacleCount = 0;
    int64_t sideTimer = 0;
    int32_t stamina = 0;
    uint8_t fishSide = 0;
    int32_t tugPower = 0;
    int32_t finaleStrength = 0;
    uint8_t circleClosed = 0;
    uint8_t newFish = 0;
    drune::systems::rumbler::Rumble* sceneRumble = nullptr;
    drune::systems::rumbler::Rumble* biteRumble = nullptr;
};

}  // namespace minigames::fishinggame
