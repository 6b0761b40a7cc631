// The jungle's scripts in the booted game: Teeko's six talks in turn and
// her later lines by the story, Squirm's gloves given once in the whole game
// and her talks after them, Jeeko alone, reunited and after the bear fight
// (the fishing basin shown once), Wolfin's card through the dark cave's
// circle of light and his three repeats; Corvel's leaf ride (his talks, the
// ride's start, end, pooki and review, the recall's line after a fall), the
// yaomo chase and the shard rocks brought back by the altar paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "actors/creatures/yaomo.h"
#include "actors/leaf.h"
#include "actors/npcs/roster.h"
#include "actors/npcs/storylooks.h"
#include "actors/prop.h"
#include "drune/systems/camera.h"
#include "drune/systems/circularwindow.h"
#include "drune/systems/fader.h"
#include "output/levelprocs/levelprocs.h"
#include "pickups.h"
#include "scripts/rumblyjunglescripts.h"
#include "scripts/steps.h"
#include "rumblyjungle_fixture.h"
#include "story_test.h"
#include "systems/altars.h"
#include "systems/cutscene.h"
#include "systems/leafriderecall.h"
#include "systems/spawners.h"

namespace {

using test::RumblyJungle;
namespace rj = scripts::rumblyjunglescripts;
namespace cw = drune::systems::circularwindow;
namespace cs = systems::cutscene;
namespace cam = drune::systems::camera;
namespace steps = scripts::steps;
using systems::actors::Actor;
using Ids = std::vector<int32_t>;

constexpr int32_t kJeekosCamp = 395, kTeekosHome = 384, kBeforeWolfin = 403, kShipPoint = 362;
constexpr int32_t kRootTunnel = 383, kTeekosHomeEast = 371;
constexpr int32_t kRecallPoint = 367, kGlade = 368, kLookoutWest = 369, kChaseStart = 396, kLowerJungleEast = 394;
constexpr unsigned kFishingBasin = 6;
constexpr unsigned kGloves = 23, kTubeNettle = 26, kSalvageBulb = 20;

// The centres x of the live Jeekos within that many pixels of x.
std::vector<int32_t> jeekosWithin(int32_t x, int32_t within) {
    std::vector<int32_t> found;
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a)) {
        if (a->impl != &actors::npcs::JeekoImpl) continue;
        const int32_t centre = (a->body.x >> 8) + a->body.w / 2;
        if (std::abs(centre - x) <= within) found.push_back(centre);
    }
    return found;
}

TEST_F(RumblyJungle, TeekoGrumblesThroughHerSixTalksInTurnUntilTheReunion) {
    enterAt(kTeekosHome);
    const Ids talks[] = {{1222}, {1223, 1224, 1225, 1226}, {1227, 1228, 1229, 1230},
                         {1231, 1232, 1233}, {1234, 1235, 1236, 1237}, {1238}, {1222}};
    for (const Ids& talk : talks) EXPECT_EQ(run("runTalkToTeeko"), talk);
    EXPECT_EQ(said[0].avatar, 21);
    EXPECT_TRUE(savedata::sav.rumblyFlags & 1u << 2);

    // Her turn is kept within the six, however many talks there have been.
    rj::state.teekoRepeats = 5;
    EXPECT_EQ(run("runTalkToTeeko"), Ids{1238});
    EXPECT_EQ(rj::state.teekoRepeats, 0);

    // After the reunion: her reunited lines until both the bear fight and
    // her last talk are behind her.
    struct Case {
        std::initializer_list<unsigned> done;
        Ids lines;
    };
    const Case cases[] = {{{22}, {1248, 1249}}, {{22, 26}, {1248, 1249}}, {{22, 27}, {1248, 1249}},
                          {{22, 26, 27}, {1256}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::vector<unsigned>(c.done)));
        enterAt(kTeekosHome, [&] { setQuestDone(c.done); });
        EXPECT_EQ(run("runTalkToTeeko"), c.lines);
    }
}

