// The missions popup: where it opens, its springy rise and the panels, the
// list's cursor and scroll, the rows' badges and pawstars, the players'
// colour steps, and a start or a cancel running their procedures once each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drune/audio/sounds.h"
#include "drune/objs.h"
#include "drune/scenes.h"
#include "korri/backgrounds/bgdata.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/kit/oam.h"
#include "korri/tte/chr4c.h"
#include "missions.h"
#include "overlay_fixture.h"
#include "scenes/pda/sprite_parts.h"
#include "systems/overlay/missionspopup.h"
#include "systems/playerpalettes.h"

namespace overlaytest {
namespace {

namespace mp = systems::overlay::missionspopup;
namespace palettes = systems::playerpalettes;

// The callbacks append their names here, so a test can check which ran, in what order and how
// often. The "now" pair runs at the key press, the other pair after the list has sunk.
std::vector<std::string> gTrace;
void startNow() { gTrace.push_back("start now"); }
void cancelNow() { gTrace.push_back("cancel now"); }
void started() { gTrace.push_back("started"); }
void cancelled() { gTrace.push_back("cancelled"); }

// A sprite entry decoded for comparing: the position, the tile number and the horizontal flip.
struct Drawn {
    int x, y, tile;
    bool mirrored;
};

class MissionsPopup : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        gTrace.clear();
        savedata::activeSavFileIndex = 4;
        savedata::reset(true);
        ov::state.pausingDisabled = true;  // as on the title: the pause key is the popup's
    }
    // The immediate procedures go in through the popup's variables before it opens, the later two
    // as arguments; the start test finds the first pair again in mp::state.
    void showList() {
        mp::onCompleteStart = startNow;
        mp::onCancelStart = cancelNow;
        ov::showMissionsPopup(started, cancelled);
    }
    // Frames until the list is at rest, at most `limit`; -1 when it never is.
    static int untilActive(int limit = 120) {
        // Counts from 1, so a result above 0 means the list came to rest, and callers assert just
        // that.
        for (int n = 1; n <= limit; ++n) {
            frame();
            if (mp::state.popupState == mp::psActive) return n;
        }
        return -1;
    }
    // Held for one frame only; the player number lets a test press keys as player two.
    static void tap(int player, gameinput::GameKey key) {
        press(player, 1u << key);
        frame();
        releaseAll();
    }
    // The sprite entries the popup's draw takes, in the order taken.
    static std::vector<Drawn> drawn() {
        drune::objs::oamUpdate();
        // Entries are taken from the top down, so objNum falls as the popup draws. Marking it
        // right before draw() leaves exactly the popup's own entries between the mark and the new
        // value.
        const int64_t before = drune::objs::objNum;
        mp::draw();
        std::vector<Drawn> out;
        const OBJ_ATTR* oam = korri::kit::oamMem();
        // Walks down from the mark, which is the order in which the entries were taken.
        for (int64_t i = before - 1; i >= drune::objs::objNum; --i)
            out.push_back({static_cast<int16_t>(oam[i].attr1 >> 16), static_cast<int16_t>(oam[i].attr0 >> 16),
                           static_cast<int>(oam[i].attr2 & 0x7FF), (oam[i].attr1 & (1u << 12)) != 0});
        return out;
    }
    // The highlight sprite's frames lie 8 tiles apart. Frames 0 to 2 are the badges, 3 the cursor
    // over a badge, 4 and 5 the middle and the ends of the frame round the name.
    static int badgeTile(int frame) { return scenes::pda::parts::tileOf(mp::state.templates.panelHighlightObj) + 8 * frame; }
};

