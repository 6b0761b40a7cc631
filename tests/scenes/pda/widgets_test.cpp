// The handheld menu's widgets in-process on a fake block: the timer's
// counting and digits, the stat box's slide, current record and drawing,
// and the app picker's list, selection, hop, scroll and clipping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drune/fonts.h"
#include "drune/objs.h"
#include "drune/translations/translations.h"
#include "gameinput.h"
#include "gameinput_icons.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "pda_fixture.h"
#include "savedata.h"
#include "scenes/pda/apps.h"
#include "scenes/pda/pdacommon.h"
#include "scenes/pda/sprite_parts.h"
#include "scenes/pda/widget_apppicker.h"
#include "scenes/pda/widget_statbox.h"
#include "scenes/pda/widget_timer.h"
#include "systems/uibuttons.h"
#include "systems/world.h"

namespace {

namespace timer = scenes::pda::widget_timer;
namespace statbox = scenes::pda::widget_statbox;
namespace picker = scenes::pda::widget_apppicker;
namespace g = korri::graphics;
using pdatest::PdaTest;

// ---------------------------------------------------------------- timer

std::string shown(const timer::Timer& t) {
    std::string s;
    // Digits run from the hundreds at index 0 to the units at index 2, so 60 seconds reads "060".
    // Adding to '0' gives a readable character only while a value is 0 to 9.
    for (const auto& d : t.digits) s += static_cast<char>('0' + d.value);
    return s;
}

using Timer = PdaTest;

// Sixty updates make a second. At the cap only the seconds hold: 59999 updates give 999 s and 59
// frames, and one more wraps the frames to 0 while the seconds stay at 999, so the frame count
// keeps cycling under fixed digits.
TEST_F(Timer, CountsFramesIntoSecondsAndHoldsAt999) {
    struct Case {
        int updates;
        const char* digits;
        int seconds, frames;
    };
    const Case cases[] = {
        {0, "000", 0, 0},      {59, "000", 0, 59},      {60, "001", 1, 0},      {61, "001", 1, 1},
        {3600, "060", 60, 0},  {59999, "999", 999, 59}, {60000, "999", 999, 0}, {60061, "999", 999, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.updates);
        // A fresh timer for each case, destroyed at the end of the pass, keeps counts and tiles
        // from carrying over into the next one.
        timer::Timer t;
        timer::initTimerWidget(10, 20, &t);
        for (int i = 0; i < c.updates; ++i) timer::update(&t);
        EXPECT_EQ(shown(t), c.digits);
        EXPECT_EQ(t.seconds, c.seconds);
        EXPECT_EQ(t.frames, c.frames);
        timer::destroy(&t);
    }
}

// The time splits into frames / 60, capped at 999, and frames % 60, which the cap leaves alone:
// 123456789 is 2057613 whole seconds and 9 frames, so it shows 999 with 9 frames. A negative time
// sets both parts to 0 instead of leaving a negative remainder.
TEST_F(Timer, SetTimeTakesFramesCapsAt999AndShowsZeroForNegativeTimes) {
    struct Case {
        int64_t frames;
        const char* digits;
        int seconds, frames_;
    };
    const Case cases[] = {
        {0, "000", 0, 0},          {59, "000", 0, 59},         {3599, "059", 59, 59}, {3600, "060", 60, 0},
        {59999, "999", 999, 59},   {60000, "999", 999, 0},     {123456789, "999", 999, 9},
        {-1, "000", 0, 0},         {-3600, "000", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        timer::Timer t;
        timer::initTimerWidget(0, 0, &t);
        timer::setTime(&t, c.frames);
        EXPECT_EQ(shown(t), c.digits);
        EXPECT_EQ(t.seconds, c.seconds);
        EXPECT_EQ(t.frames, c.frames_);
        timer::destroy(&t);
    }
    timer::Timer t;
    timer::initTimerWidget(0, 0, &t);
    timer::setTime(&t, uint16_t{65535});  // 1092 s: the unsigned form caps too
    EXPECT_EQ(shown(t), "999");
    timer::destroy(&t);
}

// Drawing copies a digit's tiles and clears its dirty flag; counting sets the flag again only
// where the value changed. The first draw is therefore needed before the flags can be checked, and
// the second before the new tiles can be.
TEST_F(Timer, DrawsThreeDigitsTenApartAndCopiesOnlyChangedOnes) {
    timer::Timer t;
    timer::initTimerWidget(100, 50, &t);
    const auto sprites = drawn([&] { timer::draw(&t); });
    ASSERT_EQ(sprites.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sprites[i].x, 100 + 10 * i);
        EXPECT_EQ(sprites[i].y, 50);
        EXPECT_TRUE(sameTiles(sprites[i].tile, g::gfxTimerDigits, 0));
    }
    // Sixty updates take the display from 000 to 001, so the units digit alone has something new
    // to copy.
    for (int i = 0; i < 60; ++i) timer::update(&t);
    EXPECT_FALSE(t.digits[0].dirty);
    EXPECT_FALSE(t.digits[1].dirty);
    EXPECT_TRUE(t.digits[2].dirty);
    drawn([&] { timer::draw(&t); });
    EXPECT_TRUE(sameTiles(scenes::pda::parts::tileOf(t.digits[2].obj), g::gfxTimerDigits, 1));
    EXPECT_TRUE(sameTiles(scenes::pda::parts::tileOf(t.digits[1].obj), g::gfxTimerDigits, 0));
    timer::destroy(&t);
}

// A digit is drawn while its x is from -16 to 319 and its y from -16 to 179, each digit being
// tested by itself. At x = -27 the digits stand at -27, -17 and -7, so one is left; at x = 300
// they stand at 300, 310 and 320, so the last is dropped.
TEST_F(Timer, DigitsPartlyOffScreenAreDrawnAndWhollyOffOnesAreNot) {
    struct Case {
        int x, y;
        int count;  // digits drawn
    };
    const Case cases[] = {
        {-16, 0, 3}, {-17, 0, 2}, {-27, 0, 1}, {-37, 0, 0}, {299, 0, 3}, {300, 0, 2},
        {0, -16, 3}, {0, -17, 0}, {0, 179, 3}, {0, 180, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        timer::Timer t;
        timer::initTimerWidget(c.x, c.y, &t);
        EXPECT_EQ(static_cast<int>(drawn([&] { timer::draw(&t); }).size()), c.count);
        EXPECT_FALSE(t.digits[0].dirty);  // copied whether shown or not
        timer::destroy(&t);
    }
}

TEST_F(Timer, DestroyGivesTheTilesAndPaletteUsersBack) {
    // Held by reference, so the checks below read the count as it is after each call and not a
    // copy taken before init.
    const auto& usage = g::palUsages[g::staticGfxData[g::gfxTimerDigits].paletteId];
    timer::Timer t;
    timer::initTimerWidget(0, 0, &t);
    // One timer counts as three users of the palette, the same number as its digits, and destroy
    // has to give all three back.
    EXPECT_EQ(g::palUsers(usage), 3);
    EXPECT_EQ(g::colourCountOf(g::staticGfxData[g::gfxTimerDigits]), 11);
    timer::destroy(&t);
    EXPECT_EQ(g::palUsers(usage), 0);
    timer::destroy(&t);  // a second destroy does nothing
    EXPECT_EQ(g::palUsers(usage), 0);
    EXPECT_EQ(freeTiles(), baseFree);
}

// ---------------------------------------------------------------- stat box

using Statbox = PdaTest;

// Positions are in 1/256 pixel. The way from hidden to shown is 35 * 256 = 8960, which 640 a frame
// covers in 14 frames and 896 in 10. Both divide it exactly, so the box lands on the target
// without a shorter last step.
TEST_F(Statbox, SlidesUpAtTwoAndAHalfPixelsOrThreeAndAHalfInTwoPlayerLevels) {
    for (bool twoPlayers : {false, true}) {
        SCOPED_TRACE(twoPlayers);
        systems::world::state.mpMode = twoPlayers;
        statbox::Statbox box{};
        // The last argument makes this record the current one. showStatbox and hideStatbox take no
        // record and act on the current one, so without it the box would stay where it is.
        statbox::init(&box, statbox::kHideX, statbox::kHideY, 0, true);
        statbox::showStatbox();
        int frames = 0;
        // The limit of 100 frames turns a box that never arrives into a failed count below instead
        // of an endless loop.
        while (box.y != statbox::kShowY && frames < 100) {
            statbox::update(&box);
            ++frames;
        }
        EXPECT_EQ(frames, twoPlayers ? 10 : 14);  // 35 pixels
        EXPECT_EQ(box.x, statbox::kShowX);
        statbox::hideStatbox();
        statbox::update(&box);
        // One update after hiding moves the box a single step back down, at the same speed it came
        // up with.
        EXPECT_EQ(box.y, statbox::kShowY + (twoPlayers ? 896 : 640));
        statbox::destroy(&box);
    }
}

// Follows curStatbox through two records: a is made current by init, b is not. Code that uses the
// pointer must allow for null after a destroy of either record, even while a is still alive.
TEST_F(Statbox, TheCurrentRecordIsClearedByAnyDestroyAndTakenBackOnResume) {
    statbox::Statbox a{}, b{};
    statbox::showStatbox();  // none current: nothing
    statbox::init(&a, statbox::kShowX, statbox::kShowY, 0, true);
    statbox::init(&b, 0, 0, 1, false);
    EXPECT_EQ(statbox::curStatbox, &a);
    statbox::hideStatbox();
    EXPECT_EQ(a.targetY, statbox::kHideY);
    // b keeps the target its init gave it, since hiding reaches the current record alone.
    EXPECT_EQ(b.targetY, 0);
    statbox::destroy(&b);  // another record's destroy clears it too
    EXPECT_EQ(statbox::curStatbox, nullptr);
    statbox::resume(&b);  // not current: stays clear
    EXPECT_EQ(statbox::curStatbox, nullptr);
    statbox::suspend(&a);
    statbox::resume(&a);
    // a becomes current again although curStatbox was already null when a was suspended, so resume
    // can't be relying on the pointer to know whose turn it is.
    EXPECT_EQ(statbox::curStatbox, &a);
    EXPECT_EQ(a.targetY, statbox::kHideY);  // position and target kept
    statbox::destroy(&a);
    // b was destroyed above already; this second call must not take its palette users off again,
    // or the count below would not come out at 0.
    statbox::destroy(&b);
    EXPECT_EQ(g::palUsers(g::palUsages[g::staticGfxData[g::gfxStatbox].paletteId]), 0);
    EXPECT_EQ(freeTiles(), baseFree);
}

// The kind picks the icon's frame and also what goes with it: 0 has the box and the key hint, 1
// the box without the hint, 2 neither. Icon and labels are drawn for all three.
TEST_F(Statbox, DrawsBoxIconLabelsAndTheKeyHintAndNothingWhenHidden) {
    struct Case {
        uint16_t kind;
        bool boxShown;
        bool hint;
    };
    for (const Case c : {Case{0, true, true}, Case{1, true, false}, Case{2, false, false}}) {
        SCOPED_TRACE(c.kind);
        statbox::Statbox box{};
        statbox::init(&box, statbox::kShowX, statbox::kShowY, c.kind, true);
        drune::labels::put(&box.caption, "items:");
        drune::labels::put(&box.value, "12");
        statbox::update(&box);
        const auto sprites = drawn([&] { statbox::draw(&box); });
        // Stops the test here if sprites are missing, because the lines below index the first two.
        ASSERT_GE(sprites.size(), 2u);
        // For kind 2 the box sprite is still issued but marked hidden, so the icon stays at index
        // 1 and the total stays at 14 for every kind.
        EXPECT_EQ(sprites[0].hidden, !c.boxShown);
        EXPECT_EQ(sprites[0].x, 223);
        EXPECT_EQ(sprites[0].y, 145);
        EXPECT_EQ(sprites[1].x, 223 + 63);
        EXPECT_EQ(sprites[1].y, 146);
        EXPECT_TRUE(sameTiles(sprites[1].tile, g::gfxStatboxIcon, c.kind));
        EXPECT_EQ(sprites.size(), 2u + 4 + 8);  // and the two labels
        EXPECT_EQ(systems::uibuttons::iconCount, c.hint ? 1 : 0);
        if (c.hint) {
            const UiButtonIcon& icon = systems::uibuttons::iconObjs[0];
            // The upper 16 bits of attr1 hold x and those of attr0 hold y. The cast to int16_t
            // keeps positions left of or above the screen negative.
            EXPECT_EQ(static_cast<int16_t>(icon.attr1 >> 16), 223 + 77);
            EXPECT_EQ(static_cast<int16_t>(icon.attr0 >> 16), 145 + 18);
        }
        statbox::destroy(&box);
    }
    // A box at its hiding place issues no sprites at all, unlike kind 2 above, whose hidden box
    // still takes an entry.
    statbox::Statbox box{};
    statbox::init(&box, statbox::kHideX, statbox::kHideY, 0, true);
    EXPECT_TRUE(drawn([&] { statbox::draw(&box); }).empty());
    statbox::destroy(&box);
}

TEST_F(Statbox, TheAppsCaptionsFitBeforeTheIconInEveryLanguage) {
    const uint16_t captions[] = {txtAppFriendcardsStat, txtAppInventoryStat, txtAppMinesweeperStat,
                                 txtAppMediaPlayerStat, txtAppRoomMapStat,   txtAppTasksStat,
                                 txtAppNewAppStat,      txtAppScorecardsStat};
    for (uint8_t language = 0; language < 8; ++language) {
        setLanguage(language);
        for (uint16_t id : captions) {
            const char* text = drune::translations::getText(id);
            statbox::Statbox box{};
            statbox::init(&box, statbox::kShowX, statbox::kShowY, 0, true);
            drune::labels::put(&box.caption, text);
            // A missing or empty text would pass the width limit below, so it is ruled out first.
            EXPECT_GT(box.caption.textWidth, 0) << int{language} << " " << id;
            EXPECT_LE(box.caption.textWidth, 52) << int{language} << " " << text;  // from x + 10 to the icon at x + 63
            statbox::destroy(&box);
        }
    }
    // The language is shared state; putting it back keeps later tests from running in the last
    // language tried.
    setLanguage(0);
}

// With the box at (100, 50) the caption starts at 100 + 10 = 110, or at 100 - 4 = 96 when
// mirrored. The value doesn't mirror: its centre is 100 + 40 + 4 = 144 in both languages, and its
// left edge follows from half its width.
TEST_F(Statbox, LabelsSitInTheBoxAndMirrorInArabic) {
    for (uint8_t language : {0, 6}) {
        SCOPED_TRACE(int{language});
        setLanguage(language);
        statbox::Statbox box{};
        statbox::init(&box, 100 * 256, 50 * 256, 0, true);
        drune::labels::put(&box.value, "7");
        box.valueOffset = 4;
        statbox::update(&box);
        EXPECT_EQ(static_cast<int16_t>(box.caption.attr1 >> 16), language == 6 ? 96 : 110);
        EXPECT_EQ(static_cast<int16_t>(box.caption.attr0 >> 16), 54);  // a row under the band's lit edge
        EXPECT_EQ(static_cast<int16_t>(box.value.attr0 >> 16), 64);
        EXPECT_EQ(drune::labels::left(&box.value), 144 - box.value.textWidth / 2);  // centred on x + 40 + offset
        statbox::destroy(&box);
    }
    setLanguage(0);
}

// ---------------------------------------------------------------- picker

using Picker = PdaTest;

std::vector<uint8_t> kindsOf(const picker::AppPicker& p) {
    std::vector<uint8_t> out;
    // Only the first count entries of icons belong to the row; the order read here is the order on
    // screen.
    for (int i = 0; i < p.count; ++i) out.push_back(p.icons[i].kind);
    return out;
}

// Settings, map, inventory and tasks are listed even with nothing granted. Friend cards need a
// friend and no granted bit, and slot in third. Score cards need both bit 7 and a game played: a
// new game's 0x02CE has bits 1, 2, 3, 6, 7 and 9, so bit 7 alone adds nothing there.
TEST_F(Picker, ListsTheOwnedAppsInItsOrder) {
    using namespace scenes::pda;
    struct Case {
        const char* name;
        uint8_t friends;
        uint16_t granted;
        bool minigamePlayed;
        std::vector<uint8_t> kinds;
    };
    const Case cases[] = {
        {"nothing granted", 0, 0, false, {pakSettings, pakRoomMap, pakInventory, pakTasks}},
        {"a friend", 1, 0, false, {pakSettings, pakRoomMap, pakFriendCards, pakInventory, pakTasks}},
        {"new game", 0, 0x02CE, false, {pakSettings, pakRoomMap, pakInventory, pakTasks}},
        {"sweep and music", 0, 1 << 4 | 1 << 5, false,
         {pakSettings, pakRoomMap, pakInventory, pakTasks, pakMinesweeper, pakMediaPlayer}},
        {"scores without a game", 3, 1 << 7, false, {pakSettings, pakRoomMap, pakFriendCards, pakInventory, pakTasks}},
        {"scores and a game", 0, 1 << 7, true, {pakSettings, pakRoomMap, pakInventory, pakTasks, pakScorecards}},
        {"a game without scores", 0, 0, true, {pakSettings, pakRoomMap, pakInventory, pakTasks}},
        {"everything", 1, 0x03FE, true,
         {pakSettings, pakRoomMap, pakFriendCards, pakInventory, pakTasks, pakMinesweeper, pakMediaPlayer,
          pakScorecards}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        savedata::reset(false);
        savedata::sav.friendCount = c.friends;
        savedata::sav.appsGranted = c.granted;
        savedata::sav.minesweeperWins = c.minigamePlayed;
        picker::AppPicker p{};
        picker::init(&p, 256, 156 * 256, pakSettings);
        EXPECT_EQ(kindsOf(p), c.kinds);
        picker::destroy(&p);
    }
}

// With one friend the row is settings, map, friend cards, inventory, tasks, so inventory is index
// 3. An app that isn't in the row falls back to index 0 instead of failing.
TEST_F(Picker, SelectsTheRequestedAppOrTheFirstIcon) {
    using namespace scenes::pda;
    savedata::sav.friendCount = 1;
    struct Case {
        uint8_t requested;
        int selected;
    };
    for (const Case c : {Case{pakInventory, 3}, Case{pakFriendCards, 2}, Case{pakMediaPlayer, 0}, Case{pakNone, 0},
                         Case{pakNewApp, 0}, Case{pakTasks, 4}}) {
        SCOPED_TRACE(int{c.requested});
        picker::AppPicker p{};
        picker::init(&p, 256, 156 * 256, c.requested);
        EXPECT_EQ(p.selected, c.selected);
        picker::destroy(&p);
    }
}

// The icon keeps the kind it was listed under; picker::kind works out what it runs as from
// appsInstalled at the time of the call. Name and picture follow that result, so code that acts on
// an icon should ask picker::kind and not read the field.
TEST_F(Picker, AGrantedAppNotInstalledRunsAsTheNewApp) {
    using namespace scenes::pda;
    savedata::sav.appsGranted = 1 << pakMediaPlayer;
    savedata::sav.appsInstalled = 0x024E;  // a new game's: no media player
    picker::AppPicker p{};
    picker::init(&p, 256, 156 * 256, pakMediaPlayer);
    ASSERT_EQ(p.icons[p.selected].kind, pakMediaPlayer);
    EXPECT_EQ(picker::kind(&p.icons[p.selected]), pakNewApp);
    EXPECT_STREQ(p.label.text, "new!");
    picker::update(&p);
    const auto sprites = drawn([&] { picker::draw(&p); });
    // Frame 6 of the big icons is the new app's. A 32 by 32 picture at 4 bits a pixel takes 512
    // bytes, hence the offset.
    EXPECT_TRUE(sameImage(scenes::pda::parts::tileOf(p.bigIcon), g::gfxAppIcons, 6 * 512, 512, p.icons[p.selected]));
    savedata::sav.appsInstalled |= 1 << pakMediaPlayer;
    // Installing changes the save data alone; this call rebuilds the label's text from it.
    picker::updatePickerLabelText(&p);
    EXPECT_STREQ(p.label.text, "music");
    picker::destroy(&p);
}

TEST_F(Picker, MovesStopAtTheEndsWithTheRefusalSoundAndNewIconsHop) {
    using namespace scenes::pda;
    picker::AppPicker p{};
    picker::init(&p, 256, 156 * 256, pakSettings);
    // Empties the record of sounds, so that the refusal below is the only one found.
    audio->take();
    EXPECT_FALSE(picker::selectPrevIcon(&p));
    EXPECT_EQ(p.selected, 0);
    EXPECT_EQ(effects(), std::vector<int>{73});
    EXPECT_STREQ(p.label.text, "config");
    EXPECT_TRUE(picker::selectNextIcon(&p));
    EXPECT_EQ(p.selected, 1);
    EXPECT_STREQ(p.label.text, "map");
    EXPECT_EQ(p.icons[1].yVelocity, -256);
    EXPECT_TRUE(effects().empty());
    // The hop: up at 256, gravity 76 a frame, falling back onto the row.
    const int32_t offsets[] = {-256, -436, -540, -568, -520, -396, -196, 0, 0};
    for (int32_t expected : offsets) {
        picker::update(&p);
        EXPECT_EQ(p.icons[1].yOffset, expected);
    }
    // Landing doesn't reset the velocity: nine updates give -256 + 9 * 76 = 428. It goes on
    // growing at rest, through 504, until the limit stops 580 at 512.
    EXPECT_EQ(p.icons[1].yVelocity, 428);
    for (int i = 0; i < 2; ++i) picker::update(&p);
    EXPECT_EQ(p.icons[1].yVelocity, 512);  // at most 512
    // Two more moves reach index 3, the last of the four icons, so that the next one is refused.
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(picker::selectNextIcon(&p));
    soundFramesPass();
    EXPECT_FALSE(picker::selectNextIcon(&p));
    EXPECT_EQ(p.selected, 3);
    EXPECT_EQ(effects(), std::vector<int>{73});
    picker::destroy(&p);
}

// Moving on one icon shifts the target by 22 * 256 * 166 / 256 = 3652, about 14 pixels, less than
// the 22 between icons, so the selection also travels across the band. The target goes from 8300
// to 4648.
TEST_F(Picker, ScrollEasesAnEighthOfTheWayAndIconsLineUpFromIt) {
    savedata::sav.friendCount = 1;
    savedata::sav.appsGranted = 0x03FE;
    savedata::sav.minesweeperWins = 1;
    picker::AppPicker p{};
    picker::init(&p, 256, 156 * 256, scenes::pda::pakSettings);
    EXPECT_EQ(p.scroll, (12800 * 166) >> 8);  // at the target from the start
    picker::selectNextIcon(&p);
    const int32_t target = ((12800 - 5632) * 166) >> 8;
    int32_t scroll = p.scroll;
    for (int f = 0; f < 5; ++f) {
        // Worked out apart from the picker, with the same rounding: the first step is (-3652 * 32)
        // >> 8 = -457, as the shift rounds down, which leaves 7843.
        scroll += ((target - scroll) * 32) >> 8;
        picker::update(&p);
        EXPECT_EQ(p.scroll, scroll);
    }
    for (int i = 0; i < p.count; ++i) {
        const bool selected = i == p.selected;
        // Looked up by the kind the icon runs as, since a granted app that isn't installed takes
        // the new app's nudge.
        const auto& app = scenes::pda::apps[picker::kind(&p.icons[i])];
        EXPECT_EQ(p.icons[i].x, (p.scroll >> 8) + 1 + 24 + 22 * i + (selected ? app.selectedXNudge : 0)) << i;
    }
    picker::destroy(&p);
}

TEST_F(Picker, IconsLeavingTheBandAreCutAtItsEdges) {
    savedata::sav.friendCount = 1;
    savedata::sav.appsGranted = 0x03FE;
    // With everything installed each icon shows its own picture and not the new app's.
    savedata::sav.appsInstalled = 0x03FE;
    savedata::sav.minesweeperWins = 1;
    picker::AppPicker p{};
    picker::init(&p, 256, 156 * 256, scenes::pda::pakScorecards);  // the last icon: the row scrolled left
    for (int i = 0; i < 60; ++i) picker::update(&p);
    drawn([&] { picker::draw(&p); });
    int cut = 0;
    for (int i = 0; i < p.count; ++i) {
        const auto& icon = p.icons[i];
        const int size = i == p.selected ? 32 : 16;
        // The selected icon is shown by the separate big sprite, so its own small obj is not the
        // one to inspect.
        const int tile = scenes::pda::parts::tileOf(i == p.selected ? p.bigIcon : icon.obj);
        // An icon's x is its centre, for both sizes.
        const int left = icon.x - size / 2;
        // Every column outside the band from x 25 to 124 is empty; inside,
        // the icon's own pixels are kept.
        for (int col = 0; col < size; ++col) {
            const int screen = left + col;
            const bool inBand = screen >= 1 + 24 && screen < 1 + 124;
            if (!inBand) { EXPECT_TRUE(columnEmpty(tile, size, col)) << "icon " << i << " column " << col; }
            cut += !inBand;
        }
        const uint32_t frameBytes = size == 32 ? 512 : 128;
        const uint16_t gfx = size == 32 ? g::gfxAppIcons : g::gfxAppIconsSmall;
        const uint64_t image = scenes::pda::apps[picker::kind(&icon)].icon;
        EXPECT_TRUE(sameImage(tile, gfx, static_cast<uint32_t>(image) * frameBytes, frameBytes, icon)) << i;
    }
    // A small icon has 16 columns, so a higher count takes the big icon or more than one icon
    // reaching outside the band.
    EXPECT_GT(cut, 16);  // at least one icon is cut
    picker::destroy(&p);
}

TEST_F(Picker, DrawsNothingAtItsHiddenPlaceAndFreesEverythingOnDestroy) {
    picker::AppPicker p{};
    picker::init(&p, 256, 196 * 256, scenes::pda::pakSettings);
    scenes::pda::pdacommon::hideAppPicker();
    picker::update(&p);
    EXPECT_TRUE(drawn([&] { picker::draw(&p); }).empty());
    scenes::pda::pdacommon::showAppPicker();
    for (int i = 0; i < 16; ++i) picker::update(&p);
    // Showing moves the picker up 640 a frame, or 2.5 pixels: 16 frames make 40 pixels, from 196
    // to 156, where the other tests place it.
    EXPECT_EQ(p.y, 196 * 256 - 16 * 640);
    EXPECT_FALSE(drawn([&] { picker::draw(&p); }).empty());
    picker::destroy(&p);
    // Destroying twice must not release anything twice; the palette and tile counts below would
    // show it.
    picker::destroy(&p);
    for (uint16_t gfx : {g::gfxAppIcons, g::gfxPickerEnds, g::gfxPickerStrip})
        EXPECT_EQ(g::palUsers(g::palUsages[g::staticGfxData[gfx].paletteId]), 0) << gfx;
    EXPECT_EQ(freeTiles(), baseFree);
}

// The look icon's offset from the picker at (1, 156) depends on the button together with the
// controller's icon set: the back button sits at 7 with sets 0 and 3 but at 8 with set 1. The
// keyboard case keeps 7 even with set 1. The charge icon keeps its x but shares the look icon's y.
TEST_F(Picker, TheLookKeyIconMovesForSomeControllersButtons) {
    struct Case {
        bool gamepad;
        uint8_t iconset;
        hw::GamepadButton look;
        int dx, dy;
    };
    const Case cases[] = {
        {false, 1, hw::btnBack, 7, -1},          {true, 0, hw::btnBack, 7, -1},
        {true, 1, hw::btnBack, 8, -1},           {true, 5, hw::btnStart, 8, -1},
        {true, 1, hw::btnLeftShoulder, 8, -1},   {true, 1, hw::btnLeftTrigger, 7, -1},
        {true, 2, hw::btnRightShoulder, 7, 0},   {true, 6, hw::btnLeftTrigger, 7, 0},
        {true, 2, hw::btnA, 7, -1},              {true, 3, hw::btnBack, 7, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gamepad << " set " << int{c.iconset} << " button " << int{c.look});
        useGamepad(c.gamepad);
        // A single controller is listed, so its icon set is the one the picker finds. Set and
        // binding are in place before init, update and draw run.
        gameinput::gamepadInfos = {{"", c.iconset}};
        gameinput::controls[0].bindings[gameinput::gkLook].button = c.look;
        picker::AppPicker p{};
        picker::init(&p, 256, 156 * 256, scenes::pda::pakSettings);
        picker::update(&p);
        drawn([&] { picker::draw(&p); });
        ASSERT_EQ(systems::uibuttons::iconCount, 2);
        const UiButtonIcon& look = systems::uibuttons::iconObjs[0];
        const UiButtonIcon& charge = systems::uibuttons::iconObjs[1];
        EXPECT_EQ(static_cast<int16_t>(look.attr1 >> 16), 1 + c.dx);
        EXPECT_EQ(static_cast<int16_t>(look.attr0 >> 16), 156 + c.dy);
        EXPECT_EQ(static_cast<int16_t>(charge.attr1 >> 16), 1 + 126);
        EXPECT_EQ(static_cast<int16_t>(charge.attr0 >> 16), 156 + c.dy);
        picker::destroy(&p);
    }
    useGamepad(false);
}

TEST_F(Picker, EveryAppNameFitsThePlateInEveryLanguage) {
    for (uint8_t language = 0; language < 8; ++language) {
        setLanguage(language);
        // Starts at 1, leaving entry 0 of the table out of the check.
        for (int kind = 1; kind < scenes::pda::kAppCount; ++kind) {
            const char* text = drune::translations::getText(static_cast<uint16_t>(scenes::pda::apps[kind].label));
            EXPECT_GT(std::string(text).size(), 0u) << int{language} << " " << kind;
            drune::labels::Label l{};
            // The label is laid out with the small font, and right to left for language 6 alone,
            // so the width measured is that of the text as laid out in each language.
            drune::labels::init(&l, 0, 0, 4, 4, text, &SmallFont, 3, 2, 0, language == 6);
            EXPECT_LE(l.textWidth, 60) << int{language} << " " << kind << " " << text;  // 64 wide, kept off the edges
            drune::labels::destroy(&l);
        }
    }
    setLanguage(0);
}

}  // namespace
