// The inmates: first talks and cards, one line a day from the cells' and the
// dining hall's tables, the gathering and escape lines, Harpon's branches
// and his shoes.
#include "actors/npcs/posers.h"
#include "lunarpen_fixture.h"
#include "systems/player/links.h"

namespace {

namespace lp = scripts::lunarpenscripts;
using test::LunarPen;

// Bit numbers in the saved friendBits.
constexpr uint8_t kXexCard = 39, kSpatchiCard = 40, kKlikCard = 41, kHarponCard = 43;

class Inmates : public LunarPen {
protected:
    // Sets the cards straight in the save, without the talk that would normally give them.
    static void befriend(std::initializer_list<uint8_t> cards) {
        for (uint8_t c : cards) savedata::setBit(savedata::sav.friendBits, c);
    }
};

// The card bit alone decides between first talk and daily line. With the bit clear the first talk
// comes and sets it, so a second talk on the same day already gets the daily line.
TEST_F(Inmates, TheFirstTalkGivesTheCardUnlessItIsHeld) {
    struct Case {
        const char* starter;
        int32_t point;
        uint8_t card;
        Ids first;
        Ids daily;
    };
    const Case cases[] = {
        {"runLunarPen_TalkToXex", kCellA, kXexCard, {2197, 2198, 2199}, {2200, 2201}},
        {"runLunarPen_TalkToKlik", kCellA, kKlikCard, {2175, 2176}, {2177}},
        {"runLunarPen_TalkToSpatchi", kHallsByCellB, kSpatchiCard, {2186, 2187}, {2195}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.starter);
        enterAt(c.point, 1);
        EXPECT_EQ(run(c.starter), c.first);
        EXPECT_TRUE(friendMade(c.card));
        EXPECT_EQ(run(c.starter), c.daily);
        // A card taken some other way: no first talk.
        enterAt(c.point, 1, [&] { befriend({c.card}); });
        EXPECT_EQ(run(c.starter), c.daily);
    }
}

TEST_F(Inmates, TheSameLineAllDayAndTheNextOneTheNextDay) {
    struct Case {
        const char* starter;
        int32_t point;
        // One entry for each day in turn. The last entry repeats the first to show the table
        // wrapping: Xex has four entries in cell A but only two in the halls, so the place picks
        // the table.
        std::vector<Ids> days;
    };
    const Case cases[] = {
        {"runLunarPen_TalkToXex", kCellA, {{2200, 2201}, {2202}, {2203}, {2204}, {2200, 2201}}},
        {"runLunarPen_TalkToXex", kHallsByCellB, {{2205, 2206}, {2207, 2208}, {2205, 2206}}},
        {"runLunarPen_TalkToKlik", kCellA, {{2177}, {2178}, {2179, 2180}, {2181, 2182}, {2177}}},
        {"runLunarPen_TalkToSpatchi", kHallsByCellB, {{2195}, {2196}, {2195}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.starter);
        // All three cards are held from the start, otherwise the first run would give the first
        // talk instead of the table's line.
        enterAt(c.point, 1, [] { befriend({kXexCard, kKlikCard, kSpatchiCard}); });
        for (const Ids& day : c.days) {
            EXPECT_EQ(run(c.starter), day);
            // The second talk of the day must repeat the line; talking does not move the table on
            // by itself.
            EXPECT_EQ(run(c.starter), day);
            // Ending the day is what moves the table to its next entry.
            lp::finishDay();
        }
    }
}

TEST_F(Inmates, TheGatheringAndTheEscapeHaveTheirOwnLines) {
    struct Case {
        const char* starter;
        int32_t point;
        // From the gathering on, the stage picks the line and the daily tables are not used. Klik
        // in the vents goes from 2090 at stage 5 to 2103 at stage 7 and 2123 at stage 8.
        uint8_t stage;
        Ids lines;
    };
    const Case cases[] = {
        {"runLunarPen_TalkToXex", kHallsByCellB, 3, {2076}},
        {"runLunarPen_TalkToKlik", kHallsByCellB, 3, {2075}},
        {"runLunarPen_TalkToSpatchi", kHallsByCellB, 3, {2074}},
        {"runLunarPen_TalkToXex", kVents, 4, {2085}},
        {"runLunarPen_TalkToXex", kVents, 6, {2092}},
        {"runLunarPen_TalkToXex", kVents, 7, {2105}},
        {"runLunarPen_TalkToXex", kVents, 9, {2125}},
        {"runLunarPen_TalkToKlik", kVents, 5, {2090, 2091}},
        {"runLunarPen_TalkToKlik", kVents, 7, {2103}},
        {"runLunarPen_TalkToKlik", kVents, 8, {2123}},
        {"runLunarPen_TalkToSpatchi", kVents, 6, {2093}},
        {"runLunarPen_TalkToSpatchi", kVents, 7, {2104}},
        {"runLunarPen_TalkToSpatchi", kVents, 10, {2122}},
    };
    for (const Case& c : cases) {
        // The cast makes the stage print as a number; a uint8_t would be streamed as a character.
        SCOPED_TRACE(testing::Message() << c.starter << " at stage " << int{c.stage});
        enterAt(c.point, 12, [&] { savedata::sav.lunarPenStage = c.stage; });
        EXPECT_EQ(run(c.starter), c.lines);
        // No card was held on entry, yet none is given: these lines come before the first talk and
        // do not stand in for it.
        EXPECT_FALSE(friendMade(kXexCard) || friendMade(kKlikCard) || friendMade(kSpatchiCard));
    }
}

class Harpon : public LunarPen {
protected:
    static constexpr const char* kTalk = "runLunarPen_TalkToHarpon";
    // Marks pickup 112 as held. Handing it over is a separate bit in pickupUsed, which the script
    // must set.
    static void shoesHeld() { savedata::setBit(savedata::sav.pickupHave, 112); }
};

TEST_F(Harpon, TheFirstTalkAgainAfterASoftResetThenHisLinesOneADay) {
    enterAt(kCellC, 5);
    EXPECT_EQ(run(kTalk), (Ids{2209, 2210, 2211, 2212}));
    EXPECT_TRUE(questDone(172));
    EXPECT_TRUE(questActive(95));
    // Three entries and then the first again, one for each day on which he was spoken to.
    const std::vector<Ids> days = {{2213, 2214, 2215}, {2216, 2217}, {2218, 2219}, {2213, 2214, 2215}};
    for (const Ids& day : days) {
        EXPECT_EQ(run(kTalk), day);
        EXPECT_EQ(run(kTalk), day);
        lp::finishDay();
    }
    lp::finishDay();  // a day without a talk: the counter stays
    EXPECT_EQ(run(kTalk), (Ids{2216, 2217}));
    // The line prints the current day: entered on day 5, four days ended in the loop and one more
    // without a talk make 10.
    EXPECT_EQ(said[0].formatted, "Day 10, and I haven't grown\na bit. I measure daily.\n");

    lp::moduleInit();  // the game module loaded again
    // The first talk returns because the mark that it was held lives in the module's state, which
    // moduleInit clears, and not in the save.
    EXPECT_EQ(run(kTalk), (Ids{2209, 2210, 2211, 2212}));
    // Unlike the other inmates, Harpon gives no card for the first talk; his comes with the shoes.
    EXPECT_FALSE(friendMade(kHarponCard));
}

TEST_F(Harpon, TheShrunkFormHearsTheSameAtEveryStage) {
    for (uint8_t stage : {1, 5, 10}) {
        SCOPED_TRACE(int{stage});
        enterAt(kCellC, 5, [&] { savedata::sav.lunarPenStage = stage; });
        // The form is tested ahead of the stage: at stage 10 the full-sized player would hear the
        // lines from 2226 on, the shrunk one still hears 2224 and 2225.
        systems::player::links::minimiseInstantly();
        EXPECT_EQ(run(kTalk), (Ids{2224, 2225}));
        EXPECT_EQ(avatars(), (std::vector<uint8_t>{94, 3}));
    }
}

TEST_F(Harpon, TheEscapeDayAndTheShoesOnce) {
    enterAt(kCellC, 5, [] { savedata::sav.lunarPenStage = 4; });
    EXPECT_EQ(run(kTalk), (Ids{2220, 2221, 2222, 2223}));

    enterAt(kCellC, 5, [] { savedata::sav.lunarPenStage = 10; });
    const Ids noShoes = {2226, 2227, 2228, 2229, 2230};
    EXPECT_EQ(run(kTalk), noShoes);
    // Without the shoes the talk changes nothing, so it can be repeated until they are found.
    EXPECT_EQ(run(kTalk), noShoes);
    EXPECT_FALSE(friendMade(kHarponCard));

    // Given without entering again, so the same visit switches from the refusal to the handover.
    shoesHeld();
    // Both branches share 2226 to 2229; only then does 2230 give way to 2231 and on.
    EXPECT_EQ(run(kTalk), join({range(2226, 2229), range(2231, 2236)}));
    EXPECT_TRUE(friendMade(kHarponCard));
    EXPECT_TRUE(savedata::testBit(savedata::sav.pickupUsed, 112));
    EXPECT_TRUE(questDone(96));
    systems::actors::Actor* h = nullptr;
    // The actor is looked up after the talk to read his own fields, as the change in his height is
    // kept there and not in the save bits checked above.
    for (systems::actors::Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
        if (a->impl == &actors::npcs::HarponImpl) h = a;
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(actors::npcs::harpon::fieldsOf(h).tall);
    // With the shoes handed over he has a talk of his own, and the handover does not come again.
    EXPECT_EQ(run(kTalk), range(2237, 2241));
}

}  // namespace