TEST_F(MissionsPopup, OpeningPutsTheCurrentMissionUnderTheCursorAndResetsTheMenuWord) {
    // Scroll plus cursor always gives the current mission: 5 opens as 3 + 2. The cursor has rows 0
    // to 4, and the scroll goes no further than 3, so mission 7 stands on the last row.
    struct Case {
        int64_t current, scroll, cursor;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{1, 0, 1}, Case{3, 1, 2}, Case{5, 3, 2}, Case{7, 3, 4}}) {
        SCOPED_TRACE(c.current);
        // Closes the popup of the case before, so that each one really opens anew.
        ov::setOverlayImpl(ov::okNone);
        missions::currentMissionId = c.current;
        // Both values are set to something else first, or the resets checked below could pass
        // without happening.
        savedata::sav.missionsMenuWord = 5;
        mp::selectedMultiplayerMission = 6;
        showList();
        EXPECT_EQ(mp::state.scrollOffset, c.scroll);
        EXPECT_EQ(mp::state.cursorIndex, c.cursor);
        EXPECT_EQ(savedata::sav.missionsMenuWord, 0xFFFFFFFFu);
        EXPECT_EQ(mp::selectedMultiplayerMission, 0);
        EXPECT_EQ(mp::state.popupState, mp::psStarting);
    }
}

TEST_F(MissionsPopup, ItSpringsUpPastItsPlaceAndSettlesThenThePanelsComeOut) {
    showList();
    frame(2);  // cleared, set up
    EXPECT_EQ(mp::state.popupState, mp::psRising);
    // Positions are kept in 1/256 pixel: the list starts at 240 and comes to rest at 48.
    EXPECT_EQ(mp::state.popupY, 240 * 256);
    int highest = 240 * 256;
    int n = 0;
    for (; n < 120 && mp::state.popupState != mp::psActive; ++n) {
        frame();
        // Y grows downwards, so the highest point reached is the smallest value.
        highest = std::min(highest, mp::state.popupY);
    }
    // A value under 48 means the list went past its resting place before settling on it.
    EXPECT_LT(highest, 48 * 256) << "it overshoots";
    EXPECT_EQ(mp::state.popupY, 48 * 256);
    EXPECT_GT(n, 10);
    EXPECT_EQ(mp::state.sidepanelX, 32 * 256) << "the panels wait for the list to rest";
    // Time enough for the side panel to travel from 32 to -33 and for the confirm panel to reach
    // 146.
    frame(80);
    EXPECT_EQ(mp::state.sidepanelX, -33 * 256);
    EXPECT_EQ(mp::state.confirmPanelY, 146 * 256);
    // Background 0 and window 1 are both on while the popup is up.
    EXPECT_EQ(drune::scenes::display & 0x4100, 0x4100);
}

// Every mission's row, the list opened at its top and at its end, and the
// popup's words show whole in every language: no pixel falls off its place.
// (Arabic writes the names 3 pixels lower, which gives the glyph cells' last
// row to the row below: that is the layout's, not a text's.)
TEST_F(MissionsPopup, EveryMissionsWordsShowWholeInEveryLanguage) {
    for (uint8_t language : {0, 1, 2, 3, 4, 5, 7}) {
        setLanguage(language);
        // Opening on the first mission shows the list's top and on the last its end; with five
        // rows in view, the two together cover the whole list.
        for (int64_t mission : {int64_t{0}, int64_t{missions::kMissionCount - 1}}) {
            SCOPED_TRACE(testing::Message() << "language " << int{language} << " mission " << mission);
            ov::setOverlayImpl(ov::okNone);
            missions::currentMissionId = mission;
            // The count adds up over everything drawn, so it is zeroed after the old popup is
            // closed and before the new one writes its texts.
            chr4c_lost_pixels = 0;
            showList();
            ASSERT_GT(untilActive(), 0);
            EXPECT_EQ(chr4c_lost_pixels, 0u);
        }
    }
    // Back to language 0 after the loop has gone through the others.
    setLanguage(0);
}

