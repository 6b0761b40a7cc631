// The jungle's villagers in the booted game: Teeko's six talks in turn and
// her later lines by the story, Squirm's gloves given once in the whole game
// and her talks after them, Jeeko alone, reunited and after the bear fight
// (the fishing basin shown once), Wolfin's card through the dark cave's
// circle of light and his three repeats.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drune/systems/circularwindow.h"
#include "scripts/rumblyjunglescripts.h"
#include "story_test.h"
#include "systems/cutscene.h"

namespace {

namespace rj = scripts::rumblyjunglescripts;
namespace cw = drune::systems::circularwindow;
namespace cs = systems::cutscene;
using Ids = std::vector<int32_t>;

constexpr int32_t kJeekosCamp = 395, kTeekosHome = 384, kBeforeWolfin = 403, kShipPoint = 362;
constexpr unsigned kFishingBasin = 6;
constexpr unsigned kGloves = 23, kTubeNettle = 26, kSalvageBulb = 20;

class RumblyJungle : public test::StoryTest {
protected:
    void SetUp() override {
        StoryTest::SetUp();
        rj::state = {};
    }
    void enterAt(int32_t point, const std::function<void()>& prepare = {}) {
        enterLevelPoint(point, prepare);
        said.clear();
    }
    // Starts the script and confirms its lines, cards and items; the ids
    // said. `eachFrame` runs after every frame the script is alive.
    Ids run(const char* starter, const std::function<void()>& eachFrame = {}) {
        said.clear();
        start(starter);
        for (int n = 0; n < 6000 && scriptRunning(); ++n) {
            const bool line = cs::bools & cs::cbWaitingForAdvance && !revealing();
            const bool popup = cs::bools & (cs::cbFriendCard | cs::cbItemPopup) && n % 30 == 0;
            if (line || popup)
                confirm();
            else
                frame();
            if (eachFrame) eachFrame();
        }
        EXPECT_FALSE(scriptRunning()) << starter;
        EXPECT_EQ(inputLock(), 0) << starter;
        Ids ids;
        for (const Line& l : said) ids.push_back(l.text);
        return ids;
    }
    static void setQuestDone(std::initializer_list<unsigned> quests) {
        for (unsigned q : quests) savedata::setBit(savedata::sav.questDone, q);
    }
    static bool questDone(unsigned q) { return savedata::testBit(savedata::sav.questDone, q); }
    static bool questActive(unsigned q) { return savedata::testBit(savedata::sav.questActive, q); }
    static bool friendMade(unsigned id) { return savedata::testBit(savedata::sav.friendBits, id); }
};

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
    savedata::setBit(savedata::sav.questDone, 22);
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

}  // namespace
