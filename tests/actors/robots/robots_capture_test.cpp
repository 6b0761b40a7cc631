/*
 * Weakens two kinds of robot with direct hits until the capture system names them capturable, then
 * calls their capture handler and checks what is left behind. Each case runs in a newly opened
 * level. The checks cover the removed robot, the cleared capture state, the saved species bit and
 * the effect actor that takes over the robot's picture.
 */
#include <gtest/gtest.h>

#include "../rides_fixture.h"
#include "actors/bullet.h"
#include "actors/captureeffect.h"
#include "actors/chargeshot.h"
#include "actors/robots/maintenancebot.h"
#include "actors/robots/robots.h"
#include "actors/robots/scanbot.h"
#include "korri/graphics/gfxdata.h"
#include "systems/capture.h"
#include "systems/debris.h"
#include "systems/dustfx.h"
#include "systems/explosions.h"
#include "wendle/savedata.h"

namespace ridetest {
namespace {

namespace robots = actors::robots;
namespace capture = systems::capture;
using systems::actors::HitInfo;

class RobotCaptures : public RideTest {
protected:
    void openLevel() {
        open(40);
        openBulletSys();
        openDebrisSys();
        openExplosionSys();
        openDustfxSys();
        openCaptureSys();
        openChargeshotSys();
        // A weak robot is offered for capture only with the warp bolt both held and selected, so
        // without these settings the tapping loop would end with nothing capturable.
        savedata::setBit(savedata::sav.pickupHave, robots::kWarpBoltPickup);
        savedata::sav.upgradeBits = 0x3;
        savedata::sav.chargeShotMode = actors::chargeshot::cmWarpBolt;
    }
};

// A weakened robot flashes in the capture bank; the warp bolt takes it: its
// silhouette is the frame it showed, facing its way, and its species joins
// the zoo.
TEST_F(RobotCaptures, ScanAndMaintenanceBotsAreCapturedForReal) {
    struct Case {
        const char* name;
        const ActorImpl* kind;
        uint32_t param;  // bit 0: facing right
        uint16_t graphic;
        // Bit index into capturedSpecies: 14 tests mask 0x4000, 15 tests 0x8000.
        int species;
    };
    const Case cases[] = {
        {"scan bot", &robots::ScanBotImpl, 1, 291, 14},
        {"maintenance bot", &robots::MaintenanceBotImpl, robots::maintenanceBotParam(true, 0, 0), 311, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextCase();
        openLevel();
        Actor* bot = make(c.kind, 200, kFloorY - 32, c.param);
        HitInfo tap{.kind = systems::actors::hkSlash, .damage = 1};
        // One damage per tap keeps a hit from skipping the weak range and destroying the bot. From
        // 36 health to a threshold of 6 takes 30 taps, within the limit of 60.
        for (int i = 0; i < 60 && capture::curCapturable() != bot; ++i) c.kind->hit(bot, &tap);
        ASSERT_EQ(capture::curCapturable(), bot);
        frame();
        // Facing and frame must be read before capture(), which clears the bot's impl.
        const bool right = c.kind == &robots::ScanBotImpl ? robots::scanbot::view(bot).facingRight
                                                           : robots::maintenancebot::view(bot).facingRight;
        // -1 marks a kind whose frame is not compared; the check below then skips it.
        const int shown = c.kind == &robots::ScanBotImpl ? robots::scanbot::view(bot).frame : -1;
        EXPECT_EQ(c.kind->capture(bot), 0u);
        EXPECT_EQ(bot->impl, nullptr);
        EXPECT_EQ(capture::curCapturable(), nullptr);
        EXPECT_EQ(capture::captureBank(), -1);
        EXPECT_TRUE(savedata::sav.capturedSpecies & (1u << c.species));
        Actor* e = nthOf(&actors::captureeffect::CaptureEffectImpl, 0);
        ASSERT_NE(e, nullptr);
        const auto& fx = systems::actors::dataOf<actors::captureeffect::CaptureEffect>(e);
        EXPECT_EQ(fx.graphic, c.graphic);
        EXPECT_EQ((fx.words.attr1 & actors::prop::kHFlip) != 0, right);
        if (shown >= 0) {
            EXPECT_EQ(fx.frame, shown) << "the picture it showed";
        }
        EXPECT_EQ(e->body.w, korri::graphics::staticGfxData[c.graphic].width);
        EXPECT_EQ(e->body.h, korri::graphics::staticGfxData[c.graphic].height);
    }
}

}  // namespace
}  // namespace ridetest