TEST_F(MissionsPopup, TheCursorWalksTheRowsThenScrollsTheListAndStopsAtBothEnds) {
    // Mission 6 opens at scroll 3 with the cursor on row 3, one above the end: the first Down
    // still moves, the second finds no row left.
    missions::currentMissionId = 6;
    showList();
    ASSERT_GT(untilActive(), 0);
    // Drops the sounds made while opening, so each step below counts its own.
    effectsStarted();
    // A key and where it should leave the list. Going up, the cursor first climbs to row 0, and
    // only then does the scroll fall from 3 to 0.
    struct Step {
        korri::input::KeyIndex key;
        int64_t scroll, cursor;
        bool sound;
    };
    const Step steps[] = {{korri::input::kiDown, 3, 4, true},  {korri::input::kiDown, 3, 4, false},
                          {korri::input::kiUp, 3, 3, true},    {korri::input::kiUp, 3, 2, true},
                          {korri::input::kiUp, 3, 1, true},    {korri::input::kiUp, 3, 0, true},
                          {korri::input::kiUp, 2, 0, true},    {korri::input::kiUp, 1, 0, true},
                          {korri::input::kiUp, 0, 0, true},    {korri::input::kiUp, 0, 0, false}};
    for (const Step& s : steps) {
        // The repeat is put in by hand for a single frame, with the other repeater cleared, so one
        // step moves the list once however the repeat is timed.
        korri::input::keyRepeater.repeated = 0;
        gameinput::controls[0].repeated = 1u << gameinput::GkMap[s.key];  // the menu key's repeat fires
        frame();
        gameinput::controls[0].repeated = 0;
        // Without this the guard could swallow the next step's sound and the count would come out
        // as 0.
        drune::audio::countDownSoundCooldown();  // the sound's repeat guard runs out
        drune::audio::countDownSoundCooldown();
        EXPECT_EQ(mp::state.scrollOffset, s.scroll);
        EXPECT_EQ(mp::state.cursorIndex, s.cursor);
        // A step that cannot move must also be silent.
        EXPECT_EQ(effectsStarted().size(), s.sound ? 1u : 0u);
    }
}

TEST_F(MissionsPopup, RowsShowTheirBadgesPawstarsAndOtherPathsTheCursorRowItsBar) {
    // Mission 0 not cleared; 1 cleared with 3 of 7; 2 cleared with all 7
    // and its other path; 3 has every pawstar but no time yet.
    savedata::sav.missionBestTimes[1] = 5000;
    // One bit per pawstar: 0x07 is three of them, 0x7F all seven. Mission 3 has only four, so 0x0F
    // is complete for it.
    savedata::sav.missionPawstars[1] = 0x07;
    savedata::sav.missionBestTimes[2] = 6000;
    savedata::sav.missionPawstars[2] = 0x7F;
    // One bit per mission, here mission 2.
    savedata::sav.missionAltPaths = 1u << 2;
    savedata::sav.missionPawstars[3] = 0x0F;
    missions::currentMissionId = 1;
    // Frame 2 is for a mission not cleared, 0 for one with pawstars still to find, 1 for a full
    // set. Mission 3 gets frame 1 without a best time, so the full set is what decides there.
    EXPECT_EQ(mp::badgeFrame(0), 2);
    EXPECT_EQ(mp::badgeFrame(1), 0);
    EXPECT_EQ(mp::badgeFrame(2), 1);
    EXPECT_EQ(mp::badgeFrame(3), 1);
    showList();
    ASSERT_GT(untilActive(), 0);
    const std::vector<Drawn> s = drawn();
    // Looks for an exact match anywhere in the list, so the checks don't depend on the order of
    // drawing.
    const auto at = [&s](int x, int y, int tile, bool mirrored) {
        for (const Drawn& d : s)
            if (d.x == x && d.y == y && d.tile == tile && d.mirrored == mirrored) return true;
        return false;
    };
    // The list rests at 48 and the first badge is 41 below that; rows are 16 apart, and with
    // scroll 0 mission n stands on row n.
    const int top = 48 + 41;
    // A badge is two halves, the right one the same tile mirrored 9 pixels further on.
    EXPECT_TRUE(at(207, top, badgeTile(2), false) && at(216, top, badgeTile(2), true)) << "mission 0";
    EXPECT_TRUE(at(207, top + 16, badgeTile(0), false)) << "mission 1";
    EXPECT_TRUE(at(207, top + 32, badgeTile(1), false)) << "mission 2";
    EXPECT_TRUE(at(207, top + 16, badgeTile(3), false) && at(216, top + 16, badgeTile(3), true)) << "the cursor";
    // The cursor's frame round the name's plate, a row over the badges.
    const int plate = top - 1 + 16;
    EXPECT_TRUE(at(80, plate, badgeTile(5), false) && at(172, plate, badgeTile(5), true))
        << "the cursor's ends round the name's plate";
    // The two middle pieces between the ends at 80 and 172.
    for (int x : {112, 144}) EXPECT_TRUE(at(x, plate, badgeTile(4), false)) << x;
    const int pawstar = scenes::pda::parts::tileOf(mp::state.templates.pawstarObj);
    const int altBadge = scenes::pda::parts::tileOf(mp::state.templates.altBadgeObj);
    EXPECT_FALSE(at(209, 48 + 42, pawstar, false)) << "not cleared: no pawstar";
    EXPECT_TRUE(at(209, 48 + 42 + 16, pawstar, false));
    EXPECT_TRUE(at(196, 48 + 42 + 32, altBadge, false));
    EXPECT_FALSE(at(196, 48 + 42 + 16, altBadge, false));
    EXPECT_TRUE(at(65, 48 + 45, scenes::pda::parts::tileOf(mp::state.templates.scrollerObj), false)) << "thumb at the top";
}

