// A fake runner for the game's input code: pads in slots, a keyboard with
// this frame's and last frame's key sets, and keyboard-only players, on top
// of the shared fixture (every module at its start values).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "abi/velmo_abi.h"
#include "game_test.h"
#include "literal_string.h"

namespace input_game_test {

struct FakePad {
    hw::Gamepad record{};
    test::LiteralString uid;  // the text record.uid points at
};

class GameInputTest : public test::GameTest {
public:
    void SetUp() override;
    void TearDown() override;

    // Slot list: a null entry is a slot without a pad.
    FakePad& plug(int slot, const std::string& uid, uint8_t controllerType = 2);
    void unplug(int slot);  // removes the slot (later slots move up)
    hw::Gamepad* padIn(int slot);

    // Held pad buttons and keyboard keys from the next frame on (each frame
    // rolls them into the previous sets, as the runner does).
    void holdButtons(int slot, uint32_t buttons);
    void holdKeyboard(std::set<int32_t> keys);
    // Handheld keys (KEYINPUT) held this frame.
    void holdHandheld(uint16_t keys) { host.holdKeys(keys); }

    // The frame's input steps: handheld key read, repeater, game keys; then
    // the runner's roll-over of the key and button sets.
    void frame();

    int countLogged(const std::string& line) const;
    bool logged(const std::string& line) const { return countLogged(line) > 0; }

    std::vector<std::unique_ptr<FakePad>> slots;
    std::set<int32_t> keysNow;
    std::set<int32_t> keysBefore;
    bool keyboardOnly[4] = {};
    std::vector<std::pair<int, bool>> keyboardOnlyCalls;
};

constexpr uint32_t bit(int n) { return uint32_t{1} << n; }

}  // namespace input_game_test
