// The visuals that switch their background while the player walks (staged
// loads, one stage a frame) and the train station's layer states and trains,
// in-process on the fake block with the level's visual condition set by hand.
#include <gtest/gtest.h>

#include <cstring>

#include "actors/prop.h"
#include "actors/trainstationdoor.h"
#include "drune/scenes.h"
#include "korri/backgrounds/bgdata.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/pal_manager.h"
#include "savedata.h"
#include "systems/player.h"
#include "systems/visuals/vis_switching.h"
#include "systems/visuals/vis_trainstation.h"
#include "systems/world.h"
#include "visual_fixture.h"

namespace {

using vistest::VisualTest;
namespace engine = drune::systems;
namespace shared = drune::systems::visuals;
namespace vis = systems::visuals;
namespace bg = korri::backgrounds;
namespace gfx = korri::graphics;
namespace basement = systems::visuals::vis_basement_and_cave;
namespace zootel = systems::visuals::vis_zootel;
namespace cave = systems::visuals::vis_rumbly_cave;
namespace station = systems::visuals::vis_trainstation;
namespace door = actors::trainstationdoor;
using korri::kit::pal_manager::colorBuf;

// The value condition() hands to the visual under test. A test changes it between updates to make
// the visual switch; SetUp puts it back to 0 so that no test starts with the choice of the one
// before.
uint32_t gCond = 0;
uint32_t condition() { return gCond; }

class Switching : public VisualTest {
protected:
    void SetUp() override {
        VisualTest::SetUp();
        gCond = 0;
        shared::state.visualCond = condition;
    }
    // The map entry at a screen block's first cell.
    static uint16_t firstEntry(int screenBlock) {
        // The cast to bytes makes the block number count in steps of 0x800 bytes, so block 26
        // starts at byte 0xD000.
        return reinterpret_cast<const uint16_t*>(reinterpret_cast<uint8_t*>(korriGetSeMem()) + screenBlock * 0x800)[0];
    }
    static uint16_t pictureEntry(uint16_t picture) {
        // A picture's first map entry as stored (maps here are raw).
        return reinterpret_cast<const uint16_t*>(korriBgMapData[picture])[0];
    }
};

TEST_F(Switching, BasementLoadsEachWayInTwoStages) {
    // pictureEntry reads the stored map without unpacking it, so the map comparisons below hold
    // only while both pictures are stored uncompressed.
    ASSERT_EQ(bg::staticBgData[bg::bgObservatoryStoreroom].mapCompression, 0);
    ASSERT_EQ(bg::staticBgData[bg::bgOutpostSubterrain].mapCompression, 0);
    engine::System* sys = open("vis_basement_and_cave_sys");
    EXPECT_EQ(basement::state.state, 6) << "the storeroom at once when opened";
    EXPECT_EQ(sys->order, 190);
    EXPECT_EQ(colorBuf[0], korriBgPalData[bg::bgObservatoryStoreroom][0]);
    EXPECT_EQ(drune::scenes::display & (vis::kShowBg1 | vis::kShowBg3), vis::kShowBg3);
    gCond = 1;
    update(sys);
    EXPECT_EQ(basement::state.state, 1) << "the frame the condition turns notices it";
    // Spoils the first entry of screen block 26, so the comparison two updates later shows that
    // the loading stages wrote the map there and did not merely find it.
    std::memset(reinterpret_cast<uint8_t*>(korriGetSeMem()) + 26 * 0x800, 0xEE, 2);
    update(sys);
    EXPECT_EQ(basement::state.state, 2) << "tiles, map and layers";
    EXPECT_EQ(drune::scenes::display & (vis::kShowBg1 | vis::kShowBg3), vis::kShowBg1 | vis::kShowBg3);
    // BG1 now shows screen block 26 and BG3 block 28, so firstEntry(26) below reads BG1's map.
    EXPECT_EQ(reg(hw::reg::BG1CNT), 0x5A07);
    EXPECT_EQ(reg(hw::reg::BG3CNT), 0x5C07);
    update(sys);
    EXPECT_EQ(basement::state.state, 3) << "map again, colours, backdrop";
    EXPECT_EQ(firstEntry(26), pictureEntry(bg::bgOutpostSubterrain));
    EXPECT_EQ(colorBuf[0], korriBgPalData[bg::bgOutpostSubterrain][0]);
    camera(800, 400);
    draw(sys);
    // With the camera at 800, 400 these fit a quarter of X and an eighth of Y for BG1 (200, 50),
    // and half of that for BG3 (100, 25). Back in the storeroom BG3 carries the values BG1 has
    // here.
    EXPECT_EQ(reg(hw::reg::BG1HOFS), 200);
    EXPECT_EQ(reg(hw::reg::BG1VOFS), 50);
    EXPECT_EQ(reg(hw::reg::BG3HOFS), 100);
    EXPECT_EQ(reg(hw::reg::BG3VOFS), 25);
    // Back: the first stage runs in the frame the condition turns.
    gCond = 0;
    update(sys);
    EXPECT_EQ(basement::state.state, 5) << "tiles of the storeroom, BG1 off";
    EXPECT_EQ(drune::scenes::display & (vis::kShowBg1 | vis::kShowBg3), vis::kShowBg3);
    // A dummy hook is planted first, so that the null check after the next update can fail: the
    // stage that ends in state 6 has to clear it.
    shared::vblank = [] {};
    update(sys);
    EXPECT_EQ(basement::state.state, 6);
    EXPECT_EQ(shared::vblank, nullptr);
    EXPECT_EQ(firstEntry(26), pictureEntry(bg::bgObservatoryStoreroom));
    draw(sys);
    EXPECT_EQ(reg(hw::reg::BG3HOFS), 200);
    EXPECT_EQ(reg(hw::reg::BG3VOFS), 50);
}

TEST_F(Switching, ZooHotelBlendsTheGlassOnlyInItsLastState) {
    gCond = 1;
    engine::System* sys = open("vis_zootel_sys");
    EXPECT_EQ(zootel::state.state, 3);
    EXPECT_EQ(drune::scenes::display & (vis::kShowBg1 | vis::kShowBg3), vis::kShowBg3);
    camera(100, 60);
    // Zeroed so the drift can be counted from here. One update adds 32, less than a pixel, and BG3
    // stays at half the camera (50, 30); after nine the sum is 9 * 32 = 288, which is one whole
    // pixel of 256 and gives 51.
    shared::autoscroll = 0;
    update(sys);
    draw(sys);
    EXPECT_EQ(reg(hw::reg::BLDCNT), 0);
    EXPECT_EQ(reg(hw::reg::BG3HOFS), 50);
    EXPECT_EQ(reg(hw::reg::BG3VOFS), 30);
    for (int i = 0; i < 8; ++i) update(sys);
    draw(sys);
    EXPECT_EQ(reg(hw::reg::BG3HOFS), 51) << "the sky drifts 32/256 of a pixel a frame";
    gCond = 0;
    // Each value is one less than the state checked after its update: 4 goes with state 5, and 5
    // with state 6. So the first update after the condition turns already ends in state 5, and the
    // second finishes the load.
    const uint8_t loading[] = {4, 5};
    for (const uint8_t expected : loading) {
        update(sys);
        EXPECT_EQ(zootel::state.state, expected == 4 ? 5 : 6);
        if (zootel::state.state != 6) {
            draw(sys);
            EXPECT_EQ(reg(hw::reg::BLDCNT), 0) << "loading: still the sky's draw";
            EXPECT_EQ(reg(hw::reg::BG3VOFS), 30);
        }
    }
    EXPECT_EQ(zootel::state.state, 6);
    draw(sys);
    // BG3 is the first blend target and BG1, the sprites and the backdrop are the second. The
    // weights are 1/16 for BG3 and 16/16 for what lies behind, so BG3 adds only a faint tint.
    EXPECT_EQ(reg(hw::reg::BLDCNT), 0x3248);
    EXPECT_EQ(reg(hw::reg::BLDALPHA), 0x1001);
    // BG3 now runs at five quarters of the camera, 100 to 125 and 60 to 75. The pixel of drift
    // gathered above is not in it, or this would read 126.
    EXPECT_EQ(reg(hw::reg::BG3HOFS), 125);
    EXPECT_EQ(reg(hw::reg::BG3VOFS), 75);
    EXPECT_EQ(reg(hw::reg::BG1HOFS), 58);
    EXPECT_EQ(reg(hw::reg::BG1VOFS), 102);
    EXPECT_EQ(drune::scenes::display & (vis::kShowBg1 | vis::kShowBg3), vis::kShowBg1 | vis::kShowBg3);
    gCond = 1;
    update(sys);
    EXPECT_EQ(zootel::state.state, 2) << "back to the sky: its first stage at once";
    draw(sys);
    EXPECT_EQ(reg(hw::reg::BLDCNT), 0);
    sys->procs->close(sys);
    EXPECT_EQ(reg(hw::reg::BLDCNT), 0);
}

TEST_F(Switching, JungleCaveLitByTheBulbOrTheLitArea) {
    auto& body = systems::player::state.body;
    // The body's size fixes its centre at 8, 16 from the top left, and the cases stand on both
    // sides of each edge of the lit area: centre X 688 to 2000 and Y 704 to 1008, ends included.
    // For example, left 680 gives 688 and is lit, while 679 gives 687 and is not.
    body.w = 16;
    body.h = 32;
    struct Case {
        int32_t x, y;  // the body's top left, pixels
        bool lit;
    };
    // centre = top left + (8, 16)
    for (const Case c : {Case{680, 688, true}, Case{679, 688, false}, Case{1992, 992, true}, Case{1993, 992, false},
                         Case{1000, 687, false}, Case{1000, 993, false}, Case{100, 100, false}}) {
        body.x = c.x * 256;
        body.y = c.y * 256;
        // Cleared on each pass because the pass before left bit 6 set, and with that bit isLight()
        // is true at any position.
        savedata::sav.rumblyFlags = 0;
        EXPECT_EQ(cave::isLight(), c.lit) << c.x << "," << c.y;
        EXPECT_EQ(cave::shouldIgnoreBulb(), c.lit);
        savedata::sav.rumblyFlags = 1 << 6;
        EXPECT_TRUE(cave::isLight()) << "the bulb given lights it everywhere";
    }
    savedata::sav.rumblyFlags = 0;
    // The top left corner is outside the lit area and the bulb is not given, so the cave opens
    // dark. Moving the body to 1000, 800 then puts its centre at 1008, 816, inside the area.
    body.x = body.y = 0;
    engine::System* sys = open("vis_rumbly_cave_sys");
    EXPECT_EQ(cave::state.state, 2);
    EXPECT_EQ(sys->flags, 0x01);
    EXPECT_EQ(colorBuf[0], korriBgPalData[bg::bgRumblyCaveDark][0]);
    body.x = 1000 * 256;
    body.y = 800 * 256;
    update(sys);
    EXPECT_EQ(cave::state.state, 4) << "lit in one frame";
    EXPECT_EQ(colorBuf[0], korriBgPalData[bg::bgRumblyCaveLight][0]);
    // Above Y 400 the near layer's offset follows moveY alone.
    cave::state.lastY = 0;
    // moveY sums the camera's steps in Y and stops at 60. From 0: 30 gives 30; 100 adds 70 and is
    // held at 60; 90 takes 10 off, 50; 10 takes 80 off, -30; 700 adds 690 and is held at 60 again.
    // The frames depend on each other, so their order matters.
    cave::state.moveY = 0;
    struct Frame {
        int32_t y;
        int64_t moveY;
        uint16_t vofs;
    };
    for (const Frame f : {Frame{30, 30, 30}, Frame{100, 60, 40}, Frame{90, 50, 36}, Frame{10, -30, 10},
                          Frame{700, 60, 140}}) {
        camera(600, f.y);
        update(sys);
        draw(sys);
        EXPECT_EQ(cave::state.moveY, f.moveY) << f.y;
        EXPECT_EQ(reg(hw::reg::BG1VOFS), f.vofs) << f.y;
    }
    // 192/256 is three quarters and 38400 is 200 * 192, so this is (600 - 200) * 3/4 = 300. BG3
    // takes a third of the camera's Y, 233 after the division drops the remainder.
    EXPECT_EQ(reg(hw::reg::BG1HOFS), (192 * 600 - 38400) >> 8);
    EXPECT_EQ(reg(hw::reg::BG3VOFS), 700 / 3);
}

// ---- the train station

class Station : public Switching {
protected:
    engine::System* sys = nullptr;
    void openStation(uint32_t cond, bool repaired) {
        gCond = cond;
        // Bit 5 marks the station repaired. It is set before the visual opens, because the visual
        // picks its first layer while opening.
        savedata::sav.echelonFlags = repaired ? 1u << 5 : 0;
        openTrainStationDoorSys();
        sys = open("vis_station_sys");
    }
    // The visual and the doors it drives.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            update(sys);
            // update(sys) steps the visual alone, so the doors are stepped by hand. They come
            // after it, so an order the visual gives in a frame reaches them in that same frame.
            if (door::state.trainStationDoorSys) door::state.trainStationDoorSys->procs->update(door::state.trainStationDoorSys);
        }
    }
    static uint16_t doorAnim() { return actors::prop::animId(door::state.trainStationDoorSys->anim); }
};

