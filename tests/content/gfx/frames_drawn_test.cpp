// The frames' census: every frame of every sprite graphic as the generated
// tables hold it (what the game copies into its tiles, not the sources'
// intent), and the pictures the game lays out of several frames (a beam of
// segments, an effect and its mirror image, a prop of two halves), scored
// as the screens' census scores a screen: the share of what is drawn in its
// largest 4-connected region of one colour. Drawn larger than 32 x 32 pixels
// and over half one region, it is a flat block, not a drawing: a stand-in.
// A frame meant to be so (a flash, a fade, a solid block the story means)
// says why in its row of content/gfx/manifest.txt: "flat=<frames>" among
// its keys and "flat: <why>" in its note. The blocks found are written as
// pictures to the build folder (flat-frames/).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "actors/hyperbeam.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "tests/content/screens/flat.h"
#include "tests/harness/picture.h"

namespace {

namespace fs = std::filesystem;
namespace gfx = korri::graphics;
using harness::Picture;

const fs::path kManifest = fs::path(WENDLE_SOURCE_DIR) / "content" / "gfx" / "manifest.txt";
const fs::path kPictures = FLAT_FRAMES_DIR;

// ---- the frames as the tables hold them

// Palette index of pixel (x, y) of a frame stored as sprite tiles in reading order.
int indexAt(const gfx::GfxData& g, int frame, int x, int y) {
    const auto* tiles = reinterpret_cast<const uint8_t*>(gfx::frameWords(g, static_cast<size_t>(frame)));
    const int tile = (y / 8) * (g.width / 8) + x / 8;
    if (g.bitsPerPixel == 8) return tiles[tile * 64 + (y % 8) * 8 + x % 8];
    const uint8_t byte = tiles[tile * 32 + (y % 8) * 4 + (x % 8) / 2];
    return (x % 2) ? byte >> 4 : byte & 15;
}

// The frame's pixels as 15-bit colours (two indices of one colour are one
// colour, as on the screen); index 0 is clear. An index beyond the
// graphic's colours shows whatever its bank holds there: a colour of its own.
Picture framePicture(const gfx::GfxData& g, int frame, bool hflip = false, bool vflip = false) {
    Picture p{g.width, g.height, std::vector<uint32_t>(static_cast<size_t>(g.width) * g.height, screens::kClear)};
    const uint16_t* colours = gfx::paletteColours(g);
    const int count = gfx::colourCountOf(g);
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) {
            const int i = indexAt(g, frame, x, y);
            if (i == 0) continue;
            const int tx = hflip ? g.width - 1 - x : x, ty = vflip ? g.height - 1 - y : y;
            p.pixels[static_cast<size_t>(ty) * g.width + tx] = i < count ? colours[i] : 0x10000u + static_cast<uint32_t>(i);
        }
    return p;
}

uint32_t rgb(uint32_t c) {
    if (c == screens::kClear) return 0x505050;
    if (c > 0x7FFF) return 0xFF00FF;
    const uint32_t r = c & 31, g = c >> 5 & 31, b = c >> 10 & 31;
    return (r << 3 | r >> 2) | (g << 3 | g >> 2) << 8 | (b << 3 | b >> 2) << 16;
}

std::string hex(uint32_t c) {
    char s[8];
    const uint32_t v = rgb(c);
    std::snprintf(s, sizeof s, "#%02x%02x%02x", v & 0xFF, v >> 8 & 0xFF, v >> 16 & 0xFF);
    return s;
}

// The picture three times as large, its clear pixels grey.
void writeBlock(const std::string& name, const Picture& p) {
    constexpr int k = 3;
    Picture out{p.width * k, p.height * k, std::vector<uint32_t>(static_cast<size_t>(p.width) * p.height * k * k)};
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) out.pixels[static_cast<size_t>(y) * out.width + x] = rgb(p.at(x / k, y / k));
    fs::create_directories(kPictures);
    harness::writePng((kPictures / name).string(), out);
}

std::string describe(const screens::Drawn& d) { return screens::describe(d, hex(d.colour)); }

// ---- the manifest's word on frames meant to be flat

struct Row {
    int line = 0;
    std::set<int> flatFrames;  // from "flat=<frames>"
    std::string why;           // after "flat: " in the note
    std::string flatKey;       // as written
};

