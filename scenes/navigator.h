// The world map: the player's ship on a map of sixteen locations joined by
// pathways. The player moves a cursor from location to location and confirms
// to travel; the map fades out and the location's level starts (two
// locations run a script first). Story scripts also begin the map as a
// subscene and drive it with the procedures below: cursor, caption, reveals
// with a glowing pathway, camera, ship, the floating city's fade, and the
// fade out.
#pragma once

#include <cstdint>
#include <memory>

#include "drune/anims.h"
#include "drune/labels.h"
#include "drune/lib/lcoro.h"
#include "drune/scenes.h"
#include "drune/types.h"
#include "korri/kit/oam.h"

namespace scenes::navigator {

enum NavState : uint8_t {
    nsFadingIn = 0,
    nsShowcasing = 1,
    nsNavigating = 2,
    nsWaiting = 3,
    nsInSpecialScript = 4,
    nsFadingOut = 5,
};

inline constexpr int kRevealQueueSize = 8;
inline constexpr int kPoliceCount = 3;
inline constexpr int32_t kCameraStartY = 78 * 256;
inline constexpr int32_t kCameraMinX = 0x5C00, kCameraMaxX = 0x19000;  // 92 .. 400 px
inline constexpr int64_t kStartCloakThreshold = 4900;                   // 70 px, squared

// A sprite of its own graphic: the city, the police cruisers and the puff.
struct NavSprite {
    bool active = false;
    OBJ_ATTR obj = {};  // shape, size, first tile, bank, priority
    uint16_t graphic = 0;
    drune::types::Vec2i position = {};  // map, 24.8
    drune::anims::AnimState anim = {};
    int64_t shownFrame = -1;  // graphic frame in the tiles
    bool operator==(const NavSprite&) const = default;
};

struct Icon {
    OBJ_ATTR obj = {};  // no tiles (attr2 0 and graphic 0) for a location without icon
    uint16_t graphic = 0;
    bool hidden = true;
    drune::anims::AnimState anim = {};
};

struct Ship {
    bool visible = true;
    bool cloakOff = false;
    bool nearEchelon = false;
    uint8_t flickerPhase = 0;
    uint16_t angle = 0;  // 0x10000 per turn, 0 nose up
    drune::types::Vec2i position = {};  // 24.8
    drune::types::Vec2i velocity = {};
    OBJ_ATTR obj = {};
    int64_t shownFrame = -1;
    drune::types::Vec2i tile = {};     // 8-px cell of the pathways map
    drune::types::Vec2i heading = {};  // each -1, 0 or 1
    int64_t stepTimer = 0;
};

// The scene's record, made by show and freed by hide.
struct NavVars {
    uint8_t state = nsFadingIn;
    Icon icons[16];  // by location; 0 is never shown
    int64_t levelId = 0;
    const drune::scenes::SceneObj* nextScene = nullptr;
    uint8_t cursorLocation = 0;
    OBJ_ATTR cursor = {};  // first tile of both frames, bank; mode 2 while hidden
    drune::types::Vec2i cursorPos = {};  // 24.8
    drune::types::Vec2i cursorVelocity = {};
    int64_t travelFrames = 0;
    int64_t blinkTimer = 0;
    drune::types::Vec2i camera = {};  // map point at the screen's centre, 24.8
    int32_t lookAtX = 0, lookBlend = 0, lookBlendTarget = 0;
    uint64_t stateTimer = 0;
    drune::labels::Label caption = {};
    Ship ship;
    uint8_t revealQueue[kRevealQueueSize] = {};
    int64_t revealCount = 0;
    bool cityPending = false;
    bool revealPending = false;
    int32_t glow = 0, glowTarget = 0, glowVelocity = 0;
    NavSprite echelon, police[kPoliceCount], puff;
    bool policeActive = false;
    uint16_t policeTimers[kPoliceCount] = {};
    uint16_t policePhase = 0;
    bool blendActive = false;
    int32_t blendValue = 0, blendTarget = 0, blendStep = 0;
    int64_t cloakThreshold = kStartCloakThreshold;
};

struct State {
    std::unique_ptr<NavVars> vars;
    // Called once at the end of the next show, then cleared.
    void (*navOpenCallback)() = nullptr;
    bool operator==(const State&) const = default;
};
extern State state;
inline constexpr auto& vars = state.vars;
inline constexpr auto& navOpenCallback = state.navOpenCallback;

extern const drune::scenes::SceneObj Navigator;

// ---- script procedures (on the running map; nothing without one)

void navShowCursor();
void navSetCaption(const char* text);
void navSetCursor(uint8_t location);
void navAddRevealLocation(uint8_t location);
void navRevealPathways();
void navCamLookAtX(int32_t x);
void navAddCamY(int32_t dy);
// Moves the cursor as a direction key would (0 up, 1 right, 2 down, 3 left),
// without the cursor sound; the ship follows.
void navMoveShip(uint8_t direction);
void navSetCloakDistanceThreshold(int32_t pixels);
void navSetEchelonTransparency(int32_t alpha);
void navFadeInEchelon();
void navFadeOut();

// ---- the two locations that run a script when chosen

void FishingPlanet(drune::lib::lcoro::Coro&);
void DeduverGetsArrested(drune::lib::lcoro::Coro&);

// Under the save's story: whether a cursor move onto the location goes on
// past it (the prison, until it is part of the story; a move down onto it
// goes on to the left), and the script that choosing the location runs in
// place of its level (nil: its level starts).
bool passedOver(uint8_t location);
drune::lib::lcoro::CoroProc specialScript(uint8_t location);

// 2 when both ends are unlocked, else 1 when both are known, else 0.
int pathwayStatus(uint8_t from, uint8_t to);
// The cursor's screen visibility this frame (blink, state).
bool cursorVisible();

void moduleInit();

}  // namespace scenes::navigator
