// The runner with a probe module in a real window (run on a virtual X
// display): start-up order, window size, soft reset, fullscreen, mouse,
// events, and a whole run of the binary.
#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "probes/probe_observations.h"
#include "process.h"
#include "temp_files.h"
#include "velmo/app.h"
#include "velmo/block.h"
#include "velmo/fatal.h"
#include "velmo/loader.h"
#include "velmo/runner.h"
#include "velmo/storefront.h"

namespace fs = std::filesystem;

namespace {

// What the currently loaded probe has seen. The lookup handle is closed at
// once so that it never keeps the module in memory.
ProbeObservations observations() {
    // RTLD_NOLOAD gives a handle only if the module is already in memory, so asking for
    // observations cannot load the probe by itself. With no probe loaded the caller gets an empty
    // result.
    void* h = dlopen(PROBE_GAME, RTLD_NOW | RTLD_NOLOAD);
    if (!h) return {};
    auto fn = reinterpret_cast<ProbeObservationsFn>(dlsym(h, "probeObservations"));
    // The result is copied out before dlclose, since the probe's own data goes away with the
    // module.
    ProbeObservations seen = *fn();
    dlclose(h);
    return seen;
}

hw::SharedHardwareBlock& block() { return velmo::sharedBlock(); }
velmo::App& app() { return velmo::theApp(); }

std::pair<int, int> windowSize() {
    int w = 0, h = 0;
    SDL_GetWindowSize(app().window, &w, &h);
    return {w, h};
}

// Runs passes until the condition holds (at most about two seconds).
template <typename Condition>
bool runUntil(Condition done) {
    // 400 passes with 5 ms of delay make the two seconds. The condition is tested before each pass
    // and once more at the end, so it must be free of side effects, and one that already holds
    // runs no pass.
    for (int i = 0; i < 400 && !done(); ++i) {
        velmo::runner::runPass();
        SDL_Delay(5);
    }
    return done();
}

class RunnerWindow : public ::testing::Test {
protected:
    void start(std::map<std::string, std::string> env = {}, const std::string& module = PROBE_GAME) {
        // The variables have to be in place before startUp, because the module is loaded and
        // initialised in there. setVars remembers them so that TearDown can keep them from
        // reaching later tests.
        for (const auto& [k, v] : env) ::setenv(k.c_str(), v.c_str(), 1);
        setVars = std::move(env);
        // The block is shared by the whole process, and the probe's boot mark and load counter
        // live in it. Left from an earlier test, they would make a fresh start look like a reload.
        std::memset(&block(), 0, sizeof(hw::SharedHardwareBlock));  // as at process start
        velmo::storefront::bind(STOREFRONT_STAND_IN);
        velmo::runner::startUp({"console", module});
        // Set last: if startUp throws, TearDown must not shut down a runner that never came up.
        started = true;
    }
    void TearDown() override {
        // The runner shuts down while the storefront is still bound. After
        // FailedReloadEndsTheRunner this runs with no game module loaded.
        if (started) velmo::runner::shutDown();
        velmo::storefront::unbind();
        for (const auto& [k, v] : setVars) ::unsetenv(k.c_str());
    }
    bool started = false;
    std::map<std::string, std::string> setVars;
};

TEST_F(RunnerWindow, GameBootsBeforeTheWindowAndItsSlotExist) {
    start();
    ProbeObservations seen = observations();
    EXPECT_EQ(seen.initCalls, 1);
    EXPECT_TRUE(seen.firstStart);
    // Initialisation runs before the window exists, so the probe finds this slot empty there and
    // filled by its first update.
    EXPECT_TRUE(seen.slot35NullInInit);
    EXPECT_EQ(seen.keyInputInInit, 0xFFFF) << "no key held before the first pass";
    EXPECT_EQ(seen.bg2paInInit, 0x100);
    EXPECT_NE(block().services.applyVideoSettings, nullptr);
    for (auto* slot : {reinterpret_cast<void*>(block().services.quit), reinterpret_cast<void*>(block().services.panic),
                       reinterpret_cast<void*>(block().services.readFile),
                       reinterpret_cast<void*>(block().services.getSaveDir),
                       reinterpret_cast<void*>(block().services.getSteamLanguage)})
        EXPECT_NE(slot, nullptr);
    EXPECT_EQ(reinterpret_cast<void*>(block().services.log), reinterpret_cast<void*>(&SDL_Log));

    // A value no key state would leave behind here, so that reading 0xFFFF after a pass proves the
    // register was rewritten. Held keys clear their bits, so 0xFFFF means no key is down.
    block().reg16(hw::reg::KEYINPUT) = 0x1234;
    ASSERT_TRUE(runUntil([] { return observations().updates >= 1; }));
    EXPECT_TRUE(observations().slot35SetInUpdate);
    EXPECT_EQ(block().reg16(hw::reg::KEYINPUT), 0xFFFF) << "rewritten from the held keys every pass";
    EXPECT_GE(observations().irqs[0], 1) << "a frame was drawn";
}

struct ScaleCase {
    int64_t pixelScale;
    int width, height;
    // Without this, gtest would print the parameter as raw bytes in test listings and failures.
    friend void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.pixelScale; }
};

