// The reading check can fail: its planted screen (probe/planted_probe.cpp,
// a panel with texts, an icon with its badge, a key icon on its sign and a
// corner label, drawn by the real game module) reads cleanly, and with one
// fault of one rule planted in it the check reports that fault with the
// rule's message. A plant that passes leaves its picture, with what the
// check saw framed, in the golden-failures folder (READ_CLEANLY_SHOTS=<dir>:
// every plant's picture there).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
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

    // An allowance for a fault the screen does not have: told once the run
    // is over when it is for the run's language and the screen it names was
    // read, not when it is for another language or another screen. One that
    // names two screens is told for the one where it excused nothing, though
    // it excused a fault on the other (the allowances' screen: its text
    // "FREE" off its panel).
    {
        using readable::Allowance;
        const unsigned here = readable::languageBit(language()), elsewhere = readable::languageBit(language() + 1);
        const Allowance twoScreens = {Allowance::textOffPanel, readable::ePlantedAllowed,
                                      "planted: off its panel on one of its two screens", 0, -1, here,
                                      {"planted-clean", "planted-allowed"}};
        read("planted-clean",
             {{Allowance::textOffPanel, readable::ePlantedAllowed, "planted: nothing off its panel here", 0, -1, here,
               {"planted-clean"}},
              {Allowance::textOffPanel, readable::ePlantedAllowed, "planted: for another language", 0, -1, elsewhere},
              {Allowance::textOffPanel, readable::ePlantedAllowed, "planted: for another screen", 0, -1, here,
               {"planted-elsewhere"}},
              twoScreens});
        plant(readable::kPlantAllowances);
        readable::Excused excused;
        readable::inspect(readable::capture(*session_, probe_), {twoScreens}, nullptr, {}, &excused);
        ASSERT_EQ(excused.size(), 1u);
        EXPECT_EQ(excused[0].size(), 1u) << "\"FREE\" off its panel on the allowances' screen, excused";
        noteExcused("planted-allowed", {twoScreens}, excused);
        const std::vector<std::string> told = excusedNothing();
        std::string all;
        for (const std::string& t : told) all += "\n  " + t;
        const std::string in = std::string(" excused nothing in ") + readable::kLanguages[language()];
        const std::string idle[] = {
            "the allowance \"planted: nothing off its panel here\"" + in +
                " on \"planted-clean\": read with it on 1 screens (planted-clean)",
            "the allowance \"planted: off its panel on one of its two screens\"" + in +
                " on \"planted-clean\": read with it on 1 screens (planted-clean)"};
        EXPECT_EQ(told.size(), std::size(idle)) << "told:" << all;
        for (const std::string& i : idle)
            EXPECT_TRUE(std::any_of(told.begin(), told.end(), [&](const std::string& t) { return t.find(i) == 0; }))
                << "an allowance that excused nothing on its screen is not told as \"" << i << "...\"; told:" << all;
        uses_.clear();  // (told here, not at the run's end)
    }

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
        {readable::kPlantUnreadable, "a line the check cannot read back, named by no allowance",
         {"line 1 of \"Two fonts\" is not read back: its glyphs are not all of the dialogue font"}},
        {readable::kPlantLacking, "a character its font has no glyph for",
         {"\"Lacks\" is drawn without the characters its font has no glyph for: \"\U0001F600\""}},
    };
    for (const Case& c : cases) {
        plant(c.plant);
        expectTold(std::string(c.rule) + " (plant " + std::to_string(c.plant) + ")", c.message,
                   "plant-" + std::to_string(c.plant) + ".png");
    }

    // No fault: the panel drawn again over a text, and a text written on it
    // in the same frame where the old one's ink matches the panel. Read as
    // the ledger stands only if it looked at the surfaces before the write:
    // else the new text's first letters lie on the old text's art (the
    // backdrop), off the panel.
    plant(readable::kPlantArtReloaded);
    read("planted-art-reloaded");
}

