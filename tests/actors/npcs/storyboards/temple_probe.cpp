// The Totummy temple out of its first trial, by the citizen who hints at the
// teleport gun.
#include "tests/actors/probe/fixture_probe.h"

const probe::Fixture probe::fixture = {.level = 0, .levelPoint = 427};
