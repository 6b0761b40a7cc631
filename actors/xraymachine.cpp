#include "actors/xraymachine.h"

#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/objframes.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/oam.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/modules.h"

namespace actors::xraymachine {

constinit State state = {};

namespace {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
using systems::actors::dataOf;

constexpr uint16_t kGraphic = gfx::gfxXrayMachine;
constexpr uint8_t kLayer = 160;
constexpr uint32_t kPriority1 = 1u << 11;

struct XrayMachine {
    static constexpr const ActorImpl* kind = &XrayMachineImpl;

    uint8_t needsCopy = 1;  // the shared tiles are filled at the next draw
    uint8_t hflip = 0;
    drune::types::Vec2i drawOffset = {};  // pixels from the body to the picture
};

const gfx::GfxData& graphic() { return gfx::staticGfxData[kGraphic]; }
gfx::PalUsage* usage() { return &gfx::palUsages[graphic().paletteId]; }

const char* getName() { return "XrayMachine"; }

// The picture is centred on the entity; the body is the half of it on the
// side the machine faces, where a crate stands to be seen through.
void create(Actor* actor, uint32_t param) {
    XrayMachine& m = systems::actors::startData<XrayMachine>(actor);
    acquireXrayMachine();
    actor->layer = kLayer;
    actor->body.y -= 32 * 256;
    actor->body.w = 32;
    actor->body.h = 64;
    if (param & 1) {
        m.hflip = 1;
        actor->body.x -= 32 * 256;
        m.drawOffset.x = 0;
    } else {
        actor->body.x -= 4 * 256;
        m.drawOffset.x = -28;
    }
}

void destroy(Actor*) { releaseXrayMachine(); }
void suspend(Actor*) { releaseXrayMachine(); }

void resume(Actor* actor) {
    acquireXrayMachine();
    dataOf<XrayMachine>(actor).needsCopy = 1;
}

void update(Actor*) {}

void draw(Actor* actor) {
    XrayMachine& m = dataOf<XrayMachine>(actor);
    if (m.needsCopy) {
        m.needsCopy = 0;
        gfx::copyObjFrame(graphic(), 0, static_cast<int>(state.baseObj[2] & 0x7FF));
    }
    const auto& cam = drune::systems::camera::cameraOffset;
    const int32_t sx = (actor->body.x >> 8) - cam.x + m.drawOffset.x;
    if (sx < -64 || sx > 319) return;
    const int32_t sy = (actor->body.y >> 8) - cam.y + m.drawOffset.y;
    if (sy < -64 || sy > 179) return;
    if (drune::objs::objNum <= 0) return;
    OBJ_ATTR& e = korri::kit::oamMem()[drune::objs::objAlloc()];
    e.attr0 = state.baseObj[0] | static_cast<uint32_t>(sy) << 16;
    e.attr1 = state.baseObj[1] | (m.hflip ? 0x1000u : 0u) | static_cast<uint32_t>(sx) << 16;
    e.attr2 = state.baseObj[2];
}

}  // namespace

constexpr ActorImpl XrayMachineImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
};

void acquireXrayMachine() {
    if (state.count == 0) {
        state.baseObj[0] = 0;
        state.baseObj[1] = 0xC000;
        const int tile = tiles::allocObjTiles(64, 6);
        const int bank = gfx::acquireObjPal(usage(), gfx::paletteColours(graphic()), 16);
        state.baseObj[2] = static_cast<uint32_t>(tile) | static_cast<uint32_t>(bank) << 16 | kPriority1;
    }
    ++state.count;
}

void releaseXrayMachine() {
    if (state.count == 0) return;
    if (state.count-- != 1) return;
    tiles::freeObjTiles(static_cast<int>(state.baseObj[2] & 0x7FF));
    gfx::releaseObjPal(usage());
}

void moduleInit() { state = {}; }
WENDLE_MODULE(532, actors_xraymachine, moduleInit)
WENDLE_MODULE_STATE(actors_xraymachine, state)

}  // namespace actors::xraymachine
