// The council's scripts in the booted game: the meeting in the chamber and
// the trapdoor that drops the hero to the artificial core, the fade after the
// fight, the true core's collapse (the friends counted, the fragment, the
// beams, the white-out), the crash landing at the picnic and the closing talk
// that ends the campaign; the opening's triggers at the outpost keep still
// while the final chapter is under way.
#include <gtest/gtest.h>

#include <vector>

#include "actors/decor/staticsprite.h"
#include "drune/systems/camera.h"
#include "drune/systems/fader.h"
#include "korri/graphics/gfxnames.h"
#include "korri/utils.h"
#include "scenes/cutscene_carnival.h"
#include "scenes/levelview.h"
#include "scripts/councilscripts.h"
#include "story_test.h"
#include "systems/beamburst.h"
#include "systems/debris.h"
#include "systems/world.h"
#include "toasts.h"
#include "wendle/main.h"

namespace {

namespace cs = scripts::councilscripts;
namespace actorsys = systems::actors;
namespace fader = drune::systems::fader;

constexpr int32_t kCouncilSavePoint = 123, kCouncilRooms = 127, kTrueCore = 214, kObservatory = 331;
constexpr int32_t kCouncilRoom = 9, kArtificialCore = 7, kTrueCoreLevel = 16, kObservatoryLevel = 33;
constexpr uint16_t kFinalChapter = 1u << 9, kCampaignDone = 1u << 10;
constexpr uint8_t kEndOfCampaignPickup = 121;

class Council : public test::StoryTest {
protected:
    static int32_t levelNow() { return systems::world::state.currentLevelId; }
    static bool trapdoorCellsEmpty() {
        for (int64_t cy = 35; cy <= 36; ++cy)
            for (int64_t cx = 56; cx <= 59; ++cx)
                if (systems::world::cellAt(cx, cy) != 0) return false;
        return true;
    }
    static std::vector<uint16_t> trapdoorAnims() {
        std::vector<uint16_t> out;
        for (actorsys::Actor* a = actorsys::firstActor(); a; a = actorsys::nextActor(a))
            if (a->impl == &actors::staticsprite::StaticSpriteImpl &&
                actors::staticsprite::graphicOf(a) == korri::graphics::gfxCouncilTrapdoor)
                out.push_back(actors::staticsprite::animOf(a));
        return out;
    }
    // The crash landing's scene, from the true core's end.
    void intoFinalChapter(const std::function<void()>& prepare = {}) {
        savedata::activeSavFileIndex = 0;
        savedata::reset(false);
        savedata::sav.outpostFlags |= kFinalChapter;
        if (prepare) prepare();
        drune::scenes::setScene(&scenes::levelview::Cutscene_IG_Outpost_Final);
        frame();
    }
};

// The meeting: the council's lines and Planck's, the stage raised only from
// 0, the trapdoor opened under the hero, who falls to the artificial core
// with the input his again there.
TEST_F(Council, TheMeetingEndsWithTheHeroFallingThroughTheTrapdoor) {
    struct Case {
        uint8_t stageBefore, stageAfter;
    };
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{5, 5}}) {
        SCOPED_TRACE(int{c.stageBefore});
        enterLevelPoint(kCouncilSavePoint, [&c] { savedata::sav.coreStage = c.stageBefore; });
        ASSERT_EQ(levelNow(), kCouncilRoom);
        ASSERT_FALSE(trapdoorCellsEmpty());
        said.clear();
        start("runDeduverMeetsCouncil");
        EXPECT_EQ(savedata::sav.coreStage, c.stageAfter);
        confirmLines();
        EXPECT_EQ(ids(), range(2523, 2527));
        EXPECT_EQ(avatars(), (std::vector<uint8_t>{102, 102, 13, 102, 102}));
        EXPECT_EQ(trapdoorAnims(), (std::vector<uint16_t>{1105, 1105}));
        EXPECT_GT(systems::player::state.shieldRegenTimer, 0) << "the shield broken";
        EXPECT_GT(inputLock(), 0) << "the fall keeps the input locked";
        ASSERT_GE(framesUntil([] { return levelNow() == kArtificialCore && systems::player::state.playerSys; }, 600),
                  0);
        EXPECT_EQ(inputLock(), 0) << "the artificial core's input opens free";
    }
}

