// Save files: the bank choice, new-game defaults, alternating saves, erase,
// empty images and play time.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "save_host.h"
#include "save_support.h"
#include "savedata.h"

namespace {

using savetest::bankAt;
using savetest::putBank;
using savetest::validBank;

// Boots from an image holding the given banks and fills the bank table.
void bootWith(savetest::Host& host, const std::string& image) {
    host.write("wendle.sav", image);
    savetest::bootOptions();
    savedata::check();
}

// Boots from an image whose five files each hold a record in bank 0, with
// 100 + the file's number of shards.
void bootWithFiveFiles(savetest::Host& host) {
    std::string image(17968, '\0');
    for (int f = 0; f < 5; ++f) putBank(image, f, 0, validBank(3, 100 + f));
    bootWith(host, image);
}

struct BankCase {
    bool valid0;
    uint8_t counter0;
    bool valid1;
    uint8_t counter1;
    int expected;
};

TEST(SaveBanks, NewerBankIsChosenBySignedCounterDifference) {
    const BankCase cases[] = {
        {false, 0, false, 0, -1},   {true, 5, false, 0, 0},     {false, 0, true, 9, 1},
        {true, 3, true, 3, 0},      {true, 3, true, 4, 1},      {true, 4, true, 3, 0},
        {true, 255, true, 0, 1},    {true, 0, true, 128, 0},    {true, 0, true, 127, 1},
        {true, 200, true, 60, 1},   {true, 60, true, 200, 0},   {true, 129, true, 0, 1},
    };
    savetest::Host host;
    for (const BankCase& c : cases) {
        std::string image(17968, '\0');
        std::string b0 = validBank(c.counter0, 100), b1 = validBank(c.counter1, 200);
        if (!c.valid0) b0[30] ^= 1;  // CRC no longer matches
        if (!c.valid1) b1.replace(4, 8, "WdStore2");
        putBank(image, 2, 0, b0);
        putBank(image, 2, 1, b1);
        bootWith(host, image);
        savedata::sav.shards = 4242;
        const int slot = savedata::getValidSlot(2);
        EXPECT_EQ(slot, c.expected) << int(c.counter0) << " vs " << int(c.counter1);
        EXPECT_EQ(savedata::sav.shards, 4242u) << "the working record is left alone";
        EXPECT_EQ(savedata::lastSlot[2], c.expected < 0 ? 0xFFFF : c.expected);
    }
}

TEST(SaveFiles, AnAllEmptyImageReportsFiveEmptyFiles) {
    savetest::Host host;
    bootWith(host, std::string(17968, '\0'));
    for (int f = 0; f < 5; ++f) EXPECT_EQ(savedata::lastSlot[f], 0xFFFF) << f;
}

TEST(SaveFiles, LoadRestoresTheNewestBankAndItsPlayTime) {
    savetest::Host host;
    std::string image(17968, '\0');
    std::string older = validBank(7, 111), newer = validBank(8, 222);
    savetest::put32(reinterpret_cast<uint8_t*>(newer.data()) + 12, 5000);  // playTime
    savetest::put32(reinterpret_cast<uint8_t*>(newer.data()), savetest::referenceCrc(
        reinterpret_cast<const uint8_t*>(newer.data()) + 4, 1724));
    putBank(image, 1, 0, newer);
    putBank(image, 1, 1, older);
    bootWith(host, image);
    savedata::activeSavFileIndex = 1;
    savedata::load();
    EXPECT_EQ(savedata::sav.shards, 222u);
    EXPECT_EQ(savedata::getPlaytime(), 5000u);
    EXPECT_FALSE(savedata::isNewGame);
}

TEST(SaveFiles, NewGameDefaults) {
    savetest::Host host;
    savetest::bootOptions();
    for (bool missions : {false, true}) {
        savedata::reset(missions);
        const auto& s = savedata::sav;
        const auto* bytes = reinterpret_cast<const uint8_t*>(&s);
        EXPECT_EQ(std::string(s.magic, 8), "WdStore1");
        EXPECT_EQ(s.resetMark, 1);
        EXPECT_EQ(s.savePoint, 339);
        EXPECT_EQ(s.shipPoint, 341u);
        for (int q = 0; q < 256; ++q)
            EXPECT_EQ(savedata::testBit(s.questActive, q), q >= 145 && q <= 187) << q;
        EXPECT_EQ(s.knownLocations, 2u);
        EXPECT_EQ(s.unlockedLocations, 2u);
        EXPECT_EQ(s.questPathFlags, 0x39);
        EXPECT_EQ(s.minesweeperBestTime, 999);
        EXPECT_EQ(s.appsGranted, 0x02CE);
        EXPECT_EQ(s.appsInstalled, 0x024E);
        for (int i = 1084; i < 1212; ++i) ASSERT_EQ(bytes[i], 0xFF) << i;
        for (int i = 1212; i < 1728; ++i) ASSERT_EQ(bytes[i], 0) << i;
        EXPECT_TRUE(savedata::isNewGame);
        EXPECT_EQ(savedata::getPlaytime(), 0u);
        const std::vector<uint8_t> held(s.inventory, s.inventory + s.inventoryLength);
        if (!missions) {
            EXPECT_EQ(held, (std::vector<uint8_t>{0, 1}));
            EXPECT_EQ(s.pickupHave[0], 0x03);
            EXPECT_EQ(s.pickupCount, 2);
            EXPECT_EQ(s.upgradeBits, 0);
            EXPECT_EQ(s.extraBullets, 0);
        } else {
            EXPECT_EQ(held, (std::vector<uint8_t>{0, 1, 5}));
            EXPECT_EQ(s.pickupHave[0], 0x23);
            EXPECT_EQ(s.pickupCount, 3);
            EXPECT_EQ(s.upgradeBits, 0x0200);
            EXPECT_EQ(s.extraBullets, 2);
        }
    }
}

TEST(SaveFiles, NewGameWritesBothBanksThenSavesAlternate) {
    savetest::Host host;
    std::string image(17968, '\0');
    putBank(image, 0, 1, validBank(40, 999));  // an earlier game in the second bank
    putBank(image, 1, 0, validBank(1, 555));   // another file, untouched throughout
    bootWith(host, image);

    savedata::activeSavFileIndex = 0;
    savedata::reset(false);
    savedata::sav.shards = 10;
    ASSERT_TRUE(savedata::save());
    std::string file = host.read("wendle.sav");
    EXPECT_EQ(file.substr(bankAt(0, 0), 1728), file.substr(bankAt(0, 1), 1728));
    EXPECT_EQ(file.substr(bankAt(1, 0), 1728), validBank(1, 555));
    EXPECT_EQ(host.storeStatsCalls, 1);

    const int expectedBank[] = {1, 0, 1, 0};
    for (int n = 0; n < 4; ++n) {
        const std::string before = host.read("wendle.sav");
        savedata::sav.shards = 20 + n;
        ASSERT_TRUE(savedata::save());
        file = host.read("wendle.sav");
        const int b = expectedBank[n];
        EXPECT_EQ(savedata::lastSlot[0], b);
        EXPECT_EQ(file.substr(bankAt(0, b ^ 1), 1728), before.substr(bankAt(0, b ^ 1), 1728))
            << "the other bank keeps the previous save";
        EXPECT_EQ(static_cast<uint8_t>(file[bankAt(0, b) + 17]), 2 + n);
        EXPECT_EQ(savetest::get32(reinterpret_cast<const uint8_t*>(file.data()) + bankAt(0, b) + 28),
                  static_cast<uint32_t>(20 + n));
    }

    // A fresh start finds the last save.
    savetest::bootOptions();
    savedata::check();
    savedata::activeSavFileIndex = 0;
    savedata::load();
    EXPECT_EQ(savedata::sav.shards, 23u);
}

TEST(SaveFiles, EraseStoresBanksThatNeverValidate) {
    savetest::Host host;
    bootWithFiveFiles(host);
    savedata::activeSavFileIndex = 2;
    savedata::load();
    savedata::sav.shards = 77;
    ASSERT_TRUE(savedata::save());

    ASSERT_TRUE(savedata::erase(2));
    EXPECT_EQ(savedata::activeSavFileIndex, 2);
    EXPECT_TRUE(savedata::isNewGame);
    EXPECT_EQ(savedata::sav.savePoint, 339) << "the working record holds new-game values";

    const std::string file = host.read("wendle.sav");
    const auto* bytes = reinterpret_cast<const uint8_t*>(file.data());
    for (int b = 0; b < 2; ++b) {
        const uint8_t* bank = bytes + bankAt(2, b);
        EXPECT_EQ(savetest::get32(bank), savetest::referenceCrc(bank + 4, 1724) + 1);
    }
    savetest::bootOptions();
    savedata::check();
    for (int f = 0; f < 5; ++f) EXPECT_EQ(savedata::lastSlot[f], f == 2 ? 0xFFFF : 0) << f;
    EXPECT_FALSE(host.loggedContaining("damaged")) << "an erased file is not damage";
}

// An erase the folder refuses changes nothing, in memory either: the file
// still loads, and the next save of another file keeps it on the disk.
TEST(SaveFiles, AnEraseThatIsNotWrittenLeavesTheFileAndTheWorkingRecordAsTheyWere) {
    savetest::Host host;
    bootWithFiveFiles(host);
    savedata::activeSavFileIndex = 0;
    savedata::load();
    savedata::sav.shards = 55;  // progress of the file in play, not saved yet
    savedata::resumePlaytime();
    savedata::incPlaytime();
    const savedata::SavedataState before = savedata::state;
    const std::string memoryBefore(reinterpret_cast<const char*>(savedata::sram()), 17968);

    host.failWrite.insert("wendle.sav");
    EXPECT_FALSE(savedata::erase(2));
    EXPECT_TRUE(savedata::state == before) << "the working record, the active file and the banks' table";
    EXPECT_TRUE(std::string(reinterpret_cast<const char*>(savedata::sram()), 17968) == memoryBefore) << "the image";

    host.failWrite.clear();
    ASSERT_TRUE(savedata::save());  // file 0, with its 55 shards
    savetest::bootOptions();
    savedata::check();
    for (int f = 0; f < 5; ++f) EXPECT_EQ(savedata::lastSlot[f], f == 0 ? 1 : 0) << f;
    savedata::activeSavFileIndex = 2;
    savedata::load();
    EXPECT_EQ(savedata::sav.shards, 102u) << "file 2 loads as it was";
    savedata::activeSavFileIndex = 0;
    savedata::load();
    EXPECT_EQ(savedata::sav.shards, 55u);
}

// A save file the game could not use as it found it is kept aside at start,
// and the name that comes back is where its bytes are: an earlier backup
// with the same bytes (no copy made), else the first backup name nothing
// stands at (the game's copy of a file it read, the writer's keeping of one
// it could not read). Nothing for a file used as found, for none, or for
// one that holds nothing to keep.
TEST(SaveImage, AFileThatCannotBeUsedIsKeptAtStartWhereThePageSays) {
    std::string damaged(17968, '\0');
    putBank(damaged, 1, 0, validBank(3, 100));
    damaged[bankAt(1, 0) + 40] ^= 1;  // its checksum fails
    std::string whole(17968, '\0');
    putBank(whole, 1, 0, validBank(3, 100));
    const std::string cut = whole.substr(0, 17000);
    // The banks whole, the options record damaged: its checksum fails.
    std::string badOptions = savetest::playersImage();
    badOptions[128 + 24] = 36;
    struct Case {
        const char* what;
        std::string image;  // empty: no file
        std::vector<std::pair<std::string, std::string>> around;  // name, bytes ("/": a folder)
        bool unreadable;
        std::string kept;
    };
    const Case cases[] = {
        {"used as found", whole, {}, false, ""},
        {"no file", "", {}, false, ""},
        {"zero throughout and short", std::string(900, '\0'), {}, false, ""},
        {"a damaged bank", damaged, {}, false, "wendle.sav.bak"},
        {"a damaged options record", badOptions, {}, false, "wendle.sav.bak"},
        {"cut short", cut, {}, false, "wendle.sav.bak"},
        {"an older backup of other bytes", damaged, {{"wendle.sav.bak", "older"}}, false, "wendle.sav.bak.1"},
        {"a folder at the first name", damaged, {{"wendle.sav.bak", "/"}}, false, "wendle.sav.bak.1"},
        {"the same bytes kept before", damaged,
         {{"wendle.sav.bak", "older"}, {"wendle.sav.bak.2", damaged}}, false, "wendle.sav.bak.2"},
        {"unreadable", whole, {}, true, "wendle.sav.bak"},
        {"unreadable, a backup there", whole, {{"wendle.sav.bak", damaged}}, true, "wendle.sav.bak.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        savetest::Host host;
        if (!c.image.empty()) host.write("wendle.sav", c.image);
        for (const auto& [name, bytes] : c.around) {
            if (bytes == "/")
                std::filesystem::create_directory(host.path(name));
            else
                host.write(name, bytes);
        }
        if (c.unreadable) host.failRead.insert("wendle.sav");
        savedata::moduleInit();
        savedata::readSaveFile();
        const filebackup::Kept kept = savedata::keepImage();
        if (c.kept.empty()) {
            EXPECT_EQ(kept, filebackup::Kept{});
            continue;
        }
        EXPECT_EQ(kept, (filebackup::Kept{filebackup::Kept::Fate::keptAs, host.path(c.kept).string()}));
        EXPECT_EQ(host.read(c.kept), c.image) << "the file as found, under the name that came back";
        // The next start finds the same bytes there and makes no copy.
        if (c.unreadable) continue;
        const auto written = host.writes.size();
        savedata::moduleInit();
        savedata::readSaveFile();
        EXPECT_EQ(savedata::keepImage(), kept);
        EXPECT_EQ(host.writes.size(), written) << "the same bytes are kept once";
    }
}

TEST(SaveFiles, PlayTimeRunsOnlyWhenResumedAndSaturates) {
    savetest::Host host;
    savetest::bootOptions();
    savedata::reset(false);
    savedata::incPlaytime();
    EXPECT_EQ(savedata::getPlaytime(), 0u) << "paused from start-up";
    savedata::resumePlaytime();
    for (int i = 0; i < 3; ++i) savedata::incPlaytime();
    EXPECT_EQ(savedata::getPlaytime(), 3u);
    savedata::pausePlaytime();
    savedata::incPlaytime();
    EXPECT_EQ(savedata::getPlaytime(), 3u);

    savedata::sav.playTime = 0xFFFFFFFEu;
    savedata::activeSavFileIndex = 0;
    ASSERT_TRUE(savedata::save());  // stores the counter, 3
    savedata::check();
    savedata::load();
    EXPECT_EQ(savedata::getPlaytime(), 3u);

    // Saturation: from a record whose play time is one below the top.
    std::string image = host.read("wendle.sav");
    std::string near = validBank(9, 1);
    savetest::put32(reinterpret_cast<uint8_t*>(near.data()) + 12, 0xFFFFFFFEu);
    savetest::put32(reinterpret_cast<uint8_t*>(near.data()),
                    savetest::referenceCrc(reinterpret_cast<const uint8_t*>(near.data()) + 4, 1724));
    putBank(image, 4, 0, near);
    bootWith(host, image);
    savedata::activeSavFileIndex = 4;
    savedata::load();
    savedata::resumePlaytime();
    for (int i = 0; i < 3; ++i) savedata::incPlaytime();
    EXPECT_EQ(savedata::getPlaytime(), 0xFFFFFFFFu);
    savedata::resetPlaytime();
    EXPECT_EQ(savedata::getPlaytime(), 0u);
}

TEST(SaveFiles, MainCampaignIsFilesZeroToTwo) {
    const std::pair<int, bool> cases[] = {{-1, false}, {0, true}, {2, true}, {3, false}, {4, false}};
    for (auto [index, expected] : cases) {
        savedata::activeSavFileIndex = index;
        EXPECT_EQ(savedata::isMainCampaign(), expected) << index;
    }
}

// The inventory keeps a group together in sort-key order; a stacked group
// shows once; a group received first goes to the end.
TEST(SavePickups, InventoryOrder) {
    struct Case {
        std::vector<uint8_t> received;
        std::vector<uint8_t> inventory;
    };
    const Case cases[] = {
        {{9, 0, 6, 1}, {9, 0, 1, 6}},       // equipment after the chip, modules after equipment
        {{6, 9, 0}, {6, 9, 0}},             // a group received first goes to the end
        {{38, 39, 40, 14}, {38, 14}},       // stacked fruit: one entry
        {{24, 14, 25}, {24, 25, 14}},       // a second herb joins its group, not the end
        {{0, 0, 1}, {0, 1}},                // a kind already received changes nothing
    };
    savetest::Host host;
    savetest::bootOptions();
    for (const Case& c : cases) {
        std::memset(&savedata::sav, 0, sizeof savedata::sav);
        for (uint8_t k : c.received) savedata::addPickup(k);
        const auto& s = savedata::sav;
        EXPECT_EQ(std::vector<uint8_t>(s.inventory, s.inventory + s.inventoryLength), c.inventory);
    }
}

}  // namespace

namespace {

// A record that passes its checksum can still hold values that would index
// past a table; those fields fall back to their new-game values.
TEST(SaveRanges, OutOfRangeFieldsOfAValidRecordFallBack) {
    struct Case {
        size_t offset, size;
        int64_t stored;
        const char* field;
        int64_t fallback;
    };
    const Case cases[] = {
        {18, 2, 732, "savePoint", 339},          {20, 4, 5000, "shipPoint", 341},
        {24, 1, 5, "abilitySet", 0},             {248, 8, 129, "inventoryLength", 2},
        {248, 8, -1, "inventoryLength", 2},      {907, 1, 5, "chargeShotMode", 0},
        {1008, 4, -1, "playerPalette", 0},       {1008, 4, 24, "playerPalette", 0},
        {1012, 4, 19, "player2Palette", 0},
    };
    savetest::Host host;
    savetest::bootOptions();
    savedata::activeSavFileIndex = 3;
    savedata::reset(false);
    ASSERT_TRUE(savedata::save());  // the image, its file 0 empty
    const std::string base = host.read("wendle.sav");
    for (const Case& c : cases) {
        std::string bank = savetest::validBank(4, 7);
        auto* p = reinterpret_cast<uint8_t*>(bank.data());
        for (size_t i = 0; i < c.size; ++i) p[c.offset + i] = static_cast<uint8_t>(static_cast<uint64_t>(c.stored) >> (8 * i));
        savetest::put32(p, savetest::referenceCrc(p + 4, 1724));
        std::string image = base;
        putBank(image, 0, 0, bank);
        host.write("wendle.sav", image);
        host.clearLog();
        bootWith(host, image);
        savedata::activeSavFileIndex = 0;
        savedata::load();
        EXPECT_EQ(savedata::sav.shards, 7u) << "the record itself loads";
        EXPECT_TRUE(host.logged(std::string("Save field ") + c.field + " out of range: " +
                                std::to_string(c.stored) + "; using " + std::to_string(c.fallback)))
            << c.field << " " << c.stored;
    }
    const auto& s = savedata::sav;
    EXPECT_EQ(s.player2Palette, 0);

    // In-range values are kept as they are.
    std::string bank = savetest::validBank(4, 8);
    auto* p = reinterpret_cast<uint8_t*>(bank.data());
    p[18] = 731 & 0xFF;
    p[19] = 731 >> 8;
    p[24] = 4;
    p[907] = 4;
    p[1008] = 23;
    p[1012] = 18;
    p[248] = 128;
    savetest::put32(p, savetest::referenceCrc(p + 4, 1724));
    std::string image = base;
    putBank(image, 0, 0, bank);
    host.clearLog();
    bootWith(host, image);
    savedata::load();
    EXPECT_EQ(s.savePoint, 731);
    EXPECT_EQ(s.abilitySet, 4);
    EXPECT_EQ(s.chargeShotMode, 4);
    EXPECT_EQ(s.playerPalette, 23);
    EXPECT_EQ(s.player2Palette, 18);
    EXPECT_EQ(s.inventoryLength, 128);
    EXPECT_FALSE(host.loggedContaining("out of range"));
}

}  // namespace

namespace {

TEST(SaveFriends, CountsNewFriendsAndReportsEveryTime) {
    struct Case {
        int friendsBefore;  // ids 0..n-1 already made
        bool gateQuestDone;
        uint8_t id;
        int count;
        bool questActive84;
        std::vector<std::string> reports;
    };
    const Case cases[] = {
        {0, false, 5, 1, false, {"STA_FRIENDS=1"}},
        {3, false, 1, 3, false, {"STA_FRIENDS=3"}},  // already made: same count, reported again
        {49, false, 60, 50, true, {"STA_FRIENDS=50"}},
        {49, true, 60, 50, true, {"ACH_PROGRESS_IMPRESSTHECHERUBS", "STA_GATEFRIENDS=50", "STA_FRIENDS=50"}},
        {10, true, 60, 11, false, {"STA_GATEFRIENDS=11", "STA_FRIENDS=11"}},
        {66, false, 66, 67, true, {"ACH_FRIENDS_ALLFRIENDS", "STA_FRIENDS=67"}},
        {67, true, 3, 67, true,
         {"ACH_FRIENDS_ALLFRIENDS", "ACH_PROGRESS_IMPRESSTHECHERUBS", "STA_GATEFRIENDS=67", "STA_FRIENDS=67"}},
    };
    savetest::Host host;
    savetest::bootOptions();
    for (const Case& c : cases) {
        savedata::reset(false);
        for (int f = 0; f < c.friendsBefore; ++f) savedata::addFriend(static_cast<uint8_t>(f));
        if (c.gateQuestDone) savedata::setBit(savedata::sav.questDone, 142);
        host.storefront.clear();
        savedata::addFriend(c.id);
        EXPECT_EQ(savedata::sav.friendCount, c.count) << c.friendsBefore << "+" << int(c.id);
        EXPECT_TRUE(savedata::testBit(savedata::sav.friendBits, c.id));
        EXPECT_EQ(savedata::testBit(savedata::sav.questActive, 84), c.questActive84);
        EXPECT_EQ(host.storefront, c.reports) << c.friendsBefore << "+" << int(c.id);
    }
}

}  // namespace
