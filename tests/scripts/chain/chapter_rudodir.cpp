// Rudodir on Croxco, from the landing in the residential district (he goes
// on at the station): freed from the moon prison, Rudodir waits by his
// wrecked ship on the terrace before the junkyard's spooky cave; the ship to
// the junkyard, his talk and his card, and back to the district, whose
// landing saves.
#include "tests/scripts/chain/chapters.h"

namespace chain {

namespace {

constexpr int kStation = 15, kResidential = 12, kJunkyard = 6;
constexpr int kShip = 336;  // the station's ship bay
constexpr int kJunkyardLocation = 2, kResidentialLocation = 11;
constexpr unsigned kRudodir = 44;  // friends
constexpr unsigned kRudodirOnCroxco = 14;  // croxcoFlags
constexpr levelchecks::Rect kChuteTrapdoor = {472, 1440, 504, 1456};  // Crox's switch holds it shut

// clang-format off
const Leg kLegs[] = {
    {"the station", {{Do::carryOn}}, kStation, kAllAbilities, {friendMade(kRudodir, false)}},
    {"to the junkyard", {reach(kShip, 264, 16, 16), {Do::board}, {Do::fly, kJunkyardLocation}}, kJunkyard,
     kAllAbilities, {}},
    // Up the junkyard's west side to Bones' terrace and over the crane's top,
    // a stretch at a time; down on the cave's terrace the creatures that roam
    // it are shot first (they shove him back from Rudodir; one he lands on is
    // walked off, his shots fly over it), then the talk.
    {"Rudodir's card", {idleFor("CHAIN_RUDODIR_DELAY"), reach(460, 786, 32, 32, {kChuteTrapdoor}),
                        reach(700, 466, 32, 32, {kChuteTrapdoor}),
                        reach(880, 786, 32, 32, {kChuteTrapdoor}).firing(), shootTheFollowers(160, 96, true),
                        talk(1024, 786).shutting({kChuteTrapdoor}).firing()}, kJunkyard, kAllAbilities,
     {friendMade(kRudodir), flag("croxcoFlags", &savedata::SaveRecord::croxcoFlags, kRudodirOnCroxco)}},
    {"the landing in the district", {{Do::home}, {Do::board}, {Do::fly, kResidentialLocation}}, kResidential,
     kAllAbilities, {}, {friendMade(kRudodir)}},
};
// clang-format on

}  // namespace

const Chapter kCroxcoRudodir{"croxco_rudodir", "arcade_fennor", kLegs};

}  // namespace chain