TEST_F(RumblyJungle, SquirmGivesHerGlovesOnlyToAPlayerWithoutAPair) {
    struct Case {
        const char* name;
        std::initializer_list<unsigned> done;
        bool friends;  // her card already made
        Ids first;
    };
    const Case cases[] = {
        {"no gloves yet", {}, false, {1324, 1325, 1326, 1327, 1328, 1329, 1330}},
        {"gloves from Mordecai", {4}, false, {1331, 1332, 1333, 1334, 1335, 1336}},
        {"gloves from Brannoc", {6}, false, {1331, 1332, 1333, 1334, 1335, 1336}},
        {"gloves from Squirm", {5}, true, {1331, 1332, 1333, 1334, 1335}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enterAt(kShipPoint, [&] {
            setQuestDone(c.done);
            savedata::setBit(savedata::sav.questActive, 4);
            savedata::setBit(savedata::sav.questActive, 6);
            if (c.friends) savedata::setBit(savedata::sav.friendBits, 4);
        });
        EXPECT_EQ(run("runTalkToSquirm"), c.first);
        EXPECT_EQ(said[0].avatar, 99);
        EXPECT_TRUE(friendMade(4));
        EXPECT_TRUE(questDone(146));
        const bool gave = c.first.front() == 1324;
        EXPECT_EQ(savedata::testBit(savedata::sav.pickupHave, kGloves), gave);
        EXPECT_EQ(questDone(5), gave || c.friends);
        EXPECT_EQ(questActive(19), gave);
        EXPECT_EQ(questActive(4) || questActive(6), !gave);

        // Then the after-talk once (when the gloves were hers), and the
        // Snapperpillar hint until the nettle is found.
        if (gave) {
            EXPECT_EQ(run("runTalkToSquirm"), (Ids{1331, 1332, 1333, 1334, 1335}));
        }
        EXPECT_EQ(run("runTalkToSquirm"), (Ids{1337, 1338, 1339}));
        EXPECT_EQ(run("runTalkToSquirm"), (Ids{1337, 1338, 1339}));
        savedata::setBit(savedata::sav.pickupHave, kTubeNettle);
        EXPECT_EQ(run("runTalkToSquirm"), (Ids{1331, 1332}));
    }
}

TEST_F(RumblyJungle, JeekoCampsAloneThenShowsTheFishingBasinOnceAfterTheBearFight) {
    enterAt(kJeekosCamp);
    EXPECT_EQ(run("runTalkToJeeko"), (Ids{1215, 1216, 1217, 1218, 1219, 1220}));
    EXPECT_EQ(said[0].avatar, 11);
    EXPECT_EQ(run("runTalkToJeeko"), (Ids{1221, 1220}));
    // Reunited, he is at home (JeekoIsAtHomeOnceTheCoupleIsReunited).
    enterAt(kTeekosHome, [] { savedata::setBit(savedata::sav.questDone, 22); });
    EXPECT_EQ(run("runTalkToJeeko"), (Ids{1246, 1247}));

    // After the bear fight the map comes up between 1262 and 1263: the basin
    // is known and unlocked from its own line on.
    static std::vector<bool> unlockedAt;
    unlockedAt.clear();
    scripts::steps::observeLines([](uint8_t avatar, int32_t text, const char* formatted) {
        said.push_back({avatar, text, formatted});
        unlockedAt.push_back(savedata::sav.unlockedLocations & 1u << kFishingBasin);
    });
    savedata::setBit(savedata::sav.questDone, 26);
    EXPECT_EQ(run("runTalkToJeeko"), (Ids{1257, 1258, 1259, 1260, 1261, 1262, 1264, 1265, 1263}));
    EXPECT_EQ(unlockedAt, (std::vector<bool>{false, false, false, false, false, false, false, true, true}));
    EXPECT_TRUE(savedata::sav.knownLocations & 1u << kFishingBasin);
    EXPECT_TRUE(savedata::sav.rumblyFlags & 1u << 3);

    // Later talks show it again only while it is locked.
    EXPECT_EQ(run("runTalkToJeeko"), Ids{1259});
    savedata::sav.unlockedLocations &= ~(1u << kFishingBasin);
    EXPECT_EQ(run("runTalkToJeeko"), (Ids{1259, 1264, 1265}));
    EXPECT_EQ(run("runMaybeUnlockFishing"), Ids{});
}

// Jeeko camps west of the root tunnel until the reunion and is at home
// after it, west of Teeko: the level keeps one Jeeko by the story, whichever
// way the hero comes, and a talk brings the hero in front of the one there
// (32 px to his left, facing him) for the lines of that place.
TEST_F(RumblyJungle, JeekoIsAtHomeOnceTheCoupleIsReunited) {
    constexpr int32_t kCampX = 1381, kHomeX = 1580;
    struct Case {
        const char* name;
        bool reunited;
        int32_t enteredAt;
        int32_t jeekoX;  // where the one Jeeko in view stands
        Ids talk;
    };
    const Case cases[] = {
        {"before the reunion, at the camp", false, kJeekosCamp, kCampX, {1215, 1216, 1217, 1218, 1219, 1220}},
        {"before the reunion, at home", false, kTeekosHome, -1, {}},
        {"after the reunion, at the camp", true, kJeekosCamp, -1, {}},
        {"after the reunion, at home", true, kTeekosHome, kHomeX, {1246, 1247}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enterAt(c.enteredAt, [&] {
            if (c.reunited) savedata::setBit(savedata::sav.questDone, 22);
        });
        const std::vector<int32_t> near = jeekosWithin(c.enteredAt == kJeekosCamp ? kCampX : kHomeX, 120);
        EXPECT_EQ(near, c.jeekoX < 0 ? std::vector<int32_t>{} : std::vector<int32_t>{c.jeekoX});
        if (c.talk.empty()) continue;
        EXPECT_EQ(run("runTalkToJeeko"), c.talk);
        EXPECT_NEAR(steps::playerCentre().x, c.jeekoX - 32, 2) << "in front of him";
        EXPECT_FALSE(systems::player::state.hflip) << "facing him";
    }
}

// The reunion over, the Jeeko at home is there when the screen comes back,
// and none is at the camp when the hero walks back west to it.
TEST_F(RumblyJungle, AfterTheReunionSceneJeekoStaysHomeAndTheCampIsEmpty) {
    enterAt(kRootTunnel, [] { savedata::sav.rumblyFlags = 1u << 9 | 1u << 10; });
    ASSERT_EQ(jeekosWithin(1381, 8).size(), 1u) << "Jeeko at his camp before";
    run("runReuniteJeekoTeeko");
    ASSERT_TRUE(questDone(22));
    EXPECT_EQ(jeekosWithin(1580, 400), std::vector<int32_t>{1580}) << "at home, alone, as the screen comes back";

    placePlayerAt(1300);
    playFor(120);
    EXPECT_EQ(jeekosWithin(1381, 160), std::vector<int32_t>{}) << "no Jeeko at the camp";
}

// The dark cave shows a circle of light round the player until the bulb
// has gone to Precise: Wolfin's card opens the darkness and lets it close
// again to a wobbling 56 px light; after the bulb the window is left alone.
TEST_F(RumblyJungle, WolfinsCardOpensTheDarknessAndLetsItCloseAgain) {
    for (const bool bulbHandedOver : {false, true}) {
        SCOPED_TRACE(bulbHandedOver ? "after the bulb" : "before the bulb");
        enterAt(kBeforeWolfin, [&] {
            if (bulbHandedOver) savedata::setBit(savedata::sav.pickupUsed, kSalvageBulb);
        });
        const cw::CircularWindow* before = cw::circularWindowSys;
        ASSERT_EQ(before != nullptr, !bulbHandedOver);
        const uint8_t modeBefore = before ? before->mode : 0;
        bool darkDuringCard = false, touched = false;
        EXPECT_EQ(run("runTalkToWolfin",
                      [&] {
                          if (cs::bools & cs::cbFriendCard) darkDuringCard |= cw::circularWindowSys != nullptr;
                          if (bulbHandedOver)
                              touched |= cw::circularWindowSys != before ||
                                         (before && cw::circularWindowSys->mode != modeBefore);
                      }),
                  (Ids{1305, 1306, 1307, 1308, 1309}));
        EXPECT_TRUE(friendMade(7));
        EXPECT_FALSE(darkDuringCard);
        if (bulbHandedOver) {
            EXPECT_FALSE(touched);
            continue;
        }
        ASSERT_NE(cw::circularWindowSys, nullptr);
        EXPECT_EQ(cw::circularWindowSys->radius, 14336);
        EXPECT_EQ(cw::circularWindowSys->mode, cw::cwWobbling);
        EXPECT_EQ(cw::circularWindowSys->followed, &systems::player::state.playerScreenPos);
    }

    // Then his three repeats in turn, kept within the three.
    const Ids repeats[] = {{1310, 1311}, {1312, 1311}, {1313, 1314}, {1310, 1311}};
    for (const Ids& talk : repeats) EXPECT_EQ(run("runTalkToWolfin"), talk);
    EXPECT_EQ(rj::state.wolfinRepeats, 1);
    EXPECT_TRUE(questDone(148));
}

// ---- Corvel's leaf ride

TEST_F(RumblyJungle, CorvelExplainsTheRideOnceAtTheTopAndGreetsFromTheGlade) {
    enterAt(kLookoutWest);
    // While he says 1318 the camera looks down the ride: 128 px ahead of the
    // player's centre and 15 px below it.
    static drune::types::Vec2f lookedAt;
    static drune::types::Vec2i playerAt;
    scripts::steps::observeLines([](uint8_t avatar, int32_t text, const char* formatted) {
        said.push_back({avatar, text, formatted});
        if (text != 1318) return;
        lookedAt = cam::state.secondaryFocus;
        playerAt = steps::playerCentre();
    });
    EXPECT_EQ(run("runTalkToCorvel"), (Ids{1315, 1316, 1317, 1318, 1319, 1320}));
    EXPECT_NEAR(lookedAt.x >> 8, playerAt.x + 128, 1);
    EXPECT_NEAR(lookedAt.y >> 8, playerAt.y + 15, 1);
    EXPECT_EQ(cam::state.secondaryMixTarget, 0) << "back on the player";
    EXPECT_EQ(said[0].avatar, 91);
    EXPECT_NEAR(steps::playerCentre().x, 1893 + 40, 2) << "in front of the lookout's Corvel";
    EXPECT_TRUE(questActive(97));
    EXPECT_TRUE(savedata::sav.rumblyFlags & 1u << 11);
    EXPECT_FALSE(questDone(147));
    EXPECT_EQ(run("runTalkToCorvel"), (Ids{1315, 1320}));

    // Once he is a friend, every talk at the top marks his card seen.
    savedata::setBit(savedata::sav.friendBits, 6);
    EXPECT_EQ(run("runTalkToCorvel"), (Ids{1315, 1320}));
    EXPECT_TRUE(questDone(147));

    // In the glade the Corvel there answers the player's talk with his own
    // two lines (he stands there with his own place in the level).
    enterAt(kGlade);
    Actor* corvel = steps::nearestOfKind(&actors::npcs::CorvelImpl, steps::playerCentre());
    ASSERT_NE(corvel, nullptr);
    said.clear();
    corvel->impl->interact(corvel);
    confirmLines();
    EXPECT_EQ(said.size(), 2u);
    EXPECT_EQ(said.empty() ? 0 : said[0].text, 1322);
    EXPECT_NEAR(steps::playerCentre().x, 192 + 40, 2);
    EXPECT_EQ(inputLock(), 0);
}

// The ride from start to review, a table: what happened on the way, and
// what Corvel says in the glade.
TEST_F(RumblyJungle, CorvelReviewsARideStartedAtTheTopOnceWithHisCardForOneEndedOnTheLeaf) {
    namespace recall = systems::leafriderecall;
    const Ids success = {1322, 1323}, fail = {1321}, nothing = {};
    struct Case {
        const char* name;
        std::function<void()> ride;
        Ids review;
        Ids again;  // after a new start at the top, and nothing on the way
    };
    const auto start = [] { rj::RumblyJungleLeafRideStart(); };
    const Case cases[] = {
        {"no start at the top", [this] { runRiding("runRumblyJungleLeafRideEnd", true); }, nothing, fail},
        {"ended on the leaf",
         [&, this] {
             start();
             EXPECT_NE(recall::leafRideRecallSys, nullptr) << "a fall brings the rider back";
             runRiding("runRumblyJungleLeafRideEnd", true);
             EXPECT_EQ(recall::leafRideRecallSys, nullptr) << "no recall past the end";
         },
         success, nothing},
        {"ended off the leaf",
         [&, this] {
             start();
             runRiding("runRumblyJungleLeafRideEnd", false);
         },
         fail, fail},
        {"pooki 3 taken on the leaf, then fell off",
         [&, this] {
             start();
             const auto before = systems::player::state.mode;
             systems::player::state.mode = systems::player::pmRidingLeaf;
             steps::addPickup(102);
             pickups::collect(102);
             systems::player::state.mode = before;
             EXPECT_FALSE(scriptRunning());
             EXPECT_EQ(recall::leafRideRecallSys, nullptr);
             runRiding("runRumblyJungleLeafRideEnd", false);
         },
         success, nothing},
        {"pooki 3 taken off the leaf",
         [&, this] {
             start();
             steps::addPickup(102);
             pickups::collect(102);
             runRiding("runRumblyJungleLeafRideEnd", false);
         },
         fail, fail},
        {"left at the top",
         [&, this] {
             start();
             rj::RumblyJungleLeafRideLeave();
             EXPECT_EQ(recall::leafRideRecallSys, nullptr);
             runRiding("runRumblyJungleLeafRideEnd", true);
         },
         nothing, fail},
        {"the level shown again",
         [&, this] {
             start();
             runRiding("runRumblyJungleLeafRideEnd", true);
             goToLevelPoint(kGlade);
             settle();
         },
         nothing, success},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enterAt(kGlade);
        c.ride();
        EXPECT_EQ(run("runRumblyJungleLeafRideReview"), c.review);
        const bool rewarded = c.review == success;
        EXPECT_EQ(friendMade(6), rewarded);
        EXPECT_EQ(questDone(97), rewarded);
        EXPECT_EQ(questDone(147), rewarded);
        EXPECT_FALSE(rj::state.RumblyJungleLeafRideStarted) << "reviewed or never started";
        if (!c.review.empty()) {
            EXPECT_NEAR(steps::playerCentre().x, 192 + 40, 2) << "in front of Corvel";
        }

        // Reviewed once with the card; a ride finished on the leaf stays
        // finished for the next review.
        start();
        EXPECT_EQ(run("runRumblyJungleLeafRideReview"), c.again);
    }
}

TEST_F(RumblyJungle, ThePookiOnTheRideStartsThePookiQuestsByTheCountHeld) {
    struct Case {
        int held;  // pooki kinds 100.. held, pooki 3 among them
        std::initializer_list<unsigned> doneBefore;
        bool five, ten;
    };
    const Case cases[] = {
        {4, {}, false, false}, {5, {}, true, false}, {10, {}, true, true}, {10, {17}, false, true},
        {10, {17, 18}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        enterAt(kGlade, [&] {
            setQuestDone(c.doneBefore);
            savedata::sav.questPathFlags = 0xFF;
        });
        for (int k = 0; k < c.held; ++k) steps::addPickup(static_cast<uint8_t>(k == 0 ? 102 : (k <= 2 ? 99 + k : 100 + k)));
        pickups::collect(102);
        EXPECT_TRUE(questDone(9));
        EXPECT_EQ(questActive(17), c.five);
        EXPECT_EQ(questActive(18), c.ten);
        EXPECT_EQ((savedata::sav.questPathFlags & 1u << 4) == 0, c.five);
    }
}

// A fall from the leaf: the recall brings the rider back to the lookout,
// whose trigger has Corvel say his line, once for each fall.
TEST_F(RumblyJungle, AFallFromTheLeafBringsTheRiderBackToCorvelsLineOncePerFall) {
    namespace recall = systems::leafriderecall;
    enterAt(kLookoutWest);
    for (int fall = 0; fall < 2; ++fall) {
        SCOPED_TRACE(fall);
        rj::RumblyJungleLeafRideStart();
        ASSERT_NE(recall::leafRideRecallSys, nullptr);
        recall::leafRideRecallSys->riding = true;  // seen on the leaf, and now off it
        EXPECT_EQ(playUntil([] { return recall::leafRideRecallSys == nullptr && !drune::systems::transition::transitionSys &&
                                        !scriptRunning() && said.size() > 0; }),
                  Ids{1321});
        EXPECT_FALSE(recall::LeafRideWipeout);
        EXPECT_FALSE(rj::state.RumblyJungleLeafRideStarted) << "the level's show called the ride off";
        EXPECT_EQ(playFor(120), Ids{}) << "no second line";
        EXPECT_EQ(inputLock(), 0);
    }
    // Without a fall the trigger has nothing to say.
    placePlayerAt(1880);
    frames(10);
    placePlayerAt(1960);
    EXPECT_EQ(playFor(60), Ids{});
}

// The real ride from the lookout: boarded from the recall point, still on
// past the lookout's triggers (the leave trigger stands over the walkers'
// way, above the riders'), lost at the first gap without a jump, and the
// rider back on the lookout to Corvel's line.
TEST_F(RumblyJungle, ARiderWhoMissesTheFirstJumpIsBroughtBackToTheLookout) {
    namespace recall = systems::leafriderecall;
    enterAt(kRecallPoint, [] { savedata::sav.rumblyFlags = 1u << 11; });
    // Dropped onto the leaf from just above it, through the start trigger.
    Actor* leaf = steps::firstOfKind(&actors::leaf::LeafImpl);
    ASSERT_NE(leaf, nullptr);
    auto& body = systems::player::state.body;
    body.x = leaf->body.x + leaf->body.w * 128 - body.w * 128;
    body.y = leaf->body.y - (body.h + 24) * 256;
    systems::player::state.oldPos = {body.x, body.y};
    EXPECT_GE(framesUntil([] { return systems::player::isRidingOnLeaf(); }, 120), 0) << "boarded";
    EXPECT_TRUE(rj::state.RumblyJungleLeafRideStarted);
    EXPECT_GE(framesUntil([] { return steps::playerCentre().x < 1860; }, 300), 0);
    EXPECT_TRUE(systems::player::isRidingOnLeaf());
    EXPECT_TRUE(rj::state.RumblyJungleLeafRideStarted) << "the lookout's triggers leave a rider alone";
    EXPECT_NE(recall::leafRideRecallSys, nullptr);
    EXPECT_GE(framesUntil([] { return recall::LeafRideWipeout; }, 600), 0) << "lost at the gap";
    EXPECT_EQ(playUntil([] { return !recall::LeafRideWipeout && !scriptRunning(); }, 900), Ids{1321});
    EXPECT_NEAR(steps::playerCentre().x, 1968, 2) << "back at the recall point";
    EXPECT_FALSE(rj::state.RumblyJungleLeafRideStarted);
    EXPECT_EQ(inputLock(), 0);
}

// ---- the jungle's level procedures

TEST_F(RumblyJungle, TheYaomoChasesAPlayerWhoPassesTheRightTriggerThenTheLeft) {
    namespace y = actors::yaomo;
    struct Case {
        const char* name;
        std::vector<void (*)()> triggers;
        int32_t yaomoX;  // its body's left, pixels, from the player's centre
        bool chases;
    };
    const Case cases[] = {
        {"left alone", {rj::yaomoTriggerL}, 300, false},
        {"right then left, far", {rj::yaomoTriggerR, rj::yaomoTriggerL}, 213, true},
        {"right then left, near", {rj::yaomoTriggerR, rj::yaomoTriggerL}, 212, false},
        {"called off between", {rj::yaomoTriggerR, rj::yaomoTriggerCancel, rj::yaomoTriggerL}, 300, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enterAt(kChaseStart);
        Actor* yaomo = steps::firstOfKind(&y::YaomoImpl);
        ASSERT_NE(yaomo, nullptr);
        yaomo->body.x = (steps::playerCentre().x + c.yaomoX) * 256 + 1;
        if (!c.chases) yaomo->body.x -= 1;
        const drune::types::Body before = yaomo->body;
        y::dataOf(yaomo).words.attr1 |= actors::prop::kHFlip;  // facing right, away from the player
        for (auto trigger : c.triggers) trigger();
        EXPECT_EQ(rj::state.yaomoTriggerState, 1);
        if (c.chases) {
            EXPECT_EQ(yaomo->body.x, 1216 * 256);
            EXPECT_EQ(yaomo->body.y, 1638 * 256);
            EXPECT_EQ(y::dataOf(yaomo).state, y::ysCharge);
            EXPECT_FALSE(y::dataOf(yaomo).words.attr1 & actors::prop::kHFlip) << "turned towards the player";
        } else {
            EXPECT_EQ(yaomo->body, before);
            EXPECT_NE(y::dataOf(yaomo).state, y::ysCharge);
        }
    }
}

// Taking an altar's path and leaving by its exit brings back the rocks
// drilled before (and nothing else the level retired).
TEST_F(RumblyJungle, TheAltarExitsBringBackTheDrilledShardRocks) {
    namespace sp = systems::spawners;
    enterAt(kLowerJungleEast);
    sp::Spawner* rock = nullptr;
    sp::Spawner* other = nullptr;
    const systems::levels::SpawnInfo* exit = nullptr;
    for (int64_t i = 0; i < sp::spawnerCount(); ++i) {
        sp::Spawner& s = sp::spawners[i];
        if (s.spawnInfo->kind == 57 && s.actor && !rock) rock = &s;
        if (s.spawnInfo->kind == 3 && !other) other = &s;
        if (s.impl && std::string(s.impl->getName()) == "AltarExit" && !exit) exit = s.spawnInfo;
    }
    ASSERT_NE(rock, nullptr) << "a shard rock beside the player";
    ASSERT_NE(other, nullptr);
    ASSERT_NE(exit, nullptr);
    // Drilled: retired for the visit, as the rock does when it bursts.
    ++rock->disabledCount;
    sp::doDespawn(rock);
    ++other->disabledCount;
    frames(10);
    EXPECT_EQ(rock->actor, nullptr);
    EXPECT_NE(exit->procAs<systems::altars::ExitProc>()(), 0u);
    EXPECT_EQ(rock->disabledCount, 0);
    EXPECT_EQ(other->disabledCount, 1);
    frames(10);
    EXPECT_NE(rock->actor, nullptr) << "the rock is back";
}

// ---- the reunion

// The second block broken: the couple at home, face to face, their cards,
// then the jacket; the achievement once the screen is black again; Teeko
// at home hidden while the scene's own Teeko stands there, and back after.
TEST_F(RumblyJungle, TheSecondBlockBrokenBringsTheCoupleHomeWithTheirCardsAndTheJacket) {
    constexpr int32_t kCard = -1, kItem = -2;
    for (const bool talkedToTeeko : {false, true}) {
        SCOPED_TRACE(talkedToTeeko ? "Teeko talked to before" : "Teeko never talked to");
        enterAt(kRootTunnel, [&] {
            savedata::sav.rumblyFlags = 1u << 9 | 1u << 10 | (talkedToTeeko ? 1u << 2 : 0u);
        });
        const auto teekos = [] {
            std::vector<Actor*> found;
            for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
                if (a->impl == &actors::npcs::TeekoImpl) found.push_back(a);
            return found;
        };
        const std::vector<Actor*> before = teekos();
        ASSERT_EQ(before.size(), 1u) << "Teeko at home";
        Actor* home = before[0];

        // The scene's events in order: lines, cards and the item popup.
        std::vector<int32_t> events;
        static std::vector<int32_t>* log;
        log = &events;
        scripts::steps::observeLines([](uint8_t avatar, int32_t text, const char* formatted) {
            said.push_back({avatar, text, formatted});
            log->push_back(text);
        });
        uint32_t popupsBefore = 0;
        size_t reports = 0;
        int32_t fadeAtAchievement = -1;
        std::vector<Actor*> duringScene;
        bool homeHidden = false;
        run("runReuniteJeekoTeeko", [&] {
            const uint32_t popups = cs::bools & (cs::cbFriendCard | cs::cbItemPopup);
            if (popups & ~popupsBefore & cs::cbFriendCard) events.push_back(kCard);
            if (popups & ~popupsBefore & cs::cbItemPopup) events.push_back(kItem);
            popupsBefore = popups;
            if (host.storefront.size() > reports) {
                reports = host.storefront.size();
                if (host.storefront.back().rfind("ACH_", 0) == 0) fadeAtAchievement = drune::systems::fader::state.fadeValue;
            }
            if (!said.empty() && said.back().text == 1240 && duringScene.empty()) {
                duringScene = teekos();
                homeHidden = (home->flags & 0x1001u) == 0x1001u;
            }
        });
        std::vector<int32_t> want = {1239, 1240, 1241, 1242, 1243, kCard, 1244, kCard, 1245, kItem};
        if (!talkedToTeeko) want.erase(want.begin() + 2);
        EXPECT_EQ(events, want);
        EXPECT_EQ(said[0].avatar, 21);
        EXPECT_EQ(said[1].avatar, 11);
        EXPECT_TRUE(friendMade(2));
        EXPECT_TRUE(friendMade(3));
        EXPECT_TRUE(questDone(22));
        EXPECT_TRUE(questDone(23));
        EXPECT_TRUE(questActive(24));
        EXPECT_TRUE(savedata::testBit(savedata::sav.pickupHave, 33)) << "the jacket";
        const std::vector<std::string> sent = storefront();
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "ACH_PROGRESS_REUNITEJEEKOTEEKO"), 1);
        EXPECT_EQ(fadeAtAchievement, 256) << "behind the closing fade";

        EXPECT_EQ(duringScene.size(), 2u) << "the scene's Teeko beside the one at home";
        EXPECT_TRUE(homeHidden) << "hidden and kept while the scene runs";
        EXPECT_EQ(teekos(), before) << "the scene's own couple gone";
        EXPECT_EQ(home->flags & 0x1001u, 0u) << "Teeko at home shown again";
        EXPECT_EQ(drune::systems::fader::state.fadeValue, 0);

        // Once only.
        EXPECT_EQ(run("runReuniteJeekoTeeko"), Ids{});
    }
}

// After the bear fight, Teeko's last talk at home gives the grip once; the
// quest of the grip starts only for a player who finished the five-pooki
// quest.
TEST_F(RumblyJungle, TeekosLastTalkGivesTheGripOnceAfterTheBearFight) {
    struct Case {
        const char* name;
        std::initializer_list<unsigned> done;
        bool talks, gripQuest;
    };
    const Case cases[] = {
        {"before the bear fight", {22}, false, false},
        {"after it", {22, 26}, true, false},
        {"after it, the five pooki found", {22, 26, 17}, true, true},
        {"heard already", {22, 26, 27}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enterAt(kTeekosHomeEast, [&] {
            setQuestDone(c.done);
            savedata::sav.questPathFlags = 0xFF;
        });
        systems::player::state.returnToShipMode = 1;
        const Ids lines = run("runJeekoTeekoFinal");
        EXPECT_EQ(lines, c.talks ? (Ids{1250, 1251, 1252, 1253, 1254, 1255}) : Ids{});
        EXPECT_EQ(savedata::testBit(savedata::sav.pickupHave, 119), c.talks);
        EXPECT_EQ(questDone(27), c.talks || c.name == std::string("heard already"));
        EXPECT_EQ(questActive(28), c.gripQuest);
        EXPECT_EQ(systems::player::state.returnToShipMode, c.talks ? 0 : 1);
        EXPECT_EQ((savedata::sav.questPathFlags & 1u << 3) == 0, c.talks);
        if (c.talks) {
            EXPECT_EQ(said[1].avatar, 1);
            EXPECT_NEAR(steps::playerCentre().x, 1670, 2);
        }
    }
}

}  // namespace
