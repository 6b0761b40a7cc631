// Totummy's story scripts. The temple is shut until its three talking bells
// ring: the guard sends the hero to them, each bell talks when the hero
// comes near, grumbles at ordinary bullets and rings for a charge shot, and
// the third ring knocks the padlock off the temple door. Inside, the totem
// trials: a solved trial opens its door, trial three and the hard trial
// count once the hero walks through, the elder hands over the Teleport
// Module, and the hard trial's guard grants his honour.
#pragma once

#include <cstdint>

#include "drune/lib/lcoro.h"

namespace scripts::totummyscripts {

using drune::lib::lcoro::Coro;

// ---- the temple guard and the bells

// The guard at the temple's grand hall: the bell quest, how many have rung,
// the open temple, and his card once the trials are done.
void TalkToTotummyGuard(Coro&);

// Little Ding, up in his chamber beyond the temple's seam.
void TalkToLittleDing(Coro&);
void TalkToLittleDingWrongSide(Coro&);
void SetLittleDingReadyToTalkAgain(Coro&);
void ShotLittleDingWithWrongBullet(Coro&);
void ShotLittleDingWithChargeShot(Coro&);
// Big Dong, in the hall below.
void TalkToBigDongIntro(Coro&);
void TalkToBigDongComeBack(Coro&);
void TalkToBigDongReady(Coro&);
void SetBigDongReadyToTalkAgain(Coro&);
void ShotBigDongWithWrongBullet(Coro&);
void ShotBigDongWithChargeShot(Coro&);
// Dubnbelle, in her hall on the path without the jetpack.
void TalkToDubnbelle(Coro&);
void SetDubnbelleReadyToTalkAgain(Coro&);
void ShotDubnbelleWithWrongBullet(Coro&);
void ShotDubnbelleWithChargeShot(Coro&);

// After every ring: the stat of bells rung, and at the third ring the door
// cutscene with the padlock falling (once).
void checkAllBells();

// The one-way exits (Little Ding's trapdoor, the mall's): the switch nearest
// the player is pressed, and Little Ding may talk again.
void OpenTotummyOneWayExit(Coro&);

// ---- the trials

// A solved trial: the camera on its door, the jingle, the door opens and the
// trial's bit is set. Started by the totem puzzle system by puzzle number.
void TotummyPuzzle1Complete(Coro&);
void TotummyPuzzle2Complete(Coro&);
void TotummyPuzzle3Complete(Coro&);
void TotummyPuzzleHardComplete(Coro&);
void TotummyPuzzleMP1Complete(Coro&);
void TotummyPuzzleMP2Complete(Coro&);
// The triggers before the doors of trial three and the hard trial: a solved
// trial counts once the hero walks on through.
void TotummyPuzzle3ConfirmComplete();
void TotummyPuzzleHardConfirmComplete();
// The trials achievement once trials 1 to 3 are all done, and their stat.
void updateTotummyTrialAchievements();

// The trials' citizens.
void TalkToTotummyPuzzle1(Coro&);
void TalkToTotummyPuzzle2(Coro&);
void TalkToTotummyPuzzle3(Coro&);
void TalkToTotummyPuzzleHard(Coro&);
// The elder: the Teleport Module once, then how to pick its charge mode.
void TalkToTotummyPuzzle3TeleportGun(Coro&);
// The hard trial's guard: a warning until it is solved, then his honour.
void TalkToTotummyGuardHard(Coro&);

// ---- the side stories

// Karl at the top of the leaf ride (his explanation, then a short repeat)
// and at its bottom.
void TalkToKarl(Coro&);
void TalkToKarl_Bottom(Coro&);
// The ride: started at the top (the recall opened), left (the level's show
// and the trigger beside the top call it; the recall closed), finished on
// the leaf, the fail line after a fall, and Karl's review at the bottom.
void TotummyLeafRideStart();
void TotummyLeafRideLeave();
void TotummyLeafRideEnd(Coro&);
void TotummyLeafRideRecalled(Coro&);
void TotummyLeafRideReview(Coro&);
// Rachael asks for her blocks to be broken; once they crumble Deb walks
// over and Rachael gives her card.
void TalkToRachael(Coro&);
void RachaelsBlocksMove(Coro&);
// Surban's magic herb sprouts at the first talk; he gives it and his card.
void TalkToSurban(Coro&);

// ---- the treasure room and Mamacuda's fight

// Mamacuda camping outside: the first meeting (a goon tries the lasers), or
// her repeat line.
void TalkToMamacudaOutside(Coro&);
// The laser gate: with the key and the Teleport Module the key glows and the
// lasers go off (once).
void TotummyTreasureRoomKeyActivate(Coro&);
// Before the door: the view rises; the key unlocks the door, or after the
// gift shop the fight starts.
void OutsideTreasureRoom(Coro&);
// Inside: the treasure is a gift shop (once).
void JustAGiftShop(Coro&);
// The door unlocked with the key (once, saving before the door).
void tryUnlockTreasureRoom();
// The fight's start: the boss made, the darkening and her laugh on the
// first fight, the goons stacked, her taunt or a retry line, the bar.
void tryStartMamacudaFight();
// The fight's palettes kept out of the darkening, and given back.
void excludeDarkenedLayers();
void includeDarkenedLayers();
// Rachael, Deb, the hard rock, Mamacuda outside, shards and triggers, the
// clockwork keys, trapdoors and bridges gone for the visit; no more spawning.
void forbidOutsideActors();
// Two towers of three goons; the bottom ones walk out as the arena's walls.
void createGoonStacks();
// The end, once she is beaten: the goons' dance, her offer and her cloaking
// device, the way to the city on the map, her card, her departure's film and
// the temple again, saved.
void FinishMamacudaTotummyBossFight(Coro&);

// ---- what the module keeps while the game runs (not saved)

struct State {
    // The guard and the bells.
    bool alreadySpokenToTotummyGuard = false;
    bool littleDingReadyToTalkAgain = true;
    int64_t littleDingAttempts = 0;
    bool littleDingHasHeckledYou = false;
    bool bigDongAlreadyIntroed = false;
    bool bigDongAlreadyComeback = false;
    bool bigDongAlreadyReady = false;
    bool bigDongReadyToTalkAgain = true;  // set by its triggers; no talk waits for it
    bool dubnbelleReadyToTalkAgain = true;
    // The trials' citizens.
    bool alreadySpokenToTotummy1 = false;
    bool totummy_askedForHint = false;
    bool alreadySpokenToTotummy2 = false;
    bool alreadySpokenToTotummy3 = false;
    bool alreadySpokenToTotummyHard = false;
    // The leaf ride was started and not yet reviewed or left.
    bool TotummyLeafRideStarted = false;
    // Retry lines said at the fight's start (wraps at 256).
    uint8_t mamacudaRepeat = 0;
    bool operator==(const State&) const = default;
};
extern State state;
void moduleInit();

}  // namespace scripts::totummyscripts
