// Procedure tables (actor kinds, scenes, systems) that must not build, one
// case per macro; without a case the file holds the well-formed tables the
// others are mistakes of. The cases are compiled by CTest
// (tests/drune/CMakeLists.txt), never linked.
#include "drune/scenes.h"
#include "drune/systems.h"
#include "systems/actor.h"

using drune::scenes::SceneObj;
using drune::systems::System;
using drune::systems::SystemProcs;
using systems::actors::Actor;
using systems::actors::ActorImpl;

namespace {
const char* getName() { return "Case"; }
void create(Actor*, uint32_t) {}
void destroy(Actor*) {}
void update(Actor*) {}
void draw(Actor*) {}
void show() {}
void hide() {}
void sceneUpdate() {}
void sceneDraw() {}
void sysUpdate(System*) {}
void sysClose(System*) {}
}  // namespace

#if defined(CASE_ACTOR_POSITIONAL)
// Listed by position: two slots of one type could be swapped unseen.
constexpr ActorImpl kActor = {getName, create, destroy, update, draw};
#elif defined(CASE_ACTOR_SWAPPED)
constexpr ActorImpl kActor = {.getName = getName, .create = create, .update = update, .destroy = destroy, .draw = draw};
#elif defined(CASE_ACTOR_MISSING)
constexpr ActorImpl kActor = {.getName = getName, .create = create, .destroy = destroy, .update = update};
#elif defined(CASE_ACTOR_NULL)
constexpr ActorImpl kActor = {.getName = getName, .create = create, .destroy = destroy, .update = update, .draw = nullptr};
#else
constexpr ActorImpl kActor = {.getName = getName, .create = create, .destroy = destroy, .update = update, .draw = draw};
#endif

#if defined(CASE_SCENE_POSITIONAL)
constexpr SceneObj kScene = {show, hide, nullptr, nullptr, sceneUpdate, sceneDraw};
#elif defined(CASE_SCENE_SWAPPED)
constexpr SceneObj kScene = {.hide = hide, .show = show, .update = sceneUpdate, .draw = sceneDraw};
#elif defined(CASE_SCENE_MISSING)
constexpr SceneObj kScene = {.show = show, .hide = hide, .update = sceneUpdate};
#else
constexpr SceneObj kScene = {.show = show, .hide = hide, .update = sceneUpdate, .draw = sceneDraw};
#endif

#if defined(CASE_SYSTEM_POSITIONAL)
constexpr SystemProcs kSystem = {nullptr, sysUpdate, sysClose, nullptr, nullptr, getName};
#elif defined(CASE_SYSTEM_MISSING)
constexpr SystemProcs kSystem = {.update = sysUpdate, .close = sysClose};
#else
constexpr SystemProcs kSystem = {.update = sysUpdate, .close = sysClose, .getName = getName};
#endif

const ActorImpl* actorTable() { return &kActor; }
const SceneObj* sceneTable() { return &kScene; }
const SystemProcs* systemTable() { return &kSystem; }
