// The player's ship where the game parks it: the outpost's garden, the
// player arriving at the ship's level point with the outpost story past the
// picnic. Built twice: with the save's ship point there (the ship stands
// parked and can be boarded), and with SHIP_ELSEWHERE, the ship point in
// another level (the ship is a blinking ghost that says its two lines).
#include "savedata.h"
#include "tests/actors/probe/fixture_probe.h"

namespace {
constexpr int kOutpostShipPoint = 341;  // the outpost garden's ship point
constexpr int kResonarionShipPoint = 352;
}  // namespace

const probe::Fixture probe::fixture = {
    .level = 34,
    .levelPoint = kOutpostShipPoint,
    .beforeLevel =
        [] {
            savedata::sav.outpostStage = 12;
#ifdef SHIP_ELSEWHERE
            savedata::sav.shipPoint = kResonarionShipPoint;
#else
            savedata::sav.shipPoint = kOutpostShipPoint;
#endif
        },
};
