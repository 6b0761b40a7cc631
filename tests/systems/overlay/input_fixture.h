// The overlay fixture with a fake runner for input: gamepads in slots, a
// keyboard with this frame's and last frame's keys, keyboard-only players,
// swaps; and frames run as the game runs them (handheld keys, game keys,
// systems updated and drawn, then the runner's roll-over of key sets).
#pragma once

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "korri/input.h"
#include "literal_string.h"
#include "overlay_fixture.h"

namespace overlaytest {

struct FakePad {
    hw::Gamepad record{};
    test::LiteralString uid;
};

class InputTest : public OverlayTest {
protected:
    std::vector<std::unique_ptr<FakePad>> slots;
    std::set<int32_t> keysNow, keysBefore;
    bool keyboardOnly[4] = {};
    std::vector<std::pair<int, int>> swaps;

    void SetUp() override {
        current() = this;
        OverlayTest::SetUp();
        hw::HostServiceTable& s = host.mem().services;
        s.getGamepad = [](int32_t i) -> hw::Gamepad* {
            auto& v = current()->slots;
            return i >= 0 && static_cast<size_t>(i) < v.size() && v[i] ? &v[i]->record : nullptr;
        };
        s.numGamepads = [] { return static_cast<int32_t>(current()->slots.size()); };
        s.swapGamepads = [](int32_t a, int32_t b) {
            auto& v = current()->slots;
            current()->swaps.emplace_back(a, b);
            if (a >= 0 && b >= 0 && static_cast<size_t>(std::max(a, b)) < v.size()) std::swap(v[a], v[b]);
        };
        s.setKeyboardOnly = [](int32_t p, bool on) {
            if (p >= 0 && p < 4) current()->keyboardOnly[p] = on;
        };
        s.isKeyboardOnly = [](int32_t p) { return p >= 0 && p < 4 && current()->keyboardOnly[p]; };
        s.keyIsDown = [](int32_t k) { return current()->keysNow.count(k) != 0; };
        s.keyWasDown = [](int32_t k) { return current()->keysBefore.count(k) != 0; };
        host.holdKeys(0);
    }
    void TearDown() override {
        OverlayTest::TearDown();
        current() = nullptr;
    }

    FakePad& plug(int slot, const std::string& uid, uint8_t controllerType = 2) {
        if (slots.size() <= static_cast<size_t>(slot)) slots.resize(static_cast<size_t>(slot) + 1);
        auto p = std::make_unique<FakePad>();
        p->uid = test::LiteralString(uid);
        p->record.uid = p->uid.get();
        p->record.controllerType = controllerType;
        slots[static_cast<size_t>(slot)] = std::move(p);
        return *slots[static_cast<size_t>(slot)];
    }
    hw::Gamepad* padIn(int slot) {
        return static_cast<size_t>(slot) < slots.size() && slots[slot] ? &slots[slot]->record : nullptr;
    }

    // One frame with these keyboard keys, pad buttons (by slot) and handheld keys held.
    void step(std::set<int32_t> keys = {}, std::vector<std::pair<int, uint32_t>> buttons = {}, uint16_t handheld = 0) {
        keysNow = std::move(keys);
        for (auto& p : slots)
            if (p) p->record.buttons = 0;
        for (auto [slot, b] : buttons)
            if (hw::Gamepad* g = padIn(slot)) g->buttons = b;
        host.holdKeys(handheld);
        korri::input::readKeys();
        korri::input::updateRepeater();
        gameinput::updateGameInput();
        frame();
        keysBefore = keysNow;
        for (auto& p : slots)
            if (p) p->record.prevButtons = p->record.buttons;
    }
    // Frames with nothing held.
    void idle(int frames = 1) {
        for (int i = 0; i < frames; ++i) step();
    }
    // A key pressed for one frame, then released.
    void tap(int32_t key) {
        step({key});
        idle();
    }
    void tapHandheld(uint16_t keys) {
        step({}, {}, keys);
        idle();
    }
    void tapButton(int slot, hw::GamepadButton b) {
        step({}, {{slot, 1u << b}});
        idle();
    }

private:
    static InputTest*& current() {
        static InputTest* test = nullptr;
        return test;
    }
};

}  // namespace overlaytest
