/*
 * Passes the call straight on to the shard module.
 */
#include "scenes/frontend_links.h"

#include "actors/shard/shard.h"

namespace scenes::links {

void forgetShards() { actors::shard::forgetShards(); }

}  // namespace scenes::links
