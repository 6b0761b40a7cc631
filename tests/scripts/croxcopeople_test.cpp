// The junkyard's other people in the booted junkyard: Mordecai's parcel with
// the gloves only on a first talk before any way to the gloves was taken,
// his card otherwise; Bones from the meeting to the battery's hand-over, the
// rock punched away, the leg, the sweeper app and his card, by what the
// player holds and has done; and the talk when the level has no Bones.
// Juicy's snacks counted by what is held and not handed over, his melon
// found before or after he asked; Apo's card once; Rudodir's wreck talk and
// card on the first talk at the wreck, also when he is a friend already.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "actors/npcs/rudodir.h"
#include "actors/npcs/storylooks.h"
#include "actors/obsidian/obsidian.h"
#include "actors/prop.h"
#include "croxco_fixture.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "savedata.h"
#include "scripts/steps.h"
#include "systems/actors.h"
#include "systems/cutscene.h"

namespace {

namespace steps = scripts::steps;
namespace cam = drune::systems::camera;
using systems::actors::Actor;
using Said = test::Croxco::Said;

constexpr int32_t kPlaza = 74, kTerrace = 61;  // level points by Mordecai (and Juicy) and by Bones
constexpr int32_t kShipPoint = 64, kOutOfTheCave = 59;  // by Apo, by Rudodir's wreck
constexpr uint8_t kSolarBattery = 14, kTibia = 120;
constexpr unsigned kMordecaiCard = 8, kBonesCard = 9, kSweeperApp = 4;
constexpr uint16_t kMordecaiTalked = 1u << 9, kBonesMet = 1u << 10;

Said operator+(Said a, const Said& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class CroxcoPeople : public test::Croxco {
protected:
    void SetUp() override {
        Croxco::SetUp();
    }
    static bool appGiven() { return savedata::sav.appsGranted & 1u << kSweeperApp; }
    // The player beside Bones, where a talk with him starts, until the rock
    // on his terrace is in play.
    void besideBones() {
        placePlayerAt(472);
        EXPECT_GE(framesUntil([] { return steps::firstOfKind(&actors::obsidian::ObsidianImpl) != nullptr; }, 120),
                  0);
    }
};

// ---- Mordecai

TEST_F(CroxcoPeople, MordecaiHandsOverTheGlovesOnlyOnAFirstTalkBeforeAnyWayToThem) {
    const Said kParcel = {{37, 1075}, {37, 1076}, {37, 1077}, {37, 1078}, {37, 1079}, {37, 1080}};
    struct Case {
        const char* name;
        bool talkedBefore;
        int questDoneBefore;  // one of the gloves' ways done (-1: none)
        bool friendBefore;
        Said lines;
        bool gloves;
    };
    const Case cases[] = {
        {"a first talk", false, -1, false, kParcel, true},
        {"a first talk after his own way was taken", false, 4, false, {{37, 1081}, {37, 1082}}, false},
        {"a first talk after Squirm's gloves", false, 5, false, {{37, 1081}, {37, 1082}}, false},
        {"a first talk after Brannoc's gloves, a friend already", false, 6, true, {{37, 1081}}, false},
        {"a later talk", true, -1, false, {{37, 1081}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enterAt(kPlaza, [&] {
            if (c.talkedBefore) savedata::sav.croxcoFlags = kMordecaiTalked;
            if (c.questDoneBefore >= 0) savedata::setBit(savedata::sav.questDone, c.questDoneBefore);
            if (c.friendBefore) savedata::setBit(savedata::sav.friendBits, kMordecaiCard);
            setQuestActive({5, 6});
        });
        runAll("runTalkToMordecai");
        EXPECT_EQ(saidWithSpeakers(), c.lines);
        EXPECT_EQ(held(kGloves), c.gloves);
        EXPECT_EQ(questActive(19), c.gloves);
        // The gloves close the other two ways to them.
        EXPECT_EQ(questActive(5), !c.gloves);
        EXPECT_EQ(questActive(6), !c.gloves);
        EXPECT_EQ(friendMade(kMordecaiCard), !c.talkedBefore);
        EXPECT_TRUE(questDone(149));
        EXPECT_TRUE(savedata::sav.croxcoFlags & kMordecaiTalked);
        // He is talked to from his right, facing him.
        EXPECT_GE(steps::playerCentre().x, 1147);
        EXPECT_LE(steps::playerCentre().x, 1162);
    }
}

// ---- Bones

const Said kMeeting = {{5, 1137}, {4, 1138}, {5, 1139}, {1, 1140}, {5, 1141}, {1, 1142},
                       {5, 1143}, {5, 1144}, {5, 1145}};
const Said kNoBattery = {{1, 1147}};
const Said kCharged = {{1, 1146}, {6, 1150}, {6, 1151}, {6, 1152}, {6, 1153}};
const Said kApp = {{6, 1154}, {6, 1155}};

TEST_F(CroxcoPeople, BonesTalksByTheBatteryAndTheApp) {
    struct Case {
        const char* name;
        bool met, batteryInHand, batteryDelivered, appBefore;
        Said lines;
    };
    const Case cases[] = {
        {"a first meeting without the battery", false, false, false, false, kMeeting + kNoBattery},
        {"a later talk without the battery", true, false, false, false, Said{{5, 1148}} + kNoBattery},
        {"a first meeting with the battery: handed over in the same talk", false, true, false, false,
         kMeeting + kCharged + kApp + Said{{6, 1156}}},
        {"a later talk with the battery", true, true, false, false,
         Said{{5, 1148}} + kCharged + kApp + Said{{6, 1156}}},
        {"the battery with the app given earlier", true, true, false, true,
         Said{{5, 1148}} + kCharged + Said{{6, 1156}}},
        {"charged, the app not given yet", true, false, true, false, Said{{6, 1156}} + kApp},
        {"charged, the app given", true, false, true, true, {{6, 1156}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enterAt(kTerrace, [&] {
            if (c.met) savedata::sav.croxcoFlags = kBonesMet;
            if (c.batteryInHand || c.batteryDelivered) {
                savedata::setBit(savedata::sav.questDone, 19);
                hold({kSolarBattery});
            }
            if (c.batteryDelivered) {
                savedata::setBit(savedata::sav.questDone, 20);
                handedOver({kSolarBattery});
            }
            if (c.appBefore) savedata::sav.appsGranted |= 1u << kSweeperApp;
        });
        if (!c.batteryDelivered) besideBones();
        const bool rockBefore = steps::firstOfKind(&actors::obsidian::ObsidianImpl) != nullptr;
        EXPECT_EQ(rockBefore, !c.batteryDelivered) << "the rock stays until the battery is his";
        runAll("runTalkToBones");
        EXPECT_EQ(saidWithSpeakers(), c.lines);
        EXPECT_TRUE(savedata::sav.croxcoFlags & kBonesMet);
        const bool handed = c.batteryInHand;
        EXPECT_EQ(used(kSolarBattery), handed || c.batteryDelivered);
        EXPECT_EQ(questDone(20), handed || c.batteryDelivered);
        EXPECT_EQ(questActive(21), handed);
        EXPECT_EQ(held(kTibia), handed);
        EXPECT_EQ(friendMade(kBonesCard), handed);
        EXPECT_EQ(appGiven(), c.appBefore || c.batteryInHand || c.batteryDelivered);
        EXPECT_EQ(steps::firstOfKind(&actors::obsidian::ObsidianImpl) != nullptr, rockBefore && !handed);
        Actor* bones = steps::firstOfKind(&actors::npcs::BonesImpl);
        ASSERT_NE(bones, nullptr);
        const auto& f = actors::npcs::bones::fieldsOf(bones);
        EXPECT_EQ(f.state, handed || c.batteryDelivered ? 1 : 0);
        if (handed) {
            EXPECT_EQ(actors::prop::animId(f.anim), korri::graphics::animNpcBonesChargedStill);
        }
        EXPECT_EQ(cam::state.secondaryMixTarget, 0) << "the camera back on the player";
    }
}

// The punches carry him right, into the rock's place, and the rock crumbles
// only after the big punch's line.
TEST_F(CroxcoPeople, BonesDashesAtTheRockBeforeItCrumbles) {
    enterAt(kTerrace, [] {
        savedata::sav.croxcoFlags = kBonesMet;
        savedata::setBit(savedata::sav.questDone, 19);
        hold({kSolarBattery});
    });
    besideBones();
    Actor* bones = steps::firstOfKind(&actors::npcs::BonesImpl);
    ASSERT_NE(bones, nullptr);
    const int32_t startX = steps::centreOf(bones).x;
    bool rockAtPunchLine = false;
    int32_t xAtPunchLine = 0;
    runAll("runTalkToBones", [&] {
        if (!xAtPunchLine && !said.empty() && said.back().text == 1151) {
            xAtPunchLine = steps::centreOf(steps::firstOfKind(&actors::npcs::BonesImpl)).x;
            rockAtPunchLine = steps::firstOfKind(&actors::obsidian::ObsidianImpl) != nullptr;
        }
    });
    EXPECT_TRUE(rockAtPunchLine);
    // Two dashes of 20 frames at 281/256 px a frame.
    EXPECT_NEAR(xAtPunchLine - startX, 2 * 20 * 281 / 256, 1);
    EXPECT_EQ(steps::firstOfKind(&actors::obsidian::ObsidianImpl), nullptr);
}

// Without Bones (in a level without him and his rock) the talk still walks
// up to where he would stand, looks there, marks the battery used and ends
// with his leg, the app and his card.
TEST_F(CroxcoPeople, WithoutBonesTheTalkLooksAtHisPlaceAndStillTakesTheBattery) {
    constexpr int32_t kIntoTheCave = 53;  // (456, 976)
    enterAt(kIntoTheCave, [] {
        savedata::setBit(savedata::sav.questDone, 19);
        hold({kSolarBattery});
    });
    ASSERT_EQ(steps::firstOfKind(&actors::npcs::BonesImpl), nullptr);
    drune::types::Vec2f lookedAt{};
    runAll("runTalkToBones", [&] {
        if (said.size() == 1 && !lookedAt.x) lookedAt = cam::state.secondaryFocus;
    });
    const Said lines = kMeeting + Said{{1, 1146}, {6, 1152}, {6, 1153}} + kApp + Said{{6, 1156}};
    EXPECT_EQ(saidWithSpeakers(), lines);
    EXPECT_EQ(lookedAt.x >> 8, 488);
    EXPECT_EQ(lookedAt.y >> 8, 776);
    EXPECT_GE(steps::playerCentre().x, 470);
    EXPECT_LE(steps::playerCentre().x, 474);
    EXPECT_TRUE(held(kSolarBattery));
    EXPECT_TRUE(used(kSolarBattery));
    EXPECT_TRUE(questDone(20));
    EXPECT_TRUE(held(kTibia));
    EXPECT_TRUE(friendMade(kBonesCard));
    EXPECT_TRUE(appGiven());
}

// ---- Juicy, Apo and Rudodir

constexpr uint8_t kMelon = 123, kPooki = 100, kOrange = 38;
const Said kMelonDelivered = {{1, 1190}, {87, 1191}, {87, 1192}, {1, 1193}, {87, 1194}};

TEST_F(CroxcoPeople, JuicyCountsTheSnacksHeldAndTakesTheMelonWhenItIsThere) {
    struct Case {
        const char* name;
        bool asked;
        std::vector<uint8_t> held, handedOver;
        bool melonFound;  // held and its quest done, as its pickup leaves it
        Said lines;
    };
    const Case cases[] = {
        {"a first talk with nothing", false, {}, {}, false, {{87, 1181}, {1, 1189}}},
        {"a first talk with pooki", false, {kPooki}, {}, false, {{87, 1181}, {1, 1182}, {87, 1183}, {1, 1189}}},
        {"a first talk with an orange", false, {kOrange}, {}, false,
         {{87, 1181}, {1, 1184}, {87, 1185}, {1, 1186}, {87, 1187}, {87, 1188}, {1, 1189}}},
        {"pooki and oranges handed over elsewhere do not count", false, {}, {kPooki, kOrange}, false,
         {{87, 1181}, {1, 1189}}},
        {"a melon found before he asked ends the first talk with it", false, {}, {}, true,
         Said{{87, 1181}} + kMelonDelivered},
        {"a later talk without the melon", true, {kPooki}, {}, false, {{87, 1181}, {1, 1189}}},
        {"a later talk with the melon", true, {}, {}, true, Said{{87, 1181}} + kMelonDelivered},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enterAt(kPlaza, [&] {
            if (c.asked) setQuestActive({34});
            for (uint8_t k : c.held) savedata::addPickup(k);
            for (uint8_t k : c.handedOver) {
                savedata::addPickup(k);
                savedata::setBit(savedata::sav.pickupUsed, k);
            }
            if (c.melonFound) {
                savedata::addPickup(kMelon);
                savedata::setBit(savedata::sav.questDone, 34);
            }
        });
        runAll("runTalkToJuicy");
        EXPECT_EQ(saidWithSpeakers(), c.lines);
        EXPECT_TRUE(questActive(34));
        EXPECT_TRUE(questDone(153));
        EXPECT_EQ(used(kMelon), c.melonFound);
        EXPECT_EQ(questDone(35), c.melonFound);
        EXPECT_EQ(friendMade(14), c.melonFound);
    }
    // Once the melon is his, every talk is his thanks.
    runAll("runTalkToJuicy");
    EXPECT_EQ(saidWithSpeakers(), (Said{{87, 1195}, {87, 1196}, {87, 1197}}));
    EXPECT_TRUE(questActive(35));
}

TEST_F(CroxcoPeople, TheMelonPickedUpIsToBeBroughtOnlyOnceJuicyAskedForIt) {
    for (const bool asked : {false, true}) {
        SCOPED_TRACE(asked ? "asked" : "not asked");
        enterAt(kPlaza, [&] {
            if (asked) setQuestActive({34});
        });
        runAll("runCollectTheMelon");
        EXPECT_TRUE(said.empty());
        EXPECT_TRUE(questDone(34));
        EXPECT_EQ(questActive(35), asked);
    }
}

TEST_F(CroxcoPeople, ApoGivesHisCardOnceAndBabblesAfter) {
    enterAt(kShipPoint);
    runAll("runTalkToApo");
    EXPECT_EQ(saidWithSpeakers(), (Said{{92, 1204}, {1, 1205}, {92, 1206}, {1, 1207}}));
    EXPECT_TRUE(friendMade(13));
    EXPECT_TRUE(questDone(152));
    runAll("runTalkToApo");
    EXPECT_EQ(saidWithSpeakers(), (Said{{92, 1206}, {1, 1208}}));
}

TEST_F(CroxcoPeople, RudodirTellsOfHisWreckOnTheFirstTalkThereEvenAsAFriend) {
    const Said kWreck = {{27, 1209}, {1, 1210}, {26, 1211}, {1, 1212}, {26, 1213}};
    for (const bool friendBefore : {false, true}) {
        SCOPED_TRACE(friendBefore ? "a friend from elsewhere" : "not a friend yet");
        enterAt(kOutOfTheCave, [&] {
            savedata::sav.lunarPenStage = 10;
            if (friendBefore) savedata::setBit(savedata::sav.friendBits, 44);
        });
        ASSERT_NE(steps::firstOfKind(&actors::npcs::RudodirImpl), nullptr);
        int cards = 0;
        bool up = false;
        runAll("runCroxco_TalkToRudodir", [&] {
            const bool now = systems::cutscene::bools & systems::cutscene::cbFriendCard;
            cards += now && !up;
            up = now;
        });
        EXPECT_EQ(saidWithSpeakers(), kWreck);
        EXPECT_EQ(cards, 1);
        EXPECT_TRUE(friendMade(44));
        EXPECT_TRUE(questDone(173));
        EXPECT_TRUE(savedata::sav.croxcoFlags & 1u << 14);
        runAll("runCroxco_TalkToRudodir");
        EXPECT_EQ(saidWithSpeakers(), (Said{{26, 1214}}));
    }
}

}  // namespace
