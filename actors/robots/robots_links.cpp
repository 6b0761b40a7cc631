// Stand-ins for the capture system and the second form's cloak (see
// robots.h): each records what it was asked.
#include "actors/robots/robots.h"
#include "korri/modules.h"

namespace actors::robots::links {

namespace standin {
constinit Calls calls;
}  // namespace standin

using standin::calls;

bool makeCapturable(Actor* actor) {
    ++calls.capturableAsked;
    if (!calls.acceptCapturable) return false;
    calls.capturable = systems::actors::ActorRef(actor);
    return true;
}
Actor* curCapturable() { return calls.capturable.get(); }
void clearCapturable() { calls.capturable = {}; }
int capturePaletteBank() { return 15; }
void doCapture(int species) {
    ++calls.captures;
    calls.lastSpecies = species;
}
void createCaptureEffect(Vec2f, bool) { ++calls.captureEffects; }
bool playerCloaked() { return calls.cloaked; }

void moduleInit() { calls = {}; }
WENDLE_MODULE(562, actors_robots_links_standin, moduleInit)
WENDLE_MODULE_STATE(actors_robots_links_standin, calls)

}  // namespace actors::robots::links
