// Echelon's residential district: the derelict mall that Bug Hero is paid to
// clear and hands over to the hero, and the baker Kitpan who lost her bakery
// to its beasties. The mall's counting system reports the beasties left and
// starts the recall when the last counted one falls. Down the bottom street,
// the Landlord lets his old Burgerdog to the hero for half his shards; the
// hero cooks in its kitchen (the burger game), the Landlord judges each game
// and pays, and the food blogger Pellow rates the place.
#pragma once

#include <cstdint>

#include "drune/lib/lcoro.h"

namespace scripts::echelonresidentialscripts {

using drune::lib::lcoro::Coro;

// Never saved: lives until the module is reloaded.
struct State {
    bool alreadySpokenToKitpan = false;  // her first talk was said in this run
    bool mallRecalled = false;           // the hero is on the way back to Bug Hero
    bool justPlayedBurgerMinigame = false;      // went into the kitchen; cleared once judged
    bool alreadyPlayedBurgerGameToday = false;  // the kitchen's instructions were given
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

// ---- the Burgerdog

// Where the hero comes back from the kitchen: by its door.
inline constexpr int32_t burgerGameReturnPoint = 154;

// The Landlord: the deal while the place is shut, afterwards his verdict on
// the game just played (or the best one) and his pay.
void TalkToLandlord(Coro&);
void Landlord_Before(Coro&);
void Landlord_Burgerdog_Notplayed(Coro&);
void Landlord_pregame(Coro&);
void Landlord_Bugerdog_Badrating(Coro&);
void Landlord_Bugerdog_Goodrating(Coro&);
void BurgerGame_Intro(Coro&);
// Into the kitchen: the level chosen, the instructions once, the fade.
void BurgerGame_Before(Coro&);
// Back at the kitchen door: the scorecard, then the Landlord's verdict.
void BurgerGame_After(Coro&);

// Pellow: the meeting, the wait for a restaurant, the reviews.
void TalkToPellow(Coro&);
void PellowFirst(Coro&);
void BurgerdogReview_Closed(Coro&);
void BurgerdogReview_Open_First(Coro&);
void BurgerdogReview(Coro&);
void BurgerdogReview_Open_Unplayed(Coro&);
void BurgerdogReview_Open_Bad(Coro&);
void BurgerdogReview_Open_Almost(Coro&);
void BurgerdogReview_Open_Good(Coro&);

// The endless level opens once the normal level's best ranks A or better.
bool endlessModeUnlocked();
// The weapon-switch key held this frame picks the endless level, once open.
void checkForSpecialMode();
void prepareBurgerMinigame(uint8_t level);
// Shards fly between the hero and the Landlord nearest him (a script step:
// it returns once all have arrived). Without a Landlord the amount changes
// hands at once.
void Landlord_Payment(uint64_t amount, bool toPlayer);
// What the Landlord pays for a finished game of that rank once the
// investment is paid back.
uint32_t landlordShare(int rank);

}  // namespace scripts::echelonresidentialscripts
