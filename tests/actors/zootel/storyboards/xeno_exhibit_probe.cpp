// The Zootel (level 53) with the xeno the one species captured, the player
// come into the penthouse from the aquarium, beside the xeno's exhibit. The
// test reads the xeno between frames:
//   xenoExhibitXeno(out)   the zoo xeno's body: left, top, width, height
//                          (pixels) and its state; false while none lives
#include "actors/zootel/zoo_xeno.h"
#include "savedata.h"
#include "systems/actors.h"
#include "tests/support/level_probe.h"

namespace {

constexpr int kZootel = 53, kBackFromTheAquarium = 571;

}  // namespace

PROBE_EXPORT bool xenoExhibitXeno(int32_t* out) {
    for (systems::actors::Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a)) {
        if (a->impl != &actors::zoo_xeno::ZooXenoImpl) continue;
        out[0] = a->body.x >> 8;
        out[1] = a->body.y >> 8;
        out[2] = a->body.w;
        out[3] = a->body.h;
        out[4] = actors::zoo_xeno::dataOf(a).pattern;
        return true;
    }
    return false;
}

const probe::Fixture probe::fixture = {
    .level = kZootel,
    .levelPoint = kBackFromTheAquarium,
    .beforeLevel = [] { savedata::sav.capturedSpecies = 1u << actors::zoo_xeno::kSpecies; },
};
