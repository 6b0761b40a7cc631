// The outpost's scripts in the booted game, in the basement (and the
// observatory for the first talk): each stage set by its script under its
// guard and nothing on a second entry, the hero's jet hints and the astral
// projection's, the altar exit's lines by parts held with the Arabic forms
// and its shard trail once, the spare parts' comments and the projection the
// script asks for when the Professor is not near, and each speaker in view
// over the box as his line waits.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "actors/decor/tutorialcircle.h"
#include "actors/mech/dryground.h"
#include "actors/shard/shard.h"
#include "actors/mech/trapdoor.h"
#include "actors/npcs/astronomer.h"
#include "actors/npcs/roster.h"
#include "actors/tentacore/tentacore.h"
#include "drune/systems/camera.h"
#include "drune/systems/fader.h"
#include "drune/utils.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "planets.h"
#include "scripts/outpostscripts.h"
#include "scripts/outpostscripts_internal.h"
#include "scripts/outpostscripts_links.h"
#include "renderer/colour.h"
#include "shown_frames.h"
#include "story_test.h"
#include "systems/bosshealthbar.h"
#include "systems/debris.h"
#include "systems/spawners.h"
#include "systems/spawnkinds.h"
#include "systems/world.h"

namespace {

namespace op = scripts::outpostscripts;
namespace links = scripts::outpostscripts::links;
namespace player = systems::player;
namespace gfx = korri::graphics;
using scripts::steps::firstOfKind;
using systems::actors::Actor;

constexpr int32_t kBasement = 32;
constexpr int32_t kObservatory = 33;
constexpr int32_t kGarden = 34;
constexpr uint8_t kArabic = 6;
constexpr unsigned kFirstPart = 114;

class Outpost : public test::StoryTest {
protected:
    void enterAt(int32_t level, uint8_t stage, uint16_t flags = 0) {
        enterLevel(level, [stage, flags] {
            savedata::sav.outpostStage = stage;
            savedata::sav.outpostFlags = flags;
        });
        said.clear();
    }
    // Starts the script and confirms its lines, friend cards and items; the
    // ids said.
    std::vector<int32_t> run(const char* starter, int limit = 3000) {
        said.clear();
        start(starter);
        confirmLines(limit);
        EXPECT_FALSE(scriptRunning()) << starter;
        std::vector<int32_t> ids;
        for (const Line& l : said) ids.push_back(l.text);
        return ids;
    }
    static void holdParts(int n) {
        for (int k = 0; k < n; ++k) savedata::setBit(savedata::sav.pickupHave, kFirstPart + k);
    }
    static void completePlanet() {
        const uint8_t planet = systems::world::state.currentPlanet;
        savedata::sav.altarPathBits[planet] = planets::planetOf(planet).altarPaths;
    }
    static int liveShards() {
        int n = 0;
        for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
            n += a->impl == &actors::shard::ShardImpl && (a->flags & systems::actors::afNeverDespawn) ? 1 : 0;
        return n;
    }
};

TEST_F(Outpost, EachStageIsSetByItsScriptUnderItsGuardAndASecondEntryChangesNothing) {
    struct Case {
        const char* starter;
        int32_t level;
        uint8_t before, after;
        std::vector<int32_t> lines;
    };
    const Case cases[] = {
        {"runOutpostEnterObservatory", kObservatory, 0, 2, {986, 987, 988, 989, 990, 991, 992, 993, 994, 995, 996, 997}},
        {"runOutpostEnterObservatory", kObservatory, 1, 2, {986, 987, 988, 989, 990, 991, 992, 993, 994, 995, 996, 997}},
        {"runOutpostAstronomerEnterBasement", kObservatory, 1, 3, {}},  // before the first talk too
        {"runOutpostAstronomerEnterBasement", kObservatory, 2, 3, {}},
        {"runOutpostBasementJet", kBasement, 3, 4, {998, 999}},
        {"runOutpostBasementJetComplete", kBasement, 4, 5, {1002, 1003}},
        {"runOutpostPressedBasementButton2", kBasement, 6, 7, {}},
        {"runOutpostSeeEnsis", kBasement, 7, 8, {1005}},
        {"runOutpostLostJetpack", kBasement, 8, 9, {}},  // no Professor: silent
        {"runOutpostRetreivedJetpack", kBasement, 9, 10, {1012}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.starter) + " from " + std::to_string(c.before));
        enterAt(c.level, c.before);
        EXPECT_EQ(run(c.starter, 6000), c.lines);
        EXPECT_EQ(savedata::sav.outpostStage, c.after);
        EXPECT_EQ(inputLock(), 0);
        EXPECT_EQ(run(c.starter), std::vector<int32_t>{});
        EXPECT_EQ(savedata::sav.outpostStage, c.after);
    }

    // The altar exit once the planet's gates are all open.
    enterAt(kBasement, 10);
    completePlanet();
    run("runOutpostAltarExit");
    EXPECT_EQ(savedata::sav.outpostStage, 11);
    EXPECT_EQ(run("runOutpostAltarExit"), std::vector<int32_t>{});

    // The button: stage 6 and the trapdoor chain's two scripts, once.
    enterAt(kBasement, 5);
    start("runoutpostBasementButtonCallback");
    EXPECT_EQ(savedata::sav.outpostStage, 6);
    auto& chain = actors::trapdoor::state;
    EXPECT_NE(chain.scriptToRunOnLastTrapdoorOpen, nullptr);
    EXPECT_EQ(chain.scriptToRunAfterTrapdoors, &op::OutpostPressedBasementButton2);
    chain = {};
    start("runoutpostBasementButtonCallback");
    EXPECT_EQ(chain.scriptToRunAfterTrapdoors, nullptr);

