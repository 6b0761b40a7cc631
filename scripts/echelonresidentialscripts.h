// Echelon's residential district: its three info terminals, the mall's two
// music switches and the rapper Plug, the twins' birthday party in the arcade
// (Tootie hides under one of nine party hats); the derelict mall that Bug
// Hero is paid to clear and hands over to the hero, and the baker Kitpan who
// lost her bakery to its beasties. The mall's counting system reports the beasties left and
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
    bool alreadySpokenToInfoPoint = false;      // a terminal has introduced itself
    bool alreadySpokenToPlug = false;           // Plug's first talk was said
    int64_t correctHatIndex = 0;                // the hat Tootie hides under, drawn at the second hat
    bool alreadySpokenToFennor = false;         // his first talk was said (not his word at the cabinet)
    bool returningFromDozidOzivo = false;       // left the shooter through the cabinet, not yet greeted
    bool operator==(const State&) const = default;
};
extern State state;

// ---- the terminals, the mall's music, Plug and the party

// Each terminal introduces itself once a run, then tells its floor; the
// bottom one also advertises the Burgerdog once it is open.
void TalkToInfoPoint1(Coro&);
void TalkToInfoPoint2(Coro&);
void TalkToInfoPoint3(Coro&);
// The mall's music switches (switch group 3): the remix, or the mall's own song.
void mallMusicChange2Callback();
void mallMusicChangeCallback();
// Plug befriends the hero only while his remix plays.
void TalkToPlug(Coro&);
void TalkToBanban(Coro&);
void TalkToTootie(Coro&);
// The hat just searched: a decoy flies off, or Tootie is found.
void CheckPartyHat(Coro&);
// Tootie's hat, drawn when the second hat is searched: one of the nine
// (indexes 0..8) not in the searched set; -1 when all nine are.
int64_t drawCorrectHatIndex(uint16_t searched);

// ---- the arcade's challenge, NuYu, Perchi, the shoes and Tamsk

// Fennor's challenge: his card for rank S in the shooter beside him.
void TalkToFennor(Coro&);
// The cabinet: the party hats kept over the trip, the closing circle into
// the shooter's attract screen, whose way out leads back to the cabinet.
void StartDozidOzivo(Coro&);
// The trigger at the cabinet: after a game, Fennor's card for a saved best
// of rank S.
void ReturnFromDozidOzivo(Coro&);
// NuYu asks for a power gem; given one it blows up, blasting away the rocks
// of the shoe shop. Afterwards it changes the hero's colours.
void TalkToNuyu(Coro&);
void TalkToPerchi(Coro&);
// The platform shoes' collect.
void FoundTheShoes(Coro&);
void TalkToTamsk(Coro&);

// ---- the mall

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
