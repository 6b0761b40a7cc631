// The game's modules at their start values on a fake block with recorded
// audio, a new game's save, and helpers that read back what a draw wrote:
// the sprite entries taken, and the pixels in sprite tiles.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "drune/audio/samples.h"
#include "drune/audio/sounds.h"
#include "drune/objs.h"
#include "fake_audio.h"
#include "fake_host.h"
#include "gameinput.h"
#include "korri/graphics/gfxdata.h"
#include "korri/kit/oam.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/modules.h"
#include "savedata.h"
#include "scenes/pda/widget_apppicker.h"
#include "systems/uibuttons.h"

namespace pdatest {

struct Sprite {
    int x, y;
    int tile;
    bool hidden;
    uint32_t attr0;
};

inline hw::Gamepad gPad{};
inline bool gHasPad = false;
inline hw::Gamepad* fakeGamepad(int32_t index) { return gHasPad && index == 0 ? &gPad : nullptr; }

class PdaTest : public testing::Test {
protected:
    test::FakeHost host;
    std::unique_ptr<sfxtest::FakeAudio> audio;

    void SetUp() override {
        host.install();
        audio = std::make_unique<sfxtest::FakeAudio>(host);
        korri::modules::runAll();
        for (int p = 0; p < gameinput::kPlayers; ++p) gameinput::controls[p] = gameinput::defaultControls[p];
        savedata::reset(false);
        setLanguage(0);
        useGamepad(false);
        audio->take();
        baseFree = freeTiles();
    }
    int baseFree = 0;  // sprite tiles free before the test takes any
    void TearDown() override {
        korri::modules::runAll();
        audio.reset();
    }

    void useGamepad(bool on) {
        gHasPad = on;
        host.mem().services.getGamepad = fakeGamepad;
    }

    // The sprite entries the procedure takes, in the order it takes them
    // (a fresh frame's entries first; the button icon queue emptied).
    static std::vector<Sprite> drawn(const std::function<void()>& draw) {
        drune::objs::oamUpdate();
        systems::uibuttons::iconCount = 0;
        const int64_t before = drune::objs::objNum;
        draw();
        std::vector<Sprite> out;
        const OBJ_ATTR* oam = korri::kit::oamMem();
        for (int64_t i = before - 1; i >= drune::objs::objNum; --i) {
            const OBJ_ATTR& o = oam[i];
            out.push_back({static_cast<int16_t>(o.attr1 >> 16), static_cast<int16_t>(o.attr0 >> 16),
                           static_cast<int>(o.attr2 & 0x7FF), (o.attr0 & 0x300) == 0x200, o.attr0});
        }
        return out;
    }

    // The effect numbers started since the last look, in order.
    std::vector<int> effects() { return audio->takeEffects(); }

    // Lets the sound effects' repeat guard run out (two frames).
    static void soundFramesPass() {
        drune::audio::countDownSoundCooldown();
        drune::audio::countDownSoundCooldown();
    }

    static const uint8_t* tileBytes(int tile) { return korri::kit::obj_tile_manager::objTileMem(tile); }

    // The tiles from `tile` on hold frame `frame` of the graphic.
    static bool sameTiles(int tile, uint16_t graphic, int frame) {
        const auto& g = korri::graphics::staticGfxData[graphic];
        return std::memcmp(tileBytes(tile), korri::graphics::frameWords(g, static_cast<size_t>(frame)),
                           g.frameSize * 4u) == 0;
    }

    // Pixel (x, y) of a 4-bit sprite `size` pixels square, one-dimensional tiles.
    static int pixel(const uint8_t* data, int size, int x, int y) {
        const uint8_t b = data[((y / 8) * (size / 8) + x / 8) * 32 + (y % 8) * 4 + (x % 8) / 2];
        return (x & 1) ? b >> 4 : b & 15;
    }
    static bool columnEmpty(int tile, int size, int col) {
        for (int y = 0; y < size; ++y)
            if (pixel(tileBytes(tile), size, col, y)) return false;
        return true;
    }
    // Within the icon's visible columns the tiles hold the image (bytes
    // from `offset` of the graphic's data).
    static bool sameImage(int tile, uint16_t graphic, uint32_t offset, uint32_t bytes,
                          const scenes::pda::widget_apppicker::AppPickerIcon& icon) {
        const auto& g = korri::graphics::staticGfxData[graphic];
        const uint8_t* source = korriGfxImgData + g.imageOffset + offset;
        const int size = bytes == 512 ? 32 : 16;
        for (int x = static_cast<int>(std::max<int64_t>(icon.leftEdge, 0)); x < std::min<int64_t>(icon.rightEdge, size);
             ++x)
            for (int y = 0; y < size; ++y)
                if (pixel(tileBytes(tile), size, x, y) != pixel(source, size, x, y)) return false;
        return true;
    }

    static int freeTiles() {
        int n = 0;
        for (uint8_t mark : korri::kit::obj_tile_manager::objTiles) n += mark == korri::kit::obj_tile_manager::tileFree;
        return n;
    }
};

}  // namespace pdatest
