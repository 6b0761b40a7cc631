// The video player, in-process through the game's own frame (update, then
// the vertical blank's draw): which frame is on screen at every vertical
// blank, the fades and the end procedure, loops, refused blocks, and that
// an update never writes into the buffer on screen.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "drune/scenes.h"
#include "drune/systems.h"
#include "drune/systems/fader.h"
#include "drune/systems/visuals.h"
#include "game_test.h"
#include "korri/block.h"
#include "korri/kit/pal_manager.h"
#include "systems/fmv.h"
#include "tools/fmv/encode.h"
#include "wendle/main.h"

extern "C" {
void korriAppUpdate();
void korriAppHandleIrq(int32_t irq);
}

namespace {

namespace fmv = systems::fmv;
namespace fader = drune::systems::fader;

// A video of n frames whose frame k fills the screen with colour k + 1, so
// the picture on screen tells its frame.
struct Clip {
    std::vector<std::vector<uint8_t>> tileBlocks, mapBlocks;
    std::vector<const uint8_t*> tiles, maps;
    std::vector<uint8_t> durations;
    std::vector<uint16_t> palette = std::vector<uint16_t>(16, 0x1234);
    fmv::VideoData data{};

    explicit Clip(const std::vector<uint8_t>& holds) : durations(holds) {
        for (size_t k = 0; k < holds.size(); ++k) {
            film::Picture p(320, 184, static_cast<uint8_t>(k + 1));
            const fmvenc::FrameData f = fmvenc::encodeFrame(p, "clip");
            tileBlocks.push_back(fmvenc::rlCompress(f.tiles));
            mapBlocks.push_back(fmvenc::rlCompress(f.map));
        }
        finish();
    }
    void finish() {
        tiles.clear(), maps.clear();
        for (size_t k = 0; k < tileBlocks.size(); ++k) {
            tiles.push_back(tileBlocks[k].data());
            maps.push_back(mapBlocks[k].data());
        }
        data = {static_cast<int64_t>(durations.size()), 0, 0, tiles.data(), maps.data(), durations.data(),
                palette.data(), static_cast<int64_t>(palette.size())};
    }
};

struct Open {
    int64_t startDelay = 0, endDelay = 0, fadeOutAt = -1;  // -1: the frame count
    int32_t fadeIn = 256, fadeOut = 64;
    bool loop = false;
};

// The scene that plays the clip.
const fmv::VideoData* gClip = nullptr;
Open gOpen;
int gEnded = 0;
void ended() { ++gEnded; }
void showClip() {
    const int64_t at = gOpen.fadeOutAt < 0 ? gClip->frameCount : gOpen.fadeOutAt;
    openFmvSys(gClip, gOpen.startDelay, gOpen.endDelay, at, gOpen.fadeIn, gOpen.fadeOut, gOpen.loop);
}
void nothing() {}
constexpr drune::scenes::SceneObj kClipScene = {.show = showClip, .hide = nothing, .update = nothing, .draw = nothing};

class Player : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        wendle::boot();
        frame();  // the first scene is up
        gEnded = 0;
    }
    void frame() {
        korriAppUpdate();
        korriAppHandleIrq(0);
    }
    void play(const Clip& clip, const Open& open = {}) {
        gClip = &clip.data;
        gOpen = open;
        drune::scenes::setScene(&kClipScene);
    }
    // The colour that fills the picture on screen now: the frame shown + 1,
    // 0 for a cleared buffer.
    uint8_t onScreen() {
        const uint16_t cnt = host.mem().reg16(hw::reg::BG2CNT);
        const uint32_t charBase = (cnt >> 2 & 3) * 0x8000u, screen = cnt >> 8 & 31;
        const uint16_t entry = korriGetSeMem()[screen * 0x400];
        return korriGetTileMem()[charBase + (entry & 0x3FF) * 64u];
    }
    // The frame on screen at each of n vertical blanks, as runs (frame, blanks).
    std::vector<std::pair<int, int>> runs(int n) {
        std::vector<std::pair<int, int>> out;
        for (int i = 0; i < n; ++i) {
            frame();
            const int shown = onScreen() - 1;
            if (out.empty() || out.back().first != shown) out.push_back({shown, 0});
            ++out.back().second;
        }
        return out;
    }
    fmv::FmvSys& sys() { return *fmv::fmvSys; }
};

TEST_F(Player, EachFrameStaysItsHoldTimePlusOneAndFrameZeroAlsoTheStartDelay) {
    const Clip clip({2, 0, 5, 1});
    struct Case {
        int64_t startDelay;
        int firstRun;
    };
    for (const Case c : {Case{0, 3}, Case{2, 5}, Case{15, 18}}) {
        SCOPED_TRACE(c.startDelay);
        play(clip, {.startDelay = c.startDelay, .fadeOutAt = 99});
        const std::vector<std::pair<int, int>> want = {{0, c.firstRun}, {1, 1}, {2, 6}, {3, 40}};
        EXPECT_EQ(runs(c.firstRun + 1 + 6 + 40), want);  // the last frame stays
    }
}

