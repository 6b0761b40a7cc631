// What the train station's script files share: the story bits, the speakers
// and the payment that both Sbooch's talk and the arrival make.
#pragma once

#include <cstdint>

namespace scripts::trainstationscripts::detail {

// echelonFlags.
enum EchelonFlag : uint32_t {
    efGeeMet = 1u << 0,
    efTuvekMet = 1u << 1,
    efStationReached = 1u << 2,  // the price is known
    efArrivalPlayed = 1u << 3,   // also what keeps the companions from spawning
    efRepaired = 1u << 5,
    efProfessorMet = 1u << 16,
};

// Speakers.
inline constexpr uint8_t kDeduver = 1, kDeduverShocked = 4, kProfessor = 33, kMamacuda = 43, kGee = 63,
                         kSbooch = 64, kTuvek = 65;

inline constexpr unsigned kPaymentQuest = 80;     // questActive: can pay; questDone: paid
inline constexpr unsigned kTeleGpsQuest = 85;     // questActive: the chip can be bought
inline constexpr uint32_t kRepairPrice = 10000;
inline constexpr uint8_t kPaidPath = 1u << 2;     // questPathFlags
inline constexpr uint32_t kRepairSwitches = 0xE;  // switch groups 1, 2 and 3

bool flag(uint32_t bit);
void setFlag(uint32_t bit);

// Sbooch takes the 10,000 shards, gives his card and the yellow keycard and
// tells the way on.
void Sbooch_Making_Payment();

}  // namespace scripts::trainstationscripts::detail
