// Every art source under content/gfx, read here on its own, against what the
// generated tables hold: pixels packed as the handheld's tiles, colours as
// 15-bit BGR.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "korri/backgrounds/bgdata.h"
#include "korri/graphics/gfxdata.h"

namespace fs = std::filesystem;

namespace {

// The sources are read from the source tree named at compile time, so the tests need that tree in
// place when they run.
const fs::path contentDir = fs::path(WENDLE_SOURCE_DIR) / "content" / "gfx";

// Kept lines are returned whole, leading spaces included, because a grid row is later indexed by
// column. A row that is only spaces, or whose first other character is '#', would be dropped, so
// grids can't hold one. A file that can't be opened gives no lines.
std::vector<std::string> meaningfulLines(const fs::path& p) {
    std::ifstream in(p);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) {
        const auto first = line.find_first_not_of(' ');
        if (first == std::string::npos || line[first] == '#') continue;
        out.push_back(line);
    }
    return out;
}

// The id stays -1 until a "palette" line sets it. The legend turns a grid character into a colour
// index, and colours holds the 15-bit value at that index.
struct Palette {
    int id = -1;
    std::map<char, int> legend;
    std::vector<std::uint16_t> colours;
};

// palettes/<name>.pal, or in a folder under palettes/ (the players' own).
fs::path palettePath(const std::string& name) {
    const fs::path top = contentDir / "palettes" / (name + ".pal");
    if (fs::exists(top)) return top;
    for (const auto& entry : fs::recursive_directory_iterator(contentDir / "palettes"))
        if (entry.path().filename() == name + ".pal") return entry.path();
    // With no match the top path is returned all the same, and readPalette then gives an empty
    // palette with id -1.
    return top;
}

Palette readPalette(const std::string& name) {
    Palette pal;
    for (const auto& line : meaningfulLines(palettePath(name))) {
        std::istringstream s(line);
        std::string a, b, c;
        s >> a >> b >> c;
        if (a == "palette") {
            pal.id = std::stoi(b);
            continue;
        }
        if (a == "name" || a == "use") continue;  // the id's name in code, its owner
        // Any other first word must be a colour index: stoi throws on a word that is no number,
        // which fails the test.
        const int index = std::stoi(a);
        // The third word is one leading character and then six hex digits; substr(1) drops the
        // former.
        const unsigned rgb = std::stoul(c.substr(1), nullptr, 16);
        const unsigned r = rgb >> 16, g = (rgb >> 8) & 0xFF, bl = rgb & 0xFF;
        // Growing on demand lets colours come in any order. An index the source leaves out stays 0
        // and is compared as such.
        if (pal.colours.size() <= std::size_t(index)) pal.colours.resize(index + 1);
        // Each channel keeps its top five bits, red lowest. F8A030 gives 31, 20 and 6, so 31 + (20
        // << 5) + (6 << 10) = 0x1A9F.
        pal.colours[index] = std::uint16_t((r >> 3) | ((g >> 3) << 5) | ((bl >> 3) << 10));
        pal.legend[b[0]] = index;
    }
    return pal;
}

// Moves `at` to the first "frame" or "pixels" line without consuming it, so the caller steps over
// that line itself. A key given twice keeps its last value.
std::map<std::string, std::string> header(const std::vector<std::string>& lines, std::size_t& at) {
    std::map<std::string, std::string> h;
    for (; at < lines.size(); ++at) {
        std::istringstream s(lines[at]);
        std::string key, value;
        s >> key;
        std::getline(s >> std::ws, value);
        if (key == "frame" || key == "pixels") break;
        h[key] = value;
    }
    return h;
}

// Pixel (x, y) of a 4-bit image stored as tiles in reading order, `tilesWide` tiles a row.
int pixel4(const std::uint8_t* tiles, int tilesWide, int x, int y) {
    // A tile is 32 bytes, four to a row, with the left pixel of each pair in the low half. With
    // two tiles a row, pixel (13, 10) is in tile 3, at byte 96 + 8 + 2 = 106, in the high half.
    const int tile = (y / 8) * tilesWide + x / 8;
    const std::uint8_t byte = tiles[tile * 32 + (y % 8) * 4 + (x % 8) / 2];
    return (x % 2) ? byte >> 4 : byte & 15;
}

