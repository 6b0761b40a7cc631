// One screen per language: samples of its texts in both fonts, written by the
// engine's writers into 4-bit tiles and shown through a fixed palette.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "drune/fonts.h"
#include "drune/shared/langs.h"
#include "drune/translations/translations.h"
#include "drune/tte_rtl.h"
#include "korri/posprintf.h"
#include "korri/tte/chr4c.h"
#include "korri/tte/context.h"
#include "korri/tte/writer.h"
#include "tests/harness/golden.h"

namespace {

constexpr int kW = 320;
constexpr int kH = 184;  // whole tiles; the picture keeps the top 180 rows

// 0x00BBGGRR: paper, ink, shadow, then the markup colours the texts use.
constexpr std::array<uint32_t, 16> kPalette = {
    0x00603828, 0x00E8F8F8, 0x00281010, 0x00602818, 0x00000000, 0x0040C8F8, 0x0078DC78, 0x00000000,
    0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x00FFB478, 0x005A2814, 0x00A08CFF, 0x001E143C};

struct Screen {
    std::array<uint8_t, kW * kH / 2> tiles{};
    TTC tc;
    uint8_t language;

    explicit Screen(uint8_t lang) : language(lang) {
        tte_set_context(&tc);
        srf_init(&tc.dst, SRF_CHR4C, tiles.data(), kW, kH, 4, nullptr);
        tte_init_base(&DialogueFont, chr4c_drawg_b4cts, chr4c_erase);
        tte_set_paper(0);
        tte_erase_screen();
    }
    ~Screen() { tte_set_context(nullptr); }

    bool rtl() const { return shared::langs::isRightToLeft(language); }

    // Writes one text at the start of line y (left or right margin).
    void line(const char* text, int y) {
        tte_set_ink(1);
        tte_set_shadow(2);
        tte_set_pos(rtl() ? tc.marginRight : tc.marginLeft, y);
        if (rtl())
            tte_write_rtl(text);
        else
            tte_write(text);
    }

    void section(const TFont* font, int spacing, int top, const std::vector<std::string>& texts) {
        tte_set_font(font);
        tte_set_line_spacing(spacing);
        tte_set_margins(4, top, kW - 4, kH);
        int y = top;
        for (const auto& t : texts) {
            line(t.c_str(), y);
            y = tc.cursorY + font->charH + spacing;
        }
    }

    harness::Picture picture() const {
        harness::Picture p;
        p.width = kW;
        p.height = 180;
        p.pixels.resize(static_cast<size_t>(kW) * 180);
        for (int y = 0; y < 180; ++y)
            for (int x = 0; x < kW; ++x) p.pixels[static_cast<size_t>(y) * kW + x] = kPalette[chr4c_get_pixel(&tc.dst, x, y)];
        return p;
    }
};

std::string text(uint16_t id, uint8_t language) { return drune::translations::getText(id, language); }

// A text with numbers, formatted the way the game does it (in every language
// its numbers in reading order: the right-to-left writer lays them down so).
std::string formatted(uint16_t id, uint8_t language, int a, int b) {
    char buffer[128];
    korri::posprintf::format(buffer, sizeof buffer, drune::translations::getText(id, language), a, b);
    return buffer;
}

class LanguageScreen : public ::testing::TestWithParam<uint8_t> {};

}  // namespace

TEST_P(LanguageScreen, SamplesInBothFonts) {
    const uint8_t lang = GetParam();
    Screen screen(lang);
    const int dialogueSpacing = lang == shared::langs::langArabic ? 1 : 0;
    const int smallSpacing = (lang == shared::langs::langArabic || lang == shared::langs::langChineseSimplified) ? 1 : 0;
    screen.section(&DialogueFont, dialogueSpacing, 2,
                   {text(txtOptLangName, lang), text(txtAllGatesNowOpen, lang),
                    formatted(txtCreatureCaptured, lang, 12, 345), text(txtFrCroxDesc, lang),
                    formatted(txtMinesweeperRemaining, lang, 7, 0), text(txtTaskExploreDarkCaveDesc1, lang)});
    screen.section(&SmallFont, smallSpacing, 100,
                   {text(txtMenuNewGame, lang), text(txtFrWilboDesc, lang), formatted(txtAccBestShot, lang, 87, 0),
                    text(txtPkDrillDesc, lang), text(txtQuitCaption, lang), text(txtTaskHerbsForWitchDescDeliver, lang),
                    text(txtCreditsThankYou, lang), text(txtRumbleWarning, lang)});
    const std::string name = std::string("language_") + shared::langs::code(lang);
    const auto result = harness::compareWithGolden(screen.picture(), std::string(TEXT_GOLDEN_DIR) + "/" + name + ".png",
                                                   TEXT_GOLDEN_FAILURE_DIR, name);
    EXPECT_TRUE(result.ok) << result.message;
}

INSTANTIATE_TEST_SUITE_P(Text, LanguageScreen, ::testing::Values(0, 1, 2, 3, 4, 5, 6, 7));
