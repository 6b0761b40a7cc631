/*
 * Does the work behind the ring effects that needs no template: freeing tiles, copying an
 * animation's current frame into them, and firing a blast's shakes, freezes and rumble. It keeps
 * no state of its own; what happens depends on the animation passed in.
 */
#include "systems/effectring.h"

#include "drune/systems/camera.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/utils.h"

namespace systems::effectring {

namespace {
namespace cam = drune::systems::camera;
constexpr uint16_t kFlashColour = 0x63DF;
constexpr uint32_t kFlashLayers = 8;
namespace tiles = korri::kit::obj_tile_manager;
}  // namespace

void freeTiles(int firstTile) { tiles::freeObjTiles(firstTile); }

void copyFrame(int tile, const korri::graphics::GfxData& graphic, const drune::anims::AnimState& anim) {
    korri::utils::memcpy32(tiles::objTileMem(tile),
                           korri::graphics::frameWords(graphic, drune::anims::frameNumber(drune::anims::currentEntry(anim))),
                           graphic.frameSize);
}

// The beats hang on an entry's start, not on elapsed time. Entry 2 has none, so a flash held at
// entry 1 is left alone here until entry 3 ends it.
void blastKeyFrames(const drune::anims::AnimState& anim, drune::systems::rumbler::Rumble* rumble,
                    const BlastBeats& beats) {
    if (drune::anims::startedEntry(anim, 0)) {
        cam::shake(1024, 128);
        cam::hitStop(beats.freeze[0]);
        drune::systems::rumbler::setRumble(rumble, beats.strength[0], 25, beats.rumbleHold[0], 0);
    } else if (drune::anims::startedEntry(anim, 1)) {
        cam::shake(1024, 128);
        cam::holdFlash(kFlashColour, kFlashLayers);
        cam::hitStop(beats.freeze[1]);
        drune::systems::rumbler::setRumble(rumble, beats.strength[1], 12, beats.rumbleHold[1], 0);
    } else if (drune::anims::startedEntry(anim, 3)) {
        cam::shake(1024, 128);
        cam::endFlash();
    }
}

}  // namespace systems::effectring
