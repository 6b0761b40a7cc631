// The runner binary's command line, module loading, storefront binding and
// panic exits: everything that ends before a window opens.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "process.h"
#include "temp_files.h"

namespace fs = std::filesystem;
using testing_support::runProcess;
using test::TempDir;

namespace {

const std::string kVelmo = std::string(WENDLE_DIST_DIR) + "/velmo";
const std::string kStandIn = std::string(WENDLE_DIST_DIR) + "/libsteam_api64.so";
// Expected on the error stream even when help is asked for and the exit code is 0.
const std::string kUsage =
    "Runner for korri PC games.\n"
    "\n"
    "Usage:\n"
    "  velmo your_game.so|dll|dylib\n";

// The system's own text for a library that cannot be loaded.
std::string systemLoadError(const std::string& path) {
    // Asks the loader in the test's own process, because the wording differs between systems and
    // the runner is expected to pass it on unchanged.
    void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (h) {
        dlclose(h);
        // After a successful load dlerror may return null, which must not be made into a string.
        // This marker makes the comparison fail with a readable text instead.
        return "(loaded)";
    }
    return dlerror();
}

struct CommandLineCase {
    const char* name;
    // GoogleTest finds this by argument lookup and shows the case name in place of the raw bytes
    // of the struct.
    friend void PrintTo(const CommandLineCase& c, std::ostream* os) { *os << c.name; }
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    int exitCode;
    std::string err;
};

class CommandLine : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLine, ExitCodeAndMessage) {
    const auto& c = GetParam();
    auto env = c.env;
    // emplace leaves an existing key alone, so the case that sets "loud" keeps it; assigning with
    // [] would wipe it out.
    env.emplace("VELMO_LOG_MODE", "");  // unset unless the case sets it
    auto r = runProcess(kVelmo, c.args, env);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
}

const std::string kMissing = "/nonexistent/folder/game.so";
// A file that exists but is no library, so the loader fails for another reason than with a missing
// path.
const std::string kForeign = std::string(WENDLE_SOURCE_DIR) + "/README.md";

// The cases fix the order of decisions. Arguments are taken from left to right and the first help,
// unknown option or second positional ends the run: "-h --bogus" gives help with code 0, while
// "a.so b.so --help" is an error. The log mode is judged by its final value, so "console" followed
// by "xyz" complains about "xyz", and mode errors come without the usage text. A mode value may
// follow "=", ":" or stand in the next argument after "--logMode:".
INSTANTIATE_TEST_SUITE_P(
    Runner, CommandLine,
    ::testing::Values(
        CommandLineCase{"ShortHelp", {"-h"}, {}, 0, kUsage},
        CommandLineCase{"LongHelp", {"--help"}, {}, 0, kUsage},
        CommandLineCase{"HelpBeatsLaterErrors", {"-h", "--bogus", "a", "b"}, {}, 0, kUsage},
        CommandLineCase{"TwoPositionals", {"a.so", "b.so"}, {}, 1, "Too many arguments.\n" + kUsage},
        CommandLineCase{"TwoPositionalsThenHelp", {"a.so", "b.so", "--help"}, {}, 1, "Too many arguments.\n" + kUsage},
        CommandLineCase{"UnknownLong", {"--foo"}, {}, 1, "Unrecognised option 'foo'\n" + kUsage},
        CommandLineCase{"UnknownLongWithValue", {"--foo=bar"}, {}, 1, "Unrecognised option 'foo'\n" + kUsage},
        CommandLineCase{"UnknownShort", {"-x"}, {}, 1, "Unrecognised option 'x'\n" + kUsage},
        CommandLineCase{"ShortRunStopsAtUnknown", {"-qh"}, {}, 1, "Unrecognised option 'q'\n" + kUsage},
        CommandLineCase{"CapitalisedMode", {"--logMode=File"}, {}, 1, "Unknown log mode 'File'\n"},
        CommandLineCase{"ColonValue", {"--logMode:nope"}, {}, 1, "Unknown log mode 'nope'\n"},
        CommandLineCase{"ValueInNextArgument", {"--logMode:", "later"}, {}, 1, "Unknown log mode 'later'\n"},
        CommandLineCase{"ModeWithoutValue", {"--logMode"}, {}, 1, "Unknown log mode ''\n"},
        CommandLineCase{"LastModeWins", {"--logMode=console", "--logMode=xyz"}, {}, 1, "Unknown log mode 'xyz'\n"},
        CommandLineCase{"ModeFromEnvironment", {}, {{"VELMO_LOG_MODE", "loud"}}, 1, "Unknown log mode 'loud'\n"},
        // The option overrides the environment: start-up goes on to the module.
        CommandLineCase{"OptionOverridesEnvironment",
                        {"--logMode=console", kMissing},
                        {{"VELMO_LOG_MODE", "loud"}},
                        1,
                        "Failed to load " + kMissing + ": " + systemLoadError(kMissing) + "\n"},
        CommandLineCase{"MissingModule", {kMissing}, {}, 1,
                        "Failed to load " + kMissing + ": " + systemLoadError(kMissing) + "\n"},
        CommandLineCase{"ForeignModule", {kForeign}, {}, 1,
                        "Failed to load " + kForeign + ": " + systemLoadError(kForeign) + "\n"},
        CommandLineCase{"ModuleWithoutLcdSize", {PROBE_NO_LCD_SIZE}, {}, 1,
                        "could not find symbol: korriAppGetLcdSize\n"}),
    [](const auto& p) { return std::string(p.param.name); });

