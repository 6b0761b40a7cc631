// The industrial district's scripts in the booted game: the keycard reader
// by the cards held and handed in (the hints, the completion, every gate
// whose card is in opened in turn, the reader missing), Rudodir's one meeting
// in the factory with the Core Fragment and his teleport away, and the beams
// of the jetpack's path by the ability set.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "abi/velmo_abi.h"
#include "actors/elevators.h"
#include "actors/industrial/accessgate.h"
#include "actors/npcs/accessreader.h"
#include "actors/npcs/rudodir.h"
#include "actors/pickup.h"
#include "korri/block.h"
#include "savedata.h"
#include "scripts/echelonindustrialscripts.h"
#include "scripts/steps.h"
#include "story_test.h"
#include "systems/actors.h"
#include "systems/player.h"
#include "systems/player/scripted.h"
#include "systems/spawners.h"
#include "systems/world.h"

namespace {

namespace ei = scripts::echelonindustrialscripts;
namespace gate = actors::accessgate;
namespace npcs = actors::npcs;
namespace player = systems::player;
namespace steps = scripts::steps;
using systems::actors::Actor;
using test::StoryTest;

constexpr int32_t kGatesCorridor = 149, kFactoryFloor = 141;
constexpr uint8_t kRudodir = 26;
constexpr uint32_t kRudodirMet = 1u << 17;
constexpr unsigned kRed = 10, kBlue = 11, kYellow = 12, kGreen = 13;

// A set of cards as a mask: bit 0 red .. bit 3 green.
constexpr uint8_t cards(std::initializer_list<unsigned> ks) {
    uint8_t m = 0;
    for (unsigned k : ks) m = static_cast<uint8_t>(m | 1u << (k - kRed));
    return m;
}

class IndustrialCards : public StoryTest {
protected:
    void TearDown() override {
        systems::world::state.godMode = false;
        StoryTest::TearDown();
    }
    // The corridor of the gates entered with those cards held and handed in.
    void atTheReader(uint8_t held, uint8_t handedIn, int32_t point = kGatesCorridor) {
        enterLevelPoint(point, [held, handedIn] {
            for (unsigned k = kRed; k <= kGreen; ++k) {
                if (held >> (k - kRed) & 1) savedata::setBit(savedata::sav.pickupHave, k);
                if (handedIn >> (k - kRed) & 1) savedata::setBit(savedata::sav.pickupUsed, k);
            }
        });
        systems::world::state.godMode = true;  // the scan bots patrol the corridor
    }
    static uint8_t handedIn() {
        uint8_t m = 0;
        for (unsigned k = kRed; k <= kGreen; ++k)
            if (savedata::testBit(savedata::sav.pickupUsed, k)) m = static_cast<uint8_t>(m | 1u << (k - kRed));
        return m;
    }
    // The order in which the gates opened while the script ran (card
    // numbers 0..3); the gates of cards handed in before stand open anyway.
    struct Openings {
        explicit Openings(uint8_t before) {
            for (int k = 0; k < 4; ++k) shut[k] = !(before >> k & 1);
        }
        std::vector<int64_t> cards;
        std::vector<int> frames;
        bool shut[4];
        int frame = 0;
        void look() {
            ++frame;
            for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a)) {
                if (a->impl != &gate::AccessGateImpl) continue;
                const gate::Gate g = gate::gateOf(a);
                if (g.open && shut[g.card]) {
                    shut[g.card] = false;
                    cards.push_back(g.card);
                    frames.push_back(frame);
                }
            }
        }
    };
};