TEST_F(Player, AFrameIsDecodedOnlyIntoTheBufferOffScreen) {
    const Clip clip({1, 0, 3, 0, 2, 1});
    play(clip, {.startDelay = 2});
    frame();
    for (int i = 0; i < 30; ++i) {
        // The buffer on screen before the update is the one the draw selects.
        const uint16_t cnt = host.mem().reg16(hw::reg::BG2CNT);
        const uint8_t* tiles = korriGetTileMem() + (cnt >> 2 & 3) * 0x8000u;
        const uint16_t* map = korriGetSeMem() + (cnt >> 8 & 31) * 0x400;
        const std::vector<uint8_t> tilesBefore(tiles, tiles + fmv::kTileBufferBytes);
        const std::vector<uint16_t> mapBefore(map, map + fmv::kMapBytes / 2);
        korriAppUpdate();
        EXPECT_TRUE(std::equal(tilesBefore.begin(), tilesBefore.end(), tiles)) << "update " << i;
        EXPECT_TRUE(std::equal(mapBefore.begin(), mapBefore.end(), map)) << "update " << i;
        korriAppHandleIrq(0);
    }
}

TEST_F(Player, OpeningSetsTheLayerPaletteAndRegisters) {
    Clip clip({3, 3});
    clip.palette = {0x0421, 0x7FFF, 0x001F};
    clip.finish();
    fmv::fmvFadeColor = 0x623F;
    play(clip, {.fadeIn = 16});
    korriAppUpdate();
    EXPECT_EQ(korriGetBgPalMem()[0], 0x623F);  // the backdrop until the palette is copied
    EXPECT_EQ(host.mem().reg16(hw::reg::BG2PA), 0x100);
    EXPECT_EQ(host.mem().reg16(hw::reg::BG2PD), 0x100);
    EXPECT_EQ(host.mem().reg16(hw::reg::BG2PB), 0);
    EXPECT_EQ(drune::scenes::display & 0x0F00, 0x0400);  // only background 2
    EXPECT_EQ(host.mem().reg16(hw::reg::BG2CNT), 0x0080 | 28 << 8 | 0x4000);
    EXPECT_EQ(fader::fadeTarget, 0);
    EXPECT_EQ(fader::fadeSpeed, 16);
    EXPECT_EQ(korri::kit::pal_manager::colorBuf[2], 0x001F);
    EXPECT_EQ(drune::systems::visuals::vblank != nullptr, true);
    korriAppHandleIrq(0);
    // BLDY follows the fader; no brightness mode is chosen, so only the
    // palette fade shows.
    EXPECT_EQ(host.mem().reg16(hw::reg::BLDY), fader::fadeValue / 16);
    EXPECT_EQ(host.mem().reg16(hw::reg::BLDCNT), 0);
}

// The vertical blank (counted from the clip's show) at which the fade-out
// starts, with the frame then on screen.
struct FadeStart {
    int blank = -1;
    int frame = -1;
};

TEST_F(Player, TheFadeOutStartsAtItsChangeWhileTheRestKeepsPlaying) {
    const Clip clip(std::vector<uint8_t>(12, 2));  // 12 frames of 3 blanks
    struct Case {
        int64_t fadeOutAt;
        int frame;  // on screen when the fade starts
        int blank;
    };
    // Frame k appears at blank 3k; the fade at change n starts when the
    // last frame's time is up.
    const Case cases[] = {{12, 11, 36}, {11, 11, 33}, {10, 10, 30}, {8, 8, 24}, {2, 2, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fadeOutAt);
        play(clip, {.fadeOutAt = c.fadeOutAt});
        FadeStart got;
        std::vector<int> after;
        for (int b = 0; b < 60; ++b) {
            frame();
            if (got.blank < 0 && fader::fadeTarget == 256) got = {b, onScreen() - 1};
            if (got.blank >= 0) after.push_back(onScreen() - 1);
        }
        EXPECT_EQ(got.blank, c.blank);
        EXPECT_EQ(got.frame, c.frame);
        EXPECT_EQ(after.back(), 11);  // the frames after it still played
        EXPECT_EQ(fader::fadeSpeed, 64);
    }
}

TEST_F(Player, TheEndProcedureRunsOnceAfterTheFadeAndTheEndDelay) {
    const Clip clip({1, 1});
    for (const int64_t endDelay : {0, 2}) {
        SCOPED_TRACE(endDelay);
        gEnded = 0;
        play(clip, {.endDelay = endDelay, .fadeOut = 128});
        frame();
        fmv::setCallback(ended);
        int complete = -1, called = -1;
        for (int u = 0; u < 40; ++u) {
            // The fade is complete when an update begins with it so.
            const bool faded = fader::fadeTarget == 256 && fader::fadeValue == 256;
            korriAppUpdate();
            if (faded && complete < 0) complete = u;
            if (gEnded && called < 0) called = u;
            korriAppHandleIrq(0);
        }
        ASSERT_GE(complete, 0);
        EXPECT_EQ(called - complete, endDelay == 0 ? 0 : endDelay - 1);
        EXPECT_EQ(gEnded, 1);  // not again every frame
    }
}