TEST_F(MissionsPopup, EachPlayerStepsTheirOwnFiguresColoursAroundTheirSets) {
    showList();
    ASSERT_GT(untilActive(), 0);
    palettes::state.playerPaletteIndex = 0;
    palettes::state.rorovazePaletteIndex = 0;
    tap(0, gameinput::gkRight);
    // Right steps downwards, so from 0 it wraps to the last set, 23; two steps left then go
    // through 0 to 1.
    EXPECT_EQ(palettes::state.playerPaletteIndex, 23);
    tap(0, gameinput::gkLeft);
    tap(0, gameinput::gkLeft);
    EXPECT_EQ(palettes::state.playerPaletteIndex, 1);
    tap(1, gameinput::gkRight);
    // The second figure has fewer sets and wraps to 18; player one's choice must not move with it.
    EXPECT_EQ(palettes::state.rorovazePaletteIndex, 18);
    tap(1, gameinput::gkLeft);
    EXPECT_EQ(palettes::state.rorovazePaletteIndex, 0);
    EXPECT_EQ(palettes::state.playerPaletteIndex, 1);
    tap(1, gameinput::gkConfirm);  // only player one starts
    tap(1, gameinput::gkCancel);
    EXPECT_EQ(mp::state.popupState, mp::psActive);
    EXPECT_TRUE(gTrace.empty());
}

