// The fragments drifting up the shaft and the charge effect: taken, pulled
// or left by distance, the tenth charging the hyper beam, an eleventh before
// the beam fires counting for nothing, a pulled fragment falling with the
// camera, the members' take, and the effect's mirrored halves.
#include <gtest/gtest.h>

#include <string>

#include "drune/objs.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/oam.h"
#include "shaft_fixture.h"

namespace counciltest {
namespace {

namespace gfx = korri::graphics;
namespace chargeshot = actors::chargeshot;
using CouncilFragments = Shaft;

// One step decides a fragment's fate, so each case makes a single fragment, steps it once and then
// follows the branch for what it expects.
TEST_F(CouncilFragments, TakenNearerThan17PxPulledNearerThan28PxElseLeftToDrift) {
    struct Case {
        int64_t dx, dy;
        const char* what;
    };
    // The distance is measured in a straight line, not per axis: (-14, 14) is about 19.8 px and
    // pulled, while (20, 20) is about 28.3 px and left, though neither of its offsets reaches 28
    // alone.
    const Case cases[] = {{16, 0, "taken"}, {0, -12, "taken"}, {20, 0, "pulled"}, {-14, 14, "pulled"}, {30, 0, "left"},
                          {20, 20, "left"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy) + " " + c.what);
        nextCase();
        openShaft();
        const uint32_t shards = savedata::sav.shards;
        const Vec2f vel = {0, 512};
        Actor* f = fragmentNearPlayer(c.dx, c.dy, vel);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(council::spawnedFragments, 1);
        // Position and distance are noted before the step, which changes both.
        const Body before = f->body;
        const Vec2f toPlayer = {playerCentre().x - council::centreOf(f).x, playerCentre().y - council::centreOf(f).y};
        const std::string what = c.what;
        step(f);
        if (what == "taken") {
            // A null impl marks an actor that is gone; its slot can still be read through the old
            // pointer.
            EXPECT_EQ(f->impl, nullptr);
            EXPECT_EQ(savedata::sav.shards, shards + council::kFragmentShards);
            EXPECT_EQ(council::collectedFragments, 1);
            EXPECT_EQ(council::spawnedFragments, 0);
            continue;
        }
        ASSERT_EQ(f->impl, &council::FallingFragmentImpl);
        if (what == "left") {
            EXPECT_EQ(f->body.x, before.x);
            EXPECT_EQ(f->body.y, before.y + vel.y);
            continue;
        }
        // Drawn toward the player a 128th of the distance a frame, its own
        // velocity forgotten, until it is close enough to take.
        EXPECT_EQ(f->body.x - before.x, toPlayer.x / 128);
        // Distances here are in 256ths of a pixel, so a gap of 20 px is 5120 units and closes by
        // 40 in the first frame.
        EXPECT_EQ(f->body.y - before.y, toPlayer.y / 128);
        int frames = 0;
        // Losing a 128th of the gap per frame, 20 px shrinks below 17 in about 21 frames, well
        // inside the limit of 60. The shards checked afterwards tell a fragment that was taken
        // from one that merely vanished.
        while (f->impl == &council::FallingFragmentImpl && frames < 60) {
            step(f);
            ++frames;
        }
        EXPECT_LT(frames, 60);
        EXPECT_EQ(savedata::sav.shards, shards + council::kFragmentShards);
    }
}

// Each fragment appears 8 px from the player, inside the taking distance, so one step collects it.
// Nothing fires the beam in between, which is why the charge is still held when the eleventh
// arrives.
TEST_F(CouncilFragments, TheTenthChargesTheBeamWithTheEffectOnThePlayerAndAnEleventhCountsForNothing) {
    openShaft();
    // The mode serves as a bit number in upgradeBits and as a plain value in chargeShotMode.
    savedata::sav.upgradeBits = 1u << chargeshot::cmPowerShot;
    savedata::sav.chargeShotMode = chargeshot::cmPowerShot;
    const uint32_t shards = savedata::sav.shards;
    for (int i = 1; i <= 11; ++i) {
        SCOPED_TRACE(i);
        Actor* f = fragmentNearPlayer(0, 8);
        step(f);
        // The count stops at 10 and no second effect appears, but the shards below are paid for
        // all eleven.
        EXPECT_EQ(council::collectedFragments, std::min(i, 10));
        EXPECT_EQ(liveOf(&council::ChargedEffectImpl), i >= 10 ? 1 : 0);
        EXPECT_EQ(chargeshot::hasChargedHyperbeam(), i >= 10);
    }
    EXPECT_EQ(savedata::sav.shards, shards + 11 * council::kFragmentShards);
    // The effect rides on the player, just ahead of its motion.
    Actor* effect = nthOf(&council::ChargedEffectImpl, 0);
    // 300 units is a little over one pixel, so an effect that ignored the velocity would miss the
    // exact comparison.
    player::state.vel = {300, -200};
    step(effect);
    EXPECT_EQ(effect->body.x, playerCentre().x + 300);
    EXPECT_EQ(effect->body.y, playerCentre().y - 200 - px(2));
}

TEST_F(CouncilFragments, APulledFragmentFallsWithTheCameraAndKeepsItsPlaceOnScreen) {
    openShaft();
    openCouncilBossFightSys();
    council::CouncilBossFightSys* s = council::councilBossFightSys;
    ASSERT_NE(s, nullptr);
    // The coordinator isn't updated in this test, so the camera's fall is made by hand as the
    // difference between its previous and present y.
    s->prevCameraY = s->cameraY;
    s->cameraY += px(9);  // the camera fell 9 px this frame
    // At 22 px this one is pulled and at 60 px the other is not. Both start with the same velocity
    // of 700, and the pulled one must lose it.
    Actor* pulled = fragmentNearPlayer(22, 0, {0, 700});
    Actor* drifting = fragmentNearPlayer(60, 0, {0, 700});
    const int32_t y0 = pulled->body.y, y1 = drifting->body.y;
    // Worked out before the step moves the fragment. Half a pixel is 128 units, so the pull comes
    // to a single unit beside the camera's 2304.
    const int32_t pullY = (playerCentre().y - council::centreOf(pulled).y) / 128;  // its half pixel off the player's row
    step(pulled);
    step(drifting);
    EXPECT_EQ(pulled->body.y - y0, px(9) + pullY);
    EXPECT_EQ(drifting->body.y - y1, 700);
}

// The two heights, 201 and 190 px above the player, lie on either side of the limit. Both
// fragments are 40 px to the side, too far to be pulled or taken, so height alone decides.
TEST_F(CouncilFragments, AFragmentLeftFarAboveThePlayerIsGone) {
    openShaft();
    Actor* above = fragmentNearPlayer(40, -201);
    Actor* near = fragmentNearPlayer(40, -190);
    EXPECT_EQ(council::spawnedFragments, 2);
    step(above);
    step(near);
    EXPECT_EQ(above->impl, nullptr);
    EXPECT_EQ(near->impl, &council::FallingFragmentImpl);
    // Removal must lower this count as well, because the rain stops adding fragments once it
    // reaches twenty.
    EXPECT_EQ(council::spawnedFragments, 1);
}

TEST_F(CouncilFragments, AMembersTakeGivesThePlayerNothing) {
    openShaft();
    const uint32_t shards = savedata::sav.shards;
    Actor* f = fragmentNearPlayer(100, 0);
    // Empties the list of sounds, so the one found below comes from the take.
    effects();
    council::collectByCouncil(f);
    EXPECT_EQ(f->impl, nullptr);
    EXPECT_EQ(savedata::sav.shards, shards);
    EXPECT_EQ(council::collectedFragments, 0);
    EXPECT_EQ(council::spawnedFragments, 0);
    EXPECT_FALSE(effects().empty());  // a shard sound
}

// Sprite entries are handed out from the top down, so objNum falls by 2 and the half drawn first,
// the upper one, has the higher index. In attr1, bit 0x2000 is the vertical flip; the high halves
// of attr0 and attr1 hold y and x, read as signed because a sprite may begin off the screen.
TEST_F(CouncilFragments, TheChargeEffectIsItsUpperHalfAndTheSameTilesMirroredBelowAndEndsWithItsAnimation) {
    openShaft();
    const Vec2i view = drune::systems::camera::cameraOffset;
    // With no owner the effect stays at the position given, here inside the view wherever the
    // camera stands.
    Actor* e = council::createChargedEffect({px(view.x + 160), px(view.y + 90)}, nullptr);
    ASSERT_NE(e, nullptr);
    const int before = drune::objs::objNum;
    e->impl->draw(e);
    ASSERT_EQ(before - drune::objs::objNum, 2);
    const OBJ_ATTR* oam = korri::kit::oamMem();
    const OBJ_ATTR& upper = oam[drune::objs::objNum + 1];
    const OBJ_ATTR& lower = oam[drune::objs::objNum];
    EXPECT_EQ(upper.attr2, lower.attr2);
    EXPECT_EQ(upper.attr1 & 0x2000, 0u);
    EXPECT_EQ(lower.attr1 & 0x2000, 0x2000u);
    EXPECT_EQ(static_cast<int16_t>(lower.attr0 >> 16) - static_cast<int16_t>(upper.attr0 >> 16), 32);
    EXPECT_EQ(static_cast<int16_t>(lower.attr1 >> 16), static_cast<int16_t>(upper.attr1 >> 16));
    int frames = 0;
    // The effect removes itself when its animation ends; the limit of 100 keeps a looping one from
    // hanging the test.
    while (e->impl == &council::ChargedEffectImpl && frames < 100) {
        step(e);
        ++frames;
    }
    EXPECT_EQ(frames, 25);  // 24 pictures of a frame each, then gone
}

// The position passed in is empty, so the one checked must come from the owner. The sideways
// offsets are not mirror images: 4 px to the right when facing left, 3 px to the left when facing
// right.
TEST_F(CouncilFragments, TheChargeEffectSitsOnItsMemberByTheWayItFaces) {
    openShaft();
    for (bool left : {false, true}) {
        SCOPED_TRACE(left ? "facing left" : "facing right");
        Actor* owner = member(0, 200, 200, council::caIdle, left);
        Actor* e = council::createChargedEffect({}, owner);
        EXPECT_EQ(e->body.x, council::centreOf(owner).x + px(left ? 4 : -3));
        EXPECT_EQ(e->body.y, council::centreOf(owner).y - px(2));
        // There is no nextCase here, so both actors are removed by hand before member 0 is made
        // again, the effect ahead of the owner it follows.
        systems::actors::destroyActor(e);
        systems::actors::destroyActor(owner);
    }
}

}  // namespace
}  // namespace counciltest
