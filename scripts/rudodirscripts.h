// The story mission played as Rudodir: his arrival at the train station, his
// hints (the double jump, the parachute, the cloak), Tuvek and the access
// reader in his mission, the spying on the council, the escape from the
// tentacle core chasing him through the old laboratory and the jump out of
// it to his results. Most scripts do nothing unless the player is Rudodir
// and their hint has not been given; the story bits are `modeFlags` bits 1-6
// and `outpostFlags` bit 10 at the end.
#pragma once

#include <cstdint>

#include "drune/lib/lcoro.h"

namespace scripts::rudodirscripts {

using drune::lib::lcoro::Coro;

struct State {
    bool startedFightBefore = false;  // the chase has started once: later starts are short
    uint64_t brightBanks = 0;         // the fader's exclusion bits excludeFadeLayers set
    bool operator==(const State&) const = default;
};
extern State state;

void RudodirMissionIntro(Coro&);
void RudodirMissionDoubleJumpTutorial(Coro&);
void RudodirMissionParachuteTutorial(Coro&);
void RudodirMissionCloakTutorial(Coro&);
void RudodirTalkToTuvek(Coro&);
void RudodirTalkToAccessReader(Coro&);
// The council meeting seen from the duct, then off to the laboratory.
void RudodirMissionSnoopOnCouncil(Coro&);
// The laboratory hall: the goons, the glass, the tentacle core and the
// chase; a second start after a death in the chase is short.
void RudodirTentacoreStart(Coro&);
// The chaser's death: the rock and the core break up.
void RudodirTentacoreDefeated(Coro&);
// The end of the escape: the jump and the parachute out, the save, the results.
void RudodirTentacoreFinal(Coro&);
void RudodirTentacoreStop(Coro&);
void RudodirLabCrash(Coro&);

// Level procedures of the mission's levels.
void rudodirMissionFailsafeOn();
void rudodirMissionBeamFailsafe();
// The slime's static sprites kept in step with the animated tiles.
void animateSlimerStaticSprites();

// The chaser's death callback: the defeat's script started on the coroutine.
void rudodirMissionOnTentacoreDeath();
// True while a chaser exists: the chase's shards appear only then.
bool inTentacoreChaserFight();
// The camera glides back to the player after the trapdoors' chain.
void afterTrapdoorClosed(Coro&);

// The sprites that stay bright while the backgrounds darken, and back.
void excludeFadeLayers();
void includeFadeLayers();
// The laboratory window's nine glass pieces.
void createAllTheGlass();

}  // namespace scripts::rudodirscripts
