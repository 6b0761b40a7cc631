// The prison day: the card's bookkeeping and caption, the morning in cell
// B once a day, the bed, the end of the day and the penitentiary's level
// procedures.
#include <initializer_list>
#include <string>

#include "actors/brokenship.h"
#include "actors/dabomb.h"
#include "actors/robots/prisonbot.h"
#include "actors/robots/sentrygun.h"
#include "drune/scenes.h"
#include "lunarpen_fixture.h"
#include "systems/player.h"
#include "systems/world.h"

namespace {

namespace lp = scripts::lunarpenscripts;
namespace card = scenes::prison_day;
using test::LunarPen;

// Follows the prison day round its loop: the card shows the day's number and hands the player to
// cell B, the morning script takes the player's things once, and the bed closes the day and brings
// up the next card. The day number and flags in the save, with the card's own hasShownDay, decide
// which step happens, so the tests set them first. Scene changes take some frames, and the tests
// wait on this check to see the card come and go. The last tests call the level procedures
// directly.
bool onCard() { return drune::scenes::currentScene == &card::PrisonDay; }

// Shows the card from a level and plays it to its end, back in cell B.
class PrisonDayCard : public LunarPen {
protected:
    // The new scene is not in place at once, so up to five frames are allowed for it. ASSERT_GE
    // needs a function that returns void.
    void showCard() {
        drune::scenes::setScene(&card::PrisonDay);
        ASSERT_GE(framesUntil(onCard, 5), 0);
    }
};

TEST_F(PrisonDayCard, TheFirstCardMakesDayOneInTheOutfitAndLaterCardsOpenTheMorning) {
    struct Case {
        const char* name;
        uint16_t day;
        uint16_t dayShown;
        int32_t palette;
        bool morningOver;
    };
    // Day 0 alone is moved on, to 1, and alone changes the palette, from the 3 set below to 17.
    // Showing day 1 again keeps both. From day 2 the card also marks the morning as over.
    const Case cases[] = {
        {"the arrest's card", 0, 1, 17, false},
        {"day 1 again, after a reload", 1, 1, 3, false},
        {"day 2", 2, 2, 3, true},
        {"day 40", 40, 40, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The callback replaces the flags enterAt has set, so kMorningOver starts clear and can
        // only come from the card.
        enterAt(kHallsByCellB, c.day, [] {
            savedata::sav.playerPalette = 3;
            savedata::sav.prisonDayFlags = lp::kThingsConfiscated;
        });
        // enterAt marks the card as shown; this takes it back so that the check after showCard
        // proves the card sets it.
        card::state.hasShownDay = false;
        showCard();
        EXPECT_TRUE(card::state.hasShownDay);
        EXPECT_EQ(savedata::sav.prisonDay, c.dayShown);
        EXPECT_EQ(savedata::sav.playerPalette, c.palette);
        EXPECT_EQ((flags() & lp::kMorningOver) != 0, c.morningOver);
        EXPECT_EQ(savedata::sav.shipPoint, 289u);
        EXPECT_EQ(savedata::sav.savePoint, 276);
        EXPECT_EQ(card::state.caption, "Day " + std::to_string(c.dayShown));
    }
}

TEST_F(PrisonDayCard, LastsTwoHundredFramesThenCellB) {
    enterAt(kHallsByCellB, 3);
    showCard();
    // A timeout would give a negative count, which the lower bound rejects as well. Five frames
    // either way are left for the scene change.
    const int shown = framesUntil([] { return !onCard(); }, 400);
    EXPECT_GE(shown, 195);
    EXPECT_LE(shown, 205);
    settle();
    EXPECT_EQ(systems::world::state.currentLevelId, 26);
}

TEST_F(PrisonDayCard, TheCaptionInEveryLanguageKeepsTheNumberInReadingOrder) {
    char caption[card::kCaptionBytes];
    EXPECT_FALSE(card::formatCaption(caption, 12, 0));
    EXPECT_STREQ(caption, "Day 12");
    EXPECT_FALSE(card::formatCaption(caption, 907, 6));
    // Arabic holds it in reading order too: the right-to-left label turns it.
    EXPECT_NE(std::string(caption).find("907"), std::string::npos) << caption;
    // 999 is the highest day finishDay reaches, so it is the longest number a caption has to hold.
    for (uint8_t language = 0; language < 8; ++language) {
        SCOPED_TRACE(int{language});
        EXPECT_FALSE(card::formatCaption(caption, 999, language));
    }
}

// ---- the morning

class PrisonMorning : public LunarPen {};

TEST_F(PrisonMorning, TheDayBeginsOnceTakesTheThingsAndSaves) {
    enterAt(kCellB, 1, [] {
        // Both bits from enterAt are cleared, since the script does nothing on a day already
        // begun.
        savedata::sav.prisonDayFlags = 0;
        savedata::sav.shards = 250;
    });
    run("runBeginPrisonDay");
    EXPECT_TRUE(flags() & lp::kDayBegun);
    EXPECT_TRUE(flags() & lp::kThingsConfiscated);
    EXPECT_EQ(savedata::sav.shards, 0u);
    EXPECT_EQ(savedata::sav.confiscatedShards, 250u);
    EXPECT_EQ(storefront(), std::vector<std::string>{"ACH_PROGRESS_LOCKEDUP"});
    EXPECT_FALSE(systems::player::state.flags & systems::player::pfHidden);
    EXPECT_EQ(systems::player::state.mode, systems::player::pmNormal);
    EXPECT_EQ(count(&actors::brokenship::CrashedMaxImpl), 0);

    // Begun: the second start changes nothing.
    savedata::sav.shards = 7;
    run("runBeginPrisonDay");
    EXPECT_EQ(savedata::sav.shards, 7u);
    EXPECT_EQ(storefront(), std::vector<std::string>{"ACH_PROGRESS_LOCKEDUP"});
}

TEST_F(PrisonMorning, AfterASoftResetTheCardShowsOnceMore) {
    enterAt(kCellB, 4);
    // This has to follow enterAt, which marks the card as shown; the reset makes the card due
    // again although the day has begun.
    scenes::prison_day::moduleInit();
    start("runBeginPrisonDay");
    ASSERT_GE(framesUntil(onCard, 5), 0);
    // Showing the card again must not count a day: 4 stays 4.
    EXPECT_EQ(savedata::sav.prisonDay, 4);
    // The card brings the player back to the cell, where the day is already
    // begun: nothing more happens.
    ASSERT_GE(framesUntil([] { return !onCard(); }, 400), 0);
    settle();
    start("runBeginPrisonDay");
    EXPECT_FALSE(scriptRunning());
    EXPECT_FALSE(onCard());
}

TEST_F(PrisonMorning, TheBombShowsThePartsDeliveredUntilTheReveal) {
    struct Case {
        uint8_t stage;
        std::initializer_list<uint8_t> partsUsed;
        uint32_t shown;
    };
    // At stage 1 the state follows the parts used but stops at 5, even with all six of 15 to 20
    // delivered. From stage 2 it is 7 whatever the parts, as the last case shows with a single
    // one.
    const Case cases[] = {{1, {}, 0}, {1, {15, 17, 19}, 3}, {1, {15, 16, 17, 18, 19, 20}, 5}, {2, {}, 7}, {5, {15}, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.stage});
        // The save is emptied for each case, or the parts of the one before would still be
        // counted.
        savedata::sav = {};
        savedata::sav.lunarPenStage = c.stage;
        for (uint8_t k : c.partsUsed) savedata::setBit(savedata::sav.pickupUsed, k);
        lp::updateDaBombState();
        EXPECT_EQ(actors::dabomb::daBombState, c.shown);
    }
}

// ---- the end of the day

class PrisonNight : public LunarPen {};

TEST_F(PrisonNight, TheBedEndsTheDayAndShowsTheNextCard) {
    // These join the two bits set by enterAt. Of the four, kDayBegun and kResultRecorded must be
    // gone by the next card, so that the new day can begin and record its own result.
    enterAt(kCellB, 6, [] { savedata::sav.prisonDayFlags |= lp::kResultRecorded | lp::kMorningOver; });
    start("runUsePrisonBed");
    ASSERT_GE(framesUntil(onCard, 200), 0);
    EXPECT_EQ(savedata::sav.prisonDay, 7);
    EXPECT_EQ(flags(), lp::kThingsConfiscated | lp::kMorningOver);
}

TEST_F(PrisonNight, FinishDayKeepsTheLastingBitsAndMovesEachSaidTableOnce) {
    savedata::sav = {};
    savedata::sav.prisonDay = 9;
    savedata::sav.prisonDayFlags = 0xFF;
    // A reference to the array in the save, so writes through c set up the counters finishDay
    // works on.
    uint8_t (&c)[11] = savedata::sav.inmateLineCounters;
    // Each counter moves by one if its update flag is set, and returns to 0 past the end of its
    // own table. The ends differ: Xex's 3, Harpon's 2 and the morning response's 8 wrap, while the
    // evening response goes from 3 to 4.
    c[lp::cXexCell] = 3;       // wraps
    c[lp::cKlikCell] = 1;      // said twice today: moves once
    c[lp::cSpatchiCell] = 2;   // not said: stays
    c[lp::cHarponCell] = 2;
    c[lp::cVororeMorningResponse] = 8;
    c[lp::cVororeEveningResponse] = 3;
    lp::state.xexCellResponseUpdate = true;
    lp::state.klikCellResponseUpdate = true;
    lp::state.harponCellResponseUpdate = true;
    lp::state.vororeMorningResponseUpdate = true;
    lp::state.vororeEveningResponseUpdate = true;
    lp::state.klikDiningHallResponseUpdate = true;
    lp::finishDay();
    // 0xFF becomes 0xE3: bits 2, 3 and 4 are the day's own and are cleared, the other five last.
    EXPECT_EQ(savedata::sav.prisonDayFlags, 0xE3);
    EXPECT_EQ(savedata::sav.prisonDay, 10);
    EXPECT_EQ(c[lp::cXexCell], 0);
    EXPECT_EQ(c[lp::cKlikCell], 2);
    EXPECT_EQ(c[lp::cSpatchiCell], 2);
    EXPECT_EQ(c[lp::cHarponCell], 0);
    EXPECT_EQ(c[lp::cVororeMorningResponse], 0);
    EXPECT_EQ(c[lp::cVororeEveningResponse], 4);
    EXPECT_EQ(c[lp::cKlikDiningHall], 1);
    // The update flags must be spent along with the day, or the next finishDay would move the same
    // counters again.
    EXPECT_EQ(lp::state, (lp::State{}));
    EXPECT_EQ(savedata::sav.savePoint, 276);

    // A second end of day without talks moves nothing but the day.
    lp::finishDay();
    EXPECT_EQ(c[lp::cKlikCell], 2);
    EXPECT_EQ(savedata::sav.prisonDay, 11);

    // The day number stops at 999 instead of going on to a fourth digit.
    savedata::sav.prisonDay = 999;
    lp::finishDay();
    EXPECT_EQ(savedata::sav.prisonDay, 999);
}

// ---- the level procedures

TEST_F(PrisonNight, TheHallsOpenByStage) {
    struct Case {
        uint8_t stage;
        bool calm;
        bool gathering;
    };
    // The bots are docile up to stage 3 and shoot on sight from stage 4; the gathering is on at
    // stages 2 and 3.
    const Case cases[] = {{1, true, false}, {2, true, true}, {3, true, true}, {4, false, false}, {9, false, false}};
    enterAt(kHallsByCellB, 12);
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.stage});
        savedata::sav.lunarPenStage = c.stage;
        // Switch 14 is turned on first so that its clearing can be seen. No frame passes before
        // the check, so it reads switchNext, where the change is written.
        systems::world::setSwitch(14, true);
        lp::onLunarPenLevelOpen();
        EXPECT_FALSE(systems::world::state.switchNext & 1u << 14);
        EXPECT_EQ(actors::prisonbot::prisonBotsDocile(), c.calm);
        EXPECT_EQ(actors::prisonbot::prisonBotsShootOnSight(), !c.calm);
        EXPECT_EQ(lp::gatheringForTheBomb(), c.gathering);
    }
    // The halls call it as they open.
    enterAt(kHallsByCellB, 12, [] { savedata::sav.lunarPenStage = 4; });
    EXPECT_TRUE(actors::prisonbot::prisonBotsShootOnSight());
    enterAt(kHallsByCellB, 12);
    EXPECT_TRUE(actors::prisonbot::prisonBotsDocile());

    // With every bit set beforehand, the comparison proves that bit 19 is cleared and the other 31
    // are left alone.
    savedata::sav.switchFlags = 0xFFFFFFFF;
    systems::world::setSwitch(14, true);
    lp::lunarPenResetAirlock();
    EXPECT_EQ(savedata::sav.switchFlags, ~(1u << 19));
    EXPECT_FALSE(systems::world::state.switchNext & 1u << 14);
}

}  // namespace