    // After the film no creature is left, and none comes back from its
    // record.
    enterAt(kBasement, 7);
    const auto* ensis = systems::spawnkinds::kindImpls[3];
    for (int k = 0; k < 2; ++k)
        ASSERT_NE(systems::actors::createImpl(ensis, {(300 + 40 * k) * 256, 400 * 256}, 0), nullptr);
    systems::spawners::Spawner* record = nullptr;  // the level's own, its creature made now
    for (int64_t i = 0; i < systems::spawners::spawnerCount(); ++i)
        if (systems::spawners::spawners[i].impl == ensis) record = &systems::spawners::spawners[i];
    ASSERT_NE(record, nullptr);
    systems::spawners::doSpawn(record, {});
    ASSERT_NE(record->actor, nullptr);
    systems::spawners::spawnersHalted = true;  // the camera's moves make and take nothing else
    run("runOutpostSeeEnsis", 6000);
    EXPECT_EQ(scripts::steps::firstOfKind(ensis), nullptr);
    EXPECT_EQ(record->disabledCount, 1);

    // Stage 4 is not set again by the jet trick's talk.
    enterAt(kBasement, 6);
    EXPECT_EQ(run("runOutpostBasementJet"), std::vector<int32_t>{});
    EXPECT_EQ(savedata::sav.outpostStage, 6);
}

TEST_F(Outpost, TheIntroEndsWithTheHeroByHisWreckWithoutJetpackAndShield) {
    enterAt(kGarden, 0);
    EXPECT_EQ(run("runOutpostIntro", 6000),
              (std::vector<int32_t>{976, 977, 978, 979, 980, 981, 982, 983, 984, 985}));
    EXPECT_EQ(said[0].avatar, 33);
    EXPECT_EQ(said[1].avatar, 35);
    EXPECT_EQ(said.back().avatar, 1);
    EXPECT_EQ(savedata::sav.outpostStage, 1);
    EXPECT_EQ(player::getState(), player::psNoJetOrShield);
    EXPECT_EQ(player::state.spawnLevel, kGarden);
    EXPECT_EQ(inputLock(), 0);
    EXPECT_EQ(storefront(), std::vector<std::string>{"ACH_VISIT_OUTPOST"});
}

// The impact's and the dome's white fades: full white, or a softer white for
// a player who turned flashing off, and never the other.
TEST_F(Outpost, TheIntrosWhiteFadesAreSofterWithFlashingOff) {
    namespace fader = drune::systems::fader;
    constexpr uint16_t kWhite = 32767, kSoftWhite = 32763;
    for (const bool flashing : {true, false}) {
        SCOPED_TRACE(flashing);
        enterAt(kGarden, 0);
        savedata::opts.flashing = flashing;
        std::set<uint16_t> whites;
        start("runOutpostIntro");
        for (int n = 0; n < 6000 && scriptRunning(); ++n) {
            if (systems::cutscene::bools & systems::cutscene::cbWaitingForAdvance && !revealing())
                confirm();
            else
                frame();
            if (fader::fadeValue > 0 && (fader::fadeColor == kWhite || fader::fadeColor == kSoftWhite))
                whites.insert(fader::fadeColor);
        }
        EXPECT_FALSE(scriptRunning());
        EXPECT_EQ(whites, std::set<uint16_t>{flashing ? kWhite : kSoftWhite});
    }
    savedata::opts.flashing = true;
}

// The jet trick's hint as a player meets it: walked off ledge A without a
// blast, he lands in the ditch before ledge B; on the hint's turn the
// tutorial ring shows at A's edge in its own gold while the rest darkens,
// and goes with the line.
class ShownOutpost : public test::Shown<Outpost> {
protected:
    // Pixels of the ring's own colours inside the tutorial circle's box.
    int ringPixels() const {
        const Actor* ring = firstOfKind(&actors::tutorialcircle::TutorialCircleImpl);
        if (!ring) return -1;
        const gfx::GfxData& g = gfx::staticGfxData[gfx::gfxTutorialCircle];
        std::set<uint32_t> gold;
        for (int c = 1; c < gfx::colourCountOf(g); ++c)
            gold.insert(ruvo::convertColour(gfx::paletteColours(g)[c]) & 0x00FFFFFF);
        const auto& cam = drune::systems::camera::cameraOffset;
        const harness::Picture p = screen();
        int n = 0;
        for (int y = (ring->body.y >> 8) - cam.y; y < (ring->body.y >> 8) - cam.y + ring->body.h; ++y)
            for (int x = (ring->body.x >> 8) - cam.x; x < (ring->body.x >> 8) - cam.x + ring->body.w; ++x)
                if (x >= 0 && y >= 0 && x < p.width && y < p.height) n += gold.count(p.at(x, y)) ? 1 : 0;
        return n;
    }
};

TEST_F(ShownOutpost, TheJetHintShowsItsRingAtTheLedge) {
    enterAt(kBasement, 4);
    op::state.jetTrickAttempts = 3;  // the next failure brings the ring
    scripts::steps::placePlayer(940, 480);
    for (int n = 0; n < 10; ++n) frame();
    EXPECT_EQ(ringPixels(), 0) << "hidden before the hint";
    ASSERT_TRUE(holdKeys(gameinput::gkRight, [] { return !said.empty(); }, 600))
        << "no hint: the hero stands at " << player::state.center.x << ", " << player::state.center.y;
    EXPECT_EQ(said[0].text, 1001);
    keep("jet_hint_ring");
    EXPECT_GT(ringPixels(), 100);
    ASSERT_TRUE(settleScripts());
    frame();
    EXPECT_EQ(ringPixels(), 0) << "gone with the line";
}