// The allowances let their own element's faults pass and no other's: the
// planted screen holds each fault twice, once by the element the
// allowances name and once by its neighbour. Read with no allowance, both
// are told; with them, the neighbour's still are, and so is the allowed
// sprite over what its allowance does not name (the icon's badge), and the allowed
// text's unread line in a language its allowance does not name.
TEST_P(ScreensReadCleanly, PlantedAllowances) {
    ASSERT_TRUE(probe_.plant) << "the probe has no planted screen";
    probe_.plant(readable::kPlantAllowances);
    wait(3);
    const readable::Frame frame = readable::capture(*session_, probe_);
    ++screens_;  // (read here case by case)
    using readable::Allowance;
    const auto allowances = [](int language) {
        return std::vector<Allowance>{
            {Allowance::spriteOverSprite, readable::ePlantedAllowed, "planted: a sprite over the icon", 0,
             readable::ePlantedIcon},
            {Allowance::textOffPanel, readable::ePlantedAllowed, "planted: a text off its panel"},
            {Allowance::inkHidden, readable::ePlantedAllowed, "planted: a text half under a window"},
            {Allowance::unread, readable::ePlantedAllowed, "planted: a text in two fonts", 0, -1,
             readable::languageBit(language)}};
    };
    // The faults of each pair, the allowed one's first.
    const std::string offPanel[] = {"\"FREE\" leaves its panel", "\"EDGE\" leaves its panel"};
    const std::string unread[] = {"line 1 of \"Mine fonts\" is not read back",
                                  "line 1 of \"Next fonts\" is not read back"};
    const std::string hidden[] = {"\"Half A\" does not show", "\"Half B\" does not show"};
    const std::string overIcon[] = {"(196,106)-(203,113)) covers another", "(212,106)-(219,113)) covers another"};
    const std::string overBadge = "(196,90)-(203,97)) covers another";
    struct Case {
        const char* what;
        std::vector<Allowance> allowances;
        std::vector<std::string> told, passed;
    };
    const Case cases[] = {
        {"no allowance",
         {},
         {offPanel[0], offPanel[1], unread[0], unread[1], hidden[0], hidden[1], overIcon[0], overIcon[1], overBadge},
         {}},
        {"the allowances, in the frame's language",
         allowances(language()),
         {offPanel[1], unread[1], hidden[1], overIcon[1], overBadge},
         {offPanel[0], unread[0], hidden[0], overIcon[0]}},
        {"the allowances, the unread one in another language",
         allowances(language() + 1),
         {unread[0], unread[1]},
         {}},
    };
    for (const Case& c : cases) {
        const std::vector<readable::Fault> faults = readable::inspect(frame, c.allowances);
        std::string all;
        const auto said = [&](const std::string& words) {
            for (const readable::Fault& f : faults)
                if (f.message.find(words) != std::string::npos) return true;
            return false;
        };
        for (const readable::Fault& f : faults) all += "\n  " + f.message;
        for (const std::string& words : c.told)
            EXPECT_TRUE(said(words)) << "with " << c.what << ", \"" << words << "...\" is not told; the check said:"
                                     << (all.empty() ? std::string(" nothing") : all);
        for (const std::string& words : c.passed)
            EXPECT_FALSE(said(words)) << "with " << c.what << ", \"" << words << "...\" is told; the check said:" << all;
    }
    // The texts a screen means to show, against the element's texts there
    // ("FREE", "Mine fonts", "Half A"): the same characters in any order and
    // rows pass; one more is told, and so is an element with no text.
    struct MeantCase {
        const char* what;
        readable::Meant meant;
        const char* told;  // null: nothing told
    };
    const MeantCase meantCases[] = {
        {"its texts as meant", {readable::ePlantedAllowed, "Half A\nFREE Mine fonts", "the planted texts"}, nullptr},
        {"a letter more than it shows",
         {readable::ePlantedAllowed, "FREE Mine fonts Half AB", "the planted texts"},
         "the planted texts shows \"FREE Mine fonts Half A\", not what it means: \"FREE Mine fonts Half AB\""},
        {"an element with no text", {readable::ePlantedIcon, "Icon", "the icon's text"},
         "the icon's text is not drawn: \"Icon\" shows nowhere"},
    };
    for (const MeantCase& c : meantCases) {
        std::string all;
        bool told = false;
        for (const readable::Fault& f : readable::inspect(frame, allowances(language()), nullptr, {c.meant})) {
            all += "\n  " + f.message;
            told |= f.message.find(c.told ? c.told : c.meant.what.c_str()) != std::string::npos;
        }
        EXPECT_EQ(told, c.told != nullptr) << "the text meant (" << c.what << ") " << (c.told ? "is not" : "is")
                                           << " told; the check said:" << all;
    }

    const char* shots = std::getenv("READ_CLEANLY_SHOTS");
    if (shots) readable::writeReport((std::filesystem::path(shots) / "plant-allowances.png").string(), frame,
                                     readable::inspect(frame));
    if (!HasFailure()) return;
    std::filesystem::create_directories(dir_);
    readable::writeReport((dir_ / "plant-allowances.png").string(), frame, readable::inspect(frame));
}

INSTANTIATE_TEST_SUITE_P(, ScreensReadCleanly, testing::Values(0), readable::languageName);

}  // namespace
