// Text ids, their names and categories, and lookups in the generated table.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "drune/shared/langs.h"
#include "drune/translations/translations.h"
#include "savedata.h"

namespace tr = drune::translations;

namespace {

// Restores the language when the test's scope ends, even if a failed ASSERT returns early.
struct LanguageGuard {
    uint8_t saved = getLanguage();
    ~LanguageGuard() { setLanguage(saved); }
};

// txt + speaker + "_" + the English line, lowered, without groups, [a-z0-9] only.
std::string dialogueSuffix(const char* english) {
    // "#{ci:6}Hi, Bob!" gives "hibob": the group, the comma, the space and the exclamation mark
    // are all dropped.
    std::string out;
    for (const char* p = english; *p; ++p) {
        if (p[0] == '#' && p[1] == '{') {
            while (*p && *p != '}') ++p;
            // An unclosed group has run to the terminator; going on would let the loop's ++p step
            // past the end. In the closed case that same ++p skips the brace.
            if (!*p) break;
            continue;
        }
        // isalnum is undefined for negative values, hence the unsigned char. Bytes from 0x80 up,
        // which make up accented letters in UTF-8, are left out.
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x80 && std::isalnum(c)) out.push_back(static_cast<char>(std::tolower(c)));
    }
    return out;
}

// One line of the list of fixed English texts:
//   <id or -> <name> "<English, C escapes>" <where it is shown>
struct FixedText {
    int line = 0;
    int id = -1;  // -1: a dialogue line no category places yet
    std::string name, english;
};

// Reads the list; a line it cannot read is reported through `errors`.
std::vector<FixedText> readFixedTexts(const char* path, std::vector<std::string>& errors) {
    std::vector<FixedText> out;
    std::ifstream in(path);
    // No early return is needed: getline fails at once and the result stays empty, which the
    // caller also checks.
    if (!in) errors.push_back(std::string("cannot open ") + path);
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        // Comments and blank lines still count, because the number grows in the loop header, so
        // reported numbers match the file.
        if (text.empty() || text[0] == '#') continue;
        FixedText row;
        row.line = number;
        const auto bad = [&](const char* why) { errors.push_back("line " + std::to_string(number) + ": " + why); };
        const auto idEnd = text.find(' ');
        // For 137 txtMissionComplete "Done" menu, idEnd is 3 and nameEnd is 22. The quote must be
        // at 23, and the English is read from 24.
        const auto nameEnd = idEnd == std::string::npos ? idEnd : text.find(' ', idEnd + 1);
        if (nameEnd == std::string::npos || nameEnd + 1 >= text.size() || text[nameEnd + 1] != '"') {
            bad("expected <id> <name> \"<English>\" <where>");
            continue;
        }
        const std::string id = text.substr(0, idEnd);
        if (id != "-") {
            // With at most five digits, stoi can't overflow or throw. Whether the id lies within
            // the table is left to the test.
            if (id.empty() || id.size() > 5 || id.find_first_not_of("0123456789") != std::string::npos) {
                bad("the id is neither a number nor -");
                continue;
            }
            row.id = std::stoi(id);
        }
        row.name = text.substr(idEnd + 1, nameEnd - idEnd - 1);
        size_t i = nameEnd + 2;
        bool closed = false;
        for (; i < text.size(); ++i) {
            if (text[i] == '"') {
                closed = true;
                break;
            }
            if (text[i] != '\\') {
                row.english.push_back(text[i]);
                continue;
            }
            const char next = i + 1 < text.size() ? text[++i] : '\0';
            if (next == 'n')
                row.english.push_back('\n');
            else if (next == '"' || next == '\\')
                row.english.push_back(next);
            else
                break;
        }
        // i is at the closing quote here. A space and at least one more character must follow it.
        if (!closed || i + 2 >= text.size() || text[i + 1] != ' ') {
            bad("the English is not one closed quote followed by where it is shown");
            continue;
        }
        out.push_back(row);
    }
    return out;
}

// Returns the first id with this name, or -1, which the caller needs for dialogue lines not yet in
// the table.
int idOfName(const std::string& name) {
    for (int id = 0; id < kTextIdCount; ++id)
        if (name == tr::name(static_cast<uint16_t>(id))) return id;
    return -1;
}

}  // namespace

