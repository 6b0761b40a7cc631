#include "scenes/playertest/playertest.h"

#include "actors/bullet.h"
#include "drune/systems/camera.h"
#include "drune/systems/tileengine.h"
#include "drune/systems/transition.h"
#include "systems/dustfx.h"
#include "systems/explosions.h"
#include "systems/splatfx.h"
#include "scenes/playertest/testlevel_data.h"
#include "systems/actors.h"
#include "systems/debris.h"
#include "systems/gunfx.h"
#include "systems/player.h"
#include "systems/playerinput.h"
#include "systems/world.h"
#include "wendle/objresources.h"

namespace scenes::playertest {

namespace {

constexpr uint16_t kObjOn = 1u << 12;
constexpr uint16_t kObj1d = 1u << 6;

// A level's show, as far as the player needs it: the world with its
// conveyors, the streamed map, input, camera, actors, the player at the
// level's start with its bullets, debris, gun effects and the dust, splat and
// explosion rings, the view placed on the player and the map filled, and the
// screen opened when it is dark.
void show() {
    const systems::levels::LevelData& level = provingGrounds;
    utils::deallocAllObjTilesAndPalettes();
    systems::world::openWorldSys(&level, kLevelId, false);
    systems::world::state.conveyorMode = 1;
    openTileEngineSys(level.width * 2, level.height * 2, level.tiles, level.map, level.palette, level.paletteBytes,
                      provingGroundsFirstTile);
    openPlayerInputSys();
    openCameraSys();
    openActorSys();
    systems::player::state.spawnMode = systems::player::smLevelStart;
    openPlayerSys();
    openBulletSys();
    openDebrisSys();
    openGunFxSys();
    openExplosionSys();
    openDustfxSys();
    openSplatFxSys();
    // Free across (the map wraps), kept inside the map up and down.
    drune::systems::camera::cameraBounds = {0, 0, 0, level.height * 16};
    systems::player::resetCamera();
    drune::systems::tileengine::populate();
    drune::scenes::display |= kObjOn | kObj1d;
    // Back from a death the screen is black: it opens again.
    if (!drune::systems::transition::transitionSys)
        openTransitionSys(drune::systems::transition::transitionKind, false, nullptr);
}

void hide() {}
void update() {}
void draw() {}

}  // namespace

constexpr drune::scenes::SceneObj PlayerTestLevel = {.show = show, .hide = hide, .update = update, .draw = draw};
WENDLE_SCENE(PlayerTestLevel)

}  // namespace scenes::playertest