class RunnerWindowScale : public RunnerWindow, public ::testing::WithParamInterface<ScaleCase> {};

// The scale is clamped to 1 to 7 for the window size alone. With 9 the window is 7 * 320 = 2240 by
// 7 * 180 = 1260, yet the block still reads 9; 0 and -4 both give 320 by 180.
TEST_P(RunnerWindowScale, WindowIsTheLcdTimesTheClampedScale) {
    start({{"PROBE_SCALE", std::to_string(GetParam().pixelScale)}});
    EXPECT_EQ(windowSize(), std::make_pair(GetParam().width, GetParam().height));
    EXPECT_EQ(block().videoSettings.pixelScale, GetParam().pixelScale) << "the block keeps the game's value";
    EXPECT_STREQ(SDL_GetWindowTitle(app().window), "Probe Window");
    EXPECT_EQ(SDL_GetWindowFlags(app().window) & SDL_WINDOW_FULLSCREEN, 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, RunnerWindowScale,
                         ::testing::Values(ScaleCase{0, 320, 180}, ScaleCase{1, 320, 180}, ScaleCase{3, 960, 540},
                                           ScaleCase{7, 2240, 1260}, ScaleCase{9, 2240, 1260},
                                           ScaleCase{-4, 320, 180}));

TEST_F(RunnerWindow, AppliedSettingsResizeAndRetitle) {
    start();
    // The probe's own scale is 2 when PROBE_SCALE is not set: 2 * 320 by 2 * 180.
    EXPECT_EQ(windowSize(), std::make_pair(640, 360));
    // Static, because the block holds just a pointer to the title and stays in use in TearDown,
    // after this body has ended.
    static const char kOther[] = "Another Title";
    block().videoSettings.title = kOther;
    block().videoSettings.pixelScale = 4;
    block().services.applyVideoSettings();
    EXPECT_EQ(windowSize(), std::make_pair(1280, 720));
    EXPECT_STREQ(SDL_GetWindowTitle(app().window), "Another Title");
}

TEST_F(RunnerWindow, QuitLetsThePassFinishItsSteps) {
    start({{"PROBE_QUIT_AFTER", "2"}});
    // Makes a single pass owe five game steps, so the quit comes in the middle of the pass. Real
    // time may add further steps, hence the checks for at least five.
    velmo::runner::pacer().frameAccumulator = 5 * velmo::runner::pacer().ticksPerFrame;
    velmo::runner::runPass();
    EXPECT_FALSE(velmo::runner::running());
    EXPECT_GE(observations().updates, 5) << "the steps after the quit still ran";
    EXPECT_GE(observations().irqs[0], 5);
}

// Every byte of the block except the request byte and the probe's load count.
void expectBlockKept(const std::vector<uint8_t>& before) {
    const auto* now = reinterpret_cast<const uint8_t*>(&block());
    const size_t requestOffset = offsetof(hw::SharedHardwareBlock, softResetRequest);
    for (size_t i = 0; i < before.size(); ++i) {
        // The load counter is a 16-bit register, so it takes up two bytes. The module's init
        // raises it, and the reload clears the request byte, so neither can equal the snapshot.
        if (i == requestOffset || i == kProbeLoadCounter || i == kProbeLoadCounter + 1) continue;
        if (now[i] != before[i]) {
            ADD_FAILURE() << "block byte 0x" << std::hex << i << " changed";
            // Stops at the first difference; a shifted or cleared block would otherwise report
            // thousands of bytes.
            return;
        }
    }
    EXPECT_EQ(now[requestOffset], 0);
}

TEST_F(RunnerWindow, SoftResetReloadsTheModuleOnTheUnchangedBlock) {
    start();
    ASSERT_TRUE(runUntil([] { return observations().updates >= 2; }));
    // Game state that must reach the new module as the old one left it.
    block().reg16(hw::reg::MISSION_RETURN) = 0xBEEF;
    block().reg16(hw::reg::KEYBOARD_ONLY) = 0x0101;
    block().inputFrame = 4242;
    // A stride of 97 spreads marks over the whole of video memory with changing values: offset 194
    // holds 194, offset 291 holds 291 - 256 = 35. A cleared or moved area then shows up.
    for (size_t i = 0; i < sizeof block().vram; i += 97) block().vram[i] = static_cast<uint8_t>(i);
    block().objPalMem[511] = 0x7FFF;
    block().oam[4095] = 0x5A;
    // The request goes in before the snapshot is taken, as in a real reset; expectBlockKept then
    // wants it back at 0.
    block().softResetRequest = 1;
    std::vector<uint8_t> before(sizeof(hw::SharedHardwareBlock));
    std::memcpy(before.data(), &block(), before.size());

    // Called directly, not through runPass: a pass would also step the game and draw, and those
    // changes could not be told from damage done by the reload.
    velmo::runner::reloadGame();

    expectBlockKept(before);
    // This counter lives in the block and goes from 1 to 2, while initCalls lives in the module's
    // statics and is 1 again. Together they show a new module on old memory.
    EXPECT_EQ(block().reg16(kProbeLoadCounter), 2) << "one more init on the same block";
    ProbeObservations seen = observations();
    EXPECT_EQ(seen.initCalls, 1) << "the module's statics start afresh";
    EXPECT_EQ(seen.updates, 0);
    EXPECT_FALSE(seen.firstStart) << "the boot mark survived in the block";
    EXPECT_FALSE(seen.slot35NullInInit) << "slot 35 stays set";
    // The app keeps its own copy of the update pointer. If the reload did not refresh it, the next
    // step would jump into the module that was unloaded.
    EXPECT_EQ(app().onUpdate, velmo::loader::entryPoints().update);
    ASSERT_TRUE(runUntil([] { return observations().updates >= 1; })) << "the new module is driven";
}

TEST_F(RunnerWindow, SoftResetRequestedByTheGameIsHonouredInTheNextPass) {
    start({{"PROBE_RESET_AT", "2"}});
    // The first module reports firstStart as true, so this turns false once the reloaded one has
    // run its init on the marked block.
    ASSERT_TRUE(runUntil([] { return !observations().firstStart; }));
    EXPECT_EQ(observations().initCalls, 1);
    EXPECT_EQ(block().reg16(kProbeLoadCounter), 2);
    EXPECT_EQ(block().softResetRequest, 0);
    EXPECT_TRUE(velmo::runner::running());
}

TEST_F(RunnerWindow, FailedReloadEndsTheRunner) {
    test::TempDir dir;
    const std::string module = dir.path + "/game.so";
    // The module is run from a private copy, since the test replaces the file and other tests
    // still need the original.
    fs::copy_file(PROBE_GAME, module);
    start({}, module);
    // The module on disk is replaced (a new file, as an update would) by one
    // that lacks an entry point.
    fs::copy_file(PROBE_NO_LCD_SIZE, dir.path + "/next.so");
    // A rename puts a new file under the old name and leaves the mapped one intact. Overwriting in
    // place could change the code of the module that is still running.
    fs::rename(dir.path + "/next.so", module);
    // The next pass sees the request at its top, so the failure surfaces from the runPass call
    // below.
    block().softResetRequest = 1;
    try {
        velmo::runner::runPass();
        FAIL() << "expected a fatal error";
    } catch (const velmo::Fatal& e) {
        EXPECT_STREQ(e.what(), "could not find symbol: korriAppGetLcdSize");
    }
    // The old module is gone by the time the new one is refused, so there is no game left to go
    // back to.
    EXPECT_FALSE(velmo::loader::isLoaded());
}

TEST_F(RunnerWindow, FullscreenToggleAfterASoftResetUsesTheRunnersTitle) {
    start();
    velmo::runner::reloadGame();
    // The title pointer of the old module is no longer ours to read.
    block().videoSettings.title = reinterpret_cast<const char*>(uintptr_t{16});
    velmo::app::toggleFullscreen(app(), block());
    EXPECT_EQ(block().videoSettings.fullscreen, 1);
    EXPECT_STREQ(SDL_GetWindowTitle(app().window), "Probe Window");
    // A pass in between checks that stepping and drawing in fullscreen do not touch the bad title
    // pointer either.
    velmo::runner::runPass();
    velmo::app::toggleFullscreen(app(), block());
    EXPECT_EQ(block().videoSettings.fullscreen, 0);
    EXPECT_STREQ(SDL_GetWindowTitle(app().window), "Probe Window");
}

TEST_F(RunnerWindow, FullscreenToggleSwitchesBetweenZeroAndOne) {
    start();
    // Any nonzero value counts as on and goes to 0. Flipping the lowest bit would not do: 2 would
    // become 3.
    const std::pair<uint8_t, uint8_t> cases[] = {{0, 1}, {1, 0}, {2, 0}, {0xFF, 0}};
    for (const auto& [before, after] : cases) {
        block().videoSettings.fullscreen = before;
        velmo::app::toggleFullscreen(app(), block());
        EXPECT_EQ(block().videoSettings.fullscreen, after) << int(before);
    }
}

void pushMouseButton(uint8_t button, uint8_t clicks) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = SDL_GetWindowID(app().window);
    e.button.button = button;
    // The click count is filled in by hand, so double clicks need no real timing. SDL_PushEvent
    // copies the event, so the local may go out of scope.
    e.button.clicks = clicks;
    e.button.state = SDL_PRESSED;
    SDL_PushEvent(&e);
}

