// The screens' reading check: a frame of the real game taken apart into the
// things a player reads, by what each of them puts on the screen.
//
// Texts: the probe's ink ledger (ink_ledger.h) knows which pixels of video
// memory each text inked and still holds. The frame is drawn again with the
// runner's own renderer, from the frame's own registers line by line, with
// groups of the texts' lines and of the sprites taken away (attribute()):
// the pixels that change spell which line or sprite shows there. Ink a text
// holds that shows nowhere is cut off or covered.
// Icons and badges: the frame's sprites that carry no text; what a sprite
// shows is found with the lines.
// Panels: the frame drawn again with every text's pixels given back to the
// art they were written over; the well a text stands in is the run of the
// art's colour under its ink, reached from its ink without crossing a
// border. Ink outside it sits on the border or outside the panel.
//
// What the check refuses (inspect), rule by rule (rules.h, each in a file of
// its own):
//   overlaps (rule_overlaps.cpp)
//   - a text whose ink touches another's, or two lines of one text that touch;
//   - a sprite touching a text's ink, unless it is that line's own key icon
//     (it stands in the line, between or beside its glyphs);
//   - a sprite over another sprite's pixels, unless it is attached to it (a
//     key icon on the sign it stands on, a badge on its icon: wholly on the
//     other) or the screen allows it;
//   ink shown (rule_ink_shown.cpp)
//   - a text another text wrote over, or with ink cut off (off its surface,
//     or drawn but not shown: under the window's edge, a sprite, a layer);
//   - a word the margin broke in two;
//   - a text none of whose ink shows where its layer alone would show it
//     (covered whole, or cut off whole);
//   order and joins (rule_order.cpp)
//   - a line read back off the picture with its font's glyphs that does not
//     stand in its reading order, read from the side its script demands
//     (one with an Arabic letter from the right, its numbers' digits from
//     the left; one with letters written left to right from the left,
//     outside Arabic; any other the way the ledger says it went down, a
//     copy the game turned for a left-to-right writer the other way), or
//     whose Arabic letters shaped to join a neighbour do not meet one;
//   panels (rule_panels.cpp)
//   - a text's ink outside its well;
//   - a key icon outside its text's well (on the panel's border);
//   edges (rule_edges.cpp)
//   - a key icon, the sign it stands on, or the corner label that the
//     screen's edge cuts (its picture runs past the edge and shows on the
//     edge's line);
//   - the corner label of the handheld menu with pixels its sprites alone
//     would show covered;
//   meant (rule_meant.cpp)
//   - a text the screen means to show (Meant) that none of its element's
//     texts shows, or whose characters theirs are not;
//   unread (rule_unread.cpp)
//   - a line the check could not read back (Unread, told with why) that no
//     allowance names.
// Each rule has a planted fault of its own in planted_test.cpp, and so has
// the allowances' filter (a fault let pass for its element, the same fault
// of its neighbour told). An allowance is asked only once its fault is
// found, and records what it excused (Excused): the tests print what each
// excused in their run, by name and screen. An allowance names the
// languages and the screens where its fault shows: in a test's run, one for
// its language that excused nothing on one of the screens it names (or,
// naming none, on all it was given to) fails the test (fixture.h). A sprite's allowance over others names
// what it may stand over (an element, or kOverAny with why): one that
// names neither lets nothing pass. A screen's allowances name what they let pass and
// why (Allowance): the element, by its tiles or its text, and the reason
// beside it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/content/reading/reader.h"
#include "tests/content/screens/readable/ink_record.h"
#include "tests/harness/harness.h"
#include "tests/harness/picture.h"

namespace ruvo {
struct ScanlineRenderer;
}