// The first talk in the observatory as the player comes to it: in from the
// garden door, walking right into the hall until the Professor comes. Every
// line of his talk with the hero (not Clunkee's, spoken upstairs) waits with
// both of them wholly on screen.
TEST_F(ShownOutpost, TheFirstTalkShowsTheHeroBesideTheProfessor) {
    namespace cs = systems::cutscene;
    enterAt(kObservatory, 1);
    ASSERT_TRUE(holdKeys(gameinput::gkRight, [] { return scriptRunning(); }, 600))
        << "no talk: the hero stands at " << player::state.center.x;
    auto onScreen = [](const drune::types::Body& b) {
        const auto& cam = drune::systems::camera::cameraOffset;
        const int x = (b.x >> 8) - cam.x, y = (b.y >> 8) - cam.y;
        return x >= 0 && y >= 0 && x + b.w <= 320 && y + b.h <= 180;
    };
    std::vector<int32_t> talked, heroShown, professorShown;
    for (int n = 0; n < 6000 && scriptRunning(); ++n) {
        if (!(cs::bools & cs::cbWaitingForAdvance) || revealing()) {
            frame();
            continue;
        }
        const Line& line = said.back();
        if (line.avatar != op::detail::kClunkee && (line.text < 993 || line.text > 995)) {
            talked.push_back(line.text);
            keep("first_talk_" + std::to_string(line.text));
            if (onScreen(player::state.body)) heroShown.push_back(line.text);
            const Actor* prof = firstOfKind(&actors::npcs::AstronomerImpl);
            if (prof && onScreen(prof->body)) professorShown.push_back(line.text);
        }
        confirm();
    }
    ASSERT_FALSE(scriptRunning());
    EXPECT_EQ(talked, (std::vector<int32_t>{986, 987, 988, 989, 990, 991, 992, 996, 997}));
    EXPECT_EQ(heroShown, talked);
    EXPECT_EQ(professorShown, talked);
}

// The trick done well, with the keys: a run off ledge A past the step below
// its edge, and the blast on the way down, which carries him across the
// ditch onto ledge B. His arc passes close above the ditch's floor without
// touching it, so the hint keeps quiet; he is praised and the stage moves on.
TEST_F(Outpost, AJetTrickDoneWellBringsNoHint) {
    enterAt(kBasement, 4);
    scripts::steps::placePlayer(900, 480);
    for (int n = 0; n < 10; ++n) frame();
    auto feet = [] { return (player::state.body.y >> 8) + player::state.body.h; };
    ASSERT_TRUE(holdKeys(gameinput::gkRight, [&] { return feet() >= 520; }, 120));
    ASSERT_FALSE(player::state.onFloor) << "on the step at " << player::state.center.x;
    for (int n = 0; n < 12; ++n) frameHolding({gameinput::gkRight, gameinput::gkJump});
    int lowest = 0;
    ASSERT_TRUE(holdKeys(gameinput::gkRight, [&] {
        lowest = std::max(lowest, feet());
        return player::state.onFloor;
    }, 180));
    EXPECT_GE(player::state.center.x, 1104) << "landed short of ledge B";
    EXPECT_EQ(feet(), 544) << "on ledge B";
    ASSERT_TRUE(holdKeys(gameinput::gkRight, [] { return scriptRunning(); }, 60)) << "not praised";
    ASSERT_TRUE(settleScripts());
    EXPECT_EQ(op::state.jetTrickAttempts, 0) << "the hint's trigger touched, his feet down to " << lowest;
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said[0].text, 1002);
    EXPECT_EQ(savedata::sav.outpostStage, 5);
}

TEST_F(Outpost, HintsComeAtTheirEntriesOnly) {
    // The jet trick: failed attempts 1 to 6.
    enterAt(kBasement, 4);
    std::vector<int32_t> hints, rings;
    for (int attempt = 1; attempt <= 6; ++attempt) {
        said.clear();
        bool ring = false;
        start("runOutpostBasementJetStuck");
        confirmLines(3000, [&] { ring = ring || actors::tutorialcircle::isShown; });
        for (const Line& l : said) hints.push_back(l.text * 10 + attempt);
        if (ring) rings.push_back(attempt);
    }
    EXPECT_EQ(hints, (std::vector<int32_t>{10001, 10014, 10016}));
    EXPECT_EQ(rings, (std::vector<int32_t>{4, 6}));
    EXPECT_FALSE(actors::tutorialcircle::isShown);
    EXPECT_EQ(inputLock(), 0);

    // The second climb: lower, upper, lower, upper gives the hint (and the
    // projection's explanation the first time); repeats and later entries don't.
    enterAt(kBasement, 8);
    const char* entries[] = {"runOutpostJet2Upper", "runOutpostJet2Lower", "runOutpostJet2Lower",
                             "runOutpostJet2Upper", "runOutpostJet2Lower", "runOutpostJet2Upper",
                             "runOutpostJet2Lower", "runOutpostJet2Upper"};
    std::vector<std::vector<int32_t>> lines;
    for (const char* e : entries) lines.push_back(run(e));
    EXPECT_EQ(lines, (std::vector<std::vector<int32_t>>{{}, {}, {}, {}, {}, {1017, 1015, 1016}, {}, {}}));
    op::state.jet2Count = 0;
    savedata::sav.outpostFlags |= 1u << 8;  // the upper trick done
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(run("runOutpostJet2Lower"), std::vector<int32_t>{});
        EXPECT_EQ(run("runOutpostJet2Upper"), std::vector<int32_t>{});
    }

    // The no-jetpack remark: only without the jetpack, once per save file.
    enterAt(kBasement, 9, 1u << 0);
    player::setState(player::psNoGun);
    EXPECT_EQ(run("runOutpostWowNoJetpack"), std::vector<int32_t>{});
    player::setState(player::psNoJet);
    EXPECT_EQ(run("runOutpostWowNoJetpack"), std::vector<int32_t>{1009});
    EXPECT_EQ(run("runOutpostWowNoJetpack"), std::vector<int32_t>{});
    EXPECT_TRUE(savedata::sav.outpostFlags & (1u << 6));

    // The lost blaster's line once, not after its altar was used.
    player::setState(player::psNoGun);
    EXPECT_EQ(run("runOutpostLostBlaster"), std::vector<int32_t>{1010});
    EXPECT_EQ(run("runOutpostLostBlaster"), std::vector<int32_t>{});
}