TEST_F(RunnerWindow, OnlyALeftDoubleClickTogglesFullscreen) {
    start();
    // SDL counts a quick series as 1, 2, 3, so a triple click has already passed through 2.
    // Toggling on 3 as well would undo the switch at once.
    const struct {
        uint8_t button, clicks, fullscreenAfter;
    } cases[] = {{SDL_BUTTON_LEFT, 1, 0}, {SDL_BUTTON_LEFT, 3, 0}, {SDL_BUTTON_RIGHT, 2, 0}, {SDL_BUTTON_LEFT, 2, 1}};
    for (const auto& c : cases) {
        block().videoSettings.fullscreen = 0;
        pushMouseButton(c.button, c.clicks);
        velmo::app::handleEvents(app(), block(), false);
        EXPECT_EQ(block().videoSettings.fullscreen, c.fullscreenAfter)
            << "button " << int(c.button) << " clicks " << int(c.clicks);
    }
}

TEST_F(RunnerWindow, IdleCursorHidesAfterSixtySteps) {
    start();
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE) << "visible from start-up";
    // 100 steps are well past the 60 of the countdown, so the cursor would be hidden here if the
    // countdown ran without a first motion.
    for (int i = 0; i < 100; ++i) velmo::app::update(app());
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE) << "stays until the mouse has moved once";

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = SDL_GetWindowID(app().window);
    SDL_PushEvent(&motion);
    velmo::app::handleEvents(app(), block(), false);
    EXPECT_EQ(app().mouseHideCountdown, 60);
    // Steps are made by hand, without passes, to hit the boundary exactly: after 59 the countdown
    // has one left and the cursor still shows, and the 60th hides it.
    for (int i = 0; i < 59; ++i) velmo::app::update(app());
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    velmo::app::update(app());
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);

    SDL_PushEvent(&motion);
    velmo::app::handleEvents(app(), block(), false);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE) << "any motion shows it again";
}

