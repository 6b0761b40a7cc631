// The options record and "options.ini": first start, the text written, and
// the parser's rules and log lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "save_host.h"
#include "korri/inifile.h"
#include "save_support.h"
#include "savedata.h"

namespace {

using namespace std::string_literals;

const char* const kDefaultIni =
    "language=en\ndifficulty=1\nflashing=true\nfullscreen=false\n"
    "pixelScale=3\nmusicStyle=1\nmusicVolume=70\nsoundVolume=70\n";

// A player's whole text, away from the defaults, and the options it gives.
const char* const kPlayersIni = "language=de\ndifficulty=2\nflashing=false\nfullscreen=true\n"
                                "pixelScale=4\nmusicStyle=0\nmusicVolume=30\nsoundVolume=40\n";
void expectThePlayersOptions() {
    EXPECT_EQ(savedata::opts.language, 7);
    EXPECT_EQ(savedata::opts.difficulty, 2);
    EXPECT_EQ(savedata::opts.flashing, 0);
    EXPECT_EQ(savedata::opts.fullscreen, 1);
    EXPECT_EQ(savedata::opts.pixelScale, 4);
    EXPECT_EQ(savedata::opts.musicStyle, 0);
    EXPECT_EQ(savedata::opts.musicVolume, 30);
    EXPECT_EQ(savedata::opts.soundVolume, 40);
}

// The default options record, byte by byte, with its CRC.
std::array<uint8_t, 548> expectedDefaultOptions(uint8_t language) {
    std::array<uint8_t, 548> r{};
    std::memcpy(r.data() + 4, "WdStore1", 8);
    r[12] = language;
    r[14] = 1;   // flashing
    r[16] = 3;   // pixel scale
    r[20] = 1;   // music style
    r[24] = 70;  // music volume
    r[28] = 70;  // sound volume
    r[34] = 1;   // difficulty
    savetest::put32(r.data(), savetest::referenceCrc(r.data() + 4, 544));
    return r;
}

// A first start writes the options text alone: the image, which holds the
// options record too, comes with the first save of the game.
TEST(OptionsFile, FirstStartWritesTheTextAndTheFirstSaveTheImage) {
    for (const uint8_t language : {0, 5}) {
        SCOPED_TRACE(static_cast<int>(language));
        savetest::Host host;
        savetest::bootOptions(language);  // 5: the storefront's language
        EXPECT_TRUE(host.logged("No save file exists."));
        EXPECT_EQ(host.writes, std::vector<std::string>{"options.ini"});
        EXPECT_FALSE(host.exists("wendle.sav"));
        if (language == 0) {
            EXPECT_EQ(host.read("options.ini"), kDefaultIni);
            EXPECT_TRUE(host.logged("Wrote " + host.path("options.ini").string()));
        } else {
            EXPECT_EQ(host.read("options.ini").substr(0, 15), "language=pt-br\n");
        }

        savedata::activeSavFileIndex = 0;
        savedata::reset(false);
        ASSERT_TRUE(savedata::save());
        const std::string image = host.read("wendle.sav");
        ASSERT_EQ(image.size(), 17968u);
        const auto expected = expectedDefaultOptions(language);
        EXPECT_EQ(image.substr(128, 548), std::string(expected.begin(), expected.end()));
        EXPECT_EQ(image.substr(0, 128), std::string(128, '\0'));
    }
}

// A start without a save image (the player deleted it to start the story
// again, or a sync has not brought it yet) beside the player's
// "options.ini": a whole, valid text gives the options, as it does for an
// image that holds none, and nothing is written until the game saves, which
// writes the image with them and leaves the text as it was. Without a text
// it is a first start, which says only that there is no save file.
TEST(OptionsFile, AMissingImageTakesTheOptionsFromAWholeTextOrResets) {
    const struct {
        const char* name;
        std::optional<std::string> text;  // none: no options.ini
        bool taken;
    } texts[] = {
        {"a whole text", kPlayersIni, true},
        {"no text", std::nullopt, false},
    };
    for (const auto& [name, text, taken] : texts) {
        SCOPED_TRACE(name);
        savetest::Host host;
        if (text) host.write("options.ini", *text);
        host.clearLog();
        savetest::bootOptions();
        const std::string ini = host.path("options.ini").string();
        const std::string record = "The options record in " + host.path("wendle.sav").string() + " is missing (no save file); ";
        EXPECT_TRUE(host.logged("No save file exists."));
        EXPECT_TRUE(savedata::validateOptions());
        if (taken) {
            EXPECT_TRUE(host.logged(record + "the options are taken from " + ini + ".")) << testing::PrintToString(host.logs);
            expectThePlayersOptions();
            EXPECT_TRUE(host.writes.empty()) << "nothing is written at start: " << testing::PrintToString(host.writes);

            // The first save writes the image with them, and the text stays.
            savedata::activeSavFileIndex = 0;
            savedata::reset(false);
            ASSERT_TRUE(savedata::save());
            EXPECT_EQ(host.read("options.ini"), kPlayersIni);
            std::filesystem::remove(host.path("options.ini"));
            SCOPED_TRACE("read from the image alone");
            savetest::bootOptions();
            expectThePlayersOptions();
        } else {
            EXPECT_FALSE(host.loggedContaining("options record")) << "a first start";
            EXPECT_EQ(host.read("options.ini"), kDefaultIni);
            EXPECT_EQ(host.writes, std::vector<std::string>{"options.ini"}) << "no image until the game saves";
        }
    }
}

// A first save of the story: the image, with the options record in it.
void saveTheStory() {
    savedata::activeSavFileIndex = 0;
    savedata::reset(false);
    ASSERT_TRUE(savedata::save());
}

// The player's text with a line taken out, or one put in place of another.
std::string playersIniWithout(const std::string& line) {
    std::string text = kPlayersIni;
    text.erase(text.find(line), line.size());
    return text;
}
std::string playersIniWith(const std::string& line, const std::string& instead) {
    std::string text = kPlayersIni;
    text.replace(text.find(line), line.size(), instead);
    return text;
}

// Without a save image, "options.ini" gives the options it holds over the
// defaults, as it does over an image's record: a key missing, refused or out
// of range takes its default (the language missing, the storefront's is
// chosen and saved at once), and the others stand, at this start and the
// next. The player's text, which the game cannot take as it found it, is
// kept in "options.ini.bak" before it is first written over, once.
TEST(OptionsFile, AMissingImageKeepsTheKeysATextHolds) {
    const struct {
        const char* name;
        std::string text;
        // language, difficulty, flashing, fullscreen, pixelScale, musicStyle, musicVolume, soundVolume
        std::array<int, 8> values;
        bool savedAtStart;  // the language chosen at start
    } cases[] = {
        {"no musicVolume line", playersIniWithout("musicVolume=30\n"), {7, 2, 0, 1, 4, 0, 70, 40}, false},
        {"no language line", playersIniWithout("language=de\n"), {5, 2, 0, 1, 4, 0, 30, 40}, true},
        {"a difficulty refused", playersIniWith("difficulty=2", "difficulty=hard"), {7, 1, 0, 1, 4, 0, 30, 40}, false},
        {"a language refused", playersIniWith("language=de", "language=klingon"), {5, 2, 0, 1, 4, 0, 30, 40}, true},
        {"a volume out of range", playersIniWith("musicVolume=30", "musicVolume=300"), {7, 2, 0, 1, 4, 0, 100, 40}, false},
        {"a syntax error after four keys", playersIniWith("pixelScale=4", "pixelScale 4"), {7, 2, 0, 1, 3, 1, 70, 70}, false},
        {"two keys alone", "pixelScale=5\nmusicVolume=20\n", {5, 1, 1, 0, 5, 1, 20, 70}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        savetest::Host host;
        host.write("options.ini", c.text);
        host.clearLog();
        savetest::bootOptions(5);  // the storefront's language: pt-br
        const auto values = [] {
            const auto& o = savedata::opts;
            return std::array<int, 8>{o.language,   o.difficulty, o.flashing,    o.fullscreen,
                                      o.pixelScale, o.musicStyle, o.musicVolume, o.soundVolume};
        };
        EXPECT_EQ(values(), c.values);
        EXPECT_TRUE(savedata::validateOptions());
        EXPECT_TRUE(host.loggedContaining("the options are taken from " + host.path("options.ini").string()))
            << testing::PrintToString(host.logs);
        if (c.savedAtStart) {
            EXPECT_EQ(host.read("options.ini.bak"), c.text) << "kept before the language chosen was written";
        } else {
            EXPECT_TRUE(host.writes.empty()) << "nothing is written at start: " << testing::PrintToString(host.writes);
        }

        ASSERT_TRUE(savedata::saveOptions());  // a menu closed
        ASSERT_TRUE(savedata::saveOptions());
        EXPECT_EQ(host.read("options.ini.bak"), c.text) << "the player's text is kept";
        EXPECT_EQ(std::count(host.writes.begin(), host.writes.end(), "options.ini.bak"), 1) << "once";
        EXPECT_FALSE(host.exists("wendle.sav")) << "no image until the game saves";
        savetest::bootOptions();
        EXPECT_EQ(values(), c.values) << "the next start";
    }
}

// With a save image, a text the game cannot take as it found it (a value or
// a key it refuses) is kept in "options.ini.bak" before the options are
// first written over it; one whose every line was read is not, whatever it
// leaves to the image or clamps.
TEST(OptionsFile, ATextWithAValueOrKeyRefusedIsBackedUpBeforeItIsWrittenOver) {
    const struct {
        const char* text;
        bool kept;
    } cases[] = {
        {"difficulty=hard\nmusicVolume=30\n", true},
        {"musicVolume=loud\nsoundVolume=40\n", true},
        {"musicVolum=30\n", true},
        {"language=de\nflashing=maybe\n", true},
        {"musicVolume=300\n", false},
        {"musicVolume=30\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        savetest::Host host;
        savetest::bootOptions();
        saveTheStory();
        host.write("options.ini", c.text);
        savetest::bootOptions();
        EXPECT_EQ(host.read("options.ini"), c.text) << "the start writes nothing";
        savedata::opts.pixelScale = 2;
        ASSERT_TRUE(savedata::saveOptions());
        EXPECT_NE(host.read("options.ini").find("pixelScale=2\n"), std::string::npos);
        if (c.kept) {
            EXPECT_EQ(host.read("options.ini.bak"), c.text);
        } else {
            EXPECT_FALSE(host.exists("options.ini.bak"));
        }
    }
}

TEST(OptionsFile, MissingTextKeepsTheImageValues) {
    savetest::Host host;
    savetest::bootOptions();
    saveTheStory();
    savedata::opts.musicVolume = 35;
    savedata::saveOptions();
    std::filesystem::remove(host.path("options.ini"));
    host.clearLog();
    savetest::bootOptions();
    EXPECT_EQ(savedata::opts.musicVolume, 35);
    EXPECT_TRUE(savedata::validateOptions());
    EXPECT_TRUE(host.logged(host.path("options.ini").string() +
                            " is not there yet: the options come from the save file or afresh."))
        << testing::PrintToString(host.logs);
    EXPECT_FALSE(host.loggedContaining("Failed"));
    EXPECT_FALSE(host.loggedContaining("Loaded "));
}

// A text whose reading stopped at a syntax error holds options the game did
// not read: it is kept in "options.ini.bak" before the options are first
// written over it.
TEST(OptionsFile, ATextWhoseReadingStoppedIsBackedUpBeforeItIsWrittenOver) {
    savetest::Host host;
    savetest::bootOptions();
    saveTheStory();
    const std::string text = "musicVolume=30\nthis is no key\nsoundVolume=40\n";
    host.write("options.ini", text);
    host.clearLog();
    savetest::bootOptions();
    const std::string ini = host.path("options.ini").string();
    EXPECT_TRUE(host.logged("Error in " + ini + " at line 2: expected key=value"));
    EXPECT_EQ(savedata::opts.musicVolume, 30);
    EXPECT_EQ(savedata::opts.soundVolume, 70) << "what follows the error is not read";
    EXPECT_EQ(host.read("options.ini"), text) << "the start writes nothing";

    savedata::opts.pixelScale = 2;
    ASSERT_TRUE(savedata::saveOptions());
    EXPECT_EQ(host.read("options.ini.bak"), text);
    EXPECT_TRUE(host.logged("Backed up " + ini + " to " + ini + ".bak"));
    EXPECT_NE(host.read("options.ini").find("pixelScale=2\n"), std::string::npos);
    ASSERT_TRUE(savedata::saveOptions());
    EXPECT_EQ(std::count(host.writes.begin(), host.writes.end(), "options.ini.bak"), 1) << "one backup per start";
}

// An options record in an image that is there but holds no options the game
// wrote (damaged, or empty: the file empty or all zero): the player's
// settings come back from "options.ini" when it is whole and valid, and both
// files are written with them; any other text resets the options and is kept
// in "options.ini.bak".
TEST(OptionsFile, ARecordWithoutOptionsTakesThemFromAWholeTextOrResets) {
    const std::string kWhole = "language=de\ndifficulty=2\nflashing=%s\nfullscreen=true\n"
                               "pixelScale=4\nmusicStyle=0\nmusicVolume=%s\nsoundVolume=40\n";
    const auto whole = [&](const char* flashing, const char* music) {
        std::string t = kWhole;
        t.replace(t.find("%s"), 2, flashing);
        t.replace(t.find("%s"), 2, music);
        return t;
    };
    const std::string kPlayers = whole("false", "30");
    ASSERT_EQ(kPlayers, kPlayersIni);
    const struct {
        const char* name;
        std::string (*spoil)(std::string image);
        const char* cause;
    } images[] = {
        {"a damaged record",
         [](std::string image) {
             image[128 + 24] = 36;  // the music volume, without a new CRC
             return image;
         },
         "is damaged"},
        {"an empty file", [](std::string) { return std::string(); }, "is empty"},
        {"a file of zeros", [](std::string) { return std::string(savedata::kFileSize, '\0'); }, "is empty"},
    };
    const struct {
        const char* name;
        std::optional<std::string> text;  // none: no options.ini beside the image
        bool taken;
    } texts[] = {
        {"a whole text", kPlayers, true},
        {"keys in another case and order", "SOUNDVOLUME=40\nmusicvolume=30\nmusicStyle=0\npixelScale=4\n"
                                           "fullscreen=true\nflashing=false\ndifficulty=2\nlanguage=de\n", true},
        {"no text", std::nullopt, false},
        {"a key missing", "language=de\nflashing=false\nmusicVolume=30\nsoundVolume=40\n", false},
        {"a value refused", whole("maybe", "30"), false},
        {"a value out of range", whole("false", "300"), false},
        {"a refused line after a whole text", kPlayers + "this is no key\n", false},
    };
    for (const auto& image : images) {
        for (const auto& [name, text, taken] : texts) {
            SCOPED_TRACE(std::string(image.name) + ", " + name);
            savetest::Host host;
            savetest::bootOptions();
            saveTheStory();
            host.write("wendle.sav", image.spoil(host.read("wendle.sav")));
            if (text)
                host.write("options.ini", *text);
            else
                std::filesystem::remove(host.path("options.ini"));
            host.clearLog();
            savetest::bootOptions();
            const std::string record =
                "The options record in " + host.path("wendle.sav").string() + " " + image.cause + "; ";
            EXPECT_TRUE(savedata::validateOptions());
            if (taken) {
                EXPECT_TRUE(host.logged(record + "the options are taken from " + host.path("options.ini").string() + "."));
                expectThePlayersOptions();
                EXPECT_EQ(host.read("options.ini"), kPlayers);
                EXPECT_FALSE(host.exists("options.ini.bak"));
            } else {
                EXPECT_TRUE(host.logged(record + "the options are reset to defaults."));
                EXPECT_EQ(savedata::opts.flashing, 1);
                EXPECT_EQ(savedata::opts.musicVolume, 70);
                EXPECT_EQ(host.read("options.ini"), kDefaultIni);
                if (text) {
                    EXPECT_EQ(host.read("options.ini.bak"), *text) << "the player's text is kept";
                }
            }
            // The image holds the same options again, whole: a start without the
            // text reads them from it alone.
            std::filesystem::remove(host.path("options.ini"));
            host.clearLog();
            savetest::bootOptions();
            EXPECT_FALSE(host.loggedContaining("options record"));
            EXPECT_EQ(savedata::opts.flashing, taken ? 0 : 1);
            EXPECT_EQ(savedata::opts.musicVolume, taken ? 30 : 70);
        }
    }
}

TEST(OptionsFile, UnlockCreditsSavesAtOnce) {
    savetest::Host host;
    savetest::bootOptions();
    saveTheStory();  // the story's end saves first
    EXPECT_TRUE(savedata::unlockCredits());
    const std::string image = host.read("wendle.sav");
    EXPECT_EQ(image[128 + 32], 1);
    EXPECT_EQ(image[128 + 33], 1);
    savetest::bootOptions();
    EXPECT_TRUE(savedata::validateOptions());
    EXPECT_EQ(savedata::opts.creditsUnlocked[0], 1);
}

struct ParseCase {
    const char* name;
    std::string text;
    // language, difficulty, flashing, fullscreen, pixelScale, musicStyle, musicVolume, soundVolume
    std::array<int, 8> values;
    std::vector<std::string> logs;  // "{ini}" stands for the file's path
};

constexpr std::array<int, 8> kDefaults = {0, 1, 1, 0, 3, 1, 70, 70};

std::array<int, 8> with(std::initializer_list<std::pair<int, int>> changes) {
    auto v = kDefaults;
    for (auto [i, value] : changes) v[static_cast<size_t>(i)] = value;
    return v;
}
enum { L, D, F, FS, PS, MS, MV, SV };

TEST(OptionsFile, ParserTable) {
    const std::string longValue(100000, 'e');
    const ParseCase cases[] = {
        {"every key", "language=fr\ndifficulty=2\nflashing=false\nfullscreen=true\npixelScale=5\n"
                      "musicStyle=0\nmusicVolume=40\nsoundVolume=10\n",
         {1, 2, 0, 1, 5, 0, 40, 10}, {}},
        {"clamps", "pixelScale=9\nmusicVolume=-5\ndifficulty=7\nsoundVolume=1000\nmusicStyle=-1\n",
         with({{PS, 6}, {MV, 0}, {D, 2}, {SV, 100}, {MS, 0}}), {}},
        {"wide values clamp", "pixelScale=4000000000\nsoundVolume=-9223372036854775808\n",
         with({{PS, 6}, {SV, 0}}), {}},
        {"keys ignore case", "PIXELSCALE=4\nLanguage=pt-br\nMusicVolume=15\n",
         with({{PS, 4}, {L, 5}, {MV, 15}}), {}},
        {"language rest ignores case", "language=pT-Br\n", with({{L, 5}}), {}},
        {"language first letter exact", "language=EN\ndifficulty=0\n", with({{D, 0}}),
         {"Error in config key 'language': Invalid enum value: EN"}},
        {"underscores dropped after the first letter", "language=d_E\n", with({{L, 7}}), {}},
        {"bad enum", "language=xx\n", kDefaults, {"Error in config key 'language': Invalid enum value: xx"}},
        {"empty enum", "language=\n", kDefaults, {"Error in config key 'language': Invalid enum value: "}},
        {"booleans", "flashing=Off\nfullscreen=Y_E_S\n", with({{F, 0}, {FS, 1}}), {}},
        {"bad boolean keeps value, next keys apply", "flashing=maybe\nmusicVolume=55\n",
         with({{MV, 55}}), {"Error in config key 'flashing': cannot interpret as a bool: maybe"}},
        {"key as written in the message", "FullScreen=2\n", kDefaults,
         {"Error in config key 'FullScreen': cannot interpret as a bool: 2"}},
        {"bad integers", "difficulty=1.5\npixelScale=\nsoundVolume=4x\nmusicVolume=+-3\n", kDefaults,
         {"Error in config key 'difficulty': invalid integer: 1.5",
          "Error in config key 'pixelScale': invalid integer: ",
          "Error in config key 'soundVolume': invalid integer: 4x",
          "Error in config key 'musicVolume': invalid integer: +-3"}},
        {"overflowing integer is invalid", "musicVolume=99999999999999999999\nsoundVolume=+30\n",
         with({{SV, 30}}), {"Error in config key 'musicVolume': invalid integer: 99999999999999999999"}},
        {"unknown keys", "volume=3\nfoo=bar\n", kDefaults,
         {"Error in config key 'volume': unknown key", "Error in config key 'foo': unknown key"}},
        {"later line wins", "pixelScale=2\npixelScale=5\n", with({{PS, 5}}), {}},
        {"named sections are ignored", "pixelScale=2\n[extra]\npixelScale=5\nmusicVolume=10\n",
         with({{PS, 2}}), {}},
        {"an empty section name is a section too", "[]\npixelScale=5\n", kDefaults, {}},
        {"quoted values", "language=\"de\"\nmusicVolume = \"35\" ; comment\n", with({{L, 7}, {MV, 35}}), {}},
        {"comments, blank lines, CRLF", "; comment\r\n\r\n# other\r\nsoundVolume=20\r\n",
         with({{SV, 20}}), {}},
        {"syntax error stops parsing", "pixelScale=2\nthis is not ini\nmusicVolume=10\n",
         with({{PS, 2}}), {"Error in {ini} at line 2: expected key=value"}},
        {"unterminated header", "musicStyle=0\n[extra\nsoundVolume=1\n", with({{MS, 0}}),
         {"Error in {ini} at line 2: unterminated section header"}},
        {"unterminated quote", "musicStyle=0\nlanguage=\"fr\nsoundVolume=1\n", with({{MS, 0}}),
         {"Error in {ini} at line 2: unterminated quoted value"}},
        {"missing key", "=5\n", kDefaults, {"Error in {ini} at line 1: missing key"}},
        {"overlong line", "language=" + longValue + "\n" + std::string(70000, 'k') + "=1\nmusicVolume=5\n",
         with({{MV, 5}}),
         {"Error in config key 'language': Invalid enum value: " + longValue,
          "Error in config key '" + std::string(70000, 'k') + "': unknown key"}},
        // A zero byte in a value is logged escaped, not as the end of the message.
        {"binary bytes", "\x01\xff\x7f=\x02\npixelScale=4\0\nsoundVolume=25\n"s,
         with({{SV, 25}}),
         {"Error in config key '\\x01\xff\\x7f': unknown key", "Error in config key 'pixelScale': invalid integer: 4\\x00"}},
        {"binary line without equals", "soundVolume=25\n\x80\x81\x00\x02\nmusicVolume=1\n"s,
         with({{SV, 25}}), {"Error in {ini} at line 2: expected key=value"}},
        {"empty file", "", kDefaults, {}},
        {"byte order mark", "\xEF\xBB\xBFmusicVolume=45\n", with({{MV, 45}}), {}},
    };

    savetest::Host host;
    savetest::bootOptions();
    saveTheStory();  // a valid image with default options
    const std::string iniPath = host.path("options.ini").string();
    for (const ParseCase& c : cases) {
        host.write("options.ini", c.text);
        host.clearLog();
        savetest::bootOptions();
        const auto& o = savedata::opts;
        const std::array<int, 8> got = {o.language, o.difficulty, o.flashing, o.fullscreen,
                                        o.pixelScale, o.musicStyle, o.musicVolume, o.soundVolume};
        EXPECT_EQ(got, c.values) << c.name;
        EXPECT_TRUE(savedata::validateOptions()) << c.name;
        EXPECT_TRUE(host.logged("Loaded " + iniPath)) << c.name;
        std::vector<std::string> errors;
        for (const auto& line : host.logs)
            if (line.rfind("Error in", 0) == 0) errors.push_back(line);
        std::vector<std::string> expected;
        for (std::string line : c.logs) {
            if (auto at = line.find("{ini}"); at != std::string::npos) line.replace(at, 5, iniPath);
            expected.push_back(line);
        }
        EXPECT_EQ(errors, expected) << c.name;
    }
}

TEST(OptionsIni, WriterQuotesOnlyWhatNeedsIt) {
    korri::inifile::Document table;
    table.topLevel = {
        {"plain", "A-z 0.9/\\_"}, {"high", "\xC3\xA9t\xC3\xA9"}, {"empty", ""},
        {"eq", "a=b"}, {"quote", "say \"hi\""}, {"semi", "x;y"},
    };
    EXPECT_EQ(korri::inifile::write(table),
              "plain=A-z 0.9/\\_\nhigh=\xC3\xA9t\xC3\xA9\nempty=\neq=\"a=b\"\n"
              "quote=\"say \\\"hi\\\"\"\nsemi=\"x;y\"\n");
    // What is written reads back as it was.
    const auto back = korri::inifile::parse(korri::inifile::write(table), korri::inifile::Syntax::freeText);
    EXPECT_EQ(back.topLevel, table.topLevel);
}

// The image as found is kept beside itself, as a text with a refused value is.
TEST(OptionsRanges, OutOfRangeStoredOptionsFallBackWithALogLine) {
    savetest::Host host;
    savetest::bootOptions();
    saveTheStory();
    std::filesystem::remove(host.path("options.ini"));
    // A record that passes its checksum but holds values no menu can set.
    std::string image = host.read("wendle.sav");
    auto* o = reinterpret_cast<uint8_t*>(image.data()) + 128;
    o[12] = 9;                       // language
    savetest::put32(o + 16, 0);      // pixel scale
    savetest::put32(o + 24, 250);    // music volume
    savetest::put32(o + 20, 0xFFFFFFFFu);  // music style -1
    savetest::put32(o, savetest::referenceCrc(o + 4, 544));
    host.write("wendle.sav", image);
    host.clearLog();
    savetest::bootOptions();
    EXPECT_TRUE(savedata::validateOptions());
    EXPECT_EQ(savedata::opts.language, 0);
    EXPECT_EQ(savedata::opts.pixelScale, 3);
    EXPECT_EQ(savedata::opts.musicVolume, 70);
    EXPECT_EQ(savedata::opts.musicStyle, 1);
    EXPECT_TRUE(host.logged("Option language out of range: 9; using 0"));
    EXPECT_TRUE(host.logged("Option pixelScale out of range: 0; using 3"));
    EXPECT_TRUE(host.logged("Option musicVolume out of range: 250; using 70"));
    EXPECT_TRUE(host.logged("Option musicStyle out of range: -1; using 1"));
    EXPECT_TRUE(host.logged("The options record holds a value out of range."));
    EXPECT_EQ(host.read("wendle.sav.bak"), image) << "the image as found is kept, as for a refused value in a text";
}

}  // namespace
