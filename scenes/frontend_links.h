// What the front-end screens need of the shards: the memory of the shards
// taken is forgotten before a game starts.
#pragma once

namespace scenes::links {

// Forgets the collected-shard state before a game starts.
void forgetShards();

}  // namespace scenes::links
