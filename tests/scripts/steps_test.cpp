// The script words in the booted game, at the outpost by the parked ship:
// waits and the paused game, lines with the box and the advance key, a friend
// card after a line, the walk-up, scene changes and replaced scripts,
// counted lines, formatting into the line buffer, the hand-over flight, the
// camera, the storefront and the gamepad.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "actors/example/lantern.h"
#include "actors/pickup.h"
#include "drune/systems.h"
#include "drune/systems/camera.h"
#include "drune/translations/translations.h"
#include "story_test.h"
#include "systems/overlay.h"
#include "systems/overlay/friendpopup.h"
#include "systems/player/scripted.h"

namespace {

namespace steps = scripts::steps;
namespace cs = systems::cutscene;
namespace box = systems::overlay::dialogue;
namespace player = systems::player;
namespace lcoro = drune::lib::lcoro;

constexpr int32_t kShipPoint = 341;  // a new game's ship, outside the observatory
constexpr int32_t kOtherPoint = 339;  // a new game's save point
constexpr uint8_t kArabic = 6;

std::vector<std::string> gTrace;
void mark(const char* what) { gTrace.emplace_back(what); }

class Steps : public test::StoryTest {
protected:
    void SetUp() override {
        StoryTest::SetUp();
        gTrace.clear();
        enterLevelPoint(kShipPoint);
    }
    // Frames until the trace grows; -1 when it does not within the limit.
    int framesUntilMark(int limit = 400) {
        const size_t before = gTrace.size();
        return framesUntil([&] { return gTrace.size() > before; }, limit);
    }
    static bool boxUp() { return box::state.dialogueState >= box::bsSlidingIn && box::state.dialogueState <= box::bsSlidingOut; }
    // Frames until the line waits for the advance key with its text revealed.
    void untilLineWaits() {
        ASSERT_GE(framesUntil([] { return (cs::bools & cs::cbWaitingForAdvance) && !revealing() && boxUp(); }), 0);
    }
    // A lantern whose centre x is `x` pixels, on the player's row.
    static systems::actors::Actor* lanternAt(int32_t x) {
        systems::actors::Actor* a = systems::actors::createImpl(&actors::example::LanternImpl,
                                                                {0, player::state.body.y}, 0);
        a->body.x = x * 256 - a->body.w * 128;
        return a;
    }
};

TEST_F(Steps, AWaitGoesOnAtTheUpdateAfterItsCountAndNotWhileTheGameIsPaused) {
    struct Case {
        int16_t frames;
        bool paused;
        int expected;  // frames until the script goes on
    };
    const Case cases[] = {{0, false, 1}, {1, false, 2}, {20, false, 21}, {20, true, 31}};
    for (const Case& c : cases) {
        static int16_t count;
        count = c.frames;
        cs::startScript([](lcoro::Coro&) {
            steps::wait(count);
            mark("on");
        });
        if (c.paused) {
            drune::systems::pause();
            frames(10);
            drune::systems::unpause();
        }
        EXPECT_EQ(framesUntilMark() + (c.paused ? 10 : 0), c.expected) << c.frames;
    }
}

TEST_F(Steps, AConfirmDuringTheRevealFinishesTheLineWithoutAdvancing) {
    cs::startScript([](lcoro::Coro&) {
        steps::say(steps::kDeduver, txtdeduver_letshopethiscloakingdeviceworks);
        mark("advanced");
    });
    EXPECT_EQ(inputLock(), 1);
    ASSERT_GE(framesUntil([] { return revealing(); }), 0);
    frames(3);
    confirm();
    EXPECT_TRUE(box::state.instantReveal);  // the rest of the line at once
    ASSERT_GE(framesUntil([] { return !revealing(); }, 40), 0);  // after the box's start delay
    EXPECT_TRUE(gTrace.empty());
    confirm();
    EXPECT_EQ(gTrace, std::vector<std::string>{"advanced"});
    EXPECT_EQ(said, (std::vector<Line>{{1, txtdeduver_letshopethiscloakingdeviceworks,
                                       "Let's hope this cloaking\ndevice works.\n"}}));
}

TEST_F(Steps, LinesInARowKeepTheBoxUpAndItSlidesOutWhenTheScriptWaits) {
    cs::startScript([](lcoro::Coro&) {
        steps::say(steps::kDeduver, txtdeduver_letshopethiscloakingdeviceworks);
        steps::say(4, txtdeduver_thisdoesntseemgood);
        steps::wait(60);
        mark("waited");
    });
    untilLineWaits();
    confirm();
    for (int n = 0; n < 20; ++n) {  // the second line: the box never left
        EXPECT_TRUE(boxUp());
        EXPECT_EQ(inputLock(), 1);
        frame();
    }
    EXPECT_EQ(box::state.speaker, 4);
    untilLineWaits();
    confirm();
    EXPECT_EQ(box::state.dialogueState, box::bsSlidingOut);
    EXPECT_EQ(inputLock(), 1);  // held while the box slides out
    ASSERT_GE(framesUntil([] { return !(cs::bools & cs::cbDialogueOpen); }, 60), 0);
    EXPECT_FALSE(boxUp());
    EXPECT_EQ(inputLock(), 0);  // released once the box has gone
    EXPECT_TRUE(gTrace.empty());  // while the script still waits
    EXPECT_EQ(said.size(), 2u);
}

TEST_F(Steps, AFriendCardAfterALineOpensWhenTheBoxHasGoneAndTheScriptGoesOnAFrameAfterIt) {
    namespace card = systems::overlay::friendpopup;
    cs::startScript([](lcoro::Coro&) {
        steps::say(steps::kDeduver, txtdeduver_thisdoesntseemgood);
        steps::friendCard(12);
        mark("after the card");
    });
    untilLineWaits();
    confirm();
    // the script asked for the card; the box slides out first
    EXPECT_TRUE(cs::bools & cs::cbFriendCard);
    EXPECT_EQ(card::state.popupState, card::psIdle);
    ASSERT_GE(framesUntil([] { return card::state.popupState != card::psIdle; }, 60), 0);
    EXPECT_FALSE(boxUp());
    EXPECT_TRUE(savedata::testBit(savedata::sav.friendBits, 12));
    card::close();
    EXPECT_EQ(framesUntilMark(), 1);
    EXPECT_EQ(inputLock(), 0);
}

TEST_F(Steps, TheWalkUpRunsOnlyFromOutsideItsWindowAndThenFacesTheCharacter) {
    struct Case {
        const char* what;
        int32_t d, window, miss;  // the player stands `miss` px from c + d
        bool byFacing;            // the side from the character's facing (it faces left: d < 0)
        bool runs;
    };
    const Case cases[] = {
        {"on the mark", -32, 9, 0, false, false},   {"at the window's edge", -32, 9, 9, false, false},
        {"past it", -32, 9, 10, false, true},        {"short of it", -32, 9, -10, false, true},
        {"right side, inside", 32, 9, -9, false, false}, {"right side, outside", 32, 9, 12, false, true},
        {"narrow, inside", 32, 5, 5, false, false},  {"narrow, outside", 32, 5, -6, false, true},
        {"by facing", 32, 9, 30, true, true},
    };
    ++systems::playerinput::inputLock;  // forced runs need it, as inside a script
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t d = c.byFacing ? -c.d : c.d;
        const int32_t p = player::state.center.x;
        systems::actors::Actor* a = lanternAt(p - d - c.miss);
        const int32_t target = steps::centreOf(a).x + d;
        const bool facingLeftBefore = d < 0;  // face away, so the turn shows
        player::state.hflip = facingLeftBefore;
        if (c.byFacing)
            ASSERT_TRUE(steps::approachInFront(a, true, c.d));
        else
            ASSERT_TRUE(steps::approach(a, d, c.window));
        EXPECT_EQ(player::scripted.forceRunToEnabled, c.runs);
        ASSERT_GE(framesUntil([&] { return !player::isRunning() && player::state.hflip != facingLeftBefore; }, 200), 0);
        if (c.runs) {
            EXPECT_GE(player::state.center.x, target - 2);
            EXPECT_LE(player::state.center.x, target + 2);
        } else {
            EXPECT_EQ(player::state.center.x, p);
        }
        systems::actors::destroyActor(a);
        frame();
    }
    EXPECT_FALSE(steps::approach(&actors::example::LanternImpl, 32));  // none left: the step is skipped
    --systems::playerinput::inputLock;
}