TEST_F(RunnerWindow, CloseRequests) {
    start();
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = 0xFFFF;  // no such window
    SDL_PushEvent(&close);
    // A close request for an unknown window is a fatal error, not a quit, so the app is still
    // marked as running afterwards.
    EXPECT_THROW(velmo::app::handleEvents(app(), block(), false), velmo::Fatal);
    EXPECT_TRUE(app().running);

    close.window.windowID = SDL_GetWindowID(app().window);
    SDL_PushEvent(&close);
    // Closing may take more than one poll; the loop allows 50 rounds of 2 ms, about a tenth of a
    // second.
    for (int i = 0; i < 50 && app().running; ++i) {
        velmo::app::handleEvents(app(), block(), false);
        SDL_Delay(2);
    }
    EXPECT_FALSE(app().running);
}

TEST_F(RunnerWindow, QuitEvent) {
    start();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    velmo::app::handleEvents(app(), block(), false);
    EXPECT_FALSE(app().running);
}

// The whole binary, from start to a quit by the game.
const char* const kRunLines[] = {
    "SteamAPI failed to init (InitNoSteamClient)",
    "GameControllerDB: -1",
    "probe: first start",
    "SDL initialized successfully",
    "Closing mixer.",
    "Unloading dll.",
    "Closing sdl app.",
    "SDL shutdown completed",
    "Bye!",
};

