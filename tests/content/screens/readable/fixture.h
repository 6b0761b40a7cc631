// What the reading check's tests share: the real game module in a session,
// its line-by-line frames followed, the probe bound, one language per test
// (the tests run once per language), and read(), which takes the screen
// apart (readable.h) and keeps every fault a line of the test's message.
//
// READ_CLEANLY_PICTURES=n writes the pictures of the first n screens at
// fault (16 by default), with the faults framed, to the golden-failures
// folder; READ_CLEANLY_SHOTS=<folder> every screen read.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game_folder.h"
#include "tests/content/screens/readable/probe_words.h"
#include "tests/content/screens/readable/readable.h"
#include "tests/harness/harness.h"

namespace readable {

inline constexpr const char* kLanguages[8] = {"en", "fr", "es", "ja", "zh", "pt", "ar", "de"};
// Each language's bit in an allowance's languages, by its code.
inline constexpr unsigned kEn = languageBit(0), kFr = languageBit(1), kEs = languageBit(2), kJa = languageBit(3),
                          kZh = languageBit(4), kPt = languageBit(5), kAr = languageBit(6), kDe = languageBit(7);

class ReadingFixture : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        // This test's pictures, afresh: read-cleanly/<test>-<language>/.
        std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name)
            if (c == '/') c = '-';
        dir_ = std::filesystem::path(GOLDEN_FAILURE_DIR) / "read-cleanly" / name;
        std::filesystem::remove_all(dir_);
        folder_.writeSavedOptions(0);
        session_ = std::make_unique<harness::Session>(PROBE_MODULE);
        session_->useRunnerInput();
        follow();
        ASSERT_TRUE(probe_.bind(PROBE_MODULE)) << "the probe's functions are missing";
        session_->run(30);
    }
    void TearDown() override {
        // What the allowances given in the run excused, by name, and where.
        // One for the run's language that excused nothing on a screen it
        // names (or, naming none, on all it was given to) is a fault: it
        // names a fault that is not there.
        int excused = 0;
        std::string byName;
        for (const auto& [key, use] : uses_) {
            excused += use.all.excused;
            std::string where;
            int listed = 0;
            for (const std::string& s : use.where)
                if (++listed <= kWhereListed) where += (listed > 1 ? ", " : "") + s;
            if (listed > kWhereListed) where += " and " + std::to_string(listed - kWhereListed) + " more";
            byName += "\n  " + std::to_string(use.all.excused) + ": " + use.reason +
                      (use.all.excused ? " (on " + where + ")" : std::string());
        }
        for (const std::string& idle : excusedNothing()) faults_.push_back(idle);
        std::printf("%d texts judged on %d screens, %d faults excused by %zu allowances%s\n", judged_, screens_, excused,
                    uses_.size(), byName.c_str());
        std::string all;
        for (const std::string& f : faults_) all += "\n  " + f;
        EXPECT_GT(screens_, 0) << "no screen was read";
        EXPECT_TRUE(faults_.empty()) << faults_.size() << " faults on " << screens_ << " screens:" << all;
        // The lines the screens' allowances let go unread, screen by
        // screen, each with why and in whose name (one not named is a fault).
        std::string lines;
        for (const std::string& u : unread_) lines += "\n  " + u;
        std::printf("%zu lines not read back on %d screens, each named%s\n", unread_.size(), screens_, lines.c_str());
    }

    int language() const { return GetParam() % 8; }

    // The allowances given in the run so far (for its language) that
    // excused nothing, each told: one that names its screens, on each of
    // them it was given to; one for every screen, on all of them together.
    std::vector<std::string> excusedNothing() const {
        std::vector<std::string> told;
        const auto idle = [&](const Use& use, const Given& given, const std::string& on) {
            if (!given.excused)
                told.push_back("the allowance \"" + use.reason + "\" excused nothing in " + kLanguages[language()] + on +
                               ": read with it on " + std::to_string(given.screens) + " screens (" + given.first +
                               (given.screens > 1 ? ", ..." : "") + "), none of them showed its fault");
        };
        for (const auto& [key, use] : uses_) {
            if (use.byScreen.empty()) idle(use, use.all, "");
            for (const auto& [screen, given] : use.byScreen) idle(use, given, " on \"" + screen + "\"");
        }
        return told;
    }
    // Keeps what the allowances given to a screen (named without the
    // language) excused there, for the run's end.
    void noteExcused(const std::string& id, const std::vector<Allowance>& given, const Excused& excused) {
        for (size_t i = 0; i < given.size(); ++i) {
            Use& use = uses_[useKey(given[i])];
            use.reason = given[i].reason;
            const int n = i < excused.size() ? static_cast<int>(excused[i].size()) : 0;
            use.all.add(id, n);
            if (n) use.where.insert(id);
            for (const std::string& s : given[i].screens)
                if (id.find(s) != std::string::npos) use.byScreen[s].add(id, n);
        }
    }
    void wait(int frames) { session_->run(frames); }
    bool until(const std::function<bool()>& condition, int limit = 600) {
        for (int n = 0; n < limit && !condition(); ++n) wait(1);
        return condition();
    }
    // A key of the runner's keyboard pressed for a frame, then let go for
    // `after` frames, at least one (the game reads the keyboard as a
    // player's: a key let go and pressed in the same frame is still held).
    void press(int32_t key, int after = 1) {
        session_->key(key, true);
        wait(1);
        session_->key(key, false);
        wait(std::max(after, 1));
    }

    // Reads the screen as it stands, named screenPrefix_, the language and
    // `what`, with the texts it means to show: every fault a line of the
    // test's message.
    void read(const std::string& what, const std::vector<Allowance>& allowances = {},
              const std::vector<Meant>& meant = {}) {
        ++screens_;
        const std::string screen = screenPrefix_ + kLanguages[language()] + "-" + what;
        lastFrame_ = capture(*session_, probe_);
        const Frame& frame = lastFrame_;
        std::vector<Unread> unread;
        // The allowances for the run's language and this screen (the screen
        // named without the language).
        const std::string id = screenPrefix_ + what;
        std::vector<Allowance> given;
        for (const Allowance& a : allowances)
            if (a.forLanguage(language()) && a.forScreen(id)) given.push_back(a);
        Excused excused;
        std::vector<Fault> found = inspect(frame, given, &unread, meant, &excused);
        judged_ += static_cast<int>(frame.texts.size());
        noteExcused(id, given, excused);
        for (const Unread& u : unread)
            if (!u.named.empty())
                unread_.push_back(screen + ": line " + std::to_string(u.line + 1) + " of " + u.text + ": " + u.reason +
                                  " (" + u.named + ")");
        if (const char* shots = std::getenv("READ_CLEANLY_SHOTS")) {
            std::filesystem::create_directories(shots);
            writeReport((std::filesystem::path(shots) / (screen + ".png")).string(), frame, found);
        }
        if (found.empty()) return;
        for (const Fault& f : found) faults_.push_back(screen + ": " + f.message);
        // The pictures of the first few screens at fault (the rest say the
        // same).
        const char* wanted = std::getenv("READ_CLEANLY_PICTURES");
        if (++pictures_ > (wanted ? std::atoi(wanted) : kPictures)) return;
        std::filesystem::create_directories(dir_);
        const std::filesystem::path png = dir_ / (screen + ".png");
        writeReport(png.string(), frame, found);
        faults_.push_back(screen + ": picture " + png.string());
    }

    // The screen as it stands, read with no allowance, with a fault planted
    // in it: one of its faults holds all of `words` (the rule's message),
    // else a failure that names `what`, with what the check said and the
    // picture (`file`; READ_CLEANLY_SHOTS=<folder> keeps it there either
    // way).
    void expectTold(const std::string& what, const std::vector<std::string>& words, const std::string& file) {
        ++screens_;
        const Frame frame = capture(*session_, probe_);
        const std::vector<Fault> faults = inspect(frame);
        bool told = false;
        std::string all;
        for (const Fault& f : faults) {
            bool every = true;
            for (const std::string& word : words) every &= f.message.find(word) != std::string::npos;
            told |= every;
            all += "\n  " + f.message;
        }
        if (const char* shots = std::getenv("READ_CLEANLY_SHOTS"))
            writeReport((std::filesystem::path(shots) / file).string(), frame, faults);
        if (told) return;
        std::filesystem::create_directories(dir_);
        writeReport((dir_ / file).string(), frame, faults);
        ADD_FAILURE() << what << " is not reported as \"" << words.front()
                      << "...\"; the check said:" << (all.empty() ? std::string(" nothing") : all) << "\n  picture "
                      << (dir_ / file).string();
    }

    // What the probe puts up over the level, come in and waiting; false
    // (a failure) when it does not come in.
    bool popUp(int what, int a, int b) {
        probe_.show(what, a, b);
        const bool in = until([&] { return probe_.word(wOverlaySettled) == 1; });
        EXPECT_TRUE(in) << "popup " << what << " (" << a << ", " << b << ") did not come in: " << shot("stuck");
        wait(10);  // buttons and cursors come in after it
        return in;
    }
    // The popup sent away as a player does (cancel, else confirm), and the
    // level playing again.
    void dismiss() {
        const auto gone = [&] { return probe_.word(wOverlaySettled) == 0 && probe_.word(wLevel) == 1; };
        for (int i = 0; i < 8 && !gone(); ++i) {
            press(i % 2 ? SDLK_z : SDLK_x, 0);
            until(gone, 90);
        }
        ASSERT_TRUE(gone()) << "the popup did not go: " << shot("stuck");
    }

    // The screen as it stands, for a step that did not get where it went.
    std::string shot(const std::string& name) {
        std::filesystem::create_directories(dir_);
        const std::filesystem::path png = dir_ / (name + "-" + std::to_string(session_->framesRun()) + ".png");
        harness::writePng(png.string(), session_->picture());
        return "the screen is in " + png.string();
    }

    std::string screenPrefix_;  // before the language in a screen's name

    Frame lastFrame_;  // the screen read last
    std::filesystem::path dir_;
    test::GameFolder folder_{WENDLE_DIST_DIR};
    std::unique_ptr<harness::Session> session_;
    Probe probe_;
    std::vector<std::string> faults_;
    // The lines the screens' allowances let go unread (each with its screen,
    // why and the allowance's reason).
    std::vector<std::string> unread_;
    int screens_ = 0;
    int judged_ = 0;  // texts read on the screens
    // Each allowance given in the run (by what it names: its kind, element,
    // languages, screens and reason): what it excused, all screens
    // together and on each of the screens it names, and on which screens.
    struct Given {
        int screens = 0;    // read with it
        int excused = 0;    // faults it let pass there
        std::string first;  // the first screen it was given to
        void add(const std::string& id, int n) {
            if (!screens++) first = id;
            excused += n;
        }
    };
    struct Use {
        std::string reason;
        Given all;
        std::map<std::string, Given> byScreen;  // by each screen it names (none: it names none)
        std::set<std::string> where;
    };
    static std::string useKey(const Allowance& a) {
        std::string key = std::to_string(a.kind) + "/" + std::to_string(a.element) + "/" + std::to_string(a.over) +
                          "/" + std::to_string(a.languages) + "/";
        for (const std::string& s : a.screens) key += s + ",";
        return key + "/" + a.reason;
    }
    static constexpr int kWhereListed = 6;
    std::map<std::string, Use> uses_;
    int pictures_ = 0;
    static constexpr int kPictures = 16;
};

// A screen's allowances with more of them.
inline std::vector<Allowance> operator+(std::vector<Allowance> a, const std::vector<Allowance>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The missions list's badges, on the title's two-player tab as in the popup
// over a level: each mission's pawstar badge is built of two halves that
// overlap, its star stands on it, the cursor over the selected one.
inline const std::vector<Allowance> kMissionBadges = {
    {Allowance::spriteOverSprite, eMissionBadges,
     "a mission's badge: its halves overlap, its star and the cursor stand on it", 0, eMissionBadges}};

// The stat box's key hint (the handheld menu's, the title's controls page's)
// stands on its icon's lower right corner and a row below it.
inline const Allowance kStatboxHint = {Allowance::spriteOverSprite, eKeyIcons,
                                       "the stat box's key hint stands on its icon's corner", 0, eStatboxIcon};

// The tests' names: the language's code.
inline std::string languageName(const testing::TestParamInfo<int>& p) { return kLanguages[p.param]; }

}  // namespace readable
