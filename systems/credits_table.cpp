// The credit table: who and what made the game, in the order it scrolls.
// The control records (speed tiers, replays, the thank-you lines, the
// statistics) stand at fixed indices; the credit lines are laid out in
// blocks between them, and every record no block uses is blank (no text,
// no height), so the table keeps its size whatever the lines say.
#include <array>
#include <stdexcept>

#include "systems/credits.h"

namespace systems::credits {

namespace {

using Table = std::array<CreditRecord, kRecordCount>;

// A heading in the dialogue font; `top` pixels above it.
constexpr CreditRecord H(const char* text, uint8_t top = 16) { return {text, ckText, 1, 1, 0, top, 0, 0, 0}; }
// A line on a row of its own.
constexpr CreditRecord A(const char* text, uint8_t top = 0) { return {text, ckText, 0, 1, 0, top, 0, 0, 0}; }
// A line that shares its row with the next one when both are short enough
// (left column, then right).
constexpr CreditRecord N(const char* text) { return {text, ckText, 0, 0, 0, 0, 0, 0, 0}; }
// The left half of a forced pair.
constexpr CreditRecord P(const char* text) { return {text, ckText, 0, 1, 1, 0, 0, 0, 0}; }
// The alone flag keeps a blank from pairing with the record after it. The empty string gives a
// reader a valid pointer, where a value-initialised record would hold null.
constexpr CreditRecord kBlank = {"", ckText, 0, 1, 0, 0, 0, 0, 0};

// A replay begins when the writer meets it, 196 pixels below the top of the
// screen: its top margin lets the lines before it scroll up first.
constexpr uint8_t kBeforeReplay = 160;
// The scene number indexes replayScenes, so it must stay below kReplayCount (14). The table uses
// eleven of those indices and passes over 2, 9 and 13.
constexpr CreditRecord replay(uint8_t kind, uint8_t scene) {
    return {"", kind, 0, 0, 0, kBeforeReplay, 0, scene, 0};
}
constexpr CreditRecord marker(uint8_t kind) { return {"", kind, 0, 0, 0, 0, 0, 0, 0}; }

// ---- the blocks, each laid down from the record after a control record

constexpr CreditRecord kOpening[] = {
    {"WENDLE", ckText, 1, 1, 0, 224, 16, 0, 0},
    A("a journey across twelve planets"),
    A("made in the open, one issue at a time", 8),
    H("Made by", 32),
    P("Direction and design"), A("the lead engineer"),
    P("Programming"), A("the lead and helpers"),
    P("Art and animation"), A("the helpers"),
    P("Music and sound"), A("made in-house"),
    P("Writing"), A("the whole team"),
};

// N lines leave both flags clear, so each may pair with whatever follows it. The runs here are 8
// and 12 lines long; an odd run would leave its last line free to pair with the heading after it.
// Laid down from 33, the 23 records end at 55 and leave 56 to 125 blank.
constexpr CreditRecord kRunner[] = {
    H("The runner", 32),
    A("velmo, the window around the game"),
    N("Window and pacing"), N("Picture renderer"), N("Sound mixer"), N("Input mapping"),
    N("Save files"), N("Storefront bridge"), N("Logging"), N("Game module loader"),
    H("The engine"),
    N("Scenes and systems"), N("Sprites and labels"), N("Tile streaming"), N("Camera"),
    N("Palette fader"), N("Transitions"), N("Script coroutines"), N("Text engine"),
    N("Animations"), N("Sound effects"), N("Songs and jingles"), N("Rumble"),
};

constexpr CreditRecord kWorld[] = {
    H("Play", 32),
    N("The player"), N("Weapons and gadgets"), N("Physics and collision"), N("Doors and passages"),
    N("Platforms and lifts"), N("Pickups"), N("Checkpoints"), N("Hazards"),
    N("Robots"), N("Creatures"), N("Bosses"), N("Friends"),
    H("Levels"),
    N("The Outpost"), N("Zandunia"), N("Croxco Scrapheap"), N("Rumbly Jungle"),
    N("Totummy Temples"), N("Resonarion"), N("Grand Zootel"), N("Wytchberg"),
    N("Lunar Penitentiary"), N("Echelon"), N("Xenolith"), N("Saltsoup Basin"),
};

// The first block after the tier 2 marker, whose speed in kTierSpeeds, 1792, is 7 pixels a frame
// in 24.8. Its 26 records take 180 to 205.
constexpr CreditRecord kShell[] = {
    H("Screens and menus", 32),
    N("Title and files"), N("Options"), N("Language select"), N("World map"),
    N("Dialogue box"), N("Popups"), N("Handheld menu"), N("Handheld apps"),
    N("Room map"), N("Tasks"), N("Friend cards"), N("Minesweeper"),
    N("Media player"), N("Inventory"), N("Settings"), N("Scorecards"),
    H("Story"),
    N("Story scripts"), N("Video cutscenes"), N("In-engine cutscenes"), N("Level views"),
    N("Mission results"), N("Credits"), N("The carnival"), N("The ending"),
};

constexpr CreditRecord kMinigames[] = {
    H("Minigames", 32),
    N("Fishing"), N("Rhythm"), N("Burger shop"), N("Dozid Ozivo"),
    N("Breakout"), N("Two-player missions"), N("Mall games"), N("Arcade"),
    H("Tools"),
    N("Art generators"), N("Level builder"), N("Font builder"), N("Music builder"),
    N("Sound recipes"), N("Video encoder"), N("Text tables"), N("Scene registry"),
    H("Testing"),
    A("headless harness and golden pictures"),
    A("storyboards, runner tests and benchmarks"),
};

constexpr CreditRecord kMusicA[] = {
    H("Music", 32),
    A("every song written for this game", 0),
    N("Title Theme"), N("Observatory"), N("Basement"), N("Navigator"),
    N("Tentacore Fight"), N("Zandunia Dunes"), N("Mamacuda Appears"), N("Mamacuda Fight"),
    N("Warehouse"), N("Rumbly Jungle"), N("Meet Planck"), N("Bear Brawl"),
    N("Rumbly Cave"), N("Gone Fishing"), N("Croxco"), N("Croxco Cave"),
    N("Drill Duel"), N("Wytchberg"), N("Witch's Hut"), N("Inside Davo"),
};

constexpr CreditRecord kMusicB[] = {
    H("More music", 32),
    N("The Chase"), N("Bolly Zone"), N("Totummy"), N("Temple Puzzles"),
    N("Gift Shop"), N("Lunar Pen"), N("Lunar Mines"), N("Breakout"),
    N("Free at Last"), N("Resonarion"), N("Sound Tower"), N("Woofer Jam"),
    N("Tweeter Jam"), N("Zootel Lobby"), N("Aquarium"), N("Station"),
    N("Homes"), N("Mall"), N("Mall Remix"), N("Burger Dog"),
};

constexpr CreditRecord kMusicC[] = {
    H("Still more music", 32),
    N("Arcade"), N("Dozid Ozivo"), N("Works"), N("Hunted"),
    N("Xenolith"), N("Xenolith Chase"), N("Council Hall"), N("Big Trouble"),
    N("Council Clash"), N("Day Trip"), N("Prototype"), N("Orange Island"),
    N("Carnival"), N("Rush Hour"),
    H("Sound"),
    A("every effect built from recipes at build time"),
};

// P sets both alone and pair, and pair wins, so each P may share its row with the record right
// after it. The two must stay adjacent: a record slipped between them would become the right half.
// The A that follows is alone without pair, which ends the row.
constexpr CreditRecord kLanguages[] = {
    H("Languages", 32),
    P("English"), A("the writers"),
    P("Francais"), A("the translators"),
    P("Espanol"), A("the translators"),
    P("Portugues"), A("the translators"),
    P("Deutsch"), A("the translators"),
    P("Nihongo"), A("the translators"),
    P("Zhongwen"), A("the translators"),
    P("Arabiya"), A("the translators"),
    A("read right to left, digits kept in order", 8),
};

// Each half of a pair has 127 pixels at most (kPairFirstMax, kPairSecondMax), so a longer name has
// to be checked against that width.
constexpr CreditRecord kLibraries[] = {
    H("Built with", 32),
    A("free software from the Debian archive"),
    P("Window, input, sound out"), A("SDL2"),
    P("Module music"), A("libxmp"),
    P("Ogg music"), A("stb_vorbis"),
    P("Pictures"), A("stb_image_write"),
    P("Script stacks"), A("Boost.Context"),
    P("Tests"), A("GoogleTest"),
    P("Benchmarks"), A("Google Benchmark"),
    P("Builds"), A("CMake and Ninja"),
    P("Compiler"), A("GCC"),
    P("Generators"), A("Python 3"),
};

// The Arabic font notice is one sentence cut over three A records. They must stay together and in
// order; only the first carries a margin (8 pixels), so they read as one paragraph.
constexpr CreditRecord kFonts[] = {
    H("Fonts", 32),
    P("Latin letters"), A("misc-fixed (xfonts-base)"),
    P("Japanese, Chinese"), A("WenQuanYi Bitmap Song"),
    P("Japanese, small"), A("Misaki Gothic"),
    P("Arabic forms"), A("ClearlyU Arabic 12"),
    A("Arabic font (c) 2002 Computing Research", 8),
    A("Labs, New Mexico State University,"),
    A("used under its MIT-style licence"),
    P("Arabic shaping"), A("python3-arabic-reshaper"),
    P("Key prompts"), A("our own"),
};

constexpr CreditRecord kCast[] = {
    H("Friends met along the way", 32),
    N("Aelia"), N("Alby"), N("Caspen"), N("Tommy"),
    N("Wilbo"), N("Planck"), N("Davo"), N("Ensis"),
    A("and sixty more friends of the planets", 8),
    H("Who stood in the way"),
    N("Mamacuda"), N("Tentacore"), N("The Bears"), N("The Council"),
    N("Croxco"), N("The Beast"), N("Biggie Drill"), N("The Sentry Gun"),
};

// These eight records end at 3454. The 499 blanks from there to 3953 add no height, so on screen
// the thank-you lines still follow closely.
constexpr CreditRecord kThanks[] = {
    H("Thanks", 32),
    A("the Debian project and its package maintainers"),
    A("everyone who keeps free fonts and libraries alive"),
    A("everyone who filed an issue"),
    A("everyone who tested a build"),
    A("and you, for playing to the end", 16),
    H("No planets were harmed", 32),
    A("in the making of this game"),
};

// ---- the layout

constexpr void place(Table& t, int64_t at, int64_t before, const CreditRecord* lines, size_t count) {
    // The bound is exclusive, so a block may fill its gap exactly; kOpening, 14 records from 0
    // with a bound of 32, leaves 18 spare. The table is built at compile time, where reaching this
    // throw is a compile error, so an overlong block stops the build.
    if (at + static_cast<int64_t>(count) > before) throw std::logic_error("a credit block runs into a control record");
    for (size_t i = 0; i < count; ++i) t[at + i] = lines[i];
}
template <size_t N>
constexpr void place(Table& t, int64_t at, int64_t before, const CreditRecord (&lines)[N]) {
    place(t, at, before, lines, N);
}

// Blanks go in first, then the blocks and control records over them, so an index nobody writes
// stays blank. The control indices are written out here and again in credits.h (kReplayRecords,
// kFastFrom and others): moving one means changing both, along with the bounds of the blocks on
// either side.
consteval Table build() {
    Table t{};
    for (CreditRecord& r : t) r = kBlank;
    place(t, 0, 32, kOpening);
    t[32] = replay(ckReplayVideo, 0);
    place(t, 33, 126, kRunner);
    t[126] = replay(ckReplayVideo, 1);
    place(t, 127, 179, kWorld);
    t[179] = marker(ckTier2);
    place(t, 180, 338, kShell);
    t[338] = replay(ckReplayVideo, 3);
    place(t, 339, 689, kMinigames);
    t[689] = replay(ckReplayVideo, 4);
    place(t, 690, 878, kMusicA);
    t[878] = replay(ckReplayVideo, 5);
    place(t, 879, 1238, kMusicB);
    t[1238] = replay(ckReplayVideo, 6);
    place(t, 1239, 1524, kMusicC);
    t[1524] = replay(ckReplayVideo, 7);
    place(t, 1525, 1899, kLanguages);
    // The one in-engine replay in the table. Its index has to agree with kInEngineReplayRecord as
    // well as with its entry in kReplayRecords.
    t[1899] = replay(ckReplayInEngine, 8);
    place(t, 1900, 2597, kLibraries);
    t[2597] = replay(ckReplayVideo, 10);
    place(t, 2598, 3001, kFonts);
    t[3001] = replay(ckReplayVideo, 11);
    place(t, 3002, 3446, kCast);
    t[3446] = replay(ckReplayVideo, 12);
    place(t, 3447, 3954, kThanks);
    // Back to tier 0, listed as 384 or 1.5 pixels a frame, just ahead of the thank-you lines.
    t[3954] = marker(ckTier0);
    t[3955] = {"", ckThankYou, 1, 1, 0, 64, 0, 0, 0};
    t[3956] = {"", ckAreYouAwake, 0, 1, 0, 16, 16, 0, 0};
    t[3957] = marker(ckEnd);
    // The order must match the one noted at kFirstStatistic. Each label sits at an even offset
    // with its value right after it, which puts friends at 3960 and 3961.
    constexpr uint8_t kStats[8] = {ckCompletionLabel, ckCompletionValue, ckFriendsLabel, ckFriendsValue,
                                   ckItemsLabel,      ckItemsValue,      ckTimeLabel,    ckTimeValue};
    for (int i = 0; i < 8; ++i) {
        const bool label = i % 2 == 0;
        // All eight use the dialogue font. A label sets pair so that its value may join its row
        // despite that; a value leaves pair clear, so the next label starts a new row. The last
        // index is 3958 + 7 = 3965, the end of the table.
        t[kFirstStatistic + i] = {"", kStats[i], 1, 0, static_cast<uint8_t>(label ? 1 : 0),
                                  static_cast<uint8_t>(i == 0 ? 64 : 0), 0, 0, 0};
    }
    return t;
}

}  // namespace

// Since build() is consteval, the table is a compile-time constant, and code that runs during
// start-up can read it with no initialisation order to mind.
extern const std::array<CreditRecord, kRecordCount> creditTable = build();

}  // namespace systems::credits
