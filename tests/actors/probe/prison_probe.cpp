// The prison machines' fixture level (the test build's level 24), played on
// the easy difficulty with the prison bots docile: the warden by the start
// talks. Select lets the bots loose (the break's stage, whose halls open
// with the bots shooting on sight) and travels to point 273, the second
// hall between its two sentry guns.
#include "actors/robots/prisonbot.h"
#include "savedata.h"
#include "tests/actors/probe/fixture_probe.h"

const probe::Fixture probe::fixture = {
    .level = 24,
    .beforeLevel =
        [] {
            savedata::opts.difficulty = 0;
            actors::prisonbot::setPrisonBotsDocile(true);
        },
    .onSelect =
        [] {
            actors::prisonbot::setPrisonBotsDocile(false);
            actors::prisonbot::setPrisonBotsShootOnSight(true);
            savedata::sav.lunarPenStage = 4;
            goToLevelPoint(273);
        },
};
