// The inventory, tasks and media player apps in the handheld menu,
// in-process on a fake block: the inventory's pages, navigation table,
// markers and the prison list; the task list's order, bars and counts; the
// media player's tracks, play, pause, resume and stop, and the track that
// goes on after the menu.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "apps_fixture.h"
#include "drune/audio/songs.h"
#include "drune/translations/translations.h"
#include "korri/tte/chr4c.h"
#include "korri/backgrounds/bgnames.h"
#include "pickups.h"
#include "savedata.h"
#include "scenes/pda/app_inventory.h"
#include "scenes/pda/app_mediaplayer.h"
#include "scenes/pda/app_tasks.h"
#include "systems/player.h"
#include "tasks.h"

namespace {

namespace pda = scenes::pda;
namespace inv = scenes::pda::app_inventory;
namespace task = scenes::pda::app_tasks;
namespace media = scenes::pda::app_mediaplayer;
using appstest::AppsTest;
using savedata::sav;

// Reads in language 0 whatever language is set, so the captions compared with it must be drawn
// while the language is 0.
std::string en(uint16_t id) { return drune::translations::getText(id, 0); }

// ---------------------------------------------------------------- inventory

class Inventory : public AppsTest {
protected:
    // Adds to what the new game already holds, the blaster and the shield generator, in the order
    // given.
    void give(std::initializer_list<int> kinds) {
        for (int k : kinds) savedata::addPickup(static_cast<uint8_t>(k));
    }
    // n items of distinct kinds (fruit and cassettes are stacked: skip them).
    void giveMany(int n) {
        // Counts the kinds handed over, not the entries gained. The new game's two are among them
        // and get no second entry, so giveMany(45) leaves 45 entries, not 47. An n above the
        // number of unstacked kinds stops at the end of the table.
        int given = 0;
        for (int k = 0; k < pickups::kKindCount && given < n; ++k) {
            if (pickups::isStackedGroup(pickups::groupOf(static_cast<uint8_t>(k)))) continue;
            savedata::addPickup(static_cast<uint8_t>(k));
            ++given;
        }
    }
    // Dereferences inv::vars unchecked, so call it once the app has been opened.
    inv::InventoryVars& v() { return *inv::vars; }
    // The page is held as the index of its first entry (0, 20, 40), not as a page number, so page
    // 40 with slot 4 is entry 44.
    int64_t selected() { return v().page + v().cursorSlot; }
};

// Every app as it opens, with all its tasks, tracks and items there to list,
// in every language: no pixel of its heading, captions or rows falls off
// where it is written.
TEST_F(AppsTest, EveryAppOpensWithItsWordsWholeInEveryLanguage) {
    // Stacked kinds are wanted here too, hence the plain loop and not giveMany.
    for (int k = 0; k < pickups::kKindCount; ++k) savedata::addPickup(static_cast<uint8_t>(k));
    sav.tracksUnlocked = ~uint64_t{0};
    for (uint8_t language = 0; language < 8; ++language) {
        setLanguage(language);
        for (uint8_t app : {pda::pakFriendCards, pda::pakInventory, pda::pakTasks, pda::pakMinesweeper,
                            pda::pakMediaPlayer, pda::pakRoomMap, pda::pakScorecards, pda::pakSettings}) {
            SCOPED_TRACE(testing::Message() << "language " << int{language} << " app " << int{app});
            // Both masks are indexed by app kind. The bits pile up over the loop, so later apps
            // open with the earlier ones installed as well.
            sav.appsGranted |= 1 << app;
            sav.appsInstalled |= 1 << app;
            // The lost pixel count runs on from one drawing to the next; cleared before the menu
            // opens, it covers this app's opening alone.
            chr4c_lost_pixels = 0;
            open(app);
            EXPECT_EQ(chr4c_lost_pixels, 0u);
            // Pause leaves the menu and the idle frames let it finish closing. The level has to be
            // current again before the next app is opened, so a menu still up ends the test here.
            tapGame(gameinput::gkPause);
            idle(40);
            ASSERT_EQ(drune::scenes::currentScene, &appstest::kLevel);
        }
    }
    setLanguage(0);
}

// A page has rows of 6, 6, 4 and 4 slots. The result counts from the current page's first slot:
// below 0 lies on the page before, 20 and up on the next. Up from slot 0 gives -4, the previous
// page's slot 16; slots 4 and 5 have nothing above them in a row of four and take -1, its last
// slot. Likewise 9, 10 and 11 all go down to 15.
TEST(InventoryTable, EachDirectionFollowsTheNavigationTable) {
    // The order matters: these values, 0 to 3, are handed to step as its direction.
    enum { L, R, U, D };
    struct Case {
        int64_t from;
        int direction;
        int64_t to;
    };
    const Case cases[] = {
        {0, L, -1},  {19, R, 20}, {7, L, 6},   {6, U, 0},   {15, U, 9},  {4, U, -1}, {5, U, -1},
        {0, U, -4},  {3, U, -1},  {16, U, 12}, {19, U, 15}, {0, D, 6},   {9, D, 15}, {10, D, 15},
        {11, D, 15}, {12, D, 16}, {15, D, 19}, {16, D, 20}, {19, D, 23},
    };
    for (const Case& c : cases)
        EXPECT_EQ(inv::step(c.from, c.direction), c.to) << c.from << " dir " << c.direction;
}

TEST_F(Inventory, PagesOfTwentyWithTheScrollWindowAndNoLandingOnEmptySlots) {
    // Fills pages of 20, 20 and 5, which gives a full page to cross and a short one to end on.
    giveMany(45);
    ASSERT_EQ(sav.inventoryLength, 45);
    open(pda::pakInventory);
    ASSERT_NE(inv::vars, nullptr);
    EXPECT_EQ(v().window, korri::backgrounds::bgPdaInventoryScroll);
    EXPECT_TRUE(v().knobShown);
    EXPECT_EQ(statCaption(), en(txtAppInventoryStat));
    EXPECT_EQ(statValue(), "45/124");

    // Up steps to -4 and Left to -1; with no page before this one both end on entry 0.
    tap(hw::keyUp);  // from slot 0 on the first page: clamped to 0
    EXPECT_EQ(selected(), 0);
    tap(hw::keyLeft);
    EXPECT_EQ(selected(), 0);
    for (int i = 0; i < 4; ++i) tap(hw::keyDown);  // 0, 6, 12, 16, then row 1 of the next page
    EXPECT_EQ(v().page, 20);
    EXPECT_EQ(v().cursorSlot, 0);
    for (int i = 0; i < 4; ++i) tap(hw::keyDown);
    EXPECT_EQ(v().page, 40);
    EXPECT_EQ(v().cursorSlot, 0);
    // Down from entry 40 would be entry 46, past the last one, 44, so the cursor is held there.
    // Right would be 45 and is held too.
    tap(hw::keyDown);  // slot 6 is empty on the last page (five entries): the last one
    EXPECT_EQ(selected(), 44);
    tap(hw::keyRight);
    EXPECT_EQ(selected(), 44);
    // Entry 44 is slot 4, whose step up is -1: 40 - 1 = 39, which is page 20, slot 19.
    tap(hw::keyUp);  // slot 4 up: the last slot of the previous page
    EXPECT_EQ(v().page, 20);
    EXPECT_EQ(v().cursorSlot, 19);
}

TEST_F(Inventory, OnePageUsesThePlainWindowAndHidesTheKnob) {
    // Twenty is the most that fits one page; one more item would need a second.
    giveMany(20);
    open(pda::pakInventory);
    EXPECT_EQ(v().window, korri::backgrounds::bgPdaInventory);
    EXPECT_FALSE(v().knobShown);
    tap(hw::keyDown);
    tap(hw::keyDown);
    tap(hw::keyDown);
    // The presses go 0, 6, 12, 16, and the fourth asks for 20, which does not exist, so the last
    // entry, 19, is taken instead of staying on 16.
    tap(hw::keyDown);  // past slot 19: no next page
    EXPECT_EQ(v().page, 0);
    EXPECT_EQ(v().cursorSlot, 19);
}

TEST_F(Inventory, MarkersAndStatusFollowUseAndTheAbilitySet) {
    struct Case {
        uint8_t set;
        uint8_t kind;
        bool used;
        uint8_t marker;  // sfUsed, sfEquip, sfTaken or 0
    };
    // The same item changes marker with the set: the blaster is equipped in set 0 and taken in set
    // 1. Use comes before both, as the last case shows, and an item that no set governs, such as
    // the battery, has no marker until used.
    const Case cases[] = {
        {0, pickups::pkBlaster, false, inv::sfEquip},     {1, pickups::pkBlaster, false, inv::sfTaken},
        {3, pickups::pkShieldgen, false, inv::sfTaken},   {2, pickups::pkShieldgen, false, inv::sfEquip},
        {2, pickups::pkJetpack, false, inv::sfTaken},     {4, pickups::pkJetpack, false, inv::sfTaken},
        {0, pickups::pkSword, false, inv::sfTaken},       {1, pickups::pkSword, false, inv::sfEquip},
        {1, pickups::pkUpgradeblast, false, inv::sfTaken}, {0, pickups::pkUpgradetele, false, inv::sfEquip},
        {0, pickups::pkBattery, false, 0},                {0, pickups::pkBattery, true, inv::sfUsed},
        {1, pickups::pkBlaster, true, inv::sfUsed},
    };
    for (const Case& c : cases) {
        systems::player::setState(c.set);
        // Clears the bits left by the case before, since a used mark would hide the marker that
        // the ability set gives.
        std::memset(sav.pickupUsed, 0, sizeof sav.pickupUsed);
        if (c.used) savedata::setBit(sav.pickupUsed, c.kind);
        // The shown and image pending bits come with every marker, even with none, so the
        // comparison is of the whole flag value.
        EXPECT_EQ(inv::slotFlags(c.kind), inv::sfShown | inv::sfImagePending | c.marker)
            << int{c.set} << " kind " << int{c.kind};
    }
    // Back to the full set, so that the last case's set is not left behind.
    systems::player::setState(0);
}

TEST_F(Inventory, TheStatusLabelNamesTheSelectedItemsMarker) {
    // A new game holds the blaster and the shield generator.
    give({pickups::pkBattery, pickups::pkBombpart1, pickups::pkSword});
    savedata::setBit(sav.pickupUsed, pickups::pkBattery);
    open(pda::pakInventory);
    const uint8_t* list = inv::list();
    std::vector<std::string> labels, expected;
    for (int i = 0; i < inv::listLength(); ++i) {
        // A frame passes before the label is read, so that it has caught up with the cursor moved
        // by the last tap.
        idle(1);
        labels.push_back(text(v().statusLabel.text));
        tap(hw::keyRight);
        // Pairs label i with entry i, which holds as the cursor starts on entry 0 and moves on one
        // entry per tap. The tap after the last label has nowhere to go and does no harm.
        const uint8_t k = list[i];
        expected.push_back(k == pickups::pkBattery ? en(txtInventoryItemUsed)
                           : k == pickups::pkSword ? en(txtInventoryItemTaken)  // the full set has no blade
                           : k == pickups::pkBombpart1 ? en(txtNone)
                                                       : en(txtInventoryItemEquip));
    }
    EXPECT_EQ(labels, expected);
}

TEST_F(Inventory, InPrisonOnlyTheKeptItemsAreListedAndCounted) {
    // With the new game's shield generator this makes six entries, the blaster being held already.
    // The battery, the jacket and the gem are the three that drop out.
    give({pickups::pkBlaster, pickups::pkBattery, pickups::pkBombpart2, pickups::pkJacket, pickups::pkPowergem});
    // Set before the app opens, so that the list is built with the prison's filter on.
    sav.prisonDayFlags = 1;
    open(pda::pakInventory);
    std::vector<int> shown(inv::list(), inv::list() + inv::listLength());
    for (int k : shown) EXPECT_TRUE(inv::keptInPrison(static_cast<uint8_t>(k))) << k;
    EXPECT_EQ(shown.size(), 3u);  // the new game's blaster and shield, and the bomb part
    // The caption counts the listed items, not the six held.
    EXPECT_EQ(statValue(), "3/124");
}

TEST_F(Inventory, AReceivedItemIsSelectedAStackedGroupByItsEntry) {
    giveMany(25);
    give({pickups::pkCassettediskSlimer, pickups::pkCassettediskDavo, pickups::pkCassettediskHuntdown});
    // A request for one opening: the app moves its cursor to this item as it comes in, then sets
    // the request back to kNoPickup, so a later opening does not jump again.
    inv::autoShowPickup = pickups::pkCassettediskDavo;
    open(pda::pakInventory);
    EXPECT_EQ(inv::autoShowPickup, inv::kNoPickup);
    // Only the group is compared, as the cursor may stand on another disk of the stack than the
    // one received.
    const uint8_t kind = inv::list()[selected()];
    EXPECT_EQ(pickups::groupOf(kind), pickups::pgCassetteDisks);
    EXPECT_EQ(inv::countOf(selected()), 3);  // the disks held
    // The page follows the selection, rounded down to a multiple of 20: entry 25 would be on page
    // 20.
    EXPECT_EQ(v().page, 20 * (selected() / 20));
}

TEST_F(Inventory, AKindNotListedSelectsTheLastEntryAndAnEmptyListDrawsNoCursor) {
    giveMany(5);  // with the new game's two, five
    inv::autoShowPickup = pickups::pkCrocomelon;
    open(pda::pakInventory);
    EXPECT_EQ(selected(), 4);
    // Closes and shows the app through its own table, with the menu left open around it, so that
    // the second opening meets a changed inventory.
    pda::apps[pda::pakInventory].close();

    sav.inventoryLength = 0;
    inv::autoShowPickup = pickups::pkCrocomelon;
    pda::apps[pda::pakInventory].show(0);
    idle(20);
    // With no entries the "last entry" would be -1; the selection stays at 0 instead.
    EXPECT_EQ(selected(), 0);
    // Calls the app's draw alone, so that the menu's own sprites are not counted.
    const auto sprites = drawn([] { pda::apps[pda::pakInventory].draw(); });
    EXPECT_TRUE(sprites.empty());
}

// Every item's name and description, as the cursor walks the whole list,
// show whole in every language: no pixel of them falls off their regions.
TEST_F(Inventory, EveryItemsNameAndDescriptionShowWholeInEveryLanguage) {
    giveMany(pickups::kKindCount);
    const int64_t items = sav.inventoryLength;
    ASSERT_GT(items, 50);
    for (uint8_t language = 0; language < 8; ++language) {
        SCOPED_TRACE(int{language});
        setLanguage(language);
        // Cleared before the opening, which draws the first item's words, so that they are checked
        // in the first round of the loop.
        chr4c_lost_pixels = 0;
        open(pda::pakInventory);
        for (int64_t i = 0; i < items; ++i) {
            // Entry 0 is already selected when the app opens; a tap here would skip it.
            if (i) tap(hw::keyRight);
            const uint16_t description = pickups::pickupDatas[sav.inventory[selected()]].description;
            EXPECT_EQ(chr4c_lost_pixels, 0u) << drune::translations::name(description);
            // Starts afresh for the next item, so that a lost pixel is reported against one
            // description and not all those after it.
            chr4c_lost_pixels = 0;
        }
        // Shows that the walk went over the whole list; a cursor stuck on the way would have
        // checked one item again and again.
        EXPECT_EQ(selected(), items - 1);
        tapGame(gameinput::gkPause);
        idle(40);
        ASSERT_EQ(drune::scenes::currentScene, &appstest::kLevel);
    }
    setLanguage(0);
}

TEST_F(Inventory, AnEntrysCountIsItsPlaceInItsGroupsRun) {
    // The herbs are given out of number order, since the count goes by place in the list and not
    // by kind.
    give({pickups::pkHerb1, pickups::pkHerb3, pickups::pkHerb2, pickups::pkBattery});
    open(pda::pakInventory);
    const uint8_t* list = inv::list();
    for (int64_t i = 0; i < inv::listLength(); ++i) {
        // Counts back from the entry while its left neighbour is of the same group: the third herb
        // of a run gives 3, and an entry after another group starts at 1 again.
        int64_t run = 1;
        for (int64_t j = i; j > 0 && pickups::groupOf(list[j - 1]) == pickups::groupOf(list[i]); --j) ++run;
        EXPECT_EQ(inv::countOf(i), run) << i;
    }
}

// ---------------------------------------------------------------- tasks

TEST(TaskList, SortsByDescendingKeyKeepingTheOrderOfEqualKeys) {
    // Keys 9, 5 and 5 put task 7 first, then 3 and 8 in task order. The finished ones have -9 (40
    // - 49) and -29 (20 - 49), so 40 comes before 20, and the -9999 tasks follow from 0 up.
    int64_t keys[tasks::kTaskCount];
    for (int t = 0; t < tasks::kTaskCount; ++t) keys[t] = -9999;  // not heard of
    keys[3] = 5;
    keys[7] = 9;
    keys[8] = 5;
    keys[20] = 20 - 49;  // finished
    keys[40] = 40 - 49;
    uint8_t out[tasks::kTaskCount];
    task::sortByKeys(keys, out);
    const std::vector<int> head(out, out + 7);
    EXPECT_EQ(head, (std::vector<int>{7, 3, 8, 40, 20, 0, 1}));
}

TEST(TaskList, TicksRoundHalvesUpAndBarsHaveTheirEnds) {
    struct Tick {
        int64_t progress, target, ticks;
    };
    // Twenty ticks make a full bar. 1 of 40 is exactly half a tick and rounds up to 1, 1 of 41
    // falls just short and gives 0, and 2 of 3 is 13.3, so 13.
    for (const Tick& t : {Tick{0, 10, 0}, Tick{5, 10, 10}, Tick{1, 40, 1}, Tick{1, 41, 0}, Tick{10, 10, 20},
                          Tick{2, 3, 13}})
        EXPECT_EQ(task::ticksOf(t.progress, t.target), t.ticks) << t.progress << "/" << t.target;
    // Writes the bar as one digit per segment, the digit being the segment's frame.
    const auto bar = [](int64_t n) {
        std::string s;
        for (int i = 0; i < task::kSegments; ++i) s += static_cast<char>('0' + task::barFrame(i, n));
        return s;
    };
    // There are 21 segments for 20 ticks. Frame 6 marks the front at segment n, with 2 behind it
    // and 5 ahead; the left end is 3 when empty and 0 once begun, the right end 4 until the bar is
    // full and then 1.
    EXPECT_EQ(bar(0), "355555555555555555554");
    EXPECT_EQ(bar(1), "065555555555555555554");
    EXPECT_EQ(bar(10), "022222222265555555554");
    EXPECT_EQ(bar(20), "022222222222222222221");
}

class Tasks : public AppsTest {};

TEST_F(Tasks, OpensAtTheTopWithThePercentAndScrollsAsFarAsTheListedTasks) {
    // A position left over from an earlier opening, which the app must put back to 0.
    task::scrollOffset = 5;
    open(pda::pakTasks);
    ASSERT_NE(task::vars, nullptr);
    EXPECT_EQ(task::scrollOffset, 0);
    EXPECT_EQ(statCaption(), en(txtAppTasksStat));
    EXPECT_EQ(statValue(), std::to_string(tasks::getCompletionPct()) + "%");
    int64_t listed = 0;
    for (int t = 0; t < tasks::kTaskCount; ++t) {
        tasks::TaskStats s{};
        tasks::getStatsSafe(tasks::taskManagerEntries[t], &s);
        listed += tasks::isShownDiscovered(s);
    }
    // Three tasks are in view at once, so ten listed ones scroll by 7; the max keeps a list
    // shorter than three at 0 and not below.
    EXPECT_EQ(task::vars->maxScroll, std::max<int64_t>(listed, 3) - 3);
    // Empties the record of sounds, so that the next reading holds just what the Up key played.
    // Effect 73 is the one heard when a key is refused, here at the top of the list.
    effects();
    tap(hw::keyUp);
    EXPECT_EQ(effects(), std::vector<int>{73});
    for (int i = 0; i < 60; ++i) tap(hw::keyDown);
    EXPECT_EQ(task::scrollOffset, task::vars->maxScroll);
    // Known open tasks first, then the finished, then the rest.
    int64_t last = INT64_MAX;
    // Walks the whole list, not just the part that scrolls. Each key may equal the one before it,
    // as equal keys are allowed to follow each other, but may not exceed it.
    for (int i = 0; i < tasks::kTaskCount; ++i) {
        tasks::TaskStats s{};
        const int t = task::vars->list[i];
        tasks::getStatsSafe(tasks::taskManagerEntries[t], &s);
        // The key is taken by task number, not by place in the list.
        const int64_t key = tasks::sortKey(t, s);
        EXPECT_LE(key, last);
        last = key;
    }
}

TEST_F(Tasks, ABarIsShownOnlyWhereTheTargetIsAboveOne) {
    open(pda::pakTasks);
    for (int r = 0; r < task::kRows; ++r) {
        tasks::TaskStats s{};
        tasks::getStatsSafe(tasks::taskManagerEntries[task::vars->list[r]], &s);
        // The two sides are compared as booleans. A task with a target of 1 has no bar, yet its
        // ticks are still worked out, as the next check shows.
        EXPECT_EQ(task::vars->barShown[r] != 0, s.target > 1) << r;
        EXPECT_EQ(task::vars->ticks[r], task::ticksOf(s.progress, s.target));
    }
}

// ---------------------------------------------------------------- media player

class MediaPlayer : public AppsTest {
protected:
    void SetUp() override {
        // The base set-up comes first, so that these bits are added to the game it has prepared.
        AppsTest::SetUp();
        sav.appsGranted |= 1 << pda::pakMediaPlayer;
        sav.appsInstalled |= 1 << pda::pakMediaPlayer;
    }
    // The mask is 64 bits wide and the one has to be too, as track numbers go up to 45.
    void find(int track) { sav.tracksUnlocked |= uint64_t{1} << track; }
    drune::audio::Music songOf(int track) { return media::trackDetails[track].song; }
};

TEST_F(MediaPlayer, FoundByItsBitOrItsPickup) {
    EXPECT_EQ(media::foundCount(), 1);  // the title theme comes with the blaster
    EXPECT_FALSE(media::isFound(3));
    find(3);
    EXPECT_TRUE(media::isFound(3));
    // No bit is set for this track: holding the disk is enough. The three found are then tracks 0,
    // 3 and 6.
    savedata::addPickup(84);  // the jungle's disk: track 6
    EXPECT_TRUE(media::isFound(6));
    EXPECT_EQ(media::foundCount(), 3);
}

TEST_F(MediaPlayer, PlayPauseResumeAndStop) {
    find(2);
    open(pda::pakMediaPlayer);
    EXPECT_EQ(statValue(), "2/46");
    tap(hw::keyDown);
    // Drops the sounds of opening and moving, so that the refusal is the one effect read back.
    effects();
    tapGame(gameinput::gkConfirm);  // track 1 is not found
    EXPECT_EQ(effects(), std::vector<int>{73});
    EXPECT_EQ(media::musicPlayingState, media::mpsStopped);

    tap(hw::keyDown);
    tapGame(gameinput::gkConfirm);
    EXPECT_EQ(media::musicPlayingState, media::mpsPlaying);
    EXPECT_EQ(media::currentlyPlaying, 2);
    EXPECT_EQ(drune::audio::getCurrentMusic(), songOf(2));
    EXPECT_TRUE(media::mediaPlayerIsPlaying());

    // Confirm on the track already chosen switches between pause and play; it does not start
    // another one. Cancel, further down, is what stops it and clears the current track to -1.
    tapGame(gameinput::gkConfirm);
    EXPECT_EQ(media::musicPlayingState, media::mpsPaused);
    EXPECT_FALSE(media::mediaPlayerIsPlaying());
    tapGame(gameinput::gkConfirm);
    EXPECT_EQ(media::musicPlayingState, media::mpsPlaying);

    tapGame(gameinput::gkCancel);
    EXPECT_EQ(media::musicPlayingState, media::mpsStopped);
    EXPECT_EQ(media::currentlyPlaying, -1);
    EXPECT_EQ(drune::audio::musicFadeTarget(), 153);
}

TEST_F(MediaPlayer, TheListScrollsNoFurtherThanItsLastFiveTracks) {
    open(pda::pakMediaPlayer);
    EXPECT_EQ(media::scrollOffset, 0);
    EXPECT_EQ(media::cursorIndex, 0);
    // More presses than there are tracks. Five rows are in view, so the 46 tracks scroll no
    // further than 41, and cursor row 4 is then track 45.
    for (int i = 0; i < 60; ++i) tap(hw::keyDown);
    EXPECT_EQ(media::scrollOffset, 41);
    EXPECT_EQ(media::cursorIndex, 4);
    // Going up moves the cursor within the window first, from row 4 to row 1, and the list stays
    // where it is.
    for (int i = 0; i < 3; ++i) tap(hw::keyUp);
    EXPECT_EQ(media::scrollOffset, 41);
    EXPECT_EQ(media::cursorIndex, 1);
}

TEST_F(MediaPlayer, APlayingTrackGoesOnAfterTheMenuAndAPausedOneDoesNot) {
    find(2);
    open(pda::pakMediaPlayer);
    tap(hw::keyDown);
    tap(hw::keyDown);
    tapGame(gameinput::gkConfirm);
    ASSERT_TRUE(media::mediaPlayerIsPlaying());
    pda::apps[pda::pakMediaPlayer].close();
    EXPECT_TRUE(media::mediaPlayerIsPlaying());  // closing the app keeps the song
    pda::apps[pda::pakMediaPlayer].show(0);
    EXPECT_EQ(media::currentlyPlaying, 2);
    // The app shown again needs time to come in before it takes Confirm.
    idle(30);
    tapGame(gameinput::gkConfirm);
    EXPECT_EQ(media::musicPlayingState, media::mpsPaused);
    // A paused song does not outlast the app: the next opening finds the player stopped with no
    // current track, unlike the playing one above.
    pda::apps[pda::pakMediaPlayer].close();
    pda::apps[pda::pakMediaPlayer].show(0);
    EXPECT_EQ(media::musicPlayingState, media::mpsStopped);
    EXPECT_EQ(media::currentlyPlaying, -1);
}

TEST_F(MediaPlayer, TheTrackPlaysOnAfterTheMenuHasClosed) {
    find(2);
    open(pda::pakMediaPlayer);
    tap(hw::keyDown);
    tap(hw::keyDown);
    tapGame(gameinput::gkConfirm);
    // Leaves the whole menu, not just the app, while the song plays.
    tapGame(gameinput::gkPause);
    idle(40);
    EXPECT_EQ(drune::scenes::currentScene, &appstest::kLevel);
    EXPECT_TRUE(media::mediaPlayerIsPlaying());
    EXPECT_EQ(drune::audio::getCurrentMusic(), songOf(2));
}

// Every track's name, as the list scrolls to its end, shows whole in every
// language: no pixel of it falls off its row.
TEST_F(MediaPlayer, EveryTracksNameShowsWholeInEveryLanguage) {
    for (int t = 0; t < media::kTrackCount; ++t) find(t);
    for (uint8_t language = 0; language < 8; ++language) {
        SCOPED_TRACE(int{language});
        setLanguage(language);
        chr4c_lost_pixels = 0;
        open(pda::pakMediaPlayer);
        // Track 0 is under the cursor from the start, so one press fewer than the number of tracks
        // reaches the last.
        for (int t = 1; t < media::kTrackCount; ++t) tap(hw::keyDown);
        EXPECT_EQ(media::scrollOffset + media::cursorIndex, media::kTrackCount - 1);
        EXPECT_EQ(chr4c_lost_pixels, 0u);
        tapGame(gameinput::gkPause);
        idle(40);
        ASSERT_EQ(drune::scenes::currentScene, &appstest::kLevel);
    }
    setLanguage(0);
}

TEST_F(MediaPlayer, ANewlyPickedUpTrackIsUnderTheCursor) {
    struct Case {
        uint8_t pickup;
        int64_t scroll, cursor;
    };
    // The scroll is the track's number but at most 41, and the cursor makes up the rest: pickup
    // 122 is track 45, so 41 and 4, while 77 is track 4, which comes to the top row.
    for (const Case& c : {Case{77, 4, 0}, Case{122, 41, 4}, Case{98, 41, 0}, Case{81, 1, 0}}) {
        // The flag and the pickup go together and are set before show, which reads them and clears
        // the flag.
        media::mediaPlayer_newPickupFound = true;
        media::mediaPlayer_pickup = c.pickup;
        pda::apps[pda::pakMediaPlayer].show(0);
        EXPECT_EQ(media::scrollOffset, c.scroll) << int{c.pickup};
        EXPECT_EQ(media::cursorIndex, c.cursor) << int{c.pickup};
        EXPECT_FALSE(media::mediaPlayer_newPickupFound);
        pda::apps[pda::pakMediaPlayer].close();
    }
}

}  // namespace
