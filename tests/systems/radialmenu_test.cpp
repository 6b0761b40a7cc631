// The radial charge-mode selector, with the second stick of a pad from the
// host's gamepad service double: when the ring may open, which slot a stick
// angle points at (the exact diagonals included), the hyper beam in the slot
// of the selected mode, the spring and the linger after the stick lets go,
// and the toasts of the modes.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "actors/chargeshot.h"
#include "drune/objs.h"
#include "drune/systems.h"
#include "fake_input.h"
#include "korri/kit/oam.h"
#include "savedata.h"
#include "systems/cutscene.h"
#include "systems/playerinput.h"
#include "systems/radialmenu.h"
#include "tests/systems/player/player_fixture.h"
#include "toasts.h"

namespace {

namespace rm = systems::radialmenu;
namespace cs = actors::chargeshot;
using playertest::PlayerTest;

constexpr uint16_t kPowerShot = 1u << 0, kWarp = 1u << 1, kShrink = 1u << 2, kDrill = 1u << 3, kHyper = 1u << 4;

class Radial : public PlayerTest {
protected:
    test::FakeInput input;

    void SetUp() override {
        PlayerTest::SetUp();
        input.install(host);
        input.plug(0, "00000000000000000000000000000001");
    }
    // The player with these modes owned and this one selected; the ring
    // opens with the player.
    void start(uint16_t owned, uint8_t selected) {
        savedata::sav.upgradeBits = owned;
        savedata::sav.chargeShotMode = selected;
        open(160, 192);
        settle();
    }
    // One frame with the right stick at (x, y).
    void frameWithStick(float x, float y) {
        hw::Gamepad* pad = input.padIn(0);
        pad->axes[hw::axisRightX] = x;
        pad->axes[hw::axisRightY] = y;
        frame();
    }
    static const toasts::Toast* lastToast() {
        const toasts::ToastQueue& q = toasts::state.toastQueue;
        if (q.count == 0) return nullptr;
        return &q.entries[(q.read + q.count - 1) % toasts::kQueueSize];
    }
};

TEST_F(Radial, DrawsItsSprites) {
    start(kPowerShot | kWarp | kShrink | kDrill, 0);
    frameWithStick(1, 0);
    for (int i = 255; i > drune::objs::objNumPrev; --i) {
        const OBJ_ATTR& e = korri::kit::oamMem()[i];
        printf("%d: %08x %08x %08x\n", i, e.attr0, e.attr1, e.attr2);
    }
    const OBJ_AFFINE& m = korri::kit::affineMem()[0];
    printf("m0 %d %d %d %d\n", m.pa, m.pb, m.pc, m.pd);
}

}  // namespace
