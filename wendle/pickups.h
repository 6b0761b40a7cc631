// The 124 pickup kinds: what each one is (its group, texts, pictures and
// inventory sort key), how the kinds are grouped, and the one-time effect a
// kind has when the player has received it (its collect procedure).
//
// What the player holds lives in the save record (savedata::addPickup keeps
// it); this module holds no state. Readers index pickupDatas by kind,
// pickupGroups by group, and read stackedPickupGroups directly.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pickups {

enum PickupKind : uint8_t {
    pkBlaster = 0,
    pkShieldgen,
    pkJetpack,
    pkDrill,
    pkSword,
    pkRapidFire,
    pkUpgradeblast,
    pkUpgradeshrink,
    pkUpgradetele,
    pkTelegps,
    pkAccesscard1,
    pkAccesscard2,
    pkAccesscard3,
    pkAccesscard4,
    pkBattery,
    pkBombpart1,
    pkBombpart2,
    pkBombpart3,
    pkBombpart4,
    pkBombpart5,
    pkBulb,
    pkCloak,
    pkCloakpro,
    pkGloves,
    pkHerb1,
    pkHerb2,
    pkHerb3,
    pkHerb4,
    pkHerb5,
    pkHerb6,
    pkHerb7,
    pkHerb8,
    pkTotummykey,
    pkJacket,
    pkJumpdrive,
    pkNescartR,
    pkNescartG,
    pkNescartB,
    pkOrange1,  // .. pkOrange30 = 67
    pkOrange30 = pkOrange1 + 29,
    pkCassettediskRhythmGames,
    pkCassettediskSlimer,
    pkCassettediskDavo,
    pkCassettediskHuntdown,
    pkCassettediskDozidOzivo,
    pkCassettediskAllPlanetCarnival,
    pkCassettediskBurgerdog,
    pkCassettediskBearArms,
    pkCassettediskLaserDrill,
    pkCassettediskMamacuda,
    pkCassettediskBiggie,
    pkCassettediskMall,
    pkCassettediskMallRemix,
    pkCassettediskOutpost,
    pkCassettediskZandunia,
    pkCassettediskJunkyard,
    pkCassettediskJungle,
    pkCassettediskTotummy,
    pkCassettediskResonarion,
    pkCassettediskZootel,
    pkCassettediskWytchberg,
    pkCassettediskPrison,
    pkCassettediskEchelonL1,
    pkCassettediskEchelonL2,
    pkCassettediskEchelonL3,
    pkCassettediskEchelonUpper,
    pkCassettediskXenolith,
    pkCassettediskFishing,
    pkCassettediskBollyZone,
    pkCassettediskOrangeIsland,
    pkLumseysingle,
    pkOrangekeycard,
    pkPooki1,  // .. pkPooki10 = 109
    pkPooki10 = pkPooki1 + 9,
    pkWurmsign,
    pkPowergem,
    pkShoes,
    pkRockfood,
    pkSpare1,
    pkSpare2,
    pkSpare3,
    pkSpare4,
    pkSwordblade,
    pkSwordhilt,
    pkTibia,
    pkCoreFragment,
    pkRushHour,
    pkCrocomelon,
};
static_assert(pkOrange30 == 67 && pkCassettediskOrangeIsland == 97 && pkPooki10 == 109 && pkCrocomelon == 123);

enum PickupGroup : uint8_t {
    pgNone = 0,
    pgEquipment,
    pgModules,
    pgKeycards,
    pgBombParts,
    pgHerbs,
    pgNescarts,
    pgOranges,
    pgCassetteDisks,
    pgPooki,
    pgParts,
    pgSwordParts,
};

inline constexpr int kGroupCount = 12;
inline constexpr int kKindCount = 124;

// One kind. The level's item reads its group (byte 0), its sprite (byte 6)
// and its animation (byte 12); the item popup and the inventory read its name
// and its picture, the third of its three graphics.
struct PickupData {
    uint8_t group;         // PickupGroup
    uint16_t name;         // TextId of the display name
    uint16_t description;  // TextId
    uint16_t sprite;       // graphic of the item lying in a level
    uint16_t icon;         // graphic of the inventory list's icon
    uint16_t picture;      // background picture of the item popup and the inventory
    uint16_t anim;         // animation of the level sprite, 0: the graphic's still frame
    int16_t sortKey;       // inventory order within a group
};
static_assert(offsetof(PickupData, group) == 0 && offsetof(PickupData, sprite) == 6 &&
              offsetof(PickupData, picture) == 10 && offsetof(PickupData, anim) == 12);

struct PickupTable {
    PickupData kinds[kKindCount];
};
extern const PickupTable pickupTable;
inline constexpr const auto& pickupDatas = pickupTable.kinds;

struct GroupRange {
    uint8_t first, last;  // inclusive
};

// Group 0 (no group) has no range of its own.
inline constexpr GroupRange pickupGroups[kGroupCount] = {
    {0, 0},   {0, 5},    {6, 8},     {10, 13},   {15, 19},   {24, 31},
    {35, 37}, {38, 67},  {68, 97},   {100, 109}, {114, 117}, {118, 119},
};
// Groups 6, 7 and 8 show once in the inventory however many kinds are held.
inline constexpr uint16_t stackedPickupGroups = 0x01C0;

inline constexpr bool isStackedGroup(int group) {
    return group >= 0 && group < 16 && ((stackedPickupGroups >> group) & 1);
}

// The kind's group and inventory sort key from its record; a number beyond
// the last kind has group 0 and sorts last.
uint8_t groupOf(uint8_t kind);
int16_t sortKeyOf(uint8_t kind);

// The second character's missions show the fruit as frog apples: the level
// sprite, its animation and the popup's picture of a kind in that mode.
uint16_t spriteOf(uint8_t kind);
uint16_t animOf(uint8_t kind);
uint16_t pictureOf(uint8_t kind);

// ---- collecting

// Runs the kind's one-time effect, when it has one. Called once the item
// popup of a received item has closed (the item is already in the save).
void collect(uint8_t kind);

using CollectProc = void (*)();
struct CollectTable {
    CollectProc procs[kKindCount];
};
// One entry per kind; nil: the kind has no effect of its own.
extern const CollectTable collectTable;
inline constexpr const auto& collectProcs = collectTable.procs;

// Shared by the four keycards: all four held makes the quest for the doors
// they open active.
void collect_pgKeycards();

}  // namespace pickups