// A copy of the runner in a folder of its own, with the given storefront library.
struct LonelyRunner {
    // Holds the copied files, so a LonelyRunner must stay alive until its last run has ended.
    TempDir dir;
    std::string velmo;
    explicit LonelyRunner(const std::string& storefront) {
        velmo = dir.path + "/velmo";
        fs::copy_file(kVelmo, velmo);
        // The copy gets the name the runner looks for, whatever the source file is called. An
        // empty argument leaves the folder without a storefront library.
        if (!storefront.empty()) fs::copy_file(storefront, dir.path + "/libsteam_api64.so");
    }
};

TEST(RunnerStorefrontBinding, MissingLibraryEndsBeforeAnythingElse) {
    LonelyRunner runner("");
    // Help needs no storefront, yet the run fails: the library is bound before the arguments are
    // looked at.
    auto r = runProcess(runner.velmo, {"--help"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "could not load: libsteam_api64.so\n");
}

TEST(RunnerStorefrontBinding, MissingFunctionIsNamed) {
    LonelyRunner runner(STOREFRONT_INCOMPLETE);
    // Here the library loads but lacks a function, so the message says "import" and names the
    // function, where a missing file gives "could not load".
    auto r = runProcess(runner.velmo, {"--help"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "could not import: SteamAPI_RunCallbacks\n");
}

TEST(RunnerStorefrontBinding, ForeignFileIsReportedAsBadFormat) {
    LonelyRunner runner("");
    test::writeWholeFile(runner.dir.path + "/libsteam_api64.so", "this is not a library\n");
    auto r = runProcess(runner.velmo, {});
    EXPECT_EQ(r.exitCode, 1);
    // A file that is present but unreadable as a library adds a second line to the message for a
    // missing one.
    EXPECT_EQ(r.err, "could not load: libsteam_api64.so\n(bad format; library may be wrong architecture)\n");
}

TEST(RunnerModulePath, DefaultModuleIsLookedUpBesideTheRunner) {
    LonelyRunner runner(kStandIn);
    TempDir elsewhere;  // the working folder does not matter
    auto r = runProcess(runner.velmo, {}, {{"VELMO_LOG_MODE", ""}}, elsewhere.path);
    EXPECT_EQ(r.exitCode, 1);
    // The module is reported by its bare name. The expected text comes from the test's own
    // process, so it holds only while that process cannot find a libwendle.so either.
    EXPECT_EQ(r.err, "Failed to load libwendle.so: " + systemLoadError("libwendle.so") + "\n");

    // With a module of that name beside the runner it is found and booted.
    fs::copy_file(PROBE_GAME, runner.dir.path + "/libwendle.so");
    // Both runs exit with 1, so the panic text handed to the probe game is what proves that the
    // module was loaded and started.
    r = runProcess(runner.velmo, {}, {{"PROBE_PANIC", "found beside the runner"}, {"VELMO_LOG_MODE", ""}},
                   elsewhere.path);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("Panic! found beside the runner"), std::string::npos) << r.out;
}

struct PanicCase {
    const char* name;
    friend void PrintTo(const PanicCase& c, std::ostream* os) { *os << c.name; }
    const char* detail;  // null: no detail
    std::string line;    // the console line (plain: the output is a pipe)
};

class Panic : public ::testing::TestWithParam<PanicCase> {};

TEST_P(Panic, LogsAndExitsWithOneWithoutShutdown) {
    std::map<std::string, std::string> env{{"PROBE_PANIC", "probe stopped"}, {"VELMO_LOG_MODE", ""}};
    // The variable is added only when there is a detail, so the other case runs without it being
    // set by the test.
    if (GetParam().detail) env["PROBE_PANIC_DETAIL"] = GetParam().detail;
    auto r = runProcess(kVelmo, {PROBE_GAME}, env);
    EXPECT_EQ(r.exitCode, 1);
    // Searched for and not compared whole, since start-up lines are logged before the panic.
    EXPECT_NE(r.out.find(GetParam().line), std::string::npos) << r.out;
    // These two lines would show that the normal shutdown had run; a panic must leave without it.
    EXPECT_EQ(r.out.find("Bye!"), std::string::npos);
    EXPECT_EQ(r.out.find("Closing mixer."), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Runner, Panic,
                         ::testing::Values(PanicCase{"NoDetail", nullptr, "Panic! probe stopped\n"},
                                           PanicCase{"WithDetail", "at the gate",
                                                     "Panic! probe stopped\nat the gate\n"}),
                         [](const auto& p) { return std::string(p.param.name); });

// The probe is made to panic so that the run ends by itself before a window opens. The option
// alone selects file mode here, as the test sets no environment value for it.
TEST(RunnerLogMode, FileModeWritesTheLogAndNothingToConsole) {
    TempDir cwd;
    auto r = runProcess(kVelmo, {"--logMode=file", PROBE_GAME}, {{"PROBE_PANIC", "into the file"}}, cwd.path);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    std::vector<fs::path> logs;
    // The log's file name is not fixed by this test; it is taken from the listing of a folder that
    // held nothing before the run.
    for (const auto& e : fs::directory_iterator(cwd.path)) logs.push_back(e.path());
    // Must stop the test on failure, because logs[0] is read next.
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(test::readWholeFile(logs[0].string()),
              "SteamAPI failed to init (InitNoSteamClient)\n"
              "GameControllerDB: -1\n"
              "Panic! into the file\n");
}

// The controller mapping database is read from the working folder at start;
// the log gives the number of mappings added (-1, when there is none to read,
// is checked with the other start-up lines).
TEST(RunnerStart, ControllerDatabaseInTheWorkingFolderIsCounted) {
    // Only mappings for the running platform count: of the three in the first case the Windows one
    // is left out, giving 2. A file that can be read but has no usable line gives 0, which differs
    // from the -1 logged when there is no file.
    const struct {
        const char* name;
        const char* contents;
        const char* line;
    } cases[] = {
        {"two mappings for this platform",
         "# mappings\n"
         "03000000aaaa00000100000000000000,Pad One,a:b0,b:b1,platform:Linux,\n"
         "03000000bbbb00000200000000000000,Pad Two,a:b0,b:b1,platform:Linux,\n"
         "03000000cccc00000300000000000000,Pad Three,a:b0,b:b1,platform:Windows,\n",
         "GameControllerDB: 2"},
        {"no line SDL can use", "not a mapping\n", "GameControllerDB: 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so a database written for one is not read by the next.
        TempDir cwd;
        test::writeWholeFile(cwd.path + "/gamecontrollerdb.txt", c.contents);
        auto r = runProcess(kVelmo, {"--logMode=console", PROBE_GAME},
                            {{"PROBE_PANIC", "stop"}, {"VELMO_LOG_MODE", ""}}, cwd.path);
        EXPECT_EQ(r.exitCode, 1);
        // The newline is part of the search, so that a count of 20 would not pass for 2.
        EXPECT_NE(r.out.find(std::string(c.line) + "\n"), std::string::npos) << r.out;
    }
}

// The environment asks for a file and the option for the console. Both effects are checked: the
// panic line is on standard output, and the working folder stays empty because no log file was
// made.
TEST(RunnerLogMode, ConsoleOptionBeatsFileEnvironment) {
    TempDir cwd;
    auto r = runProcess(kVelmo, {"--logMode=console", PROBE_GAME},
                        {{"PROBE_PANIC", "on the console"}, {"VELMO_LOG_MODE", "file"}}, cwd.path);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("Panic! on the console"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(cwd.path));
}

}  // namespace
