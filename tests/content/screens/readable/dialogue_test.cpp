// Every line the characters say reads cleanly in the dialogue box, in every
// language: each line said as the string check says it (a sample value
// where it takes one), in the real game module's box over the string
// check's plain backdrop with everything the box draws over it (the
// speaker's portrait, the icon of each key a line names, the advance key's
// icon), shown whole at once as a player's skip shows it,
// and read once by the reading check's rules (readable.h): its reading
// order and direction (the Arabic lines whose letters join none by the way
// the ledger says they went down), its joins, its fit in the box (nothing
// cut at the box's edges or under them), nothing over anything (no icon
// over a letter, the box's border or another row), no word broken across
// rows. The lines are split over the tests by language and
// part, so that they run side by side.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/content/screens/readable/fixture.h"
#include "tests/content/screens/readable/probe_words.h"
#include "tests/content/screens/readable/readable.h"
#include "tests/content/screens/readable/screen.h"
#include "tests/content/screens/readable/scripts.h"

namespace {

// The parts each language's lines are read in.
constexpr int kParts = 2;

class ScreensReadDialogue : public readable::ReadingFixture {
protected:
    int part() const { return GetParam() / 8; }
    int word(readable::Word w) { return probe_.word(w); }

    // The lines [first, last) said one after another: each read as it
    // stands whole in the box, then taken on with the advance key.
    void readLines(int first, int last) {
        ASSERT_EQ(probe_.dialogue(readable::kDialogueSay, first, last - first), 1) << "the probe did not say the lines";
        for (int place = first; place < last; ++place) {
            if (!until([&] { return word(readable::wDialogueLine) >= 0; }, 300)) {
                ADD_FAILURE() << "line " << place << " did not stand whole in the box: " << shot("stuck");
                return;
            }
            const int id = word(readable::wDialogueLine);
            read("line-" + std::to_string(id));
            for (const readable::TextRecord& t : lastFrame_.texts)
                for (const std::u32string& row : readable::linesOf(t.text))
                    if (t.font == readable::kDialogueFont && readable::arabicUnjoined(row))
                        unjoined_ += "\n  " + std::to_string(id) + " " + readable::quote(t.text);
            press(SDLK_z, 0);
            until([&] { return word(readable::wDialogueLine) != id; }, 60);
        }
        // (Read like any other, by their order: their joins cannot tell
        // which way they went down.)
        if (!unjoined_.empty()) std::printf("lines with a row whose Arabic letters join none:%s\n", unjoined_.c_str());
    }

    std::string unjoined_;  // the lines read with a row whose Arabic letters join none
};

TEST_P(ScreensReadDialogue, Lines) {
    ASSERT_TRUE(probe_.dialogue) << "the probe has no dialogue lines";
    probe_.language(language());
    const int lines = word(readable::wDialogueLines);
    ASSERT_GT(lines, 0);
    readLines(lines * part() / kParts, lines * (part() + 1) / kParts);
}

// The check fails on a line of the box with a fault planted in it, in
// Arabic: the line whose letters join none ("Ah..."), laid down left to
// right where the box lays it right to left (its joins cannot tell, its
// order does); the row of a line with a number turned whole for a
// left-to-right writer, the number's digits too; a line whose rows do not
// fit the box; a key's icon moved onto a letter; the advance key's icon
// standing in a long row.
class ScreensReadDialoguePlanted : public ScreensReadDialogue {};

TEST_P(ScreensReadDialoguePlanted, Lines) {
    ASSERT_TRUE(probe_.dialogue) << "the probe has no dialogue lines";
    probe_.language(language());
    struct Case {
        int plant;
        const char* fault;
        std::vector<std::string> message;  // the words of the rule's message
    };
    const Case cases[] = {
        {readable::kDialogueLeftToRight, "a line whose letters join none laid down left to right",
         {"is not drawn in its reading order: the screen reads", "from the right (laid down left to right)"}},
        {readable::kDialogueNumberTurned, "a number turned with its row for a left-to-right writer",
         {"is not drawn in its reading order: the screen reads", "01", "(laid down left to right, turned first)"}},
        {readable::kDialogueCut, "a line too long for the box", {"is cut at the edge of its surface"}},
        {readable::kDialogueIconOverLetter, "a key's icon over the letter before its room",
         {"does not show", "pixels of its ink (cut off or covered)"}},
        {readable::kDialogueAdvanceOverRow, "the advance key's icon over the end of a long row",
         {"does not show", "pixels of its ink (cut off or covered)"}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(probe_.dialogue(readable::kDialoguePlant, c.plant, 0), 1) << "the probe did not plant " << c.plant;
        if (!until([&] { return word(readable::wDialogueLine) >= 0; }, 300)) {
            ADD_FAILURE() << c.fault << ": the line did not stand in the box: " << shot("stuck");
            continue;
        }
        wait(2);  // (the icons drawn where the plant put them)
        expectTold(c.fault, c.message, "dialogue-plant-" + std::to_string(c.plant) + ".png");
    }
}

INSTANTIATE_TEST_SUITE_P(, ScreensReadDialoguePlanted, testing::Values(6), readable::languageName);

// The test's name: the language's code and the part.
std::string partName(const testing::TestParamInfo<int>& p) {
    return std::string(readable::kLanguages[p.param % 8]) + "_" + std::to_string(p.param / 8 + 1) + "of" +
           std::to_string(kParts);
}

INSTANTIATE_TEST_SUITE_P(, ScreensReadDialogue, testing::Range(0, 8 * kParts), partName);

}  // namespace
