// The storefront bridge against the test double: init results, achievements,
// stats, uploads, language and the save folder.
#include "velmo/storefront.h"

#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <memory>

#include "file_services.h"
#include "folder_holder.h"
#include "temp_files.h"
#include "velmo/files.h"
#include "velmo/shared_string.h"

namespace fs = std::filesystem;
using test::TempDir;

namespace {

// Log lines caught since the last clear. The tests share it, so SetUp empties it, and a test
// clears it again just before the step whose exact output it compares.
std::vector<std::string> gLines;
void captureLog(void*, int, SDL_LogPriority, const char* message) { gLines.emplace_back(message); }

// Controls of the double, looked up in the instance the bridge loaded.
struct Double {
    // A reference of the fixture's own to the loaded double, opened in SetUp and closed in
    // TearDown. It keeps the library loaded, and the lookups valid, while a test unbinds the
    // bridge and binds it again.
    void* handle = nullptr;
    // Looks an exported control up by name and casts it to the signature the caller gives. Nothing
    // checks that signature against the export, so each wrapper below has to spell it out exactly.
    template <typename Fn>
    Fn fn(const char* name) {
        auto f = reinterpret_cast<Fn>(dlsym(handle, name));
        EXPECT_NE(f, nullptr) << name;
        return f;
    }
    void setInitResult(int code) { fn<void (*)(int)>("doubleSetInitResult")(code); }
    void setUser(bool present, uint64_t id) { fn<void (*)(bool, uint64_t)>("doubleSetUser")(present, id); }
    void setLanguage(const char* l) { fn<void (*)(const char*)>("doubleSetLanguage")(l); }
    void setStatsRequestOk(bool ok) { fn<void (*)(bool)>("doubleSetStatsRequestOk")(ok); }
    void setCallsOk(bool ok) { fn<void (*)(bool)>("doubleSetCallsOk")(ok); }
    void setAchieved(const char* n, bool a) { fn<void (*)(const char*, bool)>("doubleSetAchieved")(n, a); }
    bool isAchieved(const char* n) { return fn<bool (*)(const char*)>("doubleIsAchieved")(n); }
    int32_t intStat(const char* n) { return fn<int32_t (*)(const char*)>("doubleIntStat")(n); }
    float floatStat(const char* n) { return fn<float (*)(const char*)>("doubleFloatStat")(n); }
    int setAchievementCalls() { return fn<int (*)()>("doubleSetAchievementCalls")(); }
    int storeCalls() { return fn<int (*)()>("doubleStoreCalls")(); }
    int callbackRuns() { return fn<int (*)()>("doubleCallbackRuns")(); }
};

// Runs each test in a temporary working directory with the bridge bound to the double. The
// directory matters because the save folders are relative paths such as "saves/default": they land
// in the test's own folder and start out empty.
class Storefront : public ::testing::Test {
protected:
    void SetUp() override {
        previous = fs::current_path();
        fs::current_path(dir.path);
        velmo::storefront::bind(STOREFRONT_DOUBLE);
        // RTLD_NOLOAD hands back the library only if it is loaded already, so this has to come
        // after bind. The test then sets and reads the same instance that the bridge calls, not a
        // second copy with state of its own.
        storefront.handle = dlopen(STOREFRONT_DOUBLE, RTLD_NOW | RTLD_NOLOAD);
        ASSERT_NE(storefront.handle, nullptr);
        // The double stays one library for the whole process, so settings and counts of an earlier
        // test are cleared here.
        storefront.fn<void (*)()>("doubleReset")();
        gLines.clear();
        SDL_LogSetOutputFunction(captureLog, nullptr);
    }
    // The working directory is restored here, before the fixture's members, the temporary folder
    // among them, are destroyed.
    void TearDown() override {
        SDL_LogSetOutputFunction(nullptr, nullptr);
        dlclose(storefront.handle);
        velmo::storefront::unbind();
        fs::current_path(previous);
    }
    // Asks the service as the game would and copies the text out before the shared string is
    // freed; the view must not be used after that.
    std::string saveDir() {
        hw::SharedString s = velmoGetSaveDir();
        std::string dirName(velmo::view(s));
        velmo::freeSharedString(s);
        return dirName;
    }
    std::string language() {
        hw::SharedString s = velmoGetSteamLanguage();
        std::string text(velmo::view(s));
        velmo::freeSharedString(s);
        return text;
    }
    TempDir dir;
    fs::path previous;
    Double storefront;
};

using Lines = std::vector<std::string>;

TEST_F(Storefront, FailedInitIsLoggedByNameAndEveryServiceStandsDown) {
    // Codes 1 to 3 have a name to log; 9 stands for a code without one, which leaves the
    // parentheses empty.
    const std::pair<int, std::string> cases[] = {{1, "SteamAPI failed to init (InitFailedGeneric)"},
                                                 {2, "SteamAPI failed to init (InitNoSteamClient)"},
                                                 {3, "SteamAPI failed to init (InitVersionMismatch)"},
                                                 {9, "SteamAPI failed to init ()"}};
    for (const auto& [code, line] : cases) {
        // Each case starts from a freshly bound bridge and a reset double, so the counts below are
        // those of one case: a single updateSteam gives one callback run, not a running total over
        // the four codes.
        velmo::storefront::unbind();
        velmo::storefront::bind(STOREFRONT_DOUBLE);
        storefront.fn<void (*)()>("doubleReset")();
        storefront.setInitResult(code);
        // A user is there to be found, so "saves/default" at the end, and not "saves/77", shows
        // that a failed init keeps the user out of the choice.
        storefront.setUser(true, 77);
        gLines.clear();
        velmo::storefront::initSteam();
        velmoSetAchievement("ACH_A");
        velmoSetIntStat("STA_A", 1);
        velmoStoreStats();
        velmo::storefront::updateSteam();
        // Comparing the whole log also shows that the three service calls and the pass after the
        // failed init add no line of their own.
        EXPECT_EQ(gLines, Lines{line});
        EXPECT_EQ(storefront.setAchievementCalls(), 0);
        EXPECT_EQ(storefront.storeCalls(), 0);
        EXPECT_EQ(storefront.callbackRuns(), 1) << "callbacks run without a storefront too";
        EXPECT_EQ(language(), "");
    }
    // Without a storefront the save folder is chosen without a user.
    EXPECT_EQ(saveDir(), "saves/default");
}

TEST_F(Storefront, SuccessfulInitRequestsStats) {
    velmo::storefront::initSteam();
    EXPECT_EQ(gLines, Lines{"SteamAPI initialised."});
    // Binding again gives a second init in the same test. A refused stats request does not undo
    // it: the success line still comes first and the refusal is logged after it.
    velmo::storefront::unbind();
    velmo::storefront::bind(STOREFRONT_DOUBLE);
    storefront.setStatsRequestOk(false);
    gLines.clear();
    velmo::storefront::initSteam();
    EXPECT_EQ(gLines, (Lines{"SteamAPI initialised.", "Failed to get steam stats, user not logged in."}));
}

TEST_F(Storefront, AchievementIsUploadedOnceInTheNextPass) {
    velmo::storefront::initSteam();
    gLines.clear();
    velmoSetAchievement("ACH_FIRST");
    EXPECT_TRUE(storefront.isAchieved("ACH_FIRST"));
    EXPECT_EQ(storefront.storeCalls(), 0) << "uploaded by the pass, not by the call";
    // The first pass finds the upload pending and stores; the second finds nothing to do.
    // Callbacks run in both, hence one store against two callback runs.
    velmo::storefront::updateSteam();
    velmo::storefront::updateSteam();
    EXPECT_EQ(storefront.storeCalls(), 1);
    EXPECT_EQ(storefront.callbackRuns(), 2);
    EXPECT_EQ(gLines, (Lines{"Achieved ACH_FIRST", "Stats uploaded."}));
}

TEST_F(Storefront, AchievementAlreadyUnlockedDoesNothing) {
    velmo::storefront::initSteam();
    // Unlocked in the double directly, not through the service, so the count of achievement calls
    // stays at 0 and would show any call the service makes.
    storefront.setAchieved("ACH_OLD", true);
    gLines.clear();
    velmoSetAchievement("ACH_OLD");
    velmo::storefront::updateSteam();
    EXPECT_TRUE(gLines.empty());
    EXPECT_EQ(storefront.setAchievementCalls(), 0);
    EXPECT_EQ(storefront.storeCalls(), 0);
}

TEST_F(Storefront, FailuresAreLoggedAndNotRetried) {
    velmo::storefront::initSteam();
    // Set after init, so that init succeeds and the services are active: what fails from here on
    // is the single calls.
    storefront.setCallsOk(false);
    gLines.clear();
    velmoSetAchievement("ACH_X");
    // The failed achievement leaves no upload pending, so this pass stores nothing. The later
    // velmoStoreStats makes the one store call, and the pass after its failure does not repeat it.
    velmo::storefront::updateSteam();
    velmoSetIntStat("STA_N", 5);
    velmoSetFloatStat("STA_F", 0.25f);
    velmoSetAvgStat("STA_V", 3.0f, 2.0f);
    velmoStoreStats();
    velmo::storefront::updateSteam();
    EXPECT_EQ(gLines, (Lines{"Failed to set achievement ACH_X", "Failed to set STA_N to 5", "Failed to set STA_F to 0.25",
                             "Failed to set STA_V to 3/2", "storeStats() failed"}));
    EXPECT_EQ(storefront.storeCalls(), 1) << "only the explicit store";
}

TEST_F(Storefront, StatsAreSetAndLogged) {
    velmo::storefront::initSteam();
    gLines.clear();
    // The service takes 64 bits and the storefront 32, so values outside the range are clamped to
    // its ends. 1 << 32 is the telling case: cutting it to its low 32 bits would store 0, while
    // clamping stores 2147483647.
    const int64_t huge = int64_t{1} << 40;
    const struct {
        int64_t value;
        int32_t stored;
        const char* line;
    } cases[] = {
        {5, 5, "Set STA_N to 5"},
        {-7, -7, "Set STA_N to -7"},
        {huge, std::numeric_limits<int32_t>::max(), "Set STA_N to 2147483647"},
        {-huge, std::numeric_limits<int32_t>::min(), "Set STA_N to -2147483648"},
        {int64_t{1} << 32, std::numeric_limits<int32_t>::max(), "Set STA_N to 2147483647"},
    };
    for (const auto& c : cases) {
        gLines.clear();
        velmoSetIntStat("STA_N", c.value);
        EXPECT_EQ(storefront.intStat("STA_N"), c.stored) << c.value;
        EXPECT_EQ(gLines, Lines{c.line});
    }
    gLines.clear();
    velmoSetFloatStat("STA_F", 1.5f);
    // An average is passed as a total and a length: the log shows both as "3/2", and the double
    // reads back their quotient, 1.5.
    velmoSetAvgStat("STA_V", 3.0f, 2.0f);
    velmoStoreStats();
    EXPECT_EQ(storefront.floatStat("STA_F"), 1.5f);
    EXPECT_EQ(storefront.floatStat("STA_V"), 1.5f);
    EXPECT_EQ(gLines, (Lines{"Set STA_F to 1.5", "Set STA_V to 3/2", "Stats uploaded."}));
    // The one store so far came from velmoStoreStats. Unlike an achievement, a changed stat leaves
    // nothing for the pass to upload.
    velmo::storefront::updateSteam();
    EXPECT_EQ(storefront.storeCalls(), 1) << "stats alone do not mark an upload";
}

TEST_F(Storefront, LanguageComesFromTheStorefront) {
    storefront.setLanguage("schinese");
    velmo::storefront::initSteam();
    EXPECT_EQ(language(), "schinese");
}

// Sets access and modification time alike. AT_SYMLINK_NOFOLLOW dates a link itself and not its
// target, so dating "saves/link" leaves "saves/gamma" at its own time.
void touch(const std::string& path, time_t seconds) {
    const timespec t[2] = {{seconds, 0}, {seconds, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), t, AT_SYMLINK_NOFOLLOW);
}

// With a user and no folder of that user yet, the default folder is renamed as a whole: its save
// turns up under "saves/123" and "saves/default" is gone.
TEST_F(Storefront, SaveFolderOfAUserTakesOverTheDefaultFolder) {
    fs::create_directories("saves/default");
    test::writeWholeFile("saves/default/save.bin", "progress");
    storefront.setUser(true, 123);
    velmo::storefront::initSteam();
    gLines.clear();
    EXPECT_EQ(saveDir(), "saves/123");
    EXPECT_EQ(test::readWholeFile("saves/123/save.bin"), "progress");
    EXPECT_FALSE(fs::exists("saves/default"));
    EXPECT_EQ(gLines, Lines{"Save dir = saves/123"});
}

TEST_F(Storefront, SaveFolderOfAUserIsCreatedAndNeverMergedIntoAnExistingOne) {
    // The largest 64-bit id, 2^64 - 1. Formatted as a signed number it would name the folder
    // "saves/-1".
    storefront.setUser(true, 18446744073709551615u);
    velmo::storefront::initSteam();
    EXPECT_EQ(saveDir(), "saves/18446744073709551615");
    EXPECT_TRUE(fs::is_directory("saves/18446744073709551615"));

    // A chosen folder is kept until the bridge is unbound. Binding again forces a new choice, this
    // time with both the user's folder and a default folder in place.
    velmo::storefront::unbind();
    velmo::storefront::bind(STOREFRONT_DOUBLE);
    fs::create_directories("saves/default");
    storefront.setUser(true, 18446744073709551615u);
    velmo::storefront::initSteam();
    EXPECT_EQ(saveDir(), "saves/18446744073709551615");
    EXPECT_TRUE(fs::is_directory("saves/default")) << "the user's folder existed: default stays";
}

TEST_F(Storefront, WithoutAUserTheMostRecentlyModifiedFolderWins) {
    fs::create_directories("saves/alpha");
    fs::create_directories("saves/beta");
    fs::create_directories("saves/gamma");
    test::writeWholeFile("saves/newest-file", "");
    // The target is absolute because a relative one is resolved from the link's own folder:
    // "saves/gamma" would lead to "saves/saves/gamma".
    fs::create_directory_symlink(fs::absolute("saves/gamma"), "saves/link");
    // Of the three real folders beta is the newest, at 1'200'000'000. The plain file and the link
    // are dated later still, so either would win if the scan counted it.
    touch("saves/alpha", 1'000'000'000);
    touch("saves/beta", 1'200'000'000);
    touch("saves/gamma", 1'100'000'000);
    touch("saves/newest-file", 1'900'000'000);
    touch("saves/link", 1'950'000'000);  // links do not count, whatever they point to
    // Taken before the choice: beta was dated far in the past, so a time at or after this one can
    // come only from the choice itself touching the folder.
    const time_t before = ::time(nullptr);
    velmo::storefront::initSteam();  // a storefront without a user
    EXPECT_EQ(saveDir(), "saves/beta");
    EXPECT_GE(velmo::files::lastModified("saves/beta").seconds, before) << "the chosen folder is touched";

    // The choice holds for the rest of the run, even when folders change.
    fs::create_directories("saves/zeta");
    EXPECT_EQ(saveDir(), "saves/beta");
}

TEST_F(Storefront, WithoutAnyFolderTheDefaultFolderIsCreated) {
    // Lies in the working directory, where there is no "saves" yet, so the choice has to create
    // both levels of "saves/default".
    test::writeWholeFile("stray", "");
    velmo::storefront::initSteam();
    EXPECT_EQ(saveDir(), "saves/default");
    EXPECT_TRUE(fs::is_directory("saves/default"));
}

// Only the writer's own, left by a write a kill cut short: a player's or a
// sync tool's file of a like name stays, however old.
TEST_F(Storefront, ChoosingTheSaveFolderSweepsItsAbandonedTemporaryFiles) {
    fs::create_directories("saves/default");
    test::writeWholeFile("saves/default/wendle.sav", "image");
    // Stopped while its data is being written, this write leaves a partial temporary file and has
    // not reached the save, which still reads "image" at the end.
    filetest::writeKilledAt("saves/default/wendle.sav", "half an image", {}, velmo::files::FileStep::write);
    // Without this leftover the sweep would have nothing to remove and the checks below would show
    // nothing.
    ASSERT_TRUE(fs::exists("saves/default/wendle.sav.tmp"));
    // Near misses of the temporary name: another base name, a prefix in front, and a suffix behind
    // ".tmp". They must all survive.
    const std::set<std::string> players{"notes.tmp", ".syncthing.wendle.sav.tmp", "wendle.sav.tmp-backup",
                                        "options.ini.tmp-before"};
    for (const std::string& name : players) {
        test::writeWholeFile("saves/default/" + name, "a player's file");
        // Dated an hour back, so that a sweep going by age would take them too.
        const timespec anHourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
        ::utimensat(AT_FDCWD, ("saves/default/" + name).c_str(), anHourAgo, 0);
    }
    test::writeWholeFile("saves/other.tmp", "not in the save folder");
    velmo::storefront::initSteam();
    EXPECT_EQ(saveDir(), "saves/default");
    // The folder must hold exactly these names afterwards, so the sweep may leave neither the
    // temporary file nor any record of it behind.
    std::set<std::string> expected = players;
    expected.insert("wendle.sav");
    EXPECT_EQ(test::namesIn("saves/default"), expected);
    EXPECT_EQ(test::readWholeFile("saves/default/wendle.sav"), "image");
    EXPECT_TRUE(fs::exists("saves/other.tmp"));
    // Searched for, not compared whole, since init and the choice of the folder log lines of their
    // own.
    EXPECT_NE(std::find(gLines.begin(), gLines.end(),
                        "Removed 1 unfinished temporary file(s) from saves/default"),
              gLines.end());
}

// A runner holds its save folder from when it chooses it. When another
// copy holds it already, the runner says so, leaves the folder alone (the
// other copy's unfinished write stays) and tells the game through the
// block's word; when the other copy is gone, it holds the folder itself.
TEST_F(Storefront, ARunnerHoldsItsSaveFolderOrSaysItIsInUse) {
    fs::create_directories("saves/default");
    // Killed just before the rename, so a whole temporary file is left. It has to be made before
    // the other holder starts, because writes into a folder held by another process are refused.
    filetest::writeKilledAt("saves/default/wendle.sav", "a write of the other copy", {},
                            velmo::files::FileStep::rename);
    test::FolderHolder other("saves/default");
    ASSERT_TRUE(other.holds);
    const auto owned = std::make_unique<hw::SharedHardwareBlock>();
    hw::SharedHardwareBlock& block = *owned;
    // Neither of the two answers, so a word that was left unwritten would show.
    block.reg16(hw::reg::SAVE_FOLDER_IN_USE) = 7;
    // The order matters: the first pass must leave the temporary file in place, because the
    // second, with the other holder gone, expects to remove it.
    for (const bool inUse : {true, false}) {
        SCOPED_TRACE(inUse ? "in use" : "free");
        if (!inUse) other.kill();
        velmo::storefront::unbind();
        velmo::storefront::bind(STOREFRONT_DOUBLE);
        // Gives the bridge the block to report in. It comes after the new bind and before saveDir,
        // which makes the choice and takes the hold.
        velmo::storefront::holdSaveFolder(block);
        gLines.clear();
        EXPECT_EQ(saveDir(), "saves/default");
        const Lines logged = inUse ? Lines{"Save dir = saves/default",
                                           "The save folder saves/default is in use by another copy of the game: "
                                           "this copy writes nothing to it."}
                                   : Lines{"Save dir = saves/default",
                                           "Removed 1 unfinished temporary file(s) from saves/default"};
        EXPECT_EQ(gLines, logged);
        EXPECT_EQ(block.reg16(hw::reg::SAVE_FOLDER_IN_USE), inUse ? 1 : 0);
        EXPECT_EQ(fs::exists("saves/default/wendle.sav.tmp"), inUse);
    }
    EXPECT_FALSE(test::FolderHolder("saves/default").holds) << "this runner holds it now";
}

// Two copies of the game: the first plays on "saves/default"; a second one
// starts, with a storefront user whose folder is not there yet or without a
// user. It takes the hold before it moves or touches anything in "saves":
// finding the folder in use, it renames nothing, leaves the folder's time as
// it was and writes nothing. Once the first copy is gone, the user's start
// takes the folder over as always.
TEST_F(Storefront, ACopyThatFindsTheFolderInUseMovesAndTouchesNothing) {
    for (const bool user : {true, false}) {
        SCOPED_TRACE(user ? "with a user" : "without a user");
        // A folder for each case, since the first one ends with "saves/default" renamed to
        // "saves/123".
        test::TempDir working;
        fs::current_path(working.path);
        fs::create_directories("saves/default");
        test::writeWholeFile("saves/default/wendle.sav", "the first copy's save");
        // Dated far back, so that any touch of the folder shows in its time.
        touch("saves/default", 1'000'000'000);
        // Taken before the first copy holds the folder, so the comparison below also fails if a
        // hold leaves a file behind.
        const auto before = test::folderState("saves");
        test::FolderHolder first("saves/default");
        ASSERT_TRUE(first.holds);
        const auto owned = std::make_unique<hw::SharedHardwareBlock>();
        // A copy of the game starts: the storefront, then the save folder.
        const auto start = [&] {
            // Drops the earlier choice of folder and any hold with it, so one process can play the
            // start of a new copy twice.
            velmo::storefront::unbind();
            velmo::storefront::bind(STOREFRONT_DOUBLE);
            storefront.setUser(user, 123);
            velmo::storefront::initSteam();
            velmo::storefront::holdSaveFolder(*owned);
        };
        start();
        gLines.clear();
        // Also with user 123: moving the folder to "saves/123" now would pull it away from under
        // the copy that is playing in it.
        EXPECT_EQ(saveDir(), "saves/default");
        EXPECT_EQ(gLines, (Lines{"Save dir = saves/default",
                                 "The save folder saves/default is in use by another copy of the game: "
                                 "this copy writes nothing to it."}));
        EXPECT_EQ(owned->reg16(hw::reg::SAVE_FOLDER_IN_USE), 1);
        EXPECT_EQ(test::folderState("saves"), before) << "nothing moved";
        EXPECT_EQ(velmo::files::lastModified("saves/default").seconds, 1'000'000'000) << "nor touched";
        EXPECT_EQ(test::readWholeFile("saves/default/wendle.sav"), "the first copy's save");

        first.kill();
        // The same start with the holder gone. With a user the folder moves to "saves/123" and the
        // save goes with it; without one it stays where it is. Either way it is touched, and the
        // word goes from 1 back to 0.
        start();
        const std::string taken = user ? "saves/123" : "saves/default";
        EXPECT_EQ(saveDir(), taken);
        EXPECT_EQ(owned->reg16(hw::reg::SAVE_FOLDER_IN_USE), 0);
        EXPECT_EQ(test::readWholeFile(taken + "/wendle.sav"), "the first copy's save");
        EXPECT_GT(velmo::files::lastModified(taken.c_str()).seconds, 1'000'000'000);
        EXPECT_FALSE(test::FolderHolder(taken).holds) << "this runner holds it, moved or not";
        // Lets go of the folder and leaves the working directory before that directory's object
        // goes out of scope at the end of the pass.
        velmo::storefront::unbind();
        velmo::storefront::bind(STOREFRONT_DOUBLE);
        fs::current_path(dir.path);
    }
}

TEST_F(Storefront, FoldersDatedAtTheEpochDoNotCount) {
    fs::create_directories("saves/ancient");
    // A time of 0 counts as no time at all, so the one folder present is passed over and
    // "saves/default" is chosen instead.
    touch("saves/ancient", 0);
    velmo::storefront::initSteam();
    EXPECT_EQ(saveDir(), "saves/default");
}

}  // namespace

namespace {

// Uses no fixture, so nothing is bound: the calls must return without a library behind them, with
// an empty language and the save folder chosen as for no user.
TEST(StorefrontUnbound, ServicesStandDownWithoutALibrary) {
    TempDir dir;
    const fs::path previous = fs::current_path();
    fs::current_path(dir.path);
    velmo::storefront::initSteam();
    velmo::storefront::updateSteam();
    velmoSetAchievement("ACH_A");
    velmoStoreStats();
    hw::SharedString lang = velmoGetSteamLanguage();
    hw::SharedString save = velmoGetSaveDir();
    EXPECT_EQ(velmo::view(lang), "");
    EXPECT_EQ(velmo::view(save), "saves/default");
    velmo::freeSharedString(lang);
    velmo::freeSharedString(save);
    // Forgets the folder chosen above, which would otherwise carry over to a later test in the
    // same process.
    velmo::storefront::unbind();
    fs::current_path(previous);
}

}  // namespace
