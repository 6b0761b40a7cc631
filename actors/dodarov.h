// The mini form: the player shrunk to a small figure with its own walk,
// jump and fall and a pea-shooter. While it lives the player takes its body,
// speed and facing from it each frame; it shares the player's knockback,
// floor flag, jump permission and spike flags. Its system, dodarovSys, holds
// the pea's tile and palette for every user and counts down how long the
// player stays small.
#pragma once

#include <cstdint>

#include "drune/anims.h"
#include "drune/systems.h"
#include "drune/types.h"
#include "korri/kit/oam.h"
#include "systems/actors.h"
#include "systems/player.h"

namespace actors::dodarov {

using drune::types::Vec2f;
using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl DodarovImpl;
extern const ActorImpl MiniBulletImpl;

inline constexpr int64_t kMiniFrames = 420;     // frames small once shrunk
inline constexpr int64_t kMiniHoldFrames = 180;  // at least this many left while it may not grow back
inline constexpr uint8_t kMaxAmmo = 5;

enum MiniState : uint8_t { msAppearing = 0, msPlaying = 1, msDying = 2, msDisappearing = 3, msEnteringDoor = 4 };
enum MiniAnimKind : uint8_t {
    makRun = 0, makIdle = 1, makTurn = 2, makRiseStart = 4, makRise = 5,
    makFallStart = 6, makFall = 7, makLand = 8, makEnterDoor = 9,
};
// Create parameter bits.
inline constexpr uint32_t kFaceLeft = 1;
inline constexpr uint32_t kStartOnFloor = 4;

struct DodarovSys : drune::systems::System {
    int32_t tile;      // the pea's sprite tile
    uint8_t users;     // the mini form and every pea
    bool needsUpload;  // the pea's frame goes to the tile at the next draw
};

struct Dodarov {
    static constexpr const ActorImpl* kind = &DodarovImpl;
    Vec2f vel = {};
    OBJ_ATTR obj = {};
    int64_t introTimer = 4;
    int64_t sinkTimer = 16;
    drune::anims::AnimState anim = {};
    uint8_t animSet = 0;  // 0 with the jet pack, 1 without
    uint8_t animKind = makIdle;
    bool onFloor = false;
    bool wasOnFloor = false;
    bool startedOnFloor = false;
    bool shinePending = false;
    uint8_t ammo = kMaxAmmo;
    uint8_t shotCooldown = 0;
    uint8_t reloadTimer = 0;
    uint8_t state = msAppearing;
    bool clicked = false;  // the empty click has sounded for this empty magazine
    uint16_t angle = 0;
    int64_t blinkTimer = 0;
    int32_t tile = -1;
    uint16_t sheet = 0;           // the graphic whose frames it shows
    uint16_t paletteGraphic = 0;  // the graphic whose palette it holds (0: none yet)
};

// The player a figure moves for: its record (body, speed, floor, jump,
// knockback, spike flags, draw offset), its keys and what it asks.
struct Owner {
    systems::player::State& p;
    int input;            // whose game keys
    int64_t playerIndex;  // the peas' owner
    int64_t forceRun;     // -1, 0, 1: a forced run this frame
    bool (*takeForcedTurn)(systems::player::State& p);
    bool (*damageable)(systems::player::State& p);
};

struct MiniBullet {
    static constexpr const ActorImpl* kind = &MiniBulletImpl;
    Vec2f vel = {};
    OBJ_ATTR obj = {};
    int64_t cooldown = 0;  // frames hits and reflections are ignored; eaten: frames until spat out
    bool eaten = false;
    int64_t playerIndex = 0;
};

struct DodarovState {
    DodarovSys* dodarovSys = nullptr;
    int64_t dodaRovwellTimer = 0;
    systems::actors::ActorRef curDodarov = {};
    bool operator==(const DodarovState&) const = default;
};
extern DodarovState state;
inline constexpr auto& dodaRovwellTimer = state.dodaRovwellTimer;

// The living mini form, or nil.
Actor* current();

// The figure of a mini form of either kind (the single player's or a
// two-player player's).
Dodarov& figureOf(Actor* a);
// What both kinds do: made (its record started by its kind) at the creation
// point facing and standing as the parameter says, with its tiles (no
// palette yet); one frame for its
// owner; drawn with the owner's draw offset; its palette taken or given back.
void startFigure(Actor* a, uint32_t param, uint16_t sheet);
void updateFigure(Actor* a, const Owner& owner);
void drawFigure(Actor* a, const systems::player::State& owner);
void takePalette(Dodarov& d, uint16_t paletteGraphic);
void releasePalette(Dodarov& d);
void freeTiles(Dodarov& d);
void allocTiles(Dodarov& d);
// Suspended, the tiles and palette go back; resumed, they come again.
void suspendFigure(Dodarov& d);
void resumeFigure(Dodarov& d);
// A countdown of frames left small: one less, and never below the hold
// while a script runs.
void countDownSmall(int64_t& timer);

void acquireDodarovSystem();
void releaseDodarovSystem();
// Opens the system without counting a user.
void openDodarovSys();

void die(Actor* a);
void skipIntro(Actor* a);
void doOutro(Actor* a);
void playEnterDoor(Actor* a);
void faceLeft(Actor* a);
void faceRight(Actor* a);
bool facingLeft(Actor* a);
void setAnim(Actor* a, uint8_t animKind);
void resetAnim(Actor* a);
void setAnimSet(Actor* a, uint8_t animSet);
// How far the appearing or disappearing step has to go: 16 down to 0.
int64_t transitionProgress(Actor* a);
// Screen offset of the player's draw while entering a door, by frame.
int32_t doorOffset(Actor* a);

Actor* fireMiniBullet(Vec2f position, Vec2f velocity, int64_t playerIndex);
bool isEdible(Actor* bullet);
void setEaten(Actor* bullet);

}  // namespace actors::dodarov