TEST_F(IndustrialCards, TheReaderHandsInHintsAndOpensByTheCardsHeld) {
    struct Case {
        const char* what;
        uint8_t held, before;
        Ids ids;
        std::vector<int64_t> opened;  // the cards whose gates open
    };
    const uint8_t all = cards({kRed, kBlue, kYellow, kGreen});
    const Case cases[] = {
        {"all handed in: nothing at all", all, all, {}, {}},
        {"four at once", all, 0, {2451, 2452, 2453}, {0, 1, 2, 3}},
        {"the fourth after three", all, cards({kRed, kBlue, kYellow}), {2451, 2452, 2453}, {3}},
        {"a third: the green hint", cards({kRed, kBlue, kYellow}), cards({kRed, kBlue}), {2441, 2449, 2450}, {2}},
        {"three, nothing new: the red hint", cards({kBlue, kYellow, kGreen}), cards({kBlue, kYellow, kGreen}), {2445, 2446}, {}},
        {"three, nothing new: the blue hint", cards({kRed, kYellow, kGreen}), cards({kRed, kYellow, kGreen}), {2447, 2448}, {}},
        {"three, nothing new: the yellow hint", cards({kRed, kBlue, kGreen}), cards({kRed, kBlue, kGreen}), {2443, 2444}, {}},
        {"none", 0, 0, {2441, 2442}, {}},
        {"one, nothing new", cards({kGreen}), cards({kGreen}), {2441}, {}},
        {"two, nothing new", cards({kRed, kBlue}), cards({kRed, kBlue}), {2441}, {}},
        {"one new", cards({kBlue}), 0, {2441}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        atTheReader(c.held, c.before);
        // The gates are visited in the order they stand in the active list.
        std::vector<int64_t> inTurn;
        for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
            if (a->impl == &gate::AccessGateImpl)
                for (int64_t k : c.opened)
                    if (gate::gateOf(a).card == k) inTurn.push_back(k);
        ASSERT_EQ(inTurn.size(), c.opened.size()) << "every gate stands while the hero is in the corridor";
        Openings o(c.before);
        EXPECT_EQ(run("runTalkToAccessReader", [&o] { o.look(); }), c.ids);
        EXPECT_EQ(handedIn(), c.held | c.before) << "every card held is handed in";
        EXPECT_EQ(o.cards, inTurn);
        for (size_t i = 1; i < o.frames.size(); ++i) EXPECT_GE(o.frames[i] - o.frames[i - 1], 60) << "one after another";
        for (unsigned q : {78u, 79u, 81u}) EXPECT_TRUE(questActive(q)) << q;
        const bool complete = c.held == all && c.before != all;
        EXPECT_EQ(questDone(82), complete);
        EXPECT_EQ(questActive(83), complete);
    }
}

// The lines' speakers: the hero at the screen, Rudodir's remark from afar.
TEST_F(IndustrialCards, RudodirRemarksFromAfarWhenTheLastCardIsIn) {
    atTheReader(cards({kRed, kBlue, kYellow, kGreen}), 0);
    run("runTalkToAccessReader");
    EXPECT_EQ(avatars(), (std::vector<uint8_t>{steps::kDeduver, kRudodir, steps::kDeduver}));
}

// Each card flies from the hero to the reader before it counts as handed in;
// without a reader nearby the cards are handed in at once, silently.
TEST_F(IndustrialCards, CardsFlyToTheReaderOrAreHandedInAtOnceWithoutIt) {
    for (const bool nearTheReader : {true, false}) {
        SCOPED_TRACE(nearTheReader);
        atTheReader(cards({kRed, kYellow}), 0, nearTheReader ? kGatesCorridor : kFactoryFloor);
        ASSERT_EQ(steps::firstOfKind(&npcs::AccessReaderImpl) != nullptr, nearTheReader);
        int flying = 0, framesToHandIn = 0;
        said.clear();
        start("runTalkToAccessReader");
        confirmLines(3000, [&] {
            if (steps::firstOfKind(&actors::pickup::DepositedPickupImpl)) ++flying;
            if (handedIn() != cards({kRed, kYellow})) ++framesToHandIn;
        });
        EXPECT_FALSE(scriptRunning());
        EXPECT_EQ(inputLock(), 0);
        EXPECT_EQ(ids(), (Ids{2441}));
        EXPECT_EQ(handedIn(), cards({kRed, kYellow}));
        if (nearTheReader) {
            EXPECT_GT(flying, 20) << "the cards fly over one after another";
            EXPECT_GT(framesToHandIn, flying);
        } else {
            EXPECT_EQ(flying, 0);
        }
    }
}

class RudodirInTheFactory : public StoryTest {
protected:
    void TearDown() override {
        systems::world::state.godMode = false;
        StoryTest::TearDown();
    }
    // The factory floor under Rudodir's gantry, he standing there.
    void underTheGantry(const std::function<void()>& prepare = {}) {
        enterLevelPoint(kFactoryFloor, prepare);
        systems::world::state.godMode = true;  // a robo ensis walks the floor
        steps::placePlayer(1222, 832);
        ASSERT_GE(framesUntil([] { return steps::firstOfKind(&npcs::RudodirImpl) != nullptr; }, 120), 0);
        ASSERT_GE(framesUntil([] { return player::state.onFloor; }, 60), 0);
    }
    // The cars the lift by the floor has on its shaft now.
    static int cars() {
        int n = 0;
        for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
            n += a->impl == &actors::elevators::ElevatorImpl;
        return n;
    }
    // Beside the lift's foot (656, 824), where it sends a car every 80
    // frames while it runs: frames until a car rises, -1 for none in 200.
    int firstCarBesideTheLift() {
        steps::placePlayer(600, 832);
        return framesUntil([] { return cars() > 0; }, 200);
    }
};

// Until Rudodir has been met the lift to the gates' corridor waits; the
// meeting sets it going, and it runs on every visit after.
TEST_F(RudodirInTheFactory, TheLiftWaitsForTheMeeting) {
    underTheGantry();
    EXPECT_EQ(firstCarBesideTheLift(), -1) << "no car before the meeting";
    steps::placePlayer(1222, 832);
    ASSERT_GE(framesUntil([] { return player::state.onFloor; }, 120), 0);
    run("runMeetRudodirInIndustrial");
    EXPECT_GE(firstCarBesideTheLift(), 0) << "the lift runs after it";

    enterLevelPoint(kFactoryFloor, [] { savedata::sav.echelonFlags |= kRudodirMet; });
    systems::world::state.godMode = true;
    EXPECT_GE(firstCarBesideTheLift(), 0) << "met before: the lift runs";
}

TEST_F(RudodirInTheFactory, HeGivesTheFragmentOnceAndTeleportsAway) {
    underTheGantry();
    std::vector<int32_t> cloaks;
    int32_t lastCloak = 16;
    const Ids said = run("runMeetRudodirInIndustrial", [&] {
        if (Actor* r = npcs::curRudodir()) {
            const int32_t c = npcs::rudodirOf(r).cloak;
            if (c != lastCloak) cloaks.push_back(lastCloak = c);
        }
    });
    EXPECT_EQ(said, range(2433, 2440));
    EXPECT_EQ(avatars(), std::vector<uint8_t>(8, kRudodir));
    EXPECT_TRUE(steps::hasPickup(121)) << "the Core Fragment";
    EXPECT_TRUE(savedata::sav.echelonFlags & kRudodirMet);
    EXPECT_EQ(cloaks, (std::vector<int32_t>{15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0})) << "he fades out";
    EXPECT_EQ(steps::firstOfKind(&npcs::RudodirImpl), nullptr) << "he is gone";
    EXPECT_FALSE(host.loggedContaining("did not reach his mark")) << "he comes down off the gantry to his mark";
    EXPECT_EQ(korri::reg16(hw::reg::BLDCNT), 0);
    EXPECT_EQ(player::scripted.forceAim, 0);
    // Gone for good, and the meeting never comes back.
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_EQ(steps::firstOfKind(&npcs::RudodirImpl), nullptr);
    start("runMeetRudodirInIndustrial");
    EXPECT_FALSE(scriptRunning());
    EXPECT_EQ(inputLock(), 0);
}

// Without Rudodir in the factory the meeting ends after the fragment; its
// flag stays set.
TEST_F(RudodirInTheFactory, WithoutHimTheMeetingEndsAfterTheFragment) {
    underTheGantry();
    Actor* r = steps::firstOfKind(&npcs::RudodirImpl);
    systems::spawners::spawnerOf(r)->disabledCount = 1;
    systems::actors::destroyActor(r);
    EXPECT_EQ(run("runMeetRudodirInIndustrial"), range(2433, 2439));
    EXPECT_TRUE(steps::hasPickup(121));
    EXPECT_TRUE(savedata::sav.echelonFlags & kRudodirMet);
    EXPECT_TRUE(host.loggedContaining("Rudodir is not in the factory"));
}

// The flag is set before anything else: a meeting cut short never repeats.
TEST_F(RudodirInTheFactory, TheMeetingIsMarkedSeenAtItsStart) {
    underTheGantry();
    start("runMeetRudodirInIndustrial");
    EXPECT_TRUE(savedata::sav.echelonFlags & kRudodirMet);
    EXPECT_GT(inputLock(), 0);
}

// Only the ability set without the jetpack (2) counts as "no jetpack".
TEST_F(IndustrialCards, TheBeamsFollowTheJetpack) {
    struct Case {
        uint8_t abilitySet;
        bool setOn, unsetOn;  // the beams' group after each trigger
    };
    enterLevelPoint(kFactoryFloor);
    for (const Case& c : {Case{player::psAll, false, true}, Case{player::psNoGun, false, true},
                          Case{player::psNoJet, true, false}, Case{player::psNoShield, false, true},
                          Case{player::psNoJetOrShield, false, true}}) {
        SCOPED_TRACE(int{c.abilitySet});
        player::setState(c.abilitySet);
        ASSERT_EQ(player::getState(), c.abilitySet);
        auto& w = systems::world::state;
        w.switchNext = ~0u;
        ei::industrialSetBeamsForNoJet();
        EXPECT_EQ((w.switchNext >> 12 & 1) != 0, c.setOn);
        EXPECT_EQ(w.switchNext | 1u << 12, ~0u) << "the other groups untouched";
        w.switchNext = 0;
        ei::industrialUnsetBeamsForNoJet();
        EXPECT_EQ(w.switchNext, c.unsetOn ? 1u << 12 : 0u);
    }
}

}  // namespace
