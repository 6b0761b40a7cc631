// Resonarion's story scripts. Outside the music tower: Rezid asks for three
// toots, each toot that reaches the tower is counted (the third one's song
// opens the door and Rezid goes in), the toots dance again to a speaker's
// blast, and the reset stone sends every toot home; Caspen asks for his
// barrel cacti to be stacked again. Inside the tower: Rezid's talks by the
// exams passed and his done talk (his card, the music app and the cassettes
// counted), Gramma's talk, and both exams, each a song of the rhythm game
// played from its stand and judged on the way back; the triggers that allow
// the return to the ship again; and the count of the music found.
#pragma once

#include <cstdint>

#include "drune/lib/lcoro.h"
#include "systems/actors.h"

namespace scripts::resonarionscripts {

using drune::lib::lcoro::Coro;
using systems::actors::Actor;

// ---- the toots and Caspen, outside the tower

// Rezid outside: the toot quest explained at the first talk, the toots
// counted at later ones.
void TalkToRezid(Coro&);
// A toot took its place at the tower: one more toot counted (saved at once),
// or with the third the dance, the door opened and Rezid gone inside.
void NewTootArrives(Coro&);
// A speaker block sounds: the three toots dance again once the tower is open.
void TootsDanceAgain(Coro&);
// The reset stone: every toot goes, the switch words are cleared.
void ResonarionReset(Coro&);
// Caspen's cactus quest.
void TalkToCaspen(Coro&);

// The toots on the tower that stand at their places: slot 2 first, slot 1
// second, slot 0 third. True only when exactly three were found.
bool findFinishedToots(Actor*& first, Actor*& second, Actor*& third);

// ---- the music tower

// Rezid inside: his first talk, a repeat by the exams passed, or the done talk.
void TalkToRezidInside(Coro&);
// Gramma: the tweeter exam offered, or the hint to hold the weapon-switch key.
void TalkToGramma(Coro&);
// At the stands: the intro (once a run of the game), then the rhythm game.
void Rezid_Woofer_Before(Coro&);
void Gramma_Tweeter_Before(Coro&);
// Back at the stands from the rhythm game: the scorecard and the result.
void Rezid_Woofer_After(Coro&);
void Gramma_Tweeter_After(Coro&);
// The tower's exits and the restaurant's doors: the player may return to
// the ship again.
void allowReturnToShip();
// A cassette disk or the single collected: all 31 make the extra music due.
void onCasetteDiskObtained();

// The three exam variables at once (nothing in the game calls it).
void prepareRhythmMinigame(uint8_t song, int32_t returnPoint);
// The scoreboard entry of a rhythm song (0 for a song outside the four).
uint8_t getMinigameBySong(uint8_t song);
// Holding the weapon-switch key turns a mastered exam song into its special
// form.
void checkForSpecialMode();

// ---- what the module keeps while the game runs (not saved)

struct State {
    bool justPlayedRhythmMinigame = false;     // an exam started from the tower
    int32_t resonarionTowerReturnPoint = 0;    // 357 woofer, 358 tweeter
    bool alreadyPlayedWooferToday = false;     // the intros play once a run
    bool alreadyPlayedTweeterToday = false;
    bool operator==(const State&) const = default;
};
extern State state;
void moduleInit();

}  // namespace scripts::resonarionscripts
