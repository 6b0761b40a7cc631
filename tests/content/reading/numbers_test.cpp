// Numbers read in order wherever Arabic draws them: the real game module in
// the headless harness shows each kind of text that carries a number (a line
// of the dialogue box with a number written in it or formatted into it, a
// toast, a label, a text layer of the handheld menu) and the numbers are read
// back off the picture with the fonts' own digits, left to right.
// The reader's cases first: what it must read and what it must not.
// READING_PICTURES=<folder> writes every picture read there, to look at.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>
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

std::string joined(const std::vector<std::string>& numbers) {
    std::string out;
    for (const auto& n : numbers) out += (out.empty() ? "" : " ") + n;
    return "[" + out + "]";
}

// ---- the reader, on a font of its own

// 4 x 5 digits drawn from rows of "#" (ink) and "s" (shadow).
Glyph glyph(char ch, std::vector<std::string> rows) {
    Glyph g;
    g.ch = ch;
    g.width = static_cast<int>(rows[0].size());
    g.height = static_cast<int>(rows.size());
    for (const auto& r : rows)
        for (char c : r) g.pixels.push_back(c == '#' ? 1 : c == 's' ? 2 : 0);
    return g;
}

Font testFont() {
    return {glyph('0', {"###.", "#.#s", "#.#s", "#.#s", "###s"}), glyph('1', {".#..", "##s.", ".#s.", ".#s.", "###s"}),
            glyph('7', {"###.", "..#s", ".#s.", ".#s.", ".#s."}), glyph('8', {"###.", "#.#s", "###s", "#.#s", "###s"}),
            glyph(',', {"..", "..", "..", "#.", "#s"})};
}

constexpr uint32_t kBack = 0x203040, kInk = 0xF0F0E0, kShadow = 0x101010;

void draw(harness::Picture& p, const Font& font, char32_t ch, int x, int y) {
    for (const Glyph& g : font) {
        if (g.ch != ch) continue;
        for (int gy = 0; gy < g.height; ++gy)
            for (int gx = 0; gx < g.width; ++gx) {
                const uint8_t v = g.pixels[static_cast<size_t>(gy * g.width + gx)];
                if (v) p.pixels[static_cast<size_t>((y + gy) * p.width + x + gx)] = v == 1 ? kInk : kShadow;
            }
    }
}

// Characters laid side by side from x.
void write(harness::Picture& p, const Font& font, const std::string& text, int x, int y) {
    for (char c : text) {
        for (const Glyph& g : font)
            if (g.ch == static_cast<char32_t>(c)) {
                draw(p, font, c, x, y);
                x += g.width;
            }
        if (c == ' ') x += 4;
    }
}

TEST(ScreensReadCleanly, TheReaderReadsDigitsAsTheyStand) {
    const Font font = testFont();
    struct Case {
        const char* what;
        std::function<void(harness::Picture&)> drawn;
        const char* read;
    };
    const Case cases[] = {
        {"a number", [&](harness::Picture& p) { write(p, font, "1780", 3, 2); }, "[1780]"},
        {"two numbers, left to right", [&](harness::Picture& p) { write(p, font, "17 80", 3, 2); }, "[17 80]"},
        {"a thousands mark inside a number", [&](harness::Picture& p) { write(p, font, "10,000", 3, 2); },
         "[10,000]"},
        {"a mark after a number parts it", [&](harness::Picture& p) { write(p, font, "10, 7", 3, 2); }, "[10 7]"},
        {"an eight is not read as the zero inside it", [&](harness::Picture& p) { write(p, font, "8", 3, 2); },
         "[8]"},
        {"rows top to bottom", [&](harness::Picture& p) {
             write(p, font, "7", 20, 2);
             write(p, font, "1", 3, 10);
         }, "[7 1]"},
        {"a one inside a block of the ink's colour is no digit", [&](harness::Picture& p) {
             for (int y = 1; y < 8; ++y)
                 for (int x = 2; x < 8; ++x) p.pixels[static_cast<size_t>(y * p.width + x)] = kInk;
             write(p, font, "1", 3, 2);
         }, "[]"},
        {"a glyph cut by the box's edge is not read", [&](harness::Picture& p) { write(p, font, "7", 38, 2); }, "[]"},
    };
    for (const Case& c : cases) {
        harness::Picture p;
        p.width = 40;
        p.height = 16;
        p.pixels.assign(static_cast<size_t>(p.width * p.height), kBack);
        c.drawn(p);
        EXPECT_EQ(joined(reading::readNumbers(p, {font}, {0, 0, 40, 16})), c.read) << c.what;
    }
}

