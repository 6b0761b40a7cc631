// The boss effects' fixture room (the test build's level 44). Each time the
// level opens the probe puts up what a fight would: near the start, three
// health bars, daze stars over the player's head and blinking over the
// counter, and grenades thrown to bounce about the floor; after Select has
// sent the player to the far half (point 465), three shade beams standing
// on the floor (full, narrow, one opening by itself) and, a little later, a
// homing missile fired from just beyond the right edge of the screen. The
// two laser emitters of the level are lit throughout.
#include "actors/grenade.h"
#include "actors/homingmissile.h"
#include "actors/shadebeam.h"
#include "drune/systems/camera.h"
#include "systems/actors.h"
#include "systems/bosshealthbar.h"
#include "systems/dazefx.h"
#include "systems/explosions.h"
#include "systems/player.h"
#include "systems/world.h"
#include "tests/actors/probe/fixture_probe.h"

namespace {

namespace bar = systems::bosshealthbar;
namespace daze = systems::dazefx;
namespace sb = actors::shadebeam;
namespace player = systems::player;

constexpr int32_t kFloor = 416;

int visit = 0;       // how often the level has opened
int sinceOpen = 0;   // frames since it last did
daze::DazeStar* overHead = nullptr;
daze::DazeStar* overCounter = nullptr;

int32_t px(int32_t pixels) { return pixels * 256; }

void shadeBeam(int32_t x, int32_t width, uint8_t state) {
    systems::actors::Actor* b = systems::actors::createImpl(&sb::ShadeBeamImpl, {px(x), px(kFloor)}, 0);
    if (!b) return;
    sb::setBottomY(b, kFloor);
    sb::setWidth(b, width);
    sb::setState(b, state);
}

void opened() {
    ++visit;
    sinceOpen = 0;
    openBossHealthbarSys();
    if (!systems::explosions::state.explosionSys) openExplosionSys();
    const int64_t lengths[] = {14, 10, 7};
    bar::show(lengths);
    bar::setValue(9, 0);
    bar::setValue(4, 1);
    bar::setValue(7, 2);
    overHead = daze::create();
    overCounter = daze::create();
    overCounter->state = daze::dsBlinking;
    if (visit == 2) {
        sb::openShadeBeams();
        shadeBeam(680, 256, sb::sbHeld);
        shadeBeam(736, 96, sb::sbHeld);
        shadeBeam(784, 16, sb::sbOpening);
    }
}

void everyFrame() {
    ++sinceOpen;
    const drune::types::Vec2i head = player::bodyCenter(player::state.body);
    if (overHead) {
        overHead->x = head.x;
        overHead->y = (player::state.body.y >> 8) - 6;
    }
    if (overCounter) {
        overCounter->x = 512;
        overCounter->y = 370;
    }
    if (visit == 1 && sinceOpen == 10) actors::grenade::throwGrenade({px(60), px(330)}, {700, -300}, 600);
    if (visit == 1 && sinceOpen == 24) actors::grenade::throwGrenade({px(200), px(300)}, {-420, -600}, 70);
    if (visit == 2 && sinceOpen == 40) {
        const drune::types::Vec2i cam = drune::systems::camera::cameraOffset;
        actors::homingmissile::fire({px(cam.x + 350), px(cam.y + 60)}, 0x8000, 0);
    }
}

}  // namespace

const probe::Fixture probe::fixture = {
    .level = 44,
    .onSelect = [] { goToLevelPoint(465); },
    .afterFrame =
        [] {
            if (!systems::actors::actorSys || systems::world::state.currentLevelId != 44) return;
            if (!bar::state.bossHealthbarSys) opened();
            everyFrame();
        },
};
