// A game module of one scene for pictures of the transitions: a striped map
// on background 2 shown by the tile engine under the camera, closed or opened
// by the iris or the fade. The key held at the first frame picks the
// transition: A closing circle, B opening circle, Select closing fade, none
// the plain scene. Frames run as the game's do: systems updated in the
// update, drawn in the vertical blank, the palette through the fader.
#include <cstdint>

#include "abi/velmo_abi.h"
#include "drune/scenes.h"
#include "drune/systems.h"
#include "drune/systems/camera.h"
#include "drune/systems/circularwindow.h"
#include "drune/systems/fader.h"
#include "drune/systems/tileengine.h"
#include "drune/systems/transition.h"
#include "korri/irq.h"
#include "korri/kit/pal_manager.h"
#include "korri/kit/sin_lut.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "korri/utils.h"
#include "main.h"
#include "tests/support/systems_probe.h"

namespace {

namespace sys = drune::systems;
constexpr int kMapCells = 64;
constexpr int kStartTid = 1;
constexpr int kTiles = 6;

uint8_t gTiles[kTiles * 32];
uint32_t gMap[kMapCells * kMapCells];
uint16_t gPalette[32];

constexpr uint16_t rgb(int r, int g, int b) { return static_cast<uint16_t>(r | g << 5 | b << 10); }

// Tile k: filled with colour k + 1, a dark rim on its right and bottom edge.
void makeArt() {
    for (int k = 0; k < kTiles; ++k)
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; x += 2) {
                const int left = y == 7 ? 15 : k + 1;
                const int right = (y == 7 || x + 1 == 7) ? 15 : k + 1;
                gTiles[k * 32 + y * 4 + x / 2] = static_cast<uint8_t>(left | right << 4);
            }
    for (int y = 0; y < kMapCells; ++y)
        for (int x = 0; x < kMapCells; ++x) {
            const uint32_t tile = kStartTid + static_cast<uint32_t>((x / 2 + y / 2) % kTiles);
            const uint32_t bank = static_cast<uint32_t>((x / 10 + y / 6) % 2);
            gMap[y * kMapCells + x] = tile | bank << 28;
        }
    const uint16_t warm[7] = {0, rgb(31, 8, 4), rgb(31, 20, 4), rgb(28, 28, 6), rgb(10, 26, 8), rgb(6, 18, 30), rgb(18, 8, 28)};
    const uint16_t cool[7] = {0, rgb(4, 20, 24), rgb(8, 24, 28), rgb(12, 28, 30), rgb(20, 30, 31), rgb(4, 12, 20), rgb(2, 6, 14)};
    for (int i = 0; i < 7; ++i) {
        gPalette[i] = warm[i];
        gPalette[16 + i] = cool[i];
    }
    gPalette[15] = rgb(4, 4, 6);
    gPalette[31] = rgb(2, 3, 8);
}

void onDone() {}

void openScene(uint16_t held) {
    openFaderSys();
    sys::fader::setFade(0);
    openCameraSys();
    sys::camera::setCameraTarget({160 * 256, 90 * 256});
    sys::camera::update();
    openTileEngineSys(kMapCells, kMapCells, gTiles, gMap, gPalette, sizeof gPalette, kStartTid);
    sys::tileengine::populate();
    if (held & hw::keyA) sys::transition::closingCircle(onDone);
    if (held & hw::keyB) sys::transition::openingCircle(onDone);
    if (held & hw::keySelect) sys::transition::closingFade(16, onDone);
}

void onVBlank() {
    hw::SharedHardwareBlock* mem = korriMem();
    sys::drawSystems();
    mem->reg16(hw::reg::DISPCNT) = drune::scenes::display;
    customPaletteCopier();
}

}  // namespace

const probe::SystemsScene probe::systemsScene = {makeArt, openScene, onVBlank};