TEST_F(Outpost, TheAltarExitCountsThePartsAndLaysTheTrailOnce) {
    struct Case {
        int parts;
        uint8_t language;
        std::vector<int32_t> lines;
        std::string missing;  // the counted line as said
        int shards;
    };
    const Case cases[] = {
        {0, 0, {1023, 1028, 1029}, "Your ship still needs 3\nmore parts.\n", 0},
        {1, 0, {1023, 1028, 1029}, "Your ship still needs 2\nmore parts.\n", 0},
        {2, 0, {1023, 1027, 1029}, "", 0},
        {3, 0, {1023, 1024, 1025, 1026}, "", 6},
        {4, 0, {1023, 1024, 1025, 1026}, "", 6},
        {0, kArabic, {1023, 2691, 1029}, "", 0},
        {1, kArabic, {1023, 2680, 1029}, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.parts) + " parts, language " + std::to_string(c.language));
        enterAt(kBasement, 10);
        savedata::opts.language = c.language;
        holdParts(c.parts);
        completePlanet();
        EXPECT_EQ(run("runOutpostAltarExit"), c.lines);
        if (!c.missing.empty()) {
            EXPECT_EQ(said[1].formatted, c.missing);
        }
        EXPECT_EQ(liveShards(), c.shards);
        EXPECT_EQ(inputLock(), 0);
        savedata::opts.language = 0;
    }

    // Not before every gate is open.
    enterAt(kBasement, 10);
    holdParts(3);
    EXPECT_EQ(run("runOutpostAltarExit"), std::vector<int32_t>{});
    EXPECT_EQ(savedata::sav.outpostStage, 10);

    // After stage 11: the trail only once three parts are held, and only
    // the first time.
    enterAt(kBasement, 11);
    completePlanet();
    holdParts(2);
    EXPECT_EQ(run("runOutpostAltarExit"), std::vector<int32_t>{});
    EXPECT_EQ(liveShards(), 0);
    holdParts(3);
    EXPECT_EQ(run("runOutpostAltarExit"), std::vector<int32_t>{});
    EXPECT_EQ(liveShards(), 6);
    EXPECT_TRUE(savedata::sav.outpostFlags & (1u << 5));
    EXPECT_EQ(run("runOutpostAltarExit"), std::vector<int32_t>{});
    EXPECT_EQ(liveShards(), 6);
}

TEST_F(Outpost, SparePartsBringTheProjectionsComments) {
    struct Case {
        int parts;
        uint8_t stage;
        std::vector<int32_t> lines;
    };
    const Case cases[] = {
        {1, 10, {1013, 1014, 1015, 1016}},
        {2, 10, {}},
        {3, 10, {1032, 1033}},
        {3, 11, {1030, 1031}},
        {4, 11, {1034, 1035}},
        {4, 12, {}},  // the story has moved on
    };
    namespace npcs = actors::npcs;
    for (bool near : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.parts) + " parts at stage " + std::to_string(c.stage) +
                         (near ? ", the Professor near" : ""));
            enterAt(kBasement, c.stage);
            for (Actor* a = firstOfKind(&npcs::AstronomerImpl); a; a = firstOfKind(&npcs::AstronomerImpl))
                systems::actors::destroyActor(a);
            savedata::sav.questPathFlags = 0x80;
            holdParts(c.parts);
            const drune::types::Vec2i p = scripts::steps::playerCentre();
            if (near) {
                // The level's Professor, 60 px ahead.
                ASSERT_NE(links::createAstronomer({p.x + 60, p.y + 13}), nullptr);
            }
            // Without him near, a projection 46 px ahead and 20 px up, which
            // goes 35 frames after the talk.
            said.clear();
            start("runGotSparePart");
            const bool asked = c.stage <= 11;
            // From its thinning away (or, with nothing to say, from the
            // script letting go of the input) to its end.
            int made = -1, lastSeen = -1, gone = -1, n = 0;
            for (; n < 3000 && scriptRunning(); ++n) {
                Actor* prof = firstOfKind(&npcs::AstronomerImpl);
                if (prof && !near && made < 0) {
                    made = n;
                    EXPECT_EQ(scripts::steps::centreOf(prof).x, p.x + 46);
                    EXPECT_NEAR(scripts::steps::centreOf(prof).y, p.y - 20, 2);
                }
                const bool thinning = prof && !npcs::astronomerOf(prof).astralBlend;
                if (made >= 0 && lastSeen < 0 && (c.lines.empty() ? inputLock() == 0 : thinning)) lastSeen = n;
                if (made >= 0 && gone < 0 && !prof) gone = n;
                if (systems::cutscene::bools & systems::cutscene::cbWaitingForAdvance && !revealing())
                    confirm();
                else
                    frame();
            }
            if (made >= 0 && gone < 0 && !firstOfKind(&npcs::AstronomerImpl)) gone = n;
            std::vector<int32_t> lines;
            for (const Line& l : said) lines.push_back(l.text);
            EXPECT_EQ(lines, c.lines);
            Actor* left = firstOfKind(&npcs::AstronomerImpl);
            if (near) {
                ASSERT_NE(left, nullptr);
                EXPECT_EQ(npcs::astronomerOf(left).mode, c.lines.empty() ? 0 : 6);
            } else {
                EXPECT_EQ(made >= 0, asked);
                EXPECT_EQ(left, nullptr);
                if (asked) {
                    EXPECT_NEAR(gone - lastSeen, 35, 1);
                }
            }
            EXPECT_EQ(savedata::sav.outpostFlags >> 2 & 1, c.parts > 2 ? 1 : 0);
            EXPECT_EQ(savedata::sav.questPathFlags, c.parts == 3 && asked ? 0 : 0x80);
            EXPECT_EQ(inputLock(), 0);
        }
    }
}

}  // namespace

