// The debug menu's story presets: each writes a consistent snapshot (the
// counts of friends and pickups match their bits, the table's points and
// numbers), quests start afresh but for the friend quests already done, and
// the friend-quest fix-up follows its conditions.
#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <string>

#include "debugpresets.h"
#include "game_test.h"
#include "savedata.h"

namespace {

using savedata::sav;

// Loads debug presets into the global `sav` and compares its stored counts with the bits they
// stand for, then runs the friend-quest fix-up alone on a cleared quest state. Presets are reached
// by index, so the expected rows must keep the order of `DebugSaveData`. Since `sav` is shared by
// all the tests, each load or fix-up case resets it first. The helpers treat byte arrays as bit
// sets, numbered from the lowest bit of the first byte.
int bitsOf(const uint8_t* bytes, int n) {
    int count = 0;
    for (int i = 0; i < n; ++i) count += std::popcount(bytes[i]);
    return count;
}
// Bit n sits in byte n / 8 at position n % 8: quest 145 is bit 1 of byte 18.
bool bit(const uint8_t* bytes, int n) { return (bytes[n >> 3] >> (n & 7) & 1) != 0; }
// Uses the same numbering as `bit` and keeps the other bits of the byte: friend 20 sets bit 4 of
// byte 2.
void set(uint8_t* bytes, int n) { bytes[n >> 3] = static_cast<uint8_t>(bytes[n >> 3] | 1 << (n & 7)); }

class DebugPresetsTest : public test::GameTest {
protected:
    // The reset has to come first: it clears what an earlier preset left, and run afterwards it
    // would wipe the preset just applied.
    static void load(int preset) {
        savedata::reset(false);
        savedata::DebugSaveData[preset].apply();
    }
};

// `friends` and `pickups` are each checked twice, against the stored count and, through it,
// against the number of set bits.
struct Row {
    uint16_t savePoint, shipPoint;
    uint8_t ability;
    uint32_t shards;
    int friends, pickups;
};

TEST_F(DebugPresetsTest, EveryPresetCountsItsFriendsAndPickupsAsItsBits) {
    // Row i belongs to preset i, so inserting or moving a preset means moving its row too. A
    // surplus row does not compile, but a missing one is filled with zeros and shows up only as
    // failed checks.
    const Row rows[savedata::kDebugPresetCount] = {
        {2, 487, 3, 1002, 32, 49},    {541, 541, 0, 0, 2, 7},       {558, 541, 3, 0, 3, 7},
        {362, 362, 0, 0, 2, 7},       {398, 362, 1, 0, 7, 14},      {64, 64, 0, 0, 2, 7},
        {62, 64, 1, 0, 12, 22},       {487, 487, 0, 1000, 12, 24},  {476, 487, 2, 1000, 12, 24},
        {477, 487, 3, 219, 14, 25},   {426, 426, 0, 1000, 12, 24},  {454, 426, 0, 523, 20, 29},
        {426, 426, 0, 694, 22, 34},   {570, 570, 0, 705, 23, 35},   {570, 570, 0, 1002, 32, 49},
        {259, 259, 0, 1002, 32, 49},  {352, 352, 0, 321, 15, 28},   {356, 352, 0, 383, 15, 28},
        {276, 289, 4, 0, 23, 36},     {276, 289, 4, 0, 27, 42},     {194, 194, 0, 415, 27, 43},
        {160, 194, 0, 484, 29, 44},   {157, 194, 0, 520, 29, 44},   {170, 194, 0, 559, 29, 44},
        {154, 194, 0, 559, 29, 44},   {141, 194, 0, 1000, 30, 45},  {142, 194, 0, 1000, 30, 48},
        {233, 194, 0, 1000, 31, 48},  {523, 194, 0, 1000, 31, 48},  {233, 194, 0, 1002, 32, 49},
        {233, 194, 0, 2139, 48, 53},  {213, 194, 2, 2139, 50, 53},
    };
    for (int i = 0; i < savedata::kDebugPresetCount; ++i) {
        SCOPED_TRACE(savedata::DebugSaveData[i].name);
        load(i);
        const Row& r = rows[i];
        EXPECT_EQ(sav.savePoint, r.savePoint);
        EXPECT_EQ(sav.shipPoint, r.shipPoint);
        EXPECT_EQ(sav.abilitySet, r.ability);
        EXPECT_EQ(sav.shards, r.shards);
        EXPECT_EQ(sav.friendCount, r.friends);
        EXPECT_EQ(bitsOf(sav.friendBits, sizeof sav.friendBits), sav.friendCount);
        EXPECT_EQ(sav.pickupCount, r.pickups);
        EXPECT_EQ(bitsOf(sav.pickupHave, sizeof sav.pickupHave), sav.pickupCount);
        // Without this check, two empty location masks would pass the equality below.
        EXPECT_NE(sav.knownLocations, 0u);
        EXPECT_EQ(sav.unlockedLocations, sav.knownLocations);
    }
}

TEST_F(DebugPresetsTest, QuestsStartAfreshButForTheFriendQuestsAlreadyDone) {
    // Both friends are present, but only friend 1 has a quest to mark here, so exactly one done
    // bit is expected.
    load(1);  // "Zandunia": friends 0 and 1
    EXPECT_EQ(bitsOf(sav.questActive, sizeof sav.questActive), 0);
    EXPECT_EQ(bitsOf(sav.questDone, sizeof sav.questDone), 1);
    EXPECT_TRUE(bit(sav.questDone, 145));  // friend 1
    EXPECT_EQ(sav.albyVisits, 1);

    load(15);  // "Fishing Game": all of "Zootel Full", then its own place
    EXPECT_EQ(sav.captureCount, 19);
    // (1 << 19) - 1 sets the lowest 19 bits, one for each of the 19 captures counted above.
    EXPECT_EQ(sav.capturedSpecies, (1u << 19) - 1);
    EXPECT_TRUE(sav.knownLocations >> 6 & 1);
    EXPECT_TRUE(sav.unlockedLocations >> 6 & 1);
    EXPECT_EQ(sav.savePoint, 259);

    load(18);  // "LunarPen": the player's things confiscated
    EXPECT_EQ(sav.confiscatedShards, 305u);
    EXPECT_EQ(sav.prisonDayFlags & 1, 1);
}

// `setup` runs on a cleared save and writes straight into `sav`. `done` must list quest numbers in
// ascending order, as the scan collects them that way.
struct FixupCase {
    const char* what;
    std::function<void()> setup;
    std::vector<int> done;  // friend quests done afterwards
};

TEST_F(DebugPresetsTest, TheFixupMarksFriendQuestsWhoseConditionHolds) {
    // One condition may mark two quests, as friend 20 does with 157 and 158, and one quest may
    // have two triggers: 153 follows from friend 14 or from quest 34 being active. Flag words
    // count by exact bit, so outpost bit 7 marks 187 while bit 6 marks nothing. The last case
    // starts with 146 done and shows that the fix-up adds marks without clearing any.
    const FixupCase cases[] = {
        {"nothing holds", [] {}, {}},
        {"friend 1", [] { set(sav.friendBits, 1); }, {145}},
        {"friend 20 does two", [] { set(sav.friendBits, 20); }, {157, 158}},
        {"friend 14 or quest 34 active (friend)", [] { set(sav.friendBits, 14); }, {153}},
        {"friend 14 or quest 34 active (quest)", [] { set(sav.questActive, 34); }, {153}},
        {"quest 89 active", [] { set(sav.questActive, 89); }, {181}},
        {"friend 54", [] { set(sav.friendBits, 54); }, {181}},
        {"fishing introduced", [] { sav.fishingIntroduced = 1; }, {159}},
        {"a jungle flag", [] { sav.rumblyFlags = 1 << 11; }, {147}},
        {"two junkyard flags", [] { sav.croxcoFlags = 1 << 11 | 1 << 14; }, {150, 173}},
        {"witch town flags", [] { sav.wytchbergFlags = 1 << 5 | 1 << 10; }, {160, 161}},
        {"tower and zoo flags", [] { sav.resonarionFlags = 1 << 4; sav.zootelFlags = 1; }, {170, 171}},
        {"city flags", [] { sav.echelonFlags = 1 << 12 | 1 << 14 | 1 << 15; }, {177, 182, 183}},
        {"outpost flag 7", [] { sav.outpostFlags = 1 << 7; }, {187}},
        {"the wrong bit of a flag word", [] { sav.outpostFlags = 1 << 6; sav.echelonFlags = 1 << 13; }, {}},
        {"a quest done stays done", [] { set(sav.questDone, 146); }, {146}},
    };
    for (const FixupCase& c : cases) {
        SCOPED_TRACE(c.what);
        savedata::reset(false);
        // Both quest sets are emptied after the reset, so the expected lists do not depend on
        // which quests a new save starts with.
        std::fill(std::begin(sav.questActive), std::end(sav.questActive), uint8_t{0});
        std::fill(std::begin(sav.questDone), std::end(sav.questDone), uint8_t{0});
        c.setup();
        savedata::fixupFriendQuests();
        std::vector<int> done;
        // Quests 145 to 187 are the range compared by number.
        for (int q = 145; q <= 187; ++q)
            if (bit(sav.questDone, q)) done.push_back(q);
        EXPECT_EQ(done, c.done);
        // Counting the done bits of the whole array catches a mark outside the scanned range,
        // which the list comparison would miss.
        EXPECT_EQ(bitsOf(sav.questDone, sizeof sav.questDone), static_cast<int>(c.done.size()));
    }
}

}  // namespace
