// Each two-player player's charge shot: the charge, the effects around its
// gun, the drill and their sound, kept in the player's record (its `gun`)
// and run by the two-player system as the single player's charge-shot
// system runs its own (actors/chargeshot.h). The kinds come from the
// player's chargeKind and chargeKindsOwned, the colours from its own bank
// (graphic 180 for player 0, 181 for player 1), the shots carry its index
// and there is no hyper beam.
#pragma once

#include <cstdint>

#include "actors/chargeshot.h"
#include "actors/multiplayer/mplayer.h"

namespace actors::multiplayer::mchargeshot {

using mplayer::MPlayer;
using mplayer::Vec2f;

// The graphic whose palette bank player `id`'s charge shots use: 180 for
// player 0, 181 for player 1, else the single player's (161).
uint16_t palGraphic(int64_t id);
// The player's gun as the charge-shot operations see it.
::actors::chargeshot::Wielder wielder(MPlayer& p);

void openMChargeshot(MPlayer& p);
void closeMChargeshot(MPlayer& p);
void suspendMChargeshot(MPlayer& p);
void resumeMChargeshot(MPlayer& p);
void refreshChargeShot(MPlayer& p);
void copyChargeShotPalette(MPlayer& p);
// False with fewer than two kinds owned or without the gun.
bool canChangeMode(MPlayer& p);
void changeMode(MPlayer& p);
void beginChargeShot(MPlayer& p);
void cancelChargeShot(MPlayer& p);
// A full charge leaves the gun (the drill fires nothing).
void fire(MPlayer& p, Vec2f position, Vec2f velocity, int32_t affine);
// running: 1 boring, 0 resting.
void showDrill(MPlayer& p, int running);
void hideDrill(MPlayer& p);
void endDrillSound(MPlayer& p);
bool isPlayingDrillSound(MPlayer& p);
inline bool isFiringHyperbeam(const MPlayer&) { return false; }
void updateMChargeshot(MPlayer& p);
void drawMCHargeshot(MPlayer& p);

}  // namespace actors::multiplayer::mchargeshot