namespace {

bool partHandedOver(unsigned kind) { return savedata::testBit(savedata::sav.pickupUsed, kind); }

}  // namespace

// Three parts start the repair (two do not) and only the held ones are
// handed over; the departure gives the Professor's card and three planets;
// a part found later goes to the Professor, and the whole set counts.
TEST_F(Outpost, TheRepairTheDepartureAndAPartFoundLater) {
    enterAt(kObservatory, 11);
    holdParts(2);
    EXPECT_EQ(run("runOutpostBackInside"), std::vector<int32_t>{});
    EXPECT_EQ(savedata::sav.outpostStage, 11);

    enterAt(kObservatory, 11, 1u << 2);
    holdParts(3);
    savedata::sav.questPathFlags = 0x80;
    EXPECT_EQ(run("runOutpostBackInside", 8000), (std::vector<int32_t>{1036, 1037, 1038, 1039, 1040, 1041}));
    EXPECT_EQ(savedata::sav.outpostStage, 12);
    for (unsigned k = 0; k < 4; ++k) EXPECT_EQ(partHandedOver(kFirstPart + k), k < 3) << k;
    EXPECT_EQ(savedata::sav.questPathFlags & 0x80, 0);
    EXPECT_EQ(inputLock(), 0);
    EXPECT_EQ(storefront(), std::vector<std::string>{"ACH_PROGRESS_FIXSHIP"});
    EXPECT_EQ(run("runOutpostBackInside"), std::vector<int32_t>{});

    enterAt(kGarden, 12);
    savedata::sav.knownLocations = savedata::sav.unlockedLocations = 1u << 1;
    EXPECT_EQ(run("runOutpostReturnToShip", 8000), (std::vector<int32_t>{1049, 1050, 1051, 1052}));
    EXPECT_EQ(savedata::sav.outpostStage, 13);
    EXPECT_EQ(savedata::sav.knownLocations, 0x1Eu);
    EXPECT_EQ(savedata::sav.unlockedLocations, 0x1Eu);
    EXPECT_TRUE(savedata::testBit(savedata::sav.friendBits, 0));
    EXPECT_EQ(player::state.returnToShipMode, 0);
    EXPECT_EQ(inputLock(), 0);
    EXPECT_EQ(run("runOutpostReturnToShip"), std::vector<int32_t>{});

    // The fourth part, found after the repair, handed to the Professor.
    enterAt(kGarden, 13);
    holdParts(4);
    for (unsigned k = 0; k < 3; ++k) savedata::setBit(savedata::sav.pickupUsed, kFirstPart + k);
    const drune::types::Vec2i p = scripts::steps::playerCentre();
    ASSERT_NE(systems::actors::createImpl(links::astronomerKind(), {(p.x + 80) * 256, p.y * 256}, 0), nullptr);
    EXPECT_EQ(run("runTalkToAstronomer"), (std::vector<int32_t>{1034, 1035}));
    for (unsigned k = 0; k < 4; ++k) {
        EXPECT_TRUE(scripts::steps::hasPickup(kFirstPart + k)) << k;
        EXPECT_TRUE(partHandedOver(kFirstPart + k)) << k;
    }
    EXPECT_EQ(run("runTalkToAstronomer"), std::vector<int32_t>{1042});
    EXPECT_EQ(inputLock(), 0);
}

// Each line waits with its speaker in view, the upper third of him over the
// dialogue box: the Professor left on the gates' floor, high over the hero
// who has lost the jetpack; his projection beside the hero at the last
// altar's exit, whatever the parts held; Clunkee in his workshop over the
// entrance as he takes the parts, and the Professor up from the basement
// before the hero after the repair. That Professor stays to take a part
// found later, and turns back as he was.
TEST_F(Outpost, EachSpeakerIsInViewOverTheBoxAsHisLineWaits) {
    namespace cs = systems::cutscene;
    namespace cam = drune::systems::camera;
    using drune::types::Vec2i;
    struct Case {
        const char* what;
        int32_t level;
        uint8_t stage;
        uint16_t flags;
        int parts;
        Vec2i hero;              // his centre's x, his feet's y
        bool professorLeftHigh;  // the Professor where the gates' talk left him
        const char* starter;
        std::vector<int32_t> lines;
    };
    const Case cases[] = {
        {"the jetpack lost", kBasement, 9, 1u << 0, 1, {1064, 1264}, true, "runOutpostWowNoJetpack", {1009}},
        {"the last altar with a part", kBasement, 10, 0, 1, {1309, 1536}, false, "runOutpostAltarExit",
         {1023, 1028, 1029}},
        {"the last altar with three parts", kBasement, 10, 0, 3, {1309, 1536}, false, "runOutpostAltarExit",
         {1023, 1024, 1025, 1026}},
        {"the repair", kObservatory, 11, 1u << 2, 3, {800, 1056}, false, "runOutpostBackInside",
         {1036, 1037, 1038, 1039, 1040, 1041}},
    };
    constexpr int kBoxTop = 124;  // the box's seven rows of tiles at the screen's foot
    auto speakerOf = [](uint8_t avatar) -> const drune::types::Body* {
        const systems::actors::ActorImpl* kind = avatar == op::detail::kProfessor ? links::astronomerKind()
                                                 : avatar == op::detail::kClunkee ? links::mechanicKind()
                                                                                  : nullptr;
        if (!kind) return &player::state.body;
        const Actor* a = scripts::steps::nearestOfKind(kind, scripts::steps::playerCentre());
        return a ? &a->body : nullptr;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        enterAt(c.level, c.stage, c.flags);
        holdParts(c.parts);
        if (c.level == kBasement) completePlanet();
        if (c.stage == 9) player::setState(player::psNoJet);
        if (c.professorLeftHigh) {
            ASSERT_NE(links::createAstronomer({880, 1104}), nullptr);
        }
        // Put down there, his centre and the view with him, as if he had
        // walked in.
        scripts::steps::placePlayer(c.hero.x, c.hero.y);
        player::state.center = {c.hero.x, c.hero.y - (player::state.body.h >> 1)};
        scripts::steps::cameraResetToPlayer();
        // The trigger he stands in may start the script first.
        for (int n = 0; n < 10 && !scriptRunning(); ++n) frame();
        if (!scriptRunning()) start(c.starter);
        std::vector<int32_t> lines, shown;
        for (int n = 0; n < 9000 && scriptRunning(); ++n) {
            if (!(cs::bools & cs::cbWaitingForAdvance) || revealing()) {
                frame();
                continue;
            }
            const Line& line = said.back();
            lines.push_back(line.text);
            const drune::types::Body* b = speakerOf(line.avatar);
            const int x = b ? (b->x >> 8) - cam::cameraOffset.x : 0, y = b ? (b->y >> 8) - cam::cameraOffset.y : 0;
            if (!b)
                ADD_FAILURE() << "line " << line.text << ": no actor of its speaker's kind, the view at "
                              << cam::cameraOffset.x << "," << cam::cameraOffset.y;
            else if (y < kBoxTop && y + b->h / 3 >= 0 && x < 320 && x + b->w > 0)
                shown.push_back(line.text);
            else
                ADD_FAILURE() << "line " << line.text << ": its speaker's body at " << (b->x >> 8) << "," << (b->y >> 8)
                              << ", on the screen at " << x << "," << y << ", the view at " << cam::cameraOffset.x
                              << "," << cam::cameraOffset.y;
            confirm();
        }
        ASSERT_FALSE(scriptRunning());
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(shown, c.lines);
        EXPECT_EQ(inputLock(), 0);
    }

    // The Professor who stood before the hero after the repair takes the
    // fourth part, and turns back to face the hall.
    Actor* prof = firstOfKind(links::astronomerKind());
    ASSERT_NE(prof, nullptr);
    holdParts(4);
    EXPECT_EQ(run("runTalkToAstronomer"), (std::vector<int32_t>{1034, 1035}));
    EXPECT_TRUE(partHandedOver(kFirstPart + 3));
    EXPECT_FALSE(actors::npcs::astronomerOf(prof).walk.wantsLeft);
}

