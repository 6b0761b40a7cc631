// The two-player checkpoint's copy of the shard memory: stored with the
// checkpoint (storeShardIndexesMultiplayer, shard.h) and brought back when
// the level restarts from it.
#pragma once

void loadShardIndexesMultiplayer();
