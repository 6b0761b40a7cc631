// The stand-in for the second form's cloak (see robots.h): answers what a
// test set.
#include "actors/robots/robots.h"
#include "korri/modules.h"

namespace actors::robots::links {

namespace standin {
constinit Calls calls;
}  // namespace standin

bool playerCloaked() { return standin::calls.cloaked; }

void moduleInit() { standin::calls = {}; }
WENDLE_MODULE(562, actors_robots_links_standin, moduleInit)
WENDLE_MODULE_STATE(actors_robots_links_standin, standin::calls)

}  // namespace actors::robots::links