TEST_F(Station, OpensOnTheLayerTheConditionAsks) {
    struct Case {
        uint32_t cond;
        bool repaired;
        uint8_t state;
    };
    // Condition 1 gives the lights, state 3, whether or not the station is repaired. Conditions 0
    // and 2 give the trains, state 6, only when it is; unrepaired, condition 0 ends in state 7
    // with the layer off.
    for (const Case c : {Case{1, false, 3}, Case{1, true, 3}, Case{0, true, 6}, Case{2, true, 6}, Case{0, false, 7}}) {
        restartModules();
        // Set again after each restart, since SetUp ran only once, before the loop.
        shared::state.visualCond = condition;
        openStation(c.cond, c.repaired);
        EXPECT_EQ(station::state.state, c.state) << c.cond << " " << c.repaired;
        EXPECT_EQ(sys->order, 190);
        EXPECT_EQ(colorBuf[0], korriBgPalData[bg::bgStationFar][0]);
    }
}

TEST_F(Station, ArrivingOnAPlatformShowsItsTrainStandingWithOpenDoors) {
    openStation(0, true);
    // The player's height chooses the platform: Y 500 is the purple train's, Y 800 further down
    // the green one's.
    systems::player::state.body.y = 500 * 256;
    station::trainStationCustomOpen();
    // A reference, so the checks after frames() read the train as it stands then.
    const station::Train& t = station::state.trainPurple;
    EXPECT_EQ(t.pos, t.stopX);
    EXPECT_EQ(t.phase, station::tpOpen);
    EXPECT_EQ(t.stopping, 1);
    EXPECT_EQ(t.motion, 0);
    EXPECT_TRUE(door::trainDoorOpenComplete()) << "the doors stand open at once";
    EXPECT_EQ(station::state.trainGreen.phase, station::tpCruise) << "the other train runs on";
    frames(200);
    EXPECT_EQ(t.pos, t.stopX) << "it stays until told to leave";
    EXPECT_EQ(t.phase, station::tpOpen);
    // Drawn on its platform: the window is the train's screen rectangle.
    camera(1900, 400);
    // The centre of the 320 x 180 screen whose top left is 1900, 400: half the width and half the
    // height are added.
    drune::systems::camera::cameraCenter = {2060, 490};
    draw(sys);
    const int32_t sy = ((0x22000 - 0x6F00) - 400 * 256) >> 8;  // motion 0: exactly on its track
    EXPECT_EQ(reg(hw::reg::WIN0L), 100);
    EXPECT_EQ(reg(hw::reg::WIN0R), 320);
    EXPECT_EQ(reg(hw::reg::WIN0T), sy);
    EXPECT_EQ(reg(hw::reg::WIN0B), sy + 128);
    EXPECT_EQ(reg(hw::reg::BG1VOFS), uint16_t(128 - sy));
    EXPECT_EQ(reg(hw::reg::BG1HOFS), uint16_t(1900 - 2000));
    // The doors closed by hand: it closes them, and leaves once they are shut.
    door::state.trainStationDoorSys->manuallyClosed = true;
    frames(1);
    EXPECT_EQ(t.phase, station::tpClosing);
    EXPECT_EQ(t.stopping, 0);
    EXPECT_EQ(doorAnim(), door::taClosing);
    EXPECT_FALSE(door::state.trainStationDoorSys->manuallyClosed) << "the visual took the flag";
    // Starts at 1 because the frame that began the closing has already run. The limit of 100 makes
    // a train that never leaves fail the count below instead of hanging the test.
    int closing = 1;
    while (t.phase == station::tpClosing && closing < 100) {
        frames(1);
        ++closing;
    }
    EXPECT_EQ(closing, 7 * 5 + 1) << "seven pictures of 5 frames, then the leaving frame";
    EXPECT_EQ(t.phase, station::tpCruise);
    frames(60);
    EXPECT_GT(t.motion, 0);
    EXPECT_NE(t.pos, t.stopX);
    // The green platform.
    systems::player::state.body.y = 800 * 256;
    station::trainStationCustomOpen();
    EXPECT_EQ(station::state.trainGreen.phase, station::tpOpen);
}