// ---- the game

// The functions of the reading probe, found in the loaded module.
struct Probe {
    void (*language)(int32_t) = nullptr;
    void (*enter)(int32_t) = nullptr;
    bool (*stands)(int32_t) = nullptr;
    void (*say)(int32_t) = nullptr;
    bool (*lineShown)() = nullptr;
    void (*toast)() = nullptr;
    bool (*toastShown)() = nullptr;
    void (*scene)(int32_t) = nullptr;
    bool (*sceneShown)(int32_t) = nullptr;
    int32_t (*glyph)(int32_t, int32_t, uint8_t*) = nullptr;
    int32_t (*fontHeight)(int32_t) = nullptr;

    bool bind(const char* path) {
        void* h = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
        if (!h) return false;
        auto sym = [h](auto& f, const char* name) { f = reinterpret_cast<std::remove_reference_t<decltype(f)>>(dlsym(h, name)); };
        sym(language, "readingLanguage");
        sym(enter, "readingEnter");
        sym(stands, "readingStands");
        sym(say, "readingSay");
        sym(lineShown, "readingLineShown");
        sym(toast, "readingToast");
        sym(toastShown, "readingToastShown");
        sym(scene, "readingScene");
        sym(sceneShown, "readingSceneShown");
        sym(glyph, "readingGlyph");
        sym(fontHeight, "readingFontHeight");
        dlclose(h);
        return language && enter && stands && say && lineShown && toast && toastShown && scene && sceneShown &&
               glyph && fontHeight;
    }

    // The digits and marks of one of the game's fonts (0 dialogue, 1 small).
    Font font(int32_t which) const {
        Font out;
        for (char c : std::string("0123456789,.")) {
            uint8_t cell[16 * 16];
            Glyph g;
            g.ch = c;
            g.width = glyph(which, c, cell);
            g.height = fontHeight(which);
            for (int y = 0; y < g.height; ++y)
                for (int x = 0; x < g.width; ++x) g.pixels.push_back(cell[y * 16 + x]);
            out.push_back(g);
        }
        return out;
    }
};

constexpr int kArabic = 6;
constexpr int kStation = 15;
// The screens of readingScene.
constexpr int32_t kPrisonDay = 0, kArcadeTitle = 1, kTasks = 2, kSweeper = 3;

// Where the numbers are read: the dialogue box up, the toast at the top of
// the screen, or the whole screen.
constexpr Box kDialogueBox = {40, 130, 296, 180};
constexpr Box kTopOfScreen = {0, 0, 320, 24};
constexpr Box kWholeScreen = {0, 0, 320, 180};

struct Shown {
    int level;  // stood in first (-1: where the case before left off)
    const char* what;
    std::function<void(const Probe&)> show;
    std::function<bool(const Probe&)> shown;
    Box box;
    // The numbers a reader of the language sees, as they stand on the
    // screen from left to right (right to left they are read the other way).
    std::vector<std::string> numbers;
};

