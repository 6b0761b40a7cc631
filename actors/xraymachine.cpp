/*
 * Shows a still picture from one block of sprite tiles held in common, counted in state: create
 * and resume add a holder, suspend and destroy take one off, the first holder takes the graphics
 * and the last gives them back. Nothing happens in update.
 */
#include "actors/xraymachine.h"

#include "actors/prop.h"
#include "korri/graphics/gfxnames.h"
#include "korri/modules.h"

namespace actors::xraymachine {

constinit State state = {};

namespace {

namespace gfx = korri::graphics;
using systems::actors::dataOf;

constexpr uint16_t kGraphic = gfx::gfxXrayMachine;
constexpr uint8_t kLayer = 160;

struct XrayMachine {
    static constexpr const ActorImpl* kind = &XrayMachineImpl;

    uint8_t needsCopy = 1;  // the shared tiles are filled at the next draw
    uint8_t hflip = 0;
    drune::types::Vec2i drawOffset = {};  // pixels from the body to the picture
};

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
    // Both cases put the picture's left edge 32 pixels left of the entity: -32 + 0 when flipped,
    // -4 - 28 when not. Only the body differs, covering -32 to 0 or -4 to 28.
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
    // The block may have been given back and taken anew since the suspend, so its tiles must be
    // filled again.
    dataOf<XrayMachine>(actor).needsCopy = 1;
}

void update(Actor*) {}

void draw(Actor* actor) {
    XrayMachine& m = dataOf<XrayMachine>(actor);
    if (m.needsCopy) {
        m.needsCopy = 0;
        prop::copyFrame(state.baseObj, kGraphic, 0);
    }
    const drune::types::Vec2i at = prop::screenOf(actor);
    const int32_t sx = at.x + m.drawOffset.x, sy = at.y + m.drawOffset.y;
    if (sx < -64 || sx > 319 || sy < -64 || sy > 179) return;
    // A copy, so that one machine's flip does not turn the others.
    prop::SpriteWords w = state.baseObj;
    if (m.hflip) w.attr1 |= prop::kHFlip;
    prop::putSprite(w, sx, sy);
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
        state.baseObj = prop::spriteWords(kGraphic, 1);
        prop::takeGraphics(state.baseObj, kGraphic, 6);
    }
    ++state.count;
}

void releaseXrayMachine() {
    // The count is unsigned and would wrap to 65535 below zero, so a release without a holder does
    // nothing.
    if (state.count == 0) return;
    if (state.count-- == 1) prop::giveGraphics(state.baseObj, kGraphic);
}

void moduleInit() { state = {}; }
WENDLE_MODULE(532, actors_xraymachine, moduleInit)
WENDLE_MODULE_STATE(actors_xraymachine, state)

}  // namespace actors::xraymachine
