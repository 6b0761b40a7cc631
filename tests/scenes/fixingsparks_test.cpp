// The repair heard over a black screen, in-process: its sounds and rumbles
// on their frames, puffs and sparks that fall the same way on every run
// whatever the random state was before, the debris system it borrows and
// gives back, and how it ends as a subscene and as a plain scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

#include "drune/audio.h"
#include "drune/scenes.h"
#include "drune/systems.h"
#include "drune/systems/camera.h"
#include "drune/systems/fader.h"
#include "drune/systems/rumbler.h"
#include "fake_audio.h"
#include "game_test.h"
#include "korri/utils.h"
#include "scenes/fixingsparks.h"
#include "systems/debris.h"
#include "wendle/main.h"

extern "C" {
void korriAppUpdate();
void korriAppHandleIrq(int32_t irq);
}

namespace {

namespace fs = scenes::fixingsparks;
namespace debris = systems::debris;
using drune::scenes::SceneObj;

// A plain parent for the subscene: it does nothing and keeps its display.
void nothing() {}
constexpr SceneObj Parent = {.show = nothing, .hide = nothing, .update = nothing, .draw = nothing};

// One live particle as a frame leaves it.
struct Piece {
    uint16_t graphic;
    int32_t x, y;
    int16_t vx, vy;
    auto operator<=>(const Piece&) const = default;
};

class Sparks : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        wendle::boot();
        frame();
        drune::scenes::setScene(&Parent);
        frame();
        sounds.take();
    }
    void frame() {
        korriAppUpdate();
        korriAppHandleIrq(0);
    }
    void beginAsSubscene() {
        drune::scenes::beginSubscene(&fs::FixingStuffSparks);
        frame();
    }
    static std::vector<Piece> live() {
        std::vector<Piece> out;
        for (const debris::Debris& d : debris::debris)
            if (d.life) out.push_back({d.graphic, d.pos.x, d.pos.y, d.vel.x, d.vel.y});
        // Which ring record a piece takes depends on the ring's cursor, not on the scene.
        std::sort(out.begin(), out.end());
        return out;
    }
    // Every frame's live particles, from the first update to the end.
    std::vector<std::vector<Piece>> runOnce(uint32_t randomBefore) {
        korri::utils::prngState = randomBefore;
        beginAsSubscene();
        std::vector<std::vector<Piece>> frames{live()};
        for (int i = 0; i < 230 && drune::scenes::currentScene == &fs::FixingStuffSparks; ++i) {
            frame();
            frames.push_back(live());
        }
        return frames;
    }
    // The effects heard since the last call, with their volumes.
    std::vector<std::pair<int, float>> effects() {
        std::vector<std::pair<int, float>> out;
        for (const sfxtest::Call& c : sounds.take()) {
            if (c.what == "createSample")
                out.push_back({static_cast<int>(sounds.sampleInfos[static_cast<size_t>(c.source - 1)] -
                                                drune::audio::sampleInfos),
                               1.0f});
            if (c.what == "volume" && !out.empty()) out.back().second = c.value;
        }
        return out;
    }

    sfxtest::FakeAudio sounds{host};
};

TEST_F(Sparks, PuffsAndSparksFallTheSameWayOnEveryRun) {
    drune::systems::camera::cameraOffset = {400, 96};
    const auto first = runOnce(7);
    const auto second = runOnce(0xDEADBEEF);
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "update " << i + 1;
    // Something flew: the first small puff at update 22 (counter 21) within
    // twelve pixels of the first point, (160, 90) from the camera's corner.
    size_t most = 0;
    for (const auto& f : first) most = std::max(most, f.size());
    EXPECT_GE(most, 6u);
    ASSERT_FALSE(first[21].empty());
    EXPECT_TRUE(first[20].empty());
}

TEST_F(Sparks, SoundsAndRumblesComeOnTheirFrames) {
    beginAsSubscene();
    std::map<int, std::vector<std::pair<int, float>>> heard;
    std::map<int, int32_t> felt;  // counter -> strength of the quick rumble started then
    const auto& quick = [] { return drune::systems::rumbler::rumblerSys->quick[0]; };
    int32_t before = quick().strength;
    for (int counter = 1; counter < 219; ++counter) {
        korriAppUpdate();
        const auto e = effects();
        if (!e.empty()) heard[counter] = e;
        if (quick().strength > before) felt[counter] = quick().strength;
        before = quick().strength;
        korriAppHandleIrq(0);
    }
    const std::map<int, std::vector<std::pair<int, float>>> want = {
        {19, {{102, 1.0f}}}, {39, {{61, 1.0f}}},  {49, {{135, 1.0f}}}, {64, {{166, 1.0f}}},
        {74, {{82, 1.0f}}},  {104, {{32, 0.75f}}}, {114, {{32, 0.75f}}}, {124, {{32, 0.75f}}},
        {134, {{29, 1.0f}}}, {154, {{48, 1.0f}}},  {179, {{34, 1.0f}}},
    };
    EXPECT_EQ(heard, want);
    // Each rumble has run one step of the rumbler since it began.
    for (const int counter : {19, 39, 49, 74, 104, 134, 154, 179}) EXPECT_TRUE(felt.contains(counter)) << counter;
    EXPECT_FALSE(felt.contains(64));
}

TEST_F(Sparks, AsASubsceneItEndsAndGivesTheParentsDebrisBack) {
    debris::open();
    drune::systems::System* parents = debris::debrisSys;
    beginAsSubscene();
    ASSERT_EQ(drune::scenes::currentScene, &fs::FixingStuffSparks);
    EXPECT_NE(debris::debrisSys, parents);  // a system of its own while the parent's is set aside
    int updates = 1;
    while (drune::scenes::currentScene == &fs::FixingStuffSparks && updates < 400) {
        frame();
        ++updates;
    }
    // Counter 219 asks for the end; the next frame returns.
    EXPECT_EQ(updates, 221);
    EXPECT_EQ(drune::scenes::currentScene, &Parent);
    EXPECT_EQ(debris::debrisSys, parents);
    EXPECT_FALSE(parents->flags & drune::systems::sfSuspended);
    bool running = false;
    for (drune::systems::System* s = drune::systems::head; s; s = s->next) running |= s == parents;
    EXPECT_TRUE(running);
}

TEST_F(Sparks, AsAPlainSceneItStaysBlackAfterItsFade) {
    drune::scenes::setScene(&fs::FixingStuffSparks);
    frame();
    for (int i = 0; i < 600; ++i) frame();
    EXPECT_EQ(drune::scenes::currentScene, &fs::FixingStuffSparks);
    EXPECT_GE(drune::systems::fader::fadeValue, 256);
    EXPECT_EQ(fs::state.frame, fs::kEndFrame + 1);
    // Leaving closes its own debris system.
    drune::scenes::setScene(&Parent);
    frame();
    EXPECT_EQ(debris::debrisSys, nullptr);
}

}  // namespace
