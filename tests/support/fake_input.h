// A fake runner for input on a fake host: gamepads in slots, a keyboard with
// this frame's and last frame's keys, keyboard-only players and pad swaps,
// installed into the host's service table. One instance at a time.
#pragma once

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "fake_host.h"
#include "literal_string.h"

namespace test {

struct FakePad {
    hw::Gamepad record{};
    LiteralString uid;
};

class FakeInput {
public:
    std::vector<std::unique_ptr<FakePad>> slots;
    std::set<int32_t> keysNow, keysBefore;
    bool keyboardOnly[4] = {};
    std::vector<std::pair<int, int>> swaps;

    void install(FakeHost& host) {
        current() = this;
        hw::HostServiceTable& s = host.mem().services;
        s.getGamepad = [](int32_t i) -> hw::Gamepad* { return current()->padIn(i); };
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
    }
    ~FakeInput() {
        if (current() == this) current() = nullptr;
    }

    FakePad& plug(int slot, const std::string& uid, uint8_t controllerType = 2) {
        if (slots.size() <= static_cast<size_t>(slot)) slots.resize(static_cast<size_t>(slot) + 1);
        auto p = std::make_unique<FakePad>();
        p->uid = LiteralString(uid);
        p->record.uid = p->uid.get();
        p->record.controllerType = controllerType;
        slots[static_cast<size_t>(slot)] = std::move(p);
        return *slots[static_cast<size_t>(slot)];
    }
    hw::Gamepad* padIn(int slot) {
        return slot >= 0 && static_cast<size_t>(slot) < slots.size() && slots[slot] ? &slots[slot]->record : nullptr;
    }
    // This frame's keyboard keys and pad buttons (by slot); pads not named hold none.
    void hold(std::set<int32_t> keys, const std::vector<std::pair<int, uint32_t>>& buttons = {}) {
        keysNow = std::move(keys);
        for (auto& p : slots)
            if (p) p->record.buttons = 0;
        for (auto [slot, b] : buttons)
            if (hw::Gamepad* g = padIn(slot)) g->buttons = b;
    }
    // The runner's roll-over at the end of a frame.
    void roll() {
        keysBefore = keysNow;
        for (auto& p : slots)
            if (p) p->record.prevButtons = p->record.buttons;
    }

private:
    static FakeInput*& current() {
        static FakeInput* input = nullptr;
        return input;
    }
};

}  // namespace test
