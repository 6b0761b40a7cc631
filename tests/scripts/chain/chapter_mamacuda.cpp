// Totummy's treasure room and Captain Mamacuda's second fight: back at the
// temple with the Treasure Key, the key glows by her camp above the treasure
// pit (the Teleport Module owned) and the lasers down the pit go off; the key
// unlocks the treasure room's door (which saves before it), and the room is
// only a gift shop. Out through its door she waits with her goon stacks: her
// submarine fought with keys (fights.cpp) until she gives up, hands over her
// cloaking device, opens the way to the moon prison and the Echelon city,
// and sails off; the temple saves again.
#include "tests/scripts/chain/chapters.h"

namespace chain {

namespace {

constexpr int kTemple = 43, kTreasureRoom = 44;
constexpr int kTotummyLocation = 5;
constexpr unsigned kKeyUsed = 11, kGiftShopSeen = 12, kFightStarted = 13, kMamacudaBeaten = 14, kKeyGlowed = 15;  // totummyFlags
constexpr unsigned kTreasureKey = 32, kCloakingDevice = 21;  // pickups
constexpr unsigned kMamacudaBeatenQuest = 74;                 // quests
constexpr unsigned kPrison = 9, kLowerCity = 10;              // locations
constexpr auto kTotummy = &savedata::SaveRecord::totummyFlags;

// From wherever the chapter before left him: the ship to Totummy (nothing to do at the temple already).
bool toTotummy(Player& p) {
    if (p.seen().level == kTemple) return true;
    return p.play({Do::home}) && p.play({Do::board}) && p.play({Do::fly, kTotummyLocation});
}

Fact opened(unsigned location) {
    return {"unlockedLocations bit " + std::to_string(location),
            [location](const savedata::SaveRecord& r) { return uint32_t{(r.unlockedLocations >> location & 1u) != 0}; },
            scripts::story::Test::is, 1};
}

// clang-format off
const Leg kLegs[] = {
    {"to Totummy", {{Do::carryOn}, custom("the ship to Totummy", toTotummy)}, kTemple, kAllAbilities,
     {holding(kTreasureKey), flag("totummyFlags", kTotummy, kKeyUsed, false)}},
    // Along the rim above the treasure pit, by her camp: the key glows and the lasers go off.
    {"the key glows", {reach(776, 904, 384, 80).firmly().firing(), {Do::settle}}, kTemple, kAllAbilities,
     {flag("totummyFlags", kTotummy, kKeyGlowed)}},
    // Down to the door: the key unlocks it, and the game saves before it.
    {"the door unlocked", {reach(776, 1080, 64, 48), {Do::settle}}, kTemple, kAllAbilities,
     {flag("totummyFlags", kTotummy, kKeyUsed)}, {flag("totummyFlags", kTotummy, kKeyUsed)}},
    {"just a gift shop", {{Do::walk, 776}, {Do::settle}, {Do::door}, reach(232, 384, 48, 64), {Do::settle}}, kTreasureRoom, kAllAbilities,
     {flag("totummyFlags", kTotummy, kGiftShopSeen)}},
    // Out again: she waits before the door.
    {"her ambush", {reach(96, 384, 16, 32).standing(), {Do::door}}, kTemple, kAllAbilities,
     {flag("totummyFlags", kTotummy, kFightStarted)}},
    {"Mamacuda beaten", {fight(Boss::treasure, flag("totummyFlags", kTotummy, kMamacudaBeaten))}, kTemple, kAllAbilities,
     {questDone(kMamacudaBeatenQuest), holding(kCloakingDevice), opened(kPrison), opened(kLowerCity)},
     {flag("totummyFlags", kTotummy, kMamacudaBeaten), holding(kCloakingDevice)}, "mamacuda_beaten"},
};
// clang-format on

// What the chain holds on its way here that the debug menu's "Totummy
// Mamacuda" does not, or holds too: the gun's modules (the power shot, the
// Teleport Module of the trials, the Shrink Module, Crox's Laserblade) and
// the power shot chosen; the treasure room's story untouched (the key not
// used, the gift shop not seen, no fight yet, the key not glowed; Mamacuda
// met or not as the chain had it); and not yet her cloaking device, which
// the preset hands out with every pickup before the 34th.
void beforeTheTreasureRoom(savedata::SaveRecord& r) {
    constexpr uint16_t kPowerShotOwned = 1u << 0, kTeleport = 1u << 1, kShrink = 1u << 2, kLaserblade = 1u << 8;
    r.upgradeBits = static_cast<uint16_t>(r.upgradeBits | kPowerShotOwned | kTeleport | kShrink | kLaserblade);
    r.chargeShotMode = 0;
    for (unsigned bit : {kKeyUsed, kGiftShopSeen, kFightStarted, kMamacudaBeaten, kKeyGlowed}) r.totummyFlags &= ~(1u << bit);
    r.pickupHave[kCloakingDevice / 8] = static_cast<uint8_t>(r.pickupHave[kCloakingDevice / 8] & ~(1u << kCloakingDevice % 8));
}

}  // namespace

// From the chapter that ends with the Treasure Key in hand (kBeforeMamacuda);
// TEMPORARY: from the debug menu's "Totummy Mamacuda" under CHAIN_DEV_START
// until that chapter leaves its save (not in CTest yet).
const Chapter kTotummyMamacuda{"totummy_mamacuda", kBeforeMamacuda, kLegs, "Totummy Mamacuda", beforeTheTreasureRoom};

}  // namespace chain
