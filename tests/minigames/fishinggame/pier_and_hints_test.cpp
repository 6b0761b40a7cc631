// The figures on the pier and the hints on the fake host: which way the
// angler faces, the close-in frames, the fall's quarter turns, the landing
// in the water, the shadow's six entries, the rod flying off, the colours
// of an unknown saved palette; the cast prompt's slide, the counted button
// hint, the arrows lit by the keys and the shoulder buttons, the cast
// prompt hiding the button hint, and the exit sign standing on the quay.
#include <gtest/gtest.h>

#include <algorithm>

#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "korri/kit/oam.h"
#include "korri/kit/obj_pal_banks.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/kit/pal_manager.h"
#include "fake_input.h"
#include "minigames/fishinggame/fishing_deduver.h"
#include "minigames/fishinggame/fishing_deduver_shadow.h"
#include "minigames/fishinggame/fishing_failure_rod.h"
#include "minigames/fishinggame/fishing_hook.h"
#include "minigames/fishinggame/fishing_map.h"
#include "minigames/fishinggame/fishing_yamo.h"
#include "pond_fixture.h"
#include "systems/playerpalettes.h"

namespace fishingtest {
namespace {

namespace angler = fishing::fishing_deduver;
namespace shadow = fishing::fishing_deduver_shadow;
namespace rod = fishing::fishing_failure_rod;
namespace tips = fishing::fishing_tooltips;
namespace prop = actors::prop;
namespace objs = drune::objs;

// Fixture for the angler on the pier, with the hook beside him because his facing and his fall
// depend on where it is. Hints is an alias of it, and LitArrows builds on it.
class Pier : public Pond {
protected:
    void SetUp() override {
        Pond::SetUp();
        angler::init(&d(), {px(219), px(151)});
        fishing::fishing_hook::init(&g().hook, {px(182), px(130)});
        hold({});
    }
    void TearDown() override {
        angler::destroy(&d());
        fishing::fishing_hook::destroy(&g().hook);
        Pond::TearDown();
    }
    fishing::FishingDeduver& d() { return g().deduver; }
    // The angler's picture looks left, towards the water, when unflipped, so the horizontal flip
    // bit means that he faces right.
    bool facingRight() { return d().sprite.attr1 & prop::kHFlip; }
    // Sprite entries written by `draw`.
    template <class F>
    static int64_t entries(F draw) {
        objs::objNum = objs::kObjCount;
        draw();
        return objs::kObjCount - objs::objNum;
    }
};

TEST_F(Pier, HeFacesTheWaterExceptInTheTugOfWarAndTheFall) {
    struct Case {
        uint8_t state;
        bool hookToTheRight, right;
    } cases[] = {
        {fishing::mwIdle, true, false},     {fishing::mwCast, true, false},    {fishing::mwWait, true, false},
        {fishing::mwCatch, true, false},    {fishing::mwInWater, true, false}, {fishing::mwFinale, true, true},
        {fishing::mwFinale, false, false},  {fishing::mwPulledIn, true, true}, {fishing::mwPulledIn, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.state));
        // Earlier cases can carry him away from his place, so both pos and home are put back
        // before the hook's side is compared with him.
        d().pos = d().home = {px(219), px(151)};
        angler::setState(&d(), c.state);
        // The hook is moved after setState, so the facing must be worked out in update from the
        // hook's present place.
        g().hook.pos.x = px(c.hookToTheRight ? 300 : 100);
        angler::update(&d());
        EXPECT_EQ(facingRight(), c.right);
    }
}

TEST_F(Pier, CloseToTheHookTheTugOfWarShowsTheCloseInFramesFacingTheWater) {
    angler::setState(&d(), fishing::mwFinale);
    struct Case {
        int32_t hookX;
        bool closeIn;
    } cases[] = {{219 + 29, true}, {219 - 29, true}, {219 + 31, false}, {219 - 31, false}};
    // The limit lies between 29 and 31 px on either side of him. Within it the frame shown is two
    // further on and he faces the water even with the hook on his right; beyond it he turns to the
    // hook.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hookX);
        g().hook.pos.x = px(c.hookX);
        angler::update(&d());
        const uint16_t plain = prop::graphicFrame(d().anim);
        EXPECT_EQ(angler::shownFrame(&d()), c.closeIn ? plain + 2 : plain);
        EXPECT_EQ(angler::facingRight(&d()), !c.closeIn && c.hookX > 219);
        objs::objNum = objs::kObjCount;
        angler::draw(&d());
        // Entries are handed out from the top of the table down, so the first one drawn is at
        // kObjCount - 1. This checks that draw agrees with facingRight.
        const uint32_t attr1 = korri::kit::oamMem()[objs::kObjCount - 1].attr1;
        EXPECT_EQ((attr1 & prop::kHFlip) != 0, !c.closeIn && c.hookX > 219);
    }
}

