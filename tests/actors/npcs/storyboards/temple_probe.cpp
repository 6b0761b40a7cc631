// The Totummy temple out of its first trial, by the elder who gives the
// teleport gun: he stands by the temple's door once the third trial is
// confirmed (totummyFlags bit 3).
#include "savedata.h"
#include "tests/actors/probe/fixture_probe.h"

const probe::Fixture probe::fixture = {
    .level = 0,
    .levelPoint = 427,
    .beforeLevel = [] { savedata::sav.totummyFlags |= 1u << 3; },
};
