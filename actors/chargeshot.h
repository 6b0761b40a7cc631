// The blaster's charged modes. Holding the charge key charges the gun; once
// the charge is full the next shot fires the selected mode instead of a
// bullet: a power shot, a warp bolt or a shrink ray (a projectile actor), or
// the hyper beam; the drill mode turns the gun into a drill instead.
//
// The charge shot system (order 121, right after the player; suspendable,
// not pausable) owns the charge and its timing, the mode choice checked
// against what the save says is owned, the effects around the gun (charge
// glow, ready sparkle, muzzle flash, impact burst, the drill), the drill's
// sounds and the hyper beam while it fires. The player decides when to
// begin, cancel and fire a charge and when the drill shows.
//
// The projectile (kind "ChargeShot") flies straight, turns on reflecting
// cells, hits what takes shots (capturing or shrinking what can be), shrinks
// its own player after a rebound, warps its player onto warp cells, can be
// swallowed and spat out by creatures, and bursts on walls.
#pragma once

#include <cstdint>

#include "drune/anims.h"
#include "drune/audio/sounds.h"
#include "drune/systems.h"
#include "drune/systems/rumbler.h"
#include "drune/types.h"
#include "korri/kit/oam.h"
#include "systems/actors.h"

namespace systems::player {
struct State;
}

namespace actors::chargeshot {

using drune::types::Vec2f;
using drune::types::Vec2i;
using systems::actors::Actor;
using systems::actors::ActorImpl;

// Charge modes (the save's chargeShotMode; bit m of upgradeBits owns mode m).
enum ChargeMode : uint8_t {
    cmPowerShot = 0,
    cmWarpBolt = 1,
    cmShrinkRay = 2,
    cmDrill = 3,
    cmHyperBeam = 4,
};
inline constexpr int kModes = 5;

// Charge states.
enum ChargeState : uint8_t {
    csNone = 0,      // no mode owned
    csIdle = 1,
    csOpening = 2,   // charging, the glow opening
    csCharging = 3,  // charging, the glow looping
    csCharged = 4,
};

inline constexpr int64_t kFullCharge = 41;  // frames from the start of a charge to a full one
inline constexpr uint8_t kSystemOrder = 121;

// An effect around the gun: its animation, its place (world pixels, for the
// impact burst and the muzzle flash) and its sprite.
struct Effect {
    bool active = false;
    drune::anims::AnimState anim = {};
    Vec2i pos = {};
    OBJ_ATTR obj = {};
    bool operator==(const Effect&) const = default;
};

struct Drill {
    bool active = false;
    OBJ_ATTR obj = {};
    drune::anims::AnimState anim = {};
    bool operator==(const Drill&) const = default;
};

// The system's one sound: frames since it started (0: none, saturating),
// its id and the playing effect.
struct SoundEffect {
    uint16_t frames = 0;
    uint16_t id = 0;
    drune::audio::SoundInstance handle = 0;
    bool operator==(const SoundEffect&) const = default;
};

// One gun's charge shot: the charge, the effects around the gun, the drill
// and the one sound they hold. The single player's system keeps one in its
// module state; each two-player player keeps its own in its record.
struct Gun {
    uint8_t chargeShotState = csNone;
    int64_t chargeTimer = 0;
    drune::systems::rumbler::Rumble* rumble = nullptr;
    SoundEffect soundEffect = {};
    int64_t drillRate = 1024;       // the drill sounds' playback rate (the player sets it)
    int64_t drillSoundStyle = 0;    // 0 idle, 1 in rock (the player sets it)
    int64_t drillRumbleTimer = 0;   // the drill rumble's phase (the player advances it)
    Effect chargeFx = {};
    Effect readyFx = {};
    Effect impactFx = {};
    Effect muzzleFx = {};
    Vec2i muzzleFxPos2 = {};  // the muzzle flash's second half
    Drill drill = {};
    bool operator==(const Gun&) const = default;
};

struct State : Gun {
    drune::systems::System* chargeshotSys = nullptr;
    uint8_t oldMode = 0;  // the mode a forced hyper beam returns to
    systems::actors::ActorRef currBeam = {};
    bool operator==(const State&) const = default;
};
extern State state;

// A gun on a player: the record its effects follow, its charge, the kind
// chosen and the kinds owned, the player index its shots carry and the
// graphic whose palette bank its glow, sparkle, flash and burst share.
struct Wielder {
    systems::player::State& player;
    Gun& gun;
    uint8_t& kind;   // ChargeMode
    uint8_t owned;   // bit k: kind k
    int64_t shooter;
    uint16_t palGraphic;
};

// ---- one gun (the single player's system and each two-player player use these)

// Idle; takes the palette, the effects' tiles and the rumble (of
// `rumblePlayer`), hides the effects and stops the sound (the owner then
// refreshes the kind); releases them again.
void openGun(const Wielder& w, int rumblePlayer);
void closeGun(const Wielder& w);
// Sprite tiles and palette only (a suspend gives them back, a resume takes
// them again with the frames shown re-copied).
void releaseGunGraphics(const Wielder& w);
void takeGunGraphics(const Wielder& w);
// Nothing owned: no charge. Else idle if it was none, the lowest owned kind
// when the chosen one is not owned, the charge cancelled, the kind's colours
// loaded and a drill put away unless the drill is chosen.
void refreshGun(const Wielder& w);
// The kind's shot colours into the gun's palette bank (the drill has none).
void loadKindColours(const Wielder& w);
bool canChangeKind(const Wielder& w);
// The next owned kind upward; past the last, kind 0 if owned, else 1 and on.
void nextKind(const Wielder& w);
void beginCharge(Gun& g);
void cancelCharge(Gun& g);
// The shot of the chosen kind from the muzzle, and the muzzle flash; false
// (nothing changed) when no projectile could be made.
bool fireShot(const Wielder& w, Vec2f position, Vec2f velocity, int32_t affine);
// The sound's frames counted (0 once it stopped).
void tickSound(Gun& g);
// A drill loop that has played a while takes the drill's rate.
void applyDrillRate(Gun& g);
// The effects' frame: the glow turned like the gun (`affine` -1: flipped
// like the player), the charge counted up to full, the effects advanced, and
// their priority behind or before the background as the player's.
void updateGun(const Wielder& w, int32_t affine);
// New frames into the tiles, and the effects drawn while the player's
// sprite was; the shield first or last by the player's layer.
void drawGun(const Wielder& w, void (*shield)(systems::player::State&));
void showDrill(Gun& g, int style);
void hideDrill(Gun& g);
bool isPlayingDrillSound(const Gun& g);
void endDrillSound(Gun& g);
void doImpact(Gun& g, Vec2i at, bool mirrored, int32_t affine);
inline constexpr auto& chargeshotSys = state.chargeshotSys;
inline constexpr auto& chargeShotState = state.chargeShotState;

// ---- the system

void refreshChargeShot();
void beginChargeShot();
void cancelChargeShot();
// The selected mode from the gun: position (24.8, the muzzle), velocity,
// affine matrix (-1 none).
void fire(Vec2f position, Vec2f velocity, int32_t affine);
bool canChangeMode();
void changeMode();
void prepHyperBeam();
bool hasChargedHyperbeam();
bool hyperbeamChoosable();
bool modeIsForced();
bool isFiringHyperbeam();
bool muzzleFxVisible();
// Style 1 boring into rock, any other idle.
void showDrill(int style);
void hideDrill();
bool isPlayingDrillSound();
void endDrillSound();
void chargeshotWrapX(int32_t dx);
void chargeshotWrapY(int32_t dy);
bool playerHasNoGun();
// The selected mode, read from the save.
uint8_t selectedMode();
// The impact burst at a world pixel point (top-left of its 32 x 32 sprite),
// mirrored, or turned by a preset affine matrix (-1 none).
void doImpact(Vec2i at, bool mirrored, int32_t affine);

// ---- the projectile

extern const ActorImpl ChargeShotImpl;

// The kind's own fields.
struct ChargeShot {
    static constexpr const ActorImpl* kind = &ChargeShotImpl;

