#include "actors/mech/bridge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../rides_fixture.h"
#include "drune/audio/groups.h"
#include "drune/audio/music.h"
#include "drune/audio/songs.h"
#include "drune/audio/sounds.h"
#include "systems/cutscene.h"
#include "systems/playerinput.h"

namespace ridetest {
namespace {

namespace br = actors::bridge;
namespace cs = systems::cutscene;
namespace audio = drune::audio;

constexpr uint16_t kBridgeKind = 39;
constexpr int kSfxDone = 74;
constexpr int64_t kRow = 12;  // the floor's top row: the span lies in it
constexpr uint8_t kStored = 5;  // a kind the level stores in the gap (not solid)

constexpr uint32_t param(uint32_t group) { return group << 11; }

class Bridges : public RideTest {
protected:
    // A gap of `length` cells from column c in the floor, its bottom rows
    // kept; the bridge at its first cell.
    void gap(int64_t c, int64_t length, uint32_t group = 7) {
        map.fill(c, kRow, c + length - 1, 13, 0);
        if (length > 1) map.set(c + 1, kRow, kStored);
        add(kBridgeKind, c * 16 + 8, kRow * 16 + 8, param(group));
    }
    static br::View view(Actor* a) { return br::viewOf(a); }
    // The span's cells, left to right.
    static std::vector<uint8_t> span(int64_t c, int64_t length) {
        std::vector<uint8_t> out;
        for (int64_t i = 0; i < length; ++i) out.push_back(world::cellAt(c + i, kRow));
        return out;
    }
    static void longScript() {
        cs::startScript(+[](drune::lib::lcoro::Coro&) { cs::wait(2000); });
    }
    static bool jingle(audio::Music song) {
        return audio::jingleSource && audio::currentJingleId == audio::getData(song, audio::musicStyleId).module;
    }
};

// The span reaches the first solid cell on the right: length and half.
TEST_F(Bridges, TheSpanReachesTheFirstSolidCell) {
    struct Case {
        int64_t gap, length, half;
    };
    for (const Case c : {Case{1, 1, 1}, Case{2, 2, 1}, Case{4, 4, 2}, Case{5, 5, 3}}) {
        SCOPED_TRACE(c.gap);
        nextCase();
        gap(10, c.gap);
        open(40);
        Actor* a = nthOf(&br::BridgeImpl, 0);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(view(a).length, c.length);
        EXPECT_EQ(view(a).half, c.half);
        EXPECT_EQ(a->body.w, 16 * c.length);
    }
    // A row without a solid cell: the level's width, logged.
    nextCase();
    map.fill(0, kRow, 31, 13, 0);
    add(kBridgeKind, 10 * 16 + 8, kRow * 16 + 8, param(7));
    open(40);
    ASSERT_NE(nthOf(&br::BridgeImpl, 0), nullptr);
    EXPECT_EQ(view(nthOf(&br::BridgeImpl, 0)).length, 32);
    EXPECT_TRUE(host.loggedContaining("spans the level's width, 32 cells"));
}

// Inside a script the bridge extends at once: a piece every 19 frames from
// both banks, its cells one-way 10 frames into it; the middle piece of an odd
// span is both sides' last. Switched off, it retracts the same way, each
// piece's cells given back 9 frames into its retraction, with the retraction
// jingle and sound 74 at each end. Nothing outside the span changes.
TEST_F(Bridges, PiecesExtendAndRetractOnTheirTiming) {
    gap(10, 5);
    open(40);
    Actor* a = nthOf(&br::BridgeImpl, 0);
    ASSERT_NE(a, nullptr);
    const std::vector<uint8_t> stored = span(10, 5);
    const std::vector<uint8_t> before(world::state.cells, world::state.cells + 32 * 16);
    longScript();
    world::setSwitch(7, true);
    frame();  // the world takes the switch
    frame();  // the bridge sees it: extending from the next update
    EXPECT_EQ(view(a).state, br::bsExtending);
    EXPECT_EQ(view(a).progress, 0);
    effects();
    using V = std::vector<uint8_t>;
    const uint8_t s = kStored;
    struct Step {
        int frame;
        V cells;
    };
    // Frames counted from the first extending update (progress 1).
    const Step extend[] = {{9, {0, s, 0, 0, 0}},  {10, {2, s, 0, 0, 2}}, {28, {2, s, 0, 0, 2}},
                           {29, {2, 2, 0, 2, 2}}, {47, {2, 2, 0, 2, 2}}, {48, {2, 2, 2, 2, 2}}};
    int f = 0;
    for (const Step& st : extend) {
        while (f < st.frame) {
            frame();
            ++f;
        }
        EXPECT_EQ(span(10, 5), st.cells) << st.frame;
    }
    while (view(a).state == br::bsExtending) {
        frame();
        ++f;
    }
    EXPECT_EQ(f, 57);  // three pieces of 19 frames
    EXPECT_EQ(view(a).state, br::bsExtended);
    EXPECT_EQ(std::ranges::count(effects(), kSfxDone), 1);

    drune::audio::soundState.soundCooldown = 0;  // the repeat guard of the first sound 74 is over
    world::setSwitch(7, false);
    frame();
    frame();
    EXPECT_EQ(view(a).state, br::bsRetracting);
    EXPECT_TRUE(jingle(audio::bgmBridgeOpen));
    const Step retract[] = {{8, {2, 2, 2, 2, 2}}, {9, {2, 2, 0, 2, 2}},  {26, {2, 2, 0, 2, 2}},
                            {27, {2, s, 0, 0, 2}}, {44, {2, s, 0, 0, 2}}, {45, stored}};
    f = 0;
    for (const Step& st : retract) {
        while (f < st.frame) {
            frame();
            ++f;
        }
        EXPECT_EQ(span(10, 5), st.cells) << st.frame;
    }
    while (view(a).state == br::bsRetracting) frame();
    EXPECT_EQ(view(a).state, br::bsRetracted);
    EXPECT_EQ(std::ranges::count(effects(), kSfxDone), 1);
    EXPECT_EQ(std::vector<uint8_t>(world::state.cells, world::state.cells + 32 * 16), before);
}

// The first extension outside a script is the cutscene: input locked, 56
// frames before the bridge moves with the extension jingle, the lock lifted
// 72 frames after it is out. Switching it off while it still extends waits
// until it is out.
TEST_F(Bridges, OutsideAScriptTheCutsceneShowsIt) {
    gap(10, 3);
    open(40);
    Actor* a = nthOf(&br::BridgeImpl, 0);
    ASSERT_NE(a, nullptr);
    frames(3);
    world::setSwitch(7, true);
    frames(2);
    EXPECT_EQ(view(a).state, br::bsWaiting);
    EXPECT_TRUE(cs::scriptInProgress());
    EXPECT_EQ(systems::playerinput::inputLock, 1);
    int waited = 0;
    while (view(a).state == br::bsWaiting && waited < 200) {
        frame();
        ++waited;
    }
    EXPECT_EQ(waited, 57);  // the script's waits of 20 and 36 frames, then the bridge's next update
    EXPECT_TRUE(jingle(audio::bgmBridgeClose));
    world::setSwitch(7, false);  // has no effect until it is out
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(view(a).state, br::bsExtending);
    while (view(a).state == br::bsExtending) frame();
    EXPECT_EQ(view(a).state, br::bsExtended);
    frame();
    EXPECT_EQ(view(a).state, br::bsRetracting);
    for (int i = 0; i < 100 && systems::playerinput::inputLock; ++i) frame();
    EXPECT_EQ(systems::playerinput::inputLock, 0);
}

}  // namespace
}  // namespace ridetest
