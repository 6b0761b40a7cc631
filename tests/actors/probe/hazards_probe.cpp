// The industrial and jungle hazards' fixture level (the test build's level
// 0). The probe starts the earthquakes (the fast start of the boulder chase)
// once the level is open; Select hands in the first access card and opens
// the gates, as the card reader's script does.
#include "actors/industrial/accessgate.h"
#include "actors/jungle/earthquakes.h"
#include "savedata.h"
#include "systems/actors.h"
#include "tests/actors/probe/fixture_probe.h"

const probe::Fixture probe::fixture = {
    .level = 0,
    .onSelect =
        [] {
            savedata::setBit(savedata::sav.pickupUsed, actors::accessgate::kFirstCard);
            for (auto* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
                if (a->impl == &actors::accessgate::AccessGateImpl) actors::accessgate::refreshState(a);
        },
    .afterFrame =
        [] {
            if (!actors::earthquakes::state.earthquakeSys) actors::earthquakes::enableTimedEarthquakesFast();
        },
};
