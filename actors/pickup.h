// The pickup kinds as things in a level. A PickupItem floats where the level
// (or a creature that carries it) puts it; touched by the player it flashes
// white, rises and stretches into a beam, goes into the inventory, and the
// item popup shows it; the kind's collect procedure runs when the popup
// closes. A DepositedPickup is an item a script hands over: it hops from
// where it was made to its target, flashes and rises the same way, and
// reports when it is done.
#pragma once

#include <cstdint>

#include "actors/prop.h"
#include "korri/graphics/gfxdata.h"
#include "systems/actors.h"

namespace actors::pickup {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl PickupItemImpl;
extern const ActorImpl DepositedPickupImpl;

inline constexpr int kKindCount = 124;

enum Mode : uint8_t { pmResting = 0, pmDropped = 2, pmBouncing = 3 };

// Collect phases: idle, rising (-3..-1), stretching (0..5), finished.
inline constexpr int64_t kIdle = -4;
inline constexpr int64_t kFinished = 6;

struct PickupItem {
    static constexpr const ActorImpl* kind = &PickupItemImpl;

    drune::types::Vec2f velocity{};  // only y: falling and bouncing
    uint8_t mode = pmResting;
    uint8_t pickupKind = 0;
    uint16_t graphic = 0;
    uint8_t flags = 0;     // bit 0 collect procedure only, bit 1 destroyed by force
    int32_t bobVel = 0;
    int32_t bobOffset = 0;  // added to the drawn y
    prop::SpriteWords sprite{};
    int32_t matrix[4] = {256, 0, 0, 256};
    int64_t phase = kIdle;
    prop::AnimState anim{};
};

struct DepositedPickup {
    static constexpr const ActorImpl* kind = &DepositedPickupImpl;

    drune::types::Vec2f velocity{};  // not used
    uint32_t spriteWord = 0;         // palette bank bits 0-5, tile bits 6-16
    uint8_t pickupKind = 0;
    int8_t state = static_cast<int8_t>(kIdle);  // -4 flying to the target .. 6 deposited
    uint8_t removeWhenDeposited = 0;            // set by the script: gone once deposited
    int16_t progress = 0;                       // 0..256 of the way
    drune::types::Vec2f start{};
    drune::types::Vec2f target{};    // where the body's centre must arrive; the script sets it
    int16_t hopVel = -716;
    int16_t hopOffset = 0;           // its high byte is added to the drawn y
    int32_t matrix[4] = {256, 0, 0, 256};
    prop::AnimState anim{};
};

struct State {
    uint8_t gift = 0;  // the kind whose item popup is open
    bool operator==(const State&) const = default;
};
extern State state;
inline constexpr auto& gift = state.gift;

// Mode 2 (dropped) also stops the bob; a carrying creature lets it go so.
void setMode(Actor* item, uint8_t mode);
bool isCollecting(Actor* item);
bool isCollectable(Actor* item);
// Gone at its next update, its spawner record left as it is.
void forceDestroy(Actor* item);
bool isDeposited(Actor* deposited);
// The item popup's completion: the player is free again and the kind's
// collect procedure runs.
void onItemPopupComplete();

// ---- what the floating pickups of two-player levels share with the item

// A bank of its own, all white (the flash of a taken pickup).
int takeWhiteBank();
// The picture's tiles, and its graphic's palette while it waits or, once it
// is being taken, a white bank of its own kept out of the fades; and their
// release.
void takePictureGraphics(prop::SpriteWords& sprite, uint16_t graphic, bool collecting);
void givePictureGraphics(const prop::SpriteWords& sprite, uint16_t graphic, bool collecting);
// One frame after the taking: the rise (phases -3..-1), then the stretch
// (0..5, the matrix narrowing the picture to a sliver and stretching it up);
// the phase goes up by one.
void collectStep(int64_t& phase, int32_t& bobVel, int32_t& bobOffset, int32_t (&matrix)[4]);
// One frame of falling (mode 2: down with the world, a bounce on landing)
// or bouncing (mode 3: back to hovering when it has settled); false in mode 0.
bool fallStep(Actor* actor, uint8_t& mode, int32_t& velocityY, int32_t& bobVel, int32_t& bobOffset);
// One frame of the hover's spring.
inline void hoverStep(int32_t& bobVel, int32_t& bobOffset) {
    bobVel += bobOffset > 0 ? -14 : 14;
    bobOffset += bobVel;
}
// One or two sprites of the picture at (x, y), affine and doubled from the
// first stretching step on.
void drawPicture(const korri::graphics::GfxData& g, uint32_t attr0, uint32_t attr1, uint32_t attr2, int32_t x,
                 int32_t y, int64_t phase, const int32_t (&m)[4]);

void moduleInit();

}  // namespace actors::pickup
