/*
 * Tests the players against the actor's rectangle on every update and asks the entity's procedure
 * for a script when one overlaps it and may interact. An offered script is stored, and the actor
 * then competes for that player's interactor slot. draw and interact rely on what update left
 * behind: the arrow follows the slot, and interact starts the stored script.
 */
#include "actors/interactable.h"

#include "actors/prop.h"
#include "systems/cutscene.h"
#include "systems/world.h"
#include "wendle/aiutils.h"

namespace actors::interactable {

namespace {

namespace actorsys = systems::actors;
using systems::actors::Actor;

constexpr uint32_t kHoldTextBit = 1u << 30;

struct Interactable {
    static constexpr const actorsys::ActorImpl* kind = &InteractableImpl;
    OfferProc entityProc = nullptr;
    drune::lib::lcoro::CoroProc offered = nullptr;
    uint8_t holdText = 0;
};

Interactable& of(Actor* a) { return actorsys::dataOf<Interactable>(a); }

const char* getName() { return "Interactable"; }

void create(Actor* actor, uint32_t param) {
    Interactable& it = actorsys::startData<Interactable>(actor);
    actor->flags = actorsys::afNotObstacle;
    prop::centreBody(actor, prop::paramWidth(param), prop::paramHeight(param));
    it.entityProc = prop::entityProc<OfferProc>(actor);
    // Kept in the actor so that destroy hides the text exactly when create showed it.
    it.holdText = (param & kHoldTextBit) != 0;
    if (it.holdText) systems::world::showArrowHoldText(0);
}

void destroy(Actor* actor) {
    if (of(actor).holdText) systems::world::hideArrowHoldText(0);
    prop::clearInteractor(actor);
}

void update(Actor* actor) {
    Interactable& it = of(actor);
    for (int p = 0; p < prop::playerCount(); ++p) {
        drune::lib::lcoro::CoroProc script = nullptr;
        // The procedure is called last, so it does not run for a player who is outside or may not
        // interact.
        if (prop::canInteract(p) && prop::overlaps(prop::playerBody(p), actor->body) && it.entityProc)
            script = it.entityProc();
        if (script) {
            it.offered = script;
            // The present holder skips the distance test; another actor must be closer to take the
            // slot.
            if (prop::interactorOf(p) != actor && aiutils::isCloserToPlayerThanInteractor(actor, p))
                prop::setInteractor(p, actor);
        } else if (prop::interactorOf(p) == actor) {
            // Cleared only if this actor holds the slot, so another rectangle's claim survives.
            prop::setInteractor(p, nullptr);
        }
    }
}

void draw(Actor* actor) {
    const int player = prop::interactingPlayer(actor);
    if (player < 0) return;
    const prop::Vec2i s = prop::screenOf(actor);
    prop::drawTalkArrow(s.x + actor->body.w / 2 - 4, s.y - (of(actor).holdText ? 18 : 9), player);
}

void nothing(Actor*) {}

void interact(Actor* actor) {
    if (auto script = of(actor).offered) systems::cutscene::startScript(script);
}

}  // namespace

constexpr actorsys::ActorImpl InteractableImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = nothing,
    .resume = nothing,
    .interact = interact,
};

drune::lib::lcoro::CoroProc offeredScript(Actor* actor) { return of(actor).offered; }

}  // namespace actors::interactable
