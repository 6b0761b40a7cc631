// Sprites of the scene planted where the reading check wants them, in
// screen pixels, to stand under what it puts up over the level:
//   readablePlantSprite(way, x, y)  a picture of the fruit on the home tree's
//                                   crown (pickup kind 60) with its top-left
//                                   at (x, y): way 0 a level pickup (an actor,
//                                   drawn before the overlay), way 1 a figure
//                                   of the engine's sprite list (drawn after
//                                   it); 1 when planted
//   readableUnplantSprites()        both taken away again
#include <cstdint>

#include "actors/pickup.h"
#include "drune/systems/camera.h"
#include "drune/systems/sprites.h"
#include "pickups.h"
#include "systems/actors.h"
#include "main.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr uint8_t kFruit = 60;

systems::actors::Actor* gPickup = nullptr;
drune::systems::sprites::SpriteRef gFigure;
bool gFigureSystem = false;

}  // namespace

PROBE_EXPORT int32_t readablePlantSprite(int32_t way, int32_t x, int32_t y) {
    int32_t planted = 0;
    wendle::guarded([&] {
        if (way == 0 && !gPickup) {
            // The pickup's position is its picture's middle.
            const auto& camera = drune::systems::camera::cameraOffset;
            const drune::types::Vec2f at = {(camera.x + x + 8) * 256, (camera.y + y + 8) * 256};
            gPickup = systems::actors::createImpl(&actors::pickup::PickupItemImpl, at, uint32_t{kFruit} << 2);
            planted = gPickup != nullptr;
        } else if (way == 1 && !gFigure) {
            namespace sprites = drune::systems::sprites;
            sprites::acquire();
            gFigureSystem = true;
            gFigure = sprites::newSprite(pickups::spriteOf(kFruit), {x * 256, y * 256}, pickups::animOf(kFruit), 0);
            planted = static_cast<bool>(gFigure);
        }
    });
    return planted;
}

PROBE_EXPORT void readableUnplantSprites() {
    wendle::guarded([] {
        if (gPickup) systems::actors::destroyActor(gPickup);
        gPickup = nullptr;
        gFigure.reset();
        if (gFigureSystem) drune::systems::sprites::release();
        gFigureSystem = false;
    });
}
