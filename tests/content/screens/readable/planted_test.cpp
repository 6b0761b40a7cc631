// The reading check can fail: its planted screen (probe/planted_probe.cpp,
// a panel with texts, an icon with its badge, a key icon on its sign and a
// corner label, drawn by the real game module) reads cleanly, and with one
// fault of one rule planted in it the check reports that fault with the
// rule's message. A plant that passes leaves its picture, with what the
// check saw framed, in the golden-failures folder (READ_CLEANLY_SHOTS=<dir>:
// every plant's picture there).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/content/screens/readable/fixture.h"
#include "tests/content/screens/readable/probe_words.h"
#include "tests/content/screens/readable/readable.h"

namespace {

class ScreensReadCleanly : public readable::ReadingFixture {};

TEST_P(ScreensReadCleanly, PlantedFaults) {
    ASSERT_TRUE(probe_.plant) << "the probe has no planted screen";
    const auto plant = [&](int what) {
        probe_.plant(what);
        wait(3);  // drawn
    };
    plant(readable::kPlantNone);
    read("planted");

    struct Case {
        int plant;
        const char* rule;
        std::vector<std::string> message;  // the words of the rule's message
    };
    const Case cases[] = {
        {readable::kPlantTextOverText, "a text over a text", {"\"WRITTEN OVER\"", "is written over by"}},
        {readable::kPlantTextsTouch, "texts whose ink touches", {"\"HHHHHHHH\"", "touches"}},
        {readable::kPlantLinesTouch, "two lines of a text that touch", {"two lines of \"Hg Hg Hg Hg\" touch"}},
        {readable::kPlantTextUnderSprite, "a text under a sprite", {"a sprite (entry", "touches \"Planted screen\""}},
        {readable::kPlantSpritesOnOneRow, "two sprites overlapping on one row", {"covers another (entry"}},
        {readable::kPlantHiddenWhole, "a text wholly hidden under a panel",
         {"\"Under\" does not show any of its ink"}},
        {readable::kPlantOffPanel, "a text off its panel", {"\"EDGE\" leaves its panel"}},
        {readable::kPlantCut, "a text past its surface's edge", {"\"CUT\" is cut at the edge of its surface"}},
        {readable::kPlantBrokenWord, "a word broken across lines", {"breaks the word \"wonder|ful\" across lines"}},
        {readable::kPlantIconOnBorder, "a key icon on its panel's border", {"the icon of \"Z      Z\"", "sits on its panel's border"}},
        {readable::kPlantKeyIconOffScreen, "a key icon off the screen", {"a key icon (entry", "runs off the screen's right edge"}},
        {readable::kPlantCornerLabelCovered, "the corner label covered", {"the corner label is covered"}},
        {readable::kPlantArabicLeftToRight, "an Arabic word written left to right", {"is not joined"}},
        {readable::kPlantLatinRightToLeft, "an English word written right to left",
         {"\"Backwards\" is not drawn in its reading order: the screen reads \"sdrawkcaB\""}},
        {readable::kPlantArabicUnjoinedLeftToRight, "Arabic words whose letters join none written left to right",
         {"is not drawn in its reading order: the screen reads", "from the right (laid down left to right)"}},
        {readable::kPlantNumberTurned, "an Arabic line's number turned with it for a left-to-right writer",
         {"is not drawn in its reading order: the screen reads",
          "12\" from the right (laid down left to right, turned first)"}},
        {readable::kPlantInkHidden, "a text half hidden by a window",
         {"\"Half hidden\" does not show", "pixels of its ink (cut off or covered)"}},
        {readable::kPlantSignOffScreen, "a key icon's sign off the screen",
         {"the sign of a key icon (entry", "runs off the screen's left edge"}},
        {readable::kPlantCornerLabelOffScreen, "the corner label off the screen",
         {"the corner label (entry", "runs off the screen's right edge"}},
    };
    for (const Case& c : cases) {
        plant(c.plant);
        const readable::Frame frame = readable::capture(*session_, probe_);
        const std::vector<readable::Fault> faults = readable::inspect(frame);
        bool reported = false;
        std::string all;
        for (const readable::Fault& f : faults) {
            bool every = true;
            for (const std::string& word : c.message) every &= f.message.find(word) != std::string::npos;
            reported |= every;
            all += "\n  " + f.message;
        }
        const std::string file = "plant-" + std::to_string(c.plant) + ".png";
        if (const char* shots = std::getenv("READ_CLEANLY_SHOTS"))
            readable::writeReport((std::filesystem::path(shots) / file).string(), frame, faults);
        if (reported) continue;
        std::filesystem::create_directories(dir_);
        const std::filesystem::path png = dir_ / file;
        readable::writeReport(png.string(), frame, faults);
        ADD_FAILURE() << c.rule << " (plant " << c.plant << ") is not reported as \"" << c.message.front()
                      << "...\"; the check said:" << (all.empty() ? std::string(" nothing") : all) << "\n  picture "
                      << png.string();
    }
}

// A line the check cannot read back is told with why: here a text whose
// second word is in the other font.
TEST_P(ScreensReadCleanly, PlantedUnreadLine) {
    ASSERT_TRUE(probe_.plant) << "the probe has no planted screen";
    probe_.plant(readable::kPlantUnreadable);
    wait(3);
    const readable::Frame frame = readable::capture(*session_, probe_);
    std::vector<readable::Unread> unread;
    readable::inspect(frame, {}, &unread);
    std::string all;
    bool told = false;
    for (const readable::Unread& u : unread) {
        told |= u.text == "\"Two fonts\"" && u.reason.find("not all of the dialogue font") != std::string::npos;
        all += "\n  line " + std::to_string(u.line + 1) + " of " + u.text + ": " + u.reason;
    }
    EXPECT_TRUE(told) << "the unreadable line is not told as not read back; the check told:"
                      << (all.empty() ? std::string(" nothing") : all);
    read("planted-unreadable");  // (the fixture's count of lines not read back holds it too)
}

INSTANTIATE_TEST_SUITE_P(, ScreensReadCleanly, testing::Values(0), readable::languageName);

}  // namespace
