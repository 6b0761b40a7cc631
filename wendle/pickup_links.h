// What the collect procedures need of parts of the game not built yet: the
// region scripts that comment on a found item and advance its quests, and the
// second playable form's cloak.
//
// Stand-ins until those land: each script body records that it ran and ends
// at once; the cloak records its call. The issue that builds one replaces its
// body here with a call to its own.
#pragma once

#include <cstdint>

#include "drune/lib/lcoro.h"

namespace pickups::links {

using drune::lib::lcoro::Coro;

// Region scripts, each started on the script coroutine.
void FoundTheShoes(Coro&);

// The second playable form turns cloaked (nothing in the first form).
void gainCloakIfPlayerRudodir();

namespace standin {
struct State {
    int scriptsRun = 0;
    const char* lastScript = nullptr;  // the name of the last script that ran
    int cloaks = 0;
    bool operator==(const State&) const = default;
};
extern State state;
void moduleInit();
}  // namespace standin

}  // namespace pickups::links