TEST_F(Station, ATrainToldToStopOnTheFarSideCruisesRoundFirst) {
    openStation(0, true);
    station::Train& t = station::state.trainPurple;
    station::setPos(t, t.stopX + 20 * 256);  // just past its stop, moving right
    station::setStopping(t, 1);
    // This local hides the fixture's frames(), which is why the calls below are written
    // Station::frames().
    int frames = 0;
    bool wrapped = false;
    int32_t last = t.pos;
    while (t.phase != station::tpOpen && frames < 2000) {
        Station::frames(1);
        ++frames;
        // The train moves right, so its position can only drop when it passes the end of the line
        // and starts again from the left. Until then it must keep cruising, even though its stop
        // lies just behind it.
        if (t.pos < last) wrapped = true;
        last = t.pos;
        if (!wrapped) { EXPECT_EQ(t.phase, station::tpCruise) << "frame " << frames; }
    }
    EXPECT_TRUE(wrapped) << "it went round the line";
    EXPECT_EQ(t.phase, station::tpOpen);
    EXPECT_EQ(t.pos, t.stopX);
    EXPECT_EQ(t.motion, 0);
    // From 20 pixels past the stop it has 2028 pixels to go, 507 frames at full speed; braking and
    // the wait before the doors open take it beyond 512.
    EXPECT_GT(frames, 2048 / 4) << "about a lap at four pixels a frame";
    EXPECT_TRUE(door::trainDoorOpenComplete());
    // Told to leave: doors close and it cruises off once they are shut.
    station::setStopping(t, 0);
    Station::frames(1);
    EXPECT_EQ(doorAnim(), door::taClosing);
    // Closing takes 36 frames, so 40 more are enough to shut the doors and let the train go.
    Station::frames(40);
    EXPECT_EQ(doorAnim(), door::taClosed);
    EXPECT_EQ(t.phase, station::tpCruise);
}

