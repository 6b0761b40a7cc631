/*
 * Holds two constant tables of exceptions for the chained playthrough's checks: lines said while
 * their speaker is out of view, and characters that go before their feet can be judged. There is
 * no logic here and no state that changes. Each table is private to the file and goes out through
 * one accessor as a read-only span, so whoever checks the screen does the matching and the rows
 * are plain data. The accessors can be called at any time and in any order. Adding or dropping an
 * exception means editing a row, as the span takes its length from the array.
 */
#include "tests/scripts/chain/unseen.h"

namespace chain {

namespace {

// clang-format off
constexpr Unseen kUnseen[] = {
    {"zandunia_raid", "txtFrPlestroShortName", 1433, "a voice: Plestro speaks into the locked warehouse from outside"},
    {"zandunia_raid", "txtFrPlestroShortName", 1434, "a voice: Plestro speaks into the locked warehouse from outside"},
    {"zandunia_raid", "txtFrPlestroShortName", 1435, "a voice: Plestro speaks into the warehouse from outside as its doors open"},
    {"rumbly_core", "txtFrPreciseShortName", 1268, "Precise speaks from the dark of his cave, drawn over by it until the bulb is lit"},
    {"rumbly_core", "txtFrPreciseShortName", 1270, "Precise speaks from the dark of his cave until the bulb is lit"},
    {"rumbly_core", "txtFrPreciseShortName", 1271, "Precise speaks from the dark of his cave until the bulb is lit"},
    {"rumbly_core", "txtFrPreciseShortName", 1272, "Precise speaks from the dark of his cave until the bulb is lit"},
    {"rumbly_core", "txtFrPreciseShortName", 1276, "Precise speaks from the dark of his cave until the bulb is lit"},
    {"rumbly_core", "txtFrPreciseShortName", 1277, "Precise speaks from the dark of his cave until the bulb is lit"},
    {"rumbly_core", "txtFrPreciseShortName", 1278, "Precise speaks from the dark of his cave until the bulb is lit"},
    {"rumbly_core", "txtFrPreciseShortName", 1279, "Precise speaks from the dark of his cave until the bulb is lit"},
    {"zandunia_beam", "txtFrLumseyShortName", 1483, "Lumsey owns up to her habit as the view looks up at the pooki room's heap of empty packs, the point her talk sets; she stands below and left of it, out of view"},
    {"core_beast", "txtFrCroxShortName", 1130, "a voice: Crox speaks over the navigator's map as it shows the new planets; the junkyard is not drawn under it"},
    {"resonarion_tower", "txtFrRezidShortName", 1809, "a voice: Rezid calls from the valley as a toot reaches the tower"},
    {"resonarion_tower", "txtFrRezidShortName", 1810, "a voice: Rezid calls from the valley as a toot reaches the tower"},
    {"resonarion_tower", "txtFrRezidShortName", 1811, "a voice: Rezid calls from the valley as a toot reaches the tower"},
    {"resonarion_tower", "txtFrRezidShortName", 1818, "Rezid tells of Gramma's exam as the view goes up to her gallery, the point his talk sets; he stands on the tower's floor below it, out of view"},
    {"prison_days", "txtFrDeduver", 1983, "a voice: the hero's thought in the arrest's cutscene, before he is put in the level"},
    {"prison_days", "txtFrDeduver", 1984, "a voice: the hero's thought in the arrest's cutscene, before he is put in the level"},
    {"prison_days", "txtprisonCommsName", 1990, "a voice: the prison's intercom"},
    {"prison_days", "txtFrPrisonBotShortName", 2140, "a voice: the warden calls the quota met down into the mine from the halls above; no warden stands in the mine (its guards on their rounds talk to no one)"},
    {"prison_last_day", "txtFrPrisonBotShortName", 2140, "a voice: the warden calls the quota met down into the mine from the halls above; no warden stands in the mine (its guards on their rounds talk to no one)"},
    {"prison_break", "txtFrXexShortName", 2071, "a voice: Xex answers over the inmates' radio from his cell"},
    {"prison_break", "txtFrVororeShortName", 2078, "the break's script sets the camera at (736, 432) over the vent's gun as Vorore, who hopped from the vent's mouth to the ledge at (534, 304), points it out, his centre 42 px left of that view and 38 px above it"},
    {"prison_break", "txtprisonCommsName", 2080, "a voice: the prison's intercom"},
    {"prison_break", "txtprisonCommsName", 2081, "a voice: the prison's intercom"},
    {"prison_break", "txtFrVororeShortName", 2083, "a voice: Vorore over the inmates' radio"},
    {"prison_break", "txtFrXexShortName", 2084, "a voice: Xex over the inmates' radio"},
    {"prison_escape", "txtFrVororeShortName", 2095, "a voice: Vorore over the inmates' radio"},
    {"prison_escape", "txtFrVororeShortName", 2096, "a voice: Vorore over the inmates' radio"},
    {"prison_escape", "txtFrKlikShortName", 2098, "a voice: Klik over the inmates' radio"},
    {"prison_escape", "txtFrVororeShortName", 2100, "a voice: Vorore over the inmates' radio"},
    {"echelon_trains", "txtFrAstronomerShortName", 2290, "the Professor points out the misaligned connectors as the view goes to them, the point his talk sets; he stands with the hero, out of view"},
    {"industrial_reader", "txtFrRudodirShortName", 2452, "a voice: Rudodir over the radio from beyond the gates"},
    {"council_core", "txtFrUnknown", 2523, "a voice: the council, unseen, over the chamber's speakers"},
    {"council_core", "txtFrUnknown", 2524, "a voice: the council, unseen, over the chamber's speakers"},
    {"council_core", "txtFrUnknown", 2526, "a voice: the council, unseen, over the chamber's speakers"},
    {"council_core", "txtFrUnknown", 2527, "a voice: the council, unseen, over the chamber's speakers"},
    {"council_core", "txtFrUnknown", 2529, "a voice: the council, unseen, over the chamber's speakers"},
    {"council_core", "txtFrUnknown", 2530, "a voice: the council, unseen, over the chamber's speakers"},
    {"council_core", "txtFrUnknown", 2531, "a voice: the council, unseen, over the chamber's speakers"},
    {"council_core", "txtFrPlanckShortName", 2532, "a voice: Planck answers the council over the link, from outside the level"},
    {"council_core", "txtFrUnknown", 2533, "a voice: the council, unseen, over the chamber's speakers"},
    {"council_core", "txtFrUnknown", 2534, "a voice: the council, unseen, over the chamber's speakers"},
    {"council_core", "txtFrRudodirShortName", 2538, "a voice: Rudodir over the radio"},
    {"council_core", "txtFrRudodirShortName", 2539, "a voice: Rudodir over the radio"},
    {"council_core", "txtFrCouncilShortName", 2548, "a voice: the council over the core's speakers"},
    {"council_core", "txtFrCouncilShortName", 2549, "a voice: the council over the core's speakers"},
    {"council_core", "txtFrCouncilShortName", 2550, "a voice: the council over the core's speakers"},
    {"council_core", "txtFrCouncilShortName", 2551, "a voice: the council over the core's speakers"},
    {"council_core", "txtFrCouncilShortName", 2554, "a voice: the council over the core's speakers"},
    {"council_core", "txtFrPlanckShortName", 2561, "Planck names the beast's heart as the camera glides from his ledge down to the shard"},
    {"council_core", "txtFrPlanckShortName", 2566, "Planck names the switch as the camera glides from his ledge across the core to it"},
    {"council_core", "txtFrPlanckShortName", 2570, "Planck calls from his ledge while the opening hatch holds the camera on it and the shard below"},
    {"council_core", "txtFrCouncilShortName", 2574, "a voice: the council over the core's speakers"},
    {"council_core", "txtFrCouncilShortName", 2575, "a voice: the council over the core's speakers"},
    {"credits", "txtFrAstronomerShortName", 2586, "a voice: the Professor over the ending's pictures, outside the level"},
    {"credits", "txtFrAstronomerShortName", 2591, "a voice: the Professor over the ending's pictures"},
    {"credits", "txtFrAstronomerShortName", 2592, "a voice: the Professor over the ending's pictures"},
    {"credits", "txtFrDeduver", 2593, "the hero answers over the ending's pictures, not drawn in them"},
    {"credits", "txtFrAstronomerShortName", 2594, "a voice: the Professor over the ending's pictures"},
    {"credits", "txtFrAstronomerShortName", 2595, "a voice: the Professor over the ending's pictures"},
    {"credits", "txtFrAstronomerShortName", 2596, "a voice: the Professor over the ending's pictures"},
    {"credits", "txtFrAstronomerShortName", 2597, "a voice: the Professor over the ending's pictures"},
    {"credits", "txtFrAstronomerShortName", 2598, "a voice: the Professor over the ending's pictures"},
    {"credits", "txtFrAstronomerShortName", 2599, "a voice: the Professor over the ending's pictures"},
};
// clang-format on

// clang-format off
constexpr GoneEarly kGoneEarly[] = {
    {"croxco_trades", "Apo", 5, 168, 1408, "its level closes a frame after the script's end: one frame of its idle, whose lowest feet come 2 px over the floor, is all it had"},
    {"zandunia_raid", "Goon", -1, 1256, 924, "Mamacuda's goons drop in: each hangs a moment where it is made, over the floor, then falls to it"},
    {"totummy_mamacuda", "Goon", -1, 596, 984, "Mamacuda's goons drop in: each hangs a moment where it is made, over the floor, then falls to it"},
    {"totummy_mamacuda", "Goon", -1, 768, 1080, "Mamacuda's goons drop in: each hangs a moment where it is made, over the floor, then falls to it"},
    {"prison_break", "Vorore", -1, 418, 288, "Vorore hops out of the vent's mouth at the view's left edge: met mid-hop, drawn 12 px up by it, his feet at the view's edge 3 frames on; he lands on the ledge"},
    {"prison_break", "Klik", -1, 500, 288, "Klik waits at the vent's mouth, a frame of his idle 2 px up; the camera, gliding back to the hero, leaves his feet two frames after it shows them"},
    {"huntdown", "VuviRevur", -1, -9, -10007, "the hunt puts Anna Conda in place out of sight, a moment over the floor there before the jump on"},
    {"huntdown", "Rarevu", -1, -8, -10011, "the hunt puts Rarevu in place out of sight, a moment over the floor there before the jump on"},
    {"huntdown", "Riveze", -1, -8, -10011, "the hunt puts Mow Man in place out of sight, a moment over the floor there before the jump on"},
    {"heavens_gate", "MamacudaOutside", 8, 864, 832, "her idle lifts her feet 2 px; the view leaves her before a frame of it meets the floor"},
    {"xenolith", "Xeno", -1, 895, 968, "the lightning arena's Xenos are made in the air and hang there a moment as the view leaves them"},
    {"xenolith", "Xeno", -1, 463, 968, "the lightning arena's Xenos are made in the air and hang there a moment as the view leaves them"},
};
// clang-format on

}  // namespace

// Views the whole table without copying it. The array and its string literals live as long as the
// program, so the span and the pointers in its rows may be kept. A line's id is not a key by
// itself: 2140 is listed under both prison_days and prison_last_day, one row for each chapter that
// meets it. Ids rise within a chapter's block but not over the table (1435 is followed by 1268),
// so a search must scan and not bisect. Chapter and tag are C strings, to be compared by their
// text and not by pointer. The table needs at least one row, since an array cannot be empty.
std::span<const Unseen> unseenLines() { return kUnseen; }

// Views the second table on the same terms. A row stands for one character, not for a kind: the
// two Goon rows of totummy_mamacuda agree in chapter, kind and record (-1), and just their places,
// (596, 984) and (768, 1080), tell them apart, as with the two Xeno rows. A change to where a
// script makes such a character therefore needs its row's x and y changed too. Record, x and y are
// three ints side by side, so a swapped pair still compiles. Negative places are real values: the
// huntdown rows lie some 10000 px above the level's top.
std::span<const GoneEarly> goneEarly() { return kGoneEarly; }

}  // namespace chain
