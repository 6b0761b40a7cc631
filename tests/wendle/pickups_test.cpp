// The pickup kinds: the kind table against the kinds' names and groups, the
// collect procedures' effects on the save record and the scripts they start,
// and the fruit shown as frog apples in the second character's missions.
#include "pickups.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/playerrudodir.h"
#include "drune/translations/translations.h"
#include "game_test.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/graphics/gfxnames.h"
#include "pickup_links.h"
#include "savedata.h"
#include "systems/cutscene.h"
#include "systems/actors.h"
#include "systems/player.h"
#include "systems/player/links.h"

namespace {

using savedata::sav;
using savedata::testBit;

class Pickups : public test::GameTest {};

std::string english(uint16_t text) { return drune::translations::getText(text, 0); }

TEST_F(Pickups, EveryKindHasItsGroupNameAndSortKey) {
    struct Row {
        uint8_t kind;
        uint8_t group;
        const char* name;
        int16_t sortKey;
    };
    const Row rows[] = {
        {0, pickups::pgEquipment, "Blaster", 0},     {5, pickups::pgEquipment, "Rapid Fire Mod", 0},
        {6, pickups::pgModules, "Blast Module", 1},  {8, pickups::pgModules, "Teleport Module", 1},
        {9, pickups::pgNone, "Tele-GPS Chip", 2},    {12, pickups::pgKeycards, "Keycard (Yellow)", 3},
        {19, pickups::pgBombParts, "Blamberry Wires", 3}, {22, pickups::pgNone, "Cloaking Device", 3},
        {31, pickups::pgHerbs, "Goblin Garlic", 3},  {36, pickups::pgNescarts, "Alien Tech.", 3},
        {67, pickups::pgOranges, "Alien Fruit", 3},  {68, pickups::pgCassetteDisks, "Cassettedisk", 3},
        {99, pickups::pgNone, "Orange Keycard", 3},  {109, pickups::pgPooki, "Icy Pooki", 3},
        {115, pickups::pgParts, "Trinktube", 3},     {119, pickups::pgSwordParts, "Laserblade Grip", 3},
        {123, pickups::pgNone, "Crocomelon", 3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(int(r.kind));
        const pickups::PickupData& d = pickups::pickupDatas[r.kind];
        EXPECT_EQ(d.group, r.group);
        EXPECT_EQ(pickups::groupOf(r.kind), r.group);
        EXPECT_EQ(english(d.name), r.name);
        EXPECT_EQ(d.sortKey, r.sortKey);
        // The description follows the name, but the rapid-fire mod's.
        EXPECT_EQ(d.description, r.kind == pickups::pkRapidFire ? uint16_t{txtpkRapidFireDescPC} : d.name + 1);
    }
    EXPECT_EQ(pickups::groupOf(124), pickups::pgNone);  // no kind there
    EXPECT_EQ(pickups::stackedPickupGroups, 0x01C0);
}

TEST_F(Pickups, KindsOfARowShareTheirPicturesAndTheEquipmentHaveTheirOwnIcons) {
    const auto& d = pickups::pickupDatas;
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(d[k].sprite, d[0].sprite);
        EXPECT_NE(d[k].icon, d[0].icon);
        EXPECT_NE(d[k].picture, d[0].picture);
    }
    for (auto [first, last] : {std::pair{10, 13}, {24, 31}, {38, 67}, {68, 97}, {100, 109}, {114, 117}})
        for (int k = first + 1; k <= last; ++k) {
            EXPECT_EQ(d[k].sprite, d[first].sprite) << k;
            EXPECT_EQ(d[k].picture, d[first].picture) << k;
        }
    // The level sprites' animations the table names, and the spare parts' own.
    EXPECT_EQ(d[24].anim, 686);
    EXPECT_EQ(d[40].anim, 689);
    EXPECT_EQ(d[90].anim, 695);
    EXPECT_EQ(d[110].anim, 959);
    EXPECT_EQ(d[113].anim, 688);
    for (int k = 114; k <= 117; ++k) EXPECT_EQ(d[k].anim, 691 + (k - 114));
    EXPECT_EQ(d[0].anim, 0);
}

// The save-record fields a collect procedure may change.
struct Progress {
    std::vector<uint8_t> active, done;
    uint16_t upgradeBits;
    uint8_t extraBullets;
    int64_t maxBullets;
    bool cloak;  // the second form may cloak
    bool operator==(const Progress&) const = default;
};

Progress progress() {
    const systems::actors::Actor* form = actors::playerrudodir::current();
    return {std::vector<uint8_t>(std::begin(sav.questActive), std::end(sav.questActive)),
            std::vector<uint8_t>(std::begin(sav.questDone), std::end(sav.questDone)),
            sav.upgradeBits,
            sav.extraBullets,
            systems::player::state.maxBullets,
            form && actors::playerrudodir::cloakAvailable(form)};
}

TEST_F(Pickups, CollectProceduresByKind) {
    struct Case {
        uint8_t kind;
        std::vector<uint8_t> held;  // kinds held before (the collected one is always held)
        std::vector<unsigned> done, active;  // quest bits set afterwards
        bool cloak;  // given to the second form
    };
    const Case cases[] = {
        // No procedure: nothing changes.
        {0, {}, {}, {}, 0},
        {9, {}, {}, {}, 0},
        {21, {}, {}, {}, 0},
        {121, {}, {}, {}, 0},
        // The keycards: their own quest, and all four held opens quest 82.
        {10, {}, {78}, {}, 0},
        {11, {10, 12}, {79}, {}, 0},
        {13, {10, 11, 12}, {81}, {82}, 0},
        {12, {10, 11, 13}, {}, {82}, 0},  // yellow: no quest of its own
        {12, {10, 13}, {}, {}, 0},
        // Scripts and quest bits.
        {22, {}, {}, {}, 1},
        // The herbs: each held herb's quest done; the fifth opens the
        // Witch's quest, the eighth the one of all eight.
        {24, {}, {54}, {}, 0},
        {29, {24, 26, 27, 31}, {54, 56, 57, 59, 61}, {62}, 0},
        {25, {24, 26, 27, 28, 29, 30, 31}, {54, 55, 56, 57, 58, 59, 60, 61}, {63}, 0},
        // Rivev's task list: an entry per cartridge held, and one more with
        // all three; an entry per orange held (59 and 65 two each), and the
        // orange goal's entry while 22 or more are held.
        {37, {36}, {104, 105}, {}, 0},
        {35, {36, 37}, {103, 104, 105}, {106}, 0},
        {50, {}, {119}, {}, 0},
        {59, {}, {128, 129}, {}, 0},
        {65, {67}, {135, 136, 138}, {}, 0},
        {60, {38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58},
         {107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 130},
         {102}, 0},
        // A pooki pack closes the finding quest of each flavour held; the
        // fifth opens the delivery to Lumsey (silently before she is met).
        {100, {}, {7}, {}, 0},
        {102, {}, {9}, {}, 0},  // pooki 3 received
        {109, {}, {16}, {}, 0},
        {106, {100, 101, 103, 107}, {7, 8, 10, 13, 14}, {17}, 0},
        {110, {}, {75}, {76}, 0},
        // A spare part after the ship's repair: the outpost's script has
        // nothing to say (stage 12, below).
        {114, {115}, {0}, {}, 0},
        {117, {116}, {3}, {}, 0},
        {123, {}, {34}, {}, 0},  // the melon found (Juicy has not asked for it)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        restartModules();
        sav.outpostStage = 12;
        openActorSys();
        systems::player::links::rudodirise();  // the second form, without its cloak
        ASSERT_NE(actors::playerrudodir::current(), nullptr);
        for (uint8_t k : c.held) savedata::setBit(sav.pickupHave, k);
        savedata::setBit(sav.pickupHave, c.kind);
        Progress want = progress();
        for (unsigned q : c.done) want.done[q / 8] |= static_cast<uint8_t>(1u << (q % 8));
        for (unsigned q : c.active) want.active[q / 8] |= static_cast<uint8_t>(1u << (q % 8));
        want.cloak = want.cloak || c.cloak;
        pickups::collect(c.kind);
        EXPECT_EQ(progress(), want);
        EXPECT_FALSE(systems::cutscene::scriptInProgress());
    }
}

TEST_F(Pickups, TheRapidFireModAddsTwoBulletsEachTimeItRuns) {
    sav.extraBullets = 1;
    pickups::collect(pickups::pkRapidFire);
    EXPECT_EQ(sav.upgradeBits, 1u << 9);
    EXPECT_EQ(sav.extraBullets, 3);
    EXPECT_EQ(systems::player::state.maxBullets, 5);  // 2 + extraBullets
    pickups::collect(pickups::pkRapidFire);
    EXPECT_EQ(sav.extraBullets, 5);
    EXPECT_EQ(systems::player::state.maxBullets, 7);
}

TEST_F(Pickups, TheLastCassetteOfTheCollectionOpensItsQuest) {
    // 29 disks and the single: the 30th disk completes the 31.
    for (uint8_t k = 68; k <= 96; ++k) savedata::setBit(sav.pickupHave, k);
    pickups::collect(96);
    EXPECT_FALSE(testBit(sav.questActive, 143));
    savedata::setBit(sav.pickupHave, 98);
    savedata::setBit(sav.pickupHave, 97);
    pickups::collect(97);
    EXPECT_TRUE(testBit(sav.questActive, 143));
}

TEST_F(Pickups, FruitInTheSecondCharactersMissionsKeepsItsKindAndShowsAsAFrogApple) {
    namespace gfx = korri::graphics;
    savedata::reset(false);
    sav.modeFlags = 1;
    savedata::addPickup(40);
    EXPECT_TRUE(testBit(sav.pickupHave, 40));
    EXPECT_EQ(pickups::groupOf(40), pickups::pgOranges);
    EXPECT_EQ(pickups::spriteOf(40), gfx::gfxFrogApple);
    EXPECT_EQ(pickups::animOf(40), gfx::animFrogApple);
    EXPECT_EQ(pickups::pictureOf(40), korri::backgrounds::bgPkFrogapple);
    // Only the fruit; and outside the missions the fruit is itself.
    EXPECT_EQ(pickups::spriteOf(24), pickups::pickupDatas[24].sprite);
    sav.modeFlags = 0;
    EXPECT_EQ(pickups::spriteOf(40), pickups::pickupDatas[40].sprite);
    EXPECT_EQ(pickups::pictureOf(40), pickups::pickupDatas[40].picture);
}

}  // namespace
