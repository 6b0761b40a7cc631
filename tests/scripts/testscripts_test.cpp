// The box's test line: the same 37 bytes in every language, the right-to-
// left one too, said by the hero without a lock of the script's own.
#include <gtest/gtest.h>

#include <cstring>

#include "drune/translations/translations.h"
#include "story_test.h"
#include "utils.h"

namespace {

class TestScripts : public test::StoryTest {};

TEST_F(TestScripts, BreezySaysTheSameLineInEveryLanguage) {
    enterLevelPoint(341);
    ASSERT_EQ(std::strlen(kDialogueTestLine), 37u);
    EXPECT_EQ(std::strncmp(kDialogueTestLine, "Hello there!\n", 13), 0);
    for (uint8_t language = 0; language < kLanguageCount; ++language) {
        SCOPED_TRACE(int{language});
        said.clear();
        savedata::opts.language = language;
        start("runBreezy");
        EXPECT_EQ(said, (std::vector<Line>{{1, -1, kDialogueTestLine}}));
        EXPECT_EQ(inputLock(), 1);  // the line's own
        ASSERT_GE(framesUntil([] { return !revealing() && systems::overlay::dialogue::state.isShown; }), 0);
        EXPECT_STREQ(utils::commonTextBuffer, kDialogueTestLine);
        confirmLines();
        frames(30);
        EXPECT_EQ(inputLock(), 0);
    }
}

}  // namespace
