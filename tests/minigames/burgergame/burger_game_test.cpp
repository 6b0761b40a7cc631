// The burger game in-process through the game's own frame on the fake host:
// a level-0 game played perfectly to "MAX", the endless level's strikes and
// its end, quitting from the pause, the picture leaning with the paws, and
// the choice of cook on the first gamepad.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "drune/scenes.h"
#include "drune/systems/transition.h"
#include "fake_audio.h"
#include "game_input_host.h"
#include "korri/block.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/obj_tile_manager.h"
#include "minigames/burgergame/burger_waves.h"
#include "minigames/general/minigame_rank_tools.h"
#include "minigames/general/minigame_scorebar.h"
#include "savedata.h"
#include "scenes/burger_game.h"
#include "wendle/main.h"

extern "C" {
// The program's own entry points for a frame and its interrupt; the fixture calls them in turn
// instead of running a main loop.
void korriAppUpdate();
void korriAppHandleIrq(int32_t irq);
}

namespace {

namespace bg = scenes::burger_game;
namespace hand = minigames::burgergame::burger_hand;
namespace food = minigames::burgergame::burger_food;
namespace ranks = minigames::general::minigame_rank_tools;
using Keys = std::set<int32_t>;

// Default keyboard bindings of player one: the left hand's two spots, the
// right hand's, pause, the weapon switch and abort.
constexpr int32_t kLeftLeft = 'z', kLeftRight = 'x', kRightLeft = 0x40000050, kRightRight = 0x4000004F;
constexpr int32_t kPause = '\r', kWeaponSwitch = '\b', kAbort = 0x1B;
constexpr int kStrikeSound = 118, kStrikeBackSound = 120, kGameOverSound = 46;

// The scene takes a plain function as its callback, so the note that it ran has to live outside
// the fixture. SetUp clears it for each test.
bool callbackRan = false;
void onDone() { callbackRan = true; }

// Boots the whole program on the fake host and drives it one frame at a time. Tests choose a level
// with enter(), then either press keys or write straight into the running game's variables, and
// read the results from the scene's globals and the save data.
class Burger : public input_game_test::GameInputTest {
protected:
    std::unique_ptr<sfxtest::FakeAudio> audio;

