// The player's palettes and the player fader: the chosen palette in the
// player's own bank, the spare bank lent while a fade shows and given back
// on the frame it ends, the fuzzing shield's whitening, the colour
// replacement for graphics in the default colours, and the palette tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include "drune/systems.h"
#include "game_test.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_pal_banks.h"
#include "korri/kit/pal_manager.h"
#include "korri/video.h"
#include "systems/playerpalettes.h"

namespace {

namespace pp = systems::playerpalettes;
namespace gfx = korri::graphics;
namespace pals = korri::kit::pal_manager;

class PlayerPalettes : public test::GameTest {
protected:
    // The player's bank as the player's open takes it, and the fader.
    void SetUp() override {
        GameTest::SetUp();
        const gfx::GfxData& g = gfx::staticGfxData[gfx::gfxPlayer];
        ownBank = gfx::acquireObjPal(&gfx::palUsages[gfx::palPlayer], gfx::paletteColours(g), 16);
        pp::openPlayerFaderSys();
    }
    static void frame() { drune::systems::updateSystems(); }
    static std::vector<uint16_t> bank(int b) {
        return {&pals::colorBuf[pals::kObjPalBase + b * 16], &pals::colorBuf[pals::kObjPalBase + b * 16 + 16]};
    }
    static std::vector<uint16_t> colours(const uint16_t* c) { return {c, c + 16}; }

    int ownBank = 0;
};

// With no fade the fader holds no bank and the player's bank shows the
// palette chosen, from the next frame on.
TEST_F(PlayerPalettes, WithoutAFadeTheOwnBankShowsTheChoice) {
    pp::state.playerPaletteIndex = 7;
    frame();
    EXPECT_EQ(pp::state.playerFadePalId, pp::kNoFadeBank);
    EXPECT_EQ(pp::fadeBank(), -1);
    EXPECT_EQ(bank(ownBank), colours(pp::playerColours(7)));
    pp::state.playerPaletteIndex = 12;
    frame();
    EXPECT_EQ(bank(ownBank), colours(pp::playerColours(12)));
}

// A fade lends a bank holding the chosen palette faded toward the colour;
// the frame the fade ends gives it back.
TEST_F(PlayerPalettes, AFadeBorrowsABankUntilTheFrameItEnds) {
    pp::state.playerPaletteIndex = 3;
    pp::state.playerFadeColor = pp::kWhite;
    pp::state.playerFadeAlpha = 96;
    pp::state.playerFadeTarget = 0;
    pp::state.playerFadeSpeed = 32;
    frame();  // 64
    const int lent = pp::fadeBank();
    ASSERT_GE(lent, 0);
    EXPECT_NE(lent, ownBank);
    EXPECT_EQ(pals::objPals[lent], 1);
    std::vector<uint16_t> faded(16);
    korri::video::clrFadeFast(pp::playerColours(3), pp::kWhite, faded.data(), 16, 64 * 32 / 256);
    EXPECT_EQ(bank(lent), faded);
    frame();  // 32
    EXPECT_EQ(pp::fadeBank(), lent);
    frame();  // 0: the fade ends
    EXPECT_EQ(pp::fadeBank(), -1);
    EXPECT_EQ(pals::objPals[lent], 0);
    EXPECT_EQ(bank(ownBank), colours(pp::playerColours(3)));
}

// The shield's whitening tints the player with the alpha at 0; above 256 in
// all it counts as 256.
TEST_F(PlayerPalettes, TheExtraWhiteningTintsAtAlphaZero) {
    pp::state.playerFadeExtra = 128;
    frame();
    const int lent = pp::fadeBank();
    ASSERT_GE(lent, 0);
    std::vector<uint16_t> half(16);
    korri::video::clrFadeFast(pp::playerColours(0), pp::kWhite, half.data(), 16, 16);
    EXPECT_EQ(bank(lent), half);
    pp::state.playerFadeAlpha = 200;
    frame();
    EXPECT_EQ(bank(lent), std::vector<uint16_t>(16, pp::kWhite));
}

TEST_F(PlayerPalettes, ClosingGivesTheBankBack) {
    pp::state.playerFadeAlpha = 256;
    frame();
    const int lent = pp::fadeBank();
    ASSERT_GE(lent, 0);
    pp::state.playerFaderSys->procs->close(pp::state.playerFaderSys);
    EXPECT_EQ(pals::objPals[lent], 0);
    EXPECT_EQ(pp::state.playerFaderSys, nullptr);
    EXPECT_EQ(pp::fadeBank(), -1);
}

// Graphics drawn in the default colours take the chosen palette's colours 13
// (else 12) across the whole colour buffer; nothing changes when colour 13
// is the default one.
TEST_F(PlayerPalettes, ReplacingTheDefaultColours) {
    const uint16_t* def = pp::playerColours(0);
    const uint16_t* red = pp::playerColours(19);
    pals::colorBuf[5] = def[13];
    pals::colorBuf[300] = def[12];
    pals::colorBuf[767] = def[13];
    pals::colorBuf[6] = def[5];
    pp::state.playerPaletteIndex = 0;
    pp::replaceDeduverColours();
    EXPECT_EQ(pals::colorBuf[5], def[13]);
    pp::state.playerPaletteIndex = 19;
    pp::replaceDeduverColours();
    EXPECT_EQ(pals::colorBuf[5], red[13]);
    EXPECT_EQ(pals::colorBuf[300], red[12]);
    EXPECT_EQ(pals::colorBuf[767], red[13]);
    EXPECT_EQ(pals::colorBuf[6], def[5]);
}

// Every palette of the picker differs from every other in the colours that
// tell them apart, keeps the outline and the skin places, and names its
// text; an index outside a table reads its first entry.
TEST_F(PlayerPalettes, TheTablesHoldDistinctPalettes) {
    std::set<std::vector<uint16_t>> seen;
    for (int i = 0; i < pp::kPlayerPaletteCount; ++i) {
        const uint16_t* c = pp::playerColours(i);
        EXPECT_TRUE(seen.insert({c[5], c[12], c[13], c[8]}).second) << "player palette " << i;
        EXPECT_EQ(c[1], pp::playerColours(0)[1]) << "player palette " << i;
        EXPECT_GE(pp::PlayerPaletteInfo[i].name, 105);
        EXPECT_LE(pp::PlayerPaletteInfo[i].name, 128);
    }
    seen.clear();
    for (int i = 0; i < pp::kRorovazePaletteCount; ++i) {
        const uint16_t* c = pp::rorovazeColours(i);
        EXPECT_TRUE(seen.insert({c[11], c[12], c[13], c[3]}).second) << "second player palette " << i;
    }
    EXPECT_EQ(pp::playerColours(-1), pp::playerColours(0));
    EXPECT_EQ(pp::playerColours(24), pp::playerColours(0));
    EXPECT_EQ(pp::rorovazeColours(19), pp::rorovazeColours(0));
}

}  // namespace
