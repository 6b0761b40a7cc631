// The outpost's story scripts: the opening (the picnic, the crash, the first
// talk and the Professor going down), the basement (the jet trick, the
// button, the creatures that run off with the spare parts), the gates,
// altars and spare parts below it, the ship's repair and departure, and the
// tentacle core's fight at the top of the basement; Rivev's collection of
// oranges and cartridges.
#pragma once

#include "drune/lib/lcoro.h"

namespace scripts::outpostscripts {

using drune::lib::lcoro::Coro;

// ---- the opening

// The new game's first scene at the outpost, run by the outpost's level-view
// cutscene: the picnic, the sky battle, the crash, and the hero put down by
// his wreck, where play begins (outpost stage 1, without jetpack and shield).
void OutpostIntro(Coro&);
// The first talk in the observatory: abilities back, the ship needs parts,
// the way to the basement (stage 2).
void OutpostEnterObservatory(Coro&);
// The Professor walks off through the basement door (stage 3).
void OutpostAstronomerEnterBasement(Coro&);

// ---- the basement

void OutpostBasementJet(Coro&);          // the jet trick explained (stage 4)
void OutpostBasementJetStuck(Coro&);     // the hero's own hint, now and then
void OutpostBasementJetComplete(Coro&);  // up the ledge; the button explained (stage 5)
void OutpostBasementJetComplete2(Coro&); // the upper jet trick done
void OutpostJet2Lower(Coro&);            // the second climb's two triggers
void OutpostJet2Upper(Coro&);
void AstronomerFollowPlayer(Coro&);
// The basement button's procedure (not a script): stage 6 and the two
// scripts the trapdoor chain runs once it has opened.
void outpostBasementButtonCallback();
void OutpostPressedBasementButton1(Coro&);
void OutpostPressedBasementButton2(Coro&);
void OutpostSeeEnsis(Coro&);             // the creatures run off (stage 8)
void OutpostPlaceAstronomer(Coro&);
void OutpostWowNoJetpack(Coro&);

// ---- the gates, the altar exit and the spare parts

void OutpostLostJetpack(Coro&);          // the gates explained (stage 9)
void OutpostRetreivedJetpack(Coro&);     // jumping again (stage 10)
void OutpostLostBlaster(Coro&);
void OutpostLostShield(Coro&);
void OutpostShieldGateLocked(Coro&);
void OutpostBlasterGateLocked(Coro&);
void OutpostAltarExit(Coro&);            // the gates reopen (stage 11)
// Run by the collect procedures of the four spare parts.
void GotSparePart(Coro&);

// ---- the repair and the departure

// Back in the observatory with three parts or more: Clunkee takes them, the
// ship is repaired (sparks, then a film) and nearby planets are in reach
// (stage 12).
void OutpostBackInside(Coro&);
// Outside, before leaving: the Professor's friendship card and the new
// planets on the world map (stage 13).
void OutpostReturnToShip(Coro&);
// The Professor's own talk: he takes any part found later, or has a word.
void TalkToAstronomer(Coro&);

// ---- the tentacle core at the top of the basement

// The arena darkens, the boss drops in and the fight starts.
void OutpostTentacoreStart(Coro&);
// After its death: it bursts into chunks and splats, and counts as beaten
// (outpostFlags bit 4) only at the very end.
void OutpostTentacoreEnd(Coro&);
// The boss's death procedure: starts OutpostTentacoreEnd on the script
// coroutine, as its starter does.
void outpostOnTentacoreDeath();
// The banks of sprite palette slots 0, 27, 83 (and 78 when asked) are left
// out of fades while the background is dark; slot 83 is held meanwhile.
void excludeFadeLayers(bool withSlot78);
void includeFadeLayers(bool withSlot78);

// ---- Rivev's collection

// Her talk: the oranges handed over, her gifts at 22 and 30 oranges, then
// the three cartridges for her card.
void TalkToRivev(Coro&);
// Run by the collect procedures of the oranges and the cartridges: the task
// list kept in step with those held (no wait).
void GotAnOrange(Coro&);
void GotANesCart(Coro&);
// The talk's parts: the first talk; the oranges held and not yet handed
// over fly to her one after another; how many are still needed for her
// gift; one orange, some, enough; the cartridges returned, still missing,
// all done.
void Rivev_First();
void deliverAllYourOranges();
void Rivev_Need_X_More_To_Go_To_Orange_Dimension();
void Rivev_Update1();
void Rivev_Update_Some();
void Rivev_Update_Found_Enough();
void Rivev_Found_Nescart();
void Rivev_Waiting_For_Nescart();
void Rivev_Done();

// ---- what the module keeps while the game runs (not saved)

struct State {
    int32_t jetTrickAttempts = 0;  // entries into the jet trick's hint trigger
    int32_t jet2Count = 0;         // alternating entries into the second climb's triggers
    int32_t seenAltars = 0;        // bit 0 the lost-blaster line said, bit 1 the lost-shield one
    bool operator==(const State&) const = default;
};
extern State state;
void moduleInit();

}  // namespace scripts::outpostscripts
