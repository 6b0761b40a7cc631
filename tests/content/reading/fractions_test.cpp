// A count and its total read in Arabic as a reader of Arabic reads them:
// the real game module shows the screens that write a count with its total
// (a title card's friends, the handheld's stat boxes) and the glyphs are
// read back off the picture with the fonts' own digits and marks. A number
// pair with a slash stands left to right in a right-to-left line ("0/67"),
// its slash a slash, not a backslash.
// READING_PICTURES=<folder> writes every picture read there, to look at.
#include <SDL.h>
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game_folder.h"
#include "tests/content/reading/reader.h"
#include "tests/harness/harness.h"

namespace {

using reading::Box;
using reading::Font;
using reading::Glyph;

// The probe's functions (probe/fractions_probe.cpp, probe/reading_probe.cpp).
struct Probe {
    void (*language)(int32_t) = nullptr;
    void (*cards)(int32_t) = nullptr;
    int32_t (*cardsShown)() = nullptr;
    void (*cardCount)(int32_t*) = nullptr;
    void (*app)(int32_t, int32_t) = nullptr;
    bool (*appShown)(int32_t) = nullptr;
    int32_t (*glyph)(int32_t, int32_t, uint8_t*) = nullptr;
    int32_t (*fontHeight)(int32_t) = nullptr;

    bool bind(const char* path) {
        void* h = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
        if (!h) return false;
        auto sym = [h](auto& f, const char* name) {
            f = reinterpret_cast<std::remove_reference_t<decltype(f)>>(dlsym(h, name));
        };
        sym(language, "readingLanguage");
        sym(cards, "readingCards");
        sym(cardsShown, "readingCardsShown");
        sym(cardCount, "readingCardCount");
        sym(app, "readingApp");
        sym(appShown, "readingAppShown");
        sym(glyph, "readingGlyph");
        sym(fontHeight, "readingFontHeight");
        dlclose(h);
        return language && cards && cardsShown && cardCount && app && appShown && glyph && fontHeight;
    }

    // The digits, the slash and the backslash of one of the game's fonts (0
    // dialogue, 1 small); a mark the font has no glyph for is left out.
    Font font(int32_t which) const {
        Font out;
        for (char c : std::string("0123456789/\\")) {
            uint8_t cell[16 * 16];
            Glyph g;
            g.ch = static_cast<unsigned char>(c);
            g.width = glyph(which, static_cast<unsigned char>(c), cell);
            g.height = fontHeight(which);
            if (g.width <= 0) continue;
            for (int y = 0; y < g.height; ++y)
                for (int x = 0; x < g.width; ++x) g.pixels.push_back(cell[y * 16 + x]);
            out.push_back(g);
        }
        return out;
    }
};

// The digits and slashes in the box as they stand from the left, whatever
// their row and font (a card's total stands lower, in the small font).
std::string fromTheLeft(const harness::Picture& picture, const std::vector<Font>& fonts, Box box) {
    std::vector<reading::Seen> seen = reading::seenGlyphs(picture, fonts, box, [](const Glyph&, int, int) { return true; });
    std::stable_sort(seen.begin(), seen.end(), [](const reading::Seen& a, const reading::Seen& b) { return a.x < b.x; });
    std::string out;
    for (const reading::Seen& s : seen) out += static_cast<char>(s.ch);
    return out;
}

// The numbers of the box read left to right in their rows, a slash or a
// backslash between two digits part of the number.
std::string numbers(const harness::Picture& picture, const std::vector<Font>& fonts, Box box) {
    std::string out;
    for (const std::string& n : reading::readNumbers(picture, fonts, box)) out += (out.empty() ? "" : " ") + n;
    return out;
}

constexpr int kArabic = 6;
constexpr int kFriendCards = 1, kItems = 2;
constexpr Box kWholeScreen = {0, 0, 320, 180};

TEST(ScreensReadCleanly, ArabicCountsReadWithTheirTotals) {
    namespace fs = std::filesystem;
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    session.useRunnerInput();
    Probe probe;
    ASSERT_TRUE(probe.bind(PROBE_MODULE)) << "the reading probe's functions are missing";
    const std::vector<Font> fonts = {probe.font(0), probe.font(1)};
    for (const Font& f : fonts)
        ASSERT_TRUE(std::any_of(f.begin(), f.end(), [](const Glyph& g) { return g.ch == '/'; }))
            << "a font without a slash";
    session.run(30);
    probe.language(kArabic);

    const struct Shown {
        const char* what;
        std::function<void()> show;
        std::function<bool()> shown;
        // What is read, and where.
        std::function<std::string(const harness::Picture&)> read;
        const char* meant;
    } shown[] = {
        {"the title's card of a file with no friend made",
         [&] {
             probe.cards(0);
             // Past the title's start with Enter, once it waits for it.
             for (int i = 0; i < 900 && probe.cardsShown() != 1; ++i) session.run(1);
             session.key(SDLK_RETURN, true);
             session.run(1);
             session.key(SDLK_RETURN, false);
         },
         [&] { return probe.cardsShown() == 2; },
         [&](const harness::Picture& p) {
             int32_t b[4];
             probe.cardCount(b);
             return fromTheLeft(p, fonts, {b[0], b[1], b[2], b[3]});
         },
         "0/67"},
        {"the friend cards' stat box", [&] { probe.app(kFriendCards, 32); }, [&] { return probe.appShown(kFriendCards); },
         [&](const harness::Picture& p) { return numbers(p, fonts, kWholeScreen); }, "32/67"},
        {"the items' stat box", [&] { probe.app(kItems, 49); }, [&] { return probe.appShown(kItems); },
         [&](const harness::Picture& p) { return numbers(p, fonts, kWholeScreen); }, "49/124"},
    };

    const fs::path failures = fs::path(GOLDEN_FAILURE_DIR) / "arabic-counts";
    std::string wrong;
    int index = 0;
    for (const Shown& s : shown) {
        s.show();
        for (int waited = 0; waited < 900 && !s.shown(); ++waited) session.run(1);
        session.run(4);  // drawn
        const harness::Picture picture = session.picture();
        const std::string file = "count-" + std::to_string(index++) + ".png";
        if (const char* pictures = std::getenv("READING_PICTURES")) harness::writePng(std::string(pictures) + "/" + file, picture);
        if (!s.shown()) {
            fs::create_directories(failures);
            harness::writePng((failures / file).string(), picture);
            wrong += std::string("\n  ") + s.what + ": never shown (" + (failures / file).string() + ")";
            continue;
        }
        const std::string read = s.read(picture);
        // The count stands with its total, as meant, and no backslash
        // stands anywhere in what was read.
        const bool found = (" " + read + " ").find(std::string(" ") + s.meant + " ") != std::string::npos ||
                           read == s.meant;
        if (found && read.find('\\') == std::string::npos) continue;
        fs::create_directories(failures);
        harness::writePng((failures / file).string(), picture);
        wrong += std::string("\n  ") + s.what + ": read \"" + read + "\", meant \"" + s.meant + "\" (" +
                 (failures / file).string() + ")";
    }
    EXPECT_TRUE(wrong.empty()) << "Arabic counts that do not read as a reader of Arabic reads them:" << wrong;
}

}  // namespace
