// No sprite of the level stands over a popup: each popup shown over the
// station's level with a sprite of the level planted where its header opens
// (the fruit of the home tree's crown), read as a player reads it. Ink of
// the popup's texts that the sprite covers, or a sprite touching their ink,
// is a fault (readable.h). The sprite is planted two ways: as a level pickup
// (an actor, drawn before the overlay) and as a figure of the engine's
// sprite list (drawn after it). Read in English, Japanese and Arabic.
#include <SDL.h>
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/content/screens/readable/fixture.h"
#include "tests/content/screens/readable/screen.h"

namespace {

using readable::Allowance;

class PopupsInFront : public readable::ReadingFixture {
protected:
    void SetUp() override {
        ReadingFixture::SetUp();
        if (HasFatalFailure()) return;
        void* h = dlopen(PROBE_MODULE, RTLD_NOW | RTLD_NOLOAD);
        ASSERT_NE(h, nullptr);
        plant_ = reinterpret_cast<int32_t (*)(int32_t, int32_t, int32_t)>(dlsym(h, "readablePlantSprite"));
        unplant_ = reinterpret_cast<void (*)()>(dlsym(h, "readableUnplantSprites"));
        dlclose(h);
        ASSERT_TRUE(plant_ && unplant_) << "the probe plants no sprites";
    }

    int word(readable::Word w) { return probe_.word(w); }

    // The station's level from its save point, in the test's language.
    void start() {
        screenPrefix_ = "station-";
        ASSERT_TRUE(probe_.story("Ech TrainStation"));
        probe_.language(language());
        ASSERT_TRUE(until([&] { return word(readable::wLevel) == 1; }, 1200)) << shot("stuck");
        wait(30);
    }
    // Where the popup's header opens on the screen: the start of its
    // topmost text's first line (from the right in Arabic), past the first
    // `above` texts (a banner above the popup).
    bool header(int above, int& x, int& y) {
        const readable::Frame frame = readable::capture(*session_, probe_);
        const std::vector<Allowance> none;
        const std::vector<readable::Meant> nothingMeant;
        readable::Screen screen{frame, none, nothingMeant};
        std::vector<readable::Fault> faults;
        if (!readable::takeApart(screen, faults)) return false;
        std::vector<int> shown;
        for (int t = 0; t < screen.texts; ++t)
            if (screen.onScreen(t)) shown.push_back(t);
        std::stable_sort(shown.begin(), shown.end(),
                         [&](int a, int b) { return screen.textBox[a].y0 < screen.textBox[b].y0; });
        if (static_cast<int>(shown.size()) <= above) return false;
        const int best = shown[static_cast<size_t>(above)];
        const readable::Box line = screen.lineBox.count({best, 0}) ? screen.lineBox.at({best, 0}) : screen.textBox[best];
        x = language() == readable::kArabic ? line.x1 - 16 : line.x0;
        y = line.y0;
        return true;
    }

    int32_t (*plant_)(int32_t, int32_t, int32_t) = nullptr;
    void (*unplant_)() = nullptr;
};

TEST_P(PopupsInFront, NoLevelSpriteCoversAPopup) {
    const std::vector<Allowance> banner = {
        {Allowance::textOffPanel, readable::eRainbowBanner, "the rainbow banner floats over the level above the card"}};
    const std::vector<Allowance> help = {
        {Allowance::spriteOverSprite, readable::eKeyIcons, "a held key stands over the lower edge of its HOLD tag", 0,
         readable::eHoldTag}};
    const struct Popup {
        const char* name;
        int show, a, b;
        std::vector<Allowance> allowances;
        int above = 0;  // texts above the header (the new friend's banner)
    } popups[] = {
        {"item-jacket", readable::showItem, 33, 0, {}},
        {"item-fruit", readable::showItem, 60, 0, {}},
        {"friend-jeeko", readable::showFriend, 2, 1, banner, 1},
        {"friend-teeko", readable::showFriend, 3, 1, banner, 1},
        {"new-app-tasks", readable::showNewApp, 3, 0, {}},
        {"help", readable::showHelp, 0, 0, help},
        {"scorecard", readable::showScorecard, 1, 0, {}},
        {"palette", readable::showPalettePicker, 0, 0, {}},
        {"controls", readable::showControls, 0, 0, {}},
    };
    const struct {
        const char* name;
        int way;
    } planted[] = {{"pickup", 0}, {"figure", 1}};

    for (const Popup& p : popups) {
        // Each popup in the level afresh: no text of another stays in the
        // surfaces it shares.
        start();
        if (HasFatalFailure()) return;
        if (!popUp(p.show, p.a, p.b)) continue;
        int x = 0, y = 0;
        const bool found = header(p.above, x, y);
        EXPECT_TRUE(found) << p.name << ": no header on screen: " << shot("no-header");
        dismiss();
        if (!found) continue;
        for (const auto& s : planted) {
            ASSERT_EQ(plant_(s.way, x, y), 1) << "no " << s.name << " planted";
            wait(2);
            if (popUp(p.show, p.a, p.b)) {
                read(std::string(p.name) + "-over-a-" + s.name, p.allowances);
                dismiss();
            }
            unplant_();
            wait(2);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, PopupsInFront, testing::Values(0, 3, 6), readable::languageName);

}  // namespace
