// The missions' fruit counter: its text, its slide, the pause that opens and
// closes it, and what it takes and gives back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "drune/labels.h"
#include "drune/objs.h"
#include "drune/systems.h"
#include "drune/systems/fader.h"
#include "gameinput.h"
#include "game_test.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_pal_banks.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/kit/pal_manager.h"
#include "korri/modules.h"
#include "savedata.h"
#include "systems/frogapplecounter.h"
#include "systems/overlay.h"
#include "systems/overlay/pausepopup.h"
#include "systems/world.h"

namespace {

namespace fac = systems::frogapplecounter;
namespace ov = systems::overlay;
namespace tiles = korri::kit::obj_tile_manager;
namespace pals = korri::kit::pal_manager;

int usedTiles() {
    int n = 0;
    for (uint8_t mark : tiles::objTiles) n += mark != tiles::tileFree;
    return n;
}
int usedBanks() {
    int n = 0;
    for (uint8_t b : pals::objPals) n += b != 0;
    return n;
}
int countersOpen() {
    int n = 0;
    for (auto* s = drune::systems::head; s; s = s->next)
        if (s->procs && std::string(s->procs->getName()) == "frogAppleCounterSys") ++n;
    return n;
}

struct CounterTest : test::GameTest {
    void SetUp() override {
        GameTest::SetUp();
        openOverlaySys();
        std::memset(&savedata::sav, 0, sizeof savedata::sav);
        savedata::sav.modeFlags = 1;
        systems::world::state.mpMode = false;
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) {
            drune::systems::updateSystems();
            drune::systems::drawSystems();
            drune::objs::oamUpdate();
        }
    }
    static int y() { return fac::frogAppleCounterSys->y >> 8; }
    // Player 0 presses pause: one frame with the key newly down, then let go.
    static void pressPause() {
        gameinput::controls[0].keysBefore = 0;
        gameinput::controls[0].keysNow = 1u << gameinput::gkPause;
        frames(1);
        gameinput::controls[0].keysNow = 0;
    }
};

TEST_F(CounterTest, ReadsFoundOverTotalOfTheFirstEightFruit) {
    struct Case {
        std::initializer_list<int> held;
        uint8_t language;
        const char* text;
    };
    const Case cases[] = {
        {{}, 0, "0/8"},
        {{38, 40, 45}, 0, "3/8"},
        {{38, 40, 45}, 6, "3/8"},  // Arabic: the same, one number in a line read right to left
        {{37, 46, 67}, 0, "0/8"},   // outside the counted kinds
        {{38, 39, 40, 41, 42, 43, 44, 45}, 2, "8/8"},
    };
    for (const Case& c : cases) {
        std::memset(savedata::sav.pickupHave, 0, sizeof savedata::sav.pickupHave);
        for (int k : c.held) savedata::setBit(savedata::sav.pickupHave, static_cast<unsigned>(k));
        setLanguage(c.language);
        fac::showFrogAppleCounter();
        EXPECT_STREQ(fac::frogAppleCounterSys->text, c.text);
        EXPECT_EQ(fac::frogAppleCounterSys->label.text, fac::frogAppleCounterSys->text);
    }
    EXPECT_EQ(countersOpen(), 1);
}