// The trapdoor shown open on entering only once the story opened it.
TEST_F(Council, TheTrapdoorIsOpenOnlyOnceTheStoryOpenedIt) {
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open);
        enterLevelPoint(kCouncilRooms, [open] {
            if (open) savedata::sav.echelonFlags |= 1u << 13;
        });
        scripts::steps::placePlayer(928, 560);
        ASSERT_GE(framesUntil([] { return trapdoorAnims().size() == 2; }, 60), 0) << "the leaves in view";
        start("runMaybeOpenCouncilTrapdoor");
        EXPECT_EQ(trapdoorCellsEmpty(), open);
        EXPECT_EQ(trapdoorAnims(), open ? (std::vector<uint16_t>{1105, 1105}) : (std::vector<uint16_t>{0, 0}));
    }
}

// The fight's fade: the true core, the stage raised to 4 but never lowered.
TEST_F(Council, TheFightsFadeLeadsToTheTrueCore) {
    for (const uint8_t before : {uint8_t{1}, uint8_t{4}, uint8_t{6}}) {
        SCOPED_TRACE(int{before});
        enterLevelPoint(kCouncilSavePoint, [before] { savedata::sav.coreStage = before; });
        start("runCouncilFightFadeOut");
        ASSERT_GE(framesUntil([] { return levelNow() == kTrueCoreLevel; }, 400), 0);
        EXPECT_EQ(savedata::sav.coreStage, std::max<uint8_t>(before, 4));
    }
}

// Each blast throws the same sixteen pieces after the same seed, along a row
// 120 pixels above the view's centre, 20 pixels apart.
TEST_F(Council, TheCollapsesDebrisIsTheSameOnEveryRun) {
    enterLevelPoint(kCouncilSavePoint);
    namespace db = systems::debris;
    auto blast = [] {
        for (db::Debris& d : db::debris) d = {};
        db::debrisNext = 0;
        korri::utils::prngState = 111111113;
        cs::bigBoom(false, true);
        std::vector<db::Debris> pieces(std::begin(db::debris), std::begin(db::debris) + 16);
        for (db::Debris& d : pieces) d = {.life = d.life, .graphic = d.graphic, .vel = d.vel, .pos = d.pos};
        return pieces;
    };
    const std::vector<db::Debris> first = blast();
    EXPECT_EQ(blast(), first);
    const drune::types::Vec2i centre = drune::systems::camera::cameraCenter;
    bool large = false, small = false;
    for (int k = 0; k < 16; ++k) {
        EXPECT_NE(first[k].life, 0) << k;
        EXPECT_EQ(first[k].vel.x >= -512 && first[k].vel.x <= 512, true) << k;
        EXPECT_EQ(first[k].vel.y >= -768 && first[k].vel.y <= 256, true) << k;
        (first[k].graphic == first[0].graphic ? large : small) = true;
    }
    EXPECT_TRUE(large && small) << "both kinds of piece";
    EXPECT_NEAR(first[0].pos.x, (centre.x - 148) * 256, 16 * 256);
    EXPECT_NEAR(first[15].pos.x - first[0].pos.x, 15 * 20 * 256, 256);
    EXPECT_LT(first[0].pos.y, (centre.y - 100) * 256);
}

