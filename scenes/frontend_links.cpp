#include "scenes/frontend_links.h"

#include "korri/modules.h"

namespace scenes::links {

namespace standin {
constinit State state;
void moduleInit() { state = {}; }
}  // namespace standin

void forgetShards() { ++standin::state.forgetShardsCalls; }

WENDLE_MODULE(601, scenes_frontend_links, standin::moduleInit)
WENDLE_MODULE_STATE(scenes_frontend_links, standin::state)

}  // namespace scenes::links