// ---- the tentacle core at the top of the basement

namespace {

namespace cam = drune::systems::camera;
namespace fader = drune::systems::fader;
namespace bar = systems::bosshealthbar;

bool bossBeaten() { return (savedata::sav.outpostFlags >> 4 & 1) != 0; }

}  // namespace

// The fight starts halfway up the camera's mix, with the bar by difficulty;
// the darkened background spares the hero's and the boss's palettes only
// while it lasts; a beaten boss starts nothing.
TEST_F(Outpost, TheTentacoreFightStartsHalfwayUpTheMixWithItsBarByDifficulty) {
    for (const uint8_t difficulty : {0, 1, 2}) {
        SCOPED_TRACE(int{difficulty});
        enterAt(kBasement, 13);
        savedata::opts.difficulty = difficulty;
        const uint64_t exclusionsBefore = fader::fadeExclusions;
        start("runOutpostTentacoreStart");
        int n = 0, excludedFrames = 0;
        cam::Vec2i mixAtRelease{-1, -1};
        for (; n < 3000 && scriptRunning(); ++n) {
            if (mixAtRelease.x < 0 && inputLock() == 0) mixAtRelease = cam::customMix;
            excludedFrames += fader::fadeExclusions != exclusionsBefore ? 1 : 0;
            if (systems::cutscene::bools & systems::cutscene::cbWaitingForAdvance && !revealing())
                confirm();
            else
                frame();
        }
        ASSERT_FALSE(scriptRunning());
        EXPECT_EQ(said.size(), 1u);
        EXPECT_EQ(said.empty() ? 0 : said[0].text, 1074);
        EXPECT_EQ(mixAtRelease, (cam::Vec2i{64, 32}));
        EXPECT_EQ(cam::customMix, (cam::Vec2i{128, 64}));
        EXPECT_GT(excludedFrames, 200);
        EXPECT_EQ(fader::fadeExclusions, exclusionsBefore);
        EXPECT_EQ(bar::state.bossHealthbarSys->bars[0].maximum, difficulty == 0 ? 24 : 38);
        EXPECT_EQ(bar::state.bossHealthbarSys->targetY, bar::kShownY);

        namespace tc = actors::tentacore;
        EXPECT_EQ(tc::state.arenaTopLeft, (drune::types::Vec2i{1408, 48}));
        EXPECT_EQ(tc::state.arenaBottomRight, (drune::types::Vec2i{1680, 176}));
        EXPECT_EQ(tc::state.tentacoreOnDeathCallback, &op::outpostOnTentacoreDeath);
        EXPECT_EQ(cam::cameraBounds, (cam::Bounds{1346, 0, 1742, 0}));
        Actor* boss = firstOfKind(links::tentacoreKind());
        ASSERT_NE(boss, nullptr);
        EXPECT_TRUE(tc::inTentacoreFight());  // started
        EXPECT_EQ(tc::tentacoreView(boss).health, difficulty == 0 ? 144 : 228);
    }
    savedata::opts.difficulty = 1;

    enterAt(kBasement, 13, 1u << 4);
    start("runOutpostTentacoreStart");
    EXPECT_FALSE(scriptRunning());
    EXPECT_EQ(firstOfKind(links::tentacoreKind()), nullptr);
}

