// The capture system: the one creature of the level that the warp bolt may
// take to the zoo now, the flashing sprite palette bank that shows it, and
// the record of every capture in the save (species, count, toast, the zoo's
// scripts, the storefront's achievements and statistic).
//
// A creature asks for the mark from a non-fatal hit that leaves it weak
// enough (makeCapturable); from then on its sprite is drawn in the capture
// bank, which this system cycles through 16 colour rows every other frame,
// until the creature goes (its destroy calls clearCapturable). At most one
// actor at a time holds the mark (afCapturable), and only this system sets
// or clears that flag. Every level scene opens the system in its show.
#pragma once

#include <cstdint>

#include "drune/systems.h"
#include "systems/actors.h"

namespace systems::capture {

using systems::actors::Actor;

inline constexpr uint8_t kSystemOrder = 150;
inline constexpr int kFlashSteps = 16;
inline constexpr int kSpeciesCount = 19;
inline constexpr int kXeno = 18;    // counted in the total once caught, never a guest
inline constexpr int kFrog = 16;    // the frog and the small frog
inline constexpr uint16_t kToastFrames = 300;
inline constexpr int kToastBytes = 80;
inline constexpr int kCaptureQuestBit = 144;  // questActive: a capture happened
inline constexpr int kFirstCaptureSeen = 3;   // zootelFlags: the first-capture script ran

// The flash rows, colour 0 of each the clear entry (15-bit BGR).
extern const uint16_t capturePalData[kFlashSteps][16];

struct CaptureSys : drune::systems::System {
    int64_t flashStep;  // row of capturePalData shown, 0..15
    int64_t flashDir;   // +1 or -1
    int64_t bank;       // the sprite bank written, -1 none; kept as a mark while suspended
};

struct State {
    CaptureSys* captureSys = nullptr;          // the open system, or none
    systems::actors::ActorRef capturable = {};  // the actor holding the mark
    bool operator==(const State&) const = default;
};
extern State state;
inline constexpr auto& captureSys = state.captureSys;

void moduleInit();

// The actor that may be captured now, or none.
Actor* curCapturable();
// The bank the capturable actor is drawn in (-1 with none held).
int64_t captureBank();
// Makes the actor the capturable one and answers the bank its sprite takes;
// -1 (nothing changes) when some actor, this one included, already holds the
// mark, when the system is not open, or when every sprite bank is taken (a
// flash there would colour whoever shares bank 0).
int64_t makeCapturable(Actor* actor);
// Takes the mark off the actor and gives the bank back; nothing for an actor
// that does not hold it.
void clearCapturable(Actor* actor);
// A creature of that species (0..18) was captured: the zoo's script, and for
// a new species the save, the toast, the achievements and the statistic.
void doCapture(int species);

// What a weakened creature needs to become capturable: the warp bolt owned,
// the gun, the charge shot ready with the warp bolt selected.
bool captureShotReady();

// The toast of a capture from the language's text of it ("%d of %d critters
// discovered"), in at most kToastBytes bytes including the terminator: the
// count then the total, which a translation places by numbering them in its
// text (the numbers in reading order; the Arabic toast lays them down so). A
// text that does not take exactly two integers gives the English one (logged).
void formatCaptureToast(char* out, const char* text, uint8_t language, int count, int total);

}  // namespace systems::capture

void openCaptureSys();
