// Gun effects: the small sprites around the player's weapons, in four fixed
// rings of one system record: 8 blasts (muzzle flashes, jet flames, bullet
// impacts), 12 smoke puffs, and per player one reload shine and one slash
// arc. A creation that comes round to a live entry restarts it in place.
//
// Blasts take a pixel point (the effect's centre), puffs a 24.8 point.
#pragma once

#include <cstdint>

#include "drune/anims.h"
#include "drune/systems.h"
#include "drune/types.h"

namespace systems::gunfx {

using drune::types::Vec2f;
using drune::types::Vec2i;

// Entries live in the zeroed system record.
struct Blast {
    uint8_t active;
    int32_t x, y;  // world pixels, top-left
    uint32_t attr0, attr1, attr2;
    drune::anims::AnimState anim;
};

struct Puff {
    uint8_t active;
    uint32_t attr0, attr1, attr2;
    int32_t x, y;  // 24.8, top-left
    drune::anims::AnimState anim;
    int64_t player;  // whose speed a fresh puff drifts with
};

struct ReloadShine {
    uint8_t active;
    uint32_t attr0, attr1, attr2;
    drune::anims::AnimState anim;
    Vec2i pos;  // world pixels; (0, 0) follows the player's gun
};

struct Slash {
    uint8_t active;
    uint32_t attr0, attr1, attr2;
    drune::anims::AnimState anim;
};

inline constexpr int kBlasts = 8;
inline constexpr int kPuffs = 12;
inline constexpr int kPlayers = 2;

struct GunFxSys : drune::systems::System {
    Blast blasts[kBlasts];
    int64_t blastNext;
    Puff puffs[kPuffs];
    int64_t puffNext;
    ReloadShine shines[kPlayers];
    Slash slashes[kPlayers];
};

struct State {
    GunFxSys* gunFxSys = nullptr;
    bool operator==(const State&) const = default;
};
extern State state;
inline constexpr auto& gunFxSys = state.gunFxSys;

// A rotation of the effect by an affine matrix (0..63) instead of flips.
struct Affine {
    int32_t index;
};

// Opens the system (order 150, suspendable, pausable).
void open();

// ---- blasts: p is the effect's centre in world pixels
void muzzle(Vec2i p, Affine matrix);
// flipBits: bit 0 horizontal, bit 1 vertical; every other flash is also
// flipped vertically.
void muzzle(Vec2i p, uint8_t flipBits);
void muzzleEmpty(Vec2i p, Affine matrix);
void muzzleEmpty(Vec2i p, uint8_t flipBits);
// A jet-pack flame pointing down (preset matrix 59).
void jet(Vec2i p);
void createBulletImpactEffect(Vec2i p, uint8_t flipBits);
void createAffineBulletImpactEffect(Vec2i p, int32_t matrix);

// ---- puffs: p is the centre, 24.8
void puff(Vec2f p);
void createMPuff(int64_t player, Vec2f p);

// ---- reload shine: pos (0, 0) follows the gun, anything else stays there
void createReloadShine(Vec2i pos);
void createMReloadShine(int64_t player, Vec2i pos);

// ---- slash arc around the player, with the slash's animation
void slash(uint16_t animation);
void createMSlash(int64_t player, uint16_t animation);

// Offsets of the slash picture from the player's sprite by its frame number.
inline constexpr int kSlashFrames = 14;
extern const int64_t SlashOffset[kSlashFrames][2];

}  // namespace systems::gunfx

void openGunFxSys();