TEST_F(Steps, ASceneChangeEndsAScriptThatDoesNotWaitForItAndClearsItsLocks) {
    for (const bool waits : {false, true}) {
        SCOPED_TRACE(waits ? "waiting" : "not waiting");
        gTrace.clear();
        static bool waitsForIt;
        waitsForIt = waits;
        cs::startScript([](lcoro::Coro&) {
            steps::lockInput();
            steps::lockInput();
            steps::goToLevelPoint(waitsForIt ? kShipPoint : kOtherPoint);
            if (waitsForIt) {
                steps::waitForSceneChange();
                mark("in the next scene");
                steps::unlockInput();
                steps::unlockInput();
                return;
            }
            steps::wait(200);
            mark("never");
        });
        EXPECT_EQ(inputLock(), 2);
        settle();
        frames(2);
        EXPECT_EQ(gTrace, waits ? std::vector<std::string>{"in the next scene"} : std::vector<std::string>{});
        EXPECT_FALSE(scriptRunning());
        EXPECT_EQ(inputLock(), 0);
    }
}

TEST_F(Steps, AScriptStartedOverALiveOneReleasesTheLocksAndTheLineItHeld) {
    cs::startScript([](lcoro::Coro&) {
        steps::lockInput();
        steps::lockInput();
        steps::say(steps::kDeduver, txtdeduver_thisdoesntseemgood);
        mark("never");
    });
    EXPECT_EQ(inputLock(), 3);
    host.clearLog();
    cs::startScript([](lcoro::Coro&) { mark("second"); });
    EXPECT_EQ(inputLock(), 0);
    EXPECT_EQ(cs::bools & cs::cbDialogueOpen, 0);
    EXPECT_TRUE(host.loggedContaining("another ran"));
    frames(30);
    EXPECT_EQ(gTrace, std::vector<std::string>{"second"});
    // a script that ended keeps its locks: nothing to release for the next
    cs::startScript([](lcoro::Coro&) { steps::lockInput(); });
    cs::startScript([](lcoro::Coro&) {});
    EXPECT_EQ(inputLock(), 1);
}

