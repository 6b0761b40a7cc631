// The test doubles' file services answer as the runner's do: the fake host,
// on disk and in memory, and the fuzz host give the same results, texts and
// errors as the runner's own writer and reader, and leave the same files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "fake_host.h"
#include "fuzz_host.h"
#include "temp_files.h"
#include "velmo/files.h"
#include "velmo/shared_string.h"

namespace fs = std::filesystem;

namespace {

// A result with the host's save folder written "<dir>" in its text.
struct Answer {
    bool ok = false;
    std::string text;
    int error = 0;
    bool operator==(const Answer&) const = default;
};

void PrintTo(const Answer& a, std::ostream* out) {
    *out << (a.ok ? "ok" : "failed") << " \"" << a.text << "\" error " << a.error;
}

Answer take(hw::FileResult r, const std::string& dir) {
    Answer a{r.ok != 0, std::string(velmo::view(r.text)), r.error};
    velmo::freeSharedString(r.text);
    for (size_t at; (at = a.text.find(dir)) != std::string::npos;) a.text.replace(at, dir.size(), "<dir>");
    return a;
}

// What a case makes the folder hold before the write, by name; a name whose
// read fails; a name whose write fails, and how.
struct Folder {
    std::map<std::string, std::string> files;
    std::set<std::string> failRead;
    std::set<std::string> failWrite;
    int failWriteError = 0;
};

// A host under test: it takes the setup, then reads or writes one file of
// its save folder, and says what its folder holds.
struct Host {
    const char* name;
    bool makesFailures;  // the fuzz host holds no failures but those of the files themselves
    // The answer to reading (write false) or writing "the new save" to `file`.
    std::function<Answer(const Folder&, const std::string& file, bool write, std::map<std::string, std::string>& after)>
        run;
};

// The runner's own services on a temporary folder; the failures asked for
// are met at the system's steps, as the tests make a read-only folder or a
// full disk (the superuser writes past permissions).
struct RunnerFaults {
    static inline const Folder* setup = nullptr;
    static int hook(velmo::files::FileStep step, const char* path) {
        using velmo::files::FileStep;
        const std::string name = fs::path(path).filename();
        if (step == FileStep::read && setup->failRead.count(name)) return EIO;
        const int error = setup->failWriteError;
        const FileStep failing = error == ENOSPC ? FileStep::write : FileStep::create;
        return step == failing && setup->failWrite.count(name) ? error : 0;
    }
};

Answer runOnRunner(const Folder& setup, const std::string& file, bool write, std::map<std::string, std::string>& after) {
    test::TempDir dir;
    for (const auto& [name, bytes] : setup.files) test::writeWholeFile(dir.path + "/" + name, bytes);
    const std::string path = dir.path + "/" + file;
    RunnerFaults::setup = &setup;
    velmo::files::setFailureHook(RunnerFaults::hook);
    hw::SharedString s = velmo::makeSharedString("the new save");
    const Answer answer = take(write ? velmoWriteFile(path.c_str(), &s) : velmoReadFile(path.c_str()), dir.path);
    velmo::freeSharedString(s);
    velmo::files::setFailureHook(nullptr);
    after = test::folderState(dir.path);
    return answer;
}

Answer runOnFake(test::HostFiles where, const Folder& setup, const std::string& file, bool write,
                 std::map<std::string, std::string>& after) {
    test::FakeHost host(where);
    for (const auto& [name, bytes] : setup.files) host.write(name, bytes);
    host.failRead = setup.failRead;
    host.failWrite = setup.failWrite;
    if (setup.failWriteError) host.failWriteError = setup.failWriteError;
    const std::string path = host.path(file).string();
    const std::string dir = host.path("").parent_path().string();
    hw::SharedString s = velmo::makeSharedString("the new save");
    const auto& services = host.mem().services;
    const Answer answer = take(write ? services.writeFile(path.c_str(), &s) : services.readFile(path.c_str()), dir);
    velmo::freeSharedString(s);
    after.clear();
    if (where == test::HostFiles::inTempFolder) {
        after = test::folderState(dir);
    } else {
        for (const auto& [at, bytes] : host.files) after[fs::path(at).filename()] = bytes;
    }
    return answer;
}

Answer runOnFuzzHost(const Folder& setup, const std::string& file, bool write, std::map<std::string, std::string>& after) {
    fuzzhost::files().clear();
    for (const auto& [name, bytes] : setup.files) fuzzhost::files()["fuzz/" + name] = bytes;
    const std::string path = "fuzz/" + file;
    hw::SharedString s = velmo::makeSharedString("the new save");
    const Answer answer = take(write ? fuzzhost::writeFile(path.c_str(), &s) : fuzzhost::readFile(path.c_str()), "fuzz");
    velmo::freeSharedString(s);
    after.clear();
    for (const auto& [at, bytes] : fuzzhost::files()) after[fs::path(at).filename()] = bytes;
    return answer;
}

const Host kHosts[] = {
    {"the runner", true, runOnRunner},
    {"the fake host on disk", true,
     [](const Folder& s, const std::string& f, bool w, auto& after) {
         return runOnFake(test::HostFiles::inTempFolder, s, f, w, after);
     }},
    {"the fake host in memory", true,
     [](const Folder& s, const std::string& f, bool w, auto& after) {
         return runOnFake(test::HostFiles::inMemory, s, f, w, after);
     }},
    {"the fuzz host", false, runOnFuzzHost},
};

std::map<std::string, std::string> everyBackupNameTaken(std::map<std::string, std::string> files) {
    for (int n = 0; n < hw::kBackupNames; ++n) files[hw::backupPath("wendle.sav", n)] = "backup " + std::to_string(n);
    return files;
}

TEST(FileDoubles, AnswerAsTheRunnerDoes) {
    const std::string tooLong(hw::kSaveImageLimit + 1, 's');
    const std::string taken = "IOError: cannot open: <dir>/wendle.sav (it could not be read, and every one of its "
                              "backup names is taken)";
    const struct Case {
        const char* what;
        Folder setup;
        bool write;
        Answer answer;
        bool injected;  // made with failures the fuzz host does not make
    } cases[] = {
        {"a read of a file", {{{"wendle.sav", "the old save"}}}, false, {true, "the old save"}, false},
        {"a read of no file", {}, false, {false, "IOError: cannot open: <dir>/wendle.sav", ENOENT}, false},
        {"a read of a file too large", {{{"wendle.sav", tooLong}}}, false,
         {false, "IOError: too large to read: <dir>/wendle.sav (more than 65536 bytes)", 0}, false},
        {"a read that fails", {{{"wendle.sav", "the old save"}}, {"wendle.sav"}}, false,
         {false, "IOError: cannot read from file", EIO}, true},
        {"a write of a new file", {}, true, {true, ""}, false},
        {"a write over a file", {{{"wendle.sav", "the old save"}}}, true, {true, ""}, false},
        {"a write over a file too large", {{{"wendle.sav", tooLong}}}, true, {true, "<dir>/wendle.sav.bak"}, false},
        {"a write over a file too large, a backup there", {{{"wendle.sav", tooLong}, {"wendle.sav.bak", "older"}}}, true,
         {true, "<dir>/wendle.sav.bak.1"}, false},
        {"a write over a file whose read fails", {{{"wendle.sav", "the old save"}}, {"wendle.sav"}}, true,
         {true, "<dir>/wendle.sav.bak"}, true},
        {"a write over a file too large, every backup name taken", {everyBackupNameTaken({{"wendle.sav", tooLong}})},
         true, {false, taken, EEXIST}, false},
        {"a write in a read-only folder", {{}, {}, {"wendle.sav"}, EROFS}, true,
         {false, "IOError: cannot open: <dir>/wendle.sav", EROFS}, true},
        {"a write on a full disk", {{{"wendle.sav", "the old save"}}, {}, {"wendle.sav"}, ENOSPC}, true,
         {false, "IOError: cannot write string to file", ENOSPC}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::map<std::string, std::string> expected;
        const Answer runner = runOnRunner(c.setup, "wendle.sav", c.write, expected);
        EXPECT_EQ(runner, c.answer);
        for (const Host& host : kHosts) {
            if (c.injected && !host.makesFailures) continue;
            SCOPED_TRACE(host.name);
            std::map<std::string, std::string> after;
            EXPECT_EQ(host.run(c.setup, "wendle.sav", c.write, after), runner);
            EXPECT_EQ(after, expected) << "the files it leaves";
        }
    }
}

// On disk the doubles are the runner: a folder is no file, and reading one
// says so.
TEST(FileDoubles, AFolderIsNoFile) {
    test::FakeHost host(test::HostFiles::inTempFolder);
    fs::create_directory(host.path("wendle.sav.bak"));
    const std::string folder = host.path("wendle.sav.bak").string();
    EXPECT_FALSE(host.mem().services.fileExists(folder.c_str()));
    const Answer read = take(host.mem().services.readFile(folder.c_str()), host.dir.string());
    EXPECT_EQ(read, (Answer{false, "IOError: cannot open: <dir>/wendle.sav.bak", EISDIR}));
}

}  // namespace
