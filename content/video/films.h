// Our footage for the game's eleven videos, each a short scene drawn by
// code for its story moment. Every film keeps the frame count, palette size
// and total time (hold times plus frames, in vertical blanks) that the
// scenes' fade points and sound cues are timed against.
#pragma once

#include "tools/fmv/film.h"

namespace footage {

film::Film coreBeastDie();      // the core beast's last moments after the drill pierces it
film::Film drillAppears();      // the laser drill bursts up through the rock
film::Film seeDrill();          // the drill rig seen from the hill, starting up
film::Film jailbreak();         // the stolen ship races out of the lunar pen (loops)
film::Film spaceDogfight();     // fighters chase the ship through the asteroids
film::Film introMechanic();     // the outpost's mechanic rolls out from under a ship
film::Film ensis();             // a pack of ensis spotted, scattering into the grass
film::Film bearsFull();         // the bears step out of the dark in the core
film::Film mamacudaExit();      // Mamacuda's submarine speeds away (water shows through)
film::Film xeno();              // the first sight of the Xenolith
film::Film bearshipAppear();    // the bears' ship drops out of warp

struct Entry {
    const char* name;  // the video's data object
    film::Film (*draw)();
};

inline constexpr Entry kFilms[] = {
    {"fmvCorebeastdie", coreBeastDie},   {"fmvAppear", drillAppears},
    {"fmvSeeDrill", seeDrill},           {"fmvJailbreak", jailbreak},
    {"fmvSpaceDogfight", spaceDogfight}, {"fmvIntroMechanic", introMechanic},
    {"fmvEnsis", ensis},                 {"fmvBearsFull", bearsFull},
    {"fmvMamacudaExit", mamacudaExit},   {"fmvXeno", xeno},
    {"fmvBearshipAppear", bearshipAppear},
};

}  // namespace footage