// The pink flash only where flashing is allowed; the copier is put back.
TEST_F(Council, TheFlashHonoursTheFlashingOption) {
    for (const bool flashing : {true, false}) {
        SCOPED_TRACE(flashing);
        enterLevelPoint(kCouncilSavePoint);
        savedata::opts.flashing = flashing;
        void (*const before)() = customPaletteCopier;
        systems::cutscene::startScript([](drune::lib::lcoro::Coro&) { cs::flash(); });
        EXPECT_EQ(customPaletteCopier == fader::flushPalsPink2, flashing);
        EXPECT_GE(framesUntil([] { return !scriptRunning(); }, 20), 0);
        EXPECT_EQ(customPaletteCopier, before);
    }
}

// The collapse in full: the friends counted in the line, Planck's four
// more lines for all 67 friends, the white-out (softer without flashing),
// the final chapter under way and its first scene.
TEST_F(Council, TheTrueCoreCollapsesIntoTheFinalChapter) {
    struct Case {
        uint8_t friends;
        bool flashing;
        Ids lines;
        uint16_t fade;
    };
    const Case cases[] = {
        {66, true, join({range(2578, 2581)}), 0x7FFF},
        {67, false, join({range(2578, 2581), range(2582, 2585)}), 0x7FFB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.friends});
        said.clear();
        enterLevelPoint(kTrueCore, [&c] {
            savedata::sav.friendCount = c.friends;
            savedata::sav.outpostStage = 14;
            savedata::sav.chargeShotMode = 2;
            savedata::opts.flashing = c.flashing;
        });
        start("runCouncilEnding");
        uint16_t fadeColour = 0;
        bool beams = false;
        confirmLines(9000, [&] {
            if (fader::fadeTarget == 256 && fader::fadeColor != 0) fadeColour = fader::fadeColor;
            beams = beams || systems::beamburst::beamburstSys != nullptr;
        });
        EXPECT_EQ(ids(), c.lines);
        ASSERT_GE(said.size(), 2u);
        EXPECT_NE(said[1].formatted.find(std::to_string(c.friends)), std::string::npos) << said[1].formatted;
        EXPECT_EQ(said[1].avatar, 13);
        EXPECT_TRUE(beams);
        EXPECT_EQ(fadeColour, c.fade);
        EXPECT_EQ(savedata::sav.chargeShotMode, 0);
        EXPECT_EQ(savedata::sav.outpostStage, 0);
        EXPECT_TRUE(savedata::sav.outpostFlags & kFinalChapter);
        EXPECT_EQ(storefront(), std::vector<std::string>{"ACH_BOSS_COUNCIL"});
        EXPECT_GE(framesUntil([] { return drune::scenes::currentScene == &scenes::levelview::Cutscene_IG_Outpost_Final; },
                              10),
                  0);
    }
}

// The crash at the picnic: the professor's lines around the hero's, then
// the observatory.
TEST_F(Council, TheFinalChapterCrashLandsAtThePicnic) {
    intoFinalChapter();
    ASSERT_GE(framesUntil([] { return scriptRunning(); }, 120), 0);
    confirmLines(6000);
    EXPECT_EQ(ids(), join({{2586, 981, 2587, 2588}, range(2589, 2590)}));
    EXPECT_EQ(avatars(), (std::vector<uint8_t>{33, 33, 33, 2, 33, 33}));
    ASSERT_GE(framesUntil([] { return levelNow() == kObservatoryLevel && systems::player::state.playerSys; }, 400), 0);
    EXPECT_EQ(inputLock(), 0);
}

