// One frame of the game's input with two pads plugged in and keys changing
// every few frames: handheld key read, repeater, game keys, the disconnect
// check, icon-set bookkeeping and the player input system's update.
#include <benchmark/benchmark.h>

#include <string>

#include "drune/systems.h"
#include "fake_host.h"
#include "literal_string.h"
#include "korri/input.h"
#include "systems/playerinput.h"
#include "wendle/gameinput.h"

namespace {

struct Pad {
    hw::Gamepad record{};
    // Owns the text that record.uid points to, so it must live as long as the record is in use.
    test::LiteralString uid;
};
Pad gPads[2];
// Drives all the input patterns. It is raised before the first read, so gFrame - 1 below does not
// wrap.
uint32_t gFrame = 0;

extern "C" {
hw::Gamepad* getGamepad(int32_t i) { return i >= 0 && i < 2 ? &gPads[i].record : nullptr; }
int32_t numGamepads() { return 2; }
bool isKeyboardOnly(int32_t) { return false; }
bool keyIsDown(int32_t k) { return k == 'z' && (gFrame / 8) % 2 == 0; }
// The same pattern one frame earlier: at frame 8 the key is up but was down, which makes a
// release.
bool keyWasDown(int32_t k) { return k == 'z' && ((gFrame - 1) / 8) % 2 == 0; }
}

void setUid(Pad& pad, const char* uid) {
    pad.uid = test::LiteralString(uid);
    // Taken again after the assignment, so that the record points at the new text.
    pad.record.uid = pad.uid.get();
}

void BM_InputFrame(benchmark::State& state) {
    test::FakeHost host;
    host.install();
    hw::HostServiceTable& s = host.mem().services;
    s.getGamepad = getGamepad;
    s.numGamepads = numGamepads;
    s.isKeyboardOnly = isKeyboardOnly;
    s.keyIsDown = keyIsDown;
    s.keyWasDown = keyWasDown;
    setUid(gPads[0], "030000005e040000ea02000000007801");
    setUid(gPads[1], "050000007e0500000920000001000000");
    gPads[1].record.controllerType = 7;
    drune::systems::moduleInit();
    korri::input::moduleInit();
    gameinput::moduleInit();
    openPlayerInputSys();
    for (auto _ : state) {
        ++gFrame;
        for (Pad& pad : gPads) {
            // Saved before the new buttons are written, or no change would show. The buttons are
            // up in frames 1 to 4 and down in 5 to 9; with the other keys' steps of 6 and 8
            // frames, the whole mix repeats every 240.
            pad.record.prevButtons = pad.record.buttons;
            pad.record.buttons = (gFrame / 5) % 2 ? (1u << hw::btnA) | (1u << hw::btnLeftStickLeft) : 0;
        }
        host.holdKeys(static_cast<uint16_t>((gFrame / 6) % 2 ? 0x11 : 0));
        // Keys are read before the repeater and the game keys, and the player input system updates
        // last, so each stage sees this frame's input.
        korri::input::readKeys();
        korri::input::updateRepeater();
        gameinput::updateGameInput();
        drune::systems::updateSystems();
        benchmark::DoNotOptimize(gameinput::controls[0].keysNow);
    }
    drune::systems::moduleInit();
}
BENCHMARK(BM_InputFrame);

}  // namespace