TEST_F(Station, BrakingStepsAndWrap) {
    // Positions and speeds are in 1/256 pixel, so a dir of -1024 is four pixels to the left a
    // frame. The train is a local one, moved by nothing but the direct updateTrain calls.
    station::Train t{.stopping = 1, .dir = -1024, .stopX = 0x16000, .trackY = 0x37000, .motion = 256};
    t.pos = 0x16000 + 30000;  // on the near side of a leftward train, just over 100 pixels away
    t.speed = -1024;
    station::updateTrain(t);
    EXPECT_EQ(t.phase, station::tpApproach);
    EXPECT_EQ(t.motion, 254);
    int approach = 0;
    while (t.phase == station::tpApproach && approach < 10) {
        station::updateTrain(t);
        ++approach;
    }
    // Five steps of 1024 bring the distance from 30000 down to 24880, the first value within
    // 25599, just under 100 pixels; after four it is still 25904.
    EXPECT_EQ(approach, 5) << "four moves of four pixels, then within 100 pixels it brakes";
    EXPECT_EQ(t.phase, station::tpBrake);
    EXPECT_LE(t.pos, t.stopX + 25599);
    int guard = 0;
    while (t.phase == station::tpBrake && guard++ < 1000) station::updateTrain(t);
    EXPECT_EQ(t.phase, station::tpStopped);
    EXPECT_EQ(t.pos, t.stopX);
    EXPECT_EQ(t.speed, 0);
    for (int i = 0; i < 30; ++i) station::updateTrain(t);
    EXPECT_EQ(t.phase, station::tpStopped);
    station::updateTrain(t);
    EXPECT_EQ(t.phase, station::tpOpening) << "the doors open after 31 frames";
    // The line is 0x80000 long, 2048 pixels, and a wrap keeps the overshoot: this train lands on
    // 924, not on 0. The leftward one below goes to -924 and comes back in at 0x80000 - 924.
    station::Train w{.pos = 0x80000 - 100, .speed = 1024, .dir = 1024, .motion = 256};
    station::updateTrain(w);
    EXPECT_EQ(w.pos, 0x80000 - 100 + 1024 - 0x80000);
    station::Train back{.pos = 100, .speed = -1024, .dir = -1024, .motion = 256};
    station::updateTrain(back);
    EXPECT_EQ(back.pos, 100 - 1024 + 0x80000);
}