    void SetUp() override {
        // The fake audio exists before the base SetUp and outlives the base TearDown, so boot and
        // shutdown both run with it in place.
        audio = std::make_unique<sfxtest::FakeAudio>(host);
        GameInputTest::SetUp();
        wendle::boot();
        frame();
        callbackRan = false;
    }
    void TearDown() override {
        GameInputTest::TearDown();
        audio.reset();
    }
    // Keys not passed in are up for this frame. The held keys are remembered at the end, since
    // playFrame needs them to tell a fresh press from a held one.
    void frame(const Keys& keys = {}) {
        holdKeyboard(keys);
        korriAppUpdate();
        korriAppHandleIrq(0);
        keysBefore = keysNow;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // The second frame lets the key go, so that pressing the same key again counts as a new press.
    void press(int32_t key) {
        frame({key});
        frame();
    }
    // The level and the callback have to be set before the frame in which the scene starts. That
    // frame also creates the game's variables, so v() can't be used before it.
    void enter(uint8_t level) {
        bg::nextBurgerMinigameLevel = level;
        bg::burgerMinigameCallback = onDone;
        drune::scenes::setScene(&bg::BurgerGame);
        frame();
        ASSERT_NE(bg::state.vars, nullptr);
    }
    static bg::BurgerGameVars& v() { return *bg::state.vars; }
    static int32_t score() { return v().scorebar.score; }
    // Takes the effects out of the fake, so a count covers what was played since the last take.
    // Tests first throw away what came before the event they check.
    int effects(int sound) {
        const auto fx = audio->takeEffects();
        return static_cast<int>(std::count(fx.begin(), fx.end(), sound));
    }
    // The spot under the lowest item falling toward a hand, or its own spot.
    static uint8_t wantedSpot(const hand::BurgerHand& h) {
        const food::BurgerFood* lowest = nullptr;
        for (int i = 0; i < h.itemCount; ++i) {
            const food::BurgerFood& it = h.items[i];
            // y grows downward, so the largest y is the item that lands next.
            if (it.state == food::fsFalling && (!lowest || it.y > lowest->y)) lowest = &it;
        }
        if (!lowest) return h.spot;
        // Items fall exactly over one of the hand's two spots, so an equal x is enough to tell
        // which.
        return lowest->x == h.rightSpotX ? 1 : 0;
    }
    // One frame in which both hands move under the next item to land.
    void playFrame() {
        Keys keys;
        const int32_t spotKeys[2][2] = {{kLeftLeft, kLeftRight}, {kRightLeft, kRightRight}};
        for (int i = 0; i < 2; ++i) {
            const hand::BurgerHand& h = v().hands[i];
            const uint8_t spot = wantedSpot(h);
            // A key goes down only when the hand is on the wrong spot and the key was up in the
            // frame before. A key still held is left out, which releases it and makes the next try
            // a fresh press.
            if (spot != h.spot && !keysBefore.count(spotKeys[i][spot])) keys.insert(spotKeys[i][spot]);
        }
        frame(keys);
    }
};

TEST_F(Burger, LevelZeroWithEveryItemCaughtScoresMax) {
    savedata::sav.burgerBestScores[0] = 0;
    savedata::sav.burgerLevelsPlayed = 0;
    enter(0);
    // Scores count in 1/256 point: 860 points * 256 = 220160.
    EXPECT_EQ(v().scorebar.maxScore, 220160);
    // One tick is already gone, used by the frame inside enter().
    EXPECT_EQ(v().timer.counter, 3630 - 1);
    int n = 0;
    // The limit turns a game that never ends into a failed test instead of a hang.
    for (; n < 8000 && !v().ended; ++n) playFrame();
    ASSERT_TRUE(v().ended);
    EXPECT_EQ(bg::burgerMinigameLastScore, 220160);
    EXPECT_TRUE(bg::burgerMinigameLastScoreWasHighScore);
    // The rank worked out from the stored score and the one on the live score bar have to agree.
    EXPECT_EQ(ranks::burgerGameRankIndex(0, bg::burgerMinigameLastScore), 13);
    EXPECT_EQ(minigames::general::minigame_scorebar::getCurrentRankIndex(&v().scorebar), 13);
    EXPECT_EQ(savedata::sav.burgerBestScores[0], 220160u);
    // One bit for each level, so level 0 gives 1; the endless level 2 below gives 4.
    EXPECT_EQ(savedata::sav.burgerLevelsPlayed, 1);
    EXPECT_FALSE(bg::burgerMinigameBailed);
    // The results are stored first and the callback comes after the closing fade, so it gets some
    // frames more.
    for (int i = 0; i < 120 && !callbackRan; ++i) frame();
    EXPECT_TRUE(callbackRan);

    // The same level again for fewer points keeps the best score.
    drune::scenes::setScene(&bg::BurgerGame);
    // This frame brings in the new game; without it the loop below would find the finished one,
    // whose ended flag is already set.
    frame();
    for (int i = 0; i < 8000 && !v().ended; ++i) frame();
    EXPECT_LT(bg::burgerMinigameLastScore, 220160);
    EXPECT_FALSE(bg::burgerMinigameLastScoreWasHighScore);
    EXPECT_EQ(savedata::sav.burgerBestScores[0], 220160u);
}

TEST_F(Burger, EndlessStrikesComeAndGoAndTheThirdEndsTheGame) {
    savedata::sav.burgerBestScores[2] = 0;
    savedata::sav.burgerLevelsPlayed = 0;
    enter(2);
    EXPECT_TRUE(v().scorebar.plainNumber);
    // A score above zero, so that the best score stored at the end can be told from the cleared
    // one.
    v().scorebar.score = 40 * 256;
    audio->takeEffects();
    // The flag is set by hand in place of a real miss. The game has to clear it when it takes the
    // strike, or the same miss would count again in the next frame.
    v().hands[0].hurt = true;  // a miss
    frame();
    EXPECT_EQ(v().strikes, 1);
    EXPECT_EQ(effects(kStrikeSound), 1);
    EXPECT_FALSE(v().hands[0].hurt);
    v().hands[1].perfectBurger = true;
    frame();
    EXPECT_EQ(v().strikes, 0);
    EXPECT_EQ(effects(kStrikeBackSound), 1);
    v().hands[1].perfectBurger = true;  // never below none
    frame();
    EXPECT_EQ(v().strikes, 0);

    for (int i = 0; i < 2; ++i) {
        // The misses alternate between the hands, as both add to one shared count.
        v().hands[i & 1].hurt = true;
        frame();
    }
    EXPECT_EQ(v().strikes, 2);
    EXPECT_FALSE(v().ending);
    v().hands[0].hurt = true;
    audio->takeEffects();
    frame();
    EXPECT_EQ(v().strikes, 3);
    EXPECT_TRUE(v().ending);
    EXPECT_EQ(effects(kGameOverSound), 1);
    EXPECT_TRUE(v().hands[0].exhausted);
    EXPECT_TRUE(v().hands[1].exhausted);
    const int32_t final = score();
    // The ending lasts 61 frames: after 60 the results are still open, and the next frame stores
    // them.
    frames(60);
    EXPECT_FALSE(v().ended);
    frame();
    EXPECT_TRUE(v().ended);
    EXPECT_EQ(bg::burgerMinigameLastScore, final);
    EXPECT_EQ(savedata::sav.burgerBestScores[2], static_cast<uint32_t>(final));
    EXPECT_EQ(savedata::sav.burgerLevelsPlayed, 4);
}

TEST_F(Burger, QuittingFromThePauseStoresNothing) {
    for (int32_t quitKey : {kWeaponSwitch, kAbort}) {
        SCOPED_TRACE(quitKey);
        // Marker values that storing a result would overwrite. The played bits start at 2, so
        // marking level 0 would make them 3.
        bg::burgerMinigameLastScore = 1234;
        bg::burgerMinigameLastScoreWasHighScore = true;
        savedata::sav.burgerBestScores[0] = 99 * 256;
        savedata::sav.burgerLevelsPlayed = 2;
        callbackRan = false;
        enter(0);
        frames(200);
        // Well above the best of 99 points, so a result stored by mistake would show up as a new
        // best.
        v().scorebar.score = 500 * 256;
        press(kPause);
        ASSERT_TRUE(v().paused);
        const int64_t timer = v().timer.counter;
        frames(30);
        EXPECT_EQ(v().timer.counter, timer);  // nothing moves while paused
        press(quitKey);
        EXPECT_TRUE(bg::burgerMinigameBailed);
        EXPECT_TRUE(v().ending);
        // Whoever started the game still has to hear back after a quit, so the callback runs here
        // too.
        for (int i = 0; i < 120 && !callbackRan; ++i) frame();
        EXPECT_TRUE(callbackRan);
        EXPECT_EQ(bg::burgerMinigameLastScore, 1234);
        EXPECT_TRUE(bg::burgerMinigameLastScoreWasHighScore);
        EXPECT_EQ(savedata::sav.burgerBestScores[0], 99u * 256);
        EXPECT_EQ(savedata::sav.burgerLevelsPlayed, 2);
    }
}

TEST_F(Burger, PauseGreysThePaletteAndResumes) {
    enter(0);
    frames(10);
    // The pause swaps the palette copier for another one; comparing the pointers shows both the
    // swap and its undoing.
    void (*before)() = customPaletteCopier;
    press(kPause);
    EXPECT_NE(customPaletteCopier, before);
    press(kPause);
    EXPECT_FALSE(v().paused);
    EXPECT_EQ(customPaletteCopier, before);
    // Not a quit when not paused.
    press(kWeaponSwitch);
    EXPECT_FALSE(v().ending);
}

TEST_F(Burger, ThePictureLeansTowardThePaws) {
    enter(0);
    frames(5);
    // Both hands on their left spots: the right hand is at its left limit,
    // the left hand 26 pixels from its right one: half of -26.
    EXPECT_EQ(static_cast<int16_t>(korri::reg16(hw::reg::BG2HOFS)), -48 + 13);
    EXPECT_EQ(korri::reg16(hw::reg::BG2VOFS), 313);
    press(kLeftRight);
    press(kRightRight);
    frames(60);
    // Now the left hand is at its limit and the right one 26 pixels from its own, so the lean is
    // mirrored: -48 - 13 = -61. The register is unsigned, hence the cast.
    EXPECT_EQ(static_cast<int16_t>(korri::reg16(hw::reg::BG2HOFS)), -48 - 13);
}

TEST_F(Burger, BrekaWhenTheFirstPadHoldsUiAAndTheRightShoulder) {
    struct Case {
        uint32_t buttons;
        bool breka;
    };
    using input_game_test::bit;
    const Case cases[] = {
        {bit(hw::btnUiA) | bit(hw::btnRightShoulder), true},
        {bit(hw::btnUiA), false},
        {bit(hw::btnRightShoulder), false},
    };
    const korri::graphics::GfxData& paws = korri::graphics::staticGfxData[korri::graphics::gfxBurgerPaws];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buttons);
        // The pad is plugged in with its buttons down before the scene starts, because the cook is
        // chosen then.
        plug(0, "00112233445566778899aabbccddeeff");
        padIn(0)->buttons = c.buttons;
        enter(0);
        EXPECT_EQ(v().playerY, (c.breka ? 57 : 313) * 256);
        EXPECT_EQ(v().playerX, -48 * 256);
        // The low 11 bits of attr2 hold the tile number, which leads to the picture really loaded
        // for the hand. frameSize counts 32-bit words, hence the 4 in the comparison.
        const int tile = static_cast<int>(v().hands[1].sprite.attr2 & 0x7FF);
        EXPECT_EQ(0, std::memcmp(korri::kit::obj_tile_manager::objTileMem(tile),
                                 korri::graphics::frameWords(paws, c.breka ? 1 : 0), paws.frameSize * 4));
        unplug(0);
    }
}

}  // namespace
