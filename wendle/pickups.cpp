/*
 * Builds the record of each pickup kind at compile time and answers lookups by kind. makeTable
 * takes kinds 0..5 from the equipment arrays and expands the ranges in kRows for the others, then
 * gives the spare parts their animations. tableIsWhole checks the result against pickupGroups, so
 * a table that disagrees with the ranges does not compile. The lookup functions read the finished
 * table; those for sprite, animation and picture also look at the save's mode flags, so their
 * answer for a fruit can change while the table stays constant.
 */
#include "pickups.h"

#include "korri/backgrounds/bgnames.h"
#include "korri/graphics/gfxnames.h"
#include "savedata.h"
#include "textids.h"

namespace pickups {

namespace {

namespace gfx = korri::graphics;
namespace bgs = korri::backgrounds;

// ---- the kind table

// One row of kinds that share their pictures: name of the first kind (the
// kinds after it take the next name ids), its graphics and animation.
struct Row {
    // Both ends are inclusive; a row for a single kind has first equal to last.
    uint8_t first, last;
    uint8_t group;
    uint16_t name;         // of the first kind; each following kind has the next name id
    // Such kinds share the description too, as it is derived from the name: kinds 38..67 all get
    // txtPkOrange and txtPkOrange + 1.
    bool sharedName;       // every kind of the row has the first kind's name
    uint16_t sprite, icon, picture;
    uint16_t anim;
};

// The equipment share one sprite; each has an icon and a picture of its own.
constexpr uint16_t kEquipmentIcons[6] = {gfx::gfxPkIconBlaster, gfx::gfxPkIconShieldgen, gfx::gfxPkIconJetpack,
                                         gfx::gfxPkIconDrill,   gfx::gfxPkIconSword,     gfx::gfxPkIconRapidFire};
// The icons, pictures and names of the equipment are all indexed by the kind itself, 0 for the
// blaster to 5 for rapid fire, so the three arrays must keep the order of PickupKind.
constexpr uint16_t kEquipmentPictures[6] = {bgs::bgPkBlaster, bgs::bgPkShieldgen, bgs::bgPkJetpack,
                                            bgs::bgPkDrill,   bgs::bgPkSword,     bgs::bgPkRapidFire};
constexpr uint16_t kEquipmentNames[6] = {txtPkBlaster, txtPkShieldgen, txtPkJetpack,
                                         txtPkDrill,   txtPkSword,     txtpkRapidFire};

// The spare parts share a sheet; each shows its own frames.
constexpr uint16_t kSpareAnims[4] = {gfx::animPkSpare1, gfx::animPkSpare2, gfx::animPkSpare3, gfx::animPkSpare4};

// Together the rows cover kinds 6..123 without a gap. A group whose kinds have different pictures
// takes several rows, as the modules and the sword parts do. Where two rows overlap, the later one
// wins, because makeTable writes them in order.
constexpr Row kRows[] = {
    {6, 6, pgModules, txtPkUpgradeblast, false, gfx::gfxPkBlastModule, gfx::gfxPkBlastModule, bgs::bgPkBlastModule, 0},
    {7, 7, pgModules, txtPkUpgradeshrink, false, gfx::gfxPkShrinkModule, gfx::gfxPkShrinkModule, bgs::bgPkShrinkModule, 0},
    {8, 8, pgModules, txtPkUpgradetele, false, gfx::gfxPkTeleModule, gfx::gfxPkTeleModule, bgs::bgPkTeleModule, 0},
    {9, 9, pgNone, txtPkTelegps, false, gfx::gfxPkTelegps, gfx::gfxPkTelegps, bgs::bgPkTelegps, 0},
    {10, 13, pgKeycards, txtPkAccesscard1, false, gfx::gfxPkKeycard, gfx::gfxPkKeycard, bgs::bgPkKeycard, 0},
    {14, 14, pgNone, txtPkBattery, false, gfx::gfxPkBattery, gfx::gfxPkBattery, bgs::bgPkBattery, 0},
    {15, 19, pgBombParts, txtPkBombpart1, false, gfx::gfxPkBombpart, gfx::gfxPkBombpart, bgs::bgPkBombpart, 0},
    {20, 20, pgNone, txtPkBulb, false, gfx::gfxPkBulb, gfx::gfxPkBulb, bgs::bgPkBulb, 0},
    {21, 21, pgNone, txtPkCloak, false, gfx::gfxPkCloak, gfx::gfxPkCloak, bgs::bgPkCloak, 0},
    {22, 22, pgNone, txtPkCloakpro, false, gfx::gfxPkCloakpro, gfx::gfxPkCloakpro, bgs::bgPkCloakpro, 0},
    {23, 23, pgNone, txtPkGloves, false, gfx::gfxPkGloves, gfx::gfxPkGloves, bgs::bgPkGloves, 0},
    {24, 31, pgHerbs, txtPkHerb1, false, gfx::gfxPkHerb, gfx::gfxPkHerb, bgs::bgPkHerb, gfx::animPkHerb},
    {32, 32, pgNone, txtpkTotummykey, false, gfx::gfxPkTreasureKey, gfx::gfxPkTreasureKey, bgs::bgPkTreasureKey, 0},
    {33, 33, pgNone, txtPkJacket, false, gfx::gfxPkJacket, gfx::gfxPkJacket, bgs::bgPkJacket, 0},
    {34, 34, pgNone, txtPkJumpdrive, false, gfx::gfxPkJumpdrive, gfx::gfxPkJumpdrive, bgs::bgPkJumpdrive, 0},
    {35, 37, pgNescarts, txtPkNescart, true, gfx::gfxPkNescart, gfx::gfxPkNescart, bgs::bgPkNescart, 0},
    {38, 67, pgOranges, txtPkOrange, true, gfx::gfxPkFruit, gfx::gfxPkFruit, bgs::bgPkFruit, gfx::animPkFruit},
    {68, 97, pgCassetteDisks, txtpkCassettedisk, true, gfx::gfxPkCassette, gfx::gfxPkCassette, bgs::bgPkCassette,
     gfx::animPkCassette},
    {98, 98, pgNone, txtPkLumseysingle, false, gfx::gfxPkSingle, gfx::gfxPkSingle, bgs::bgPkSingle, 0},
    {99, 99, pgNone, txtPkOrangekeycard, false, gfx::gfxPkOrangeKeycard, gfx::gfxPkOrangeKeycard, bgs::bgPkOrangeKeycard,
     0},
    {100, 109, pgPooki, txtPkPooki1, false, gfx::gfxPkPooki, gfx::gfxPkPooki, bgs::bgPkPooki, 0},
    {110, 110, pgNone, txtpkWurmsign, false, gfx::gfxPkSignpost, gfx::gfxPkSignpost, bgs::bgPkSignpost,
     gfx::animPkSignpost},
    {111, 111, pgNone, txtPkPowergem, false, gfx::gfxPkPowergem, gfx::gfxPkPowergem, bgs::bgPkPowergem, 0},
    {112, 112, pgNone, txtPkShoes, false, gfx::gfxPkShoes, gfx::gfxPkShoes, bgs::bgPkShoes, 0},
    {113, 113, pgNone, txtpkRockfood, false, gfx::gfxPkRockfood, gfx::gfxPkRockfood, bgs::bgPkRockfood,
     gfx::animPkRockfood},
    {114, 117, pgParts, txtPkSpare1, false, gfx::gfxPkSpareParts, gfx::gfxPkSpareParts, bgs::bgPkSpareParts, 0},
    {118, 118, pgSwordParts, txtPkSwordblade, false, gfx::gfxPkSwordblade, gfx::gfxPkSwordblade, bgs::bgPkSwordblade,
     0},
    {119, 119, pgSwordParts, txtPkSwordhilt, false, gfx::gfxPkSwordhilt, gfx::gfxPkSwordhilt, bgs::bgPkSwordhilt, 0},
    {120, 120, pgNone, txtPkTibia, false, gfx::gfxPkTibia, gfx::gfxPkTibia, bgs::bgPkTibia, 0},
    {121, 121, pgNone, txtpkCoreFragment, false, gfx::gfxPkCoreFragment, gfx::gfxPkCoreFragment,
     bgs::bgPkCoreFragment, 0},
    {122, 122, pgNone, txtpkRushHour, false, gfx::gfxPkRushHour, gfx::gfxPkRushHour, bgs::bgPkRushHour, 0},
    {123, 123, pgNone, txtpkCrocomelon, false, gfx::gfxPkCrocomelon, gfx::gfxPkCrocomelon, bgs::bgPkCrocomelon, 0},
};

// The inventory's order inside a group: the equipment, the modules, the
// tele-GPS chip, then everything else.
constexpr int16_t sortKeyFor(int kind) {
    // Each test relies on the ones before it: kind 8 gives 1, kind 9 gives 2 and kind 10 falls
    // through to 3.
    if (kind <= pkRapidFire) return 0;
    if (kind <= pkUpgradetele) return 1;
    if (kind == pkTelegps) return 2;
    return 3;
}

// Every kind's description is the text after its name, but the rapid-fire
// mod's, which has a text of its own.
constexpr uint16_t descriptionOf(int kind, uint16_t name) {
    return kind == pkRapidFire ? static_cast<uint16_t>(txtpkRapidFireDescPC) : static_cast<uint16_t>(name + 1);
}

// Rows of several names take them in pairs (name, description) from the first.
static_assert(txtPkAccesscard4 == txtPkAccesscard1 + 6 && txtPkBombpart5 == txtPkBombpart1 + 8 &&
              txtPkHerb8 == txtPkHerb1 + 14 && txtPkPooki10 == txtPkPooki1 + 18 && txtPkSpare4 == txtPkSpare1 + 6);

// The table starts as all zeros, so a kind that no row covers keeps sprite and name 0, which is
// what tableIsWhole looks for.
constexpr PickupTable makeTable() {
    PickupTable t{};
    for (int k = 0; k <= pkRapidFire; ++k)
        t.kinds[k] = {pgEquipment,         kEquipmentNames[k],    descriptionOf(k, kEquipmentNames[k]),
                     gfx::gfxPkEquipment, kEquipmentIcons[k],    kEquipmentPictures[k], 0, sortKeyFor(k)};
    for (const Row& r : kRows)
        for (int k = r.first; k <= r.last; ++k) {
            // Names advance by 2 because a description sits between them. In the row 10..13, kind
            // 12 gets txtPkAccesscard1 + 4 as its name and txtPkAccesscard1 + 5 as its
            // description.
            const uint16_t name = static_cast<uint16_t>(r.sharedName ? r.name : r.name + (k - r.first) * 2);
            t.kinds[k] = {r.group, name, descriptionOf(k, name), r.sprite, r.icon, r.picture, r.anim, sortKeyFor(k)};
        }
    // Has to follow the rows: the row for 114..117 writes animation 0 into these four records and
    // would undo this.
    for (int k = pkSpare1; k <= pkSpare4; ++k) t.kinds[k].anim = kSpareAnims[k - pkSpare1];
    return t;
}

// Every kind has a record, and the rows' groups are the groups' ranges.
constexpr bool tableIsWhole() {
    const PickupTable t = makeTable();
    for (int k = 0; k < kKindCount; ++k)
        if (t.kinds[k].sprite == 0 || t.kinds[k].name == 0) return false;
    // Starts at 1, since the placeholder range of group 0 would demand that kind 0 belong to no
    // group.
    for (int g = 1; g < kGroupCount; ++g)
        for (int k = 0; k < kKindCount; ++k) {
            // Compares both ways: a kind inside a range must carry that group, and a kind outside
            // must not. Kind 14 lies between the keycards (10..13) and the bomb parts (15..19), so
            // it matches neither and has to be pgNone.
            const bool inRange = k >= pickupGroups[g].first && k <= pickupGroups[g].last;
            if (inRange != (t.kinds[k].group == g)) return false;
        }
    return true;
}
static_assert(tableIsWhole(), "every kind has its record and the groups are the ranges");

constexpr uint8_t kFruitMissionMode = 1;  // modeFlags bit 0
// True only for kinds 38..67 while the mode bit is set. The flag is read on each call, so a change
// of mode shows at the next lookup.
bool fruitAsFrogApple(uint8_t kind) {
    return (savedata::sav.modeFlags & kFruitMissionMode) && groupOf(kind) == pgOranges;
}

}  // namespace

// The extern declaration in the header gives this constant external linkage. It is initialized at
// compile time, so initializers in other files can read it whatever their order.
constexpr PickupTable pickupTable = makeTable();

uint8_t groupOf(uint8_t kind) { return kind < kKindCount ? pickupDatas[kind].group : uint8_t{pgNone}; }

// A number past the last kind gets 3, the same key as the ordinary items.
int16_t sortKeyOf(uint8_t kind) { return kind < kKindCount ? pickupDatas[kind].sortKey : 3; }

// The range check comes before the table is indexed. No record has sprite 0, so the 0 returned for
// an unknown kind differs from every sprite in the table.
uint16_t spriteOf(uint8_t kind) {
    if (kind >= kKindCount) return 0;
    return fruitAsFrogApple(kind) ? gfx::gfxFrogApple : pickupDatas[kind].sprite;
}
// Here 0 has two meanings: an unknown kind, or a valid kind that shows a still frame.
uint16_t animOf(uint8_t kind) {
    if (kind >= kKindCount) return 0;
    return fruitAsFrogApple(kind) ? gfx::animFrogApple : pickupDatas[kind].anim;
}
// Code that reads pickupDatas directly gets the fruit's own picture in either mode; the exchange
// happens only in these functions. The inventory icon has no such exchange.
uint16_t pictureOf(uint8_t kind) {
    if (kind >= kKindCount) return 0;
    return fruitAsFrogApple(kind) ? bgs::bgPkFrogapple : pickupDatas[kind].picture;
}

}  // namespace pickups