TEST_F(Station, PausedTrainsStandStillWhileTheLayersRun) {
    openStation(0, true);
    // A copy, so that the whole train can be compared with its state before the pause.
    const station::Train before = station::state.trainGreen;
    drune::systems::pauseVal = 1;
    gCond = 1;
    frames(5);
    EXPECT_EQ(station::state.trainGreen, before);
    EXPECT_EQ(station::state.state, 3) << "the layer states ran to the lights meanwhile";
    drune::systems::pauseVal = 0;
    frames(1);
    EXPECT_NE(station::state.trainGreen.pos, before.pos);
}

TEST_F(Station, LightShaftsFadeOutBeforeTheLayerGoesOff) {
    openStation(1, false);
    frames(12);
    EXPECT_EQ(station::state.fadeAmount, 256);
    EXPECT_NE(drune::scenes::display & vis::kShowBg1, 0);
    camera(0, 0);
    systems::world::state.globalTimer = 1;
    draw(sys);
    // BG1 is the first blend target, weighted 15/16, while the layers behind it, the sprites and
    // the backdrop keep their full weight. The light is therefore added to the picture and cannot
    // darken it.
    EXPECT_EQ(reg(hw::reg::BLDCNT), 0x3C42);
    EXPECT_EQ(reg(hw::reg::BLDALPHA), 15 | 16 << 8);
    gCond = 0;
    int frames = 0;
    while (station::state.state == 3 && frames < 50) {
        update(sys);
        ++frames;
        // The layer has to stay on for as long as the state is 3; switching it off earlier would
        // cut the fade short.
        if (station::state.state == 3) { EXPECT_NE(drune::scenes::display & vis::kShowBg1, 0); }
    }
    EXPECT_EQ(frames, 12) << "eleven frames of fading, then off";
    EXPECT_EQ(station::state.state, 7);
    EXPECT_EQ(drune::scenes::display & vis::kShowBg1, 0);
}