TEST(RunnerBinary, QuitGivesTheShutdownLinesInOrderAndExitZero) {
    test::TempDir cwd;
    auto r = testing_support::runProcess(std::string(WENDLE_DIST_DIR) + "/velmo", {PROBE_GAME},
                                         {{"PROBE_QUIT_AFTER", "3"}, {"VELMO_LOG_MODE", ""}}, cwd.path);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::string expected;
    for (const char* line : kRunLines) expected += std::string(line) + "\n";  // a pipe: no colours
    // The whole output is compared, so an extra, missing or reordered line fails the test, not
    // just a wrong one.
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(r.err, "");
}

TEST(RunnerBinary, FailedCheckInAServiceTheGameCalledEndsTheRunnerWithItsMessage) {
    test::TempDir cwd;
    auto r = testing_support::runProcess(std::string(WENDLE_DIST_DIR) + "/velmo", {PROBE_GAME},
                                         {{"PROBE_BAD_GROUP_AT", "2"}, {"VELMO_LOG_MODE", ""}}, cwd.path);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("check failed"), std::string::npos) << r.err;
    // This is the first of the shutdown lines; its absence shows that a failed check ends the
    // process without the orderly shutdown.
    EXPECT_EQ(r.out.find("Closing mixer."), std::string::npos) << r.out;
}

// The message of a fatal error goes to the standard error stream and, with
// the log in a file, into the file too, so that a player's log says why the
// game stopped. Under SDL's dummy video driver too: the software renderer
// stands in for the accelerated one (and the log says so once).
TEST(RunnerBinary, FatalMessageStandsInTheLogFileAsWellAsOnStandardError) {
    const struct {
        const char* name;
        std::string module;
        std::map<std::string, std::string> env;
        std::string message;
    } cases[] = {
        {"a module that cannot start", PROBE_NO_LCD_SIZE, {}, "could not find symbol: korriAppGetLcdSize"},
        {"a failed check in a service the game called", PROBE_GAME, {{"PROBE_BAD_GROUP_AT", "2"}},
         "check failed: index 9 not in 0 .. 7"},
        {"the same under the dummy video driver", PROBE_GAME,
         {{"PROBE_BAD_GROUP_AT", "2"}, {"SDL_VIDEODRIVER", "dummy"}}, "check failed: index 9 not in 0 .. 7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh directory for each case, so that the log is the one file in it and can be found
        // without knowing its name.
        test::TempDir cwd;
        auto env = c.env;
        env.emplace("VELMO_LOG_MODE", "file");
        auto r = testing_support::runProcess(std::string(WENDLE_DIST_DIR) + "/velmo", {c.module}, env, cwd.path);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, c.message + "\n");
        EXPECT_EQ(r.out, "");
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(cwd.path)) files.push_back(e.path());
        // ASSERT rather than EXPECT, because files[0] is read next and would be out of bounds for
        // an empty list.
        ASSERT_EQ(files.size(), 1u);
        const std::string log = test::readWholeFile(files[0].string());
        // The message has to be the last line of the log: nothing may be written after the reason
        // for the end.
        EXPECT_TRUE(log.ends_with(c.message + "\n")) << log;
        const size_t software = log.find("drawing with the software renderer.");
        // Compares two conditions, so it fails both when the notice is missing under the dummy
        // driver and when it turns up in the two cases that do not set a driver.
        EXPECT_EQ(software != std::string::npos, c.env.count("SDL_VIDEODRIVER") == 1) << log;
    }
}

TEST(RunnerBinary, FileModeLogsTheSameRunIntoTheLogFile) {
    test::TempDir cwd;
    // The quit comes from the reloaded module: a quit in the same pass as the
    // reset request would end the loop before the reload (the runner checks
    // for a reset only at the top of its next pass).
    auto r = testing_support::runProcess(std::string(WENDLE_DIST_DIR) + "/velmo", {"--logMode=file", PROBE_GAME},
                                         {{"PROBE_RESET_AT", "1"}, {"PROBE_QUIT_AFTER_RELOAD", "3"}}, cwd.path);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "");
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(cwd.path)) files.push_back(e.path());
    ASSERT_EQ(files.size(), 1u);
    std::string expected;
    for (const char* line : kRunLines) {
        expected += std::string(line) + "\n";
        // The reload happens once the runner is up, so its line follows SDL's. The exact
        // comparison also rules out a second "probe: first start".
        if (std::string(line) == "SDL initialized successfully") expected += "probe: reloaded\n";
    }
    EXPECT_EQ(test::readWholeFile(files[0].string()), expected);
}

}  // namespace

