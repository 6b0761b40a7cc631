// Damaged, unreadable and half-written save images: the player's files stay
// loadable, or are kept in "wendle.sav.bak", and the log says what happened.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "save_host.h"
#include "velmo/shared_string.h"
#include "save_support.h"
#include "savedata.h"
#include "toasts.h"

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string_view>

namespace {

using savetest::bankAt;
using savetest::putBank;
using savetest::validBank;

uint32_t markerOf(int file) {
    savedata::activeSavFileIndex = file;
    savedata::load();
    return savedata::sav.shards;
}

// A full image with valid options; file f holds banks with markers 10f (older)
// and 10f + 1 (newer, in bank 1).
std::string playedImage(savetest::Host& host) {
    savetest::bootOptions();
    EXPECT_TRUE(savedata::writeSaveFile());  // the image with the options record
    std::string image = host.read("wendle.sav");
    for (int f = 0; f < 5; ++f) {
        putBank(image, f, 0, validBank(1, 10 * f));
        putBank(image, f, 1, validBank(2, 10 * f + 1));
    }
    return image;
}

std::string sizeMismatch(size_t length) {
    return "Size mismatch: sram = 17968, res = " + std::to_string(length);
}

TEST(SaveFaults, TruncatedFileKeepsWhatItHoldsAndIsBackedUp) {
    savetest::Host host;
    const std::string original = playedImage(host).substr(0, 17000);
    host.write("wendle.sav", original);
    host.clearLog();
    savetest::bootOptions();
    savedata::check();
    EXPECT_TRUE(host.logged(sizeMismatch(17000)));
    EXPECT_EQ(markerOf(0), 1u);
    EXPECT_EQ(savedata::lastSlot[4], 0) << "file 4's second bank is cut, its first stands";
    EXPECT_EQ(markerOf(4), 40u);
    EXPECT_EQ(host.read("wendle.sav"), original) << "nothing written before a save";

    savedata::activeSavFileIndex = 0;
    savedata::load();
    ASSERT_TRUE(savedata::save());
    EXPECT_EQ(host.read("wendle.sav.bak"), original);
    const std::string sav = host.path("wendle.sav").string();
    EXPECT_TRUE(host.logged("Backed up " + sav + " to " + sav + ".bak"));
    EXPECT_EQ(host.read("wendle.sav").size(), 17968u);

    ASSERT_TRUE(savedata::save());
    EXPECT_EQ(std::count(host.writes.begin(), host.writes.end(), "wendle.sav.bak"), 1)
        << "one backup per start";
}

TEST(SaveFaults, BackupOfACutFileOutlivesTheStartsAfterIt) {
    savetest::Host host;
    const std::string original = playedImage(host).substr(0, 17000);
    host.write("wendle.sav", original);
    savetest::bootOptions();
    savedata::check();
    savedata::activeSavFileIndex = 0;
    savedata::load();
    ASSERT_TRUE(savedata::save());
    ASSERT_EQ(host.read("wendle.sav.bak"), original);
    // The bank cut off by the end of the file is not carried on.
    const std::string written = host.read("wendle.sav");
    EXPECT_EQ(written.substr(bankAt(4, 1), 1728), std::string(1728, '\0'));

    for (int start = 0; start < 3; ++start) {
        host.clearLog();
        savetest::bootOptions();
        savedata::check();
        EXPECT_FALSE(host.loggedContaining("damaged")) << start;
        EXPECT_EQ(markerOf(4), 40u);
        savedata::activeSavFileIndex = 1;
        savedata::load();
        ASSERT_TRUE(savedata::save());
        EXPECT_EQ(host.read("wendle.sav.bak"), original) << "start " << start;
    }
}

// A file a little longer than the image (bytes appended to it, up to the
// handheld's whole save memory) is read as a short one is: every file whole
// in it loads, and the file is backed up byte for byte before the first save
// writes the image over it.
TEST(SaveFaults, ALongerFileKeepsItsFilesAndIsBackedUpWhole) {
    for (const size_t extra : {size_t{1}, size_t{13}, size_t{100}, 65536 - savedata::kFileSize}) {
        SCOPED_TRACE(std::to_string(extra) + " bytes appended");
        savetest::Host host;
        const std::string original = playedImage(host) + std::string(extra, 'z');
        host.write("wendle.sav", original);
        const std::string optionsText = host.read("options.ini");
        host.clearLog();
        savetest::bootOptions();
        savedata::check();
        EXPECT_TRUE(host.logged(sizeMismatch(original.size())));
        EXPECT_FALSE(host.loggedContaining("Failed to read"));
        for (int f = 0; f < 5; ++f) EXPECT_EQ(markerOf(f), 10u * f + 1) << "file " << f;
        EXPECT_TRUE(savedata::validateOptions());
        EXPECT_EQ(host.read("wendle.sav"), original) << "nothing written before a save";
        EXPECT_EQ(host.read("options.ini"), optionsText);

        savedata::activeSavFileIndex = 1;
        savedata::load();
        savedata::sav.shards = 500;
        ASSERT_TRUE(savedata::save());
        EXPECT_EQ(host.read("wendle.sav.bak"), original);
        ASSERT_EQ(host.read("wendle.sav").size(), savedata::kFileSize);
        ASSERT_TRUE(savedata::save());
        EXPECT_EQ(std::count(host.writes.begin(), host.writes.end(), "wendle.sav.bak"), 1) << "one backup per start";

        host.clearLog();
        savetest::bootOptions();
        savedata::check();
        EXPECT_FALSE(host.loggedContaining("Size mismatch"));
        EXPECT_EQ(markerOf(1), 500u);
        EXPECT_EQ(markerOf(2), 21u);
    }
}

// A file larger than the handheld's whole save memory is no image at all: it
// is refused without being read, the options come from "options.ini", and
// the file, which cannot be read to be copied, is kept whole at start beside
// the image the game starts from, which takes its place (the writer moves it
// aside).
TEST(SaveFaults, AFileFarTooLargeIsRefusedAndKeptAsideAtStart) {
    savetest::Host host;
    const std::string original = playedImage(host) + std::string(65536 + 1 - savedata::kFileSize, 'z');
    host.write("wendle.sav", original);
    host.clearLog();
    savetest::bootOptions();
    savedata::check();
    const std::string sav = host.path("wendle.sav").string();
    EXPECT_TRUE(host.logged("Failed to read " + sav + ": IOError: too large to read: " + sav + " (more than 65536 bytes)"));
    EXPECT_FALSE(host.loggedContaining("Size mismatch"));
    for (int f = 0; f < 5; ++f) EXPECT_EQ(savedata::lastSlot[f], 0xFFFF) << f;
    EXPECT_TRUE(savedata::validateOptions());
    EXPECT_TRUE(host.read("wendle.sav.bak") == original) << "kept aside at start";
    EXPECT_EQ(host.read("wendle.sav").size(), savedata::kFileSize);

    savedata::opts.musicVolume = 5;
    EXPECT_TRUE(savedata::saveOptions());
    EXPECT_TRUE(host.read("wendle.sav.bak") == original);
    EXPECT_NE(host.read("options.ini").find("musicVolume=5\n"), std::string::npos);
    EXPECT_FALSE(host.exists("wendle.sav.bak.1"));
}

// A file that cannot be read when the game starts is kept aside whole at
// start. One that the folder did not let the start keep, and that is read
// again by the next save, is copied as any other by that save.
TEST(SaveFaults, AnUnreadableFileIsKeptAsideAtStartOrByTheNextSave) {
    for (const bool readableAgain : {false, true}) {
        SCOPED_TRACE(readableAgain ? "the start refused, readable again by the save" : "kept at start");
        savetest::Host host;
        const std::string original = playedImage(host);
        host.write("wendle.sav", original);
        host.clearLog();
        host.failRead = {"wendle.sav"};
        if (readableAgain) host.failWrite = {"wendle.sav"};
        const std::string sav = host.path("wendle.sav").string();

        // The start, step by step: the read fails; once the start has kept
        // the file aside, what stands at its name is the game's own image
        // (the host's failures go by name).
        savedata::moduleInit();
        savedata::readSaveFile();
        savedata::keepImage();
        host.failRead.clear();
        host.failWrite.clear();
        savedata::loadOptions();  // the options come from "options.ini"
        savedata::check();
        EXPECT_TRUE(host.logged("Failed to read " + sav + ": IOError: cannot read from file (Input/output error)"));
        EXPECT_TRUE(host.logged("The options record in " + sav + " could not be read; the options are taken from " +
                                host.path("options.ini").string() + "."));
        for (int f = 0; f < 5; ++f) EXPECT_EQ(savedata::lastSlot[f], 0xFFFF);
        EXPECT_TRUE(savedata::validateOptions());
        EXPECT_EQ(host.read("wendle.sav") == original, readableAgain);
        EXPECT_EQ(host.read("wendle.sav.bak") == original, !readableAgain);

        savedata::activeSavFileIndex = 0;
        savedata::reset(false);
        EXPECT_TRUE(savedata::save());
        EXPECT_TRUE(host.read("wendle.sav.bak") == original);
        EXPECT_NE(host.read("wendle.sav"), original);
        EXPECT_EQ(host.logged("Backed up " + sav + " to " + sav + ".bak"), readableAgain);
        EXPECT_FALSE(host.loggedContaining("Not overwriting"));
        EXPECT_FALSE(host.exists("wendle.sav.bak.1"));
    }
}

// A file whose copy cannot be made (the folder full: its first free backup
// name cannot be written, and no later one could be) is left alone and the
// save refused, and the player is told; the next save tries again.
TEST(SaveFaults, ASaveThatKeepsNothingIsRefusedToldAndTriedAgain) {
    savetest::Host host;
    const std::string original = playedImage(host).substr(0, 17000);
    host.write("wendle.sav", original);
    host.failWrite = {"wendle.sav.bak", "wendle.sav.bak.1"};  // the start cannot keep it either
    savetest::bootOptions();
    savedata::check();
    savedata::activeSavFileIndex = 0;
    savedata::load();
    const std::string sav = host.path("wendle.sav").string();
    toasts::moduleInit();
    toasts::showSavingToast(100);
    EXPECT_FALSE(savedata::save());
    EXPECT_TRUE(host.logged("Failed to back up " + sav + " to " + sav +
                            ".bak: IOError: cannot write string to file (No space left on device)"));
    EXPECT_FALSE(host.loggedContaining(".bak.1")) << "the folder takes nothing: no later name is tried";
    EXPECT_TRUE(host.logged("Not overwriting " + sav + ": it could not be backed up."));
    EXPECT_EQ(host.read("wendle.sav"), original);
    toasts::Toast shown[2];
    ASSERT_TRUE(toasts::takeToast(&shown[0]) && toasts::takeToast(&shown[1]));
    EXPECT_STREQ(shown[0].text, "Saving...");
    EXPECT_STREQ(shown[1].text, "Could not save.") << "after the saving toast";
    EXPECT_FALSE(toasts::hasScheduledToast());

    host.failWrite.clear();
    EXPECT_TRUE(savedata::save());
    EXPECT_EQ(host.read("wendle.sav.bak"), original);
    ASSERT_TRUE(toasts::takeToast(&shown[0]));
    EXPECT_STREQ(shown[0].text, "Save kept as wendle.sav.bak") << "the start left it as it is";
    std::free(const_cast<char*>(shown[0].text));
    EXPECT_FALSE(toasts::hasScheduledToast()) << "a save that is written says nothing more";
}

// A file that the start left as it is (its page said so) and that a later
// save keeps is told, once, with the name it is under now: copied when the
// folder takes writes again or a backup name is free again, moved aside by
// the writer when it cannot be read. A keep the start made is not told again.
TEST(SaveFaults, AFileLeftAsItIsAtStartAndKeptLaterIsToldWhere) {
    using Fate = filebackup::Kept::Fate;
    const struct {
        const char* name;
        std::set<std::string> failWrite;  // at start
        bool allNamesTaken;               // at start, then .bak.7 freed
        bool unreadable;
        Fate atStart;
        const char* keptAs;
    } cases[] = {
        {"the folder takes writes again", {"wendle.sav.bak"}, false, false, Fate::noWrites, "wendle.sav.bak"},
        {"a backup name free again", {}, true, false, Fate::tooManyBackups, "wendle.sav.bak.7"},
        {"unreadable, the folder takes writes again", {"wendle.sav"}, false, true, Fate::noWrites, "wendle.sav.bak"},
        {"kept at start", {}, false, false, Fate::keptAs, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        savetest::Host host;
        const std::string original = savetest::playersImage() + "z";  // a byte too long
        host.write("wendle.sav", original);
        host.write("options.ini", savetest::kPlayersOptionsText);
        if (c.allNamesTaken)
            for (int n = 0; n < hw::kBackupNames; ++n) host.write(hw::backupPath("wendle.sav", n), "backup");
        host.failWrite = c.failWrite;
        if (c.unreadable) host.failRead = {"wendle.sav"};
        savedata::moduleInit();
        savedata::readSaveFile();
        EXPECT_EQ(static_cast<int>(savedata::keepImage().fate), static_cast<int>(c.atStart));
        savedata::loadOptions();
        savedata::check();
        host.failWrite.clear();
        if (c.allNamesTaken) std::filesystem::remove(host.path("wendle.sav.bak.7"));
        toasts::moduleInit();
        host.clearLog();

        savedata::activeSavFileIndex = 0;
        savedata::reset(false);
        EXPECT_TRUE(savedata::save());
        host.failRead.clear();  // the game's own image stands at the name now
        if (!c.keptAs) {
            EXPECT_FALSE(toasts::hasScheduledToast());
            continue;
        }
        EXPECT_EQ(host.read(c.keptAs), original) << "where the toast says";
        toasts::Toast told;
        ASSERT_TRUE(toasts::takeToast(&told));
        EXPECT_EQ(std::string(told.text), std::string("Save kept as ") + c.keptAs);
        EXPECT_TRUE(told.lasting);
        if (told.owned) std::free(const_cast<char*>(told.text));
        EXPECT_TRUE(host.logged("The save file " + host.path("wendle.sav").string() +
                                " left as it was at start is now kept as " + host.path(c.keptAs).string() +
                                " (the player is told)."))
            << testing::PrintToString(host.logs);
        const auto names = test::namesIn(host.dir.string());
        EXPECT_TRUE(savedata::save());
        EXPECT_FALSE(toasts::hasScheduledToast()) << "told once";
        EXPECT_EQ(test::namesIn(host.dir.string()), names) << "nothing more is kept: the file is the game's own now";
    }
}

hw::ReadFileFn gTrueRead = nullptr;
// A read of a backup name gives other bytes than were written there (a disk
// or a sync tool that changed them): the last byte turned.
hw::FileResult backupsReadOtherwise(const char* path) {
    hw::FileResult read = gTrueRead(path);
    if (!read.ok || std::string_view(path).find(".bak") == std::string_view::npos) return read;
    std::string bytes(velmo::view(read.text));
    velmo::freeSharedString(read.text);
    if (!bytes.empty()) bytes.back() = static_cast<char>(bytes.back() ^ 1);
    read.text = velmo::makeSharedString(bytes);
    return read;
}

// A copy that is written but does not read back as it was written is not
// taken for kept: the player's file is left as it is, at start and by each
// save, which is refused and told.
TEST(SaveFaults, ACopyThatDoesNotReadBackLeavesThePlayersFileAlone) {
    savetest::Host host;
    const std::string original = savetest::playersImage() + "z";  // a byte too long
    host.write("wendle.sav", original);
    host.write("options.ini", savetest::kPlayersOptionsText);
    gTrueRead = host.mem().services.readFile;
    host.mem().services.readFile = backupsReadOtherwise;
    savedata::moduleInit();
    savedata::readSaveFile();
    EXPECT_EQ(savedata::keepImage(), (filebackup::Kept{filebackup::Kept::Fate::noWrites, {}}));
    savedata::loadOptions();
    savedata::check();
    const std::string sav = host.path("wendle.sav").string();
    EXPECT_TRUE(host.logged("Failed to back up " + sav + " to " + sav + ".bak: it does not read back as written"));
    EXPECT_EQ(host.read("wendle.sav"), original);

    toasts::moduleInit();
    for (int save = 0; save < 2; ++save) {
        savedata::activeSavFileIndex = 0;
        savedata::reset(false);
        EXPECT_FALSE(savedata::save());
        EXPECT_EQ(host.read("wendle.sav"), original) << "not written over";
        toasts::Toast told;
        ASSERT_TRUE(toasts::takeToast(&told));
        EXPECT_STREQ(told.text, "Could not save.");
    }
    EXPECT_TRUE(host.logged("Not overwriting " + sav + ": it could not be backed up."));
    host.mem().services.readFile = gTrueRead;
}

// An image that holds nothing (none, or zero throughout), whatever its size,
// is written over without a copy: an older backup, say of the player's
// damaged file, stays.
TEST(SaveFaults, AFileThatHoldsNothingNeverReplacesABackup) {
    for (const size_t size : {size_t{0}, size_t{100}, size_t{17000}, savedata::kFileSize + 1}) {
        SCOPED_TRACE(std::to_string(size) + " zero bytes");
        savetest::Host host;
        host.write("wendle.sav.bak", "an older backup");
        host.write("wendle.sav", std::string(size, '\0'));
        savetest::bootOptions();
        EXPECT_TRUE(host.logged(sizeMismatch(size)));
        savedata::activeSavFileIndex = 0;
        savedata::reset(false);
        ASSERT_TRUE(savedata::save());
        EXPECT_EQ(host.read("wendle.sav").size(), savedata::kFileSize);
        EXPECT_EQ(host.read("wendle.sav.bak"), "an older backup");
        EXPECT_FALSE(host.loggedContaining("Backed up"));
    }
}

TEST(SaveFaults, DamagedBanksAreSkippedLoggedAndBackedUp) {
    savetest::Host host;
    std::string image = playedImage(host);
    image[bankAt(1, 1) + 500] ^= 0x40;  // file 1: the newer bank is damaged
    image[bankAt(2, 0) + 8] = 'X';      // file 2: both banks
    image[bankAt(2, 1) + 1700] ^= 1;
    host.write("wendle.sav", image);
    host.clearLog();
    savetest::bootOptions();
    savedata::check();
    EXPECT_TRUE(host.logged("Save file 1 bank 1 is damaged."));
    EXPECT_TRUE(host.logged("Save file 2 bank 0 is damaged."));
    EXPECT_TRUE(host.logged("Save file 2 bank 1 is damaged."));
    EXPECT_EQ(markerOf(1), 10u) << "the previous save of file 1";
    EXPECT_EQ(savedata::lastSlot[2], 0xFFFF);
    EXPECT_EQ(markerOf(3), 31u);

    // Starting a new game on the damaged file keeps the old bytes in the backup.
    savedata::activeSavFileIndex = 2;
    savedata::reset(false);
    ASSERT_TRUE(savedata::save());
    EXPECT_EQ(host.read("wendle.sav.bak"), image);

    // What the game wrote holds no damaged bank: the next start finds none
    // and leaves the backup alone.
    const std::string written = host.read("wendle.sav");
    EXPECT_EQ(written.substr(bankAt(1, 1), 1728), std::string(1728, '\0'));
    host.clearLog();
    savetest::bootOptions();
    savedata::check();
    EXPECT_FALSE(host.loggedContaining("damaged"));
    EXPECT_EQ(markerOf(1), 10u);
    ASSERT_TRUE(savedata::save());
    EXPECT_EQ(host.read("wendle.sav.bak"), image);
}

TEST(SaveFaults, FailedWriteIsLoggedAndTheNextSaveCatchesUp) {
    savetest::Host host;
    host.write("wendle.sav", playedImage(host));
    savetest::bootOptions();
    savedata::check();
    savedata::activeSavFileIndex = 3;
    savedata::load();
    const std::string before = host.read("wendle.sav");

    host.failWrite = {"wendle.sav"};
    savedata::sav.shards = 500;
    EXPECT_FALSE(savedata::save());
    EXPECT_TRUE(host.logged("Failed to write " + host.path("wendle.sav").string() +
                            ": IOError: cannot write string to file (No space left on device)"));
    EXPECT_EQ(host.read("wendle.sav"), before);
    EXPECT_EQ(host.storeStatsCalls, 1) << "statistics are stored all the same";
    EXPECT_FALSE(savedata::erase(4));

    host.failWrite.clear();
    savedata::activeSavFileIndex = 3;
    savedata::check();
    savedata::load();
    EXPECT_EQ(savedata::sav.shards, 500u) << "the image in memory stayed current";
    savedata::sav.shards = 600;
    ASSERT_TRUE(savedata::save());
    savetest::bootOptions();
    savedata::check();
    EXPECT_EQ(markerOf(3), 600u);
    EXPECT_EQ(markerOf(4), 41u) << "the erase that was not written changed nothing, and no later write carries it out";
}

// A write torn inside the bank being saved (new bytes up to the cut, old ones
// after it) leaves the previous save of that file loadable.
TEST(SaveFaults, SaveTornInsideItsBankLeavesThePreviousSave) {
    savetest::Host host;
    host.write("wendle.sav", playedImage(host));
    savetest::bootOptions();
    savedata::check();
    savedata::activeSavFileIndex = 0;
    savedata::load();  // newest: bank 1, marker 1
    const std::string before = host.read("wendle.sav");
    savedata::sav.shards = 99;
    savedata::sav.unused1212_[515] = 0x5A;  // the new record differs up to its last byte
    ASSERT_TRUE(savedata::save());  // lands in bank 0
    const std::string after = host.read("wendle.sav");

    const size_t bank = bankAt(0, 0);
    const std::pair<size_t, uint32_t> cuts[] = {
        {0, 1}, {bank, 1}, {bank + 1, 1}, {bank + 4, 1}, {bank + 18, 1},
        {bank + 900, 1}, {bank + 1727, 1}, {bank + 1728, 99}, {17968, 99},
    };
    for (auto [cut, expected] : cuts) {
        host.write("wendle.sav", after.substr(0, cut) + before.substr(cut));
        savetest::bootOptions();
        savedata::check();
        EXPECT_EQ(markerOf(0), expected) << "cut at " << cut;
    }
}

// Saves and option saves killed at random moments: both files on disk always
// load. The writes
// go through the fake host's write (temporary file, then rename), as the
// runner's do.
TEST(SaveFaults, KilledWhileSavingLeavesALoadableFile) {
    savetest::Host host;
    savetest::bootOptions();
    for (int round = 0; round < 12; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            savetest::bootOptions();
            savedata::check();
            savedata::activeSavFileIndex = 0;
            savedata::load();
            for (uint32_t n = 1;; ++n) {
                savedata::sav.shards = n;
                savedata::save();
                savedata::opts.musicVolume = static_cast<int32_t>(n % 101);
                savedata::saveOptions();
                if (n == 1) (void)!::write(ready[1], "r", 1);
            }
        }
        ::close(ready[1]);
        char c;
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(200 + round * 700));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        host.clearLog();
        savetest::bootOptions();
        savedata::check();
        EXPECT_TRUE(host.logged("Loaded " + host.path("options.ini").string())) << "round " << round;
        EXPECT_FALSE(host.loggedContaining("Error in")) << "round " << round;
        EXPECT_NE(savedata::lastSlot[0], 0xFFFF) << "round " << round;
        EXPECT_GE(markerOf(0), 1u) << "round " << round;
        EXPECT_EQ(host.read("wendle.sav").size(), 17968u);
    }
}

}  // namespace