TEST(TextIds, NamesAtTheEdgesOfTheEnumeration) {
    // These numbers are fixed on purpose: an id inserted in the middle would shift all later ones
    // and fail here. The last id is 2717, so 2718 is the first that must give an empty name.
    EXPECT_EQ(kTextIdCount, 2718);
    EXPECT_STREQ(tr::name(0), "txtMenuNewGame");
    EXPECT_STREQ(tr::name(2703), "txtsuffix_seconds");
    EXPECT_STREQ(tr::name(2704), "txtteeko_hithere");  // appended after the last id of the first table
    EXPECT_STREQ(tr::name(2705), "txtSaveFolderInUseTitle");  // and these after it
    EXPECT_STREQ(tr::name(2706), "txtSaveFolderInUse");
    EXPECT_STREQ(tr::name(2707), "txtSaveFailed");
    EXPECT_STREQ(tr::name(2708), "txtTooManyBackups");
    EXPECT_STREQ(tr::name(2709), "txtEraseFailed");
    EXPECT_STREQ(tr::name(2712), "txtStoryKeptAside");
    EXPECT_STREQ(tr::name(2716), "txtLanguageNotSaved");
    EXPECT_STREQ(tr::name(2717), "txtStoryKeptLater");
    EXPECT_STREQ(tr::name(2718), "");
    EXPECT_STREQ(tr::name(0xFFFF), "");
    EXPECT_EQ(txtMenuNewGame, 0);
    EXPECT_EQ(txtMissionComplete, 137);
    EXPECT_EQ(txttitle_hiscorel, 832);
    EXPECT_EQ(txtsuffix_seconds, 2703);
    EXPECT_EQ(txtteeko_hithere, 2704);
    EXPECT_EQ(txtSaveFolderInUse, 2706);
    EXPECT_EQ(txtSaveFailed, 2707);
    EXPECT_EQ(txtTooManyBackups, 2708);
    EXPECT_EQ(txtStoryKeptAside, 2712);
    EXPECT_EQ(txtLanguageNotSaved, 2716);
    EXPECT_EQ(txtStoryKeptLater, 2717);
}

TEST(TextIds, AllNamesAreDistinctAndShaped) {
    std::set<std::string> seen;
    for (int id = 0; id < kTextIdCount; ++id) {
        const std::string n = tr::name(static_cast<uint16_t>(id));
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test.
        EXPECT_EQ(n.rfind("txt", 0), 0u) << id;
        EXPECT_TRUE(seen.insert(n).second) << "duplicate name " << n << " at " << id;
    }
}

