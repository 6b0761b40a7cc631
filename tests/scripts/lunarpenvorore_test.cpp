// Vorore in cell B: the first morning and the evenings with the parts found
// in the mine, his lines when spoken to, the bomb's reveal, and his word in
// the halls and the vents.
#include <algorithm>
#include <initializer_list>

#include "actors/dabomb.h"
#include "actors/pickup.h"
#include "lunarpen_fixture.h"

namespace {

namespace lp = scripts::lunarpenscripts;
using test::LunarPen;

constexpr uint8_t kVororeCard = 42;
// The automatic talk is the scripted scene, held once in each half of the day; the other starter
// answers when the player speaks to him.
constexpr const char* kAuto = "runLunarPen_AutoTalkToVorore";
constexpr const char* kTalk = "runLunarPen_TalkToVorore";

class Vorore : public LunarPen {
protected:
    // Parts found (had) and parts handed over before (had and used).
    static void parts(std::initializer_list<uint8_t> had, std::initializer_list<uint8_t> used = {}) {
        // A part that is had but not used is a new find, which the evening talk hands over.
        for (uint8_t k : had) savedata::setBit(savedata::sav.pickupHave, k);
        for (uint8_t k : used) {
            // A part handed over earlier carries both bits, since it was found before it was used.
            savedata::setBit(savedata::sav.pickupHave, k);
            savedata::setBit(savedata::sav.pickupUsed, k);
        }
    }
    // The recorded shift result is what turns morning into evening for Vorore's scripts, so this
    // must be set before a talk that should be an evening one.
    static void evening() { savedata::sav.prisonDayFlags |= lp::kResultRecorded; }
    static int delivered() {
        int n = 0;
        // Adds one for each of the five part numbers, 15 to 19, whose used bit is set.
        for (uint8_t k = 15; k <= 19; ++k) n += savedata::testBit(savedata::sav.pickupUsed, k);
        return n;
    }
};

TEST_F(Vorore, TheFirstMorningOpensTheCellDoorAndItsRepeatIsOneLine) {
    enterAt(kCellB, 1);
    EXPECT_EQ(run(kAuto), range(1985, 1991));
    EXPECT_EQ(avatars(), (std::vector<uint8_t>{1, 30, 1, 30, 30, 81, 30}));
    // This flag opens the cell door for the morning, and the one below stops the automatic talk
    // from repeating.
    EXPECT_TRUE(flags() & lp::kMorningOver);
    EXPECT_TRUE(flags() & lp::kVororeTalkDone);
    // Once a half day: the trigger again says nothing.
    EXPECT_EQ(run(kAuto), Ids{});
    EXPECT_EQ(run(kTalk), Ids{1992});
    EXPECT_EQ(run(kTalk), Ids{1992});
    // The fixed answer of the first morning leaves the counter of morning answers unmarked, so it
    // uses up no entry of that table.
    EXPECT_FALSE(lp::state.vororeMorningResponseUpdate);

    // A later morning has no automatic talk.
    enterAt(kCellB, 2);
    EXPECT_EQ(run(kAuto), Ids{});
}

TEST_F(Vorore, EveningsHandOverTheNewPartsAndCommentByHowManyAreIn) {
    struct Case {
        const char* name;
        uint16_t day;
        // The new finds and the parts already in. Their sum is how many he holds after the talk,
        // and that picks his comment.
        std::initializer_list<uint8_t> had, used;
        Ids lines;
        bool foundNothingMoves;
    };
    const Case cases[] = {
        {"day 1, nothing found", 1, {}, {}, range(1993, 1997), false},
        {"day 1, two parts: the first delivery", 1, {15, 18}, {}, {1993, 1994, 2032, 2033, 1997}, false},
        {"three in all", 2, {17}, {15, 18}, {1999, 2036, 2037}, false},
        {"nothing new, one in", 5, {}, {16}, {1998, 2046}, true},
        {"nothing new, four in", 3, {}, {15, 16, 17, 18}, {2000, 2050}, false},
        {"the fifth", 4, {19}, {15, 16, 17, 18}, {2001, 2040, 2041, 2043, 2042}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enterAt(kCellB, c.day, [&] {
            parts(c.had, c.used);
            evening();
        });
        EXPECT_EQ(run(kAuto), c.lines);
        // Everything found is handed over in one talk: with 17 new and 15 and 18 in before, the
        // count is 3.
        EXPECT_EQ(delivered(), static_cast<int>(c.had.size() + c.used.size()));
        // The card comes with the fifth part, not before.
        EXPECT_EQ(friendMade(kVororeCard), c.had.size() + c.used.size() == 5);
        EXPECT_EQ(lp::state.vororeFoundNothingUpdate, c.foundNothingMoves);
        EXPECT_FALSE(flags() & lp::kMorningOver);  // the cell door leads nowhere for the night
        // Clears the module's marks between cases. The case with one part in sets the
        // found-nothing mark, and the next case expects it clear.
        lp::state = {};
    }
}

TEST_F(Vorore, ThePartsFlyToHimOneByOne) {
    enterAt(kCellB, 2, [&] {
        parts({16, 19});
        evening();
    });
    // With two parts to hand over, a peak of 1 shows that the second leaves only after the first
    // has landed, and a last count of 0 that the script waits for both.
    int flying = 0, most = 0;
    said.clear();
    start(kAuto);
    confirmLines(3000, [&] {
        flying = count(&actors::pickup::DepositedPickupImpl);
        most = std::max(most, flying);
    });
    EXPECT_EQ(most, 1);
    EXPECT_EQ(flying, 0);
    EXPECT_EQ(ids(), (Ids{1999, 2033}));
}

TEST_F(Vorore, MorningsStartOnceThenAnswerAndTheAnswersWaitForAPart) {
    enterAt(kCellB, 2);
    // The first talk of a morning is an opening of his own, and further talks that day get one
    // repeated answer. Both move on when the day ends: 2007 to 2009, 2022 to 2028.
    EXPECT_EQ(run(kTalk), (Ids{2007, 2008}));
    EXPECT_EQ(run(kTalk), Ids{2022});
    EXPECT_EQ(run(kTalk), Ids{2022});
    lp::finishDay();
    EXPECT_EQ(run(kTalk), (Ids{2009, 2010}));
    EXPECT_EQ(run(kTalk), Ids{2028});

    struct Case {
        // The saved position in the table of answers. Positions 2, 4 and 5 fall back to 2022 until
        // a part has been handed in; position 3 gives 2026 either way.
        uint8_t counter;
        Ids before, after;
    };
    const Case cases[] = {{2, {2022}, {2023}}, {4, {2022}, {2024, 2025}}, {5, {2022}, {2027}}, {3, {2026}, {2026}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.counter});
        for (bool partIn : {false, true}) {
            enterAt(kCellB, 7, [&] {
                // Marks the morning's opening as held, so that the run goes straight to the
                // answers.
                savedata::sav.prisonDayFlags |= lp::kVororeTalkDone;
                savedata::sav.inmateLineCounters[lp::cVororeMorningResponse] = c.counter;
                if (partIn) parts({}, {17});
            });
            EXPECT_EQ(run(kTalk), partIn ? c.after : c.before);
        }
    }
    enterAt(kCellB, 12, [] {
        savedata::sav.prisonDayFlags |= lp::kVororeTalkDone;
        savedata::sav.inmateLineCounters[lp::cVororeMorningResponse] = 6;
    });
    EXPECT_EQ(run(kTalk), Ids{2029});
    // The day in the text is the one entered on, not the table's position, which is 6.
    EXPECT_EQ(said[0].formatted, "Day 12 in this cell. I've\nscratched each one on the wall.\n");
}

TEST_F(Vorore, EveningsAnswerInTurnUntilAllPartsAreIn) {
    enterAt(kCellB, 3, [] {
        evening();
        // Position 4 is the last of the evening answers, so the next evening must wrap round to
        // the first, 2002.
        savedata::sav.inmateLineCounters[lp::cVororeEveningResponse] = 4;
    });
    EXPECT_EQ(run(kTalk), Ids{2006});
    EXPECT_TRUE(lp::state.vororeEveningResponseUpdate);
    lp::finishDay();
    // The evening has to be marked again, because the day that just began starts with its morning.
    evening();
    EXPECT_EQ(run(kTalk), Ids{2002});

    lp::state = {};
    enterAt(kCellB, 3, [&] {
        evening();
        parts({}, {15, 16, 17, 18, 19});
    });
    // With all five parts in, a fixed talk replaces the table, and the mark that would move the
    // table stays clear.
    EXPECT_EQ(run(kTalk), (Ids{2044, 2045}));
    EXPECT_FALSE(lp::state.vororeEveningResponseUpdate);
}

TEST_F(Vorore, AllFivePartsInTheBombIsRevealedOnce) {
    const auto allIn = [&] {
        parts({}, {15, 16, 17, 18, 19});
        actors::dabomb::daBombState = 5;
    };
    // No shift result is set, so this is a morning after the first, when he would otherwise start
    // no talk: the five parts alone bring on the reveal.
    enterAt(kCellB, 6, allIn);
    bool cloth = false;
    // The cloth is there only for a while, so the callback remembers having seen it on some frame.
    EXPECT_EQ(run(kAuto, [&] { cloth |= count(&actors::dabomb::DaBombSheetImpl) > 0; }), range(2051, 2055));
    EXPECT_EQ(avatars(), (std::vector<uint8_t>{30, 4, 30, 1, 30}));
    EXPECT_EQ(savedata::sav.lunarPenStage, 2);
    EXPECT_EQ(actors::dabomb::daBombState, 7u);
    EXPECT_TRUE(cloth) << "the cloth flies off";
    // Stage 2 and the bomb's new state are already saved, so the trigger finds nothing left to
    // reveal.
    EXPECT_EQ(run(kAuto), Ids{});
    EXPECT_EQ(run(kTalk), Ids{2056});

    // The display still reading five after the break: no second reveal, and
    // the escape's stage stays.
    enterAt(kCellB, 6, [&] {
        allIn();
        savedata::sav.lunarPenStage = 4;
    });
    EXPECT_EQ(run(kAuto), Ids{});
    EXPECT_EQ(savedata::sav.lunarPenStage, 4);
}

TEST_F(Vorore, InTheHallsAndTheVentsHeSpeaksByStage) {
    struct Case {
        int32_t point;
        // In the halls he speaks only at stage 3; stages 2 and 4 on either side must give nothing.
        // In the vents his lines change with the stage.
        uint8_t stage;
        Ids lines;
    };
    const Case cases[] = {
        {kHallsByCellB, 2, {}},     {kHallsByCellB, 3, {2077}}, {kHallsByCellB, 4, {}},
        {kVents, 5, {2086}},        {kVents, 6, {2088, 2089}},  {kVents, 7, {2101, 2102}},
        {kVents, 9, {2124}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point << " at stage " << int{c.stage});
        enterAt(c.point, 12, [&] { savedata::sav.lunarPenStage = c.stage; });
        EXPECT_EQ(run(kTalk), c.lines);
    }
}

}  // namespace