// "3", "6-7", "0,4,8-11".
bool parseFrames(const std::string& text, std::set<int>& out) {
    std::istringstream in(text);
    for (std::string item; std::getline(in, item, ',');) {
        const auto dash = item.find('-');
        try {
            const int a = std::stoi(item.substr(0, dash));
            const int b = dash == std::string::npos ? a : std::stoi(item.substr(dash + 1));
            if (a > b) return false;
            for (int f = a; f <= b; ++f) out.insert(f);
        } catch (const std::exception&) {
            return false;
        }
    }
    return !out.empty();
}

std::map<int, Row> readRows(std::vector<std::string>& problems) {
    std::map<int, Row> rows;
    std::ifstream in(kManifest);
    int n = 0;
    for (std::string text; std::getline(in, text);) {
        ++n;
        if (text.rfind("gfx ", 0) != 0) continue;
        const auto split = text.find(" -- ");
        const std::string body = text.substr(0, split), note = split == std::string::npos ? "" : text.substr(split + 4);
        std::istringstream words(body);
        std::string kind, id;
        words >> kind >> id;
        Row row;
        row.line = n;
        for (std::string w; words >> w;)
            if (w.rfind("flat=", 0) == 0) {
                row.flatKey = w;
                if (!parseFrames(w.substr(5), row.flatFrames))
                    problems.push_back("manifest line " + std::to_string(n) + ": '" + w + "' names no frames");
            }
        const auto why = note.find("flat: ");
        if (why != std::string::npos) row.why = note.substr(why + 6);
        if (!row.flatKey.empty() && row.why.find_first_not_of(' ') == std::string::npos)
            problems.push_back("manifest line " + std::to_string(n) + ": " + row.flatKey + " without 'flat: <why>' in its note");
        rows[std::stoi(id)] = row;
    }
    return rows;
}

// ---- pictures the game lays out of several frames

// One sprite of a layout: a graphic's frame (the layout's frame number) at
// (x, y), turned as the code turns it.
struct Piece {
    uint16_t graphic;
    int x, y;
    bool hflip = false, vflip = false;
};

struct Layout {
    const char* what;
    std::vector<Piece> pieces;
};

Picture compose(const Layout& l, int frame) {
    int w = 0, h = 0;
    for (const Piece& p : l.pieces) {
        const gfx::GfxData& g = gfx::staticGfxData[p.graphic];
        w = std::max(w, p.x + g.width);
        h = std::max(h, p.y + g.height);
    }
    Picture out{w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, screens::kClear)};
    for (const Piece& p : l.pieces) {
        const Picture one = framePicture(gfx::staticGfxData[p.graphic], frame, p.hflip, p.vflip);
        for (int y = 0; y < one.height; ++y)
            for (int x = 0; x < one.width; ++x)
                if (one.at(x, y) != screens::kClear) out.pixels[static_cast<size_t>(p.y + y) * w + p.x + x] = one.at(x, y);
    }
    return out;
}

// `count` copies of a piece (and its mirror image beside or below), `step` apart.
std::vector<Piece> run(int count, int stepX, int stepY, std::vector<Piece> piece) {
    std::vector<Piece> out;
    for (int i = 0; i < count; ++i)
        for (Piece p : piece) {
            p.x += i * stepX;
            p.y += i * stepY;
            out.push_back(p);
        }
    return out;
}