TEST_F(CounterTest, SlidesDownThenUpAndGivesBackWhatItTook) {
    const int tilesBefore = usedTiles();
    const int banksBefore = usedBanks();
    fac::showFrogAppleCounter();
    auto* s = fac::frogAppleCounterSys;
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->order, 250);
    EXPECT_EQ(s->flags, drune::systems::sfSuspendable) << "suspendable, not pausable";
    EXPECT_EQ(y(), -20);
    const int bank = static_cast<int>(s->obj.attr2 >> 16 & 31);
    EXPECT_TRUE(drune::systems::fader::allowExclusions);
    EXPECT_EQ(drune::systems::fader::fadeExclusions, uint64_t{1} << (16 + bank));
    EXPECT_EQ(usedBanks(), banksBefore + 1);
    EXPECT_EQ(usedTiles(), tilesBefore + 4 + 10 * 2) << "the apple and a label of ten 8 x 16 sprites";

    // Paused play: the counter still moves.
    drune::systems::pause();
    frames(20);
    EXPECT_EQ(y(), 0);
    frames(1);
    EXPECT_EQ(y(), 1);
    frames(5);
    EXPECT_EQ(y(), 1) << "stays down while shown";
    const OBJ_ATTR* oam = korri::kit::oamMem();
    EXPECT_EQ(oam[255].attr0 >> 16, 1u) << "the apple at y 1";
    EXPECT_EQ(oam[245].attr0 >> 16, 2u) << "the label one pixel lower";
    EXPECT_EQ(oam[245].attr1 >> 16, 20u);
    EXPECT_EQ(oam[245].attr2 >> 16 & 31, static_cast<uint32_t>(bank)) << "in the counter's palette bank";

    fac::hideFrogAppleCounter();
    EXPECT_FALSE(drune::systems::fader::allowExclusions);
    EXPECT_EQ(drune::systems::fader::fadeExclusions, 0u);
    frames(20);
    ASSERT_NE(fac::frogAppleCounterSys, nullptr);
    EXPECT_EQ(y(), -19);
    frames(1);
    EXPECT_EQ(fac::frogAppleCounterSys, nullptr) << "closed on reaching -20";
    frames(1);
    EXPECT_EQ(countersOpen(), 0);
    EXPECT_EQ(usedTiles(), tilesBefore);
    EXPECT_EQ(usedBanks(), banksBefore);
    fac::hideFrogAppleCounter();  // nothing to hide
}

TEST_F(CounterTest, ASceneChangeClosesItAndGivesEverythingBack) {
    fac::showFrogAppleCounter();
    frames(3);
    drune::systems::closeLocalSystems();
    EXPECT_EQ(fac::frogAppleCounterSys, nullptr);
    EXPECT_EQ(usedTiles(), 0);
    EXPECT_EQ(usedBanks(), 0);
}

TEST_F(CounterTest, FollowsThePauseOfTheMissionsOnly) {
    // The second character's missions, one player: pause shows it, pause again sends it away.
    pressPause();  // the frame of the press moves the counter once
    EXPECT_EQ(ov::state.currentOverlay, ov::okPausePopup);
    EXPECT_TRUE(ov::pausepopup::pausePopupShown);
    ASSERT_NE(fac::frogAppleCounterSys, nullptr);
    EXPECT_EQ(drune::systems::nextPauseVal, 1);
    frames(9);
    EXPECT_EQ(y(), -10);

    pressPause();  // resume while it is still coming down
    EXPECT_FALSE(ov::pausepopup::pausePopupShown);
    EXPECT_EQ(drune::systems::nextPauseVal, 0);
    EXPECT_EQ(fac::frogAppleCounterSys->state, fac::kLeaving);
    frames(4);
    EXPECT_EQ(y(), -15);

    // Pausing again while it slides out sends the same counter back down.
    auto* before = fac::frogAppleCounterSys;
    pressPause();
    EXPECT_EQ(fac::frogAppleCounterSys, before);
    EXPECT_EQ(fac::frogAppleCounterSys->state, fac::kShowing);
    frames(15);
    EXPECT_EQ(y(), 1);
    EXPECT_EQ(countersOpen(), 1);

    // Resuming: the popup ends, the counter leaves.
    pressPause();
    frames(20);
    EXPECT_EQ(fac::frogAppleCounterSys, nullptr);
}

TEST_F(CounterTest, NeverShowsOutsideTheMissionsOrWithTwoPlayers) {
    struct Case {
        uint8_t modeFlags;
        bool twoPlayer;
        uint8_t kind;
    };
    const Case cases[] = {
        {0, false, ov::okNone},               // story play: the handheld menu takes the key
        {1, true, ov::okMpPausePopup},    // two players, even in the missions file
        {0, true, ov::okMpPausePopup},
    };
    for (const Case& c : cases) {
        korri::modules::runAll();  // story play's closing fade left a transition running
        openOverlaySys();
        savedata::sav.modeFlags = c.modeFlags;
        systems::world::state.mpMode = c.twoPlayer;
        pressPause();
        frames(2);
        EXPECT_EQ(ov::state.currentOverlay, c.kind);
        EXPECT_EQ(fac::frogAppleCounterSys, nullptr);
        EXPECT_EQ(countersOpen(), 0);
    }
}

}  // namespace
