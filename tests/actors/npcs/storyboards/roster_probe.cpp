// The lobby of the Croxco junkyard, between Juicy and Mordecai.
#include "tests/actors/probe/fixture_probe.h"

const probe::Fixture probe::fixture = {.level = 0, .levelPoint = 74};
