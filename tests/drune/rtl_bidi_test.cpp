// A right-to-left line laid out for a left-to-right writer
// (copyStringMirrored, the order tte_write_rtl lays glyphs down in) stands as
// the bidirectional algorithm lays the line out: each case's visual order is
// computed by the reference implementation of the algorithm (a right-to-left
// paragraph) and compared with the game's. The cases hold what the game's
// lines hold: Arabic letters, digits, spaces and the marks a count, a time,
// a price or a range is written with.
#include <fribidi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drune/tte_rtl.h"

namespace {

// The line as the algorithm shows it, from the left: the levels of a
// right-to-left paragraph, the mirrored characters of the right-to-left
// runs given their mirror images, the runs reordered (no letter shaping:
// the game's glyphs are its own).
std::string visual(const std::string& logical) {
    const auto size = static_cast<FriBidiStrIndex>(logical.size());
    std::vector<FriBidiChar> line(logical.size() + 1);
    const FriBidiStrIndex n = fribidi_charset_to_unicode(FRIBIDI_CHAR_SET_UTF8, logical.c_str(), size, line.data());
    std::vector<FriBidiCharType> types(static_cast<size_t>(n) + 1);
    std::vector<FriBidiBracketType> brackets(static_cast<size_t>(n) + 1);
    std::vector<FriBidiLevel> levels(static_cast<size_t>(n) + 1);
    fribidi_get_bidi_types(line.data(), n, types.data());
    fribidi_get_bracket_types(line.data(), n, types.data(), brackets.data());
    FriBidiParType base = FRIBIDI_PAR_RTL;
    if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, levels.data())) return "(no levels)";
    fribidi_shape_mirroring(levels.data(), n, line.data());
    if (!fribidi_reorder_line(FRIBIDI_FLAG_REORDER_NSM, types.data(), n, 0, base, levels.data(), line.data(), nullptr))
        return "(no order)";
    std::string bytes(static_cast<size_t>(n) * 4 + 1, '\0');
    bytes.resize(static_cast<size_t>(fribidi_unicode_to_charset(FRIBIDI_CHAR_SET_UTF8, line.data(), n, bytes.data())));
    return bytes;
}

std::string mirrored(const std::string& logical) {
    char out[256];
    drune::tte_rtl::copyStringMirrored(out, sizeof out, logical.c_str());
    return out;
}

// "مهمات" (missions) and "من" (of), as the game's lines use them.
#define MISSIONS "\xD9\x85\xD9\x87\xD9\x85\xD8\xA7\xD8\xAA"
#define OF "\xD9\x85\xD9\x86"

TEST(RtlBidi, LinesStandAsTheAlgorithmLaysThemOut) {
    const struct {
        const char* what;
        const char* line;
    } cases[] = {
        {"a count and its total", "0/67"},
        {"a count after a word", MISSIONS " 2/8"},
        {"a count between words", MISSIONS " 32/67 " OF},
        {"a time", "1:05:09"},
        {"a time with its thousandths", "12:34:56.789"},
        {"a price with a thousands mark", "10,000 " MISSIONS},
        {"a decimal number", "3.5"},
        {"a range", "1-2 " OF},
        {"a sum", "1+2"},
        {"two numbers and words", "12 " OF " 17"},
        {"a full stop after a number ends it", "1. 2"},
        {"a slash after a number ends it", "12/ " OF},
        {"a slash before a number", MISSIONS " /5"},
        {"two marks in a row part the numbers", "1//2"},
        {"a comma and a space part them", "10, 7"},
        {"a colon after words", MISSIONS ": 4"},
        {"a minus before a number", "-5"},
        {"words alone", OF " " MISSIONS},
    };
    for (const auto& c : cases) EXPECT_EQ(mirrored(c.line), visual(c.line)) << c.what << ": " << c.line;
}

}  // namespace
