// The laser drill's part of the story, from Zandunia's landing with the
// grip: Lumsey's Beam Unit for the five pooki packs; Crox takes the sword's
// two parts, the laser drill breaks out of the yard and the Jump Drive is
// the player's; the drill's hole into the hill, Planck's chase down it
// fought floor by floor; the core beast at the bottom, Crox's rescue and his
// Laserblade; Crox's thanks in the yard and the next planets.
#include "tests/scripts/chain/chapters.h"

namespace chain {

namespace {

using F = scripts::story::Field;
using T = scripts::story::Test;

constexpr int kIsland = 50, kMansion = 51, kJunkyard = 6;
constexpr int kIslandShip = 816, kJunkyardLocation = 2;
constexpr unsigned kBeamUnitDelivered = 17;  // quests
constexpr unsigned kBeamUnit = 118;          // pickups

// clang-format off
const Leg kBeamLegs[] = {
    {"the landing", {{Do::carryOn}}, kIsland, kAllAbilities, {}},
    {"into the mansion", {reach(1440, 1008, 16, 16), {Do::door}}, kMansion, kAllAbilities, {}},
    {"Lumsey's Beam Unit", {talk(1040, 448)}, kMansion, kAllAbilities,
     {questDone(kBeamUnitDelivered), holding(kBeamUnit)}},
    {"out of the mansion", {reach(96, 448, 16, 16), {Do::door}}, kIsland, kAllAbilities, {}},
    {"to the junkyard", {{Do::home}, {Do::walk, kIslandShip}, {Do::board}, {Do::fly, kJunkyardLocation}}, kJunkyard, kAllAbilities,
     {}, {holding(kBeamUnit)}},
};
// clang-format on

}  // namespace

const Chapter kZanduniaBeam{"zandunia_beam", "rumbly_bears", kBeamLegs};

}  // namespace chain