namespace readable {

inline constexpr int kW = 320, kH = 180;

// The probe's functions (probe/readable_probe.cpp).
struct Probe {
    bool (*story)(const char* position) = nullptr;
    void (*fill)() = nullptr;
    void (*language)(int32_t id) = nullptr;
    int32_t (*app)(int32_t kind) = nullptr;
    int32_t (*word)(int32_t word) = nullptr;
    int32_t (*texts)(TextRecord* out, int32_t max, InkPixel* pixels, int32_t maxPixels) = nullptr;
    int32_t (*glyph)(int32_t font, uint32_t character, uint8_t* cell, int32_t* height) = nullptr;
    int32_t (*show)(int32_t what, int32_t a, int32_t b) = nullptr;
    // The screens outside the handheld menu (front_end_words.h); null when
    // the module has none.
    int32_t (*front)(int32_t what, int32_t a, int32_t b) = nullptr;
    int32_t (*frontWord)(int32_t word) = nullptr;
    // The reading check's planted screen (probe_words.h Plant); null when the
    // module has none.
    void (*plant)(int32_t what) = nullptr;
    // Where an element of the screen lies in video memory (probe_words.h
    // Element): at most `max` byte ranges, as pairs, into `ranges`; returns
    // how many.
    int32_t (*element)(int32_t element, uint32_t* ranges, int32_t max) = nullptr;
    // The dialogue lines in the box (probe_words.h DialogueStep); null when
    // the module has none.
    int32_t (*dialogue)(int32_t what, int32_t a, int32_t b) = nullptr;
    // The characters of a text a screen means to show (front_end_words.h
    // MeantText), as the ledger spells what is drawn; null when the module
    // has none.
    int32_t (*meant)(int32_t which, char* out, int32_t max) = nullptr;
    // Binds the functions of the loaded module; false when one the handheld's
    // screens need is missing.
    bool bind(const char* modulePath);
};

// A frame as the player saw it, with what it was drawn from: the video
// memory, the sprite table as each line met it (a line handler may change
// it within the frame: the first line of each table), the renderer as the
// frame left it (each line's registers).
struct Frame {
    harness::Picture picture;
    std::vector<uint8_t> vram;
    std::vector<std::pair<int, std::vector<uint8_t>>> oam;
    std::shared_ptr<const ruvo::ScanlineRenderer> renderer;
    std::vector<TextRecord> texts;
    std::vector<InkPixel> pixels;
    std::vector<uint32_t> keyIconTiles;  // the first tile of each key icon's sprite entry
    int32_t cornerLabelTile = -1;        // the first tile of the corner label's sprites, -1 none
    int32_t language = 0;
    // Where each element (probe_words.h Element) lies in video memory: byte
    // ranges [first, second).
    std::vector<std::vector<std::pair<uint32_t, uint32_t>>> elements;
    // The glyphs of the texts' characters, by font (FontId) and character.
    std::map<std::pair<int, char32_t>, reading::Glyph> glyphs;
};
// From now on the session's frames are followed line by line (the sprite
// table as each line meets it).
void follow();
// The frame the session drew last (follow() first).
Frame capture(harness::Session& session, const Probe& probe);

struct Box {
    int x0 = kW, y0 = kH, x1 = 0, y1 = 0;  // [x0, x1) x [y0, y1); empty while x0 >= x1
    bool empty() const { return x0 >= x1 || y0 >= y1; }
    void add(int x, int y);
    void add(const Box& b);
};

// What a screen lets pass beyond the common rules, and why: an element of
// the screen (probe_words.h Element), named by where it lies in video
// memory as the probe reads it off the game: the sprites whose first tile
// is the element's, the texts whose ink is.
inline constexpr unsigned languageBit(int language) { return 1u << language; }
inline constexpr unsigned kEveryLanguage = 0xffu;

struct Allowance {
    enum Kind : uint8_t {
        spriteOverSprite,  // the element's sprites may cover others
        textOffPanel,      // the element's texts stand on no panel (their ink may
                           // leave its well)
        frame,             // the element's sprites that reach over a line (a
                           // selection's frame) may touch it, not cover it
        inkHidden,         // the element's texts may show less than their ink (a
                           // row scrolling out under a window or the screen's
                           // edge); their lines are then not read, in this name
        unread,            // the element's lines may stay unread (Unread) in the
                           // language
    };
    Kind kind;
    int element;
    const char* reason = "";
    int largest = 0;  // only sprites no wider and no taller than this (0: any)
    // spriteOverSprite: only over this element's sprites, or over any
    // sprite (kOverAny, the reason saying why); one that names neither
    // lets nothing pass.
    int over = -1;
    // The languages it is for (a set of languageBit()s), and the screens
    // (the names of those it is given to, without the language: a screen
    // whose name holds one of them), none: every screen it is given to. In
    // a test's run, one whose languages hold the run's language that
    // excused nothing on the screens one of its names matched (or, naming
    // none, on all it was given to) is a fault (fixture.h).
    unsigned languages = kEveryLanguage;
    std::vector<std::string> screens = {};

    bool forLanguage(int language) const { return (languages >> language) & 1u; }
    bool forScreen(const std::string& name) const;
};
inline constexpr int kOverAny = -2;

// What each allowance of a screen let pass (in the order they were given):
// the things it excused, each named as the fault it would have been.
using Excused = std::vector<std::vector<std::string>>;

// A text the screen means to show: the element that holds it, its
// characters as the translation spells them (its values filled in), and
// what it is to a player. It fails when none of the element's texts shows,
// or when theirs are not its characters (a glyph the font lacks, a text cut
// or another text in its place).
struct Meant {
    int element;
    std::string text;
    std::string what;
};

struct Fault {
    std::string message;
    std::vector<Box> boxes;  // framed in the report's picture
};

// A line of a text on the screen that the check could not read back, so
// says nothing of its order or its joins, and why; a fault unless an
// allowance names it (`named`: the allowance's reason).
struct Unread {
    std::string text;  // the text, quoted as the faults quote it
    int line = 0;
    std::string reason;
    std::string named;
};

// The faults of the frame; the lines it could not read back (named or not)
// go to `unread`.
std::vector<Fault> inspect(const Frame& frame, const std::vector<Allowance>& allowances = {},
                           std::vector<Unread>* unread = nullptr, const std::vector<Meant>& meant = {},
                           Excused* excused = nullptr);

// The picture at three times its size with each fault's boxes framed.
void writeReport(const std::string& path, const Frame& frame, const std::vector<Fault>& faults);

}  // namespace readable
