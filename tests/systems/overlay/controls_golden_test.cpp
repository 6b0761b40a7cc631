// The controls popup in a game module run by the headless harness on the
// runner's own input: its pictures in three languages and with two-player
// input, a key bound through the keyboard and written to the bindings file,
// and the gamepad hand-over with virtual pads.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/harness/golden.h"
#include "tests/harness/harness.h"
#include "tests/support/temp_files.h"
#include "velmo/input/input.h"

namespace {

constexpr uint32_t kState = 0x300, kCursor = 0x302, kScroll = 0x304, kPlayer = 0x306, kCompletions = 0x308,
                   kBarkOne = 0x30A;
constexpr uint16_t kSlidingIn = 3, kActive = 4, kWaitingForKey = 5, kSlidingOut = 7, kClosed = 0;

void expectGolden(harness::Session& session, const std::string& name) {
    const auto result = harness::compareWithGolden(session.picture(), std::string(GOLDEN_DIR) + "/" + name + ".png",
                                                   GOLDEN_FAILURE_DIR, name);
    EXPECT_TRUE(result.ok) << result.message;
}

// The working folder for a while: the runner's save folder is relative to it.
struct InFolder {
    explicit InFolder(const std::string& path) {
        std::filesystem::current_path(path);
        std::filesystem::create_directories("saves/default");
    }
    ~InFolder() { std::filesystem::current_path(previous); }
    std::filesystem::path previous = std::filesystem::current_path();
};

// A session in a folder of its own: the bindings file lands in its save folder.
struct Popup {
    explicit Popup(uint16_t firstKeys) : firstKeys(firstKeys) { session.useRunnerInput(); }

    test::TempDir folder;
    InFolder inFolder{folder.path};
    harness::Session session{PROBE_MODULE};
    uint16_t firstKeys;

    uint16_t reg(uint32_t offset) { return session.block().reg16(offset); }
    void step(uint16_t keys = 0) {
        session.run(1, {{0, static_cast<uint16_t>(keys | (session.framesRun() == 0 ? firstKeys : 0))}});
    }
    void tapHandheld(uint16_t keys) {
        step(keys);
        step();
    }
    void tapKey(SDL_Keycode key) {
        session.key(key, true);
        step();
        session.key(key, false);
        step();
    }
    template <class F>
    bool until(F condition, int limit = 120) {
        for (int n = 0; n < limit; ++n) {
            if (condition()) return true;
            step();
        }
        return condition();
    }
    bool untilState(uint16_t state) {
        return until([&] { return reg(kState) == state; });
    }
};

TEST(ControlsGolden, EnglishFromTheTopToABoundKeyAndOut) {
    Popup t(0);
    t.step();
    ASSERT_TRUE(t.untilState(kSlidingIn));
    for (int i = 0; i < 5; ++i) t.step();
    expectGolden(t.session, "controls_en_sliding_in");
    ASSERT_TRUE(t.untilState(kActive));
    t.step();
    expectGolden(t.session, "controls_en_top");  // the rumble row highlighted

    // Down to the bark row (row 12): the list scrolls under the cursor.
    for (int i = 0; i < 12; ++i) t.tapHandheld(hw::keyDown);
    ASSERT_EQ(t.reg(kCursor) + t.reg(kScroll), 12);
    expectGolden(t.session, "controls_en_key_row");
    t.tapKey(SDLK_RETURN);
    ASSERT_EQ(t.reg(kState), kWaitingForKey);
    expectGolden(t.session, "controls_en_waiting");
    t.tapKey(SDLK_q);
    EXPECT_EQ(t.reg(kState), kActive);
    EXPECT_EQ(t.reg(kBarkOne), 'q');

    for (int i = 0; i < 8; ++i) t.tapHandheld(hw::keyDown);
    expectGolden(t.session, "controls_en_bottom");  // the reset row last

    t.tapKey(SDLK_ESCAPE);
    ASSERT_EQ(t.reg(kState), kSlidingOut);
    t.step(), t.step();
    expectGolden(t.session, "controls_en_sliding_out");
    ASSERT_TRUE(t.untilState(kClosed));
    EXPECT_EQ(t.reg(kCompletions), 1);
    const std::string file = test::readWholeFile("saves/default/gameinput.ini");
    EXPECT_NE(file.find("Bark=kQ "), std::string::npos) << file;
}

TEST(ControlsGolden, ArabicGermanAndChineseWithTwoPlayerInput) {
    struct Case {
        const char* name;
        uint16_t keys;
        int downs;
    };
    const Case cases[] = {
        {"controls_ar_top", hw::keyR, 0},
        {"controls_ar_key_row", hw::keyR, 4},
        {"controls_de_key_row", hw::keyA, 9},
        {"controls_zh_two_player", static_cast<uint16_t>(hw::keyL | hw::keySelect), 1},
        {"controls_en_player_two", static_cast<uint16_t>(hw::keyB | hw::keySelect), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Popup t(c.keys);
        t.step();
        ASSERT_TRUE(t.untilState(kActive));
        for (int i = 0; i < c.downs; ++i) t.tapHandheld(hw::keyDown);
        t.step();
        expectGolden(t.session, c.name);
    }
}

// The uid of the pad in a controller slot, and the GUID text of a virtual pad.
std::string uidAt(int slot) {
    const hw::Gamepad* pad = velmoGetGamepad(slot);
    if (!pad || !pad->uid.payload) return "";
    return std::string(pad->uid.payload->data, static_cast<size_t>(pad->uid.length));
}
std::string guidOf(const harness::VirtualPad& pad) {
    char text[33] = {};
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(harness::deviceIndexOf(pad.instanceId)), text, sizeof text);
    return text;
}

TEST(ControlsGolden, APressOnTheOtherPadHandsItToPlayerTwoAndMovesNoCursor) {
    Popup t(hw::keyB);  // configuring player two
    harness::VirtualPad& first = t.session.attachPad("First pad");
    harness::VirtualPad& second = t.session.attachPad("Second pad");
    t.step();
    ASSERT_TRUE(t.untilState(kActive));
    ASSERT_EQ(t.reg(kPlayer), 1);
    ASSERT_EQ(uidAt(0), guidOf(first));
    ASSERT_EQ(uidAt(1), guidOf(second));
    const uint16_t cursor = t.reg(kCursor);

    // Down on player one's pad: the runner turns it into the handheld Down too.
    t.session.press(first, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    t.step();
    EXPECT_EQ(uidAt(1), guidOf(first)) << "the pad that pressed now serves player two";
    EXPECT_EQ(uidAt(0), guidOf(second));
    EXPECT_EQ(t.reg(kCursor), cursor) << "the press was not also a menu key";
    EXPECT_EQ(t.reg(kScroll), 0);
    t.session.press(first, SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
    t.step();
}

}  // namespace
