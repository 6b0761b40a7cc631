// What the fight scripts of both arenas do with the submarine and its goons:
// wait (a bounded number of frames) until she has finished what she was
// told, and gather the goons of the two towers in the order the towers are
// built, left tower first from the bottom up, then the right one.
#pragma once

#include <cstdint>
#include <span>

#include "systems/actors.h"

namespace actors::mamacuda::fightsteps {

using systems::actors::Actor;

// Frames the scripts wait at most for the submarine to become idle.
inline constexpr int kIdleWaitFrames = 100;

// Inside a script: yields frame by frame until the submarine is idle (her
// action done in the scripted state), at most kIdleWaitFrames yields. A
// submarine that is gone ends the wait at once. True when she was idle.
bool waitUntilIdle(Actor* boss);

// The goons standing in a tower or walking to a mark (modes 2 and 4), from
// the actor pool's active list, at most out.size() of them, sorted stably
// by x - y of their body's top-left (24.8), ascending. Returns how many.
int gatherTowerGoons(std::span<Actor*> out);

// The goons' order of the towers: negative when a comes before b.
int towerOrder(const Actor* a, const Actor* b);

}  // namespace actors::mamacuda::fightsteps
