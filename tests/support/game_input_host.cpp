/*
 * Serves the game's input services from the state of the current test. The service table holds
 * plain functions, so they reach the fixture through the file-wide gTest, which is set for the
 * span of SetUp to TearDown. A test changes slots and key sets, then calls frame(), in which the
 * game's input code runs before the current state becomes the previous one.
 */
#include "tests/support/game_input_host.h"

#include <algorithm>

#include "korri/input.h"
#include "korri/platform.h"
#include "wendle/gameinput.h"

namespace input_game_test {
namespace {

GameInputTest* gTest = nullptr;

extern "C" {
hw::Gamepad* getGamepad(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= gTest->slots.size() || !gTest->slots[index]) return nullptr;
    return &gTest->slots[index]->record;
}
int32_t numGamepads() { return static_cast<int32_t>(gTest->slots.size()); }
void setKeyboardOnly(int32_t player, bool on) {
    // Recorded ahead of the range check, so calls for a player outside 0 to 3 show up as well.
    gTest->keyboardOnlyCalls.emplace_back(player, on);
    if (player >= 0 && player < 4) gTest->keyboardOnly[player] = on;
}
bool isKeyboardOnly(int32_t player) { return player >= 0 && player < 4 && gTest->keyboardOnly[player]; }
bool keyIsDown(int32_t k) { return gTest->keysNow.count(k) != 0; }
bool keyWasDown(int32_t k) { return gTest->keysBefore.count(k) != 0; }
}

}  // namespace

void GameInputTest::SetUp() {
    gTest = this;
    slots.clear();
    keysNow.clear();
    keysBefore.clear();
    for (bool& on : keyboardOnly) on = false;
    keyboardOnlyCalls.clear();
    GameTest::SetUp();
    // The fakes go in after the base SetUp, which installs the host.
    hw::HostServiceTable& s = host.mem().services;
    s.getGamepad = getGamepad;
    s.numGamepads = numGamepads;
    s.setKeyboardOnly = setKeyboardOnly;
    s.isKeyboardOnly = isKeyboardOnly;
    s.keyIsDown = keyIsDown;
    s.keyWasDown = keyWasDown;
    holdHandheld(0);
    host.logs.clear();
}

void GameInputTest::TearDown() {
    // The base TearDown runs the module initialisers again, so gTest is cleared only afterwards.
    GameTest::TearDown();
    gTest = nullptr;
}

FakePad& GameInputTest::plug(int slot, const std::string& uid, uint8_t controllerType) {
    // Plugging slot 2 into an empty list makes three slots, with 0 and 1 null; numGamepads then
    // reports 3.
    if (slots.size() <= static_cast<size_t>(slot)) slots.resize(static_cast<size_t>(slot) + 1);
    auto pad = std::make_unique<FakePad>();
    pad->uid = test::LiteralString(uid);
    // Taken from the pad's own copy of the text, since the pointer must last as long as the pad.
    pad->record.uid = pad->uid.get();
    pad->record.controllerType = controllerType;
    slots[static_cast<size_t>(slot)] = std::move(pad);
    return *slots[static_cast<size_t>(slot)];
}

void GameInputTest::unplug(int slot) { slots.erase(slots.begin() + slot); }

hw::Gamepad* GameInputTest::padIn(int slot) { return getGamepad(slot); }

void GameInputTest::holdButtons(int slot, uint32_t buttons) {
    hw::Gamepad* pad = padIn(slot);
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_NE(pad, nullptr);
    pad->buttons = buttons;
}

void GameInputTest::holdKeyboard(std::set<int32_t> keys) { keysNow = std::move(keys); }

void GameInputTest::frame() {
    korri::input::readKeys();
    korri::input::updateRepeater();
    gameinput::updateGameInput();
    // The runner's next pass starts by rolling its sets over.
    keysBefore = keysNow;
    // Buttons stay held across frames, so a press differs from prevButtons in its first frame
    // only.
    for (auto& pad : slots)
        if (pad) pad->record.prevButtons = pad->record.buttons;
}

int GameInputTest::countLogged(const std::string& line) const {
    return static_cast<int>(std::count(host.logs.begin(), host.logs.end(), line));
}

}  // namespace input_game_test
