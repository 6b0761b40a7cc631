// Actor procedure tables that must not build, one case per macro; without a
// case the file is the well-formed table the others are mistakes of. The
// cases are compiled by CTest (tests/engine/CMakeLists.txt), never linked.
#include "systems/actor.h"

using systems::actors::Actor;
using systems::actors::ActorImpl;

namespace {
const char* getName() { return "Case"; }
void create(Actor*, uint32_t) {}
void destroy(Actor*) {}
void update(Actor*) {}
void draw(Actor*) {}
}  // namespace

#if defined(CASE_POSITIONAL)
// Listed by position: two slots of one type could be swapped unseen.
constexpr ActorImpl kTable = {getName, create, destroy, update, draw};
#elif defined(CASE_SWAPPED)
constexpr ActorImpl kTable = {.getName = getName, .create = create, .update = update, .destroy = destroy, .draw = draw};
#elif defined(CASE_MISSING)
constexpr ActorImpl kTable = {.getName = getName, .create = create, .destroy = destroy, .update = update};
#elif defined(CASE_NULL)
constexpr ActorImpl kTable = {.getName = getName, .create = create, .destroy = destroy, .update = update, .draw = nullptr};
#else
constexpr ActorImpl kTable = {.getName = getName, .create = create, .destroy = destroy, .update = update, .draw = draw};
#endif

const ActorImpl* table() { return &kTable; }
