// Collision matches the art (collision_art.h): no level has a solid cell the
// player touches that is drawn as nothing, a floor drawn where nothing holds
// him up, or a place where walking stops him with nothing drawn in his way,
// but where its description says why ("hidden" lines). What is found is
// written as pictures to the failures folder.
// The census's own cases first, on a small level of their own, and the
// picture drawn from a map's words.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "systems/leveldata.h"
#include "systems/world.h"
#include "tests/content/levels/collision_art.h"
#include "tests/harness/picture.h"
#include "tools/levels/reach/traversal.h"

namespace {

namespace world = systems::world;
using collisionart::Finding;

// A level of its own, 32 x 16 cells closed all round, with a floor at y 224
// and the player starting at its left; three rows above the floor come from
// the case, in the cells' characters. Its picture paints every cell's solid
// part as the level generator does: the playfield's structure colour, lit
// along the top where nothing solid lies above, the far wall elsewhere.
struct Fixture {
    static constexpr int kW = 32, kH = 16;
    static constexpr uint8_t kFill = 4 << 4 | 2, kLit = 4 << 4 | 5, kFar = collisionart::kFarBank << 4 | 3,
                             kFarLit = collisionart::kFarBank << 4 | 5;
    uint8_t cells[kW * kH] = {};
    uint16_t palette[128] = {};  // BGR555: greys, the lit ones light
    systems::levels::LevelData level{};
    levelchecks::Start start{40, 200};
    levelchecks::LevelCheck check{};

    explicit Fixture(const char* const (&rows)[3]) {
        for (int c = 0; c < kW; ++c) cells[14 * kW + c] = cells[15 * kW + c] = cells[c] = 1;
        for (int r = 0; r < kH; ++r) cells[r * kW] = cells[r * kW + kW - 1] = 1;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < kW - 2 && rows[r][c]; ++c) cells[(11 + r) * kW + 1 + c] = kind(rows[r][c]);
        level.width = kW;
        level.height = kH;
        level.cells = cells;
        auto grey = [](uint16_t v) { return static_cast<uint16_t>(v | v << 5 | v << 10); };
        palette[kFill] = grey(12), palette[kLit] = grey(28), palette[kFar] = grey(8), palette[kFarLit] = grey(24);
        level.palette = palette;
        level.paletteBytes = sizeof palette;
        check = {"fixture", "fixture", true, false, 1, 0, nullptr, 0, &start, 1, nullptr, 0};
    }

    static uint8_t kind(char ch) {
        switch (ch) {
        case '#': return 1;
        case '-': return 2;
        case '[': return 16;   // a gentle slope rising right, its low half
        case ']': return 17;   // ... its high half
        case '+': return 18;   // the full cell after a gentle slope's top
        case '/': return 19;   // a steep slope rising right
        case '%': return 20;   // the full cell after a steep slope's top
        case '0': return 126;  // a rock marker of the mine, drawn by the mine's system
        default: return 0;
        }
    }

    collisionart::Picture paint() {
        levelreach::loadLevel(level, check);
        collisionart::Picture p;
        p.width = kW * 16;
        p.height = kH * 16;
        p.px.assign(static_cast<size_t>(p.width) * p.height, kFar);
        for (int32_t y = 0; y < p.height; ++y)
            for (int32_t x = 0; x < p.width; ++x)
                if (world::collidePoint({x, y}) & (world::cfSolid | world::cfOneWay))
                    p.ref(x, y) = (world::collidePoint({x, y - 1}) & world::cfSolid) ? kFill : kLit;
        return p;
    }
};

int count(const std::vector<Finding>& found, Finding::Kind kind) {
    int n = 0;
    for (const Finding& f : found) n += f.kind == kind;
    return n;
}

std::string list(const std::vector<Finding>& found) {
    std::string out;
    for (const Finding& f : found) out += "\n  " + f.what;
    return out;
}

