/*
 * Builds the six level-view scenes from constant records: a Stage states what one scene opens, and
 * showStage walks it from the display through world, tile map, camera, actors and spawner to the
 * script. The order matters, since the script is resumed last and starts acting inside show
 * itself. show<S> and viewScene<S> turn a record into the plain function pointers of a SceneObj,
 * so a new scene needs a Stage, a viewScene line, its registration and its declaration in the
 * header. The scenes' own update and draw do nothing; after show the coroutine in
 * systems::cutscene carries the scene.
 */
#include "scenes/levelview.h"

#include "drune/audio/songs.h"
#include "drune/systems/animtiles.h"
#include "drune/systems/camera.h"
#include "drune/systems/fader.h"
#include "drune/systems/tileengine.h"
#include "drune/systems/transition.h"
#include "drune/systems/visuals.h"
#include "korri/modules.h"
#include "output/scenes/openers.h"
#include "output/scenes/template.h"
#include "scripts/councilscripts.h"
#include "scripts/outpostscripts.h"
#include "systems/cutscene.h"
#include "systems/player.h"
#include "systems/spawners.h"
#include "systems/world.h"

namespace scenes::levelview {

namespace {

namespace lcoro = drune::lib::lcoro;
namespace cam = drune::systems::camera;
namespace tmpl = output::scenes::tmpl;
using drune::types::Vec2i;
using systems::actors::Actor;
using systems::actors::ActorImpl;

// What showStage opens once the tiles are populated: nothing, the transition of the current
// transitionKind, or the default one.
enum class Transition : uint8_t { none, always, whenNoneRuns };

void nothing() {}

// What one scene opens, in the order of its show; a scene states what
// differs from the fields' values.
struct Stage {
    int32_t level;
    // visual, systems and script have no default. Left out of a record they are null, and
    // showStage calls visual and systems without a test. The records must name their fields in
    // this order, as designated initializers require.
    void (*visual)();
    bool visualAfterSpawner = true;  // the area visual waits for the spawner's pass
    void (*systems)();               // the effect and prop systems, in order
    bool hasTarget = true;
    // Read only when hasTarget is true.
    Vec2i target = {};  // camera focus, pixels
    bool shards = true;
    bool fullSpawnerPass = true;
    // The hooks default to an empty function instead of null, so showStage can call them
    // unconditionally.
    void (*beforeTransition)() = nothing;
    Transition transition = Transition::whenNoneRuns;
    void (*beforeScript)() = nothing;
    lcoro::CoroProc script;
};

constexpr uint32_t kLevelOutpostOutside = 34;
constexpr int32_t kFadeInSpeed = 4;

// The effect systems of the scenes after the opening, in their order: the
// elevators and the breakable blocks when asked.
void effectSystems(bool elevators, bool breakables) {
    LEVEL_STEP(openGunFxSys());
    LEVEL_STEP(openSplatFxSys());
    LEVEL_STEP(openDazeFxSys());
    LEVEL_STEP(openShipDustFxSys());
    if (elevators) LEVEL_STEP(openElevatorSys());
    LEVEL_STEP(openDustfxSys());
    if (breakables) {
        LEVEL_STEP(openBreakableSys());
        LEVEL_STEP(openObsidianSys());
    }
    LEVEL_STEP(openDebrisSys());
}

// The effect and prop systems of each scene, in the order they open.
void introSystems() {
    // The opening does not go through effectSystems: it adds bullets, shard rock and capture, and
    // its ship dust opens before the gun effects, not after the daze.
    LEVEL_STEP(openBulletSys());
    LEVEL_STEP(openShipDustFxSys());
    LEVEL_STEP(openGunFxSys());
    LEVEL_STEP(openSplatFxSys());
    LEVEL_STEP(openDazeFxSys());
    LEVEL_STEP(openDustfxSys());
    LEVEL_STEP(openShardrockSys(0));
    LEVEL_STEP(openCaptureSys());
    LEVEL_STEP(openDebrisSys());
}
void drillSystems() {
    LEVEL_STEP(openAltarSys());
    // The fade starts here, among the systems, and so kDrill and kCouncil, whose steps do this,
    // set Transition::none.
    LEVEL_STEP(drune::systems::fader::fadeIn(kFadeInSpeed, false));
    effectSystems(false, false);
}
void councilSystems() {
    LEVEL_STEP(openAltarSys());
    LEVEL_STEP(drune::systems::fader::fadeIn(kFadeInSpeed, false));
    effectSystems(false, true);
}
void sentrySystems() {
    LEVEL_STEP(drune::systems::transition::openingFade(kFadeInSpeed, nullptr));
    effectSystems(true, true);
}
void davoSystems() {
    LEVEL_STEP(openAltarSys());
    LEVEL_STEP(drune::systems::transition::openingFade(kFadeInSpeed, nullptr));
    effectSystems(false, true);
}

// The outpost's opening plays without an area song and with the plain visual.
void introBeforeTransition() {
    LEVEL_STEP(drune::audio::onChooseSong = nullptr);
    LEVEL_STEP(drune::systems::visuals::visualCond = nullptr);
}
void introBeforeScript() { LEVEL_STEP(tmpl::setReturnToShipMode(2)); }

void outpostIntro(lcoro::Coro& coro) { ::scripts::outpostscripts::OutpostIntro(coro); }
void outpostFinal(lcoro::Coro& coro) { ::scripts::councilscripts::OutpostFinal_1(coro); }

// Without a target showStage leaves the camera where openCameraSys put it, and the spawner's full
// pass works from there.
constexpr Stage kIntro = {
    .level = kLevelOutpostOutside,
    .visual = openVis_outpost_sys,
    .visualAfterSpawner = false,
    .systems = introSystems,
    .hasTarget = false,
    .beforeTransition = introBeforeTransition,
    .transition = Transition::always,
    .beforeScript = introBeforeScript,
    .script = outpostIntro,
};
// The final chapter's crash landing at the same picnic, staged as the opening is.
constexpr Stage kOutpostFinal = [] {
    // Copies the whole record and replaces the script alone, so a change to kIntro's level,
    // visual, systems or hooks reaches the final chapter too.
    Stage s = kIntro;
    s.script = outpostFinal;
    return s;
}();
constexpr Stage kDrill = {
    .level = 8,
    .visual = openVis_artificialcore_laserdrill_sys,
    .visualAfterSpawner = false,
    .systems = drillSystems,
    .target = {560, 416},
    .shards = false,
    .fullSpawnerPass = false,
    .transition = Transition::none,
    .script = BiggieDrillAppearScript,
};
constexpr Stage kCouncil = {
    .level = 9,
    .visual = openVis_councilchamber_sys,
    .visualAfterSpawner = false,
    .systems = councilSystems,
    .target = {896, 496},
    .fullSpawnerPass = false,
    .transition = Transition::none,
    .script = CouncilMeetingScript,
};
constexpr Stage kSentry = {
    .level = 24, .visual = openVis_grid_sys, .systems = sentrySystems, .target = {1568, 902}, .script = SentryGunWakesUpScript};
constexpr Stage kDavo = {
    .level = 46, .visual = openVis_wytchberg_sys, .systems = davoSystems, .target = {296, 824}, .script = DavoEatEnsisScript};

void showStage(const Stage& s) {
    LEVEL_STEP(tmpl::setDisplay());
    LEVEL_STEP(openWorldSys(s.level, false));
    LEVEL_STEP(openAnimtileSys(s.level));
    LEVEL_STEP(tmpl::openTileEngine(s.level));
    // The area visual opens exactly once: here for the two outpost stages, the drill and the
    // council, or after the spawner for the sentry gun and Davo, which keep the field's default.
    if (!s.visualAfterSpawner) LEVEL_STEP(s.visual());
    LEVEL_STEP(openOverlaySys());
    LEVEL_STEP(openCutsceneSys());
    LEVEL_STEP(openCameraSys());
    s.systems();
    // The camera works in 24.8 fixed point, hence the factor 256: the sentry stage's {1568, 902}
    // becomes {401408, 230912}.
    if (s.hasTarget) {
        // The camera stands on its target before the spawner's first pass
        // looks at what is near it.
        LEVEL_STEP(cam::setCameraTarget({s.target.x * 256, s.target.y * 256}));
        LEVEL_STEP(cam::update());
    }
    LEVEL_STEP(openActorSys());
    if (s.shards) LEVEL_STEP(openShardSys(s.level));
    LEVEL_STEP(openSpawnerSys(s.level));
    // The drill and council stages skip this pass and go on with what openSpawnerSys alone has
    // done.
    if (s.fullSpawnerPass) LEVEL_STEP(systems::spawners::fullUpdate());
    if (s.visualAfterSpawner) LEVEL_STEP(s.visual());
    LEVEL_STEP(drune::systems::tileengine::populate());
    s.beforeTransition();
    namespace tr = drune::systems::transition;
    if (s.transition == Transition::always) LEVEL_STEP(openTransitionSys(tr::transitionKind, false, nullptr));
    if (s.transition == Transition::whenNoneRuns) LEVEL_STEP(tmpl::openDefaultTransition());
    s.beforeScript();
    // The resume below runs the script up to its first wait before show returns: the drill
    // script's first camera look and the creation of the Ensis happen there. Camera and actors
    // must therefore be open by now, and beforeScript must have run.
    LEVEL_STEP(lcoro::init(systems::cutscene::currentScript, s.script, nullptr, kScriptStack));
    LEVEL_STEP(lcoro::resume(systems::cutscene::currentScript));
}

// SceneObj's show takes no argument, so the stage comes in as a template parameter. A reference
// parameter needs an object with static storage, which the records at namespace scope have.
template <const Stage& S>
void show() {
    showStage(S);
}

// A level view's scene: its stage shown, nothing else to do.
template <const Stage& S>
constexpr drune::scenes::SceneObj viewScene() {
    return {.show = show<S>, .hide = nothing, .update = nothing, .draw = nothing};
}

}  // namespace

// The extern declarations in the header give these constants external linkage; a constexpr object
// without one would be local to this source.
constexpr drune::scenes::SceneObj Cutscene_IG_Introducing_PP = viewScene<kIntro>();
constexpr drune::scenes::SceneObj Cutscene_IG_Outpost_Final = viewScene<kOutpostFinal>();
constexpr drune::scenes::SceneObj BiggieDrillAppear = viewScene<kDrill>();
constexpr drune::scenes::SceneObj CouncilMeeting = viewScene<kCouncil>();
constexpr drune::scenes::SceneObj SentryGunWakesUp = viewScene<kSentry>();
constexpr drune::scenes::SceneObj DavoEatEnsis = viewScene<kDavo>();
WENDLE_SCENE(Cutscene_IG_Introducing_PP)
WENDLE_SCENE(Cutscene_IG_Outpost_Final)
WENDLE_SCENE(BiggieDrillAppear)
WENDLE_SCENE(CouncilMeeting)
WENDLE_SCENE(SentryGunWakesUp)
WENDLE_SCENE(DavoEatEnsis)

}  // namespace scenes::levelview
