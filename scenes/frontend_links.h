// What the front-end screens need of subsystems that are not built yet:
// the shard memory of the pickups.
//
// Stand-ins until those land, each one procedure whose body the issue that
// builds the real one replaces with a call to its own; `standin` keeps what
// the tests read.
#pragma once

#include <cstdint>

namespace scenes::links {

// Forgets the collected-shard state before a game starts.
void forgetShards();

namespace standin {
struct State {
    int forgetShardsCalls = 0;
    bool operator==(const State&) const = default;
};
extern State state;
void moduleInit();
}  // namespace standin

}  // namespace scenes::links