    Vec2f vel{};
    int64_t playerIndex = 0;
    drune::anims::AnimState anim{};
    OBJ_ATTR obj{};
    int32_t tile = -1;
    int64_t cooldown = 0;  // actor hits and reflections ignored; while eaten, frames until spat out
    bool fresh = true;     // not yet rebounded: a fresh shrink ray spares its own player
    uint8_t mode = cmPowerShot;
    bool eaten = false;
    int64_t stall = 0;     // frames standing still after a reflection
    int64_t life = 120;
    int64_t palGraphic = 0;  // the graphic whose palette the sprite uses
};

inline constexpr int64_t kShotLife = 120;
inline constexpr int64_t kShotBody = 8;  // pixels, square

// A new shot of the selected mode centred on `position` (24.8), pushed out
// of walls, turned by the gun's matrix (-1: flipped to its side); nil when
// the actor pool is full.
Actor* launchShot(Vec2f position, Vec2f velocity, int32_t affine);
// The same with the creation parameter (the shooter in bits 2..6) and the
// shot's kind.
Actor* launchShot(Vec2f position, Vec2f velocity, int32_t affine, uint32_t param, uint8_t mode);
bool isChargeShot(const Actor* actor);
// The shot's mode, or -1 for any other actor.
int getChargeShotOrd(Actor* actor);
bool isEdible(Actor* shot);
void setEaten(Actor* shot);

void moduleInit();

}  // namespace actors::chargeshot

void openChargeshotSys();
