// One save file as it is stored in a bank of the save image: a fixed,
// little-endian layout of 1,728 bytes that every subsystem reads and writes
// in place through savedata::sav.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little, "the save image is little-endian");

namespace savedata {

// The eight bytes every stored record carries after its CRC.
inline constexpr char kValidHeader[8] = {'W', 'd', 'S', 't', 'o', 'r', 'e', '1'};

struct SaveRecord {
    uint32_t crc;  // CRC-32 of bytes 4..1,727
    char magic[8];
    uint32_t playTime;  // frames, at the last save
    uint8_t resetMark;
    uint8_t saveCounter;  // +1 per save (wraps); picks the newer bank
    uint16_t savePoint;   // level point to continue at
    uint32_t shipPoint;   // level point where the ship is parked
    uint8_t abilitySet;   // PlayerState 0..4
    uint8_t unused25_[3];
    uint32_t shards;
    uint8_t friendCount;
    uint8_t friendBits[11];  // friend ids 0..66
    uint32_t knownLocations;
    uint32_t unlockedLocations;
    uint8_t altarPathBits[33];  // per planet: bit k = left the altar with kind k
    uint8_t pickupHave[16];     // kinds ever received
    uint8_t pickupUsed[16];     // kinds handed over or used up
    uint8_t unused117_[3];
    uint8_t inventory[128];  // kinds held, in display order
    int64_t inventoryLength;
    uint8_t pickupCount;
    uint8_t questPathFlags;
    uint8_t questActive[32];
    uint8_t questDone[32];
    uint8_t unused322_[2];
    uint32_t roomsDiscovered[67];  // per level id: bit per room entered
    uint8_t unused592_[244];
    uint16_t miscStoryBits;
    uint8_t outpostStage;
    uint8_t unused839_;
    uint16_t outpostFlags;
    uint8_t laserDrillStage;
    uint8_t unused843_;
    uint16_t croxcoFlags;
    uint8_t reserved846_;
    uint8_t unused847_;
    uint16_t zanduniaFlags;
    uint8_t unused850_[2];
    uint32_t warehouseAliveMask;
    uint8_t reserved856_;
    uint8_t unused857_;
    uint16_t rumblyFlags;
    uint8_t reserved860_;
    uint8_t unused861_;
    uint16_t wytchbergFlags;
    uint8_t reserved864_;
    uint8_t unused865_[3];
    uint32_t totummyFlags;
    uint8_t reserved872_;
    uint8_t resonarionFlags;
    uint8_t lunarPenStage;
    uint8_t prisonDayFlags;  // bit 0: the player's things are confiscated
    uint16_t prisonDay;
    uint8_t inmateLineCounters[11];
    uint8_t reserved889_;
    uint8_t zootelFlags;
    uint8_t unused891_;
    uint32_t echelonFlags;
    uint64_t mallAliveMask;
    uint8_t xenolithStage;
    uint8_t coreStage;
    uint8_t extraBullets;  // maximum bullets = 2 + this
    uint8_t chargeShotMode;
    uint16_t upgradeBits;
    uint8_t unused910_[2];
    uint32_t confiscatedShards;
    uint16_t confiscatedUpgrades;  // upgradeBits with its two bytes swapped
    uint8_t unused918_[2];
    uint32_t capturedSpecies;
    uint32_t paidGuests;
    uint8_t captureCount;
    uint8_t unused929_[3];
    uint32_t shardBoxesBroken;
    uint32_t switchFlags;
    uint16_t minesweeperWins;
    uint16_t minesweeperBestTime;
    uint16_t fishKindsCaught;
    uint8_t fishingIntroduced;
    uint8_t unused947_[5];
    uint64_t tracksUnlocked;
    uint32_t rhythmBestScores[4];
    uint8_t unused976_[8];
    uint8_t rhythmSongsPlayed;
    uint8_t unused985_[3];
    uint32_t burgerBestScores[3];
    uint8_t burgerLevelsPlayed;
    uint8_t unused1001_[3];
    uint32_t landlordFee;
    int32_t playerPalette;
    int32_t player2Palette;
    uint32_t dozidOzivoBestScore;
    uint16_t appsGranted;
    uint16_t appsInstalled;
    uint8_t albyVisits;
    uint8_t cactusBits;
    uint8_t pdaBackground;
    uint8_t unused1027_[5];
    uint64_t checkpointsActivated;
    uint8_t modeFlags;  // bit 0: the second character's mission save
    uint8_t easyModeMark;
    uint8_t debugSaveMark;
    uint8_t unused1043_;
    uint32_t missionsMenuWord;
    uint32_t missionAltPaths;
    uint8_t missionPawstars[8];
    uint8_t unused1060_[24];
    uint32_t missionBestTimes[8];  // frames; 0xFFFFFFFF = not cleared
    uint8_t reserved1116_[96];     // 0xFF in a new game
    uint8_t unused1212_[516];
    bool operator==(const SaveRecord&) const = default;
};

inline constexpr size_t kSaveRecordSize = 1728;
static_assert(sizeof(SaveRecord) == kSaveRecordSize);
static_assert(offsetof(SaveRecord, inventoryLength) == 248);
static_assert(offsetof(SaveRecord, roomsDiscovered) == 324);
static_assert(offsetof(SaveRecord, miscStoryBits) == 836);
static_assert(offsetof(SaveRecord, mallAliveMask) == 896);
static_assert(offsetof(SaveRecord, checkpointsActivated) == 1032);
static_assert(offsetof(SaveRecord, missionBestTimes) == 1084);
static_assert(offsetof(SaveRecord, unused1212_) == 1212);

// Bit n of a bit-set field: bit (n mod 8) of byte (n div 8).
template <size_t N>
bool testBit(const uint8_t (&bits)[N], unsigned n) {
    return n < N * 8 && (bits[n / 8] >> (n % 8)) & 1;
}
template <size_t N>
void setBit(uint8_t (&bits)[N], unsigned n) {
    if (n < N * 8) bits[n / 8] = static_cast<uint8_t>(bits[n / 8] | (1u << (n % 8)));
}

}  // namespace savedata