// The core's start lies across the arena floor and fires again whenever the
// hero steps back onto it. Played with the keys: into the den, the intro,
// then in the fight left off the trigger (x 1415) and back over it, which
// starts nothing: no second intro with the keys taken, no second core.
TEST_F(Outpost, WalkingBackOverTheCoresStartInTheFightStartsNothing) {
    enterAt(kBasement, 13);
    scripts::steps::placePlayer(1420, 176);
    auto x = [] { return player::state.center.x; };
    auto cores = [] {
        int n = 0;
        for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
            n += a->impl == links::tentacoreKind() ? 1 : 0;
        return n;
    };
    ASSERT_TRUE(holdKeys(gameinput::gkRight, [] { return scriptRunning(); }, 120)) << "no start at " << x();
    ASSERT_TRUE(settleScripts());
    EXPECT_EQ(ids(), std::vector<int32_t>{1074});
    ASSERT_TRUE(actors::tentacore::inTentacoreFight());
    said.clear();

    ASSERT_TRUE(holdKeys(gameinput::gkLeft, [&] { return x() <= 1415; }, 300)) << "stuck at " << x();
    int locked = 0;
    const bool crossed = holdKeys(gameinput::gkRight, [&] {
        locked += inputLock() > 0 ? 1 : 0;
        return x() >= 1520;
    }, 300);
    for (int n = 0; n < 120; ++n) {
        locked += inputLock() > 0 ? 1 : 0;
        frame();
    }
    EXPECT_TRUE(crossed) << "held at " << x();
    EXPECT_EQ(locked, 0) << "the intro again, the keys taken";
    EXPECT_TRUE(said.empty());
    EXPECT_EQ(cores(), 1);
    EXPECT_TRUE(actors::tentacore::inTentacoreFight());
}

// Its death: the burst with the whites softer and no flash where the
// options forbid flashing; the boss is gone, the dry ground crumbles, the
// bar goes; beaten only at the very end, so leaving the level before that
// leaves it unbeaten.
TEST_F(Outpost, TheTentacoreBurstsAndCountsAsBeatenOnlyAtTheEnd) {
    constexpr uint16_t kWhite = 32767, kSoftWhite = 32763;
    for (const bool flashing : {true, false}) {
        SCOPED_TRACE(flashing);
        enterAt(kBasement, 13);
        savedata::opts.flashing = flashing;
        ASSERT_NE(links::createTentacore({1564, 100}), nullptr);
        bar::show(38);
        actors::dryground::forceCrumble = 0;
        op::outpostOnTentacoreDeath();
        std::set<uint16_t> whites;
        bool flashed = false, beatenEarly = false;
        for (int n = 0; n < 3000 && scriptRunning(); ++n) {
            if (fader::fadeValue > 0) whites.insert(fader::fadeColor);
            flashed = flashed || cam::isFlashing;
            beatenEarly = beatenEarly || bossBeaten();
            frame();
        }
        ASSERT_FALSE(scriptRunning());
        EXPECT_FALSE(beatenEarly);
        EXPECT_TRUE(bossBeaten());
        EXPECT_EQ(whites, std::set<uint16_t>{flashing ? kWhite : kSoftWhite});
        EXPECT_EQ(flashed, flashing);
        EXPECT_EQ(firstOfKind(links::tentacoreKind()), nullptr);
        EXPECT_EQ(actors::dryground::forceCrumble, 1);
        EXPECT_EQ(bar::state.bossHealthbarSys->targetY, bar::kHiddenY);
        EXPECT_EQ(cam::customMix, (cam::Vec2i{0, 0}));
        EXPECT_EQ(player::state.camCenterDisplacement, (drune::types::Vec2f{0, 0}));
        EXPECT_EQ(storefront(), std::vector<std::string>{"ACH_BOSS_SLIMER"});
    }
    savedata::opts.flashing = true;

    // Gone from the level halfway through the burst: still unbeaten, and
    // the fight starts again on the way back in.
    enterAt(kBasement, 13);
    start("runOutpostTentacoreEnd");
    for (int n = 0; n < 300; ++n) frame();
    ASSERT_TRUE(scriptRunning());
    enterAt(kBasement, 13);
    EXPECT_FALSE(bossBeaten());
    start("runOutpostTentacoreStart");
    EXPECT_TRUE(scriptRunning());
}

// The seven chunks for one place in the noise sequence: each chunk's
// picture takes the next value itself, so the chunks read every other one
// (6, 1, 3, 7, 6, 1, 3 from index 0).
TEST_F(Outpost, TheTentacoresChunksFlyByTheNoiseSequence) {
    namespace debris = systems::debris;
    enterAt(kBasement, 13);
    const drune::types::Vec2f c{1544 * 256, 100 * 256};
    struct Chunk {
        int32_t dx, dy;  // start from the centre, 24.8
        int16_t vx, vy;
    };
    const Chunk expected[] = {
        {570, -1024, 190, -768},  {1920, -256, 640, -512}, {-384, -256, -128, -512}, {-4032, 512, -1344, -256},
        {2880, 512, 960, -256},   {1920, 1280, 640, 0},    {-384, 1280, -128, 0},
    };
    const int64_t first = debris::debrisNext;
    for (int k = 0; k < 7; ++k) ASSERT_EQ(debris::debris[(first + k) % debris::kRingSize].life, 0) << k;
    drune::utils::noiseIndex8 = 0;
    op::detail::throwTentacoreChunks(c);
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE(k + 1);
        const debris::Debris& d = debris::debris[(first + k) % debris::kRingSize];
        EXPECT_EQ(d.graphic, 345);
        EXPECT_EQ(d.pos.x + d.size.x * 128, c.x + expected[k].dx);
        EXPECT_EQ(d.pos.y + d.size.y * 128, c.y + expected[k].dy);
        EXPECT_EQ(d.vel, (debris::Vec2s{expected[k].vx, expected[k].vy}));
    }
    EXPECT_EQ(drune::utils::noiseIndex8, 14);
}

// ---- Rivev's collection

