// The world map through the headless harness with scripted keys, as a
// player sees it: the map fading in with the panel, the cursor moving over
// planets with different strips, emblems, badges and friend counters, the
// pathways by what is known and reachable, travel (the panel sliding out,
// the fade, the level); the fishing basin's stand-in; a story's showcase
// (reveal with glow, the camera at its clamp, the ship, the city's fade);
// the arrest over the lower city; and the prison escape. Golden pictures
// at chosen frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "game_folder.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace {

using harness::KeyStep;

constexpr uint32_t kState = 0x300, kCursor = 0x302, kScene = 0x304, kCameraX = 0x306, kStep = 0x308;
constexpr uint16_t kNavigating = 3, kWaiting = 4;
constexpr uint16_t kMap = 1, kLevel = 2, kFishing = 3;
constexpr uint16_t kRight = hw::keyRight, kLeft = hw::keyLeft, kUp = hw::keyUp, kDown = hw::keyDown, kA = hw::keyA;

struct MapRun {
    harness::Session session{PROBE_MODULE};
    uint16_t reg(uint32_t offset) { return session.block().reg16(offset); }
};

// Travel: from the junk planet up to the dune planet, back and on to the
// outpost, down to the jungle and right to the temples, then confirm.
const std::vector<KeyStep> kTravel = {
    {0, 0},
    {50, kUp}, {51, 0},      // junkyard -> Zandunia
    {80, kLeft}, {81, 0},    // -> outpost (three paths taken, a badge)
    {110, kDown}, {111, 0},  // -> jungle
    {140, kRight}, {141, 0}, // -> temples (prison and city seen, not reachable)
    {170, kDown}, {171, 0},  // -> music planet (one path)
    {200, kA}, {201, 0},     // travel
};
const storyboard::Shot kTravelShots[] = {
    {12, "nav_fading_in"},         // the map fades in on the junk planet
    {45, "nav_junkyard"},          // the panel up: junk planet, friends, TRAVEL
    {75, "nav_zandunia"},
    {105, "nav_outpost"},          // three emblems, a badge on the first, the hub badge
    {165, "nav_temples"},          // the paths to the prison and the city blank
    {195, "nav_music"},
    {210, "nav_panel_sliding_out"},
    {236, "nav_fading_out"},
};

TEST(NavigatorGolden, TravelFromThePanelToTheLevel) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    MapRun r;
    int compared = 0;
    bool waited = false;
    r.session.run(300, kTravel, [&](int frame) {
        compared += storyboard::takeShots(r.session.picture(), frame, kTravelShots, "NAV_STORYBOARD_DUMP", "travel");
        if (frame == 139) { EXPECT_EQ(r.reg(kCursor), 4); }
        if (frame == 199) {
            EXPECT_EQ(r.reg(kCursor), 7);
            EXPECT_EQ(r.reg(kState), kNavigating);
        }
        waited |= r.reg(kState) == kWaiting;
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(kTravelShots)));
    EXPECT_TRUE(waited);
    EXPECT_EQ(r.reg(kScene), kLevel);
    r.session.run(30);
    storyboard::Shot arrived[] = {{0, "nav_arrived"}};
    EXPECT_EQ(storyboard::takeShots(r.session.picture(), 0, arrived, "NAV_STORYBOARD_DUMP", "arrived"), 1);
}

TEST(NavigatorGolden, ArabicAndJapanesePanels) {
    struct Case {
        uint16_t key;
        const char* name;
    };
    const Case cases[] = {{hw::keyL, "nav_outpost_ja"}, {hw::keyR, "nav_outpost_ar"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::GameFolder folder(WENDLE_DIST_DIR);
        MapRun r;
        r.session.run(80, {{0, c.key}, {1, 0}, {50, kLeft}, {51, 0}});
        ASSERT_EQ(r.reg(kCursor), 1);
        storyboard::Shot shot[] = {{0, c.name}};
        EXPECT_EQ(storyboard::takeShots(r.session.picture(), 0, shot, "NAV_STORYBOARD_DUMP", c.name), 1);
    }
}

TEST(NavigatorGolden, TheFishingBasinOpensTheFishingGame) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    MapRun r;
    // Junkyard -> outpost -> jungle -> the basin below it, then travel.
    r.session.run(260, {{0, 0}, {50, kLeft}, {51, 0}, {60, kDown}, {61, 0}, {70, kDown}, {71, 0}, {90, kA}, {91, 0}});
    EXPECT_EQ(r.reg(kScene), kFishing);
    storyboard::Shot shot[] = {{0, "nav_fishing_game"}};
    EXPECT_EQ(storyboard::takeShots(r.session.picture(), 0, shot, "NAV_STORYBOARD_DUMP", "fishing"), 1);
}

TEST(NavigatorGolden, AStorysShowcase) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    MapRun r;
    const storyboard::Shot shots[] = {
        {60, "nav_showcase_reveal"},  // the new place blinks with the cursor, its pathway glows
        {150, "nav_showcase_clamp"},  // the camera leant right, stopped at its clamp
        {200, "nav_showcase_ship"},   // the ship on its way to the temples
        {290, "nav_showcase_city"},   // the floating city fading in
    };
    int compared = 0;
    int clampSeen = 0;
    r.session.run(380, {{0, hw::keySelect}, {1, 0}}, [&](int frame) {
        compared += storyboard::takeShots(r.session.picture(), frame, shots, "NAV_STORYBOARD_DUMP", "showcase");
        if (r.reg(kStep) == 2) clampSeen = std::max<int>(clampSeen, r.reg(kCameraX));
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(shots)));
    EXPECT_EQ(clampSeen, 400);
    EXPECT_EQ(r.reg(kStep), 6);
    EXPECT_NE(r.reg(kScene), kMap);  // back on the plain screen
}

TEST(NavigatorGolden, ThePrisonEscape) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    MapRun r;
    const storyboard::Shot shots[] = {
        {40, "nav_escape_prison"},   // over black: the ship on the prison, its caption
        {110, "nav_escape_flying"},  // on its way, away from the city: drawn
    };
    int compared = 0;
    r.session.run(320, {{0, hw::keyStart}, {1, 0}}, [&](int frame) {
        compared += storyboard::takeShots(r.session.picture(), frame, shots, "NAV_STORYBOARD_DUMP", "escape");
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(shots)));
    EXPECT_EQ(r.reg(kScene), kLevel);
}

TEST(NavigatorGolden, TheArrestOverTheLowerCity) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    MapRun r;
    r.session.run(40, {{0, hw::keyB}, {1, 0}});
    ASSERT_EQ(r.reg(kCursor), 10);
    // Travel at 60; the popup and the two lines wait for the confirm key,
    // tapped every 40 frames.
    std::vector<KeyStep> keys;
    for (int f = 60; f < 700; f += 40) keys.insert(keys.end(), {{f, kA}, {f + 1, 0}});
    const storyboard::Shot shots[] = {
        {85, "nav_arrest_cloak"},       // the cloaking device handed over
        {200, "nav_arrest_first_line"},
        {362, "nav_arrest_police_pop"},  // the first cruiser springs in, thin, tall and white
        {440, "nav_arrest_police"},      // three cruisers around the lower city
        {530, "nav_arrest_second_line"},
        {739, "nav_arrest_prison_day"},  // the first prison day's card
    };
    int compared = 0;
    r.session.run(700, keys, [&](int frame) {
        compared += storyboard::takeShots(r.session.picture(), frame, shots, "NAV_STORYBOARD_DUMP", "arrest");
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(shots)));
    EXPECT_EQ(r.reg(kScene), 4);  // the prison day
}

}  // namespace