TEST_F(Station, LightsDisabledNeverShow) {
    // Set before opening, because canShowLights is already settled once the visual is open.
    savedata::sav.modeFlags = 1;
    openStation(1, false);
    EXPECT_EQ(station::state.canShowLights, 0);
    for (int i = 0; i < 20; ++i) {
        update(sys);
        draw(sys);
        EXPECT_EQ(drune::scenes::display & vis::kShowBg1, 0);
    }
    EXPECT_EQ(station::state.fadeAmount, 256) << "the states still run";
}

TEST_F(Station, TheShownTrainTakesItsLivery) {
    openStation(2, true);
    update(sys);
    // 64 bytes are 32 colours, entries 160 to 191 of the palette buffer. Going from condition 2 to
    // 0 changes them within a single update.
    EXPECT_EQ(0, std::memcmp(colorBuf + 160, vis::spriteColours(gfx::gfxTrainLiveryGreen), 64));
    gCond = 0;
    update(sys);
    EXPECT_EQ(0, std::memcmp(colorBuf + 160, vis::spriteColours(gfx::gfxTrainLiveryPurple), 64));
    // Colour 0 is left out on both sides, which leaves 31 colours or 62 bytes.
    EXPECT_EQ(0, std::memcmp(korriBgPalData[bg::bgStationTrain] + 1, vis::spriteColours(gfx::gfxTrainLiveryPurple) + 1,
                             62))
        << "the picture is drawn in the purple livery";
}

}  // namespace