TEST(TextIds, CategoriesAreConsecutiveAndCoverEveryId) {
    int next = 0;
    for (int c = 0; c < tr::kCategoryCount; ++c) {
        const auto cat = tr::textCategories[c];
        EXPECT_EQ(cat.first, next) << "category " << c;
        EXPECT_GE(cat.last, cat.first) << "category " << c;
        // Category 12 is the one category with a single id; the others must hold at least two.
        if (c == 12) {
            EXPECT_EQ(cat.first, 137);
            EXPECT_EQ(cat.last, 137);
        } else {
            EXPECT_GE(cat.last - cat.first + 1, 2) << "category " << c;
        }
        // The next category has to begin right here, so a gap or an overlap fails at its first id.
        // The check after the loop rules out leftover ids at the end.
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
    // Interface categories end at 217, then 243 .. 830, 833 .. 972 and 2705
    // on; the others hold dialogue lines named after their English text.
    auto isInterface = [](int id) {
        // That leaves ids 218 to 243, 831, 832 and 973 to 2704 to be checked.
        return id <= 217 || (id >= 244 && id <= 830) || (id >= 833 && id <= 972) || id >= 2705;
    };
    for (int id = 0; id < kTextIdCount; ++id) {
        if (isInterface(id)) continue;
        const std::string n = tr::name(static_cast<uint16_t>(id));
        const auto underscore = n.find('_');
        // Must stop here: npos + 1 wraps to 0, and the whole name would then be taken as the
        // suffix.
        ASSERT_NE(underscore, std::string::npos) << n;
        std::string suffix = n.substr(underscore + 1);
        // The suffix itself has only letters and digits, so another underscore can only start the
        // form number: "hithere_2" is cut to "hithere".
        const auto form = suffix.rfind('_');  // count-dependent forms end in _1 .. _3
        if (form != std::string::npos) suffix.resize(form);
        EXPECT_EQ(suffix, dialogueSuffix(tr::getText(static_cast<uint16_t>(id), 0))) << n;
    }
}

TEST(TranslationTable, EveryEntryIsAValidString) {
    for (int lang = 0; lang < kLanguageCount; ++lang)
        for (int id = 0; id < kTextIdCount; ++id) {
            // The table holds one block of kTextIdCount texts per language. Text 5 in language 3
            // is at 3 * 2718 + 5 = 8159.
            const char* text = translationTable[lang * kTextIdCount + id];
            ASSERT_NE(text, nullptr) << lang << " " << id;
            EXPECT_LT(std::strlen(text), 512u);
        }
}

TEST(TranslationTable, LookupFollowsTheLanguageByte) {
    LanguageGuard guard;
    const struct {
        // 8 and 255 are no languages and must fall back to English.
        uint8_t language;
        const char* name;
    } cases[] = {{0, "ENGLISH"}, {1, "FRAN"}, {7, "DEUTSCH"}, {8, "ENGLISH"}, {255, "ENGLISH"}};
    for (const auto& c : cases) {
        setLanguage(c.language);
        // Only the beginning is compared, so "FRAN" matches without spelling out letters beyond
        // ASCII.
        EXPECT_EQ(std::strncmp(tr::getText(txtOptLangName), c.name, std::strlen(c.name)), 0)
            << "language " << int(c.language) << ": " << tr::getText(txtOptLangName);
    }
    setLanguage(3);
    EXPECT_STREQ(tr::getText(txtOptLangName), translationTable[3 * kTextIdCount + txtOptLangName]);
    // In the flat table this index would land on the first text of language 4, so the lookup has
    // to check the id itself.
    EXPECT_STREQ(tr::getText(kTextIdCount), "") << "past the last id";
}

TEST(Languages, CodesAndMenuOrder) {
    const char* codes[] = {"en", "fr", "es", "ja", "zh", "pt-br", "ar", "de"};
    for (uint8_t i = 0; i < 8; ++i) EXPECT_STREQ(shared::langs::code(i), codes[i]);
    EXPECT_STREQ(shared::langs::code(8), "");
    EXPECT_STREQ(shared::langs::code(200), "");
    // The menu order differs from the language numbers: German, number 7, comes third, and Arabic,
    // number 6, last.
    const uint8_t order[] = {0, 1, 7, 2, 5, 3, 4, 6};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(shared::langs::availableLanguages[i], order[i]);
}

// The screens show these texts in words fixed for them; the table's English
// must stay word for word the same, and each listed name keeps its id.
TEST(FixedEnglish, EveryListedTextIsTheTablesEnglishUnderItsName) {
    std::vector<std::string> errors;
    const auto rows = readFixedTexts(FIXED_ENGLISH_LIST, errors);
    // All unreadable lines are reported first, then the readable rows are still checked.
    for (const auto& e : errors) ADD_FAILURE() << e;
    ASSERT_FALSE(rows.empty());
    std::set<std::string> names;
    for (const auto& row : rows) {
        SCOPED_TRACE("line " + std::to_string(row.line) + ": " + row.name);
        EXPECT_TRUE(names.insert(row.name).second) << "listed twice";
        const int found = idOfName(row.name);
        // A row marked - has no id to compare, but if its name is already in the table, its
        // English is checked all the same.
        if (row.id >= 0) {
            ASSERT_LT(row.id, kTextIdCount);
            EXPECT_EQ(found, row.id) << "the name is at id " << found;
        }
        if (found >= 0) {
            EXPECT_EQ(tr::getText(static_cast<uint16_t>(found), 0), row.english);
        }
        // A dialogue line's name is made from its English: a wrong letter in
        // either shows here even before the line has a place in the table.
        const auto underscore = row.name.find('_');
        if (underscore != std::string::npos) {
            std::string suffix = row.name.substr(underscore + 1);
            const auto form = suffix.rfind('_');  // count-dependent forms end in _1 .. _3
            if (form != std::string::npos) suffix.resize(form);
            EXPECT_EQ(suffix, dialogueSuffix(row.english.c_str()));
        }
    }
}
