// The handheld's settings on a save folder that takes no writes, as the
// player meets them in a small level: an option changed says, a quiet second
// later, that the settings were not saved, on a line under the rows; so do
// the controls as they close on a change; a change the menu closes on is
// told by a toast over the level. The options file stays as it was.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_folder.h"
#include "read_only_folder.h"
#include "temp_files.h"
#include "tests/harness/golden.h"
#include "tests/harness/harness.h"

namespace {

const struct {
    int language;
    const char* code;
} kRuns[] = {{0, "en"}, {6, "ar"}};

TEST(SettingsRefusedStoryboard, TheSettingsSayTheyWereNotSaved) {
    for (const auto& r : kRuns) {
        SCOPED_TRACE(r.code);
        test::GameFolder folder(WENDLE_DIST_DIR);
        folder.writeSavedOptions(1, 100, r.language);
        const std::string options = test::readWholeFile("saves/default/options.ini");
        harness::Session session(PROBE_MODULE);
        session.useRunnerInput();
        const auto run = [&](int frames) { session.run(frames); };
        const auto press = [&](int32_t key) {
            session.key(key, true);
            run(2);
            session.key(key, false);
            run(1);
        };
        const auto shot = [&](const std::string& name) {
            const auto result = harness::compareWithGolden(
                session.picture(), std::string(GOLDEN_DIR) + "/" + name + "_" + r.code + ".png", GOLDEN_FAILURE_DIR,
                name + "_" + r.code);
            EXPECT_TRUE(result.ok) << name << ": " << result.message;
        };
        run(90);  // the level has faded in
        test::ReadOnlyFolder readOnly;
        press(SDLK_ESCAPE);  // the handheld menu, on its settings
        run(60);
        press(SDLK_DOWN);
        press(SDLK_LEFT);  // the flashing
        run(80);           // past the quiet second
        shot("settings_not_saved");
        press(SDLK_DOWN);
        press(SDLK_DOWN);
        press(SDLK_z);  // CONTROLS
        run(57);
        press(SDLK_RIGHT);  // the rumble switched
        press(SDLK_x);
        run(60);
        shot("settings_controls_not_saved");
        press(SDLK_UP);
        press(SDLK_UP);
        press(SDLK_LEFT);    // the flashing again,
        press(SDLK_RETURN);  // and the menu closed at once
        run(60);
        shot("settings_not_saved_toast");
        EXPECT_EQ(test::readWholeFile("saves/default/options.ini"), options);
    }
}

}  // namespace