TEST_F(Steps, CountedLinesTakeTheirFormsInArabicOnly) {
    using steps::cfAll;
    using steps::cfThreeToTen;
    using steps::cfUsual;
    struct Case {
        uint16_t line;
        int32_t count;
        uint8_t language;
        uint8_t forms;
        uint16_t said;
    };
    const Case cases[] = {
        {1028, 3, kArabic, cfUsual, 2691}, {1028, 2, kArabic, cfUsual, 2680}, {1028, 3, 0, cfUsual, 1028},
        {1028, 2, 7, cfUsual, 1028},       {1061, 1, kArabic, cfAll, 2673},   {1061, 2, kArabic, cfAll, 2684},
        {1061, 10, kArabic, cfAll, 2695},  {1061, 11, kArabic, cfAll, 1061},  {1061, 0, kArabic, cfAll, 1061},
        {1060, 1, kArabic, cfUsual, 1060}, {1060, 2, kArabic, cfUsual, 2683}, {1060, 3, kArabic, cfUsual, 2694},
        {2412, 2, kArabic, cfUsual, 2688}, {2412, 11, kArabic, cfUsual, 2412}, {2412, 4, 3, cfUsual, 2412},
        {2507, 2, kArabic, cfThreeToTen, 2507}, {2507, 5, kArabic, cfThreeToTen, 2700},
        {2512, 8, kArabic, cfThreeToTen, 2701}, {1984, 2, kArabic, cfUsual, 1984},  // a line without forms
    };
    for (const Case& c : cases)
        EXPECT_EQ(steps::countedText(c.line, c.count, c.language, c.forms), c.said)
            << c.line << " with " << c.count << " in language " << int{c.language};

    savedata::opts.language = kArabic;
    cs::startScript([](lcoro::Coro&) { steps::sayCounted(30, 1061, 2, cfAll); });
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].text, 2684);
}

