// The minesweeper app: the game on seeded boards (the safe first reveal, the
// flood fill, chording, flags), the win with its counts, best time, rank
// achievement and stat, and the app's keys in the handheld menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps_fixture.h"
#include "fake_host.h"
#include "korri/utils.h"
#include "savedata.h"
#include "scenes/pda/app_minesweeper.h"

namespace {

namespace pda = scenes::pda;
namespace ms = scenes::pda::app_minesweeper;
using appstest::AppsTest;
using savedata::sav;

// A board from a picture: '*' a mine, '.' none; numbers are worked out.
ms::Board boardOf(const std::vector<std::string>& rows) {
    // Takes exactly kHeight rows of kWidth characters, as they are indexed without a check. All
    // mines are laid before any number is worked out, since a cell's count also depends on cells
    // after it.
    ms::Board b;
    for (int y = 0; y < ms::kHeight; ++y)
        for (int x = 0; x < ms::kWidth; ++x)
            if (rows[y][x] == '*') b.cells[y * ms::kWidth + x] |= ms::cbMine;
    // The count sits in the upper four bits, so each neighbouring mine adds 16: three mines make
    // 48. Eight would make 128, which still fits the byte. Mines get a count as well.
    for (int y = 0; y < ms::kHeight; ++y)
        for (int x = 0; x < ms::kWidth; ++x)
            for (int ny = y - 1; ny <= y + 1; ++ny)
                for (int nx = x - 1; nx <= x + 1; ++nx)
                    if (nx >= 0 && nx < ms::kWidth && ny >= 0 && ny < ms::kHeight && (nx != x || ny != y) &&
                        (b.cells[ny * ms::kWidth + nx] & ms::cbMine))
                        b.cells[y * ms::kWidth + x] = static_cast<uint8_t>(b.cells[y * ms::kWidth + x] + 16);
    // Marks the game as running without startGame, which would lay mines of its own.
    b.state = ms::gsPlaying;
    return b;
}

// Ten mines on 14 by 6 cells. The tests name cells by (column, row) from the top left, so moving a
// mine here changes their expected numbers.
const std::vector<std::string> kBoard = {
    "*.....*.......",
    "..............",
    "...........**.",
    "*.........*...",
    "......**......",
    "*.......*.....",
};

bool revealed(const ms::Board& b, int x, int y) { return b.cells[y * ms::kWidth + x] & ms::cbRevealed; }

// The board's rules without the menu. The host is installed before the modules are set to their
// start values, and the save is reset last, so each test begins with no wins.
class Sweeper : public testing::Test {
protected:
    test::FakeHost host;
    void SetUp() override {
        host.install();
        korri::modules::runAll();
        savedata::reset(false);
    }
    void TearDown() override { korri::modules::runAll(); }
};

TEST_F(Sweeper, TheFirstRevealIsSafeAndOpensItsBlockOnEverySeed) {
    // 57 seeds, from 1 to 393. The multiplication wraps at 32 bits and spreads these small numbers
    // over the whole range.
    for (uint32_t seed = 1; seed < 400; seed += 7) {
        korri::utils::prngState = seed * 2654435761u;
        // Two opposite corners and an inner cell: the block around a corner is cut to 4 cells by
        // the edges, the inner one has all 9.
        for (const auto& [cx, cy] : {std::pair{0, 0}, std::pair{13, 5}, std::pair{6, 2}}) {
            ms::Board b;
            ms::startGame(b, cx, cy);
            int mines = 0;
            for (uint8_t c : b.cells) mines += c & ms::cbMine;
            ASSERT_EQ(mines, ms::kMines) << seed;
            EXPECT_FALSE(ms::reveal(b, cx, cy)) << seed;
            for (int y = cy - 1; y <= cy + 1; ++y)
                for (int x = cx - 1; x <= cx + 1; ++x)
                    if (x >= 0 && x < ms::kWidth && y >= 0 && y < ms::kHeight) {
                        EXPECT_TRUE(revealed(b, x, y)) << seed << " at " << x << "," << y;
                    }
            // The marks are working bits and none may be left in the cells once the reveal has
            // returned.
            int marks = 0;
            for (uint8_t c : b.cells) marks += (c & ms::cbMark) != 0;
            EXPECT_EQ(marks, 0);
        }
    }
}

TEST_F(Sweeper, TheFloodOpensTheEmptyRegionAndItsNumberedRimOnly) {
    ms::Board b = boardOf(kBoard);
    // (3, 1) touches no mine, so the reveal spreads. Empty cells pass it on and numbered ones stop
    // it.
    EXPECT_FALSE(ms::reveal(b, 3, 1));
    // The empty region around (3, 1) and the numbers bordering it.
    EXPECT_FALSE(revealed(b, 0, 1));  // a 1 beside the corner's mine, behind the rim
    EXPECT_TRUE(revealed(b, 1, 1));   // the rim
    // Reached around the mine at (6, 0), through the empty cells of row 2.
    EXPECT_TRUE(revealed(b, 8, 1));
    EXPECT_TRUE(revealed(b, 5, 3));   // the rim above the mines in row 4
    EXPECT_FALSE(revealed(b, 6, 5));
    // This cell is empty too, but numbered cells close its region off from the one opened.
    EXPECT_FALSE(revealed(b, 13, 5));
    int count = 0;
    for (int i = 0; i < ms::kCells; ++i) count += revealed(b, i % ms::kWidth, i / ms::kWidth);
    // The running counter must agree with the cells, including those opened by the flood.
    EXPECT_EQ(b.cellsRevealed, count);
    // A flag inside the region is taken away by the flood.
    ms::Board c = boardOf(kBoard);
    ms::toggleFlag(c, 3, 0);
    // (3, 0) is empty and lies in the region, so the flood must both clear its flag and lower the
    // counter.
    EXPECT_EQ(c.flagsPlaced, 1);
    ms::reveal(c, 3, 1);
    EXPECT_EQ(c.flagsPlaced, 0);
    EXPECT_FALSE(c.cells[3] & ms::cbFlagged);
}

TEST_F(Sweeper, RevealingAMineLosesAndShowsEveryMineAndFlag) {
    ms::Board b = boardOf(kBoard);
    // (5, 5) holds no mine, so its flag is shown as wrong after the loss. The mine that was hit,
    // (0, 0), looks different from the others, such as (6, 0).
    ms::toggleFlag(b, 5, 5);
    EXPECT_TRUE(ms::reveal(b, 0, 0));
    EXPECT_EQ(b.state, ms::gsLost);
    EXPECT_EQ(ms::cellImage(b.cells[0], false), ms::ciHitMine);
    EXPECT_EQ(ms::cellImage(b.cells[6], false), ms::ciMine);
    EXPECT_EQ(ms::cellImage(b.cells[5 * ms::kWidth + 5], false), ms::ciWrongFlag);
}

TEST_F(Sweeper, ChordingOpensOnlyWithTheRightNumberOfFlags) {
    struct Case {
        std::vector<std::pair<int, int>> flags;
        bool opens, loses;
    };
    // The 2 at (11, 3) borders the mines (10, 3)... and (11, 2), (12, 2).
    const Case cases[] = {
        {{}, false, false},
        {{{11, 2}}, false, false},
        {{{11, 2}, {12, 2}, {10, 3}, {12, 4}}, false, false},
    };
    ms::Board probe = boardOf(kBoard);
    // The mines at (11, 2), (12, 2) and (10, 3) give 3. The cases below depend on it: they place
    // 0, 1 and 4 flags, so neither too few nor too many opens anything.
    const int n = ms::neighbours(probe.cells[3 * ms::kWidth + 11]);
    ASSERT_EQ(n, 3);
    for (const Case& c : cases) {
        ms::Board b = boardOf(kBoard);
        // Opened by hand, so its neighbours stay hidden and whatever opens afterwards is the
        // chord's doing.
        b.cells[3 * ms::kWidth + 11] |= ms::cbRevealed;
        for (auto [x, y] : c.flags) ms::toggleFlag(b, x, y);
        EXPECT_EQ(ms::chord(b, 11, 3), c.loses);
        EXPECT_EQ(revealed(b, 12, 3), c.opens);
    }
    // The three right flags open the rest.
    ms::Board right = boardOf(kBoard);
    right.cells[3 * ms::kWidth + 11] |= ms::cbRevealed;
    for (auto [x, y] : {std::pair{11, 2}, std::pair{12, 2}, std::pair{10, 3}}) ms::toggleFlag(right, x, y);
    // Three flags match the 3, so the unflagged neighbours open. The result is false because no
    // mine was among them.
    EXPECT_FALSE(ms::chord(right, 11, 3));
    EXPECT_TRUE(revealed(right, 12, 3));
    EXPECT_TRUE(revealed(right, 10, 4));
    // A wrong flag: the chord opens a mine, loses, and the flag shows as wrong.
    ms::Board wrong = boardOf(kBoard);
    wrong.cells[3 * ms::kWidth + 11] |= ms::cbRevealed;
    for (auto [x, y] : {std::pair{11, 2}, std::pair{12, 2}, std::pair{12, 4}}) ms::toggleFlag(wrong, x, y);
    // Only the number of flags is compared, not their places. With (12, 4) flagged in its stead,
    // the mine at (10, 3) counts as unflagged and is opened.
    EXPECT_TRUE(ms::chord(wrong, 11, 3));
    EXPECT_EQ(wrong.state, ms::gsLost);
    EXPECT_EQ(ms::cellImage(wrong.cells[4 * ms::kWidth + 12], false), ms::ciWrongFlag);
    EXPECT_EQ(ms::cellImage(wrong.cells[3 * ms::kWidth + 10], false), ms::ciHitMine);
}

TEST_F(Sweeper, FlagsMayOutnumberTheMinesAndRevealedCellsTakeNone) {
    ms::Board b = boardOf(kBoard);
    // Twelve flags against ten mines. A second toggle takes one back, and on a revealed cell a
    // toggle changes nothing, the counter included.
    for (int x = 0; x < 12; ++x) ms::toggleFlag(b, x, 1);
    EXPECT_EQ(b.flagsPlaced, 12);
    ms::toggleFlag(b, 0, 1);
    EXPECT_EQ(b.flagsPlaced, 11);
    b.cells[3 * ms::kWidth + 11] |= ms::cbRevealed;
    ms::toggleFlag(b, 11, 3);
    EXPECT_EQ(b.flagsPlaced, 11);
}

TEST_F(Sweeper, WinsCountToTheirCapAndTheBestTimesRankDecidesTheAchievement) {
    struct Case {
        uint16_t winsBefore, bestBefore, seconds;
        uint16_t wins, best;
        bool record, fiveWins, sRank;
    };
    // Wins stop at 999. A record needs a time below the old best, so 40 against 26 is none. The
    // five wins achievement goes out on reaching 5, not again at 6.
    const Case cases[] = {
        {0, 999, 120, 1, 120, true, false, false},
        {4, 999, 40, 5, 40, true, true, false},
        {5, 30, 20, 6, 20, true, false, true},    // rank 12
        {5, 26, 40, 6, 26, false, false, false},  // the best time's rank 10: none
        {5, 15, 40, 6, 15, false, false, true},   // the rank is the best time's, not this game's
        {999, 100, 50, 999, 50, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.winsBefore * 1000 + c.seconds);
        sav.minesweeperWins = c.winsBefore;
        sav.minesweeperBestTime = c.bestBefore;
        // Cleared for each case, or an achievement sent by an earlier one would still be found.
        host.storefront.clear();
        ms::Board b = boardOf(kBoard);
        ms::win(b, c.seconds);
        EXPECT_EQ(b.state, ms::gsWon);
        EXPECT_EQ(sav.minesweeperWins, c.wins);
        EXPECT_EQ(sav.minesweeperBestTime, c.best);
        EXPECT_EQ(b.newRecord != 0, c.record);
        const auto has = [&](const std::string& id) {
            for (const auto& a : host.storefront)
                if (a == id) return true;
            return false;
        };
        EXPECT_EQ(has("ACH_MINIGAME_POOPSWEEPER_5WINS"), c.fiveWins);
        EXPECT_EQ(has("ACH_MINIGAME_POOPSWEEPER_SRANK"), c.sRank);
        // The stat carries the new total and is sent with every win, even when the total stays at
        // its cap.
        EXPECT_TRUE(has("STA_POOPSWEEPERWINS=" + std::to_string(c.wins)));
        EXPECT_EQ(ms::cellImage(b.cells[0], false), ms::ciFlag);  // every mine flagged
    }
}

TEST_F(Sweeper, ANewSaveHasNoWinsAndTheSlowestBestTime) {
    EXPECT_EQ(sav.minesweeperWins, 0);
    // Starting at 999 lets a first win in less time count as a record, as the 120 second case
    // above shows.
    EXPECT_EQ(sav.minesweeperBestTime, 999);
}

// ---------------------------------------------------------------- in the menu

class SweeperApp : public AppsTest {
protected:
    // Both bits are needed: an app that is granted but not installed would open the installer
    // instead.
    void SetUp() override {
        AppsTest::SetUp();
        sav.appsGranted |= 1 << pda::pakMinesweeper;
        sav.appsInstalled |= 1 << pda::pakMinesweeper;
    }
};

TEST_F(SweeperApp, AReleasedConfirmStartsAGameTheTimerRunsAndAGameSurvivesTheApp) {
    open(pda::pakMinesweeper);
    ASSERT_NE(ms::vars, nullptr);
    EXPECT_EQ(statValue(), "0");
    EXPECT_EQ(ms::board.state, ms::gsNotStarted);
    // The press only arms the cell. The next frame, without the key, is the release that starts
    // the game and opens the cell under the cursor, (6, 2).
    frame(0, 1u << gameinput::gkConfirm);
    EXPECT_TRUE(ms::vars->pressed);
    EXPECT_EQ(ms::board.state, ms::gsNotStarted);  // on release
    frame();
    EXPECT_EQ(ms::board.state, ms::gsPlaying);
    EXPECT_TRUE(ms::board.cells[2 * ms::kWidth + 6] & ms::cbRevealed);
    EXPECT_TRUE(pda::pdacommon::disablePDABackgroundSwitching);
    // 120 frames at 60 a second are the 2 seconds read below.
    idle(120);
    EXPECT_EQ(ms::vars->timer.seconds, 2);
    const ms::Board before = ms::board;
    // The board lives outside vars, so closing the app does not end the game. The timer must
    // resume from 2 as well, and 3 idle frames are too few to add a second.
    pda::apps[pda::pakMinesweeper].close();
    pda::apps[pda::pakMinesweeper].show(0);
    idle(3);
    EXPECT_EQ(ms::board.state, ms::gsPlaying);
    EXPECT_EQ(ms::board.cellsRevealed, before.cellsRevealed);
    EXPECT_EQ(ms::vars->timer.seconds, 2);
}

TEST_F(SweeperApp, TheWeaponSwitchKeyClearsTheBoardColumnByColumn) {
    open(pda::pakMinesweeper);
    tapGame(gameinput::gkConfirm);
    ASSERT_EQ(ms::board.state, ms::gsPlaying);
    // The same key cycles the desktop pictures elsewhere in the menu, so the saved picture shows
    // whether the press got through to it.
    const uint8_t picture = sav.pdaBackground;
    frame(0, 1u << gameinput::gkWeaponSwitch);
    EXPECT_EQ(ms::board.state, ms::gsClearing);
    EXPECT_EQ(sav.pdaBackground, picture);  // the key is the game's, not the desktop's
    // Two frames for each of the 14 columns and two to spare, 30 in all. Afterwards no game has
    // started, the cursor is back at column 6 and the key may change pictures again.
    idle(2 * ms::kWidth + 2);
    EXPECT_EQ(ms::board.state, ms::gsNotStarted);
    EXPECT_EQ(ms::board.cursorX, 6);
    EXPECT_FALSE(pda::pdacommon::disablePDABackgroundSwitching);
}

}  // namespace