std::vector<Layout> layouts() {
    namespace hb = actors::hyperbeam;
    const uint16_t across = gfx::gfxLaserBeamHorizontal, upright = gfx::gfxLaserBeamVertical;
    return {
        // The hyper beam: its segment again every step of its direction (a
        // turned beam shows the same segments turned).
        {"the hyper beam", run(hb::kSegments, hb::steps[0].x, 0, {{gfx::gfxHyperBeam, 0, 0}})},
        {"the hyper beam fired at the player", run(hb::kSegments, hb::steps[0].x, 0, {{gfx::gfxEnemyHyperBeam, 0, 0}})},
        // The lasers of the death ray, the core's face and the drill's hull:
        // a piece is a half and its mirror image; a beam a screen long.
        {"a laser across", run(10, 32, 0, {{across, 0, 0}, {across, 0, 8, false, true}})},
        {"a laser upright", run(6, 0, 32, {{upright, 0, 0}, {upright, 8, 0, true, false}})},
        {"a laser's flare across", {{gfx::gfxImpactFlareHorizontal, 0, 0}, {gfx::gfxImpactFlareHorizontal, 0, 32, false, true}}},
        {"a laser's flare upright", {{gfx::gfxImpactFlareVertical, 0, 0}, {gfx::gfxImpactFlareVertical, 32, 0, true, false}}},
        // The speaker's blast and the charge burst on the player or a council
        // member: the upper half and its mirror image below.
        {"the blast and the charge burst", {{gfx::gfxSpeakerBlast, 0, 0}, {gfx::gfxSpeakerBlast, 0, 32, false, true}}},
        // The temple's totem stones: two halves side by side.
        {"the totem's middle stone", {{gfx::gfxTotemMiddleLeft, 0, 0}, {gfx::gfxTotemMiddleRight, 64, 0}}},
        {"the totem's base", {{gfx::gfxTotemBaseLeft, 0, 0}, {gfx::gfxTotemBaseRight, 64, 0}}},
    };
}

int framesOf(const Layout& l) {
    int n = INT32_MAX;
    for (const Piece& p : l.pieces) n = std::min<int>(n, gfx::staticGfxData[p.graphic].frameCount);
    return n;
}

// ---- the tests

Picture fill(int w, int h, uint32_t c) { return {w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, c)}; }
void put(Picture& p, int x, int y, uint32_t c) { p.pixels[static_cast<size_t>(y) * p.width + x] = c; }

TEST(FramesAreDrawn, TheScoreTellsABlockFromADrawing) {
    constexpr uint32_t red = 0x001F, dark = 0x0010, light = 0x421F, clear = screens::kClear;
    struct Case {
        const char* what;
        Picture picture;
        bool block;
    };
    std::vector<Case> cases;
    cases.push_back({"a 64 x 64 fill", fill(64, 64, red), true});
    cases.push_back({"a 32 x 32 fill: too small to be a block", fill(32, 32, red), false});
    {
        Picture p = fill(64, 64, clear);  // a 50 x 30 bar in a large clear frame: judged by what it draws
        for (int y = 20; y < 50; ++y)
            for (int x = 7; x < 57; ++x) put(p, x, y, red);
        cases.push_back({"a bar in a clear frame", p, true});
    }
    {
        Picture p = fill(64, 32, red);  // a band with an outline and a lit edge on each long side
        for (int x = 0; x < 64; ++x) {
            put(p, x, 0, dark), put(p, x, 31, dark);
            for (int y : {1, 2, 29, 30}) put(p, x, y, light);
        }
        cases.push_back({"a band with an outline and a glow: still mostly one colour", p, true});
    }
    {
        Picture p = fill(64, 32, red);  // a core, a glow on either side, and the glow broken into pulses
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x) {
                if (y >= 12 && y < 20) put(p, x, y, light);
                else if ((y < 6 || y >= 26) && x % 16 < 8) put(p, x, y, dark);
            }
        cases.push_back({"a beam with a core, a glow and pulsing edges", p, false});
    }
    {
        // A one-pixel cut through the middle: two halves, neither over half,
        // but every row still one colour but for a pixel: flat bands.
        Picture p = fill(64, 64, red);
        for (int y = 0; y < 64; ++y) put(p, 32, y, dark);
        cases.push_back({"a fill cut in two", p, true});
    }
    // Bars of bands: red, red, four rows of orange (two with a yellow spark
    // every eighth pixel), red, red, as the lasers' warm-up was drawn.
    const auto bar = [&](int length, bool upright, bool brokenRim) {
        Picture p = upright ? fill(8, length, clear) : fill(length, 8, clear);
        for (int i = 0; i < length; ++i)
            for (int r = 0; r < 8; ++r) {
                uint32_t c = (r < 2 || r > 5) ? red : light;
                if ((r == 3 || r == 4) && i % 8 == 1) c = dark;
                if (brokenRim && (r == 0 || r == 7) && i % 8 >= 5) c = clear;
                upright ? put(p, r, i, c) : put(p, i, r, c);
            }
        return p;
    };
    cases.push_back({"a bar of flat bands across, a screen long", bar(320, false, false), true});
    cases.push_back({"a bar of flat bands upright", bar(180, true, false), true});
    cases.push_back({"a bar of bands whose rim is broken along it", bar(320, false, true), false});
    cases.push_back({"a bar of bands 32 pixels long: a detail", bar(32, false, false), false});
    cases.push_back({"a line three pixels thick, one colour: a line, not a bar", fill(320, 3, red), false});
    for (const Case& c : cases) {
        const screens::Drawn d = screens::scoreDrawn(c.picture);
        EXPECT_EQ(d.block(), c.block) << c.what << ": " << describe(d);
    }
}

