/*
 * Passes the lunar mine's tile and palette bank queries straight on to the shardrock actors'
 * module.
 */
#include "systems/lunarmine_links.h"

#include "actors/shardrock/shardrock.h"

namespace systems::lunarmine::links {

int64_t shardrockTile(int64_t markerIndex) { return ::actors::shardrock::shardLookTile(markerIndex); }
int shardrockBank() { return ::actors::shardrock::shardBank(); }

}  // namespace systems::lunarmine::links