TEST_F(Pier, TheFallTurnsByQuarterTurnsTheOtherWayWhenFacingTheOtherWay) {
    struct Case {
        int32_t hookX;
        // spin counts quarter turns from 0 to 3. Turning forwards it goes 0, 1, 2, 3; turning
        // backwards the first step wraps from 0 to 3, then 2 and 1.
        int64_t turns[3];
    } cases[] = {{300, {1, 2, 3}}, {100, {3, 2, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hookX);
        d().pos = d().home = {px(219), px(151)};
        g().hook.pos.x = px(c.hookX);
        angler::setState(&d(), fishing::mwPulledIn);
        d().vel.y = -px(20);  // kept up long enough to turn a few times
        int64_t seen[3] = {}, n = 0, last = d().spin;
        for (int i = 0; i < 200 && n < 3; ++i) {
            // Any downward speed is cut to zero before each update, so he cannot reach the water
            // before three turns have been seen.
            d().vel.y = std::min(d().vel.y, 0);
            angler::update(&d());
            // Only a change of spin is recorded. The loop stops at three, which also keeps n
            // inside the array.
            if (d().spin != last) seen[n++] = last = d().spin;
        }
        ASSERT_EQ(n, 3);
        EXPECT_EQ(seen[0], c.turns[0]);
        EXPECT_EQ(seen[1], c.turns[1]);
        EXPECT_EQ(seen[2], c.turns[2]);
    }
}

TEST_F(Pier, FallingHeLandsInTheWaterWithABigSplash) {
    angler::setState(&d(), fishing::mwPulledIn);
    // 3 px a frame to the right, in 1/256 px.
    d().vel.x = 768;
    int frames = 0;
    while (d().state == fishing::mwPulledIn && frames < 200) {
        angler::update(&d());
        ++frames;
    }
    EXPECT_EQ(d().state, fishing::mwInWater);
    EXPECT_EQ(d().pos.y, px(angler::kInWaterY));
    ASSERT_EQ(fishing::fishing_fx::splashes->count, 1);
    EXPECT_EQ(fishing::fishing_fx::splashes->splashes[0].graphic, 280);
    // Turned while falling: one matrix in use; in the water, none.
    angler::setState(&d(), fishing::mwPulledIn);
    // objAffCount counts the rotation matrices in use; from zero, the value after draw is what the
    // angler alone took.
    objs::objAffCount = 0;
    angler::draw(&d());
    EXPECT_EQ(objs::objAffCount, 1);
}

TEST_F(Pier, TheShadowNeedsSixFreeEntriesAndAnAnglerOnThePier) {
    fishing::DeduverShadow s;
    shadow::init(&s);
    struct Case {
        // The shadow is drawn whole or not at all: with exactly 6 entries free it takes them all,
        // with 5 it writes none. In the fall and in the water nothing is drawn however many are
        // free.
        uint8_t state;
        int64_t free, written;
    } cases[] = {{fishing::mwIdle, 256, 6}, {fishing::mwWait, 6, 6}, {fishing::mwIdle, 5, 0},
                 {fishing::mwPulledIn, 256, 0}, {fishing::mwInWater, 256, 0}, {fishing::mwFinale, 256, 6}};
    for (const Case& c : cases) {
        d().state = c.state;
        // objNum is the number of entries still free, so writing it directly stands for a table
        // that other sprites have partly filled.
        objs::objNum = c.free;
        shadow::draw(s);
        EXPECT_EQ(c.free - objs::objNum, c.written) << int(c.state) << " " << c.free;
    }
    shadow::destroy(&s);
}

TEST_F(Pier, TheRodFliesOffSpinningTheWayItFlies) {
    struct Case {
        int32_t vx;
        bool flipped;
        int64_t firstTurn;
    } cases[] = {{768, true, 1}, {-768, false, 3}};
    for (const Case& c : cases) {
        fishing::FailureRod r;
        rod::init(&r);
        rod::activate(&r, {px(219), px(151)}, {c.vx, -1024});
        EXPECT_EQ((r.sprite.attr1 & prop::kHFlip) != 0, c.flipped);
        const int32_t x = r.pos.x;
        while (r.spin == 0) rod::update(&r);
        EXPECT_EQ(r.spin, c.firstTurn);
        EXPECT_EQ(r.pos.x > x, c.vx > 0);
        rod::deactivate(&r);
        EXPECT_EQ(r.active, 0);
    }
}

TEST_F(Pier, AnUnknownSavedPaletteDressesHimInTheFirst) {
    // The colours are loaded in init, so the angler made by the fixture has to go before the
    // unknown palette number can have an effect.
    angler::destroy(&d());
    savedata::sav.playerPalette = 999;
    angler::init(&d(), {px(219), px(151)});
    // The sprite palettes begin at kObjPalBase in the buffer, 16 colours to a bank, so this points
    // at the first colour of the bank that his sprite uses.
    const uint16_t* bank = korri::kit::pal_manager::colorBuf + korri::kit::pal_manager::kObjPalBase + prop::bankOf(d().sprite) * 16;
    EXPECT_TRUE(std::equal(bank, bank + 16, systems::playerpalettes::playerColours(0)));
    EXPECT_EQ(savedata::sav.playerPalette, 999);  // the save is left as it is
}

using Hints = Pier;

TEST_F(Hints, TheCastPromptSlidesInFrom390To286AndOutAgain) {
    EXPECT_EQ(tips::self->castX, px(390));
    tips::fishingToolTips_CastOverride(true);
    int32_t last = tips::self->castX;
    // 390 px is past the right edge of the 320 px screen, so the prompt starts out of sight. It
    // may only move left on the way in, and it must stop at 286 exactly, not swing past it.
    for (int i = 0; i < 200 && tips::self->castX != px(286); ++i) {
        tips::updateFishingToolTips();
        ASSERT_LE(tips::self->castX, last);
        last = tips::self->castX;
    }
    EXPECT_EQ(tips::self->castX, px(286));
    tips::fishingToolTips_CastOverride(false);
    for (int i = 0; i < 200; ++i) tips::updateFishingToolTips();
    EXPECT_EQ(tips::self->castX, px(390));
}

TEST_F(Hints, TheButtonHintCountsItsHolders) {
    EXPECT_FALSE(tips::buttonShown());
    tips::fishingToolTips_AcquireBtnA();
    tips::fishingToolTips_AcquireBtnA();
    // Two holders less one leaves one, so the hint stays; a plain on/off switch would already have
    // hidden it here.
    tips::fishingToolTips_ReleaseBtnA();
    EXPECT_TRUE(tips::buttonShown());
    tips::fishingToolTips_ReleaseBtnA();
    EXPECT_FALSE(tips::buttonShown());
    // The override shows the hint with no holder at all.
    tips::fishingToolTips_BtnAOverride(true);
    EXPECT_TRUE(tips::buttonShown());
}

TEST_F(Hints, TheCastPromptHidesTheButtonHint) {
    tips::fishingToolTips_BtnAOverride(true);
    const auto pressTile = [] { return prop::tileOf(tips::self->buttonPress); };
    const auto pressDrawn = [&] {
        objs::objNum = objs::kObjCount;
        tips::drawFishingToolTips();
        // Walks just the entries written by this draw, from objNum to the end of the table,
        // looking for the hint's tile number, so the answer rests on what was drawn and not on a
        // flag.
        for (int64_t e = objs::objNum; e < objs::kObjCount; ++e)
            if ((korri::kit::oamMem()[e].attr2 & prop::kTileMask) == static_cast<uint32_t>(pressTile())) return true;
        return false;
    };
    EXPECT_TRUE(pressDrawn());
    tips::fishingToolTips_CastOverride(true);
    // The hiding is checked after an update with the cast prompt on, while the button override is
    // still set.
    tips::updateFishingToolTips();
    EXPECT_FALSE(pressDrawn());
}

// The exit sign stands on the ground: under every column of its picture's
// lowest row lies the basin map's solid ground, and none of its picture
// stands over the ground (sunk into it). Read from what is drawn: the
// sign's entry, its picture in video memory, the map's tiles.
TEST_F(Hints, TheExitSignStandsOnTheQuay) {
    // With the camera at the origin, screen and map coordinates are the same, so the sign's pixels
    // can be compared with the map directly.
    drune::systems::camera::cameraOffset = {0, 0};
    tips::fishingToolTips_ExitPromptOverride(true);
    objs::objNum = objs::kObjCount;
    tips::drawFishingToolTips();
    const int tile = prop::tileOf(tips::self->exitSign);
    const OBJ_ATTR* sign = nullptr;
    for (int64_t e = objs::objNum; e < objs::kObjCount; ++e)
        if ((korri::kit::oamMem()[e].attr2 & prop::kTileMask) == static_cast<uint32_t>(tile)) sign = &korri::kit::oamMem()[e];
    ASSERT_NE(sign, nullptr) << "the exit sign was not drawn";
    // The position is in the upper 16 bits of each attribute word; the cast to int16_t keeps the
    // sign of a place left of or above the screen.
    const int x0 = static_cast<int16_t>(sign->attr1 >> 16), y0 = static_cast<int16_t>(sign->attr0 >> 16);
    // 32 x 32: four rows of four tiles, row by row.
    const auto signPixel = [&](int x, int y) {
        // A tile is 8 x 8 pixels of 4 bits, 4 bytes a row, with the left pixel of each pair in the
        // low half. Pixel (13, 10) is in tile 1 * 4 + 1 = 5, byte 2 * 4 + 2 = 10, high half.
        // Colour 0 is transparent.
        const uint8_t b = korri::kit::obj_tile_manager::objTileMem(tile + (y / 8) * 4 + x / 8)[(y % 8) * 4 + (x % 8) / 2];
        return ((x & 1) ? b >> 4 : b & 15) != 0;
    };
    namespace map = fishing::fishing_map;
    const auto ground = [](int x, int y) {
        // Beyond the map there is no ground, and the lookup below would read outside its arrays.
        if (x < 0 || y < 0 || x >= 8 * map::kWidth || y >= 8 * map::kHeight) return false;
        const uint32_t cell = map::cellMap()[(y / 8) * map::kWidth + x / 8];
        if (cell == 0) return false;
        // The low 26 bits of a cell hold the tile number, counted from kFirstTile; bits 26 and 27
        // mirror the tile across and down. Mirrored across, column 2 of a cell reads column 7 - 2
        // = 5 of its tile.
        const int64_t k = static_cast<int64_t>(cell & 0x3FFFFFF) - map::kFirstTile;
        const int px = (cell >> 26 & 1) ? 7 - x % 8 : x % 8, py = (cell >> 27 & 1) ? 7 - y % 8 : y % 8;
        const uint8_t b = map::tileSet()[k * 32 + py * 4 + px / 2];
        return ((px & 1) ? b >> 4 : b & 15) != 0;
    };
    int bottom = -1;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (signPixel(x, y)) {
                // Rows are visited from the top down, so the last one stored is the lowest row
                // with a visible pixel.
                bottom = y;
                EXPECT_FALSE(ground(x0 + x, y0 + y)) << "the sign is sunk into the ground at " << x0 + x << ", " << y0 + y;
            }
    // Stops the test here, since with bottom still -1 the loop below would read in front of the
    // picture.
    ASSERT_GE(bottom, 0) << "the sign's picture is empty";
    for (int x = 0; x < 32; ++x) {
        // Gaps in the lowest row need no support; under each visible pixel the map pixel directly
        // below must be solid.
        if (!signPixel(x, bottom)) continue;
        EXPECT_TRUE(ground(x0 + x, y0 + bottom + 1)) << "nothing under the sign at " << x0 + x << ", " << y0 + bottom + 1;
    }
}

// Adds a fake game controller and turns the small arrows on round a hook at (200, 100), so that
// every draw includes them.
class LitArrows : public Hints {
protected:
    void SetUp() override {
        Hints::SetUp();
        input.install(host);
        input.plug(0, "00000000000000000000000000000001");
        tips::fishingToolTips_AcquireSmallArrows();
        g().hook.pos = {px(200), px(100)};
    }
    // The tiles (counted from the set's first) of the four small arrows: up,
    // down, left, right.
    std::vector<int> arrows() {
        objs::objNum = objs::kObjCount;
        tips::drawFishingToolTips();
        std::vector<int> t;
        // Reads the first four entries drawn, from the top of the table down, so the arrows must
        // come before the other hints and in the order up, down, left, right.
        for (int64_t e = objs::kObjCount - 1; e >= objs::kObjCount - 4; --e)
            t.push_back(static_cast<int>(korri::kit::oamMem()[e].attr2 & prop::kTileMask) - prop::tileOf(tips::self->smallArrows));
        return t;
    }
    test::FakeInput input;
};

TEST_F(LitArrows, KeysAndShoulderButtonsLightTheirArrows) {
    // Each key is one bit of the mask, at the position given by its number.
    constexpr uint32_t none = 0, up = 1u << gameinput::gkUp, down = 1u << gameinput::gkDown,
                       left = 1u << gameinput::gkLeft, right = 1u << gameinput::gkRight;
    // A lit arrow uses the tile after its dark one: up goes from 2 to 3, down from 4 to 5, and
    // left and right share 0 and 1. The right shoulder button lights up and the left one lights
    // down, with no key held.
    struct Case {
        uint32_t keys;
        uint32_t buttons;
        std::vector<int> tiles;  // up, down, left, right
    } cases[] = {
        {none, 0, {2, 4, 0, 0}},
        {up, 0, {3, 4, 0, 0}},
        {none, 1u << hw::btnRightShoulder, {3, 4, 0, 0}},
        {none, 1u << hw::btnLeftShoulder, {2, 5, 0, 0}},
        {down, 0, {2, 5, 0, 0}},
        {left, 0, {2, 4, 1, 0}},
        {right, 0, {2, 4, 0, 1}},
    };
    for (const Case& c : cases) {
        // Keys and buttons are both written for each case, so nothing held in the case before
        // stays on.
        gameinput::controls[0].keysNow = c.keys;
        input.hold({}, {{0, c.buttons}});
        EXPECT_EQ(arrows(), c.tiles) << c.buttons;
    }
}

}  // namespace
}  // namespace fishingtest