TEST_F(MissionsPopup, AStartRunsItsFirstProcedureAtOnceAndTheOtherOnceTheListHasSunk) {
    // What a key should have run by the frame it is pressed and by the end; `starts` tells a start
    // from a cancel.
    struct Case {
        gameinput::GameKey key;
        std::vector<std::string> atInput, atEnd;
        bool starts;
    };
    const Case cases[] = {
        {gameinput::gkConfirm, {"start now"}, {"start now", "started"}, true},
        {gameinput::gkPause, {"start now"}, {"start now", "started"}, true},
        {gameinput::gkCancel, {"cancel now"}, {"cancel now", "cancelled"}, false},
        {gameinput::gkAbort, {"cancel now"}, {"cancel now", "cancelled"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        gTrace.clear();
        ov::setOverlayImpl(ov::okNone);
        missions::currentMissionId = 4;
        showList();
        ASSERT_GT(untilActive(), 0);
        tap(0, c.key);
        EXPECT_EQ(gTrace, c.atInput);
        EXPECT_EQ(mp::state.popupState, mp::psSinking);
        EXPECT_EQ(mp::state.willStartGame, c.starts);
        if (c.starts) {
            // The mission under the cursor and its level are stored at the key press, before the
            // list has sunk.
            EXPECT_EQ(mp::selectedMultiplayerMission, 4);
            EXPECT_EQ(mp::selectedMultiplayerLevel, missions::missionData[4].levelId);
        }
        int n = 0;
        // Waits for the second procedure by watching the trace grow; the limit of 40 turns a
        // missing one into a failure below.
        while (n < 40 && gTrace.size() == c.atInput.size()) {
            frame();
            ++n;
        }
        EXPECT_EQ(gTrace, c.atEnd);
        // If the second procedure came right after the key press, n would be far below 10.
        EXPECT_GE(n, 10) << "it sinks to 240 first";
        frame(5);
        EXPECT_EQ(gTrace, c.atEnd) << "each runs once";
        // The one that ran is cleared, the other stays as the caller set it.
        EXPECT_EQ(mp::state.onCompleteStart, c.starts ? nullptr : startNow);
        EXPECT_EQ(mp::state.onCancelStart, c.starts ? cancelNow : nullptr);
    }
}

TEST_F(MissionsPopup, PlayStandsBesideTheButtonOrAboveItWhenItIsWide) {
    struct Case {
        uint8_t language;
        bool wide;
    };
    for (const Case& c : {Case{0, false}, Case{7, true}}) {
        SCOPED_TRACE(int(c.language));
        setLanguage(c.language);
        ov::setOverlayImpl(ov::okNone);
        showList();
        ASSERT_GT(untilActive(), 0);
        frame(60);  // the confirm panel at 146
        const drune::labels::Label& l = mp::state.confirmLabel;
        // 34 pixels is the widest the word may be and still stand beside the button.
        EXPECT_EQ(l.textWidth > 34, c.wide);
        // Called for its effect: drawing places the label, and its position is read from attr0
        // just below.
        drawn();
        const int y = static_cast<int16_t>(l.attr0 >> 16);
        if (c.wide) {
            EXPECT_EQ(y, 146 + 16);
            // A wide word is centred on x 290, while a narrow one ends at 299, whatever its width.
            EXPECT_EQ(drune::labels::left(&l) + l.textWidth / 2, 290);
        } else {
            EXPECT_EQ(y, 146 + 10);
            EXPECT_EQ(drune::labels::right(&l), 299);
        }
    }
}

// Needs no fixture, since it reads only the static background data.
TEST(MissionsWindow, ItsTilesEndBeforeTheOverlaysScreenBlocks) {
    // From tile 304 of character block 2 up to the overlay's screen block:
    // 25 on the title, which keeps window 0 off, begins at tile 576 (its 222
    // text-region cells alone would not fit below block 24).
    const auto& bg = korri::backgrounds::staticBgData[korri::backgrounds::bgMissionsPopup];
    // A compressed picture's first word carries its unpacked size in bytes above bit 8; otherwise
    // tileLength counts 4-byte words.
    const uint32_t bytes = bg.tileCompression ? korriBgImgData[korri::backgrounds::bgMissionsPopup][0] >> 8
                                              : 4u * bg.tileLength;
    EXPECT_EQ(bg.firstTile, 304);
    // A tile is 32 bytes, so from 304 there is room for 272 tiles. Block 25 begins 18432 bytes
    // after character block 2, which is tile 576.
    EXPECT_LE(bg.firstTile + bytes / 32, 576u);
}

TEST_F(MissionsPopup, ClosedUnderTheTitleItRunsNothingAndLeavesNoLayerBehind) {
    showList();
    // Two frames of setting up and four of the rise, so it is closed in mid-movement.
    frame(6);
    ov::setOverlayImpl(ov::okNone);
    // Closing from outside is neither a start nor a cancel, so none of the four procedures may
    // run.
    EXPECT_TRUE(gTrace.empty());
    EXPECT_FALSE(drune::scenes::display & 0x4100);
    // Palette banks 13 and 14 must be open to fades again.
    EXPECT_EQ(drune::systems::fader::fadeExclusions & (1u << 13 | 1u << 14), 0u);
    EXPECT_FALSE(mp::state.held);
}

}  // namespace
}  // namespace overlaytest
