/*
 * Runs a 64 x 64 animated cabinet that offers itself to the player as something to interact with.
 * update advances the animation and claims or gives up interactor slot 0, draw shows the arrow
 * only while that slot names this actor, and interact starts the script. The graphics are held
 * from create or resume until suspend or destroy, while the animation state outlives a suspend.
 */
#include "actors/decor/dozidozivocab.h"

#include "actors/prop.h"
#include "aiutils.h"
#include "korri/graphics/gfxnames.h"
#include "scriptstarters.h"
#include "systems/player.h"
#include "systems/player/scripted.h"

namespace actors::dozidozivocab {

namespace {

namespace gfx = korri::graphics;
using drune::types::Body;
using drune::types::Vec2i;
using systems::actors::Actor;
using systems::actors::ActorImpl;
using systems::actors::dataOf;

constexpr uint16_t kGraphic = gfx::gfxArcadeCabinet;  // 64 x 64, 8 frames
constexpr uint16_t kAttract = gfx::animArcadeCabinet;
constexpr int32_t kReach = 30;  // pixels either side of the cabinet a player may stand

struct DozidOzivocab {
    static constexpr const ActorImpl* kind = &DozidOzivocabImpl;

    prop::SpriteWords sprite{};
    prop::AnimState anim{};
};

DozidOzivocab& cabinetOf(Actor* a) { return dataOf<DozidOzivocab>(a); }

const char* getName() { return "DozidOzivocab"; }

void create(Actor* actor, uint32_t param) {
    DozidOzivocab& c = systems::actors::startData<DozidOzivocab>(actor);
    prop::centreBody(actor, 64, 64);
    c.sprite = prop::spriteWords(kGraphic, 2, (param & 1) != 0);
    prop::startAnim(c.anim, kAttract);
    prop::takeGraphics(c.sprite, kGraphic, 6);
}

void destroy(Actor* actor) {
    prop::giveGraphics(cabinetOf(actor).sprite, kGraphic);
    // update may have left this actor in the slot, and the claim must not outlive it.
    prop::clearInteractor(actor);
}

// The player stands within reach of the cabinet's sides and level with it.
bool inReach(const Actor* actor) {
    // Works in whole pixels with strict comparisons: a cabinet from 100 to 164 reaches from 70 to
    // 194, so a player 16 wide counts from 55 to 193. There is no margin above or below.
    const Body p = systems::player::state.body;
    const int32_t left = (actor->body.x >> 8) - kReach, right = (actor->body.x >> 8) + actor->body.w + kReach;
    const int32_t top = actor->body.y >> 8, bottom = top + actor->body.h;
    const int32_t pl = p.x >> 8, pt = p.y >> 8;
    return left < pl + p.w && right > pl && top < pt + p.h && bottom > pt;
}

void update(Actor* actor) {
    drune::anims::update(cabinetOf(actor).anim);
    if (systems::player::canInteract() && inReach(actor)) {
        Actor* current = prop::interactorOf(0);
        // Takes a slot that is free, its own or held by an actor farther away. The release below
        // touches only its own claim, so another actor's survives.
        if (!current || current == actor || aiutils::isCloserToPlayerThanInteractor(actor, 0))
            prop::setInteractor(0, actor);
    } else if (prop::interactorOf(0) == actor) {
        prop::setInteractor(0, nullptr);
    }
}

void draw(Actor* actor) {
    DozidOzivocab& c = cabinetOf(actor);
    const Vec2i at = prop::screenOf(actor);
    const int32_t cx = at.x + 32, bottom = at.y + 64;
    // Leaves before any tile copy; copyFrame below runs on each visible draw, so the picture is
    // right again when the cabinet comes back.
    if (cx < -32 || cx > 351 || bottom < -1 || bottom > 242) return;
    prop::copyFrame(c.sprite, kGraphic, prop::graphicFrame(c.anim));
    prop::putSprite(c.sprite, cx - 32, bottom - 63);
    if (prop::interactorOf(0) == actor) prop::drawTalkArrow(cx - 4, at.y + 20, 0);
}

void suspend(Actor* actor) { prop::giveGraphics(cabinetOf(actor).sprite, kGraphic); }

void resume(Actor* actor) {
    DozidOzivocab& c = cabinetOf(actor);
    prop::takeGraphicsShowing(c.sprite, kGraphic, 6, c.anim);
}

void interact(Actor*) { starters::runStartDozidOzivo(); }

}  // namespace

constexpr ActorImpl DozidOzivocabImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
    .interact = interact,
    .canSpawn = prop::canSpawnByGuard,
};

}  // namespace actors::dozidozivocab