TEST_F(Steps, LinesAreFormattedAndCutAtAWholeCharacterToFitTheBuffer) {
    char out[192];
    EXPECT_FALSE(steps::formatLine(out, sizeof out, "%d of %l, %s %%", 3, 22, "left"));
    EXPECT_STREQ(out, "3 of 22, left %");
    struct Case {
        std::string text;
        size_t kept;
    };
    const std::string e = "\xC3\xA9";                   // two bytes
    const std::string group = "#{ci:12;cs:13}";
    const Case cases[] = {
        {std::string(191, 'a'), 191},                    // fits
        {std::string(192, 'a'), 191},                    // one byte too many
        {[&] { std::string s; for (int i = 0; i < 100; ++i) s += e; return s; }(), 190},  // not half a letter
        {std::string(185, 'a') + group + "x", 185},      // not half a colour group
        {std::string(170, 'a') + group + "xy#{ci:1;cs:2}", 186},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(steps::formatLine(out, sizeof out, "%s", c.text.c_str()), c.text.size() > 191) << c.text.size();
        EXPECT_EQ(std::strlen(out), c.kept) << c.text.size();
        EXPECT_EQ(std::string(out), c.text.substr(0, c.kept));
    }
    // a line with a name in it, as the box shows it
    cs::startScript([](lcoro::Coro&) { steps::say(steps::kDeduver, txtdeduver_ohmyshipisstillats, "Outpost"); });
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].formatted, "Oh, my ship is still at\n#{ci:12;cs:13}Outpost#{ci:1;cs:2}.\n");
}

TEST_F(Steps, AHandOverWaitsUntilTheItemHasLanded) {
    static systems::actors::Actor* receiver;
    receiver = lanternAt(player::state.center.x + 60);
    cs::startScript([](lcoro::Coro&) {
        steps::handOver(73, receiver);
        mark("landed");
        steps::handOver(73, nullptr);  // nobody to take it: nothing
        mark("no receiver");
    });
    const systems::actors::Actor* item = steps::firstOfKind(&actors::pickup::DepositedPickupImpl);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(systems::actors::dataOf<actors::pickup::DepositedPickup>(const_cast<systems::actors::Actor*>(item)).target.x,
              steps::centreOf(receiver).x * 256);
    const int frames = framesUntilMark();
    EXPECT_GT(frames, 18);  // a hop to the receiver, then the flash
    EXPECT_EQ(gTrace, (std::vector<std::string>{"landed", "no receiver"}));
    frame();
    EXPECT_EQ(steps::firstOfKind(&actors::pickup::DepositedPickupImpl), nullptr);
}

TEST_F(Steps, TheCameraJumpsToAPointAndGlidesBackToThePlayer) {
    namespace cam = drune::systems::camera;
    const drune::types::Vec2i home = cam::cameraCenter;
    steps::cameraJumpTo(home.x + 100, home.y - 40);
    EXPECT_EQ(cam::cameraCenter, (drune::types::Vec2i{home.x + 100, home.y - 40}));
    frames(5);
    EXPECT_EQ(cam::cameraCenter, (drune::types::Vec2i{home.x + 100, home.y - 40}));  // held there
    steps::cameraGlideBackToPlayer(8);
    frame();
    const int32_t gap = std::abs(cam::cameraCenter.x - home.x);
    EXPECT_GT(gap, 0);  // on its way, from where it stood
    EXPECT_LT(gap, 100);
    // speed 8: the look's full weight (1024) falls by 4 × 8 a frame
    EXPECT_EQ(1 + framesUntil([] { return cam::state.secondaryMix == 0; }, 120), 1024 / 32);
    EXPECT_EQ(cam::cameraCenter.x, home.x);
    EXPECT_LE(std::abs(cam::cameraCenter.y - home.y), 8);  // the player camera's own dead zone
}

TEST_F(Steps, StorefrontReportsAndTheGamepadTest) {
    steps::achievement("ACH_VISIT_OUTPOST");
    steps::stat("STA_FRIENDS", 12);
    EXPECT_EQ(storefront(), (std::vector<std::string>{"ACH_VISIT_OUTPOST", "STA_FRIENDS=12"}));
    EXPECT_FALSE(steps::gamepadPresent());
    static hw::Gamepad pad{};
    korriMem()->services.getGamepad = [](int32_t index) { return index == 0 ? &pad : nullptr; };
    EXPECT_TRUE(steps::gamepadPresent());
}

}  // namespace
