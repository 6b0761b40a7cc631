// The train station of Echelon Lower's story scripts. The hero arrives with
// his fellow inmates through the glass roof, meets the hyperdrive technician
// Sbooch and watches the pirate Mamacuda's submarine carry everyone else
// off; Sbooch names the price of the repair and takes the payment once the
// hero has the shards. The mechanic Gee and the commuter Tuvek talk
// differently once the hero has realigned the three connectors under the
// station, after which the trains run again and two districts open; the
// professor's projection points the way down there once. The story bits are
// `echelonFlags` and the quests of the payment and of the station's people.
#pragma once

#include "drune/lib/lcoro.h"

namespace scripts::trainstationscripts {

using drune::lib::lcoro::Coro;

// Keeps the two shard-saving quests in the quest list: the hyperdrive's
// payment once the price is known and the shards are there, and the
// Tele-GPS purchase at the Zootel. Only sets quests, never clears them.
void updateMoneyQuests();

// ---- the station's people

// Sbooch's talk: the price, the payment, or the way on after it.
void TalkToSbooch(Coro&);
// A hyperbeam fired in front of him after the payment: he looks away, once a run.
void SboochDidNotSeeTheHyperbeam(Coro&);
void TalkToGee(Coro&);
void TalkToTuvek(Coro&);

// ---- the arrival

// Once per save: the crash through the roof, Sbooch, the submarine that
// takes the others, the price (and the payment at once when it can be made).
void TrainstationIntro(Coro&);

// ---- the repair, the trains and the professor

// The three connector switches: each realigns its connector (switch groups
// 1, 2 and 3); the third brings the trains back.
void FixTrainStation1(Coro&);
void FixTrainStation2(Coro&);
void FixTrainStation3(Coro&);
// The platform triggers: a train stops there, or leaves.
void TrainStopGreen(Coro&);
void TrainLeaveGreen(Coro&);
void TrainStopPurple(Coro&);
void TrainLeavePurple(Coro&);
// The level's switch bits behind the machine room, called by their triggers
// even while a script runs: group 4 off, group 5 on, group 5 off.
void trainstationFailsafe1();
void trainstationFailsafe2();
void trainstationFailsafe3();
// Once per save, the professor's projection beside connector room C.
void MeetAstronomerInTrainstation(Coro&);

// ---- what the module keeps while the game runs (not saved)

struct State {
    bool alreadySpokenToSbooch = false;             // his long first talk has been given
    bool sboochAlreadyIgnoredTheHyperbeam = false;  // his remark on a hyperbeam has been made
    bool operator==(const State&) const = default;
};
extern State state;
void moduleInit();

}  // namespace scripts::trainstationscripts