// The source's own "graphic" number picks the table entry. Sizes and counts are asserted first,
// since the loops after them index by those values.
TEST(ArtSources, SpriteFramesAndPalettesMatchTheGrids) {
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(contentDir / "sprites")) {
        if (entry.path().extension() != ".gfx") continue;
        SCOPED_TRACE(entry.path().filename().string());
        const auto lines = meaningfulLines(entry.path());
        std::size_t at = 0;
        const auto h = header(lines, at);
        const int id = std::stoi(h.at("graphic"));
        const auto& g = korri::graphics::staticGfxData[id];
        const Palette pal = readPalette(h.at("palette"));
        ASSERT_EQ(std::stoi(h.at("frames")), g.frameCount);
        // A graphic of colours only (no frames) may hold up to 256 of them.
        ASSERT_EQ(h.at("bpp"), g.frameCount ? "4" : h.at("bpp"));
        ASSERT_EQ(h.at("size"), std::to_string(g.width) + "x" + std::to_string(g.height));
        EXPECT_EQ(g.paletteId, pal.id);
        // Must hold before the colour loop, which reads the table as far as the source's count.
        ASSERT_EQ(g.colourCount, pal.colours.size());
        const std::uint16_t* colours = korri::graphics::paletteColours(g);
        for (std::size_t i = 0; i < pal.colours.size(); ++i) EXPECT_EQ(colours[i], pal.colours[i]) << "colour " << i;
        for (int f = 0; f < g.frameCount; ++f) {
            ASSERT_LT(at, lines.size());
            // rfind from position 0 tests for a prefix, so frames must be listed in order from 0.
            ASSERT_EQ(lines[at].rfind("frame " + std::to_string(f), 0), 0u);
            ++at;
            const auto* tiles = reinterpret_cast<const std::uint8_t*>(korri::graphics::frameWords(g, f));
            // `at` moves with y, so after the last row it stands on the next frame's line. A
            // character missing from the palette makes legend.at throw.
            for (int y = 0; y < g.height; ++y, ++at)
                for (int x = 0; x < g.width; ++x)
                    ASSERT_EQ(pixel4(tiles, g.width / 8, x, y), pal.legend.at(lines[at][x]))
                        << "frame " << f << " pixel " << x << "," << y;
        }
        ++checked;
    }
    // A lower bound, so that an empty folder can't pass with nothing compared.
    EXPECT_GE(checked, 11);  // eight icon sets, key caps, prompt, test figure
}

// Follows each grid pixel through its map cell to a tile and then to a colour index, so a wrong
// map fails as surely as a wrong tile.
TEST(ArtSources, BackgroundPicturesMatchTheGridsThroughTheirMaps) {
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(contentDir / "backgrounds")) {
        if (entry.path().extension() != ".bg") continue;
        SCOPED_TRACE(entry.path().filename().string());
        const auto lines = meaningfulLines(entry.path());
        std::size_t at = 0;
        const auto h = header(lines, at);
        const int id = std::stoi(h.at("background"));
        const auto& b = korri::backgrounds::staticBgData[id];
        const Palette pal = readPalette(h.at("palette"));
        // The map is indexed directly below, which works only on unpacked entries.
        ASSERT_EQ(b.mapCompression, 0);
        for (std::size_t i = 0; i < pal.colours.size(); ++i) EXPECT_EQ(korriBgPalData[id][i], pal.colours[i]);
        // The tiles as stored, or unpacked from the BIOS run-length format.
        const auto* s = reinterpret_cast<const std::uint8_t*>(korriBgImgData[id]);
        // Zero for raw tiles, which keeps the unpacking loop from running after the plain copy.
        const std::size_t size = b.tileCompression ? s[1] | (s[2] << 8) | (s[3] << 16) : 0;
        std::vector<std::uint8_t> tiles;
        if (!b.tileCompression) tiles.assign(s, s + 4 * std::size_t{b.tileLength});
        for (std::size_t i = 4; tiles.size() < size;) {
            const int f = s[i];
            if (f < 0x80) {
                // A flag of 2 copies three bytes and moves on by four, flag included.
                tiles.insert(tiles.end(), s + i + 1, s + i + 2 + f);
                i += 2 + f;
            } else {
                // A flag of 0x85 writes the next byte 5 + 3 = 8 times.
                tiles.insert(tiles.end(), (f & 0x7F) + 3, s[i + 1]);
                i += 2;
            }
        }
        ++at;  // "pixels"
        // The map is laid out in screen blocks of 32 x 32 cells, left to right.
        const int w = b.width * 8, hgt = b.height * 8;
        for (int y = 0; y < hgt; ++y, ++at) {
            ASSERT_EQ(int(lines[at].size()), w);
            for (int x = 0; x < w; ++x) {
                // Only x picks a block; y runs straight on. That fits pictures 32 cells wide, or
                // at most 32 high. Pixel (264, 8) reads entry 1024 + 32 + 1 = 1057.
                const std::uint16_t e = korriBgMapData[id][(x / 256) * 1024 + (y / 8) * 32 + (x / 8) % 32];
                // Map entries count from the picture's place in video memory, so firstTile comes
                // off to index the stored tiles. The bits above the low ten are ignored.
                const int tile = (e & 0x3FF) - b.firstTile;
                const int v = pixel4(tiles.data() + tile * 32, 1, x % 8, y % 8);
                ASSERT_EQ(v, pal.legend.at(lines[at][x])) << "pixel " << x << "," << y;
            }
        }
        ++checked;
    }
    EXPECT_GE(checked, 1);
}

}  // namespace