namespace {

constexpr unsigned kFirstOrange = 38, kFirstCartridge = 35;

void holdOranges(int held, int handed) {
    for (int k = 0; k < held; ++k) savedata::setBit(savedata::sav.pickupHave, kFirstOrange + k);
    for (int k = 0; k < handed; ++k) savedata::setBit(savedata::sav.pickupUsed, kFirstOrange + k);
}
int orangesHandedOver() {
    int n = 0;
    for (unsigned k = kFirstOrange; k < kFirstOrange + 30; ++k) n += savedata::testBit(savedata::sav.pickupUsed, k);
    return n;
}

}  // namespace

// Her talk by the oranges held and handed over: what she says (with the
// counts), what she is handed and gives, once each; the Arabic forms of the
// counts; and the cartridges returned one at a time.
TEST_F(Outpost, RivevsTalkFollowsTheOrangesHeldAndHandedOver) {
    struct Case {
        const char* what;
        bool met;
        int held, handed;
        bool hasGift;  // pickup 99
        uint8_t language;
        std::vector<int32_t> lines;
        std::vector<std::string> counts;  // lines 1060, 1061 and 1072 as said, in order
        bool gift, lastGift;
    };
    const Case cases[] = {
        {"first talk", false, 3, 0, false, 0, {1053, 1054, 1055, 1056, 1057, 1058}, {}, false, false},
        {"first talk with 22", false, 22, 0, false, 0,
         {1053, 1054, 1055, 1056, 1057, 1058, 1059, 1063, 1064, 1065, 1066}, {}, true, false},
        {"nothing new", true, 5, 5, false, 0, {1058}, {}, false, false},
        {"the first orange", true, 1, 0, false, 0, {1062, 1061}, {"Still needed: 21. Do not\nkeep me waiting.\n"},
         false, false},
        {"21 held", true, 21, 20, false, 0, {1060, 1061},
         {"Oranges so far: 21.\nNoted.\n", "Still needed: 1. Do not\nkeep me waiting.\n"}, false, false},
        {"21 held, in Arabic", true, 21, 20, false, kArabic, {1060, 2673}, {}, false, false},
        {"3 held, in Arabic", true, 3, 1, false, kArabic, {2694, 1061}, {}, false, false},
        {"22 held", true, 22, 21, false, 0, {1063, 1064, 1065, 1066}, {}, true, false},
        {"25 after the gift", true, 25, 22, true, 0, {1065, 1066, 1071, 1072},
         {"Oranges left to find: 5.\nI checked twice.\n"}, false, false},
        {"all 30 after the gift", true, 30, 22, true, 0, {1065, 1066, 1071, 1073}, {}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        enterAt(kGarden, 13, c.met ? 1u << 7 : 0);
        savedata::opts.language = c.language;
        holdOranges(c.held, c.handed);
        if (c.hasGift) savedata::setBit(savedata::sav.pickupHave, 99);
        const drune::types::Vec2i p = scripts::steps::playerCentre();
        ASSERT_NE(systems::actors::createImpl(&actors::npcs::RivevImpl, {(p.x + 60) * 256, p.y * 256}, 0), nullptr);

        EXPECT_EQ(run("runTalkToRivev", 8000), c.lines);
        std::vector<std::string> counts;
        for (const Line& l : said)
            if (l.text == 1060 || l.text == 1061 || l.text == 1072) counts.push_back(l.formatted);
        if (c.language == 0) {
            EXPECT_EQ(counts, c.counts);
        }
        EXPECT_EQ(orangesHandedOver(), c.held >= 22 || c.met ? c.held : 0);
        EXPECT_EQ(scripts::steps::hasPickup(99), c.hasGift || c.gift);
        EXPECT_EQ(scripts::steps::hasPickup(73), c.lastGift);
        EXPECT_TRUE(savedata::testBit(savedata::sav.questDone, 187));
        EXPECT_TRUE(savedata::sav.outpostFlags >> 7 & 1);
        EXPECT_EQ(savedata::testBit(savedata::sav.questActive, 107), !c.met);
        EXPECT_EQ(savedata::testBit(savedata::sav.questDone, 102), c.gift);
        EXPECT_EQ(savedata::testBit(savedata::sav.questActive, 105), c.gift);
        EXPECT_EQ(inputLock(), 0);

        // Each gift comes once: the next talk has none.
        if (c.gift || c.lastGift) {
            run("runTalkToRivev", 8000);
            for (const Line& l : said) EXPECT_NE(l.text, c.gift ? 1063 : 1073);
        }
        savedata::opts.language = 0;
    }

    // The cartridges, one at a time: the card each time, the friend made
    // once, the quest done with the third; then she is content.
    enterAt(kGarden, 13, 1u << 7);
    holdOranges(22, 22);
    savedata::setBit(savedata::sav.pickupHave, 99);
    const drune::types::Vec2i p = scripts::steps::playerCentre();
    ASSERT_NE(systems::actors::createImpl(&actors::npcs::RivevImpl, {(p.x + 60) * 256, p.y * 256}, 0), nullptr);
    const uint8_t friends = savedata::sav.friendCount;
    const std::vector<int32_t> returns[] = {{1067, 1068, 1069}, {1067, 1068, 1069}, {1068, 1069}};
    for (unsigned k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        savedata::setBit(savedata::sav.pickupHave, kFirstCartridge + k);
        EXPECT_EQ(run("runTalkToRivev", 8000), returns[k]);
        EXPECT_TRUE(savedata::testBit(savedata::sav.pickupUsed, kFirstCartridge + k));
        EXPECT_TRUE(savedata::testBit(savedata::sav.friendBits, 63));
        EXPECT_EQ(savedata::sav.friendCount, friends + 1);
        EXPECT_EQ(savedata::testBit(savedata::sav.questDone, 106), k == 2);
        if (k < 2) {
            EXPECT_EQ(said[0].formatted, "Cartridges still missing: " + std::to_string(2 - k) + ".\nKeep looking.\n");
        }
    }
    EXPECT_EQ(run("runTalkToRivev"), std::vector<int32_t>{1070});
}
