// Text ids, their names and categories, and lookups in the generated table.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>

#include "drune/shared/langs.h"
#include "drune/translations/translations.h"
#include "savedata.h"

namespace tr = drune::translations;

namespace {

// Takes the language byte when constructed and puts it back at scope exit, so a test that switches
// languages leaves the global setting as it found it, even when an ASSERT returns early.
struct LanguageGuard {
    uint8_t saved = getLanguage();
    ~LanguageGuard() { setLanguage(saved); }
};

// txt + speaker + "_" + the English line, lowered, without groups, [a-z0-9] only.
std::string dialogueSuffix(const char* english) {
    std::string out;
    for (const char* p = english; *p; ++p) {
        // A group is skipped up to its closing brace, and the loop's own ++p then steps over that
        // brace. "#{x}It's 5!" gives "its5".
        if (p[0] == '#' && p[1] == '{') {
            while (*p && *p != '}') ++p;
            // An unclosed group leaves p on the terminator, where another ++p would run past the
            // end of the string.
            if (!*p) break;
            continue;
        }
        // The character functions are undefined for negative values, hence the cast; the 0x80 test
        // drops bytes of multibyte characters whatever the locale.
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x80 && std::isalnum(c)) out.push_back(static_cast<char>(std::tolower(c)));
    }
    return out;
}

}  // namespace

TEST(TextIds, NamesAtTheEdgesOfTheEnumeration) {
    EXPECT_EQ(kTextIdCount, 2704);
    EXPECT_STREQ(tr::name(0), "txtMenuNewGame");
    EXPECT_STREQ(tr::name(2703), "txtsuffix_seconds");
    // 2704 is the first id past the end and 0xFFFF the largest a uint16_t holds; both must give an
    // empty string, not null.
    EXPECT_STREQ(tr::name(2704), "");
    EXPECT_STREQ(tr::name(0xFFFF), "");
    EXPECT_EQ(txtMenuNewGame, 0);
    EXPECT_EQ(txtMissionComplete, 137);
    EXPECT_EQ(txttitle_hiscorel, 832);
    EXPECT_EQ(txtsuffix_seconds, 2703);
}

TEST(TextIds, AllNamesAreDistinctAndShaped) {
    std::set<std::string> seen;
    for (int id = 0; id < kTextIdCount; ++id) {
        const std::string n = tr::name(static_cast<uint16_t>(id));
        EXPECT_EQ(n.rfind("txt", 0), 0u) << id;
        EXPECT_TRUE(seen.insert(n).second) << "duplicate name " << n << " at " << id;
    }
}

TEST(TextIds, CategoriesAreConsecutiveAndCoverEveryId) {
    // Holds the id the next category must start at, so a gap or an overlap shows up as a mismatch
    // on first.
    int next = 0;
    for (int c = 0; c < tr::kCategoryCount; ++c) {
        const auto cat = tr::textCategories[c];
        EXPECT_EQ(cat.first, next) << "category " << c;
        EXPECT_GE(cat.last, cat.first) << "category " << c;
        // Category 12 is the one allowed to hold a single id, txtMissionComplete; both bounds are
        // inclusive, so its size is 137 - 137 + 1 = 1.
        if (c == 12) {
            EXPECT_EQ(cat.first, 137);
            EXPECT_EQ(cat.last, 137);
        } else {
            EXPECT_GE(cat.last - cat.first + 1, 2) << "category " << c;
        }
        next = cat.last + 1;
    }
    EXPECT_EQ(next, kTextIdCount);
    // A few boundaries the game's code counts on.
    EXPECT_EQ(tr::textCategories[10].first, txtReturnToShip);
    EXPECT_EQ(tr::textCategories[35].first, 833);
    EXPECT_EQ(tr::textCategories[35].last, 972);
    EXPECT_EQ(tr::textCategories[46].first, 1983);
    EXPECT_EQ(tr::textCategories[46].last, 2241);
}

TEST(TextIds, DialogueNamesFollowTheirEnglishLine) {
    // Interface categories end at 217, then 243 .. 830 and 833 .. 972; the
    // others hold dialogue lines named after their English text.
    auto isInterface = [](int id) { return id <= 217 || (id >= 244 && id <= 830) || (id >= 833 && id <= 972); };
    for (int id = 0; id < kTextIdCount; ++id) {
        if (isInterface(id)) continue;
        const std::string n = tr::name(static_cast<uint16_t>(id));
        const auto underscore = n.find('_');
        // Must stop here on failure: npos + 1 wraps to 0, and the whole name would be taken as the
        // suffix.
        ASSERT_NE(underscore, std::string::npos) << n;
        std::string suffix = n.substr(underscore + 1);
        // dialogueSuffix never emits an underscore, so one still present after the speaker's can
        // only start a count form: "bar_2" is cut to "bar".
        const auto form = suffix.rfind('_');  // count-dependent forms end in _1 .. _3
        if (form != std::string::npos) suffix.resize(form);
        EXPECT_EQ(suffix, dialogueSuffix(tr::getText(static_cast<uint16_t>(id), 0))) << n;
    }
}

TEST(TranslationTable, EveryEntryIsAValidString) {
    for (int lang = 0; lang < kLanguageCount; ++lang)
        for (int id = 0; id < kTextIdCount; ++id) {
            // The table holds all texts of one language, then all of the next: id 5 of language 2
            // is at 2 * 2704 + 5 = 5413.
            const char* text = translationTable[lang * kTextIdCount + id];
            ASSERT_NE(text, nullptr) << lang << " " << id;
            EXPECT_LT(std::strlen(text), 512u);
        }
}

TEST(TranslationTable, LookupFollowsTheLanguageByte) {
    // Needed because the test ends with language 3 set.
    LanguageGuard guard;
    const struct {
        uint8_t language;
        const char* name;
    } cases[] = {{0, "English"}, {1, "Fran"}, {7, "Deutsch"}, {8, "English"}, {255, "English"}};
    for (const auto& c : cases) {
        setLanguage(c.language);
        // Only the prefix is compared, so "Fran" accepts any ending. Bytes 8 and 255 lie past the
        // last language and must fall back to English.
        EXPECT_EQ(std::strncmp(tr::getText(txtOptLangName), c.name, std::strlen(c.name)), 0)
            << "language " << int(c.language) << ": " << tr::getText(txtOptLangName);
    }
    setLanguage(3);
    EXPECT_STREQ(tr::getText(txtOptLangName), translationTable[3 * kTextIdCount + txtOptLangName]);
    EXPECT_STREQ(tr::getText(2704), "");
}

TEST(Languages, CodesAndMenuOrder) {
    const char* codes[] = {"en", "fr", "es", "ja", "zh", "pt-br", "ar", "de"};
    for (uint8_t i = 0; i < 8; ++i) EXPECT_STREQ(shared::langs::code(i), codes[i]);
    EXPECT_STREQ(shared::langs::code(8), "");
    EXPECT_STREQ(shared::langs::code(200), "");
    // Entries are language bytes in menu order: the third is 7, which is "de" in the codes above.
    const uint8_t order[] = {0, 1, 7, 2, 5, 3, 4, 6};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(shared::langs::availableLanguages[i], order[i]);
}
