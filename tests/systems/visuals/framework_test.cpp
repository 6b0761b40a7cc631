// What every area visual shares: the open step (record, layers, pictures,
// display, backdrop, request), the pictures' records and their room in video
// memory, suspend and resume around a subscene, close, and running on while
// the game is paused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "drune/scenes.h"
#include "korri/backgrounds/bgdata.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/kit/pal_manager.h"
#include "systems/world.h"
#include "visual_fixture.h"

namespace {

using vistest::VisualTest;
namespace engine = drune::systems;
namespace shared = drune::systems::visuals;
namespace vis = systems::visuals;
namespace bg = korri::backgrounds;
using korri::kit::pal_manager::colorBuf;

// ---- the pictures as the visuals' table gives them

struct PictureRecord {
    uint16_t id;
    int width, height;  // tiles
    // The first tile number within its character block, the first palette bank, and the number of
    // colours, 16 for each bank used.
    int firstTile, bank, colours;
    bool mapRunLength;
};

constexpr PictureRecord kPictures[] = {
    {bg::bgOutpost, 64, 32, 0, 8, 32, false},
    {bg::bgObservatoryFar, 64, 32, 250, 8, 16, false},
    {bg::bgObservatoryNear, 32, 64, 400, 9, 16, false},
    {bg::bgObservatoryNearBefore, 32, 64, 400, 9, 16, false},
    {bg::bgOutpostSubterrain, 64, 64, 190, 9, 32, false},
    {bg::bgJunkyard, 64, 64, 190, 9, 48, false},
    {bg::bgJunkyardCave, 32, 64, 126, 8, 32, false},
    {bg::bgZandunia, 64, 64, 190, 8, 32, false},
    {bg::bgWarehouse, 64, 32, 80, 8, 32, false},
    {bg::bgRumblyJungle, 64, 64, 190, 8, 16, false},
    {bg::bgResonarion, 64, 64, 64, 9, 32, true},
    {bg::bgWytchberg, 64, 64, 190, 10, 32, true},
    {bg::bgGuts, 64, 32, 250, 8, 16, false},
    {bg::bgWitchsHut, 64, 64, 64, 8, 32, false},
    {bg::bgTotummyOutside, 64, 32, 190, 9, 16, false},
    {bg::bgTotummyInside, 64, 64, 190, 8, 32, false},
    {bg::bgZootelGlass, 32, 32, 190, 8, 16, false},
    {bg::bgZootelAquarium, 32, 32, 318, 9, 16, false},
    {bg::bgLunarOutside, 64, 32, 190, 8, 48, false},
    {bg::bgLunarMine, 64, 64, 190, 8, 16, false},
    {bg::bgGhetto, 64, 64, 290, 8, 32, false},
    {bg::bgArcade, 32, 32, 190, 8, 16, false},
    {bg::bgFactory, 64, 64, 100, 10, 32, false},
    {bg::bgFactoryOld, 64, 64, 100, 10, 32, false},
    {bg::bgCouncilfightWalls, 64, 64, 0, 0, 16, true},
    {bg::bgCouncilfightFar, 64, 32, 135, 8, 16, false},
    {bg::bgSpeeddust, 32, 32, 470, 9, 16, false},
    {bg::bgBollybrain, 32, 64, 64, 8, 64, false},
    {bg::bgCyanisland, 32, 32, 0, 8, 16, false},
    {bg::bgGrid, 64, 32, 0, 8, 16, false},
};

// The handheld's run-length stream, unpacked here on its own.
std::vector<uint8_t> unpack(const void* data) {
    // Byte 0 of the header is not used here; bytes 1 to 3 hold the unpacked size, lowest byte
    // first. The loop ends on that size, because the stream's own length is not known.
    const auto* s = static_cast<const uint8_t*>(data);
    const uint32_t size = s[1] | s[2] << 8 | s[3] << 16;
    std::vector<uint8_t> out;
    for (size_t i = 4; out.size() < size;) {
        const uint8_t flag = s[i++];
        // With the top bit set, the next byte is repeated (flag & 0x7F) + 3 times, so 0x82 0x05
        // gives five bytes of 5. Otherwise flag + 1 bytes are copied as they are, so 0x02 is
        // followed by three plain bytes.
        if (flag & 0x80) {
            for (int k = 0; k < (flag & 0x7F) + 3; ++k) out.push_back(s[i]);
            ++i;
        } else {
            for (int k = 0; k <= flag; ++k) out.push_back(s[i++]);
        }
    }
    // Cuts off what a last run wrote beyond the stated size.
    out.resize(size);
    return out;
}

// The picture's tiles as plain bytes, whether stored packed or not. The stored length counts words
// of four bytes. The braces in the last return build the vector from a pair of pointers, not from
// two values.
std::vector<uint8_t> tilesOf(uint16_t id) {
    const auto& d = bg::staticBgData[id];
    if (d.tileCompression) return unpack(korriBgImgData[id]);
    const auto* p = reinterpret_cast<const uint8_t*>(korriBgImgData[id]);
    return {p, p + 4u * d.tileLength};
}

std::vector<uint8_t> mapOf(uint16_t id) {
    const auto& d = bg::staticBgData[id];
    std::vector<uint8_t> m;
    if (d.mapCompression) {
        m = unpack(korriBgMapData[id]);
    } else {
        const auto* p = reinterpret_cast<const uint8_t*>(korriBgMapData[id]);
        m.assign(p, p + 4u * d.mapLength);
    }
    // Brings the map to exactly two bytes per entry, 4096 for a 64 by 32 map, so that a stored
    // length rounded up to whole words does not add entries.
    m.resize(2u * d.width * d.height);
    return m;
}

TEST(VisualPictures, RecordsMatchTheVisualsTable) {
    for (const PictureRecord& p : kPictures) {
        SCOPED_TRACE("picture " + std::to_string(p.id));
        const auto& d = bg::staticBgData[p.id];
        EXPECT_EQ(d.kind, 0);
        EXPECT_EQ(d.width, p.width);
        EXPECT_EQ(d.height, p.height);
        EXPECT_EQ(d.firstTile, p.firstTile);
        EXPECT_EQ(d.paletteBank, p.bank);
        EXPECT_EQ(d.paletteLength, p.colours);
        EXPECT_EQ(d.tileCompression, 1);
        EXPECT_EQ(d.mapCompression, p.mapRunLength ? 1 : 0);
        const size_t tiles = tilesOf(p.id).size() / 32;
        // A map entry has ten bits for its tile number, so no picture may reach past tile 1023 of
        // its block.
        EXPECT_LE(p.firstTile + tiles, 1024u);
        // Every map entry names one of the picture's tiles and one of its banks.
        const std::vector<uint8_t> map = mapOf(p.id);
        for (size_t i = 0; i < map.size(); i += 2) {
            // Bits 0 to 9 are the tile and bits 12 to 15 the bank; the flip bits between them are
            // not checked. For a picture with first tile 190, bank 8 and 32 colours, 0x80BE is
            // tile 190 in bank 8, and only banks 8 and 9 are allowed. The checks assert, so a bad
            // map stops at its first wrong entry.
            const uint16_t e = static_cast<uint16_t>(map[i] | map[i + 1] << 8);
            ASSERT_GE(e & 0x3FF, p.firstTile) << i / 2;
            ASSERT_LT(e & 0x3FF, p.firstTile + tiles) << i / 2;
            ASSERT_GE(e >> 12, p.bank) << i / 2;
            ASSERT_LT(e >> 12, p.bank + p.colours / 16) << i / 2;
        }
        // Map entries 0 of a character block show nothing: pictures whose
        // tiles start there begin with a blank tile.
        if (p.firstTile == 0) {
            const std::vector<uint8_t> t = tilesOf(p.id);
            EXPECT_TRUE(std::all_of(t.begin(), t.begin() + 32, [](uint8_t b) { return b == 0; }));
        }
    }
}

// ---- the open step

struct LayerSpec {
    int bg;
    // The expected background control register: priority in bits 0 and 1, character block in bits
    // 2 and 3, screen block in bits 8 to 12, size in bits 14 and 15. 0x5A07 is priority 3,
    // character block 1, screen block 26, 64 by 32 tiles.
    uint16_t control;
    // A layer with 0 shows map blocks that another layer's picture filled. A 64 by 64 map loaded
    // at block 26 fills blocks 26 to 29: the layer with 0x5A07 shows 26 and 27, the one with
    // 0x5C07 shows 28 and 29.
    uint16_t picture;  // loaded through this layer, or 0
};

struct OpenSpec {
    const char* visual;
    std::vector<LayerSpec> layers;
    // The display bits the visual turns on, bit 8 + n for background n: 0x800 is BG3 alone, 0xA00
    // is BG1 and BG3.
    uint16_t shown;
    uint16_t backdrop;  // picture whose colour 0 is the backdrop
    bool request;       // installs a per-line table request
    // Whether the visual must set the blend register to 0 when it is suspended or closed.
    bool blends;
};

// One row per visual, used by every test that loops over the visuals. A new row is therefore also
// opened, suspended, closed and paused; if the visual has running values of its own, runningValues
// and the list in EveryVisualKeepsUpdating need them too.
const OpenSpec kOpen[] = {
    {"vis_outpost_sys", {{3, 0x5A07, bg::bgOutpost}}, 0x800, bg::bgOutpost, true, false},
    {"vis_wytchberg_sys", {{1, 0x5A07, bg::bgWytchberg}, {3, 0x5C07, 0}}, 0xA00, bg::bgWytchberg, true, true},
    {"vis_junkyard_sys", {{3, 0x5A07, bg::bgJunkyard}, {1, 0x5C07, 0}}, 0xA00, bg::bgJunkyard, true, false},
    {"vis_lunar_sys", {{3, 0x5A07, bg::bgLunarOutside}}, 0x800, bg::bgLunarOutside, true, false},
    {"vis_totummy_outside_sys", {{3, 0x5A07, bg::bgTotummyOutside}}, 0x800, bg::bgTotummyOutside, true, false},
    {"vis_zandunia_sys", {{1, 0x5A07, bg::bgZandunia}, {3, 0x5C07, 0}}, 0xA00, bg::bgZandunia, true, true},
    {"vis_resonarion_sys", {{3, 0x5A07, bg::bgResonarion}, {1, 0x5C07, 0}}, 0xA00, bg::bgResonarion, true, false},
    {"vis_bollynest_sys", {{3, 0x1A07, bg::bgBollybrain}, {1, 0x1B07, 0}}, 0xA00, bg::bgBollybrain, true, true},
    {"vis_wurmguts_sys", {{3, 0x5A07, bg::bgGuts}}, 0x800, bg::bgGuts, true, false},
    {"vis_zootel_aquarium_sys", {{1, 0x1A07, bg::bgZootelAquarium}, {3, 0x1B06, bg::bgZootelGlass}}, 0xA00,
     bg::bgZootelAquarium, true, true},
    {"vis_factory_oldlab_sys", {{3, 0x5A07, bg::bgFactoryOld}}, 0x800, bg::bgFactoryOld, false, false},
    {"vis_factory_old_sys", {{3, 0x5A07, bg::bgFactoryOld}, {1, 0x5C07, 0}}, 0xA00, bg::bgFactoryOld, false, false},
    {"vis_factory_sys", {{3, 0x5A07, bg::bgFactory}, {1, 0x5C07, 0}}, 0xA00, bg::bgFactory, false, false},
    {"vis_ghetto_sys", {{1, 0x5C07, 0}, {3, 0x5A07, bg::bgGhetto}}, 0xA00, bg::bgGhetto, false, false},
    {"vis_rumbly_jungle_sys", {{1, 0x5A07, bg::bgRumblyJungle}, {3, 0x5C07, 0}}, 0xA00, bg::bgRumblyJungle, false,
     false},
    {"vis_cave_sys", {{1, 0x5A07, bg::bgOutpostSubterrain}, {3, 0x5C07, 0}}, 0xA00, bg::bgOutpostSubterrain, false,
     false},
    {"vis_junkyard_cave_sys", {{3, 0x1A07, bg::bgJunkyardCave}, {1, 0x1B07, 0}}, 0xA00, bg::bgJunkyardCave, false,
     false},
    {"vis_totummy_inside_sys", {{1, 0x5C07, 0}, {3, 0x5A07, bg::bgTotummyInside}}, 0xA00, bg::bgTotummyInside, false,
     false},
    {"vis_lunarmines_sys", {{1, 0x5C07, 0}, {3, 0x5A07, bg::bgLunarMine}}, 0xA00, bg::bgLunarMine, false, false},
    {"vis_arcade_sys", {{3, 0x1A07, bg::bgArcade}}, 0x800, bg::bgArcade, false, false},
    {"vis_true_core_sys", {{3, 0x5A07, bg::bgCouncilfightFar}}, 0x800, bg::bgCouncilfightFar, false, false},
    {"vis_warehouse_sys", {{3, 0x5A07, bg::bgWarehouse}}, 0x800, bg::bgWarehouse, false, false},
    {"vis_grid_sys", {{3, 0x5A07, bg::bgGrid}}, 0x800, bg::bgGrid, false, false},
    {"vis_orangeisland_sys", {{3, 0x1A07, bg::bgCyanisland}}, 0x800, bg::bgCyanisland, false, false},
    {"vis_witchhut_sys", {{3, 0x5A07, bg::bgWitchsHut}, {1, 0xDC05, 0}}, 0xA00, bg::bgWitchsHut, false, false},
    {"vis_observatory_sys", {{1, 0x9A03, bg::bgObservatoryNearBefore}, {3, 0x5C07, bg::bgObservatoryFar}}, 0xA00,
     bg::bgObservatoryNearBefore, false, false},
    {"vis_councilfight_sys",
     {{1, 0x1C01, bg::bgSpeeddust}, {2, 0xCA02, bg::bgCouncilfightWalls}, {3, 0x5A03, bg::bgCouncilfightFar}}, 0x1E40,
     bg::bgCouncilfightWalls, false, false},
};

// Character blocks are 0x8000 bytes apart here, room for the 1024 tiles a map entry can name.
// Control 0x5A07 selects block 1, at byte 0x8000.
uint8_t* charBlock(uint16_t control) { return korriGetTileMem() + ((control >> 2) & 3) * 0x8000; }
// Screen blocks are 0x800 bytes, 32 by 32 entries of two bytes. Control 0x5A07 selects block 26,
// at byte 0xD000.
uint8_t* screenBlock(uint16_t control) { return reinterpret_cast<uint8_t*>(korriGetSeMem()) + ((control >> 8) & 31) * 0x800; }

// Expects the layers' pictures in video memory and their colours in the palette.
void expectLoaded(const OpenSpec& s, bool bankOneSkipped = false) {
    for (const LayerSpec& l : s.layers) {
        // The register is checked for every layer, including those that load no picture of their
        // own.
        EXPECT_EQ(korriMem()->reg16(vis::bgCnt(l.bg)), l.control) << "BG" << l.bg << "CNT";
        if (!l.picture) continue;
        const auto& d = bg::staticBgData[l.picture];
        const std::vector<uint8_t> tiles = tilesOf(l.picture);
        EXPECT_EQ(std::memcmp(charBlock(l.control) + 32 * d.firstTile, tiles.data(), tiles.size()), 0)
            << "tiles of picture " << l.picture;
        const std::vector<uint8_t> map = mapOf(l.picture);
        // Compares the whole map, not just the part this layer shows. For a 64 by 64 picture that
        // is four screen blocks, so the blocks shown by a second layer are covered as well.
        EXPECT_EQ(std::memcmp(screenBlock(l.control), map.data(), map.size()), 0) << "map of picture " << l.picture;
        // The nest's visual gets only its first bank compared.
        const int colours = bankOneSkipped ? 16 : d.paletteLength;  // the nest turns its other banks
        EXPECT_EQ(std::memcmp(colorBuf + 16 * d.paletteBank, korriBgPalData[l.picture], 2 * colours), 0)
            << "colours of picture " << l.picture;
    }
}

class OpenStep : public VisualTest {};

TEST_F(OpenStep, LoadsLayersShowsThemSetsBackdropAndRequest) {
    for (const OpenSpec& s : kOpen) {
        SCOPED_TRACE(s.visual);
        // All visuals of the loop run in one fixture, so the modules run again before each; a
        // request left by the previous visual would fail the check for one that installs none.
        korri::modules::runAll();
        // Only bits that are no background's are set. They must survive the open, which adds its
        // layers: 0x1040 with 0x800 gives 0x1840.
        drune::scenes::display = 0x1040;
        // A marker colour, so the backdrop check below passes only if the open step wrote colour
        // 0.
        colorBuf[0] = 0x1234;
        engine::System* sys = open(s.visual);
        ASSERT_NE(sys, nullptr);
        EXPECT_EQ(sys->order, 190);
        EXPECT_EQ(sys->flags, engine::sfSuspendable);
        EXPECT_STREQ(sys->procs->getName(), s.visual);
        expectLoaded(s, std::string(s.visual) == "vis_bollynest_sys");
        if (s.shown == 0x1E40)
            EXPECT_EQ(drune::scenes::display, 0x1E40);
        else
            EXPECT_EQ(drune::scenes::display, 0x1040 | s.shown);
        EXPECT_EQ(colorBuf[0], korriBgPalData[s.backdrop][0]);
        EXPECT_EQ(shared::vblank != nullptr, s.request);
    }
}

// Pictures shown together must not share tiles of one character block.
TEST_F(OpenStep, PicturesShownTogetherDoNotOverlap) {
    for (const OpenSpec& s : kOpen) {
        SCOPED_TRACE(s.visual);
        // The tiles a picture takes in its character block; end is one past the last tile.
        struct Range {
            int block, first, end;
        };
        std::vector<Range> ranges;
        for (const LayerSpec& l : s.layers)
            if (l.picture) {
                const int first = bg::staticBgData[l.picture].firstTile;
                ranges.push_back({(l.control >> 2) & 3, first, first + int(tilesOf(l.picture).size() / 32)});
            }
        for (size_t a = 0; a < ranges.size(); ++a)
            for (size_t b = a + 1; b < ranges.size(); ++b)
                if (ranges[a].block == ranges[b].block) {
                    EXPECT_TRUE(ranges[a].end <= ranges[b].first || ranges[b].end <= ranges[a].first)
                        << ranges[a].first << ".." << ranges[a].end << " and " << ranges[b].first << ".." << ranges[b].end;
                }
    }
}

TEST_F(OpenStep, WitchHutFrontLayerIsClearBelowItsPicture) {
    // The hut's front layer, control 0xDC05, is 64 by 64 tiles from screen block 28 and so shows
    // blocks 28 to 31. The picture's map, loaded at 26, ends with block 29. Blocks 30 and 31 are
    // filled with rubbish first to show that the open step clears them.
    std::memset(korriGetSeMem() + 30 * 0x400, 0x55, 2 * 0x800);
    open("vis_witchhut_sys");
    const auto* lower = reinterpret_cast<const uint8_t*>(korriGetSeMem()) + 30 * 0x800;
    EXPECT_TRUE(std::all_of(lower, lower + 2 * 0x800, [](uint8_t b) { return b == 0; }));
}

TEST_F(OpenStep, CouncilFightClearsEveryCharacterBlockFirst) {
    std::memset(korriGetTileMem(), 0x77, 4 * 0x8000);
    open("vis_councilfight_sys");
    const uint8_t* vram = korriGetTileMem();
    // The dust begins at tile 470, the highest start of the three pictures, so everything after
    // its last tile, up to the end of block 3, has to be zero.
    const int dustEnd = 470 + int(tilesOf(bg::bgSpeeddust).size() / 32);
    EXPECT_TRUE(std::all_of(vram + 32 * dustEnd, vram + 4 * 0x8000, [](uint8_t b) { return b == 0; }));
}

// ---- suspend, resume, close

// Snapshot of what a subscene may overwrite: the layers' video memory and
// the palette.
struct Screen {
    std::vector<uint8_t> vram, maps;
    std::vector<uint16_t> colours;
    // Copies the four character blocks, the 32 screen blocks and the 256 colours as they are at
    // the moment of construction; later drawing does not change the copy.
    Screen() {
        vram.assign(korriGetTileMem(), korriGetTileMem() + 4 * 0x8000);
        const auto* m = reinterpret_cast<const uint8_t*>(korriGetSeMem());
        maps.assign(m, m + 32 * 0x800);
        colours.assign(colorBuf, colorBuf + 256);
    }
    bool operator==(const Screen&) const = default;
};

// The running values of every visual module and the shared drift.
std::string runningValues() {
    // Joined into one string, so that a single comparison shows whether anything moved. A value
    // that is not added here is not watched by the suspend and pause tests.
    std::string out = std::to_string(shared::autoscroll);
    auto add = [&](auto v) { out += " " + std::to_string(v); };
    add(vis::vis_wytchberg::state.moveY), add(vis::vis_wytchberg::state.moveYClose), add(vis::vis_wytchberg::state.lastY);
    add(vis::vis_junkyard::state.moveY), add(vis::vis_junkyard::state.lastY);
    add(vis::vis_totummy_outside::state.moveY), add(vis::vis_totummy_outside::state.lastY);
    add(vis::vis_resonarion::state.moveY), add(vis::vis_resonarion::state.ypos);
    add(vis::vis_bollynest::state.t), add(vis::vis_bollynest::state.camY);
    add(vis::vis_wurmguts::state.t), add(vis::vis_zootel_aquarium::state.t);
    return out;
}

using Lifecycle = VisualTest;

// A subscene suspends the visual: its request leaves the vertical blank and a
// blending visual stops blending; when the subscene ends, pictures, colours,
// control registers and request are back as at open while drift counters and
// damped movements keep their values.
TEST_F(Lifecycle, SuspendAndResumeRestoreWhatTheSubsceneOverwrote) {
    for (const OpenSpec& s : kOpen) {
        const std::string name = s.visual;
        SCOPED_TRACE(name);
        korri::modules::runAll();
        engine::System* sys = open(name);
        const Screen atOpen;
        // Kept to check that resuming installs the very same function, or none for a visual that
        // had none.
        void (*request)() = shared::vblank;
        // Five frames with a moving camera bring the counters and damped movements away from their
        // opening values. Without this, a resume that reset them could pass unnoticed.
        for (int i = 0; i < 5; ++i) {
            camera(40 * i, 70 * i);
            ++systems::world::state.globalTimer;
            update(sys);
            draw(sys);
        }
        const std::string values = runningValues();
        // A marker value written just before the suspend: visuals that blend must replace it with
        // 0, while the council fight must leave it as it is.
        korriMem()->reg16(hw::reg::BLDCNT) = 0x3F3F;
        engine::suspendSystems();
        EXPECT_EQ(shared::vblank, nullptr);
        if (s.blends) {
            EXPECT_EQ(korriMem()->reg16(hw::reg::BLDCNT), 0);
        }
        if (name == "vis_councilfight_sys") {
            EXPECT_EQ(korriMem()->reg16(hw::reg::BLDCNT), 0x3F3F);
        }
        // The subscene draws over all of it.
        std::memset(korriGetTileMem(), 0x3C, 4 * 0x8000);
        std::memset(korriGetSeMem(), 0x5A, 32 * 0x800);
        std::fill_n(colorBuf, 256, 0x7C1F);
        // The control registers are cleared as well, so the check after the resume shows that they
        // were written again and not merely left alone.
        for (int b = 0; b < 4; ++b) korriMem()->reg16(vis::bgCnt(b)) = 0;
        engine::resumeSystems();
        EXPECT_EQ(sys->order, 190);
        EXPECT_EQ(sys->flags, engine::sfSuspendable);
        EXPECT_EQ(shared::vblank, request);
        expectLoaded(s, name == "vis_bollynest_sys");
        if (name == "vis_bollynest_sys") {  // its turning banks start again from the picture's own
            // 26 bytes are 13 colours: the first 13 of bank 9 must equal those of bank 8, as they
            // do before any turn.
            EXPECT_EQ(std::memcmp(colorBuf + 144, colorBuf + 128, 26), 0);
        }
        EXPECT_EQ(runningValues(), values);
    }
}

// A scene change closes the visual: its request and blending go and its
// record leaves the list.
TEST_F(Lifecycle, CloseRemovesRequestBlendAndRecord) {
    for (const OpenSpec& s : kOpen) {
        SCOPED_TRACE(s.visual);
        korri::modules::runAll();
        engine::System* sys = open(s.visual);
        draw(sys);
        engine::closeLocalSystems();
        EXPECT_EQ(find(s.visual), nullptr);
        EXPECT_EQ(shared::vblank, nullptr);
        if (s.blends) {
            EXPECT_EQ(korriMem()->reg16(hw::reg::BLDCNT), 0);
        }
    }
    // The modules keep their own pointers to the open records. These must be null after a close,
    // or they would still name a record that has left the list.
    EXPECT_EQ(vis::vis_outpost::state.vis_outpost_sys, nullptr);
    EXPECT_EQ(vis::vis_wytchberg::state.vis_wytchberg_sys, nullptr);
    for (engine::System* p : vis::parallax::state.open) EXPECT_EQ(p, nullptr);
}

// Another hook installed in the vertical blank stays when a visual goes.
TEST_F(Lifecycle, CloseLeavesAnotherRequestAlone) {
    open("vis_outpost_sys");
    // Static, because a lambda that becomes a plain function pointer cannot capture a local
    // variable.
    static int runs = 0;
    // Replaces the request the outpost installed at open. Closing may clear the hook only while it
    // still holds the visual's own function.
    shared::vblank = [] { ++runs; };
    engine::closeLocalSystems();
    ASSERT_NE(shared::vblank, nullptr);
    shared::vblank();
    EXPECT_EQ(runs, 1);
}

// ---- pause

using Paused = VisualTest;

// While the game is paused the visuals keep updating: the drift goes on and
// the nest's wave keeps moving, but its colours only turn on unpaused frames.
TEST_F(Paused, DriftAndWaveGoOnButTheNestsColoursWait) {
    engine::System* sys = open("vis_bollynest_sys");
    (void)sys;
    // Each colour of bank 10 gets twice its place, 0 to 24, so its value tells where it came from
    // after a turn: 2 began at 161 and 24 at 172.
    for (int i = 0; i < 13; ++i) colorBuf[160 + i] = static_cast<uint16_t>(2 * i);
    engine::pause();
    // The colours turn on multiples of eight, so at 8 the pause alone holds them back.
    systems::world::state.globalTimer = 8;
    const uint32_t drift = shared::autoscroll;
    const uint32_t phase = vis::vis_bollynest::state.t;
    engine::updateSystems();
    EXPECT_EQ(shared::autoscroll, drift + 256);
    EXPECT_EQ(vis::vis_bollynest::state.t, phase + 1024);
    EXPECT_EQ(colorBuf[161], 2);
    engine::unpause();
    engine::updateSystems();
    // Colour 160 stays, 161 takes the old 172, the others move up one place.
    EXPECT_EQ(colorBuf[160], 0);
    EXPECT_EQ(colorBuf[161], 24);
    EXPECT_EQ(colorBuf[162], 2);
    EXPECT_EQ(colorBuf[172], 22);
    // Bank 9 keeps the colours before the turn, bank 8 blends the two by 4/32.
    EXPECT_EQ(colorBuf[145], 2);
    EXPECT_EQ(colorBuf[156], 24);
    // 22 * 4 / 32 is 2.75, which is cut to 2 before it is added, giving 4.
    EXPECT_EQ(colorBuf[129], 4);   // 2 + (24 - 2) * 4 / 32
    EXPECT_EQ(colorBuf[130], 4);   // 4 + (2 - 4) * 4 / 32, rounded toward 4
    EXPECT_EQ(colorBuf[140], 24);
    // Only every eighth world frame.
    systems::world::state.globalTimer = 9;
    engine::updateSystems();
    // Colour 172 now holds 22, so a second turn would have put 22 here in place of 24.
    EXPECT_EQ(colorBuf[161], 24);
}

TEST_F(Paused, EveryVisualKeepsUpdating) {
    for (const OpenSpec& s : kOpen) {
        SCOPED_TRACE(s.visual);
        korri::modules::runAll();
        open(s.visual);
        engine::pause();
        const std::string before = runningValues();
        camera(333, 222);
        engine::updateSystems();
        const std::string name = s.visual;
        // The comparison works both ways: a visual missing from this list must leave every running
        // value alone, the shared drift included. The outpost, lunar and Zandunia visuals have no
        // value of their own in runningValues, so for them it is the drift that moves.
        const bool moves = name == "vis_outpost_sys" || name == "vis_wytchberg_sys" || name == "vis_junkyard_sys" ||
                           name == "vis_lunar_sys" || name == "vis_zandunia_sys" || name == "vis_resonarion_sys" ||
                           name == "vis_bollynest_sys" || name == "vis_wurmguts_sys" ||
                           name == "vis_zootel_aquarium_sys";
        EXPECT_EQ(runningValues() != before, moves);
    }
}

}  // namespace