TEST(FramesAreDrawn, NoFrameIsAFlatBlockUnlessItsManifestRowSaysWhy) {
    std::vector<std::string> problems;
    const std::map<int, Row> rows = readRows(problems);
    ASSERT_GT(rows.size(), 900u) << "the manifest was not read from " << kManifest;
    int scored = 0;
    std::vector<std::string> excused;
    for (size_t id = 0; id < gfx::staticGfxCount; ++id) {
        const gfx::GfxData& g = gfx::staticGfxData[id];
        const auto row = rows.find(static_cast<int>(id));
        if (g.frameCount == 0 || row == rows.end()) {
            if (row != rows.end() && !row->second.flatFrames.empty())
                problems.push_back("gfx " + std::to_string(id) + " has no frames to call flat");
            continue;
        }
        for (int f : row->second.flatFrames)
            if (f >= g.frameCount)
                problems.push_back("gfx " + std::to_string(id) + ": flat frame " + std::to_string(f) + " beyond its " +
                                   std::to_string(g.frameCount) + " frames");
        for (int f = 0; f < g.frameCount; ++f) {
            ++scored;
            const Picture p = framePicture(g, f);
            const screens::Drawn d = screens::scoreDrawn(p);
            const std::string which = "gfx " + std::to_string(id) + " frame " + std::to_string(f);
            const bool meant = row->second.flatFrames.count(f) != 0;
            if (d.block() && meant) {
                excused.push_back(which + ": " + row->second.why);
            } else if (d.block()) {
                const std::string file = "gfx" + std::to_string(id) + "-" + std::to_string(f) + ".png";
                writeBlock(file, p);
                problems.push_back(which + " (manifest line " + std::to_string(row->second.line) + "): " + describe(d) +
                                   " -> " + file);
            } else if (meant) {
                problems.push_back(which + " is called flat (" + row->second.flatKey + ") but is drawn: " + describe(d));
            }
        }
    }
    EXPECT_GT(scored, 9000);  // the census saw the game's frames
    std::string list;
    for (const auto& l : problems) list += "\n  " + l;
    EXPECT_TRUE(problems.empty()) << problems.size() << " frames are flat blocks or wrongly excused (pictures in "
                                  << kPictures.string() << "):" << list;
    for (const auto& l : excused) std::printf("flat by design: %s\n", l.c_str());
}

TEST(FramesAreDrawn, NoPictureLaidOutOfSeveralFramesIsAFlatBlock) {
    std::vector<std::string> blocks;
    for (const Layout& l : layouts()) {
        const int frames = framesOf(l);
        ASSERT_GT(frames, 0) << l.what;
        for (int f = 0; f < frames; ++f) {
            const Picture p = compose(l, f);
            const screens::Drawn d = screens::scoreDrawn(p);
            if (!d.block()) continue;
            std::string file = std::string(l.what) + "-" + std::to_string(f) + ".png";
            for (char& c : file)
                if (c == ' ' || c == '\'') c = '_';
            writeBlock(file, p);
            blocks.push_back(std::string(l.what) + ", frame " + std::to_string(f) + ": " + describe(d) + " -> " + file);
        }
    }
    std::string list;
    for (const auto& l : blocks) list += "\n  " + l;
    EXPECT_TRUE(blocks.empty()) << blocks.size() << " laid-out pictures are flat blocks (pictures in "
                                << kPictures.string() << "):" << list;
}

}  // namespace
