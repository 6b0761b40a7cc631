// The two-player missions' small scripts and level procedures: a straggler
// brought to the other player, shrunk players grown back, the special slide
// block of the witch's mountain, switch groups set, the leaf races' end with
// a celebration that revives a partner left behind, the other way found
// (and the characters on it with two lines of their own), Crox's secret
// exit, the way back to the ship and the junkyard's forced rolls. Most are
// trigger procedures: the trigger stores who set it off (triggerPlayerId).
#pragma once

#include "drune/lib/lcoro.h"

namespace scripts::multiplayerscripts {

using drune::lib::lcoro::Coro;

struct State {
    bool specialBlockHasMoved = false;  // never cleared while the module lives
    bool operator==(const State&) const = default;
};
extern State state;

// A player far from the other (300 px across or 200 px up or down; X and Y:
// that axis only) goes to the other (ToOther) or brings it (ToMe).
void TooFarTeleportToOther(Coro&);
void TooFarTeleportToOtherX(Coro&);
void TooFarTeleportToOtherY(Coro&);
void TooFarTeleportToMe(Coro&);
void TooFarTeleportToMeX(Coro&);
void TooFarTeleportToMeY(Coro&);

void Unminify(Coro&);
void UnminifyAll(Coro&);
void MoveBlockSpecialCase(Coro&);
void MoveBlockSpecialCase2(Coro&);
// The spawn guard of the special block: it stays away once pushed.
bool checkSpecialBlockHasMoved();

// Switch group n on or off, n = 1..17.
void SetSwitchGroup1On();
void SetSwitchGroup2On();
void SetSwitchGroup3On();
void SetSwitchGroup4On();
void SetSwitchGroup5On();
void SetSwitchGroup6On();
void SetSwitchGroup7On();
void SetSwitchGroup8On();
void SetSwitchGroup9On();
void SetSwitchGroup10On();
void SetSwitchGroup11On();
void SetSwitchGroup12On();
void SetSwitchGroup13On();
void SetSwitchGroup14On();
void SetSwitchGroup15On();
void SetSwitchGroup16On();
void SetSwitchGroup17On();
void SetSwitchGroup1Off();
void SetSwitchGroup2Off();
void SetSwitchGroup3Off();
void SetSwitchGroup4Off();
void SetSwitchGroup5Off();
void SetSwitchGroup6Off();
void SetSwitchGroup7Off();
void SetSwitchGroup8Off();
void SetSwitchGroup9Off();
void SetSwitchGroup10Off();
void SetSwitchGroup11Off();
void SetSwitchGroup12Off();
void SetSwitchGroup13Off();
void SetSwitchGroup14Off();
void SetSwitchGroup15Off();
void SetSwitchGroup16Off();
void SetSwitchGroup17Off();
// The on/off switch nearest the player pressed.
void NearestOnOffSwitch(Coro&);

// The leaf races: the recall on at the start, the celebration at the end.
void MpRumblyJungleLeafRideStart(Coro&);
void MpTotummyTempleLeafRideStart(Coro&);
void MpRumblyJungleLeafRideEnd(Coro&);
void MpTotummyTempleLeafRideEnd(Coro&);

// The other way: found, and its characters' two lines.
void OnAltPath(Coro&);
void MpCrox(Coro&);
void MpBrannoc(Coro&);
void MpStalknstem(Coro&);
void MpSurban(Coro&);
void MpJeeko(Coro&);
void MpMechanic(Coro&);
void MpTuvek(Coro&);
void MpLandlord(Coro&);
void MpTalkToTotummyPuzzle1(Coro&);
void MpTalkToTotummyPuzzle2(Coro&);

// The player who asked (teleportToShipPlayerId) sparkles away; the level
// starts again from its start.
void MpTeleportToShip(Coro&);

// Both players turned that way and rolling (direct trigger procedures).
void forceMPlayersToRollLeft();
void forceMPlayersToRollRight();

}  // namespace scripts::multiplayerscripts
