/*
 * Pans over a three-layer cliff picture, with a sprite for the moving legs, while a script handles
 * music, shake and fades. update only counts frames, and draw derives all the offsets from that
 * count and the view. A flag in state outlives the scene, so that tryToPlayMaxCliff asks for it
 * only while it has not been shown.
 */
#include "scenes/cutscene_ie_maxcliff.h"

#include <cstring>

#include "drune/audio.h"
#include "drune/systems/camera.h"
#include "korri/block.h"
#include "korri/kit/obj_pal_banks.h"
#include "korri/kit/pal_manager.h"
#include "korri/modules.h"
#include "output/scenes/switches.h"
#include "scenes/iecutscene.h"
#include "systems/playerpalettes.h"
#include "wendle/savedata.h"

namespace scenes::cutscene_ie_maxcliff {

constinit State state;
drune::systems::sprites::SpriteRef leggies;

namespace {

namespace ie = scenes::iecutscene;
namespace camera = drune::systems::camera;
namespace sprites = drune::systems::sprites;
namespace pal = korri::kit::pal_manager;
using drune::scenes::SceneObj;

constexpr uint16_t kCliffEdge = 70, kCliffMax = 71, kCliffFar = 72;
constexpr int kHeroBank = 1;  // colours 16-31: the hero in the cliff's picture
constexpr uint32_t kLegsPriority = 2u << 11;
constexpr int kColours = 16;

// Quotients taken downwards.
int64_t floorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The hero wears the player's chosen colours, on the cliff and in the legs.
void dressTheHero() {
    const uint16_t* colours = systems::playerpalettes::playerColours(savedata::sav.playerPalette);
    // Sixteen colours of two bytes each, written over the bank that the cliff picture uses for the
    // hero.
    std::memcpy(pal::colorBuf + 16 * kHeroBank, colours, 2 * kColours);
    if (leggies) {
        // The sprite's bank number sits in bits 16 to 20 of attr2; bank 3 would start 48 colours
        // into the sprite palettes.
        const int bank = static_cast<int>((leggies->attr2 >> 16) & 0x1F);
        std::memcpy(pal::colorBuf + pal::kObjPalBase + 16 * bank, colours, 2 * kColours);
    }
}

void goToMaxCliff() { drune::scenes::setScene(&Cutscene_IE_Maxcliff); }

void show() {
    // Set here, so entering the scene by another way counts too. Only t is reset beside it, as
    // clearing the whole state would lose the flag between visits.
    state.hasPlayedMaxCliff = true;
    state.t = 0;
    ie::loadLayer(1, ie::bgControl(26, 0, 2, ie::ls64x32), kCliffEdge);
    ie::loadLayer(2, ie::bgControl(28, 0, 1, ie::ls64x32), kCliffMax);
    ie::loadLayer(3, ie::bgControl(30, 0, 3), kCliffFar);
    for (int bg = 1; bg <= 3; ++bg) ie::setOffset(bg, 0, 0);
    ie::setDisplay(ie::kShowBg1 | ie::kShowBg2 | ie::kShowBg3 | ie::kShowSprites);
    ie::startScript(Script_Maxcliff);
    sprites::acquire();
    leggies = sprites::newSprite(kLegsGraphic, {}, kLegsAnim, 0);
    leggies->attr2 |= kLegsPriority;
    // Comes last because the legs' bank is known only once their sprite exists.
    dressTheHero();
}

void update() { ++state.t; }

void draw() {
    const ie::Vec2i v = ie::view();
    const int64_t t = state.t;
    // At t = 256 and with the view at 0, this is 192 - 76 = 116 and y1 is 55. Both near layers
    // share the offset, while the far one moves at half the speed across, which gives the depth.
    const int32_t x1 = static_cast<int32_t>(192 - floorDiv(76 * t, 256) - v.x);
    const int32_t y1 = static_cast<int32_t>(floorDiv(55 * t, 256) - v.y);
    ie::setOffset(1, x1, y1);
    ie::setOffset(2, x1, y1);
    ie::setOffset(3, static_cast<int32_t>(192 - floorDiv(38 * t, 256) - v.x),
                  static_cast<int32_t>(floorDiv(32 * t, 256) - v.y));
    // Holds the legs on point (240, 176) of the near picture, whatever the pan or the view does:
    // in the same example they stand at (124, 121).
    if (leggies) leggies->position = {(240 - x1) * 256, (176 - y1) * 256};
}

void hide() {
    // state is not cleared here, since the flag has to survive.
    ie::finish();
    leggies.reset();
    sprites::release();
}

void moduleInit() {
    state = {};
    leggies = {};
}
WENDLE_MODULE(601, scenes_cutscene_ie_maxcliff, moduleInit)
WENDLE_MODULE_STATE(scenes_cutscene_ie_maxcliff, state)

}  // namespace

void tryToPlayMaxCliff() {
    // Deferred, so the scene is not changed in the middle of the caller's own update.
    if (!state.hasPlayedMaxCliff) drune::scenes::deferFn(goToMaxCliff);
}

void Script_Maxcliff(drune::lib::lcoro::Coro&) {
    drune::audio::playSong(drune::audio::bgmMaxCliff, 5, 256);
    camera::instantLookAt(0, 0);
    ie::fadeIn(5);
    camera::shake(256, 0);
    ie::wait(350);
    ie::fadeOut(25);
    ie::wait(10);
    nextSceneAfterIeMaxCliff();
}

constexpr SceneObj Cutscene_IE_Maxcliff = {.show = show, .hide = hide, .update = update, .draw = draw};
WENDLE_SCENE(Cutscene_IE_Maxcliff)

}  // namespace scenes::cutscene_ie_maxcliff
