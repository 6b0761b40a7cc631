// Echelon's residential district: the derelict mall that Bug Hero is paid to
// clear and hands over to the hero, and the baker Kitpan who lost her bakery
// to its beasties. The mall's counting system reports the beasties left and
// starts the recall when the last counted one falls.
#pragma once

#include "drune/lib/lcoro.h"

namespace scripts::echelonresidentialscripts {

using drune::lib::lcoro::Coro;

// Never saved: lives until the module is reloaded.
struct State {
    bool alreadySpokenToKitpan = false;  // her first talk was said in this run
    bool mallRecalled = false;           // the hero is on the way back to Bug Hero
    bool operator==(const State&) const = default;
};
extern State state;

void TalkToKitpan(Coro&);

// Bug Hero: the talk picks the first talk, the progress report, the last
// beastie, the payment or the pose again.
void TalkToBughero(Coro&);
void MallExtermination_First(Coro&);
void MallExtermination_Repeat(Coro&);
void MallExtermination_After(Coro&);
void KilledAlmostEverythingInTheMall(Coro&);
// Started by the mall's counting when the last beastie falls: the recall.
void KilledEverythingInTheMall(Coro&);
// The recall's arrival beside Bug Hero: the save, then his talk and pay.
void MallKilledEverythingRecalled(Coro&);

}  // namespace scripts::echelonresidentialscripts
