#include "systems/lunarmine_links.h"

namespace systems::lunarmine::links {

int64_t shardrockTile(int64_t) { return -1; }
int shardrockBank() { return 0; }

}  // namespace systems::lunarmine::links
