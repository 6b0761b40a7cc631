// The level-view cutscenes in-process through the game's frame: what each
// show opens and in which order, each script from a direct start to the
// scene it switches to (its length, the camera's looks), the actors it drives
// when the level has them and the ending it skips to when not, the drill's
// flash colour, and the outpost's opening handing over to play.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "actors/davo/davo.h"
#include "actors/emote.h"
#include "actors/npcs/planck.h"
#include "drune/audio/songs.h"
#include "drune/scenes.h"
#include "drune/translations/translations.h"
#include "drune/systems/camera.h"
#include "drune/systems/fader.h"
#include "drune/systems/transition.h"
#include "booted_game_test.h"
#include "gameinput.h"
#include "korri/block.h"
#include "output/scenes/levelscenes.h"
#include "output/scenes/switches.h"
#include "output/scenes/template.h"
#include "savedata.h"
#include "scenes/levelview.h"
#include "scenes/levelview_links.h"
#include "systems/cutscene.h"
#include "systems/overlay/dialogue.h"
#include "systems/player.h"
#include "systems/playerinput.h"
#include "systems/spawnkinds.h"
#include "systems/world.h"
#include "utils.h"
#include "wendle/main.h"

namespace {

namespace lv = scenes::levelview;
namespace cam = drune::systems::camera;
namespace player = systems::player;
namespace actorsys = systems::actors;
using drune::scenes::SceneObj;
using drune::types::Vec2i;

constexpr int kEchelonCore = 7;  // where the story waits for the drill and the council
// Entity kinds of the levels.
constexpr int kSentryGun = 91, kDrillPuppet = 108, kDavo = 138;

class LevelView : public test::BootedGameTest {
protected:
    // One frame; player one's confirm (or another game key) held on the
    // keyboard when asked.
    void frame(bool confirmDown = false, int gameKey = -1) { BootedGameTest::frame(0, confirmDown, gameKey); }
    // Shows the scene as its switch does; its first frame has run.
    void enter(const SceneObj& scene) {
        output::scenes::tmpl::clearTrace();
        drune::scenes::setScene(&scene);
        frame();
        ASSERT_EQ(drune::scenes::currentScene, &scene);
    }
    // Frames until the scene changes (confirm pressed every other frame when
    // asked, for dialogue), at most `limit`; the count of frames run.
    int runToSceneChange(int limit, bool confirming = false) {
        const SceneObj* start = drune::scenes::currentScene;
        for (int n = 1; n <= limit; ++n) {
            frame(confirming && (n & 1));
            if (drune::scenes::currentScene != start) return n;
        }
        return -1;
    }
    static Vec2i lookTarget() { return {cam::secondaryFocus.x / 256, cam::secondaryFocus.y / 256}; }
    static std::vector<std::string> trace() {
        const auto& t = output::scenes::tmpl::state;
        return {t.trace, t.trace + t.traceCount};
    }
    static int count(const actorsys::ActorImpl* kind) {
        int n = 0;
        for (actorsys::Actor* a = actorsys::firstActor(); a; a = actorsys::nextActor(a)) n += a->impl == kind;
        return n;
    }
};

// Each show in the order of its scene's row: the map and the visual, the
// overlay, script and camera systems, the row's effect and prop systems, the
// camera's target, the actors, the spawner and its pass, the transition,
// then the script started once.
TEST_F(LevelView, EachShowOpensItsLevelInTheRowsOrder) {
    const std::vector<std::string> head = {
        "tmpl::setDisplay()", "openWorldSys(s.level, false)", "openAnimtileSys(s.level)",
        "tmpl::openTileEngine(s.level)"};
    const std::vector<std::string> early = {"s.visual()", "openOverlaySys()", "openCutsceneSys()", "openCameraSys()"};
    const std::vector<std::string> late = {"openOverlaySys()", "openCutsceneSys()", "openCameraSys()"};
    const std::vector<std::string> target = {"cam::setCameraTarget({s.target.x * 256, s.target.y * 256})",
                                             "cam::update()"};
    const std::vector<std::string> script = {
        "lcoro::init(systems::cutscene::currentScript, s.script, nullptr, kScriptStack)",
        "lcoro::resume(systems::cutscene::currentScript)"};
    auto join = [](std::initializer_list<std::vector<std::string>> parts) {
        std::vector<std::string> out;
        for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    struct Case {
        const SceneObj* scene;
        int32_t level;
        std::vector<std::string> steps;
        Vec2i focus;  // the camera's target, pixels
    };
    const Case cases[] = {
        {&lv::Cutscene_IG_Introducing_PP, 34,
         join({head, early,
               {"openBulletSys()", "openShipDustFxSys()", "openGunFxSys()", "openSplatFxSys()", "openDazeFxSys()",
                "openDustfxSys()", "openShardrockSys(0)", "openCaptureSys()", "openDebrisSys()", "openActorSys()",
                "openShardSys(s.level)", "openSpawnerSys(s.level)", "systems::spawners::fullUpdate()",
                "drune::systems::tileengine::populate()", "drune::audio::onChooseSong = nullptr",
                "drune::systems::visuals::visualCond = nullptr",
                "openTransitionSys(tr::transitionKind, false, nullptr)", "tmpl::setReturnToShipMode(2)"},
               script}),
         {-1, -1}},
        {&lv::BiggieDrillAppear, 8,
         join({head, early,
               {"openAltarSys()", "drune::systems::fader::fadeIn(kFadeInSpeed, false)", "openGunFxSys()",
                "openSplatFxSys()", "openDazeFxSys()", "openShipDustFxSys()", "openDustfxSys()", "openDebrisSys()"},
               target,
               {"openActorSys()", "openSpawnerSys(s.level)", "drune::systems::tileengine::populate()"}, script}),
         {560, 416}},
        {&lv::CouncilMeeting, 9,
         join({head, early,
               {"openAltarSys()", "drune::systems::fader::fadeIn(kFadeInSpeed, false)", "openGunFxSys()",
                "openSplatFxSys()", "openDazeFxSys()", "openShipDustFxSys()", "openDustfxSys()",
                "openBreakableSys()", "openObsidianSys()", "openDebrisSys()"},
               target,
               {"openActorSys()", "openShardSys(s.level)", "openSpawnerSys(s.level)",
                "drune::systems::tileengine::populate()"},
               script}),
         {896, 496}},
        {&lv::SentryGunWakesUp, 24,
         join({head, late,
               {"drune::systems::transition::openingFade(kFadeInSpeed, nullptr)", "openGunFxSys()",
                "openSplatFxSys()", "openDazeFxSys()", "openShipDustFxSys()", "openElevatorSys()",
                "openDustfxSys()", "openBreakableSys()", "openObsidianSys()", "openDebrisSys()"},
               target,
               {"openActorSys()", "openShardSys(s.level)", "openSpawnerSys(s.level)",
                "systems::spawners::fullUpdate()", "s.visual()", "drune::systems::tileengine::populate()",
                "tmpl::openDefaultTransition()"},
               script}),
         {1568, 902}},
        {&lv::DavoEatEnsis, 46,
         join({head, late,
               {"openAltarSys()", "drune::systems::transition::openingFade(kFadeInSpeed, nullptr)",
                "openGunFxSys()", "openSplatFxSys()", "openDazeFxSys()", "openShipDustFxSys()", "openDustfxSys()",
                "openBreakableSys()", "openObsidianSys()", "openDebrisSys()"},
               target,
               {"openActorSys()", "openShardSys(s.level)", "openSpawnerSys(s.level)",
                "systems::spawners::fullUpdate()", "s.visual()", "drune::systems::tileengine::populate()",
                "tmpl::openDefaultTransition()"},
               script}),
         {296, 824}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        restartModules();
        wendle::boot();
        frame();
        enter(*c.scene);
        EXPECT_EQ(trace(), c.steps);
        EXPECT_EQ(systems::world::state.currentLevelId, c.level);
        EXPECT_EQ(player::state.playerSys, nullptr) << "no player in a level-view scene";
        EXPECT_NE(systems::cutscene::cutsceneSys, nullptr);
        if (c.focus.x >= 0) {
            EXPECT_EQ(cam::primaryFocus.x, c.focus.x * 256);
            EXPECT_EQ(cam::primaryFocus.y, c.focus.y * 256);
        }
    }
    EXPECT_EQ(player::state.returnToShipMode, 0);
    restartModules();
    wendle::boot();
    frame();
    enter(lv::Cutscene_IG_Introducing_PP);
    EXPECT_EQ(player::state.returnToShipMode, 2);
}

// From a direct start each script runs to the scene it switches to: without
// the actors the levels do not have yet, each goes to its ending with one log
// line, and the frames its waits add up to.
TEST_F(LevelView, EachScriptRunsToItsSuccessorWithoutItsActors) {
    struct Look {
        int frame;  // after entering
        Vec2i at;   // the camera's look target, pixels
    };
    struct Case {
        const char* name;
        const SceneObj* scene;
        const SceneObj* next;
        int frames;  // to the scene change
        const char* log;
        std::vector<Look> looks;
    };
    // A wait of n frames resumes on the (n + 1)th; a scene requested in one
    // frame is shown in the next.
    const Case cases[] = {
        {"drill", &lv::BiggieDrillAppear, output::scenes::scenesByLevelId[kEchelonCore], 81 + 1,
         "BiggieDrillAppear: no laser drill puppet, skipping to the end.", {{1, {464, 112}}, {80, {464, 112}}}},
        {"sentry", &lv::SentryGunWakesUp, output::scenes::scenesByLevelId[29], 41 + 141 + 31 + 33 + 1,
         "SentryGunWakesUp: no sentry gun, skipping to the end.", {{40, {0, 0}}, {41, {352, 216}}}},
        {"davo", &lv::DavoEatEnsis, output::scenes::scenesByLevelId[48], 65 + 1,
         "DavoEatEnsis: no Davo, skipping to the end.", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartModules();
        wendle::boot();
        frame();
        lv::links::kinds.drillPuppet = nullptr;  // as in a level without the puppet
        lv::links::kinds.sentryGun = nullptr;    // or the gun
        lv::links::kinds.davo = nullptr;         // or the giant worm
        player::setSpawnPos({600, 500}, kEchelonCore, 1);
        host.clearLog();
        cam::secondaryFocus = {};
        enter(*c.scene);
        int n = 1;
        for (const Look& l : c.looks) {
            for (; n < l.frame; ++n) frame();
            EXPECT_EQ(lookTarget().x, l.at.x) << l.frame;
            EXPECT_EQ(lookTarget().y, l.at.y) << l.frame;
        }
        const int left = runToSceneChange(2000);
        ASSERT_GT(left, 0);
        EXPECT_EQ(n + left, c.frames);
        EXPECT_EQ(drune::scenes::currentScene, c.next);
        EXPECT_TRUE(host.logged(c.log));
    }
}

// The council's six lines, each closed by the player, with the camera's
// looks between them; then the fade, the travel to the scripted point and,
// in the new level, the shield up at once and the spawn mode reset.
TEST_F(LevelView, TheCouncilSpeaksItsSixLinesAndReturnsToTheStory) {
    player::setSpawnPos({600, 500}, kEchelonCore, 1);
    enter(lv::CouncilMeeting);
    for (int n = 1; n < 21; ++n) frame();
    EXPECT_EQ(lookTarget().x, 1008);
    EXPECT_EQ(lookTarget().y, 472);
    struct Line {
        Vec2i look;
        uint16_t text;
    };
    const Line lines[] = {
        {{1008, 472}, txtcouncil_itappearsthatthedogistougherthanhelooks},
        {{928, 456}, txtcouncil_ifhedefeatsthesovereigncorebeast},
        {{832, 472}, txtcouncil_wellhavenowaytoassistyourdyinghomeworld},
        {{880, 488}, txtplanck_norcementyourdominanceoverthissystem},
        {{832, 472}, txtcouncil_donotconcernyourselfwithcouncilbusiness},
        {{1008, 472}, txtcouncil_protectourdealbear},
    };
    for (int n = 21; n < 21 + 81; ++n) frame();
    for (const Line& l : lines) {
        SCOPED_TRACE(l.text);
        ASSERT_TRUE(systems::cutscene::bools & systems::cutscene::cbDialogueOpen);
        EXPECT_EQ(lookTarget().x, l.look.x);
        EXPECT_EQ(lookTarget().y, l.look.y);
        EXPECT_EQ(std::string(utils::commonTextBuffer), drune::translations::getText(l.text, 0));
        // The line stays until the player closes it.
        for (int n = 0; n < 200; ++n) frame();
        EXPECT_TRUE(systems::cutscene::bools & systems::cutscene::cbWaitingForAdvance);
        frame(true);  // skips nothing: the reveal is over
        frame();
    }
    // One frame of the last wait has passed.
    EXPECT_EQ(runToSceneChange(200), 20 + 65 + 1);
    EXPECT_FALSE(systems::cutscene::bools & systems::cutscene::cbDialogueOpen);
    EXPECT_EQ(drune::scenes::currentScene, output::scenes::scenesByLevelId[kEchelonCore]);
    EXPECT_EQ(drune::audio::songState.fadeTarget, 256);
    // The script goes on in the level's first frame: a new player's shield
    // would take 24 frames.
    EXPECT_EQ(player::state.shieldRegenTimer, 0) << "the shield is back at once";
    EXPECT_EQ(player::state.spawnMode, player::smLevelStart);
    EXPECT_EQ(systems::cutscene::currentScript.state, drune::lib::lcoro::csEnded);
}

// With the kinds in the levels (their entities' stand-ins until the kinds
// are built), the scripts drive them: the drill fades to white, or to black
// for players who turned flashing off; the sentry gun nearest to the point
// gets two exclamation bubbles; Davo's scene takes its full length.
TEST_F(LevelView, WithTheirActorsTheScriptsPlayInFull) {
    namespace links = lv::links;
    const auto& kinds = systems::spawnkinds::kindImpls;
    for (const uint8_t flashing : {1, 0}) {
        SCOPED_TRACE(flashing);
        restartModules();
        wendle::boot();
        frame();
        savedata::opts.flashing = flashing;
        links::kinds.drillPuppet = kinds[kDrillPuppet];
        player::setSpawnPos({600, 500}, kEchelonCore, 1);
        host.clearLog();
        enter(lv::BiggieDrillAppear);
        for (int n = 1; n < 81 + 41 + 121 + 51; ++n) frame();
        EXPECT_EQ(drune::systems::fader::fadeTarget, 256);
        EXPECT_EQ(drune::systems::fader::fadeColor, flashing ? 0x7FFF : 0);
        EXPECT_EQ(runToSceneChange(200), 65 + 1);
        EXPECT_FALSE(host.loggedContaining("skipping"));
        frame();
        EXPECT_EQ(count(&actors::npcs::PlanckImpl), 1) << "back in the arena, Planck lays out the plan";
    }

    restartModules();
    wendle::boot();
    frame();
    links::kinds.sentryGun = kinds[kSentryGun];
    host.clearLog();
    enter(lv::SentryGunWakesUp);
    EXPECT_EQ(count(kinds[kSentryGun]), 1) << "the gun near the camera's target";
    // The frames from the scene's first to the one that makes each bubble,
    // and where it is made: the gun nearest to (1408, 864) is the one there,
    // not the roof duct's.
    std::vector<std::pair<int, Vec2i>> bubbles;
    for (int n = 2; n <= 420 && drune::scenes::currentScene == &lv::SentryGunWakesUp; ++n) {
        frame();
        for (actorsys::Actor* a = actorsys::firstActor(); a; a = actorsys::nextActor(a))
            if (a->impl == &actors::emote::EmoteImpl && count(&actors::emote::EmoteImpl) > static_cast<int>(bubbles.size()))
                bubbles.push_back({n, {a->body.x / 256, a->body.y / 256}});
        if (drune::scenes::currentScene != &lv::SentryGunWakesUp) {
            EXPECT_EQ(n, 40 + 140 + 30 + 30 + 22 + 100 + 32 + 7 + 1);
        }
    }
    ASSERT_EQ(bubbles.size(), 2u);
    EXPECT_EQ(bubbles[0].first, 40 + 140 + 30 + 30 + 4);
    EXPECT_EQ(bubbles[0].second, (Vec2i{1418, 844}));
    EXPECT_EQ(bubbles[1].first, bubbles[0].first + 23);
    EXPECT_EQ(bubbles[1].second, (Vec2i{1398, 844}));
    EXPECT_EQ(drune::scenes::currentScene, output::scenes::scenesByLevelId[29]);
    EXPECT_FALSE(host.loggedContaining("skipping"));

    restartModules();
    wendle::boot();
    frame();
    links::kinds.davo = kinds[kDavo];
    host.clearLog();
    enter(lv::DavoEatEnsis);
    // The giant worm's head, in the scene's hands from its first frame.
    actorsys::Actor* head = nullptr;
    for (actorsys::Actor* a = actorsys::firstActor(); a; a = actorsys::nextActor(a))
        if (a->impl == &actors::davo::DavoImpl) head = a;
    ASSERT_NE(head, nullptr);
    const actors::davo::Davo& davo = actorsys::dataOf<actors::davo::Davo>(head);
    EXPECT_EQ(davo.scripted, 1);
    for (int n = 1; n < 22; ++n) frame();
    EXPECT_EQ(lookTarget().x, 296);
    EXPECT_EQ(lookTarget().y, 764);
    // Held at 804 px it opened its mouth, then closed it and rests there
    // until the bite sends it up past 770 px with its mouth open.
    constexpr int kBite = 20 + 160 + 29 + 20;
    int n = 22;
    for (; n < kBite - 5; ++n) frame();
    EXPECT_EQ(davo.state, actors::davo::dsResting);
    EXPECT_EQ(davo.pos.y, 804 * 256);
    EXPECT_EQ(davo.mouthFrame, 0);
    for (; n < kBite + 5; ++n) frame();
    EXPECT_EQ(davo.riseLimit, 770 * 256);
    int32_t highest = davo.pos.y;
    bool opened = false;
    for (; n < kBite + 60; ++n) {
        frame();
        highest = std::min(highest, davo.pos.y);
        opened = opened || davo.mouthFrame == 2;
    }
    EXPECT_LT(highest, 770 * 256);
    EXPECT_TRUE(opened);
    EXPECT_EQ(n + runToSceneChange(600), 20 + 160 + 29 + 20 + 120 + 64 + 6 + 1);
    EXPECT_FALSE(host.loggedContaining("skipping"));
}

// The outpost's opening: the sky battle as a subscene, back to the outpost,
// the crash, and play from the wreck, the player confirming each line once
// it is out: the player stands where the crashed hero lay, without jetpack
// and shield, the outpost stage is 1, input is free and the player walks;
// the scene is still the opening's.
TEST_F(LevelView, TheOutpostOpeningHandsOverToPlay) {
    nextSceneAfterIeObservatoryEst();
    frame();
    ASSERT_EQ(drune::scenes::currentScene, &lv::Cutscene_IG_Introducing_PP);
    bool sawBattle = false;
    int lines = 0;
    for (int n = 0; n < 4000 && systems::cutscene::currentScript.state != drune::lib::lcoro::csEnded; ++n) {
        const bool waiting = systems::cutscene::bools & systems::cutscene::cbWaitingForAdvance &&
                             !systems::overlay::dialogue::state.isRevealing;
        lines += waiting ? 1 : 0;
        frame(waiting);
        if (waiting) frame();
        sawBattle |= drune::scenes::status == drune::scenes::ssSubscene;
    }
    EXPECT_EQ(lines, 10);
    ASSERT_NE(player::state.playerSys, nullptr);
    EXPECT_TRUE(sawBattle);
    EXPECT_EQ(drune::scenes::currentScene, &lv::Cutscene_IG_Introducing_PP);
    EXPECT_EQ(savedata::sav.outpostStage, 1);
    EXPECT_EQ(player::getState(), player::psNoJetOrShield);
    EXPECT_EQ(player::state.spawnLevel, 34);
    EXPECT_EQ(player::state.returnToShipMode, 2);
    for (int k = 0; k < 40; ++k) frame();
    EXPECT_EQ(systems::playerinput::inputLock, 0);
    EXPECT_EQ(systems::cutscene::currentScript.state, drune::lib::lcoro::csEnded);
    EXPECT_TRUE(std::find(host.storefront.begin(), host.storefront.end(), "ACH_VISIT_OUTPOST") != host.storefront.end());
    const int32_t x = player::state.body.x;
    EXPECT_NEAR(x / 256 + player::kBodyWidth / 2, 1312 + 16, 16) << "by the wreck";
    for (int k = 0; k < 30; ++k) frame(false, gameinput::gkRight);
    EXPECT_GT(player::state.body.x, x + 10 * 256);
}

}  // namespace