TEST_F(Player, ACallbackSetAfterTheEndRunsAtTheNextUpdate) {
    const Clip clip({0});
    play(clip, {.endDelay = 1, .fadeOut = 256});
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(fader::fadeValue, 256);
    EXPECT_EQ(gEnded, 0);  // no end procedure: the faded picture holds
    fmv::setCallback(ended);
    korriAppUpdate();
    EXPECT_EQ(gEnded, 1);
    korriAppHandleIrq(0);
    frame();
    EXPECT_EQ(gEnded, 1);
    fmv::setCallback(ended);  // a new one runs again, once
    frame();
    frame();
    EXPECT_EQ(gEnded, 2);
}

TEST_F(Player, ALoopCountsItsWrapsAndShowsTheFrameBeforeTheLastAgain) {
    const Clip clip({1, 1, 1});
    play(clip, {.startDelay = 1, .fadeOutAt = 21, .loop = true});
    // Frame 0 (start delay + 2), 1, 2; at the wrap the buffer that goes up
    // still holds frame 1 for frame 0's time, then 0, 1, 2 again.
    const std::vector<std::pair<int, int>> want = {{0, 3}, {1, 2}, {2, 2}, {1, 2}, {0, 2}, {1, 2}, {2, 2},
                                                   {1, 2}, {0, 2}, {1, 2}, {2, 2}};
    EXPECT_EQ(runs(3 + 2 * 10), want);
    EXPECT_EQ(sys().changeCount, 11);
    EXPECT_EQ(fmv::getFmvFrame(), 3);
    // The fade starts at change 21: 3 + 4 per cycle after the first.
    while (fader::fadeTarget != 256) frame();
    EXPECT_EQ(sys().changeCount, 22);
}

TEST_F(Player, ARefusedBlockLeavesThePictureOnScreenWithALogLine) {
    struct Case {
        const char* what;
        std::function<void(Clip&)> spoil;
    };
    const Case cases[] = {
        {"tile header", [](Clip& c) { c.tileBlocks[1][0] = 0x10; }},
        {"tiles past 64 KB", [](Clip& c) { c.tileBlocks[1][1] = 1, c.tileBlocks[1][3] = 1; }},  // 65537 bytes
        {"map header", [](Clip& c) { c.mapBlocks[1][0] = 0x20; }},
        {"map past 4 KB", [](Clip& c) { c.mapBlocks[1][1] = 1, c.mapBlocks[1][2] = 0x10; }},  // 4097 bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Clip clip({2, 2, 2});
        c.spoil(clip);
        clip.finish();
        host.clearLog();
        play(clip, {.fadeOutAt = 99});
        frame();
        // What lies past buffer B's 64 KB (the sprite tiles) and past its
        // map's two screen blocks stays as it is.
        korriGetTileMem()[0x20000] = 0x5A;
        korriGetSeMem()[32 * 0x400 - 1] = 0x5A5A;
        const std::vector<std::pair<int, int>> want = {{0, 5}, {2, 3}};
        EXPECT_EQ(runs(8), want);
        EXPECT_TRUE(host.loggedContaining("Video frame 1 refused")) << c.what;
        EXPECT_EQ(korriGetTileMem()[0x20000], 0x5A);
        EXPECT_EQ(korriGetSeMem()[32 * 0x400 - 1], 0x5A5A);
    }
}

TEST_F(Player, AVideoWithoutFramesFadesOutAndEnds) {
    Clip clip({});
    play(clip, {.endDelay = 0, .fadeOut = 128});
    frame();
    fmv::setCallback(ended);
    for (int i = 0; i < 8; ++i) frame();
    EXPECT_EQ(fader::fadeValue, 256);
    EXPECT_EQ(gEnded, 1);
}

TEST_F(Player, ClosingWithTheSceneTakesTheHookAndTileZero) {
    const Clip clip({1});
    play(clip);
    frame();
    ASSERT_NE(fmv::fmvSys, nullptr);
    korriGetTileMem()[5] = 9;
    drune::scenes::setScene(&drune::scenes::NilScene);
    korriAppUpdate();
    EXPECT_EQ(fmv::fmvSys, nullptr);
    EXPECT_EQ(drune::systems::visuals::vblank, nullptr);
    EXPECT_EQ(korriGetTileMem()[5], 0);
    EXPECT_EQ(fmv::getFmvFrame(), 0);
}

}  // namespace
