// A booted-game fixture that also shows its frames: once set up, every
// frame's end is the runner's own display frame (vertical blank, every line
// drawn by the scanline renderer, DMA), so `screen()` is what a player sees
// after the last frame. Tests that use it link wendle_harness.
//
//     class ShownOutpost : public test::Shown<Outpost> {};
//     TEST_F(ShownOutpost, TheRingShows) { ...; frame(); EXPECT_...(screen()); }
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "booted_game_test.h"
#include "tests/harness/golden.h"
#include "tests/harness/picture.h"
#include "velmo/video/video.h"

namespace test {

template <class Fixture>
class Shown : public Fixture {
protected:
    static constexpr int kWidth = 320, kHeight = 180;

    void SetUp() override {
        Fixture::SetUp();
        velmo::video::setLcdSize(kWidth, kHeight);
        velmo::video::vidStart(this->host.mem(), kWidth * 4, pixels_.data());
        shown_ = true;
    }
    void endFrame() override {
        if (shown_)
            velmo::video::vidDraw(this->host.mem(), korriAppHandleIrq);
        else
            Fixture::endFrame();
    }

    // The last frame's picture.
    harness::Picture screen() const {
        harness::Picture p{kWidth, kHeight, pixels_};
        for (auto& px : p.pixels) px &= 0x00FFFFFF;  // the top byte carries flags
        return p;
    }
    // Writes it where WENDLE_SHOWN_FRAMES names a folder (to look at), as <name>.png.
    void keep(const std::string& name) const {
        if (const char* dir = std::getenv("WENDLE_SHOWN_FRAMES")) harness::writePng(std::string(dir) + "/" + name + ".png", screen());
    }

private:
    std::vector<uint32_t> pixels_ = std::vector<uint32_t>(kWidth * kHeight);
    bool shown_ = false;
};

}  // namespace test
