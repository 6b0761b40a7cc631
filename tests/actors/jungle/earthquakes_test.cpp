// The earthquakes: the 320-frame cycle of shake, rumble and sound, enabling
// without restarting, the fast start, disabling mid-quake, the dispensers'
// rubble and boulder, and the chase achievement's conditions.
#include "actors/jungle/earthquakes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../prop_fixture.h"
#include "actors/jungle/boulder.h"
#include "drune/systems/camera.h"
#include "savedata.h"

namespace proptest {
namespace {

namespace eq = actors::earthquakes;
namespace camera = drune::systems::camera;

constexpr uint16_t kDispenserKind = 84;

class Quakes : public PropTest {
protected:
    // Reads the pointer afresh on each call; it is null once the quakes are disabled, so check it
    // before use.
    static eq::EarthquakeSys* sys() { return eq::state.earthquakeSys; }
    static int boulders() {
        int n = 0;
        for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
            n += a->impl == &actors::boulder::BoulderImpl;
        return n;
    }
};

// Steps the systems alone, without whole frames; each update moves the timer on by one, and the
// checks are made as it reaches each listed value.
TEST_F(Quakes, TheCycleShakesRumblesAndSounds) {
    open(40);
    eq::enableTimedEarthquakes();
    ASSERT_TRUE(sys());
    struct Step {
        int64_t timer;
        uint8_t shaking;
        int32_t amount, decay, rumble;
    } steps[] = {{9, 0, 0, 0, 0}, {10, 1, 256, 0, 76}, {39, 1, -1, 0, 76}, {40, 1, 512, 0, 128}, {50, 0, 512, 4, 128}};
    // Discards the sounds heard so far, so that the check at timer 10 sees exactly one, the
    // rumble.
    effects();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.timer);
        while (sys()->timer < s.timer) drune::systems::updateSystems();
        EXPECT_EQ(sys()->shaking, s.shaking);
        // An amount of -1 means the shake is not checked at that step, and the one at timer 9 is
        // left out too.
        if (s.amount >= 0 && s.timer != 9) { EXPECT_EQ(camera::shakeAmount, s.amount); }
        EXPECT_EQ(camera::shakeDecay, s.decay);
        // The rumbler has taken this frame's decay off already.
        EXPECT_LE(sys()->rumble->strength, s.rumble);
        // With the line above this allows a band of 2: at timer 10 the strength may be 74 to 76.
        EXPECT_GE(sys()->rumble->strength, s.rumble - 2);
        if (s.timer == 10) { EXPECT_EQ(effects(), (std::vector<int>{eq::kRumbleSound})); }
    }
    while (sys()->timer != 0) drune::systems::updateSystems();  // 320 wraps to 0
}

TEST_F(Quakes, EnablingTwiceKeepsTheCycleAndTheFastStartOnlyAddsTheChase) {
    open(40);
    eq::enableTimedEarthquakes();
    for (int i = 0; i < 25; ++i) drune::systems::updateSystems();
    eq::enableTimedEarthquakes();
    EXPECT_EQ(sys()->timer, 25);
    eq::enableTimedEarthquakesFast();
    EXPECT_EQ(sys()->timer, 25);
    EXPECT_EQ(eq::state.boulderChaseActive, 1);

    // The fast start sets the timer to 39 only when no cycle is running; above, it left a running
    // one at 25. Hence the disable first, after which a single update reaches 40 and the strong
    // shake.
    eq::disableTimedEarthquakes();
    EXPECT_FALSE(sys());
    eq::enableTimedEarthquakesFast();
    EXPECT_EQ(sys()->timer, 39);
    EXPECT_NE(sys()->sound, 0u);
    drune::systems::updateSystems();
    EXPECT_EQ(camera::shakeAmount, 512);  // straight into the strong phase
}

TEST_F(Quakes, DisablingMidQuakeStopsTheShakeAtOnce) {
    open(40);
    eq::enableTimedEarthquakes();
    // 20 updates land in the weak phase, which runs from timer 10 to 39 with a shake of 256.
    for (int i = 0; i < 20; ++i) drune::systems::updateSystems();
    ASSERT_EQ(camera::shakeAmount, 256);
    eq::disableTimedEarthquakes();
    // No update runs in between, so the disable itself must clear the shake.
    EXPECT_EQ(camera::shakeAmount, 0);
    EXPECT_FALSE(sys());
}

TEST_F(Quakes, EachQuakeDropsRubbleAndOneBoulderFromEachDispenser) {
    add(kDispenserKind, 200, 40, 64 | 16u << 16);
    open(40);
    eq::enableTimedEarthquakes();
    int boulderAt = -1;
    // 80 frames go past the boulder's moment but stay far short of the 320-frame cycle, so only
    // one quake is covered. The timer is noted just once, on the first frame that shows a boulder.
    for (int i = 1; i <= 80; ++i) {
        frame();
        if (boulderAt < 0 && boulders() > 0) boulderAt = static_cast<int>(sys()->timer);
    }
    EXPECT_EQ(boulderAt, eq::kBoulderFrame + 1);  // the system counts on after the actors' update
    EXPECT_EQ(boulders(), 1);
}

TEST_F(Quakes, TheChaseAchievementOnlyBetweenAFastStartAndACancelInTheCampaign) {
    struct Case {
        const char* name;
        int file;
        bool fast, cancel;
        bool granted;
    } cases[] = {
        {"fast start, campaign", 0, true, false, true},
        {"cancelled", 0, true, true, false},
        {"timed quakes only", 0, false, false, false},
        {"the missions' file", 3, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartModules();
        entities.clear();
        open(40);
        savedata::activeSavFileIndex = c.file;
        if (c.fast)
            eq::enableTimedEarthquakesFast();
        else
            eq::enableTimedEarthquakes();
        if (c.cancel) eq::cancelBoulderChase();
        // Emptied last, so that only what checkBoulderChase sends is compared.
        host.storefront.clear();
        eq::checkBoulderChase();
        // Counts as granted only if the list holds this one entry and nothing else; a second copy
        // would not match.
        EXPECT_EQ(host.storefront == std::vector<std::string>{"ACH_MISC_INDIANAJONES"}, c.granted);
    }
}

}  // namespace
}  // namespace proptest
