// The water's fixture level (the test build's level 53) before its pool:
// the player west of the water, splash triggers across its surface, a crate
// beyond it. The level's scene opens no splash system; the probe opens it
// as the show of a level with splash triggers does. Select throws up three
// splashes across the pool's surface (the player himself would drown
// there).
#include "actors/splash.h"
#include "tests/actors/probe/fixture_probe.h"

const probe::Fixture probe::fixture = {
    .level = 53,
    .levelPoint = 571,
    .onSelect =
        [] {
            for (int32_t x : {500, 540, 580}) actors::splash::create({x, 178});
        },
    .afterFrame =
        [] {
            if (!actors::splash::state.splashSys) openSplashSys();
        },
};
