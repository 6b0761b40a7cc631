// The arcade's party corner while the hide-and-seek runs (quest 88 begun):
// Banban and the party hats.
#include "savedata.h"
#include "tests/actors/probe/fixture_probe.h"

const probe::Fixture probe::fixture = {
    .level = 0,
    .levelPoint = 167,
    .beforeLevel = [] { savedata::setBit(savedata::sav.questActive, 88u); },
};
