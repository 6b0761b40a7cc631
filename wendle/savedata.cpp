// Save files: banks, validation, load, save, erase, new-game defaults and
// play time.
#include "savedata.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <string>

#include "korri/modules.h"
#include "korri/platform.h"
#include "savedata_crc.h"
#include "savedata_internal.h"
#include "savedata_quests.h"
#include "toasts.h"

namespace savedata {

constinit SavedataState state;

namespace {

constexpr auto& gPlaytime = state.playtime;
constexpr auto& gPlaytimePaused = state.playtimePaused;

constexpr uint16_t kNewGameSavePoint = 339;
constexpr uint16_t kNewGameShipPoint = 341;
constexpr int kStartLocation = 1;

bool validFile(int file) { return file >= 0 && file < kFileCount; }

uint8_t* bank(int file, int b) { return sram() + bankOffset(file, b); }

uint32_t recordChecksum(const SaveRecord& record) {
    return checksum(reinterpret_cast<const uint8_t*>(&record) + 4, sizeof record - 4);
}

}  // namespace

void moduleInit() {
    detail::resetImage();
    state = {};
}
WENDLE_MODULE(510, savedata, moduleInit)
WENDLE_MODULE_STATE(savedata, state)

Validity validateRecord(const SaveRecord& record) {
    const bool valid = std::memcmp(record.magic, kValidHeader, sizeof record.magic) == 0 &&
                       record.crc == recordChecksum(record);
    return {valid, record.saveCounter};
}

Validity validateSav() { return validateRecord(sav); }

int getValidSlot(int file) {
    if (!validFile(file)) return -1;
    // Validated in a scratch record: the working record is never touched.
    SaveRecord scratch;
    std::memcpy(&scratch, bank(file, 0), sizeof scratch);
    const Validity v0 = validateRecord(scratch);
    std::memcpy(&scratch, bank(file, 1), sizeof scratch);
    const Validity v1 = validateRecord(scratch);
    if (!v0.valid && !v1.valid) return -1;
    if (!v1.valid) return 0;
    if (!v0.valid) return 1;
    const auto ahead = static_cast<int8_t>(static_cast<uint8_t>(v1.counter - v0.counter));
    return ahead > 0 ? 1 : 0;
}

void check() {
    for (int f = 0; f < kFileCount; ++f) {
        const int slot = getValidSlot(f);
        lastSlot[f] = slot < 0 ? kEmptySlot : static_cast<uint16_t>(slot);
    }
}

void load() {
    if (!validFile(activeSavFileIndex)) return;
    const uint16_t b = lastSlot[activeSavFileIndex];
    if (b == kEmptySlot) {
        reset(false);
        return;
    }
    std::memcpy(&sav, bank(activeSavFileIndex, b), sizeof sav);
    gPlaytime = sav.playTime;
    detail::sanitizeRecord(sav);
}

void reset(bool missionsFile) {
    std::memset(&sav, 0, sizeof sav);
    sav.savePoint = kNewGameSavePoint;
    sav.resetMark = 1;
    std::memcpy(sav.magic, kValidHeader, sizeof sav.magic);
    sav.shipPoint = kNewGameShipPoint;
    for (uint8_t q : startQuests) setBit(sav.questActive, q);
    sav.knownLocations = sav.unlockedLocations = 1u << kStartLocation;
    addPickup(0);
    addPickup(1);
    sav.questPathFlags = 0x39;
    sav.minesweeperBestTime = 999;
    sav.dozidOzivoBestScore = 0;
    sav.appsGranted = 0x02CE;
    sav.appsInstalled = 0x024E;
    isNewGame = true;
    gPlaytime = 0;
    for (auto& time : sav.missionBestTimes) time = 0xFFFFFFFF;
    std::memset(sav.reserved1116_, 0xFF, sizeof sav.reserved1116_);
    if (missionsFile) {
        addPickup(5);
        sav.upgradeBits = static_cast<uint16_t>(sav.upgradeBits | 0x0200);
        sav.extraBullets = static_cast<uint8_t>(sav.extraBullets + 2);
    }
}

bool save() {
    const int f = activeSavFileIndex;
    if (!validFile(f)) return false;
    const uint16_t previous = lastSlot[f];
    const int b = previous == kEmptySlot ? 0 : (previous ^ 1);
    lastSlot[f] = static_cast<uint16_t>(b);

    sav.saveCounter = static_cast<uint8_t>(sav.saveCounter + 1);
    sav.playTime = gPlaytime;
    sav.crc = recordChecksum(sav);
    std::memcpy(bank(f, b), &sav, sizeof sav);
    if (isNewGame) {
        std::memcpy(bank(f, b ^ 1), &sav, sizeof sav);
        isNewGame = false;
    }
    // A save refused or failed is told to the player (the log says why); the
    // image stays current, and the next save writes it again. A file in the
    // image's place that the writer could neither read nor keep aside, as
    // every one of its backup names is taken, refuses every save: the
    // player is told that too many backups are why.
    const korri::platform::FileText written = detail::writeImage();
    if (!written.ok) {
        toasts::showSaveFailedToast();
        if (written.error == EEXIST) toasts::showNoBackupToast();
    }
    korri::platform::storeStats();
    return written.ok;
}

bool erase(int file) {
    if (!validFile(file)) return false;
    // An erase that does not reach the disk leaves nothing changed: the file
    // stays as the player sees it, and no later save carries the erase out.
    const SavedataState before = state;
    static_assert(bankOffset(0, 1) == bankOffset(0, 0) + sizeof(SaveRecord), "a file's banks lie side by side");
    std::array<uint8_t, 2 * sizeof(SaveRecord)> banks;
    std::memcpy(banks.data(), bank(file, 0), banks.size());

    lastSlot[file] = kEmptySlot;
    activeSavFileIndex = file;
    load();
    sav.crc = recordChecksum(sav) + 1;  // a value that never validates
    std::memcpy(bank(file, 0), &sav, sizeof sav);
    std::memcpy(bank(file, 1), &sav, sizeof sav);
    if (writeSaveFile()) return true;
    state = before;
    std::memcpy(bank(file, 0), banks.data(), banks.size());
    return false;
}

bool isMainCampaign() { return activeSavFileIndex >= 0 && activeSavFileIndex <= 2; }

uint32_t getPlaytime() { return gPlaytime; }
void incPlaytime() {
    if (!gPlaytimePaused && gPlaytime != 0xFFFFFFFFu) ++gPlaytime;
}
void pausePlaytime() { gPlaytimePaused = true; }
void resumePlaytime() { gPlaytimePaused = false; }
void resetPlaytime() { gPlaytime = 0; }

void checkDumpSaveKeyCombo() {}

}  // namespace savedata
