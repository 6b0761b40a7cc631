// Harpon's platform shoes, from the landing in the residential district (he
// goes on at the station): Harpon, who feels too short, stayed behind in
// the moon prison; the platform shoes lie in the mall's top stock room. The
// purple line and the mall, the shoes; back to the station and the ship,
// the flight to the prison's hangar, through the torn bulkhead into the
// halls, where Harpon takes the shoes, grows tall and gives his card; back
// to the hangar and the ship, whose landing in the district saves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "tests/scripts/chain/chapters.h"

namespace chain {

namespace {

constexpr int kStation = 15, kResidential = 12, kMall = 14, kHalls = 24, kVents = 29;
constexpr int kShip = 336;  // the station's ship bay
constexpr int kPurpleDoorC = 320;  // the station's purple platform, the door to the residential district
constexpr int kPrisonLocation = 9, kResidentialLocation = 11;
constexpr unsigned kHarpon = 43;  // friends
constexpr unsigned kShoesHandedOver = 96;  // quests
constexpr unsigned kShoes = 112;  // pickups
// The shoes lie in the top storey's stock room, which he drops into
// through its chute; its hatch lets him down again. The chutes into the two
// stock rooms below are kept out of the way, as low walls the way jumps over
// (a hatch of theirs may keep him inside).
const std::vector<levelchecks::Rect> kLowerChutes = {{1472, 592, 1504, 656}, {736, 1040, 768, 1104}};

// Up the atrium to the music shop, a storey's landing at a time (each search
// for the way stays short; the landings below him are left out), east along
// the top storey, and down its chute into the stock room, past the scan bot
// that patrols between the chute's lip and the storey's east end: seen, he is
// carried off to the mall's door. He waits out of its sight, west of the
// chute, until it walks away east with its back to him, then goes, and on to
// the shoes at the room's east end. Should he miss the room (a hatch open
// under him, the bot), he climbs and tries again.
bool theShoes(Player& p) {
    constexpr int kChuteX = 1232, kTopFloor = 220, kRoomFloor = 386;
    const auto clear = [](const Seen& s) {
        for (int i = 0; i < s.thingCount; ++i) {
            const Seen::Thing& t = s.things[static_cast<size_t>(i)];
            if (t.what == Seen::Thing::robot && t.y < kTopFloor && std::abs(t.x - kChuteX) < 240 &&
                (t.facesLeft() || t.x < kChuteX + 48))
                return false;
        }
        return true;
    };
    const auto inTheRoom = [](const Seen& s) { return std::abs(s.y - kRoomFloor) < 16 && s.x > 1320 && s.x < 1400; };
    const Move up[] = {reach(611, 1122, 32, 32), reach(611, 674, 32, 32), reach(560, 176, 32, 32).standing(),
                       reach(1090, 178, 32, 32).standing()};
    for (int attempt = 0; attempt < 3; ++attempt) {
        for (const Move& m : up)
            if (p.seen().y > m.goal.bottom && !p.play(m)) return false;
        if (!p.until(3000, [](const Seen&) -> Keys { return 0; }, clear)) {
            ADD_FAILURE() << "the scan bot by the chute never turned its back; " << p.seen().text();
            return false;
        }
        if (p.play(reach(1344, 376, 16, 16, kLowerChutes).firing()) && p.play({Do::settle}) && inTheRoom(p.seen()))
            return p.play({Do::walk, 1352});
    }
    return false;
}

// clang-format off
const Leg kLegs[] = {
    {"the station", {{Do::carryOn}}, kStation, kAllAbilities, {friendMade(kHarpon, false)}},
    {"the purple line", {reach(kPurpleDoorC, 528, 16, 16).standing(), custom("the train", train)}, kResidential,
     kAllAbilities, {}},
    {"the mall", {reach(560, 1456, 16, 32).standing(), {Do::door}}, kMall, kAllAbilities, {}},
    {"the platform shoes",
     {idleFor("CHAIN_HARPON_DELAY"), custom("the shoes in the top stock room", theShoes), {Do::settle}}, kMall,
     kAllAbilities, {holding(kShoes)}},
    // Out of the stock room and down the atrium to the mall's door (a robot
    // that catches him on the way carries him there too); up the district's
    // west stairwell to the station's door.
    {"out of the mall", {reach(336, 1904, 64, 32, kLowerChutes).firing().avoidingRobots(), {Do::walk, 320}, {Do::door}},
     kResidential,
     kAllAbilities, {}},
    {"to the station",
     {idleFor("CHAIN_HARPON_DELAY"), reach(160, 866, 32, 32).firing(), reach(1200, 816, 16, 16).standing().firing(),
      {Do::door}},
     kStation, kAllAbilities, {}},
    {"to the prison", {reach(kShip, 264, 16, 16), {Do::board}, {Do::fly, kPrisonLocation}}, kVents, kAllAbilities, {}},
    // Up the hangar and west through the vents to the torn bulkhead.
    {"the halls",
     {idleFor("CHAIN_HARPON_DELAY"), reach(860, 386, 32, 32), reach(64, 304, 16, 32).standing(), {Do::door}}, kHalls,
     kAllAbilities, {}},
    {"Harpon's card", {idleFor("CHAIN_HARPON_DELAY"), talk(1184, 784).avoidingRobots()}, kHalls, kAllAbilities,
     {questDone(kShoesHandedOver), handedOver(kShoes), friendMade(kHarpon)}},
    {"back to the hangar", {reach(1632, 912, 16, 32).standing().avoidingRobots(), {Do::door}}, kVents, kAllAbilities,
     {}},
    {"the landing in the district", {{Do::home}, {Do::board}, {Do::fly, kResidentialLocation}}, kResidential,
     kAllAbilities, {}, {friendMade(kHarpon)}},
};
// clang-format on

}  // namespace

const Chapter kHarponShoes{"harpon_shoes", "croxco_rudodir", kLegs};

}  // namespace chain
