// The line and the catch widgets on the fake host: the line's colour at
// rest, in an even tug and on its way back, its start on the screen's top
// edge with the camera deep under the pier, the ripple only with the hook
// under the surface, a level line; the card's plain prize beside the
// banner's bonus, the species counter (and its Arabic order), the banner
// closing an open dialogue, and the sign's percentages.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "drune/fonts.h"
#include "drune/labels.h"
#include "drune/translations/translations.h"
#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "korri/kit/pal_manager.h"
#include "minigames/fishinggame/fishing_card.h"
#include "minigames/fishinggame/fishing_deduver.h"
#include "minigames/fishinggame/fishing_display_box.h"
#include "minigames/fishinggame/fishing_hook.h"
#include "minigames/fishinggame/fishing_line.h"
#include "minigames/fishinggame/fishing_new_fish_banner.h"
#include "minigames/fishinggame/fishing_nice_catch_label.h"
#include "minigames/fishinggame/fishing_progress_label.h"
#include "minigames/fishinggame/fishing_widget_statbox.h"
#include "pond_fixture.h"
#include "savedata.h"
#include "systems/overlay.h"

namespace fishingtest {
namespace {

namespace line = fishing::fishing_line;
namespace card = fishing::fishing_card;
namespace banner = fishing::fishing_new_fish_banner;
namespace counter = fishing::fishing_widget_statbox;
namespace progress = fishing::fishing_progress_label;
namespace camera = drune::systems::camera;
namespace objs = drune::objs;
using drune::types::Vec2i;

// Fixture for the line, which runs from the angler's rod to the hook. Both are therefore set up
// before it, and they are destroyed after it, in reverse order.
class Line : public Pond {
protected:
    void SetUp() override {
        Pond::SetUp();
        fishing::fishing_deduver::init(&g().deduver, {px(219), px(151)});
        fishing::fishing_hook::init(&g().hook, {px(182), px(130)});
        line::init(&l());
    }
    void TearDown() override {
        line::destroy(&l());
        fishing::fishing_hook::destroy(&g().hook);
        fishing::fishing_deduver::destroy(&g().deduver);
        Pond::TearDown();
    }
    fishing::FishingLine& l() { return g().line; }
    // Reads the line's entry in the palette buffer, not the red, green and blue fields, so a test
    // sees a new colour only after the update that writes it there.
    uint16_t colour() { return korri::kit::pal_manager::colorBuf[line::kLineColour]; }
    // Packs three channels of 0 to 31 into 15 bits with red lowest: rgb(24, 24, 28) is 24 + 768 +
    // 28672 = 29464.
    static uint16_t rgb(int r, int gr, int b) { return static_cast<uint16_t>(r | gr << 5 | b << 10); }
    // Counts the sprite entries used by one draw. The same call also draws the line into the
    // picture that pixelAt reads, so some tests call it for that alone and drop the result.
    int64_t spritesDrawn() {
        objs::objNum = objs::kObjCount;
        line::draw(&l());
        return objs::kObjCount - objs::objNum;
    }
};

TEST_F(Line, ItRestsGreyBlueShowsTheTensionAndDriftsBack) {
    EXPECT_EQ(colour(), rgb(24, 24, 28));
    g().state = fishing::fgFinale;
    struct Case {
        int32_t tug, finale;
        uint16_t want;
    } cases[] = {
        {1536, 1536, rgb(31, 31, 10)},  // even: yellow
        {2048, 1536, rgb(0, 31, 10)},   // far ahead: green
        {1024, 1536, rgb(31, 0, 10)},   // far behind: red
        {1792, 1536, rgb(16, 31, 10)},  // ahead by 256: t = 128
    };
    // One update must give the colour outright, with no drift in fgFinale. The lead of tugPower
    // over finaleStrength decides it: a lead of 512 takes all the red away, a lag of 512 all the
    // green, and a lead of 256 half of the red, 15.5 of 31, leaving 16.
    for (const Case& c : cases) {
        g().tugPower = c.tug;
        g().finaleStrength = c.finale;
        line::update(&l());
        EXPECT_EQ(colour(), c.want) << c.tug;
    }
    // Back toward rest a step a frame: from 0 the longest way is 24 frames.
    g().state = fishing::fgReelIn;
    // Each channel climbs by one a frame and waits at its goal, so red and green stop at 24 while
    // blue goes on to 28. With blue already there, as in the second run, the count falls to 24.
    l().red = l().green = l().blue = 0;
    int frames = 0;
    // The update comes before the comparison because the palette still holds the last tension
    // colour; the cap of 100 ends the loop if the rest colour is never reached.
    do {
        line::update(&l());
        ++frames;
    } while (colour() != rgb(24, 24, 28) && frames < 100);
    EXPECT_EQ(frames, 28);  // blue climbs to 28
    l().red = l().green = 0;
    l().blue = 28;
    frames = 0;
    do {
        line::update(&l());
        ++frames;
    } while (colour() != rgb(24, 24, 28) && frames < 100);
    EXPECT_EQ(frames, 24);
}

TEST_F(Line, DeepUnderThePierItStartsOnTheScreensTopEdge) {
    camera::cameraOffset = {60, 600};
    g().hook.pos = {px(150), px(700)};
    g().deduver.state = fishing::mwWait;
    const Vec2i r = line::getEndOfRod();
    ASSERT_LT(r.y, 0);
    // The line ends 5 px above the hook's position, here at (90, 95) on the screen once the camera
    // is taken off.
    const Vec2i h = {150 - 60, 700 - 5 - 600};
    // The share of the line above the screen, in 1/256, times its width gives the column where it
    // meets row 0. If the rod's end were at y = -95, the share would be 95 * 256 / 190 = 128, half
    // of the way across.
    const int32_t x0 = r.x + ((std::abs((r.y << 8) / (h.y - r.y)) * (h.x - r.x)) >> 8);
    spritesDrawn();
    EXPECT_EQ(line::pixelAt(x0, 0), 1);
    EXPECT_EQ(line::pixelAt(h.x, h.y), 1);
    // Nothing above where the line meets the top: the row holds one run.
    int lit = 0;
    // A line whose hidden part was pressed onto the top row would light a long stretch of it; a
    // proper cut leaves only the few pixels of the crossing.
    for (int x = 0; x < 320; ++x) lit += line::pixelAt(x, 0);
    EXPECT_GE(lit, 1);
    EXPECT_LE(lit, 3);
}

TEST_F(Line, TheRippleMarksTheCrossingOnlyWithTheHookUnderTheSurface) {
    camera::cameraOffset = {60, 100};
    g().deduver.state = fishing::mwWait;
    g().hook.pos = {px(150), px(200)};  // above the surface
    // The line itself takes no sprite entries, so the count is the ripple's alone.
    EXPECT_EQ(spritesDrawn(), 0);
    g().hook.pos = {px(150), px(280)};  // under it
    EXPECT_EQ(spritesDrawn(), 1);
}

TEST_F(Line, ALevelLineIsDrawnWithoutAClipOrARipple) {
    camera::cameraOffset = {60, 100};
    g().deduver.state = fishing::mwWait;
    const Vec2i r = line::getEndOfRod();
    // The extra 5 px cancel the gap above the hook, so both ends have the same y. The height
    // difference is then zero, and a clip or crossing that divided by it would fail; the pixel
    // checked below is halfway along the 40 px.
    g().hook.pos = {px(r.x + 60 - 40), px(r.y + 100 + 5)};
    EXPECT_EQ(spritesDrawn(), 0);
    EXPECT_EQ(line::pixelAt(r.x - 20, r.y), 1);
    // Wholly above the screen, a level line is not drawn.
    camera::cameraOffset = {60, 400};
    // The rod's end is given in screen coordinates, so it must be read again after the camera
    // moves.
    const Vec2i above = line::getEndOfRod();
    g().hook.pos = {px(above.x + 60 - 40), px(above.y + 400 + 5)};
    spritesDrawn();
    for (int x = 0; x < 320; ++x) ASSERT_EQ(line::pixelAt(x, 0), 0);
}

// Fixture for the widgets that announce a catch. One minnow sits in slot 0 and the hook's
// fishIndex names it, which is how the card, given no fish itself, can find what to show.
class Catch : public Pond {
protected:
    void SetUp() override {
        Pond::SetUp();
        // The save is global, so kinds caught in an earlier test would otherwise carry over into
        // the counter and the sign.
        savedata::sav.fishKindsCaught = 0;
        fishing::fishing_hook::init(&g().hook, {px(182), px(130)});
        fishing::fishing_display_box::init(&g().displayBox);
        card::init(&g().card);
        counter::init(&g().statBox);
        banner::init(&g().banner, 0);
        fishing::fishing_nice_catch_label::init(&g().niceCatchLabel);
        fishing::Fish& f = g().fish[g().fishCount++];
        fishing::fishing_fish::initFish(0, &f);  // a minnow: value 5
        g().hook.fishIndex = 0;
    }
    void TearDown() override {
        fishing::fishing_nice_catch_label::destroy(&g().niceCatchLabel);
        banner::destroy(&g().banner);
        counter::destroy(&g().statBox);
        card::destroy(&g().card);
        fishing::fishing_display_box::destroy(&g().displayBox);
        fishing::fishing_fish::destroy(&g().fish[0]);
        fishing::fishing_hook::destroy(&g().hook);
        // Runs after every test of this fixture, though only the sign's test creates the label, so
        // destroying it must be harmless when it was never made.
        progress::destroyFishingProgressLabel();
        Pond::TearDown();
    }
};

TEST_F(Catch, TheCardShowsThePlainValueAndTheBannerTheBonus) {
    card::show(&g().card);
    // The banner prints the amount it is handed, here 5 * 10, while the card works from the fish's
    // own value and must stay at 5.
    banner::show(&g().banner, fishing::fishKindValue[0] * 10);
    EXPECT_STREQ(g().card.prizeText, "5");
    EXPECT_STREQ(g().card.nameText, "Minnow");
    EXPECT_STREQ(g().banner.bonusText, "Bonus: 50");
    // Both slide to their places and back, ending hidden.
    for (int i = 0; i < 120; ++i) {
        card::update(&g().card);
        banner::update(&g().banner);
    }
    EXPECT_GE(g().card.x, px(3));
    EXPECT_GE(g().banner.y, px(7));
    card::hide(&g().card);
    banner::hide(&g().banner);
    // The two may finish in different frames, so both go on being updated until each is hidden, or
    // until 120 frames have passed.
    for (int i = 0; i < 120 && !(banner::isHidden(&g().banner) && g().card.state == fishing::fcHidden); ++i) {
        card::update(&g().card);
        banner::update(&g().banner);
    }
    EXPECT_TRUE(banner::isHidden(&g().banner));
    EXPECT_EQ(g().card.state, fishing::fcHidden);
    // A bank of -1 means that no palette bank is held any more once the widget is hidden.
    EXPECT_EQ(g().card.bank, -1);
    EXPECT_EQ(g().banner.rainbowBank, -1);
}

TEST_F(Catch, TheCounterReadsKindsCaughtOfTwelveCountFirstInEveryLanguage) {
    struct Case {
        uint16_t caught;
        uint8_t language;
        const char* text;
    } cases[] = {{0, 0, "0/12"}, {0xFFF, 0, "12/12"}, {0x5, 1, "2/12"}, {0x5, 6, "2/12"}, {0xFFF, 6, "12/12"}};
    // Each set bit of the mask is one kind: 0x5 has two bits set and reads 2/12, 0xFFF has all
    // twelve.
    for (const Case& c : cases) {
        savedata::sav.fishKindsCaught = c.caught;
        savedata::opts.language = c.language;
        counter::refreshCount(&g().statBox);
        EXPECT_STREQ(g().statBox.countText, c.text);
        // Laid out from right to left, the count and the total would change places, so the flag
        // must stay off in Arabic as well.
        EXPECT_FALSE(g().statBox.box.value.flags & drune::labels::kRightToLeft);
    }
}

TEST_F(Catch, TheBannerClosesAnOpenDialogue) {
    // The overlay state is set by hand, so only show can have closed it.
    systems::overlay::state.currentOverlay = systems::overlay::okDialogue;
    banner::show(&g().banner, 100);
    EXPECT_EQ(systems::overlay::state.currentOverlay, systems::overlay::okNone);
}

TEST_F(Catch, TheSignReadsAHundredPercentOnlyWithAllTwelve) {
    // Shares are rounded up: 1 of 12 is 8.33 and reads 9, 4 of 12 is 33.33 and reads 34. Eleven
    // kinds give 91.67, read as 92, so 100 is left to the full set.
    const int32_t want[13] = {0, 9, 17, 25, 34, 42, 50, 59, 67, 75, 84, 92, 100};
    for (int k = 0; k <= 12; ++k) EXPECT_EQ(progress::percentOf(k), want[k]) << k;
    progress::initFishingProgressLabel({147, 156});
    savedata::sav.fishKindsCaught = 0x7FF;
    // The text is made again only on a refresh, so each change of the mask needs one. 0x7FF has
    // eleven bits set.
    progress::refreshFishingProgressLabel();
    EXPECT_STREQ(progress::state.self->text, "92%");
    savedata::sav.fishKindsCaught = 0xFFF;
    progress::refreshFishingProgressLabel();
    EXPECT_STREQ(progress::state.self->text, "100%");
}

TEST_F(Catch, TheCatchTextsFitTheirPlacesInEveryLanguage) {
    struct Place {
        uint16_t text;
        const TFont* font;
        uint16_t sizeCode;
        int sprites;
    };
    const Place places[] = {
        {txtfishCard, &SmallFont, 4, 4},   {txtfishName, &SmallFont, 4, 3}, {txtfishPrize, &SmallFont, 4, 3},
        {txttotalSpecies, &SmallFont, 4, 4}, {txtnewFish, &DialogueFont, 8, 15}, {txtniceCatch, &DialogueFont, 8, 10},
    };
    for (uint8_t language = 0; language < 8; ++language) {
        savedata::opts.language = language;
        for (const Place& p : places) {
            drune::labels::Label l{};
            drune::labels::init(&l, 0, 0, p.sizeCode, p.sprites, drune::translations::getText(p.text), p.font, 1, 2, 0,
                                false);
            // The room is the number of sprites times the width of one sprite of that size code; a
            // longer translation would not fit its place.
            EXPECT_LE(l.textWidth, p.sprites * drune::labels::oamSizes[p.sizeCode].width)
                << int(language) << " " << drune::translations::getText(p.text);
            // Each label is destroyed before the next is made, so the many rounds of languages and
            // texts do not pile up sprite tiles.
            drune::labels::destroy(&l);
        }
        // Each name on one line of the card's name row (14 sprites of 8 x 16),
        // measured on a wider row: a row's own width would wrap it.
        for (int kind = 0; kind < fishing::kFishKindCount; ++kind) {
            drune::labels::Label l{};
            const char* name = drune::translations::getText(fishing::fishKindName[kind]);
            drune::labels::init(&l, 0, 0, 7, 4, name, &DialogueFont, 1, 2, 0, false);
            EXPECT_LE(int{l.textWidth}, 14 * 8) << int(language) << " " << name;
            drune::labels::destroy(&l);
        }
        // The bonus with the largest value.
        char bonus[32];
        std::snprintf(bonus, sizeof bonus, "%s %d", drune::translations::getText(txtfishBonus), 300);
        drune::labels::Label l{};
        drune::labels::init(&l, 0, 0, 4, 4, bonus, &SmallFont, 1, 2, 0, false);
        EXPECT_LE(l.textWidth, 64) << int(language) << " " << bonus;
        drune::labels::destroy(&l);
    }
}

}  // namespace
}  // namespace fishingtest