namespace {

void pushKey(uint32_t type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = SDL_GetWindowID(app().window);
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    // The key code alone is set; scan code and modifier state stay 0. Alt+Return therefore has to
    // be recognised from the Alt key event seen earlier, not from the modifiers in the Return
    // event.
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

// One pass's worth of the runner's input handling: hot keys at the top,
// events (with or without a step) at the end.
uint8_t pass(bool ranStep) {
    // Hot keys are looked at before new events are read, so a key pushed ahead of a pass takes
    // effect in the pass after it.
    velmo::app::checkFullscreenHotKeys(app(), block());
    velmo::app::handleEvents(app(), block(), ranStep);
    return block().videoSettings.fullscreen;
}

TEST_F(RunnerWindow, HotKeysToggleOncePerPress) {
    start();
    struct Case {
        const char* name;
        std::vector<SDL_Keycode> held;  // pressed first, in their own poll
        SDL_Keycode key;
        uint8_t toggled;
    } cases[] = {
        {"F11", {}, SDLK_F11, 1},
        {"Return2", {}, SDLK_RETURN2, 1},
        {"LeftAltReturn", {SDLK_LALT}, SDLK_RETURN, 1},
        {"RightAltReturn", {SDLK_RALT}, SDLK_RETURN, 1},
        {"ReturnAlone", {}, SDLK_RETURN, 0},
        {"ReturnThenAlt", {SDLK_RETURN}, SDLK_LALT, 0},
    };
    for (const auto& c : cases) {
        block().videoSettings.fullscreen = 0;
        for (SDL_Keycode k : c.held) pushKey(SDL_KEYDOWN, k);
        // The held keys get a pass with a step of their own, which uses up their "just pressed"
        // state. In ReturnThenAlt, Return is therefore merely held when Alt arrives, and nothing
        // toggles.
        pass(true);
        pushKey(SDL_KEYDOWN, c.key);
        pass(true);
        // The pass above read the press; this one acts on it at its top. A second toggle in a
        // later pass would show up as fullscreen going back to 0.
        EXPECT_EQ(pass(false), c.toggled) << c.name;
        // Passes without a step (a display faster than 60 Hz) keep the press
        // "just pressed"; it still toggles only once.
        EXPECT_EQ(pass(false), c.toggled) << c.name;
        EXPECT_EQ(pass(true), c.toggled) << c.name;
        EXPECT_EQ(pass(true), c.toggled) << c.name << ": held keys do not repeat the toggle";
        // An Alt left down would carry over into the next cases and make ReturnAlone toggle.
        for (SDL_Keycode k : c.held) pushKey(SDL_KEYUP, k);
        pushKey(SDL_KEYUP, c.key);
        pass(true);
    }
}

TEST_F(RunnerWindow, KeyInputFollowsTheKeyboardInEveryPassAndKeepsATapForOneFrame) {
    start();
    // A pass with a step first, so that the test begins with no press waiting for a frame.
    velmo::app::handleEvents(app(), block(), true);
    pushKey(SDL_KEYDOWN, SDLK_z);       // A
    pushKey(SDL_KEYDOWN, SDLK_RETURN);  // Start
    velmo::app::handleEvents(app(), block(), false);
    // The keys show up although no step ran: a pass without a game frame updates the register too.
    EXPECT_EQ(block().reg16(hw::reg::KEYINPUT), 0xFFFF & ~(hw::keyA | hw::keyStart));
    // Released before any game frame has run: the next frame still sees it.
    pushKey(SDL_KEYUP, SDLK_z);
    velmo::app::handleEvents(app(), block(), false);
    EXPECT_EQ(block().reg16(hw::reg::KEYINPUT), 0xFFFF & ~(hw::keyA | hw::keyStart));
    // After a pass with a game frame the release shows.
    velmo::app::handleEvents(app(), block(), true);
    EXPECT_EQ(block().reg16(hw::reg::KEYINPUT), 0xFFFF & ~hw::keyStart);
    // A key held over a frame reads as released at once.
    pushKey(SDL_KEYUP, SDLK_RETURN);
    // Start was already down during the pass with a step, so a frame has had its chance to see it
    // and the release need not be held back as it was for A.
    velmo::app::handleEvents(app(), block(), false);
    EXPECT_EQ(block().reg16(hw::reg::KEYINPUT), 0xFFFF);
}

}  // namespace
