// The shooter's view on the fake host: the camera's basis, pitch limits and
// shake, the horizon and the floor's line table for fixed cameras, the
// vertical- and horizontal-blank handlers that carry the table and the fog
// into the registers, the projection of objects, the sky's frames and
// scroll, and the slanted borders with their DMA request.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "abi/velmo_abi.h"
#include "drune/scenes.h"
#include "drune/systems/visuals.h"
#include "game_test.h"
#include "korri/block.h"
#include "korri/graphics/gfxnames.h"
#include "minigames/dozidozivo/borders.h"
#include "minigames/dozidozivo/mode7.h"
#include "minigames/dozidozivo/sky.h"

namespace {

namespace m7 = minigames::dozidozivo::mode7;
namespace sky = minigames::dozidozivo::sky;
namespace borders = minigames::dozidozivo::borders;
namespace reg = hw::reg;

// A camera standing still at (x, 25 px, z) with the given angles.
void fixedCamera(int64_t yaw, int64_t pitch, int32_t x = 0, int32_t z = 0) {
    m7::m7_reset_camera();
    m7::camera3d.x = x;
    m7::camera3d.z = z;
    m7::m7_set_rotation(yaw, pitch);
    m7::m7_update_camera();
}

m7::AffineLine registersLine() {
    m7::AffineLine line;
    std::memcpy(&line, &korri::reg16(reg::BG2PA), sizeof line);
    return line;
}

using Mode7 = test::GameTest;

TEST_F(Mode7, PitchRequestsAreHeldBetweenTheirLimits) {
    struct Case {
        int64_t asked, kept;
    } cases[] = {{-20000, -16383}, {-16384, -16383}, {-16383, -16383}, {0, 0}, {16384, 16384},
                 {16385, 16385},   {16386, 16385},   {40000, 16385}};
    for (const Case& c : cases) {
        m7::m7_set_rotation(0, c.asked);
        EXPECT_EQ(m7::camera3d.pitch, c.kept) << c.asked;
    }
    m7::m7_set_rotation(0, 16000);
    m7::m7_rotate(0, 1000);
    EXPECT_EQ(m7::camera3d.pitch, 16385);
}

TEST_F(Mode7, TheBasisFollowsYawAndPitch) {
    struct Case {
        int64_t yaw, pitch;
        m7::Vec3i u, v, w;
    } cases[] = {
        {0, 0, {256, 0, 0}, {0, 256, 0}, {0, 0, 256}},
        {16384, 0, {0, 0, 256}, {0, 256, 0}, {-256, 0, 0}},
        // 45 degrees down: sin = cos = 181/256.
        {0, 8192, {256, 0, 0}, {0, 181, -181}, {0, 181, 181}},
        {-16384, 8192, {0, 0, -256}, {-181, 181, 0}, {181, 181, 0}},
    };
    for (const Case& c : cases) {
        m7::m7_set_rotation(c.yaw, c.pitch);
        EXPECT_EQ(m7::camera3d.u, c.u) << c.yaw << " " << c.pitch;
        EXPECT_EQ(m7::camera3d.v, c.v) << c.yaw << " " << c.pitch;
        EXPECT_EQ(m7::camera3d.w, c.w) << c.yaw << " " << c.pitch;
    }
}

TEST_F(Mode7, MovingAlongTheCameraAxesFollowsItsTurn) {
    m7::m7_reset_camera();
    m7::m7_set_rotation(16384, 0);  // right is +z, backward is -x
    m7::m7_translate_local({512, 1024, 2560});
    EXPECT_EQ(m7::camera3d.x, -2560);
    EXPECT_EQ(m7::camera3d.y, 6400 + 1024);
    EXPECT_EQ(m7::camera3d.z, 512);
}

TEST_F(Mode7, TheShakeStaysWithinItsAmplitudeAndDiesAway) {
    fixedCamera(0, 2560, 5000, -7000);
    m7::m7_cameraShake(512, 51);
    int32_t amplitude = 512;
    bool moved = false;
    for (int frame = 0; frame < 20; ++frame) {
        m7::m7_update_camera();
        const m7::M7Camera& c = m7::camera3d;
        for (int32_t d : {c.shakenX - c.x, c.shakenY - c.y, c.shakenZ - c.z}) {
            EXPECT_LE(d, amplitude);
            EXPECT_GE(d, -amplitude);
            moved |= d != 0;
        }
        amplitude = amplitude > 51 ? amplitude - 51 : 0;
        EXPECT_EQ(c.shakeAmplitude, amplitude);
    }
    EXPECT_TRUE(moved);
    m7::m7_update_camera();
    EXPECT_EQ(m7::camera3d.shakenX, 5000);
    EXPECT_EQ(m7::camera3d.shakenY, 6400);
    EXPECT_EQ(m7::camera3d.shakenZ, -7000);
}

// Line records worked out by hand from the camera's basis at 25 px height.
TEST_F(Mode7, FixedCamerasGiveTheirHorizonAndLineRecords) {
    struct Case {
        const char* what;
        int64_t yaw, pitch;
        int64_t horizon;
        int line;
        m7::AffineLine record;
    } cases[] = {
        {"level, facing ahead", 0, 0, 98, 100, {640, 10240, 0, 0, -102400 + 3000, -40000 - 163840}},
        {"level, turned a quarter", 16384, 0, 98, 100, {0, 10240, 640, 0, 3000 + 163840, -40000 - 102400}},
        {"looking down at 45 degrees", 0, 8192, -154, 0, {54, 872, 0, 0, 3000 - 8640, -40000 - 13333}},
    };
    for (const Case& c : cases) {
        fixedCamera(c.yaw, c.pitch, 3000, -40000);
        m7::m7_draw();
        EXPECT_EQ(m7::camera3d.horizon, c.horizon) << c.what;
        EXPECT_EQ(m7::m7_aff_buf[c.line], c.record) << c.what;
        EXPECT_EQ(m7::m7_aff_buf[180], m7::m7_aff_buf[0]) << c.what;
    }
}

TEST_F(Mode7, LookingStraightUpOrDownPutsTheHorizonBeyondEveryLine) {
    fixedCamera(0, 16385);  // straight down: the floor everywhere
    m7::m7_prep_horizon();
    EXPECT_EQ(m7::camera3d.horizon, std::numeric_limits<int64_t>::min());
    EXPECT_EQ(m7::m7_horizon_line(), 0);
    fixedCamera(0, -16383);  // nearly straight up: only sky
    m7::m7_prep_horizon();
    EXPECT_GE(m7::camera3d.horizon, 180);
    EXPECT_EQ(m7::m7_horizon_line(), 228);
}

TEST_F(Mode7, AHorizonBelowTheScreenLeavesTheTableAndShowsOnlySky) {
    m7::AffineLine sentinel = {1, 2, 3, 4, 5, 6};
    for (m7::AffineLine& l : m7::m7_aff_buf) l = sentinel;
    fixedCamera(0, -8192);  // looking up at 45 degrees
    m7::m7_draw();
    EXPECT_GE(m7::camera3d.horizon, 180);
    for (const m7::AffineLine& l : m7::m7_aff_buf) EXPECT_EQ(l, sentinel);
    korri::reg16(reg::DISPCNT) = 0x1401;
    drune::scenes::display = 0x1401;
    m7::m7_vblank();
    EXPECT_EQ(korri::reg16(reg::DISPCNT) & 7, 0);
    EXPECT_EQ(drune::scenes::display & 7, 0);
    EXPECT_EQ(korri::reg16(reg::BLDALPHA), 0x1000);
    for (int l = 0; l < 180; ++l) {
        korri::reg16(reg::VCOUNT) = static_cast<uint16_t>(l);
        m7::m7_hbl_floor();
    }
    EXPECT_EQ(korri::reg16(reg::DISPCNT) & 7, 0);
    EXPECT_EQ(korri::reg16(reg::BLDALPHA), 0x1000);
}

TEST_F(Mode7, AHorizonAtOrAboveTheTopPutsTheFloorOnEveryLine) {
    fixedCamera(0, 8192, 3000, -40000);
    m7::m7_draw();
    ASSERT_LE(m7::camera3d.horizon, 0);
    m7::m7_vblank();
    EXPECT_EQ(korri::reg16(reg::DISPCNT) & 7, 1);
    EXPECT_EQ(drune::scenes::display & 7, 1);
    EXPECT_EQ(registersLine().pa, m7::m7_aff_buf[0].pa);
    EXPECT_EQ(static_cast<int32_t>(korriMem()->reg32(reg::BG2X)), m7::m7_aff_buf[0].x);
    EXPECT_EQ(static_cast<int32_t>(korriMem()->reg32(reg::BG2Y)), m7::m7_aff_buf[0].y);
    EXPECT_EQ(korri::reg16(reg::BLDALPHA), 0x1000);
}

TEST_F(Mode7, TheHandlerWritesEachLinesRecordAndFogFromTheHorizonDown) {
    fixedCamera(0, 0, 3000, -40000);
    m7::m7_draw();
    m7::m7_vblank();
    ASSERT_EQ(m7::camera3d.horizon, 98);
    EXPECT_EQ(korri::reg16(reg::DISPCNT) & 7, 0);
    const m7::AffineLine before = registersLine();
    for (int l = 0; l < 180; ++l) {
        korri::reg16(reg::VCOUNT) = static_cast<uint16_t>(l);
        m7::m7_hbl_floor();
        if (l < 98) {
            EXPECT_EQ(registersLine(), before) << l;
            EXPECT_EQ(korri::reg16(reg::DISPCNT) & 7, 0) << l;
            continue;
        }
        EXPECT_EQ(korri::reg16(reg::DISPCNT) & 7, 1) << l;
        m7::AffineLine written = registersLine();
        const m7::AffineLine& want = m7::m7_aff_buf[l + 1];
        EXPECT_EQ(written.pa, want.pa) << l;
        EXPECT_EQ(written.pb, want.pb) << l;
        EXPECT_EQ(written.pc, want.pc) << l;
        EXPECT_EQ(written.x, want.x) << l;
        EXPECT_EQ(written.y, want.y) << l;
        // The line after 99 lies 10240 / 256 = 40 steps away: fog 14 of 16.
        if (l == 99) { EXPECT_EQ(korri::reg16(reg::BLDALPHA), 2 | 14 << 8); }
        // Near lines are clear; the first lines under the horizon are fogged most.
        if (l == 178) { EXPECT_EQ(korri::reg16(reg::BLDALPHA), 16); }
        if (l == 98) { EXPECT_EQ(korri::reg16(reg::BLDALPHA), 1 | 15 << 8); }
    }
}

// An object on the camera's axis at a depth: a post (32 x 64, its foot 60
// px down its picture) straight ahead at the camera's height.
m7::M7Object objectAhead(int32_t depth, int32_t sideways = 0) {
    fixedCamera(0, 0);
    m7::M7Object o{};
    m7::init(&o, korri::graphics::gfxShooterPost, {sideways, 6400, -depth}, 16, 60);
    m7::m7_prepare_sprite(&o);
    return o;
}

TEST_F(Mode7, ObjectsAreShownOnlyBetween24And1800PixelsAhead) {
    struct Case {
        int32_t depth;
        bool visible;
        int32_t scale;
    } cases[] = {{-6144, false, 0},   {0, false, 0},       {6143, false, 0}, {6144, true, 2730},
                 {65536, true, 256},  {460800, true, 36},  {460801, false, 0}};
    for (const Case& c : cases) {
        const m7::M7Object o = objectAhead(c.depth);
        EXPECT_EQ(o.depth, c.depth);
        EXPECT_EQ(o.visible, c.visible) << c.depth;
        EXPECT_EQ(o.scale, c.scale) << c.depth;
        if (c.visible) {
            const auto k = static_cast<int16_t>(c.depth >> 8);
            EXPECT_EQ(o.affine, (m7::ObjMatrix{k, 0, 0, k}));
        }
    }
    // At 24 px the post's anchor sits on the centre: its picture's top left
    // at (160 - 16, 90 + (-7168 x 2730 >> 16) - 32).
    const m7::M7Object near = objectAhead(6144);
    EXPECT_EQ(near.screenX, 144);
    EXPECT_EQ(near.screenY, 90 - 299 - 32);
    // At its own size (256 px) it is drawn 1:1 around the anchor.
    const m7::M7Object own = objectAhead(65536);
    EXPECT_EQ(own.screenX, 160 - 16);
    EXPECT_EQ(own.screenY, 90 - 60);
}

TEST_F(Mode7, ObjectsBesideTheViewAreNotShown) {
    // 256 px ahead the view is 320 px wide: a post 176 px to the side still
    // shows its edge; one 177 px beyond the edge is out.
    EXPECT_TRUE(objectAhead(65536, (160 + 16) * 256).visible);
    EXPECT_FALSE(objectAhead(65536, (160 + 17) * 256).visible);
    EXPECT_TRUE(objectAhead(65536, -(160 + 16) * 256).visible);
    EXPECT_FALSE(objectAhead(65536, -(160 + 17) * 256).visible);
}

TEST_F(Mode7, TheSkyShowsEachFrameForSevenUpdatesAndScrollsWithTheCamera) {
    sky::initSky(3);
    EXPECT_EQ(korri::reg16(reg::BG3CNT), 0x5A03);
    int changes[4] = {};
    int64_t frame = sky::sky.frame;
    for (int update = 1, n = 0; n < 4; ++update) {
        sky::updateSky();
        if (sky::sky.frame != frame) {
            changes[n++] = update;
            EXPECT_EQ(sky::sky.frame, (frame + 1) & 3);
            frame = sky::sky.frame;
        }
    }
    EXPECT_EQ(changes[0], 8);  // the first frame begins with its timer at 7
    EXPECT_EQ(changes[1] - changes[0], 7);
    EXPECT_EQ(changes[3] - changes[2], 7);
    EXPECT_EQ(frame, 0);

    fixedCamera(4096, 0, 10240, -16384 * 3);
    m7::m7_prep_horizon();
    sky::translateSky(512, 768);
    sky::sky.frame = 3;
    sky::drawSky();
    EXPECT_EQ(korri::reg16(reg::BG3HOFS), 2 + 256 + 4096 / 32 + 10);
    EXPECT_EQ(korri::reg16(reg::BG3VOFS), static_cast<uint16_t>(3 + 128 + 3 - 98));
    // Taking the camera's sideways share into our own scroll keeps the picture still.
    sky::bakeCamera3dIntoSkyOffset();
    sky::drawSky();
    EXPECT_EQ(korri::reg16(reg::BG3HOFS), 2 + 256);
}

TEST_F(Mode7, OpenBordersShowTheWholeWidthAndEqualTargetsCloseTheScreen) {
    borders::LilacBorders b;
    borders::init(&b, -10240, 46080);
    for (int line = 0; line < borders::kLines; ++line) EXPECT_EQ(borders::hwinTables[0][line], 320u << 16) << line;
    borders::setTopTarget(&b, 18944);
    borders::setBottomTarget(&b, 18944);
    int frames = 0;
    for (; !borders::atTarget(&b) && frames < 200; ++frames) {
        const int32_t top = b.top, bottom = b.bottom;
        borders::update(&b);
        EXPECT_GT(b.top, top);
        EXPECT_LE(b.top, 18944);
        EXPECT_LE(bottom - b.bottom, std::max((bottom - 18944) * 32 >> 8, 256));
        EXPECT_GE(b.bottom, 18944);
    }
    EXPECT_TRUE(borders::atTarget(&b));
    for (int line = 0; line < borders::kLines; ++line) {
        const uint32_t e = borders::hwinTables[0][line];
        EXPECT_EQ(e & 0xFFFF, e >> 16) << line;  // an empty window
    }
}

TEST_F(Mode7, TheBandsEdgesSlantEightPixelsALine) {
    borders::LilacBorders b;
    borders::init(&b, 10 * 256, 150 * 256);
    const uint32_t* t = borders::hwinTables[0];
    EXPECT_EQ(t[9], 320u | 320u << 16);       // above the band: nothing shows
    EXPECT_EQ(t[10], 312u | 320u << 16);      // the top edge comes in from the right
    EXPECT_EQ(t[11], 304u | 320u << 16);
    EXPECT_EQ(t[48], 8u | 320u << 16);
    EXPECT_EQ(t[49], 0u | 320u << 16);
    EXPECT_EQ(t[149], 0u | 320u << 16);
    EXPECT_EQ(t[150], 0u | 312u << 16);       // the bottom edge closes it with the same slant
    EXPECT_EQ(t[179], 0u | 80u << 16);
}

TEST_F(Mode7, TheBordersTableGoesOutByHorizontalBlankDma) {
    borders::LilacBorders b;
    borders::init(&b, 10 * 256, 150 * 256);
    EXPECT_EQ(drune::systems::visuals::vblank, &borders::hdmaRequest);
    borders::draw(&b);
    EXPECT_EQ(korri::reg16(reg::WIN0T), 0);
    EXPECT_EQ(korri::reg16(reg::WIN0B), 180);
    EXPECT_EQ(korri::reg16(reg::WIN0L), 320);
    const int calls = host.startDmaCalls;
    drune::systems::visuals::vblank();
    EXPECT_EQ(host.startDmaCalls, calls + 1);
    const hw::DmaChannel& dma = korriMem()->dma(3);
    EXPECT_EQ(uint32_t{dma.control} << 16 | dma.count, 0xA6400001u);
    EXPECT_EQ(dma.source, reinterpret_cast<uint64_t>(&borders::hwinTables[0][0]));
    EXPECT_EQ(dma.destination, reinterpret_cast<uint64_t>(&korri::reg16(reg::WIN0L)));
    EXPECT_EQ(korri::reg16(reg::WIN0L), 320);
    EXPECT_EQ(korri::reg16(reg::WIN0R), 320);
    borders::destroy(&b);
    EXPECT_EQ(drune::systems::visuals::vblank, nullptr);
}

}  // namespace
