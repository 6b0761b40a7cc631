// The language select in-process: its rows, moving between them, confirming
// (options written before the fade, then the title), and what it ignores.
#include <gtest/gtest.h>

#include <string>

#include "drune/systems/fader.h"
#include "drune/systems/transition.h"
#include "drune/translations/translations.h"
#include "scenes/langselect.h"
#include "title_fixture.h"

namespace {

using namespace title_test;
namespace ls = scenes::langselect;

class LangSelect : public TitleTest {
protected:
    // A first start whose storefront language the game does not know.
    void bootLangSelect() {
        host.storefrontLanguage = "";
        wendle::boot();
        step();
        ASSERT_EQ(drune::scenes::currentScene, &ls::LangSelect);
    }
    void waitFadeIn() {
        for (int i = 0; i < 40 && drune::systems::transition::transitionSys; ++i) step();
    }
    int64_t row() { return ls::vars->selected; }
};

TEST_F(LangSelect, RowsInMenuOrderEachInItsOwnLanguage) {
    const uint8_t order[8] = {0, 1, 7, 2, 5, 3, 4, 6};
    for (int i = 0; i < ls::kRowCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(ls::rowText(i), drune::translations::getText(txtOptLangName, order[i]));
        EXPECT_GT(ls::rowWidth(i), 0);
        EXPECT_LE(ls::rowWidth(i), 234) << "inside the text margins";
    }
    EXPECT_STREQ(ls::rowText(0), "ENGLISH");
}

TEST_F(LangSelect, UpAndDownStopAtTheEndsWithoutASound) {
    bootLangSelect();
    waitFadeIn();
    uint64_t before = soundsStarted();
    press(kUp);
    EXPECT_EQ(row(), 0);
    EXPECT_EQ(soundsStarted(), before);
    for (int i = 1; i < 8; ++i) {
        press(kDown);
        EXPECT_EQ(row(), i);
        EXPECT_EQ(lastSound(), 47);
    }
    before = soundsStarted();
    press(kDown);
    EXPECT_EQ(row(), 7);
    EXPECT_EQ(soundsStarted(), before);
    // The cursor stands 12 pixels left of the row's text on the screen.
    step();
    const OBJ_ATTR& c = ls::vars->cursor;
    EXPECT_EQ(static_cast<int16_t>(c.attr1 >> 16), 148 - ls::rowWidth(7) / 2);
    EXPECT_EQ(static_cast<int16_t>(c.attr0 >> 16), 16 * 7 + 24);
}

TEST_F(LangSelect, ConfirmingDuringTheOpeningFadeDoesNothing) {
    bootLangSelect();
    ASSERT_NE(drune::systems::transition::transitionSys, nullptr);
    press(kConfirm);
    EXPECT_TRUE(ls::vars->inputEnabled);
    EXPECT_EQ(getLanguage(), 0);
}

TEST_F(LangSelect, ConfirmStoresTheLanguageThenFadesToTheTitle) {
    struct Case {
        int32_t key;
        int downs;
        uint8_t language;
    };
    const Case cases[] = {{kConfirm, 2, 7}, {kPause, 5, 3}, {kConfirm, 7, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        restartModules();
        host.files.clear();
        bootLangSelect();
        waitFadeIn();
        for (int i = 0; i < c.downs; ++i) press(c.key == kPause ? kDown : kDown);
        const size_t writes = host.writes.size();
        step({c.key});
        EXPECT_EQ(getLanguage(), c.language);
        EXPECT_GT(host.writes.size(), writes) << "options written before the fade";
        EXPECT_EQ(lastSound(), 168);
        EXPECT_FALSE(ls::vars->inputEnabled);
        EXPECT_EQ(drune::scenes::currentScene, &ls::LangSelect);
        for (int i = 0; i < 40 && drune::scenes::currentScene == &ls::LangSelect; ++i) step();
        EXPECT_EQ(drune::scenes::currentScene, &scenes::newtitle::NewTitle);
        EXPECT_EQ(ls::vars, nullptr);
    }
}

// A choice the save folder does not take is said under the rows, in the
// language chosen, and the select stays; up and down do nothing then, and
// the next confirm goes on to the title with the language chosen.
TEST_F(LangSelect, AChoiceThatIsNotSavedIsSaidThenTheNextConfirmGoesOn) {
    bootLangSelect();
    waitFadeIn();
    host.failWrite.insert("options.ini");
    for (int i = 0; i < 5; ++i) press(kDown);  // Japanese
    press(kConfirm);
    EXPECT_EQ(getLanguage(), 3);
    EXPECT_TRUE(ls::vars->notSaved);
    EXPECT_TRUE(ls::vars->inputEnabled);
    press(kUp);
    EXPECT_EQ(row(), 5) << "the choice stands";
    steps(40);
    EXPECT_EQ(drune::scenes::currentScene, &ls::LangSelect) << "until the next confirm";
    const size_t writes = host.writes.size();
    press(kConfirm);
    EXPECT_EQ(host.writes.size(), writes) << "not tried again";
    for (int i = 0; i < 40 && drune::scenes::currentScene == &ls::LangSelect; ++i) step();
    EXPECT_EQ(drune::scenes::currentScene, &scenes::newtitle::NewTitle);
    EXPECT_EQ(getLanguage(), 3);
}

// The keyboard's Return confirms whatever the bindings say.
TEST_F(LangSelect, ReturnKeyConfirms) {
    bootLangSelect();
    waitFadeIn();
    press(kDown);
    step({13});
    EXPECT_EQ(getLanguage(), 1);
}

}  // namespace
