/*
 * Tests the scene switcher by recording the order in which scene and system callbacks fire.
 * Requests such as setScene, beginSubscene and endSubscene take effect in the next updateScene,
 * which runs a deferred procedure, then the switch, then the scene's update and the systems'
 * updates. Probe scenes and Rec systems append to the shared gEvents, which the tests compare as
 * one string. Other cases cover the display blackout on a switch and the name registry.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "drune/scenes.h"
#include "drune/systems.h"
#include "game_test.h"
#include "korri/kit/pal_manager.h"
#include "korri/platform.h"

namespace {

using namespace drune::scenes;
namespace sys = drune::systems;

std::vector<std::string> gEvents;

// The callbacks take no context argument, so the letter is a template parameter: each
// instantiation gets its own six functions and its own table.
template <char N>
struct Probe {
    static void show() { gEvents.push_back(std::string(1, N) + ".show"); }
    static void hide() { gEvents.push_back(std::string(1, N) + ".hide"); }
    static void suspend() { gEvents.push_back(std::string(1, N) + ".suspend"); }
    static void resume() { gEvents.push_back(std::string(1, N) + ".resume"); }
    static void update() { gEvents.push_back(std::string(1, N) + ".update"); }
    static void draw() { gEvents.push_back(std::string(1, N) + ".draw"); }
    static constexpr SceneObj scene = {
        .show = show,
        .hide = hide,
        .suspend = suspend,
        .resume = resume,
        .update = update,
        .draw = draw,
    };
};
const SceneObj* A = &Probe<'A'>::scene;
const SceneObj* B = &Probe<'B'>::scene;
const SceneObj* M = &Probe<'M'>::scene;

// A system that records its update under a letter.
struct Rec : sys::System {
    char name;
};
void recUpdate(sys::System* s) { gEvents.push_back(std::string(1, static_cast<Rec*>(s)->name) + ".sys"); }
void recClose(sys::System* s) {
    gEvents.push_back(std::string(1, static_cast<Rec*>(s)->name) + ".close");
    s->procs = nullptr;
}
const char* recName() { return "recSys"; }
constexpr sys::SystemProcs kRecProcs = {.update = recUpdate, .close = recClose, .getName = recName};

class Scenes : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        gEvents.clear();
    }

    void openSys(char name, uint8_t order, uint8_t flags) {
        // order and flags are filled in before addSystem, so the system is complete when it joins
        // the others. Lower orders update first, as c (130) does before t (200) below.
        Rec* r = sys::newSystem<Rec>(&kRecProcs);
        r->name = name;
        r->order = order;
        r->flags = flags;
        sys::addSystem(r);
    }
    std::string events() {
        std::string s;
        // Each event is followed by a space, so expected strings end in one. Clearing afterwards
        // means a check sees only what happened since the last call.
        for (auto& e : gEvents) s += e + " ";
        gEvents.clear();
        return s;
    }
};

TEST_F(Scenes, ASwitchTakesEffectAtTheNextUpdate) {
    setScene(A);
    EXPECT_EQ(currentScene, &NilScene);
    EXPECT_EQ(events(), "");
    updateScene();
    EXPECT_EQ(currentScene, A);
    EXPECT_EQ(events(), "A.show A.update ");
    updateScene();
    EXPECT_EQ(events(), "A.update ");
    setScene(B);
    updateScene();
    EXPECT_EQ(events(), "A.hide B.show B.update ");
}

TEST_F(Scenes, SecondRequestInAFrameIsLoggedAndIgnored) {
    setScene(A);
    setScene(B);
    setScene(M);
    // Of three requests in one frame the first stands and the other two are each logged, hence two
    // equal lines.
    EXPECT_EQ(host.logs, (std::vector<std::string>(2, "setScene called twice on same frame, ignoring.")));
    updateScene();
    EXPECT_EQ(currentScene, A);
    // A request after a subscene request replaces it.
    beginSubscene(M);
    setScene(B);
    updateScene();
    EXPECT_EQ(currentScene, B);
    EXPECT_EQ(parentScene, nullptr);
}

TEST_F(Scenes, BlackoutUnlessSkipped) {
    setScene(A);
    updateScene();
    display = 0x1234;
    host.mem().reg16(hw::reg::DISPCNT) = 0x1234;
    korri::kit::pal_manager::colorBuf[0] = 0x7FFF;

    // The flag is good for one switch: updateScene clears it, so the switch back to A below does
    // black out the display, the register and colour 0.
    skipBlackout = true;
    setScene(B);
    updateScene();
    EXPECT_EQ(display, 0x1234);
    EXPECT_EQ(korri::kit::pal_manager::colorBuf[0], 0x7FFF);
    EXPECT_FALSE(skipBlackout);

    setScene(A);
    updateScene();
    EXPECT_EQ(display, 0);
    EXPECT_EQ(host.mem().reg16(hw::reg::DISPCNT), 0);
    EXPECT_EQ(korri::kit::pal_manager::colorBuf[0], 0);
}

TEST_F(Scenes, DeferredProcedureRunsFirstAndMaySwitchInTheSameUpdate) {
    setScene(A);
    updateScene();
    gEvents.clear();
    deferFn([] { gEvents.push_back("deferred"); });
    // A second deferFn replaces the first, so "deferred" is never recorded. The procedure runs
    // before the switch is made, which is why its setScene(B) takes effect in this same update.
    deferFn([] {
        gEvents.push_back("later");
        setScene(B);
    });
    updateScene();
    EXPECT_EQ(events(), "later A.hide B.show B.update ");
    updateScene();
    EXPECT_EQ(events(), "B.update ");
}

TEST_F(Scenes, SceneChangeClosesLocalSystemsAfterHide) {
    setScene(A);
    updateScene();
    openSys('g', 130, sys::sfGlobal);
    openSys('l', 130, sys::sfSuspendable);
    gEvents.clear();
    setScene(B);
    updateScene();
    // l closes between A.hide and B.show, so it is still open while A hides and gone when B
    // starts; the global g stays and updates after the scene.
    EXPECT_EQ(events(), "A.hide l.close B.show B.update g.sys ");
}

TEST_F(Scenes, SubsceneRoundTrip) {
    setScene(A);
    updateScene();
    display = 0x0140;
    openSys('c', 130, sys::sfSuspendable);  // camera-like
    openSys('t', 200, sys::sfPausable);     // cutscene-like
    gEvents.clear();

    beginSubscene(M);
    updateScene();
    // c is suspendable and gets no update while M runs; t is only pausable and keeps running.
    EXPECT_EQ(events(), "A.suspend M.show M.update t.sys ");
    EXPECT_EQ(status, ssSubscene);
    EXPECT_EQ(parentScene, A);
    EXPECT_EQ(display, 0);
    openSys('m', 100, sys::sfSuspendable);
    // A pause made inside the subscene must not outlast it: after the return t still updates,
    // though it is pausable.
    sys::pause();

    endSubscene();
    updateScene();
    EXPECT_EQ(events(), "M.hide m.close A.resume A.update c.sys t.sys ");
    EXPECT_EQ(currentScene, A);
    EXPECT_EQ(parentScene, nullptr);
    // Entering the subscene set display to 0, so the parent's value has to be saved and put back.
    EXPECT_EQ(display, 0x0140);
    EXPECT_EQ(status, ssIdle);
    EXPECT_EQ(sys::nextSuspendedPauseVal, 0);
}

TEST_F(Scenes, EndingASubsceneWhenNoneRunsKeepsTheScene) {
    setScene(A);
    updateScene();
    display = 0x0140;
    openSys('c', 130, sys::sfSuspendable);
    for (int round = 0; round < 2; ++round) {  // never begun, and once more after a real end
        SCOPED_TRACE(round);
        if (round == 1) {
            beginSubscene(M);
            updateScene();
            endSubscene();
            updateScene();
        }
        // Set to a known non-zero value after the round trip, so that a stray blackout would show
        // as 0.
        korriMem()->reg16(hw::reg::DISPCNT) = 0x0140;
        gEvents.clear();
        endSubscene();
        updateScene();
        EXPECT_EQ(events(), "A.update c.sys ");
        EXPECT_EQ(currentScene, A);
        EXPECT_EQ(display, 0x0140);
        EXPECT_EQ(korriMem()->reg16(hw::reg::DISPCNT), 0x0140);
        EXPECT_EQ(status, ssIdle);
    }
}

TEST_F(Scenes, SceneChangeDuringASubsceneEndsItFirst) {
    setScene(A);
    updateScene();
    openSys('c', 130, sys::sfSuspendable);
    openSys('g', 140, sys::sfGlobal);
    beginSubscene(M);
    updateScene();
    openSys('m', 100, sys::sfSuspendable);
    sys::pause();
    gEvents.clear();

    setScene(B);
    updateScene();
    // The subscene is wound up before the switch: M and its system m go first, then A is hidden
    // without A.resume and the suspended c is closed. Only the global g is left to update.
    EXPECT_EQ(events(), "M.hide m.close A.hide c.close B.show B.update g.sys ");
    EXPECT_EQ(currentScene, B);
    EXPECT_EQ(parentScene, nullptr);
    EXPECT_EQ(sys::suspendedHead, nullptr);
    EXPECT_EQ(sys::nextSuspendedPauseVal, 0);
    EXPECT_EQ(status, ssIdle);
}

TEST_F(Scenes, DrawRunsSceneThenSystemsThenDisplay) {
    setScene(A);
    updateScene();
    display = 0x0403;
    gEvents.clear();
    drawScene();
    EXPECT_EQ(events(), "A.draw ");
    // display is a shadow value that drawScene carries into the register.
    EXPECT_EQ(host.mem().reg16(hw::reg::DISPCNT), 0x0403);
}

TEST_F(Scenes, RegistryByNormalisedName) {
    registerScene("Frog_Pond", A);
    registerScene("TITLE", B);
    const std::pair<const char*, const SceneObj*> lookups[] = {
        {"frogpond", A}, {"Frog_Pond", A}, {"_F_R_O_G_P_O_N_D_", A}, {"title", B}, {"Ti_tle", B}, {"NilScene", &NilScene},
    };
    for (auto [name, scene] : lookups) EXPECT_EQ(getSceneByName(name), scene) << name;

    char out[16];
    // The underscore is dropped, A and C are lowered, and the hyphen and the two bytes of the
    // accented letter pass through.
    normaliseName("A_b-C\xC3\x89", out, sizeof out);
    EXPECT_STREQ(out, "ab-c\xC3\x89");  // only ASCII capitals change
}

TEST_F(Scenes, ANameTakenOrTooLongIsRefusedWholeAndNothingChanges) {
    registerScene("Frog_Pond", A);
    const std::string longest(kMaxSceneName - 1, 'x');
    registerScene(longest, B);  // the longest that fits
    const std::string tooLong = "Y" + longest;
    const std::pair<std::string, const char*> refused[] = {
        {"FrogPond", "normalises like Frog_Pond"},
        {"frog_pond", "normalises like Frog_Pond"},
        {"NIL_SCENE", "normalises like the nil scene, registered at start"},
        {"NewTitle", "a scene of the game"},
        {"BOLLY_ZONE", "a level scene of the game"},
        {tooLong, "one byte longer than an entry holds"},
    };
    for (const auto& [name, why] : refused) EXPECT_THROW(registerScene(name, B), std::invalid_argument) << why;
    EXPECT_EQ(getSceneByName("frogpond"), A);
    EXPECT_EQ(getSceneByName(longest), B);
    // A name longer than any entry is not cut short to match one.
    EXPECT_THROW(getSceneByName(longest + "x"), test::PanicCalled);

    char out[4];
    // Four bytes hold three characters and the terminator: abcd does not fit and leaves an empty
    // string, while a_b_c fits once its underscores are dropped.
    EXPECT_FALSE(normaliseName("abcd", out, sizeof out));
    EXPECT_STREQ(out, "");
    EXPECT_TRUE(normaliseName("a_b_c", out, sizeof out));
    EXPECT_STREQ(out, "abc");
}

TEST_F(Scenes, UnknownNameEndsTheGame) {
    EXPECT_THROW(getSceneByName("Nowhere_Land"), test::PanicCalled);
    // The message carries the name as it was asked for, not its normalised form.
    EXPECT_EQ(host.panics, (std::vector<std::string>{"scenes(28, 15) `false` Scene not found: Nowhere_Land"}));
}

}  // namespace