TEST(CollisionMatchesArt, FindsWhatTheArtHidesOrDrawsAmiss) {
    // The picture as the cells draw it, or touched up: the wall of column 20
    // drawn as the far wall; the top of the floor in column 12 drawn as the
    // far wall (a tile mostly of the far wall, as beside a slope, draws its
    // share of a floor in the far wall's colours), unlit or lit; a floor's
    // lit edge drawn over nothing at y 176, x 160 to 207; the mine's rock
    // markers left out of the picture, as the level's art leaves them (in a
    // level that opens the mine, or one that does not).
    enum class Art { asCells, wallUnseen, floorTopUnlit, floorTopLit, floorOverNothing, rocksLeftOut };
    struct Case {
        const char* what;
        const char* rows[3];  // the cells of rows 11 to 13, from column 1
        Art art;
        int unseen, floating, snags;
        bool mine = false;
    };
    const Case cases[] = {
        {"a steep slope up onto a full cell", {"", "", "          /###################"}, Art::asCells, 0, 0, 1},
        {"a steep slope up onto its continuation", {"", "", "          /%##################"}, Art::asCells, 0, 0, 0},
        {"a gentle slope up onto a full cell", {"", "", "         []##################"}, Art::asCells, 0, 0, 1},
        {"a gentle slope up onto its continuation", {"", "", "         []+#################"}, Art::asCells, 0, 0, 0},
        {"a step down from a ledge, and a one-way platform", {"", "    ----", "                  ###########"},
         Art::asCells, 0, 0, 0},
        {"a wall drawn", {"", "                   #", "                   #"}, Art::asCells, 0, 0, 0},
        {"a wall not drawn", {"", "                   #", "                   #"}, Art::wallUnseen, 2, 0, 2},
        {"a floor whose top is drawn as the far wall", {"", "", ""}, Art::floorTopUnlit, 1, 0, 0},
        {"... but lit", {"", "", ""}, Art::floorTopLit, 0, 0, 0},
        {"a floor drawn over nothing", {"", "", ""}, Art::floorOverNothing, 0, 1, 0},
        {"a rock of the mine, in the mine", {"", "", "                   0"}, Art::rocksLeftOut, 0, 0, 0, true},
        {"a rock marker outside the mine", {"", "", "                   0"}, Art::rocksLeftOut, 1, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f(c.rows);
        f.check.mine = c.mine;
        collisionart::Picture p = f.paint();
        if (c.art == Art::wallUnseen)
            for (int y = 12 * 16; y < 14 * 16; ++y)
                for (int x = 20 * 16; x < 21 * 16; ++x) p.ref(x, y) = Fixture::kFar;
        if (c.art == Art::floorTopUnlit || c.art == Art::floorTopLit)
            for (int y = 14 * 16; y < 14 * 16 + 3; ++y)
                for (int x = 12 * 16; x < 13 * 16; ++x)
                    p.ref(x, y) = y == 14 * 16 && c.art == Art::floorTopLit ? Fixture::kFarLit : Fixture::kFar;
        if (c.art == Art::rocksLeftOut)
            for (int y = 0; y < p.height; ++y)
                for (int x = 0; x < p.width; ++x)
                    if (f.cells[(y >> 4) * Fixture::kW + (x >> 4)] == Fixture::kind('0')) p.ref(x, y) = Fixture::kFar;
        if (c.art == Art::floorOverNothing)
            for (int x = 160; x < 208; ++x) {
                p.ref(x, 176) = Fixture::kLit;
                p.ref(x, 177) = p.ref(x, 178) = Fixture::kFill;
            }
        collisionart::Seen seen;
        const std::vector<Finding> found = collisionart::census(f.level, f.check, p, &seen);
        // the census looked: at cells he touched, at drawn edges, at stops
        EXPECT_GT(seen.touchedCells, 0);
        EXPECT_GT(seen.edges, 0);
        EXPECT_GT(seen.stops, 0);
        EXPECT_EQ(count(found, Finding::unseen), c.unseen) << list(found);
        EXPECT_EQ(count(found, Finding::floating), c.floating) << list(found);
        EXPECT_EQ(count(found, Finding::snag), c.snags) << list(found);
    }
}

// The picture follows the map's words as the tile engine does: the tile by
// number (the animated sets' first frames first, then the tile set), its
// flips and its palette bank.
TEST(CollisionMatchesArt, DrawsTheMapAsTheTileEngineDoes) {
    // Tile set entry 0: colour 1 in its top-left pixel only; the animated
    // set's frame 0: colour 2 in its top-right pixel (frame 1: colour 3).
    uint8_t tiles[32] = {}, frames[64] = {};
    tiles[0] = 0x01;
    frames[3] = 0x20;
    frames[32 + 3] = 0x30;
    const systems::levels::AnimTilesetData anim{0, frames, 2, 32};
    const systems::levels::AnimTilesetData* sets[] = {&anim};
    uint32_t map[4 * 4] = {};
    constexpr uint32_t kH = 1u << 26, kV = 1u << 27;
    map[0] = 2 | 4u << 28;            // tile set entry 0 (tile 2: one animated tile before it), bank 4
    map[1] = 2 | kH | 5u << 28;       // flipped across, bank 5
    map[4] = 2 | kV | 0u << 28;       // flipped up and down, bank 0
    map[5] = 1 | kH | kV | 3u << 28;  // the animated tile, both flips, bank 3
    const uint8_t cells[4] = {};
    systems::levels::LevelData level{};
    level.width = level.height = 2;
    level.cells = cells;
    level.tiles = tiles;
    level.tileCount = 1;
    level.map = map;
    level.animTilesets = sets;
    level.animTilesetCount = 1;
    const collisionart::Picture p = collisionart::draw(level);
    struct Pixel {
        int x, y;
        uint8_t px;
    };
    for (const Pixel q : {Pixel{0, 0, 0x41}, Pixel{1, 0, 0}, Pixel{15, 0, 0x51}, Pixel{8, 0, 0}, Pixel{0, 15, 0x01},
                          Pixel{0, 8, 0}, Pixel{8, 15, 0x32}, Pixel{15, 8, 0}, Pixel{16, 0, 0}})
        EXPECT_EQ(p.at(q.x, q.y), q.px) << "pixel " << q.x << ", " << q.y;
}

class Level : public testing::TestWithParam<int> {};

TEST_P(Level, DrawnWhereItCollides) {
    namespace fs = std::filesystem;
    const int id = GetParam();
    const auto& data = *systems::levels::levelList[id];
    const auto& check = levelchecks::levelChecks[id];
    const collisionart::Picture picture = collisionart::draw(data);
    collisionart::Seen seen;
    const std::vector<Finding> found = collisionart::census(data, check, picture, &seen);
    const auto hidden = collisionart::hiddenLines(check);
    std::vector<bool> used(hidden.size(), false);
    const fs::path failures = fs::path(COLLISION_FAILURE_DIR);
    std::string list;
    int n = 0;
    for (const Finding& f : found) {
        if (const collisionart::Hidden* h = collisionart::excused(hidden, f)) {
            used[static_cast<size_t>(h - hidden.data())] = true;
            continue;
        }
        char file[160];
        std::snprintf(file, sizeof file, "%02d-%s-%d.png", id, check.scene, n++);
        fs::create_directories(failures);
        harness::writePng((failures / file).string(), collisionart::shot(data, picture, f));
        list += "\n  " + f.what + " -> " + file;
    }
    EXPECT_TRUE(list.empty()) << check.file << ": " << n << " places where collision and art disagree (pictures in "
                              << failures.string() << "):" << list;
    for (size_t i = 0; i < hidden.size(); ++i)
        EXPECT_TRUE(used[i]) << check.file << ": the hidden cells " << hidden[i].c0 << " " << hidden[i].r0 << " "
                             << hidden[i].c1 << " " << hidden[i].r1 << " (" << hidden[i].why << ") hide nothing";
    // The census looked at the level: the cells he touches (a level he only
    // falls through touches none), its floors' edges, the walks' stops.
    std::printf("%s: %lld cells touched, %lld floor edges, %lld stops\n", check.scene, static_cast<long long>(seen.touchedCells),
                static_cast<long long>(seen.edges), static_cast<long long>(seen.stops));
}

std::string levelName(const testing::TestParamInfo<int>& info) {
    return std::to_string(info.param) + "_" + levelchecks::levelChecks[info.param].scene;
}

INSTANTIATE_TEST_SUITE_P(CollisionMatchesArt, Level, testing::Range(0, levelchecks::kLevels), levelName);

}  // namespace
