// The stored layouts: every field offset and size of the save record and the
// options record, the places of both in the save image, and the checksum.
#include <gtest/gtest.h>

#include <cstddef>

#include "save_host.h"
#include "save_support.h"
#include "savedata.h"
#include "savedata_crc.h"

namespace {

using savedata::OptionsRecord;
using savedata::SaveRecord;

// One row of a layout table. The first two numbers come from the compiler, the last two are what
// the stored format requires, and the name tells which row failed.
struct Field {
    const char* name;
    size_t offset, size;
    size_t expectedOffset, expectedSize;
};

// The field is given once and becomes its name as text, its offset and its size, so a row cannot
// measure one field and report another. sizeof(SaveRecord::f) needs no object. A field renamed or
// removed in SaveRecord stops the build here.
#define SAVE_FIELD(f, o, s) {#f, offsetof(SaveRecord, f), sizeof(SaveRecord::f), o, s}
#define OPTION_FIELD(f, o, s) {#f, offsetof(OptionsRecord, f), sizeof(OptionsRecord::f), o, s}

// The numbers describe records already on disk, so a mismatch means the record has moved, and
// editing the table to suit would hide that older files no longer read back. Rows need not touch:
// abilitySet ends at 25 and shards starts at 28, since a four-byte field is aligned to four.
TEST(SaveLayout, EveryFieldOfTheSaveRecordSitsAtItsOffset) {
    const Field fields[] = {
        SAVE_FIELD(crc, 0, 4),
        SAVE_FIELD(magic, 4, 8),
        SAVE_FIELD(playTime, 12, 4),
        SAVE_FIELD(resetMark, 16, 1),
        SAVE_FIELD(saveCounter, 17, 1),
        SAVE_FIELD(savePoint, 18, 2),
        SAVE_FIELD(shipPoint, 20, 4),
        SAVE_FIELD(abilitySet, 24, 1),
        SAVE_FIELD(shards, 28, 4),
        SAVE_FIELD(friendCount, 32, 1),
        SAVE_FIELD(friendBits, 33, 11),
        SAVE_FIELD(knownLocations, 44, 4),
        SAVE_FIELD(unlockedLocations, 48, 4),
        SAVE_FIELD(altarPathBits, 52, 33),
        SAVE_FIELD(pickupHave, 85, 16),
        SAVE_FIELD(pickupUsed, 101, 16),
        SAVE_FIELD(inventory, 120, 128),
        SAVE_FIELD(inventoryLength, 248, 8),
        SAVE_FIELD(pickupCount, 256, 1),
        SAVE_FIELD(questPathFlags, 257, 1),
        SAVE_FIELD(questActive, 258, 32),
        SAVE_FIELD(questDone, 290, 32),
        SAVE_FIELD(roomsDiscovered, 324, 268),
        SAVE_FIELD(miscStoryBits, 836, 2),
        SAVE_FIELD(outpostStage, 838, 1),
        SAVE_FIELD(outpostFlags, 840, 2),
        SAVE_FIELD(laserDrillStage, 842, 1),
        SAVE_FIELD(croxcoFlags, 844, 2),
        SAVE_FIELD(reserved846_, 846, 1),
        SAVE_FIELD(zanduniaFlags, 848, 2),
        SAVE_FIELD(warehouseAliveMask, 852, 4),
        SAVE_FIELD(reserved856_, 856, 1),
        SAVE_FIELD(rumblyFlags, 858, 2),
        SAVE_FIELD(reserved860_, 860, 1),
        SAVE_FIELD(wytchbergFlags, 862, 2),
        SAVE_FIELD(reserved864_, 864, 1),
        SAVE_FIELD(totummyFlags, 868, 4),
        SAVE_FIELD(reserved872_, 872, 1),
        SAVE_FIELD(resonarionFlags, 873, 1),
        SAVE_FIELD(lunarPenStage, 874, 1),
        SAVE_FIELD(prisonDayFlags, 875, 1),
        SAVE_FIELD(prisonDay, 876, 2),
        SAVE_FIELD(inmateLineCounters, 878, 11),
        SAVE_FIELD(reserved889_, 889, 1),
        SAVE_FIELD(zootelFlags, 890, 1),
        SAVE_FIELD(echelonFlags, 892, 4),
        SAVE_FIELD(mallAliveMask, 896, 8),
        SAVE_FIELD(xenolithStage, 904, 1),
        SAVE_FIELD(coreStage, 905, 1),
        SAVE_FIELD(extraBullets, 906, 1),
        SAVE_FIELD(chargeShotMode, 907, 1),
        SAVE_FIELD(upgradeBits, 908, 2),
        SAVE_FIELD(confiscatedShards, 912, 4),
        SAVE_FIELD(confiscatedUpgrades, 916, 2),
        SAVE_FIELD(capturedSpecies, 920, 4),
        SAVE_FIELD(paidGuests, 924, 4),
        SAVE_FIELD(captureCount, 928, 1),
        SAVE_FIELD(shardBoxesBroken, 932, 4),
        SAVE_FIELD(switchFlags, 936, 4),
        SAVE_FIELD(minesweeperWins, 940, 2),
        SAVE_FIELD(minesweeperBestTime, 942, 2),
        SAVE_FIELD(fishKindsCaught, 944, 2),
        SAVE_FIELD(fishingIntroduced, 946, 1),
        SAVE_FIELD(tracksUnlocked, 952, 8),
        SAVE_FIELD(rhythmBestScores, 960, 16),
        SAVE_FIELD(rhythmSongsPlayed, 984, 1),
        SAVE_FIELD(burgerBestScores, 988, 12),
        SAVE_FIELD(burgerLevelsPlayed, 1000, 1),
        SAVE_FIELD(landlordFee, 1004, 4),
        SAVE_FIELD(playerPalette, 1008, 4),
        SAVE_FIELD(player2Palette, 1012, 4),
        SAVE_FIELD(dozidOzivoBestScore, 1016, 4),
        SAVE_FIELD(appsGranted, 1020, 2),
        SAVE_FIELD(appsInstalled, 1022, 2),
        SAVE_FIELD(albyVisits, 1024, 1),
        SAVE_FIELD(cactusBits, 1025, 1),
        SAVE_FIELD(pdaBackground, 1026, 1),
        SAVE_FIELD(checkpointsActivated, 1032, 8),
        SAVE_FIELD(modeFlags, 1040, 1),
        SAVE_FIELD(easyModeMark, 1041, 1),
        SAVE_FIELD(debugSaveMark, 1042, 1),
        SAVE_FIELD(missionsMenuWord, 1044, 4),
        SAVE_FIELD(missionAltPaths, 1048, 4),
        SAVE_FIELD(missionPawstars, 1052, 8),
        SAVE_FIELD(missionBestTimes, 1084, 32),
        SAVE_FIELD(reserved1116_, 1116, 96),
        SAVE_FIELD(unused1212_, 1212, 516),
    };
    // EXPECT lets the loop go on after a failure. A field that grows shows up first by its size,
    // then by the offsets of those pushed along behind it.
    for (const Field& f : fields) {
        EXPECT_EQ(f.offset, f.expectedOffset) << f.name;
        EXPECT_EQ(f.size, f.expectedSize) << f.name;
    }
    // The last field ends at 1212 + 516 = 1728, so there is no padding at the tail.
    EXPECT_EQ(sizeof(SaveRecord), 1728u);
}

// Same check for the options record, which has its own crc and magic at the same places as the
// save record, 0 and 4.
TEST(SaveLayout, EveryFieldOfTheOptionsRecordSitsAtItsOffset) {
    const Field fields[] = {
        OPTION_FIELD(crc, 0, 4),          OPTION_FIELD(magic, 4, 8),
        OPTION_FIELD(language, 12, 1),    OPTION_FIELD(gbpScreen, 13, 1),
        OPTION_FIELD(flashing, 14, 1),    OPTION_FIELD(fullscreen, 15, 1),
        OPTION_FIELD(pixelScale, 16, 4),  OPTION_FIELD(musicStyle, 20, 4),
        OPTION_FIELD(musicVolume, 24, 4), OPTION_FIELD(soundVolume, 28, 4),
        OPTION_FIELD(creditsUnlocked, 32, 2), OPTION_FIELD(difficulty, 34, 1),
        OPTION_FIELD(unused35_, 35, 513),
    };
    for (const Field& f : fields) {
        EXPECT_EQ(f.offset, f.expectedOffset) << f.name;
        EXPECT_EQ(f.size, f.expectedSize) << f.name;
    }
    // 35 + 513 = 548, already a multiple of four, so nothing is added behind unused35_.
    EXPECT_EQ(sizeof(OptionsRecord), 548u);
}

// The options record runs from 128 to 128 + 548 = 676, and the first bank starts at 680. A save
// file has two banks side by side, so it takes 2 * 1728 = 3456 bytes: file 1 starts at 680 + 3456
// = 4136.
TEST(SaveLayout, ImageRegionsAndBanks) {
    EXPECT_EQ(savedata::kFileSize, 17968u);
    EXPECT_EQ(savedata::kSramSize, 65536u);
    EXPECT_EQ(savedata::kOptionsOffset, 128u);
    // Written out as numbers, not computed with the same formula as bankOffset, so an error in
    // that formula cannot cancel itself out.
    const size_t banks[5][2] = {{680, 2408}, {4136, 5864}, {7592, 9320}, {11048, 12776}, {14504, 16232}};
    for (int f = 0; f < 5; ++f)
        for (int b = 0; b < 2; ++b) EXPECT_EQ(savedata::bankOffset(f, b), banks[f][b]) << f << "/" << b;
    // The last bank ends where the 8 unused bytes begin.
    EXPECT_EQ(savedata::bankOffset(4, 1) + 1728, 17960u);
}

// A save lands byte for byte at its bank; the image's other bytes are carried.
TEST(SaveLayout, SavedRecordIsStoredAtItsBankLittleEndian) {
    savetest::Host host;
    // A full-size image of zero bytes, with marks placed only outside the banks and the options
    // record.
    std::string image(17968, '\0');
    for (size_t i = 0; i < 128; ++i) image[i] = static_cast<char>(i + 1);  // carried through
    // Byte 17965 lies in the 8 unused bytes from 17960 to 17967, so this covers the tail as the
    // loop above covers the head.
    image[17965] = 'x';
    host.write("wendle.sav", image);
    savetest::bootOptions();

    // The file index is chosen before check and load, because the save is expected in that file's
    // first bank: index 3 gives 11048.
    savedata::activeSavFileIndex = 3;
    savedata::check();
    savedata::load();
    // The bytes within a value differ, so a swapped order cannot pass. 0x0A0B must be stored as 0B
    // at 248 and 0A at 249.
    savedata::sav.shards = 0x01020304;
    savedata::sav.inventoryLength = 0x0A0B;
    savedata::sav.mallAliveMask = 0x1122334455667788ull;
    ASSERT_TRUE(savedata::save());

    const std::string file = host.read("wendle.sav");
    // ASSERT, because the pointer below reaches up to 11048 + 1728 = 12776 and must stay inside
    // the string.
    ASSERT_EQ(file.size(), 17968u);
    const auto* bank = reinterpret_cast<const uint8_t*>(file.data()) + 11048;
    // The magic fills its 8 bytes with no terminator, hence the explicit length.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bank) + 4, 8), "WdStore1");
    EXPECT_EQ(savetest::get32(bank + 28), 0x01020304u);
    EXPECT_EQ(bank[248], 0x0B);
    EXPECT_EQ(bank[249], 0x0A);
    EXPECT_EQ(bank[896], 0x88);
    EXPECT_EQ(bank[903], 0x11);
    EXPECT_EQ(bank[17], 1) << "first save counter";
    // The checksum leaves out its own four bytes: 1728 - 4 = 1724, counted from offset 4.
    EXPECT_EQ(savetest::get32(bank), savetest::referenceCrc(bank + 4, 1724));
    // ASSERT stops at the first differing byte, where EXPECT could print 128 failures.
    for (size_t i = 0; i < 128; ++i) ASSERT_EQ(file[i], static_cast<char>(i + 1)) << i;
    EXPECT_EQ(file[17965], 'x');
}

TEST(SaveChecksum, MatchesTheStandardCrc32) {
    const char* text = "123456789";
    // 0xCBF43926 is the well-known check value of CRC-32 for these nine digits, so this line does
    // not depend on the tests' own reference code.
    EXPECT_EQ(savedata::checksum(text, 9), 0xCBF43926u);
    EXPECT_EQ(savedata::checksum(text, 0), 0u);
    uint8_t bytes[1724];
    // As many bytes as a save record has behind its crc. The step of 7 is odd, so all 256 byte
    // values occur before the pattern repeats.
    for (size_t i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    EXPECT_EQ(savedata::checksum(bytes, sizeof bytes), savetest::referenceCrc(bytes, sizeof bytes));
}

}  // namespace
