/*
 * Runs short splash animations from a fixed ring of sprites and holds the trigger actor that asks
 * for them. A trigger compares moving bodies with its rectangle and calls create, which fills the
 * ring entry due next; after that the system's update steps the entry's animation and its draw
 * places it relative to the camera. Both sides meet in state.splashSys: open sets it, close clears
 * it, and create starts nothing while it is null. The palette belongs to the system as a whole, so
 * suspend and resume give it back and take it again once, not per splash.
 */
#include "actors/splash.h"

#include "actors/prop.h"
#include "drune/audio/sounds.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "korri/utils.h"
#include "systems/effectring.h"
#include "systems/player.h"
#include "systems/world.h"

namespace actors::splash {

constinit State state;

namespace {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
namespace ring = systems::effectring;
namespace anims = drune::anims;
namespace sa = systems::actors;
using systems::actors::Actor;

constexpr uint16_t kSfxSplash = 132;
constexpr uint32_t kWide = 0x4000;
constexpr uint32_t kSize32x16 = 0x8000;
constexpr int32_t kFast = 64;  // faster than a quarter pixel a frame
// The sprite's top-left corner on screen: 15 px left of the centre.
constexpr ring::Window kWindow = {-32, -16, 319, 179};

const gfx::GfxData& graphic() { return gfx::staticGfxData[kGraphic]; }
gfx::PalUsage& palette() { return gfx::palUsages[graphic().paletteId]; }
constexpr auto end = ring::endTiled<Splash>;

void update(drune::systems::System* s) {
    ring::stepLive(
        static_cast<SplashSys*>(s)->entries,
        [](const Splash& e) {
            // The sound hangs on the first animation entry starting, so it comes from the system's
            // update and not from create.
            if (anims::startedEntry(e.anim, 0)) drune::audio::playSound(kSfxSplash);
        },
        end);
}

void draw(drune::systems::System* s) {
    const drune::types::Vec2i cam = drune::systems::camera::cameraOffset;
    for (Splash& e : static_cast<SplashSys*>(s)->entries) {
        if (!e.active) continue;
        // Pixels are copied just when a new frame begins; the entry has tiles of its own, which
        // keep the picture until the next one.
        if (anims::frameStarts(e.anim)) ring::copyFrame(ring::firstTile(e), graphic(), e.anim);
        ring::put(e.x - cam.x - 15, e.y - cam.y, e.attr0, e.attr1, e.attr2, kWindow);
    }
}

// Every running splash ends and the palette is given back (a subscene
// takes the screen, or the scene closes).
void suspend(drune::systems::System* s) {
    gfx::releaseObjPal(&palette());
    ring::endLive(static_cast<SplashSys*>(s)->entries, end);
}

void resume(drune::systems::System*) { gfx::acquireObjPal(&palette(), gfx::paletteColours(graphic()), 16); }

void close(drune::systems::System* s) {
    suspend(s);
    // suspend has to come first, while the entries can still be ended. The global pointer is
    // cleared only if it still names this system, so closing an old one cannot drop another that
    // has taken its place.
    s->procs = nullptr;
    if (state.splashSys == s) state.splashSys = nullptr;
}

const char* getName() { return "splashSys"; }

constexpr drune::systems::SystemProcs splashSys_Procs = {
    .draw = draw, .update = update, .close = close, .suspend = suspend, .resume = resume, .getName = getName};

// ---- the trigger

const char* triggerName() { return "SplashTrigger"; }

void triggerCreate(Actor* a, uint32_t param) {
    a->flags = sa::afNotObstacle;
    prop::centreBody(a, prop::paramWidth(param), prop::paramHeight(param));
}

int32_t magnitude(int32_t v) { return v < 0 ? -v : v; }

// The player at one moment of every 16 frames, the other actors at another.
void triggerUpdate(Actor* a) {
    // The two cases lie 8 frames apart, and a mover that stays fast inside the rectangle gets a
    // new splash every 16 frames.
    switch (systems::world::state.globalTimer % 16) {
        case 0: {
            const systems::player::State& p = systems::player::state;
            if (magnitude(p.vel.x) > kFast && prop::overlapsExactly(p.body, a->body)) create(p.center);
            break;
        }
        case 8:
            for (Actor* other = sa::firstActor(); other; other = sa::nextActor(other)) {
                // Triggers carry afNotObstacle themselves, so they are passed over here too.
                // Direction does not matter: speeds of 65 and -65 pass, 64 does not.
                if ((other->flags & sa::afNotObstacle) || magnitude(prop::ownVelocity(other).x) <= kFast) continue;
                if (!prop::overlapsExactly(other->body, a->body)) continue;
                // Whole pixels from 24.8: a body at y 25600 (pixel 100) and 32 high puts the
                // splash's top at 100 + 32 - 14 = 118.
                create({static_cast<int32_t>((other->body.x >> 8) + other->body.w / 2),
                        static_cast<int32_t>((other->body.y >> 8) + other->body.h - 14)});
            }
            break;
        default:
            break;
    }
}

void nothing(Actor*) {}

}  // namespace

void create(drune::types::Vec2i pos) {
    SplashSys* s = state.splashSys;
    if (!s) {
        if (!state.toldClosed) korri::logf("A splash at (%d, %d) with no splash system open: none.", pos.x, pos.y);
        state.toldClosed = true;
        return;
    }
    // The callback leaves the bare tile number in attr2. The last statement reads it back through
    // firstTile and packs it with the palette, so nothing may overwrite attr2 in between. A 32 x
    // 16 frame is 4 by 2 tiles, hence 8.
    Splash& e = ring::spawn(s->entries, s->next, pos.x, pos.y, &zudoAnimData[kAnimation],
                            [](Splash& fresh) { fresh.attr2 = static_cast<uint32_t>(tiles::allocObjTiles(8, 3)); });
    e.attr0 = kWide;
    e.attr1 = kSize32x16 | ((korri::utils::prngStep() & 1) ? ring::kHFlip : 0);
    e.attr2 = ring::tiledAttr2(ring::firstTile(e), palette());
}

constexpr sa::ActorImpl SplashTriggerImpl = {
    .getName = triggerName,
    .create = triggerCreate,
    .destroy = nothing,
    .update = triggerUpdate,
    .draw = nothing,
    .suspend = nothing,
    .resume = nothing,
};

void open() { state.splashSys = ring::openRing<SplashSys>(&splashSys_Procs, 150, palette(), graphic()); }

void moduleInit() { state = {}; }
WENDLE_MODULE(534, actors_splash, moduleInit)
WENDLE_MODULE_STATE(actors_splash, state)

}  // namespace actors::splash

void openSplashSys() { actors::splash::open(); }
