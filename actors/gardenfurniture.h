// The outpost garden's picnic: the picnic set placed in the level, whose
// picture follows the outpost story (laid, set for two, toppled), and two
// small physical props that scripts and the ship make: the food bowl, which
// sits on another actor or falls, and the garden chair, which is thrown,
// bounces off the cells and spins as fast as it moves. All three share one
// palette; parameter bit 0 mirrors them.
#pragma once

#include <cstdint>

#include "drune/anims.h"
#include "actors/prop.h"
#include "systems/actors.h"

namespace actors::gardenfurniture {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl GardenFurnitureImpl;
extern const ActorImpl FoodBowlImpl;
extern const ActorImpl GardenChairImpl;

// The picnic set's pictures.
inline constexpr int64_t kPicnicPlain = 0;
inline constexpr int64_t kPicnicLaid = 1;
inline constexpr int64_t kPicnicToppled = 2;

struct GardenFurniture {
    static constexpr const ActorImpl* kind = &GardenFurnitureImpl;
    uint32_t reserved = 0;
    prop::SpriteWords words = {};
    int64_t frame = 0;        // the graphic frame shown
    int64_t shownFrame = -1;  // the frame whose tiles are loaded
};

struct FoodBowl {
    static constexpr const ActorImpl* kind = &FoodBowlImpl;
    int32_t vx = 0;  // 24.8 per frame
    int32_t vy = 0;
    drune::anims::AnimState anim = {};
    prop::SpriteWords words = {};
    systems::actors::ActorRef host = {};  // sits on it while set
    int32_t gravity = 0;
};

struct GardenChair {
    static constexpr const ActorImpl* kind = &GardenChairImpl;
    int32_t vx = 0;  // 24.8 per frame
    int32_t vy = 0;
    drune::anims::AnimState anim = {};
    prop::SpriteWords words = {};
    uint32_t unused = 250;
    int32_t spinCarry = 0;
};

GardenFurniture& picnicOf(Actor* actor);
FoodBowl& bowlOf(Actor* actor);
GardenChair& chairOf(Actor* actor);

// The first live picnic set, or nil.
Actor* findGardenFurniture();
// Sets a prop's sprite priority (0..3): the picnic, a bowl or a chair.
void setPriority(Actor* actor, int priority);
// Starts an animation of a bowl or a chair at one of its entries.
void startAnimAt(Actor* actor, uint16_t anim, int64_t entry);

}  // namespace actors::gardenfurniture
