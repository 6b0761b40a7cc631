/*
 * Checks the list of game modules and the initialisers behind it. One test looks at the order and
 * the ids of the list. The other boots the game, runs a few frames, disturbs module after module
 * by assignment or by calling its functions, and then has modules::runAll put them all back.
 * Modules that offer atDefaults are asked twice, before runAll, when the answer must be no, and
 * after it, when it must be yes. A module that gains a declared state therefore needs a
 * disturbance of its own here.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "accolades.h"
#include "actors/biggie/biggie.h"
#include "actors/laserdrillboss/laserdrillboss.h"
#include "actors/tentacore/tentacore.h"
#include "actors/tentacore_chaser/chaser.h"
#include "actors/ostrovanboss/coordinator.h"
#include "actors/bolly/bolly.h"
#include "actors/davo/davo.h"
#include "actors/davo/wurminnards.h"
#include "actors/council/council.h"
#include "actors/huntdowngang/gang.h"
#include "actors/shard/shard.h"
#include "actors/shadebeam.h"
#include "actors/splash.h"
#include "drune/objs.h"
#include "drune/systems/animtiles.h"
#include "drune/systems/camera.h"
#include "drune/systems/circularwindow.h"
#include "drune/systems/sprites.h"
#include "drune/systems/tileengine.h"
#include "drune/systems/transition.h"
#include "game_test.h"
#include "korri/modules.h"
#include "missions.h"
#include "output/scenes/switches.h"
#include "scenes/cutscene_ie_observatory_est.h"
#include "scenes/cutscene_ie_planet_est.h"
#include "scenes/langselect.h"
#include "scenes/levelview_links.h"
#include "scenes/navigator.h"
#include "scripts/rudodirscripts.h"
#include "scripts/echelonresidentialscripts.h"
#include "scripts/multiplayerscripts.h"
#include "scripts/outpostscripts.h"
#include "scripts/questlinks.h"
#include "scenes/prison_day.h"
#include "scripts/croxcoscripts.h"
#include "scripts/lunarpenscripts.h"
#include "scripts/resonarionscripts.h"
#include "scripts/rumblyjunglescripts.h"
#include "scripts/totummyscripts.h"
#include "scripts/zanduniascripts.h"
#include "scripts/wytchbergscripts.h"
#include "scripts/xenolithscripts.h"
#include "scripts/biggiescripts.h"
#include "scripts/zootelscripts.h"
#include "scripts/trainstationscripts.h"
#include "scenes/newtitle.h"
#include "actors/air/updraught.h"
#include "actors/crates.h"
#include "actors/robots/prisonbot.h"
#include "actors/robots/sentrygun.h"
#include "actors/mech/breakable.h"
#include "actors/mech/bridge.h"
#include "actors/mech/dryground.h"
#include "actors/mech/trapdoor.h"
#include "actors/npcs/councilnpc.h"
#include "actors/npcs/partyhat.h"
#include "actors/npcs/roster.h"
#include "actors/npcs/zookeeper.h"
#include "actors/zootel/zoo_ensis.h"
#include "actors/npcs/astronomer.h"
#include "actors/npcs/aelia.h"
#include "actors/npcs/alby.h"
#include "actors/npcs/caspencactus.h"
#include "actors/npcs/rudodir.h"
#include "actors/npcs/storylooks.h"
#include "actors/npcs/vorore.h"
#include "actors/trigger.h"
#include "actors/playerrudodir.h"
#include "actors/elevators.h"
#include "actors/dabomb.h"
#include "actors/ship.h"
#include "actors/ship_links.h"
#include "actors/junkpile.h"
#include "actors/raft.h"
#include "actors/sawblade.h"
#include "actors/creatures/snapper.h"
#include "actors/creatures/xeno.h"
#include "actors/movingplatform.h"
#include "actors/spintrap.h"
#include "systems/biggiebossbearcoordinator.h"
#include "systems/overlay/missionspopup.h"
#include "actors/xraymachine.h"
#include "systems/leafriderecall.h"
#include "scripts/totummyscripts.h"
#include "output/levelprocs/links.h"
#include "systems/beamburst.h"
#include "systems/bosshealthbar.h"
#include "systems/dazefx.h"
#include "systems/croxcocorebeast.h"
#include "systems/lightningeffect.h"
#include "systems/mallcounting.h"
#include "systems/minigames/vegetablesamurai.h"
#include "systems/warehousecounting.h"
#include "gameinput.h"
#include "scenes/cutscene_carnival.h"
#include "scenes/cutscene_fmv.h"
#include "scenes/cutscene_ie_crashing.h"
#include "scenes/cutscene_ie_cropship_landing.h"
#include "scenes/cutscene_ie_croxattack.h"
#include "scenes/cutscene_ie_maxcliff.h"
#include "scenes/cutscene_ie_following.h"
#include "scenes/cutscene_ie_noproblems.h"
#include "scenes/cutscene_ie_problems.h"
#include "scenes/debug.h"
#include "scenes/frontend_links.h"
#include "scenes/licenses.h"
#include "scenes/pda/app_scorecards.h"
#include "scenes/pda/app_settings.h"
#include "systems/overlay/scorecard.h"
#include "systems/overlay/mppausepopup.h"
#include "scenes/test_bg8.h"
#include "scenes/fixingsparks.h"
#include "minigames/general/realtime_timer.h"
#include "minigames/general/score_label.h"
#include "minigames/fishinggame/fishing_constants.h"
#include "minigames/fishinggame/fishing_fish.h"
#include "minigames/fishinggame/fishing_fx.h"
#include "minigames/fishinggame/fishing_music.h"
#include "minigames/fishinggame/fishing_progress_label.h"
#include "minigames/fishinggame/fishing_tooltips.h"
#include "minigames/dozidozivo/borders.h"
#include "minigames/dozidozivo/dozidozivo_entities.h"
#include "minigames/dozidozivo/dozidozivo_shards.h"
#include "minigames/dozidozivo/mode7.h"
#include "minigames/dozidozivo/sky.h"
#include "minigames/rhythmgame/note.h"
#include "scenes/rhythm_game.h"
#include "systems/visuals/vis_fishing.h"
#include "scenes/burger_game.h"
#include "scenes/lilac_force_game.h"
#include "scenes/lilac_force_title.h"
#include "minigames/burgergame/burger_food.h"
#include "scenes/rudodirresults.h"
#include "scenes/mpmissionresults.h"
#include "scenes/savefolderinuse.h"
#include "scenes/storykeptaside.h"
#include "scenes/unlockgbp.h"
#include "scenes/pda/pda.h"
#include "actors/bullet.h"
#include "actors/chargeshot.h"
#include "actors/dodarov.h"
#include "systems/actors.h"
#include "systems/barkfx.h"
#include "systems/confetti.h"
#include "systems/debris.h"
#include "systems/gunfx.h"
#include "systems/sprite_glitcher.h"
#include "systems/cutscene.h"
#include "systems/player.h"
#include "systems/spawner_links.h"
#include "systems/spawners.h"
#include "systems/fmv.h"
#include "output/scenes/level_hooks.h"
#include "output/scenes/switch_links.h"
#include "output/scenes/template.h"
#include "systems/frogapplecounter.h"
#include "systems/overlay/overlaycommon.h"
#include "systems/overlay/popupfront.h"
#include "systems/overlay/pausepopup.h"
#include "systems/player/scripted.h"
#include "actors/door.h"
#include "actors/pickup.h"
#include "systems/overlay/itempopup.h"
#include "systems/overlay/itempopup_links.h"
#include "scenes/pda/app_mediaplayer.h"
#include "scenes/pda/app_roommap.h"
#include "scenes/pda/app_tasks.h"
#include "scenes/pda/app_minesweeper.h"
#include "actors/multiplayer/dropdoor.h"
#include "actors/multiplayer/maltars.h"
#include "actors/multiplayer/mplayer_links.h"
#include "actors/prop_links.h"
#include "systems/offscreenindicators.h"
#include "systems/resultstransition.h"
#include "actors/deathraytools.h"
#include "actors/obsidian/obsidian.h"
#include "actors/shardrock/shardrock.h"
#include "actors/slideblock/slideblock.h"
#include "actors/robots/robots.h"
#include "systems/capture.h"
#include "systems/playerinput.h"
#include "systems/overlay.h"
#include "systems/overlay_links.h"
#include "systems/playerpalettes.h"
#include "systems/radialmenu.h"
#include "systems/dustfx.h"
#include "systems/bubblefx.h"
#include "systems/camerapreupdate.h"
#include "systems/shipdustfx.h"
#include "systems/explosions.h"
#include "systems/splatfx.h"
#include "systems/totummy.h"
#include "systems/totummybells.h"
#include "actors/temple/fire.h"
#include "actors/jungle/earthquakes.h"
#include "systems/lunarmine.h"
#include "scripts/steps.h"
#include "systems/world.h"
#include "actors/temple/totummydoor.h"
#include "actors/trainstationdoor.h"
#include "actors/decor/staticsprite.h"
#include "actors/decor/tutorialcircle.h"
#include "korri/graphics/gfxnames.h"
#include "actors/goonzbomb.h"
#include "actors/mamacuda/mamacuda.h"
#include "actors/npcs/goon.h"
#include "visual_catalogue.h"
#include "toasts.h"
#include "wendle/main.h"

extern "C" {
// Declared by hand with C linkage, so the names match the unmangled entry points. The linker does
// not compare parameter types for such names, so these lines must be kept in step with the
// definitions.
void korriAppUpdate();
void korriAppHandleIrq(int32_t irq);
}

namespace {

namespace modules = korri::modules;

using ModuleState = test::GameTest;

// Order numbers may repeat but not fall: 0, 0, 1 passes, while 0, 1, 0 fails at the third entry,
// and the message names that module.
TEST_F(ModuleState, PlatformThenEngineThenGameEachOnce) {
    std::set<std::string> ids;
    int last = 0;
    for (const modules::ModuleEntry& m : modules::modules()) {
        // insert reports false in its second member when the id is already in the set, which is
        // how a module listed twice is found.
        EXPECT_TRUE(ids.insert(m.id).second) << m.id << " twice";
        EXPECT_GE(m.order, last) << m.id;
        last = m.order;
    }
    // Gives a module's position in the list, not its order number, so the checks below also hold
    // for two modules that share a number.
    const auto at = [&](const std::string& id) {
        for (size_t i = 0; i < modules::modules().size(); ++i)
            if (modules::modules()[i].id == id) return static_cast<int>(i);
        // No position is negative, so a list without korri_irq fails the check for position 0.
        return -1;
    };
    EXPECT_EQ(at("korri_irq"), 0);
    EXPECT_LT(at("korri_graphics"), at("drune_objs"));
    EXPECT_LT(at("drune_systems"), at("systems_actors"));
    EXPECT_LT(at("systems_overlay_overlaycommon"), at("main"));
    EXPECT_LT(at("gameinput"), at("scenes_newtitle"));
}

// Played and poked until every module with a declared state holds something
// else than its defaults, then started afresh: each state equals a fresh one.
TEST_F(ModuleState, EveryDeclaredStateEqualsAFreshOneAfterTheInitialisers) {
    // The real start code runs first, so the systems opened further down find a booted game and
    // the states have been through real use as well as the assignments.
    wendle::boot();
    for (int i = 0; i < 3; ++i) {
        // Update first, then the interrupt handler with 0, the same step the module test takes.
        // These are the last frames of the test: what is set or opened from here on is not moved
        // on, closed or acted upon by another update.
        korriAppUpdate();
        korriAppHandleIrq(0);
    }
    namespace camera = drune::systems::camera;
    // Modules that expose their variables are changed by plain assignment. The values have no
    // meaning beyond being unlike the defaults.
    camera::shakeAmount = 1024;
    camera::bounceFrame = 0;
    camera::cameraOffset = {5, 6};
    missions::currentMissionId = 3;
    // A function pointer is part of the state too. Any function of the right type would do, as no
    // later frame follows to make the scene change.
    scenes::newtitle::onFadeOut = goToDebug;
    systems::overlay::missionspopup::selectedMultiplayerLevel = 58;
    scenes::langselect::langSelectNextScene = nullptr;
    scenes::navigator::navOpenCallback = goToDebug;
    // The module owns this record through its unique_ptr, so it is released when the pointer is
    // reset and nothing here may delete it.
    scenes::cutscene_ie_planet_est::vars = std::make_unique<scenes::cutscene_ie_planet_est::Vars>();
    scenes::cutscene_ie_observatory_est::vars = std::make_unique<scenes::cutscene_ie_observatory_est::Vars>();
    // Just the address of the ship's actor description, which is not owned. The initialiser has to
    // drop the pointer, not free what it points to.
    scenes::levelview::links::kinds.davo = &actors::ship::ShipImpl;
    scenes::pda::app_mediaplayer::currentlyPlaying = 3;
    // One field is enough, since atDefaults answers for the whole module. It does not tell which
    // field differs, so a field added to a state is covered without a new line here.
    systems::world::state.globalTimer = 7;
    systems::player::state.spawnMode = systems::player::smSavePoint;
    drune::systems::animtiles::state.animTilesEnd = 5;
    // Opened ahead of the createImpl calls further down, which put actors into this system. Like
    // the other systems opened here, it is not closed again by the test, so the initialisers must
    // cope with one that is still open.
    openActorSys();
    // Goes through the catalogue, so a visual added there is opened here without a line of its
    // own.
    for (const test::VisualEntry& v : test::kVisuals) v.open();  // each visual module now holds its record
    openTrainStationDoorSys();
    toasts::showSavingToast(90);
    accolades::incJumpsStat(1);
    systems::frogapplecounter::showFrogAppleCounter();
    // The particle on the next line needs its system open, and the same order, open first and then
    // use, holds for the daze effect and the ship dust below.
    openDebrisSys();
    systems::debris::createMudParticle({64 * 256, 64 * 256}, {0, 0});  // also steps the noise sequence
    openGunFxSys();
    openBulletSys();
    actors::dodarov::openDodarovSys();  // the mini form's system, with its pea tile
    openBarkfxSys(0, 1);
    openConfettiSys(1);
    openSpriteGlitcherSys();
    systems::spawners::state.startAt = 3;
    output::scenes::tmpl::traceStep("a step");
    output::scenes::links::setAltarItemTaken(true);
    output::scenes::links::setShowPlayerStatsAtEndOfCredits(true);
    output::scenes::hooks::arcadeResetHats();
    // Flags of this kind remember that something was already logged. Left set, they would keep the
    // next start from logging it once more.
    actors::npcs::npcState.tileShortageLogged = true;
    actors::npcs::rezidForceFaceRight = true;
    actors::npcs::skipHatReset = true;
    actors::npcs::councilNpcState.prevCenters[3] = {5, 6};
    actors::council::state.collectedFragments = 4;
    // The slot is marked as used and its worm given a hold, so both arrays of the state differ in
    // the same entry.
    actors::bolly::state.used[1] = true;
    actors::bolly::state.worms[1].hold = 60;
    actors::davo::state.activeDavoDrawn = true;
    actors::wurminnards::state.toldFull = true;
    actors::npcs::albyState.visitsPastTableLogged = true;
    actors::npcs::aeliaState.fifthBabyLogged = true;
    actors::npcs::wilboState.variantLogged = true;
    // The result is dropped on purpose: the object stays allocated, which is the change wanted in
    // the allocator.
    drune::objs::objAlloc();
    gameinput::setRumbleEnabled(false, 1);
    openCircularWindowSys();
    openTransitionSys(drune::systems::transition::tkCircle, true, nullptr);
    drune::systems::tileengine::oldTileScroll = {3, 4};
    systems::cutscene::gift = 5;
    // The lambda captures nothing, so it holds no reference to this test and can stay registered
    // after the statement ends.
    scripts::steps::observeLines([](uint8_t, int32_t, const char*) {});
    // Taken and not given back here, so the initialiser has to clear a hold that is still
    // outstanding.
    drune::systems::sprites::acquire();
    openPlayerInputSys();
    // The popups are opened in a row without being dismissed. What counts is what their modules
    // remember afterwards, not which of them is on the screen at the end.
    systems::overlay::overlaycommon::showButton(100, 50, 0);
    systems::overlay::pausepopup::show();
    systems::overlay::showControlsPopup(nullptr);
    // Popups live in modules of their own next to the overlay that shows them, so the overlay
    // being changed does not cover the scorecard, the palette picker or the friend popup.
    systems::overlay::showScorecardPopup(1, nullptr, false, 0, false);
    systems::overlay::showPalettePickerPopup(nullptr);
    systems::overlay::showFriendPopup(2, true, nullptr);
    systems::overlay::showHelpPopup(1, 0, nullptr);
    systems::overlay::showNavPanel(3);  // the location panel, remembered (the box replaces it)
    systems::overlay::setOverlayImpl(systems::overlay::okDialogue);  // the help popup ends, the box opens
    systems::overlay::links::hideCounter();
    scenes::pda::pda_setTrueAppKind(scenes::pda::kAppSettings);
    scenes::pda::app_settings::state.cursorIndex = 2;
    scenes::pda::app_scorecards::currentCardMinigame = 4;
    systems::overlay::mppausepopup::state.transitionStyle = 1;
    systems::fmv::muteFMV = true;
    scenes::cutscene_fmv::state.dogfightFrames = 4;
    scenes::cutscene_ie_croxattack::state.t = 3;
    scenes::cutscene_ie_crashing::state.glow = 2;
    scenes::cutscene_ie_maxcliff::state.hasPlayedMaxCliff = true;  // a soft reset lets the cliff play again
    scenes::cutscene_ie_cropship_landing::state.blend = 30;
    scenes::cutscene_carnival::state.record.t = 7;
    output::scenes::links::mplayerSetSpawnPos(0, {16, 32}, 3, 1);
    scenes::cutscene_ie_noproblems::state.frames = 4;
    scenes::cutscene_ie_problems::state.frames = 4;
    scenes::cutscene_ie_following::state.frames = 4;
    scenes::links::forgetShards();
    // Follows forgetShards, so the collected mark set here is not wiped by that call.
    actors::shard::setShardIndexCollected(3);
    actors::playerrudodir::state.curPlayerRudodir.index = 7;  // as a form made in a level would leave it
    scenes::unlockgbp::state.timer = 9;
    scenes::savefolderinuse::state.step = scenes::savefolderinuse::stLeaving;
    // Fills the page by its own function instead of by assignment. The file name and the fate with
    // its backup name are the two things the runner's test reads back from this state.
    scenes::storykeptaside::tell("saves/default/wendle.sav",
                                 {filebackup::Kept::Fate::keptAs, "saves/default/wendle.sav.bak"}, nullptr);
    scenes::debug::state.vars.position = 5;
    scenes::licenses::state.vars.leaving = true;
    scenes::test_bg8::state.vars.pushX = 512;
    scenes::fixingsparks::state.frame = 12;
    scenes::rudodirresults::state.record = std::make_unique<scenes::rudodirresults::Results>();  // the initialiser frees it
    scenes::mpmissionresults::state.record = std::make_unique<scenes::mpmissionresults::Results>();  // the initialiser frees it
    systems::player::runLeft();
    // Single-player and multiplayer movement are separate code, so the player's module and the
    // multiplayer links both get a call.
    actors::prop::links::mpRunRight(1);
    actors::prop::links::mpPlayEnterDoor(1, 4);
    systems::offscreenindicators::state.countdownTimer = 5;
    systems::resultstransition::state.backdropYScroll = -256;
    actors::multiplayer::maltars::state.shouldAlternate = true;
    // A change in one element of one array inside the tally is enough to set it apart from a fresh
    // one.
    actors::multiplayer::mplayer::links::tally::counts.deaths[0] = 1;
    actors::multiplayer::dropdoor::state.rumbleDropdoor = drune::systems::rumbler::createRumble(-1);
    openCaptureSys();
    actors::deathraytools::initDeathRayImpactHorizontal();
    // There are two functions of this name. This one belongs to actors::shadebeam and the one
    // further down to actors::tentacore, and both calls are needed because the two modules keep
    // separate states.
    actors::shadebeam::openShadeBeams();
    actors::door::refreshDoors();
    actors::door::targetDoorDest = 281;
    actors::pickup::gift = 14;
    systems::overlay::itempopup::setApp(3);
    systems::overlay::itempopup::links::showInInventory(14);
    // The menu is shown before its apps are touched, and the apps below have modules and states of
    // their own, so showing the menu does not stand in for changing them.
    scenes::pda::Pda.show();  // the handheld menu, its widgets and desktop visual
    scenes::pda::app_tasks::scrollOffset = 2;
    scenes::pda::app_roommap::show(0);
    scenes::pda::app_minesweeper::board.cursorX = 1;
    systems::playerpalettes::openPlayerFaderSys();
    openDustfxSys();
    openSplashSys();
    openSplatFxSys();
    openExplosionSys();
    actors::crates::initCrateArrow();
    // Behaviour switches that a level script may turn on. If they outlived a restart, the next
    // game would begin with robots that behave as the last one left them.
    actors::sentrygun::setSentryGunsDocile(true);
    actors::prisonbot::setPrisonBotsShootOnSight(true);
    openSpintrapSys();
    openUpdraughtParticleSys();
    openBreakableSys();
    openObsidianSys();
    openShardrockSys(0);
    // Acquired without a release, like the sprites above, so the module is left holding its
    // graphic.
    actors::slideblock::acquireSlideblock(0);
    actors::obsidian::useSeparateAltObsidianPal();
    actors::tentacore::openShadeBeams();
    openTotummySys(39);
    // Set before the refresh, so the refresh runs with two doors counted.
    actors::totummydoor::state.doorCount = 2;
    actors::totummydoor::refreshTotummyDoors();
    actors::staticsprite::acquireGraphic(korri::graphics::gfxCouncilCrest);
    actors::tutorialcircle::isShown = true;
    openTotummyBellsSys();
    openFireSfxSys();
    openLunarMineSys(20);
    actors::earthquakes::enableTimedEarthquakesFast();
    actors::trapdoor::state.trapdoorNoBigShake = true;
    actors::trigger::triggerPlayerId = 1;
    actors::dryground::forceCrumble = 1;
    openMovingPlatformSys();
    openElevatorSys();
    // The actors are made for what their modules note down when one is created, such as a shared
    // sprite or the current actor of a kind. With no further frame they do not move or leave
    // before the check.
    systems::actors::createImpl(&actors::junkpile::JunkpileImpl, {100 * 256, 100 * 256}, 0);
    systems::actors::createImpl(&actors::sawblade::SawbladeImpl, {400 * 256, 100 * 256}, 0);  // the shared sprite
    // The last argument is 2 shifted left by three, that is 16, which leaves the three lowest bits
    // at zero.
    systems::actors::createImpl(&actors::snapper::SnapperImpl, {200 * 256, 100 * 256}, 2u << 3);  // a chain's path
    systems::actors::createImpl(&actors::raft::RaftImpl, {300 * 256, 100 * 256}, 0);  // the one raft
    // Refers to whichever actor comes first, not necessarily a bridge: a reference that is not
    // empty is all the check needs. It has to come after the actors above are made.
    actors::bridge::state.currentBridge = systems::actors::ActorRef(systems::actors::firstActor());
    actors::xraymachine::acquireXrayMachine();
    openLeafRideRecallSys(367, 0);
    scripts::totummyscripts::TotummyLeafRideStart();
    // Scripts keep small flags and counters about what has already happened in this run. Carried
    // into a fresh start, they would make the scripts act as if it had happened there.
    scripts::rudodirscripts::state.startedFightBefore = true;
    scripts::lunarpenscripts::state.spokenToHarpon = true;
    scenes::prison_day::state.hasShownDay = true;
    openBeamburstSys();
    openBossHealthbarSys();
    openDazeFxSys();
    systems::dazefx::create();
    openLightningEffectSys();
    openCroxcoCoreBeastSys();
    openMallCountingSys();
    openChargeshotSys();
    openRadialMenuSystem();
    openShipDustFxSys();
    systems::shipdustfx::loadShipDust();
    // Creates the ship itself, whereas the earlier line with ShipImpl only stored its address in
    // the level view's links.
    systems::actors::createImpl(&actors::ship::ShipImpl, {300 * 256, 100 * 256}, 0);
    systems::actors::createImpl(&actors::npcs::VororeImpl, {200 * 256, 100 * 256}, 0);  // curVorore
    systems::actors::createImpl(&actors::npcs::CaspenCactusStackImpl, {300 * 256, 100 * 256}, 0);  // curCactusStack
    systems::actors::createImpl(&actors::npcs::RudodirImpl, {240 * 256, 100 * 256}, 0);  // curRudodir
    actors::npcs::astronomer::AstronomerKeepRunningPastPlayer();
    scripts::trainstationscripts::state.alreadySpokenToSbooch = true;
    // The callback is handed over and kept. No frame follows that would call it.
    openCameraPreUpdateSys(goToDebug);
    openBubblefxSys();
    actors::dabomb::daBombState = 3;
    scripts::outpostscripts::state.jetTrickAttempts = 1;
    scripts::rumblyjunglescripts::state.teekoRepeats = 1;
    scripts::wytchbergscripts::state.witchWasDifferentLastTime = true;
    scripts::xenolithscripts::state.alreadySpokenToPetrias = true;
    scripts::biggiescripts::state.trapDoorHasBeenOpened = true;
    scripts::zootelscripts::state.stoppedAtDoor = true;
    scripts::totummyscripts::state.littleDingAttempts = 3;
    scripts::zanduniascripts::state.mamacudaRepeat = 3;
    scripts::croxcoscripts::state.alreadyWarnedToGoToHill = true;
    scripts::resonarionscripts::state.alreadyPlayedTweeterToday = true;
    scripts::questlinks::tryToStartPookiQuests();
    // The boss fights have a coordinator each, with a state of its own, so opening one does not
    // cover the others.
    openOstrovanBossCoordinator();
    openHuntdownGangBossCoordinator();
    actors::biggie::backupBiggieState();
    openBiggieOstrovanBossCoordinatorSys();
    actors::laserdrillboss::state.beamSound = 7;
    actors::tentacore_chaser::state.attackPattern = actors::tentacore_chaser::atDrop;
    minigames::general::realtime_timer::rtTimerAddResidualOffset(-1.5);
    minigames::general::score_label::state.count = 2;
    minigames::rhythmgame::note::noteIcons.a.x = 5;
    scenes::rhythm_game::nextRhythmMinigameSong = 3;
    scenes::burger_game::nextBurgerMinigameLevel = 2;
    minigames::burgergame::burger_food::vars.frameCounter = 9;
    systems::warehousecounting::inCompletedScript = true;
    systems::overlay::popupfront::state.drawIcons = 2;
    openVegetableSamuraiSystem();
    actors::npcs::zookeeper::setZooKeeperTarget(4);
    actors::zoo_ensis::state.lastRoboAttack = 5;
    // The records the fishing scene holds; the initialisers free them.
    minigames::fishinggame::game = std::make_unique<minigames::fishinggame::FishingGameRecord>();
    // Belongs to the fish module, not to the game record above, so it needs its own change even
    // with that record allocated.
    minigames::fishinggame::fishing_fish::palettes.grey[1] = 5;
    minigames::fishinggame::fishing_fx::splashes = std::make_unique<minigames::fishinggame::fishing_fx::SplashPool>();
    minigames::fishinggame::fishing_music::state.lastPosition = 3;
    minigames::fishinggame::fishing_tooltips::self =
        std::make_unique<minigames::fishinggame::fishing_tooltips::FishingToolTips>();
    minigames::fishinggame::fishing_progress_label::state.self =
        std::make_unique<minigames::fishinggame::fishing_progress_label::FishingProgressLabel>();
    systems::visuals::vis_fishing::state.t = 256;
    actors::xeno::state.xenoIgnoreZooWalls = 1;
    actors::npcs::goon::state.goonBlockRange = 45;
    openGroundFlameSys({});
    actors::mamacuda::state.mamacudaCombatStyle = 1;
    scripts::multiplayerscripts::state.specialBlockHasMoved = true;
    scripts::echelonresidentialscripts::state.mallRecalled = true;
    minigames::dozidozivo::mode7::camera3d.horizon = 40;
    minigames::dozidozivo::sky::state.made = true;
    minigames::dozidozivo::borders::hwinTables[0][3] = 7;
    minigames::dozidozivo::dozidozivo_entities::state.made = true;
    // Static, because the module keeps the bare address and does not own it: the object must still
    // exist when the checks and initialisers run, and must not be deleted by them.
    static minigames::dozidozivo::dozidozivo_shards::DozidOzivoPayoutSys payoutSys;
    minigames::dozidozivo::dozidozivo_shards::dozidOzivoPayoutSys = &payoutSys;
    scenes::lilac_force_game::maxModeActive = true;
    // An empty function is enough, as it differs from having no callback at all.
    scenes::lilac_force_title::dozidOzivoExitCallback = [] {};

    // Counts the modules that were really asked, for the lower bound below.
    int checked = 0;
    for (const modules::ModuleEntry& m : modules::modules()) {
        // A module without atDefaults has declared no state to compare, so there is nothing to ask
        // it.
        if (!m.atDefaults) continue;
        ++checked;
        // Guards the second half: a module still at its defaults here would pass after runAll even
        // if its initialiser did nothing.
        EXPECT_FALSE(m.atDefaults()) << m.id << " was not changed by the test; change it so the check means something";
    }
    // With an empty list, or no module offering atDefaults, both loops would pass without checking
    // a thing. This bound catches that.
    EXPECT_GE(checked, 4);

    // Runs once, after the first loop has finished, because it resets the modules together: called
    // any earlier, it would undo changes that had not been looked at yet.
    modules::runAll();
    for (const modules::ModuleEntry& m : modules::modules()) {
        if (m.atDefaults) {
            // Asked when all initialisers are done, so one that disturbs a module reset before it
            // is found as well as one that forgets a field.
            EXPECT_TRUE(m.atDefaults()) << m.id;
        }
    }
}

}  // namespace