// The closing talk ends the campaign: the story state, the ability set, the
// shards of the core beast's fall, pickup 121 used (added once), the save,
// the credits; the achievement and stat only in the main campaign. Credits
// the folder does not take are told (a toast, which the title shows).
TEST_F(Council, TheClosingTalkEndsTheCampaign) {
    struct Case {
        const char* what;
        int file;
        uint32_t keptShards;
        bool holdsPickup;
        std::vector<std::string> storefront;
        bool creditsRefused = false;  // the folder takes no options
    };
    const Case cases[] = {
        {"main campaign, rich", 0, 12345, false, {"ACH_PROGRESS_SHARDSFORACCESSCARD", "STA_CURRENTSHARDS=12345"}},
        {"main campaign, poorer", 1, 9999, true, {"STA_CURRENTSHARDS=9999"}},
        {"another mode", 3, 12345, false, {}},
        {"the credits not saved", 2, 100, false, {"STA_CURRENTSHARDS=100"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.failWrite.clear();
        if (c.creditsRefused) host.failWrite.insert("options.ini");
        enterLevelPoint(kObservatory, [&c] {
            savedata::sav.shards = 777;
            savedata::sav.confiscatedShards = c.keptShards;
            if (c.holdsPickup) savedata::setBit(savedata::sav.pickupHave, kEndOfCampaignPickup);
        });
        settleScripts();
        savedata::activeSavFileIndex = c.file;
        savedata::sav.outpostFlags |= kFinalChapter;
        savedata::opts.creditsUnlocked[0] = 0;
        const size_t writes = host.writes.size();
        EXPECT_EQ(run("runOutpostFinal_Inside"),
                  join({{2591, 2592, 2593}, range(2594, 2599), {2600, 2601, 2602, 2603, 2604, 2605, 2606}}));
        EXPECT_EQ(savedata::sav.outpostStage, 14);
        EXPECT_EQ(savedata::sav.outpostFlags & (kFinalChapter | kCampaignDone), kCampaignDone);
        EXPECT_EQ(savedata::sav.shards, c.keptShards);
        EXPECT_EQ(savedata::sav.savePoint, 236);
        EXPECT_EQ(systems::player::getState(), 0);
        EXPECT_TRUE(savedata::testBit(savedata::sav.pickupHave, kEndOfCampaignPickup));
        EXPECT_TRUE(savedata::testBit(savedata::sav.pickupUsed, kEndOfCampaignPickup));
        std::vector<std::string> sent;
        for (const std::string& s : storefront())
            if (s.rfind("ACH_PROGRESS", 0) == 0 || s.rfind("STA_CURRENTSHARDS", 0) == 0) sent.push_back(s);
        EXPECT_EQ(sent, c.storefront);
        EXPECT_GT(host.writes.size(), writes) << "saved";
        EXPECT_EQ(savedata::opts.creditsUnlocked[0], 1);
        std::vector<std::string> told;
        for (int64_t i = 0; i < toasts::toastQueue.count; ++i) {
            const toasts::Toast& t = toasts::toastQueue.entries[(toasts::toastQueue.read + i) % toasts::kQueueSize];
            if (t.lasting) told.emplace_back(t.text);
        }
        EXPECT_EQ(told, c.creditsRefused ? std::vector<std::string>{"Settings not saved."} : std::vector<std::string>{});
        EXPECT_GE(framesUntil([] { return drune::scenes::currentScene == &scenes::cutscene_carnival::Cutscene_Carnival; },
                              10),
                  0);
    }
}

// Without the core's fall behind it the closing talk does nothing at all,
// and while the final chapter is under way (stage 0 again) the opening's
// triggers keep still.
TEST_F(Council, TheOpeningKeepsStillWhileTheFinalChapterIsUnderWay) {
    enterLevelPoint(kObservatory);
    settleScripts();
    EXPECT_EQ(run("runOutpostFinal_Inside"), Ids{});
    EXPECT_EQ(savedata::sav.outpostFlags & kCampaignDone, 0);

    savedata::sav.outpostStage = 0;
    savedata::sav.outpostFlags |= kFinalChapter;
    for (const char* starter : {"runOutpostEnterObservatory", "runOutpostAstronomerEnterBasement",
                                "runOutpostBasementJet", "runOutpostSeeEnsis", "runOutpostLostJetpack",
                                "runOutpostAltarExit", "runOutpostBackInside", "runOutpostPressedBasementButton2"}) {
        SCOPED_TRACE(starter);
        EXPECT_EQ(run(starter), Ids{});
        EXPECT_EQ(savedata::sav.outpostStage, 0);
    }
}

}  // namespace
