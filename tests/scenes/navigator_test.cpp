// The world map in-process through the game's frame: the cursor's moves and
// arrows, travel with the panel sliding out and the arrival flags, the two
// locations with scripts, the pathways by status and the glowing reveal, the
// camera's bias and clamp, the reveal queue's bound, the ship following the
// pathways, the showcase subscene and the prison escape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "drune/audio/groups.h"
#include "drune/audio/songs.h"
#include "drune/objs.h"
#include "drune/scenes.h"
#include "drune/systems/fader.h"
#include "booted_game_test.h"
#include "gameinput.h"
#include "korri/backgrounds/bgdata.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/block.h"
#include "korri/kit/oam.h"
#include "korri/kit/pal_manager.h"
#include "locations.h"
#include "output/scenes/levelscenes.h"
#include "savedata.h"
#include "scenes/fishing_game.h"
#include "scenes/navigator.h"
#include "scenes/navprisonescape.h"
#include "systems/playerinput.h"
#include "scenes/prison_day.h"
#include "systems/cutscene.h"
#include "systems/overlay/navpanel.h"
#include "systems/overlay/overlaycommon.h"
#include "drune/translations/translations.h"
#include "systems/world.h"
#include "wendle/main.h"

namespace {

// A scene that does nothing, for the map to open over as a subscene.
constexpr drune::scenes::SceneObj kBeneath = {.show = [] {}, .hide = [] {}, .update = [] {}, .draw = [] {}};

namespace nav = scenes::navigator;
namespace panel = systems::overlay::navpanel;
using savedata::sav;

// Location n takes bit n, so bits({1, 3, 4}) is 2 + 8 + 16 = 0x1A. A number must stay below 32,
// the width of the word.
constexpr uint32_t bits(std::initializer_list<int> locations) {
    uint32_t b = 0;
    for (int l : locations) b |= 1u << l;
    return b;
}
constexpr uint32_t kAll = 0xFFFE;  // locations 1..15

// The helpers read the running game and not a copy: nav::vars, the screen entries and the sprite
// table. nav::vars is null outside the map, so open() has to come before at(), banksOf() or
// arrowsOnScreen().
class Navigator : public test::BootedGameTest {
protected:
    // The map opened from play with these locations known and unlocked, the
    // cursor on `at`, and its fade-in over.
    void open(uint32_t known, uint32_t unlocked, uint8_t lunarPenStage, uint8_t at) {
        // The save is filled in before the scene is set, so the map starts up with these locations
        // and this stage.
        sav.knownLocations = known;
        sav.unlockedLocations = unlocked;
        sav.lunarPenStage = lunarPenStage;
        drune::scenes::setScene(&nav::Navigator);
        frame();
        ASSERT_NE(nav::vars, nullptr);
        nav::navSetCursor(at);
        // The limit keeps a map that never reaches nsNavigating from looping for ever; the
        // assertion below then reports it.
        for (int i = 0; i < 60 && nav::vars->state != nav::nsNavigating; ++i) frame();
        ASSERT_EQ(nav::vars->state, nav::nsNavigating);
    }
    static const drune::scenes::SceneObj* current() { return drune::scenes::currentScene; }
    static uint8_t at() { return nav::vars->cursorLocation; }
    // A screen block holds 0x400 entries of 16 bits, so this is the start of block 28.
    static const uint16_t* pathsLayer() { return korriGetSeMem() + 28 * 0x400; }
    static const uint16_t* pathsMap() { return korriBgMapData[korri::backgrounds::bgNavigatorPaths]; }
    // Finds the pathway whichever way round its ends are given. The result is -1 when the two are
    // not joined, and -1 must not go on to banksOf(), which uses it as an index.
    static int pathwayOf(uint8_t a, uint8_t b) {
        for (int k = 0; k < locations::kPathwayCount; ++k) {
            const auto& p = locations::pathwayData[k];
            if ((p.from == a && p.to == b) || (p.from == b && p.to == a)) return k;
        }
        return -1;
    }
    // Tells whether a pathway other than k also runs through the cell. Both first and last belong
    // to a pathway's run of cells.
    static bool sharedCell(int k, uint16_t idx) {
        for (int o = 0; o < locations::kPathwayCount; ++o) {
            if (o == k) continue;
            const auto& p = locations::pathwayData[o];
            for (int i = p.first; i <= p.last; ++i)
                if (locations::pathwaySeIndexes[i] == idx) return true;
        }
        return false;
    }
    // The banks the pathway's cells of its own show in (-1: blank).
    static std::set<int> banksOf(int k) {
        // A set, so that one comparison checks the whole pathway: {0} means that its own cells all
        // show in bank 0, and a mix such as {-1, 2} fails the test that expects one value.
        std::set<int> banks;
        const auto& p = locations::pathwayData[k];
        for (int i = p.first; i <= p.last; ++i) {
            const uint16_t idx = locations::pathwaySeIndexes[i];
            // A shared cell may be showing for the other pathway's sake, so it says nothing about
            // this one.
            if (sharedCell(k, idx)) continue;
            const uint16_t e = pathsLayer()[idx];
            // The low ten bits of a screen entry are the tile number, and tile 0 counts as blank
            // here.
            if ((e & 0x3FF) == 0) {
                banks.insert(-1);
            } else {
                // Tile and flips must be those of the source map. The top four bits are left out
                // of the comparison because the palette bank changes with the pathway's state.
                EXPECT_EQ(e & 0x0FFF, pathsMap()[idx] & 0x0FFF);
                banks.insert(e >> 12);
            }
        }
        return banks;
    }
    // The arrows drawn this frame: 'u', 'r', 'd', 'l' by tile and flips.
    static std::string arrowsOnScreen() {
        // The arrow tiles are found relative to the cursor's own: tile + 4 points sideways and
        // tile + 5 up or down.
        const int tile = nav::vars->cursor.attr2 & 0x7FF;
        std::string out;
        // Sprite entries are handed out from the end of the table downwards, so this frame's run
        // from objNumPrev to the end.
        for (int64_t i = drune::objs::objNumPrev; i < drune::objs::kObjCount; ++i) {
            const OBJ_ATTR& o = korri::kit::oamMem()[i];
            // Passes over hidden entries (mode bits 0x200) and anything but the smallest square
            // sprite, 8 by 8 pixels, which leaves the arrows' size.
            if ((o.attr0 & 0x300) == 0x200 || (o.attr1 >> 14 & 3) != 0 || (o.attr0 >> 14 & 3) != 0) continue;
            const int t = o.attr2 & 0x7FF;
            // Bits 12 and 13 of attribute 1 are the horizontal and vertical flips. One tile serves
            // two directions: flipped vertically, the up arrow counts as 'd'.
            const bool h = o.attr1 & (1u << 12), v = o.attr1 & (1u << 13);
            if (t == tile + 5) out += v ? 'd' : 'u';
            if (t == tile + 4) out += h ? 'l' : 'r';
        }
        // Sorted, so the result does not depend on the drawing order. Expected strings must
        // therefore be in alphabetical order, such as "dlru".
        std::sort(out.begin(), out.end());
        return out;
    }
};

// ---- the cursor

TEST_F(Navigator, CursorMovesOnlyToUnlockedNeighboursAndPassesOverThePrison) {
    // The stage decides about the prison, location 9: at 0 the cursor passes over it, at 1 it can
    // stop there. From 5, right gives 10 in the first case and 9 in the second.
    struct Case {
        const char* name;
        uint32_t unlocked;
        uint8_t stage;
        uint8_t from;
        uint16_t key;
        uint8_t to;
        const char* arrowsAfter;  // at the location reached
    };
    const Case cases[] = {
        {"right to an unlocked neighbour", kAll, 1, 1, hw::keyRight, 2, "lru"},
        {"right to a locked neighbour", bits({1, 3, 4}), 1, 1, hw::keyRight, 1, "du"},
        {"left with no neighbour", kAll, 1, 1, hw::keyLeft, 1, "dru"},
        {"down to the jungle", kAll, 1, 1, hw::keyDown, 4, "dlr"},
        {"right onto the prison once it is in the story", kAll, 1, 5, hw::keyRight, 9, "lr"},
        {"right over the prison before the story", kAll, 0, 5, hw::keyRight, 10, "dlr"},
        {"down onto the prison goes on to the left", kAll, 0, 10, hw::keyDown, 5, "dlru"},
        {"up to a location the cursor cannot leave", bits({2, 3}), 1, 2, hw::keyUp, 3, "r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh boot for each case, so that the cursor, the save and the panel of the one before
        // do not carry over.
        restartModules();
        wendle::boot();
        frame();
        open(kAll, c.unlocked, c.stage, c.from);
        press(c.key);
        // Eight frames outlast the glide of four, so the position and the arrows are read at rest.
        frames(8);
        EXPECT_EQ(at(), c.to);
        if (c.to != c.from) { EXPECT_EQ(panel::selectedLoc, c.to); }
        const auto p = locations::cursorPoint(c.to);
        // Positions are kept in 256ths of a pixel: a point at x = 100 is stored as 25600.
        EXPECT_EQ(nav::vars->cursorPos.x, p.x * 256);
        EXPECT_EQ(nav::vars->cursorPos.y, p.y * 256);
        EXPECT_EQ(arrowsOnScreen(), c.arrowsAfter);
    }
}

TEST_F(Navigator, HeldDirectionMovesOnceAndTheGlideTakesFourFrames) {
    open(kAll, kAll, 1, 1);
    frame(hw::keyDown);
    EXPECT_EQ(at(), 4);
    EXPECT_EQ(nav::vars->travelFrames, 4);
    // Location 4 has an unlocked neighbour below it (its arrows are "dlr" in the cases above), so
    // a repeating key would have moved the cursor on.
    frames(30, hw::keyDown);  // held: no repeat
    EXPECT_EQ(at(), 4);
}

// ---- travel

TEST_F(Navigator, ConfirmSlidesThePanelOutFadesAndStartsTheLevelWithTheArrivalFlags) {
    open(kAll, kAll, 1, 1);
    press(hw::keyRight);
    frames(6);
    confirm();
    EXPECT_TRUE(panel::navPanelAnimatingOut);
    // The jingle's module depends on the music style, so the expected one is looked up with the
    // style now in use.
    EXPECT_EQ(drune::audio::songState.currentJingleId, drune::audio::getData(drune::audio::bgmNavigatorSelect, drune::audio::musicStyleId).module);
    EXPECT_EQ(nav::vars->state, nav::nsWaiting);
    EXPECT_EQ(nav::vars->levelId, 6);
    const drune::scenes::SceneObj* level = output::scenes::scenesByLevelId[6];
    int frameCount = 0;
    while (current() != level && frameCount < 200) {
        frame();
        ++frameCount;
        // nav::vars goes away with the map, so it is tested before it is read. While it lasts, the
        // state must not fall back to nsNavigating, where the cursor could be moved again.
        if (nav::vars) {
            EXPECT_NE(nav::vars->state, nav::nsNavigating);
        }
    }
    ASSERT_EQ(current(), level);
    EXPECT_GT(frameCount, 60);  // 32 frames waiting, the fade, 32 frames black
    EXPECT_EQ(nav::vars, nullptr);
    EXPECT_EQ(systems::world::state.currentLevelId, 6);
}

TEST_F(Navigator, TheFishingBasinOpensTheFishingGame) {
    open(kAll, kAll, 1, 6);
    confirm();
    for (int i = 0; i < 200 && current() == &nav::Navigator; ++i) frame();
    EXPECT_EQ(current(), &scenes::fishing_game::FishingGame);
}

TEST_F(Navigator, TheLowerCityBeforeThePrisonStoryEndsInAnArrest) {
    open(kAll, kAll, 0, 10);
    confirm();
    EXPECT_EQ(nav::vars->state, nav::nsInSpecialScript);
    EXPECT_EQ(sav.lunarPenStage, 1);
    bool policeSeen = false, cloakWentOff = false;
    int i = 0;
    for (; i < 1500 && current() == &nav::Navigator; ++i) {
        // The popup and both lines wait for the confirm key.
        frame(0, i % 8 == 0);
        // The last pass can end with the map already gone.
        if (!nav::vars) continue;
        // Gathered over the whole run, since the police and the dropped cloak need only appear at
        // some point during the script.
        policeSeen |= nav::vars->policeActive;
        cloakWentOff |= nav::vars->ship.cloakOff;
    }
    EXPECT_EQ(current(), &scenes::prison_day::PrisonDay);
    EXPECT_TRUE(policeSeen);
    EXPECT_TRUE(cloakWentOff);
    EXPECT_TRUE(sav.pickupUsed[2] & 0x20);
}

TEST_F(Navigator, TwoPoliceCruisersGrowingInOneFrameEachShowTheirOwnScale) {
    open(kAll, kAll, 0, 10);
    confirm();
    int i = 0;
    auto& t = *nav::vars;
    // Mode bits 0x300 mark a sprite drawn through a matrix at double size. The wait ends once the
    // first cruiser is drawn so and its timer is at least 10.
    for (; i < 1500 && !(t.policeActive && (t.police[0].obj.attr0 & 0x300) == 0x300 && t.policeTimers[0] >= 10); ++i)
        frame(0, i % 8 == 0);
    ASSERT_LT(i, 1500);
    // The second cruiser starts growing while the first still is: two
    // matrices in one frame.
    t.policeTimers[1] = 16;
    frame();
    frame();
    ASSERT_EQ(t.police[1].obj.attr0 & 0x300, 0x300u);
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        // The sprite table does not say which cruiser an entry belongs to, so it is found by its
        // tile number.
        const uint32_t tile = t.police[k].obj.attr2 & 0x3FF;
        const OBJ_ATTR* shown = nullptr;
        for (int e = 0; e < drune::objs::kObjCount; ++e) {
            const OBJ_ATTR& o = korri::kit::oamMem()[e];
            if ((o.attr0 & 0x300) == 0x300 && (o.attr2 & 0x3FF) == tile) shown = &o;
        }
        ASSERT_NE(shown, nullptr);
        // The matrix the renderer reads: attribute 1 bits 8-13.
        const OBJ_AFFINE& m = korri::kit::affineMem()[(shown->attr1 >> 8) & 0x3F];
        // With a timer of 12, grown is 10: pd is 256 - 160 = 96 and pa is 256 + 1280 = 1536. A
        // matrix maps the screen back to the picture, so a value under 256 enlarges and one over
        // 256 shrinks: the cruiser is drawn taller and narrower. The second one's pa is negative,
        // which mirrors it.
        const int32_t grown = t.policeTimers[k] - 2;
        EXPECT_EQ(m.pd, 256 - 16 * grown);
        EXPECT_EQ(m.pa, (256 + 128 * grown) * (k == 1 ? -1 : 1));
    }
}

TEST_F(Navigator, TheArrestsLinesFitTheDialogueBoxInEveryLanguage) {
    constexpr int kBoxTextWidth = 189, kBoxLines = 2;  // the box's text region
    for (uint16_t id : {txtdeduver_letshopethiscloakingdeviceworks, txtdeduver_thisdoesntseemgood}) {
        for (uint8_t language = 0; language < 8; ++language) {
            const char* text = drune::translations::getText(id, language);
            SCOPED_TRACE(text);
            // Must come before the line count, because s.back() needs a text that is not empty.
            ASSERT_NE(text[0], 0);
            EXPECT_LE(systems::overlay::overlaycommon::dialogueTextWidth(text), kBoxTextWidth);
            const std::string s(text);
            const auto breaks = std::count(s.begin(), s.end(), '\n');
            // A newline at the very end opens no further line: "a\nb\n" has two breaks, less one,
            // plus one, which makes two lines.
            EXPECT_LE(breaks - (s.back() == '\n' ? 1 : 0) + 1, kBoxLines);
        }
    }
}

TEST_F(Navigator, TheLowerCityAfterTheArrestIsAPlainTravel) {
    open(kAll, kAll, 3, 10);
    confirm();
    EXPECT_EQ(nav::vars->state, nav::nsWaiting);
    EXPECT_EQ(nav::vars->levelId, 15);
}

// ---- pathways

TEST_F(Navigator, PathwaysShowByTheirEndsBitsAndARevealGlows) {
    // 1-2 both unlocked: drawn. 1-3 both known, 3 locked: blank. 4-5: 5 unknown.
    open(bits({1, 2, 3, 4}), bits({1, 2, 4}), 1, 1);
    EXPECT_EQ(banksOf(pathwayOf(1, 2)), std::set<int>{0});
    EXPECT_EQ(banksOf(pathwayOf(1, 4)), std::set<int>{0});
    EXPECT_EQ(banksOf(pathwayOf(1, 3)), std::set<int>{-1});
    EXPECT_EQ(banksOf(pathwayOf(4, 5)), std::set<int>{-1});
    // The status is 0 with an end unknown, 1 with both known but one locked, and 2 with both
    // unlocked.
    EXPECT_EQ(nav::pathwayStatus(1, 3), 1);
    EXPECT_EQ(nav::pathwayStatus(4, 5), 0);
    EXPECT_EQ(nav::pathwayStatus(1, 2), 2);

    // Location 3 revealed: its pathways to known ends glow in bank 2.
    nav::navAddRevealLocation(3);
    nav::navRevealPathways();
    // Points into the live buffer, so the reads after later frames see the colours of that moment.
    const uint16_t* c = korri::kit::pal_manager::colorBuf;
    frame();
    EXPECT_EQ(banksOf(pathwayOf(1, 3)), std::set<int>{2});
    EXPECT_EQ(banksOf(pathwayOf(2, 3)), std::set<int>{2});
    EXPECT_EQ(banksOf(pathwayOf(4, 5)), std::set<int>{-1});
    const auto red = [](uint16_t colour) { return colour & 31; };
    int brighter = 0;
    // A bank has 16 colours, so bank 2 starts at entry 32. Colour 0 of a bank is transparent and
    // is left out.
    for (int i = 1; i < 16; ++i) brighter += red(c[32 + i]) > red(c[i]);
    EXPECT_GT(brighter, 0);
    // The spring settles back to the plain colours (within the one step its
    // last few units of glow leave either way).
    frames(400);
    for (int i = 0; i < 16; ++i)
        for (int shift : {0, 5, 10}) EXPECT_LE(std::abs((c[32 + i] >> shift & 31) - (c[i] >> shift & 31)), 1) << i;
}

TEST_F(Navigator, ARevealQueueHoldsEightAndAPlaceOffTheMapIsIgnored) {
    open(kAll, kAll, 1, 1);
    // Fills the queue with locations 1 to 8; the ninth is dropped with a log line and the count
    // stays.
    for (int i = 0; i < 8; ++i) nav::navAddRevealLocation(static_cast<uint8_t>(1 + i));
    EXPECT_EQ(nav::vars->revealCount, 8);
    nav::navAddRevealLocation(9);
    EXPECT_EQ(nav::vars->revealCount, 8);
    EXPECT_TRUE(host.logged("The reveal queue holds 8 locations; location 9 is dropped."));
    nav::navSetCursor(16);
    EXPECT_EQ(at(), 1);
    EXPECT_TRUE(host.logged("Location 16 is not on the map; the cursor stays."));
}

// ---- camera

TEST_F(Navigator, CameraLeansTowardsALookAtPointAndStopsAtTheClamp) {
    struct Case {
        const char* name;
        uint8_t location;
        int32_t lookAtPx;  // -1: no bias
        int32_t settledPx;
    };
    const Case cases[] = {
        {"on a location", 8, -1, 180},
        {"near the left edge", 1, -1, 92},
        {"near the right edge", 15, -1, 400},
        {"leaning half way there", 5, 300, 300},
        {"leaning past the clamp", 10, 600, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartModules();
        wendle::boot();
        frame();
        open(kAll, kAll, 1, c.location);
        // The look-at point is given in 256ths of a pixel as well: 300 becomes 76800.
        if (c.lookAtPx >= 0) nav::navCamLookAtX(c.lookAtPx * 256);
        // The camera is compared exactly, so it gets 200 frames to come to rest.
        frames(200);
        EXPECT_EQ(nav::vars->camera.x, c.settledPx * 256);
    }
}

// ---- the ship

TEST_F(Navigator, TheShipFollowsThePathwayToTheCursorsLocation) {
    open(kAll, kAll, 1, 1);
    const std::vector<uint16_t> keys = {hw::keyRight, hw::keyRight, hw::keyDown, hw::keyLeft, hw::keyLeft};
    for (uint16_t key : keys) {
        press(key);
        const auto goal = locations::cursorPoint(at());
        // The ship is given time to arrive before the next key, so each leg starts from a
        // location.
        for (int i = 0; i < 600; ++i) frame();
        const nav::Ship& ship = nav::vars->ship;
        SCOPED_TRACE(static_cast<int>(at()));
        EXPECT_EQ(ship.tile.x, goal.x / 8);
        EXPECT_EQ(ship.tile.y, goal.y / 8);
        // The ship rests at the middle of an 8-pixel tile. For a goal at 101 the tile is 12 and
        // the middle 12 * 8 + 4 = 100; two pixels either way are allowed.
        EXPECT_LE(std::abs((ship.position.x >> 8) - (goal.x / 8 * 8 + 4)), 2);
        EXPECT_LE(std::abs((ship.position.y >> 8) - (goal.y / 8 * 8 + 4)), 2);
    }
}

// ---- the showcase

void showcaseScript(drune::lib::lcoro::Coro&) {
    namespace cs = systems::cutscene;
    // The waits add up to 181 frames. The test steps 91 frames itself and then up to 200 more, so
    // the subscene has time to end.
    drune::scenes::beginSubscene(&nav::Navigator);
    cs::wait(1);
    cs::wait(40);
    nav::navShowCursor();
    nav::navAddRevealLocation(8);
    nav::navRevealPathways();
    cs::wait(40);
    nav::navMoveShip(1);
    cs::wait(40);
    nav::navFadeOut();
    cs::wait(60);
    drune::scenes::endSubscene();
}

TEST_F(Navigator, AsASubsceneItShowsNoPanelCaptionOrCursorUntilAskedAndNeverLeavesByItself) {
    drune::scenes::setScene(&kBeneath);
    frame();
    openCutsceneSys();
    sav.knownLocations = kAll;
    sav.unlockedLocations = kAll;
    sav.lunarPenStage = 1;
    systems::world::state.currentPlanet = locations::getPlanet(2);
    systems::cutscene::startScript(showcaseScript);
    frame();
    ASSERT_EQ(current(), &nav::Navigator);
    EXPECT_EQ(panel::state.panelState, panel::psIdle);
    EXPECT_FALSE(nav::cursorVisible());
    EXPECT_EQ(nav::vars->caption.tilesPerSprite, 0);
    // Still inside the script's 40-frame wait, before navShowCursor().
    frames(30);
    EXPECT_EQ(nav::vars->state, nav::nsShowcasing);
    frames(20);
    // The cursor may be in the dark half of a blink when it is looked at, so a running blink timer
    // counts as shown.
    EXPECT_TRUE(nav::vars->blinkTimer > 0 || nav::cursorVisible());
    frames(40);
    EXPECT_EQ(at(), 8);
    for (int i = 0; i < 200 && current() == &nav::Navigator; ++i) frame();
    EXPECT_EQ(current(), &kBeneath);
    EXPECT_EQ(drune::scenes::status, drune::scenes::ssIdle);
}

// ---- the prison escape

// Whether the ship's sprite is among this frame's entries.
bool shipDrawn() {
    const int tile = nav::vars->ship.obj.attr2 & 0x7FF;
    for (int64_t i = drune::objs::objNumPrev; i < drune::objs::kObjCount; ++i) {
        const OBJ_ATTR& o = korri::kit::oamMem()[i];
        if ((o.attr0 & 0x300) != 0x200 && static_cast<int>(o.attr2 & 0x7FF) == tile) return true;
    }
    return false;
}

TEST_F(Navigator, ThePrisonEscapeFliesToTheLowerCityCloakedOnlyNearItAndOpensItsLevel) {
    sav.knownLocations = bits({1, 2});
    sav.unlockedLocations = bits({1, 2});
    drune::scenes::setScene(&scenes::navprisonescape::NavPrisonEscape);
    frame();
    // The escape adds 9 and 10 to the locations set above and keeps 1 and 2.
    EXPECT_EQ(sav.knownLocations, bits({1, 2, 9, 10}));
    EXPECT_EQ(sav.unlockedLocations, bits({1, 2, 9, 10}));
    EXPECT_EQ(sav.lunarPenStage, 10);
    EXPECT_EQ(systems::playerinput::inputLock, 1);
    const auto city = locations::cursorPoint(10);
    const drune::scenes::SceneObj* level = output::scenes::scenesByLevelId[scenes::navprisonescape::kArrivalLevel];
    int hiddenNear = 0, frameCount = 0;
    bool startedOnThePrison = false;
    for (; frameCount < 600 && current() != level; ++frameCount) {
        frame();
        // The map is not up on some frames of this loop, and nav::vars can be read only while it
        // is.
        if (current() != &nav::Navigator || !nav::vars) continue;
        // The start is checked once, on the first frame the map is up, before the ship has flown
        // off.
        if (!startedOnThePrison) {
            EXPECT_EQ(at(), 9);
            EXPECT_EQ(nav::vars->cloakThreshold, 35 * 35);
            const auto prison = locations::cursorPoint(9);
            EXPECT_EQ(nav::vars->ship.tile.x, prison.x / 8);
            startedOnThePrison = true;
        }
        // The fade-out is left out of the check on where the ship may be hidden.
        if (nav::vars->state == nav::nsFadingOut) continue;
        const int32_t dx = (nav::vars->ship.position.x >> 8) - city.x, dy = (nav::vars->ship.position.y >> 8) - city.y;
        if (!shipDrawn()) {
            // Squared distances are compared, so no root is needed: an offset of (20, 28) gives
            // 1184, under 1225, and the ship may be hidden there; (21, 28) gives exactly 1225 and
            // it may not.
            EXPECT_LT(dx * dx + dy * dy, 35 * 35) << "frame " << frameCount;
            ++hiddenNear;
        }
    }
    EXPECT_TRUE(startedOnThePrison);
    // Without a hidden frame the distance check above would never have run.
    EXPECT_GT(hiddenNear, 0);
    ASSERT_EQ(current(), level);
    EXPECT_EQ(systems::playerinput::inputLock, 0);
    EXPECT_EQ(nav::vars, nullptr);
}

}  // namespace
