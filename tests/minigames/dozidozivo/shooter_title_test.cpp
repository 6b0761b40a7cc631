// The shooter's attract screen in-process on the fake host: the price taken
// or refused, the intro's first second deaf to the confirm key, the best
// score's line, both key sequences and the ship they swap, leaving through
// the cabinet's exit procedure, and the two texts in every language.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "actors/shard/counter.h"
#include "drune/audio/songs.h"
#include "drune/fonts.h"
#include "drune/labels.h"
#include "drune/scenes.h"
#include "drune/translations/translations.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/block.h"
#include "korri/tte/writer.h"
#include "savedata.h"
#include "scenes/lilac_force_game.h"
#include "scenes/lilac_force_title.h"
#include "shooter_scene_test.h"
#include "systems/visuals/framework.h"

namespace {

namespace title = scenes::lilac_force_title;
namespace game = scenes::lilac_force_game;

constexpr int32_t kConfirm = 'z', kPause = '\r';
constexpr int kDeniedSound = 73;

bool exited = false;
void onExit() { exited = true; }

// The ten handheld keys of a sequence (bit indices).
uint16_t keyBit(uint8_t index) { return static_cast<uint16_t>(1u << index); }

class ShooterTitle : public shooter_test::ShooterSceneTest {
protected:
    void SetUp() override {
        ShooterSceneTest::SetUp();
        exited = false;
        title::dozidOzivoExitCallback = onExit;
    }
    void open() {
        drune::scenes::setScene(&title::DozidOzivoTitle);
        frame();
        ASSERT_NE(title::vars, nullptr);
    }
    static title::DozidOzivoTitleVars& v() { return *title::vars; }
    // Frames up to the title's own frame n.
    void toFrame(int64_t n) {
        while (v().frameCounter < n) frame();
    }
    void press(int32_t key) {
        frame({key});
        frame();
    }
    void enterSequence(const uint8_t (&code)[10]) {
        for (uint8_t k : code) {
            frame({}, keyBit(k));
            frame();
        }
    }
    // The ship picture in video memory is `picture`: loading it again
    // changes nothing.
    static bool shipShows(uint16_t picture) {
        const std::vector<uint8_t> before = vram();
        systems::visuals::loadBackground(2, picture);
        const bool same = before == vram();
        std::memcpy(korriGetTileMem(), before.data(), before.size());
        return same;
    }
    static std::vector<uint8_t> vram() {
        const uint8_t* tiles = korriGetTileMem();
        return std::vector<uint8_t>(tiles, tiles + 0x10000);  // the layers' tiles of the first character blocks
    }
};

TEST_F(ShooterTitle, TenShardsAreTakenAndStartTheRunAndNineAreRefused) {
    struct Case {
        uint32_t shards;
        bool starts;
        uint32_t left;
    } cases[] = {{10, true, 0}, {9, false, 9}, {0, false, 0}, {250, true, 240}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shards);
        savedata::sav.shards = c.shards;
        open();
        toFrame(70);
        audio->takeEffects();
        press(kConfirm);
        EXPECT_EQ(savedata::sav.shards, c.left);
        EXPECT_EQ(v().starting, c.starts);
        if (c.starts) {
            EXPECT_EQ(v().deniedFrames, 0);
            int n = 0;
            while (drune::scenes::currentScene == &title::DozidOzivoTitle && n < 200) {
                frame();
                ++n;
            }
            EXPECT_NEAR(n, 120, 2);
            EXPECT_EQ(drune::scenes::currentScene, &game::DozidOzivoGame);
        } else {
            EXPECT_EQ(effects(kDeniedSound), 1);
            EXPECT_EQ(drune::audio::songState.duckLevel, 128);
            EXPECT_EQ(v().deniedFrames, 30 - 1);
            frames(29);
            EXPECT_EQ(v().deniedFrames, 0);
        }
    }
}

TEST_F(ShooterTitle, AConfirmInTheFirstSixtyFramesIsIgnored) {
    savedata::sav.shards = 40;
    open();
    while (v().frameCounter < 60) {
        frame({kConfirm});
        frame();
    }
    EXPECT_FALSE(v().starting);
    EXPECT_EQ(savedata::sav.shards, 40u);
    toFrame(61);
    press(kConfirm);
    EXPECT_TRUE(v().starting);
    EXPECT_EQ(savedata::sav.shards, 30u);
}

TEST_F(ShooterTitle, TheHighScoreShows99999UntilABetterBestExists) {
    struct Case {
        uint32_t best;
        const char* line;
    } cases[] = {{0, "HISCORE: 99999"},
                 {99999, "HISCORE: 99999"},
                 {100000, "HISCORE: 100000"},
                 {9999999, "HISCORE: 9999999"},
                 {0x80000000u, "HISCORE: 99999"}};  // read as signed
    for (const Case& c : cases) {
        SCOPED_TRACE(c.best);
        savedata::sav.dozidOzivoBestScore = c.best;
        open();
        EXPECT_STREQ(v().highScoreText, c.line);
        EXPECT_STREQ(v().priceText, "Insert 10 Shards");
    }
}

