// Where the arrival's and the observatory's pieces stand for a camera
// centre: the parallax arithmetic with its quotients taken downwards (a
// truncating division puts the layers a pixel off above the origin), the
// band the near layers show in, the match line and the blend.
#include <gtest/gtest.h>

#include "scenes/cutscene_ie_observatory_est.h"
#include "korri/kit/sin_lut.h"
#include "scenes/cutscene_ie_planet_est.h"

namespace {

namespace obs = scenes::cutscene_ie_observatory_est;
namespace planet = scenes::cutscene_ie_planet_est;
using drune::types::Vec2i;

TEST(OpeningLayout, ObservatoryLayersAndSpritesFollowTheCamera) {
    struct Case {
        Vec2i camera;
        int32_t frame, spread;  // spread in 24.8
        Vec2i observatory, piece0, piece1, piece2, effect, near, middle, far;
        int32_t matchLine, top, bottom;
    };
    const Case cases[] = {
        // The sky at the start: the band below the screen, the match line at its foot.
        {{0, -500}, 0, 0, {111, 225}, {106, 221}, {119, 234}, {119, 237}, {138, 31}, {96, -464}, {-32, -342},
         {96, 17}, 179, 180, 180},
        // Halfway down the tilt, the mist 20 px apart (a = 302 x 20 / 256 = 23).
        {{0, -250}, 120, 20 * 256, {111, 113}, {95, 99}, {130, 132}, {146, 148}, {138, -43}, {96, -214},
         {28, -167}, {96, 91}, 179, 180, 180},
        // At rest: the band from line 14, the match line at 131.
        {{0, 0}, 400, 0, {111, 1}, {106, -3}, {119, 10}, {119, 13}, {138, -117}, {96, 36}, {168, 8}, {96, 166},
         131, 14, 180},
        // Shaken a pixel up and left of the rest.
        {{-1, -1}, 0, 0, {112, 1}, {107, -3}, {120, 10}, {120, 13}, {139, -117}, {95, 35}, {-33, 7}, {95, 165},
         132, 15, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.camera.x << ", " << c.camera.y);
        obs::Vars t;
        t.frame = c.frame;
        t.spread = c.spread;
        const obs::Layout l = obs::layout(c.camera.x, c.camera.y, t);
        EXPECT_EQ(l.observatory, c.observatory);
        EXPECT_EQ(l.pieces[0], c.piece0);
        EXPECT_EQ(l.pieces[1], c.piece1);
        EXPECT_EQ(l.pieces[2], c.piece2);
        EXPECT_EQ(l.effect, c.effect);
        EXPECT_EQ(l.near, c.near);
        EXPECT_EQ(l.middle, c.middle);
        EXPECT_EQ(l.far, c.far);
        EXPECT_EQ(l.matchLine, c.matchLine);
        EXPECT_EQ(l.windowTop, c.top);
        EXPECT_EQ(l.windowBottom, c.bottom);
        EXPECT_EQ(l.windowLeft, 0);
        EXPECT_EQ(l.windowRight, 320);
    }
}

TEST(OpeningLayout, ObservatoryBlendDipsWithTheFlicker) {
    struct Case {
        int32_t alpha, flickerAmount, flicker;
        uint16_t blend;
    };
    const Case cases[] = {
        {179, 102, 2, 11 | 16 << 8},   // bit 1 set: no dip
        {179, 102, 1, 4 | 16 << 8},    // (179 - 102) x 16 / 256
        {76, 102, 0, 0 | 16 << 8},     // below the dip: none
        {256, 0, 0, 16 | 16 << 8},     // full
        {400, 0, 2, 16 | 16 << 8},     // clamped
    };
    for (const Case& c : cases) {
        obs::Vars t;
        t.alpha = c.alpha;
        t.flickerAmount = c.flickerAmount;
        t.flicker = c.flicker;
        EXPECT_EQ(obs::layout(0, 0, t).blendAlpha, c.blend) << c.alpha << " " << c.flicker;
    }
}

TEST(OpeningLayout, ObservatoryTiltEasesFromTheSkyToTheSummit) {
    const std::pair<int, int32_t> cases[] = {{0, -500}, {55, -438}, {110, -250}, {165, -63}, {219, -1}, {220, 0}};
    for (const auto& [t, y] : cases) EXPECT_EQ(obs::tiltHeight(t), y) << t;
}

TEST(OpeningLayout, ArrivalLayersAndFightersFollowTheCamera) {
    // Space at 13056 / 65536 of the camera, the planet at 89 / 256.
    EXPECT_EQ(planet::spaceOffset(180, -400), (Vec2i{-67, 53}));
    EXPECT_EQ(planet::planetOffset(180, -400), (Vec2i{175, -7}));
    EXPECT_EQ(planet::spaceOffset(76, -187), (Vec2i{-47, 11}));
    EXPECT_EQ(planet::planetOffset(76, -187), (Vec2i{139, 67}));
    // The leader at its formation place plus 179 / 256 of (80 - x, -150 - y);
    // a wingman's bob adds sin / 16 (24.8).
    const planet::Vec2f start = {180 * 256, -400 * 256};
    EXPECT_EQ(planet::escortPosition(0, start, 0), (planet::Vec2f{40960 - 17900, 23040 + 44750}));
    const planet::Vec2f rest = {80 * 256, -150 * 256};
    EXPECT_EQ(planet::escortPosition(2, rest, 0).x, 205 * 256);
    EXPECT_EQ(planet::escortPosition(3, rest, 0),
              (planet::Vec2f{122 * 256, 83 * 256 + sin_lut[(0x10000 - 31536) >> 7] / 16}));
}

}  // namespace
