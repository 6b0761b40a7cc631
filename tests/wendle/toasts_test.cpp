// The toast queue: order, overflow, replacement by tag, and owned texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "drune/translations/translations.h"
#include "game_test.h"
#include "savedata.h"
#include "toasts.h"

namespace {

struct Shown {
    std::string text;
    uint16_t duration;
    uint8_t tag, icon;
    bool owned;
    bool operator==(const Shown&) const = default;
};

// Takes every waiting toast out as the HUD does, freeing owned texts.
std::vector<Shown> drain() {
    std::vector<Shown> out;
    toasts::Toast t;
    while (toasts::takeToast(&t)) {
        out.push_back({t.text ? t.text : "", t.duration, t.tag, t.icon, t.owned != 0});
        if (t.owned) std::free(const_cast<char*>(t.text));
    }
    return out;
}

char* owned(const char* text) {
    char* copy = static_cast<char*>(std::malloc(std::strlen(text) + 1));
    std::strcpy(copy, text);
    return copy;
}

struct ToastsTest : test::GameTest {
    void TearDown() override {
        drain();
        GameTest::TearDown();
    }
};

TEST_F(ToastsTest, QueueCases) {
    struct Step {
        const char* text;
        uint8_t tag;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {"five one-off toasts drop the first", {{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}, {"e", 1}}, {"b", "c", "d", "e"}},
        {"a second weapon-mode text replaces the first in place", {{"a", 1}, {"w1", 2}, {"b", 1}, {"w2", 2}}, {"a", "w2", "b"}},
        {"tags other than 1 each replace their own", {{"w1", 2}, {"g1", 3}, {"w2", 2}, {"g2", 3}}, {"w2", "g2"}},
        {"one-off toasts never replace", {{"a", 1}, {"a", 1}}, {"a", "a"}},
        // Full: the oldest goes first, then no waiting entry has the tag.
        {"a full queue drops before it looks", {{"w1", 2}, {"a", 1}, {"b", 1}, {"c", 1}, {"w2", 2}}, {"a", "b", "c", "w2"}},
        {"a full queue with a waiting tag replaces it", {{"a", 1}, {"w1", 2}, {"b", 1}, {"c", 1}, {"w2", 2}}, {"w2", "b", "c"}},
    };
    for (const Case& c : cases) {
        toasts::moduleInit();
        for (const Step& s : c.steps) toasts::showToast(60, s.text, false, s.tag, 0);
        std::vector<std::string> left;
        for (const Shown& s : drain()) left.push_back(s.text);
        EXPECT_EQ(left, c.left) << c.what;
    }
}

TEST_F(ToastsTest, TheQueueWrapsAroundItsFourSlots) {
    // Taking and adding in turn walks both indexes past the end of the ring.
    std::vector<std::string> taken;
    for (int i = 0; i < 10; ++i) {
        toasts::showToast(1, i % 2 ? "odd" : "even", false, 1, 0);
        toasts::showToast(1, "x", false, 1, 0);
        toasts::Toast t;
        ASSERT_TRUE(toasts::takeToast(&t));
        taken.push_back(t.text);
    }
    EXPECT_EQ(taken.front(), "even");
    EXPECT_EQ(taken[1], "x");
    EXPECT_EQ(toasts::state.toastQueue.count, 3);
    EXPECT_TRUE(toasts::hasScheduledToast());
    drain();
    EXPECT_FALSE(toasts::hasScheduledToast());
    toasts::Toast untouched{"keep", 7, 0, 1, 2};
    EXPECT_FALSE(toasts::takeToast(&untouched));
    EXPECT_STREQ(untouched.text, "keep");
}

TEST_F(ToastsTest, SavingToastAndTheFieldsOfAnEntry) {
    toasts::showSavingToast(90);
    toasts::showSavingToast(100);
    toasts::showToast(999999, "weapon", false, 2, 5);  // the radial menu's "forever"
    toasts::showToast(180, "pad", false, 3, 0);
    EXPECT_FALSE(toasts::isShowingToastBorked());
    const std::string saving = drune::translations::getText(txtSaving);
    const std::vector<Shown> expected = {
        {saving, 90, 1, 2, false},
        {saving, 100, 1, 2, false},
        {"weapon", 999999 & 0xFFFF, 2, 5, false},
        {"pad", 180, 3, 0, false},
    };
    EXPECT_EQ(drain(), expected);

    setLanguage(7);
    toasts::showSavingToast(90);
    EXPECT_EQ(drain().front().text, drune::translations::getText(txtSaving, 7));
}

// Under AddressSanitizer a text freed twice, or dropped without being
// freed, fails this test.
TEST_F(ToastsTest, OwnedTextsAreFreedExactlyOnce) {
    toasts::showToast(60, owned("dropped"), true, 1, 0);
    toasts::showToast(60, owned("replaced"), true, 2, 0);
    toasts::showToast(60, owned("kept a while"), true, 1, 0);
    toasts::showToast(60, "table text", false, 1, 0);
    // Full: frees "dropped" (the oldest), then "replaced" (same tag).
    toasts::showToast(60, owned("replacement"), true, 2, 0);
    toasts::showToast(60, owned("added"), true, 1, 0);
    // Full: frees "replacement" (the oldest); no tag 2 waits, so it joins.
    toasts::showToast(60, owned("second replacement"), true, 2, 0);
    // Full: frees "kept a while".
    toasts::showToast(60, "table text 2", false, 1, 0);
    std::vector<std::string> left;
    for (const Shown& s : drain()) left.push_back(s.text);  // frees the owned ones left
    EXPECT_EQ(left, (std::vector<std::string>{"table text", "added", "second replacement", "table text 2"}));

    // A slot overwritten after the HUD took its toast frees nothing more.
    toasts::showToast(60, owned("taken"), true, 1, 0);
    toasts::Toast t;
    ASSERT_TRUE(toasts::takeToast(&t));
    for (int i = 0; i < 4; ++i) toasts::showToast(1, "filler", false, 1, 0);
    std::free(const_cast<char*>(t.text));
}

}  // namespace