// Each sequence switches the hidden mode; the ship flies out and comes
// back as the other one.
TEST_F(ShooterTitle, EachSequenceTogglesTheHiddenModeAndSwapsTheShipAfterItFliesOut) {
    savedata::sav.shards = 9;  // the sequences' A presses find the price refused
    const struct {
        const uint8_t (&code)[10];
        bool modeAfter;
    } steps[] = {{title::maxModeCode, true}, {title::maxModeCodeAlt, false}, {title::maxModeCodeAlt, true},
                 {title::maxModeCode, false}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.modeAfter);
        open();
        toFrame(100);
        ASSERT_TRUE(shipShows(s.modeAfter ? korri::backgrounds::bgDozidozivoTitleShip
                                          : korri::backgrounds::bgDozidozivoTitleShipMax));
        audio->takeEffects();
        enterSequence(s.code);
        EXPECT_EQ(game::maxModeActive, s.modeAfter);
        EXPECT_EQ(effects(9), 1);
        EXPECT_EQ(v().caption.target, s.modeAfter ? title::andDeduverShowPos : title::andDeduverHidePos);
        EXPECT_EQ(v().sticker.target, s.modeAfter ? title::maxStickerShowPos : title::maxStickerHidePos);
        // Until it has flown out, the old ship.
        ASSERT_TRUE(v().codeJustEntered);
        int n = 0;
        while (v().codeJustEntered && n < 300) {
            EXPECT_TRUE(shipShows(s.modeAfter ? korri::backgrounds::bgDozidozivoTitleShip
                                              : korri::backgrounds::bgDozidozivoTitleShipMax));
            frame();
            ++n;
        }
        EXPECT_EQ(v().shipTarget, title::shipShowPos);
        EXPECT_TRUE(shipShows(s.modeAfter ? korri::backgrounds::bgDozidozivoTitleShipMax
                                          : korri::backgrounds::bgDozidozivoTitleShip));
        EXPECT_FALSE(v().starting);
        EXPECT_FALSE(v().exiting);
    }
}

TEST_F(ShooterTitle, TheHiddenModeShowsItsCaptionAndStickerFromFrameNinety) {
    game::maxModeActive = true;
    open();
    toFrame(89);
    EXPECT_EQ(v().caption.target, title::andDeduverHidePos);
    toFrame(90);
    EXPECT_EQ(v().caption.target, title::andDeduverShowPos);
    EXPECT_EQ(v().sticker.target, title::maxStickerShowPos);
    frames(120);
    EXPECT_NEAR(v().caption.position.x, title::andDeduverShowPos.x, 8);
    EXPECT_EQ(v().sticker.position, title::maxStickerShowPos);
}

TEST_F(ShooterTitle, ThePauseKeyFadesIntoTheExitProcedure) {
    savedata::sav.shards = 50;
    open();
    toFrame(61);
    press(kPause);
    EXPECT_TRUE(v().exiting);
    EXPECT_EQ(savedata::sav.shards, 50u);
    // Neither key does anything more while it fades.
    press(kConfirm);
    EXPECT_FALSE(v().starting);
    int n = 0;
    while (!exited && n < 200) {
        frame();
        ++n;
    }
    EXPECT_TRUE(exited);
    EXPECT_LT(n, 60);
}

// Both texts in every language: the numbers in their order, and room in
// their labels for the longest best score.
TEST_F(ShooterTitle, TheTextsFitTheirLabelsInEveryLanguageAndTheirNumbersReadInOrder) {
    auto width = [](const char* text, const TFont* font) {
        TTC measuring{};
        TTC* previous = tte_get_context();
        measuring.font = font;
        measuring.marginLeft = 0;
        measuring.marginRight = 0x7FFF;
        tte_set_context(&measuring);
        const int w = tte_get_text_size(text).x;
        tte_set_context(previous);
        return w;
    };
    savedata::sav.dozidOzivoBestScore = 9876543;
    for (uint8_t language = 0; language < 8; ++language) {
        SCOPED_TRACE(static_cast<int>(language));
        setLanguage(language);
        open();
        EXPECT_LE(width(v().highScoreText, &DialogueFont), 20 * 8);
        EXPECT_LE(width(v().priceText, &SmallFont), 8 * 16);
        const bool arabic = language == 6;
        const std::string high = v().highScoreText, price = v().priceText;
        // In every language the numbers stand in reading order (the
        // right-to-left labels lay them down so in Arabic).
        EXPECT_NE(high.find("9876543"), std::string::npos) << high;
        EXPECT_NE(price.find("10"), std::string::npos) << price;
        EXPECT_EQ((v().highScoreLabel.flags & drune::labels::kRightToLeft) != 0, arabic);
        EXPECT_EQ((v().priceLabel.flags & drune::labels::kRightToLeft) != 0, arabic);
        EXPECT_LE(drune::labels::right(&v().highScoreLabel), 317);
        if (language == 0) {
            EXPECT_STREQ(v().highScoreText, "HISCORE: 9876543");
            EXPECT_STREQ(v().priceText, "Insert 10 Shards");
        }
    }
    setLanguage(0);
}

}  // namespace