TEST(ScreensReadCleanly, ArabicNumbersReadInOrder) {
    namespace fs = std::filesystem;
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    Probe probe;
    ASSERT_TRUE(probe.bind(PROBE_MODULE)) << "the reading probe's functions are missing";
    const std::vector<Font> fonts = {probe.font(0), probe.font(1)};
    for (const Font& f : fonts)
        for (const Glyph& g : f) ASSERT_GT(g.width, 0) << "the fonts have no glyph for " << static_cast<char>(g.ch);

    probe.language(kArabic);
    auto stand = [&](int level) {
        probe.enter(level);
        for (int i = 0; i < 600 && !probe.stands(level); ++i) session.run(1);
        ASSERT_TRUE(probe.stands(level)) << "level " << level << " did not open";
        session.run(60);  // its opening fade
    };
    auto say = [](int32_t line) { return [line](const Probe& p) { p.say(line); }; };
    auto lineShown = [](const Probe& p) { return p.lineShown(); };
    auto scene = [](int32_t s) { return [s](const Probe& p) { p.scene(s); }; };
    auto sceneShown = [](int32_t s) { return [s](const Probe& p) { return p.sceneShown(s); }; };

    const Shown shown[] = {
        {kStation, "the station: Sbooch's price of the repair, a number written in the line", say(0), lineShown,
         kDialogueBox, {"10000"}},
        {-1, "the zootel's kinds, a number formatted into the line", say(1), lineShown, kDialogueBox, {"12"}},
        // 12 guests of 17 rooms: the pair stands left to right, as in the
        // other languages.
        {-1, "the zootel's occupancy, two numbers formatted into the line", say(2), lineShown, kDialogueBox,
         {"12", "17"}},
        // "12 of 17 creatures discovered", read from the right.
        {-1, "the capture toast", [](const Probe& p) { p.toast(); }, [](const Probe& p) { return p.toastShown(); },
         kTopOfScreen, {"17", "12"}},
        {-1, "the prison's day card", scene(kPrisonDay), sceneShown(kPrisonDay), kWholeScreen, {"12"}},
        {-1, "the arcade: its best score and its price", scene(kArcadeTitle), sceneShown(kArcadeTitle), kWholeScreen,
         {"123456", "10"}},
        // Heaven's gate's "make 50 friends" (a number written in the line),
        // the counts "0/5" and "12/67" left to right, and the completion
        // "%0" in the stat box.
        {kStation, "the tasks app: a number written in a task's line, the counts", scene(kTasks), sceneShown(kTasks),
         kWholeScreen, {"50", "0", "5", "12", "67", "0"}},
        // Its best time in the line the key prompts are written with, and
        // the games won in the stat box.
        {kStation, "the minesweeper: its best time, the games won", scene(kSweeper), sceneShown(kSweeper),
         kWholeScreen, {"137", "3"}},
    };

    const fs::path failures = fs::path(GOLDEN_FAILURE_DIR) / "arabic-numbers";
    std::string wrong;
    int index = 0;
    for (const Shown& s : shown) {
        if (s.level >= 0) stand(s.level);
        s.show(probe);
        int waited = 0;
        while (!s.shown(probe) && waited < 600) {
            session.run(1);
            ++waited;
        }
        session.run(4);  // drawn
        const harness::Picture picture = session.picture();
        char file[64];
        std::snprintf(file, sizeof file, "%02d.png", index++);
        if (!s.shown(probe)) {
            fs::create_directories(failures);
            harness::writePng((failures / file).string(), picture);
            wrong += std::string("\n  ") + s.what + ": never shown (" + (failures / file).string() + ")";
            continue;
        }
        const std::vector<std::string> read = reading::readNumbers(picture, fonts, s.box);
        if (const char* pictures = std::getenv("READING_PICTURES"))
            harness::writePng(std::string(pictures) + "/" + file, picture);
        if (read == s.numbers) continue;
        fs::create_directories(failures);
        harness::writePng((failures / file).string(), picture);
        wrong += std::string("\n  ") + s.what + ": read " + joined(read) + ", meant " + joined(s.numbers) + " (" +
                 (failures / file).string() + ")";
    }
    EXPECT_TRUE(wrong.empty()) << "Arabic numbers that do not read in order:" << wrong;
}

}  // namespace
