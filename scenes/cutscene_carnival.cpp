/*
 * Plays the closing parade: a crowd of sprite figures built from parts drifts across a tiled
 * ground and falling confetti while the credits run, and the end is a soft reset. show takes
 * sprite tiles and palettes for the figures and opens the camera, tile engine and credits. update
 * advances the counter t, from which the bobbing, camera and start of the tint follow, and draw
 * turns the result into registers and sprite entries. Figures hold their tiles and palette banks
 * from takeFigure to releaseFigure, so suspend and resume can give them up without losing the
 * show's progress.
 */
#include "scenes/cutscene_carnival.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>

#include "drune/animdata.h"
#include "drune/audio.h"
#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "drune/systems/fader.h"
#include "drune/systems/tileengine.h"
#include "drune/systems/transition.h"
#include "drune/utils.h"
#include "korri/backgrounds/bgdata.h"
#include "korri/block.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/objframes.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/oam.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/kit/obj_pal_banks.h"
#include "korri/kit/pal_manager.h"
#include "korri/kit/sin_lut.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "korri/utils.h"
#include "korri/video.h"
#include "objresources.h"
#include "savedata.h"
#include "systems/credits.h"
#include "systems/cutscene.h"
#include "systems/playerpalettes.h"
#include "systems/visuals/framework.h"
#include "tasks.h"

namespace scenes::cutscene_carnival {

constinit State state;

namespace {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
namespace anims = drune::anims;
namespace audio = drune::audio;
namespace fader = drune::systems::fader;
namespace camera = drune::systems::camera;
namespace tileengine = drune::systems::tileengine;

// ---- the crowd: eighteen folk of the planets, a robot pair and a band of
// performers, the player's ship with its pilot waving, and the prize rider
// who joins the parade only when every task is done.
constexpr int32_t kBob = 12288;
// Added to the sine angle on each update. The amplitude above makes 3 pixels at a sine of 4096:
// 4096 * 12288 >> 24 = 3.
constexpr int64_t kBobSpeed = 1000;
constexpr uint16_t kWalk = 1112, kWave = 1113, kSpin = 1114;

// Parts of a figure of three: head and arms, legs, and what it holds up.
#define TRIO(g) {{(g), 0, 0}, {(g) + 1, 0, 32}, {(g) + 2, 24, -14}}
// A figure of two: head and arms, legs.
#define DUO(g) {{(g), 0, 0}, {(g) + 1, 0, 32}}
// Offsets are pixels from the figure's own place. Rows with fewer than three parts are filled up
// with zeros, so the part count given to fig must match the row it names.
constexpr Part kParts[22][3] = {
    TRIO(941), TRIO(944), TRIO(947), TRIO(950), TRIO(953),  // the warm planets
    TRIO(956), TRIO(959), TRIO(962), TRIO(965),             // the jungle folk
    TRIO(968), TRIO(971), TRIO(974), TRIO(977), TRIO(980),  // the sea and sky folk
    DUO(983),  DUO(985),                                    // two robots
    DUO(987),                                               // a performer
    {{635, 0, 0}},                                          // the prize rider
    {{34, 0, 0}, {35, 32, 0}},                              // the ship
    DUO(989),  DUO(991),  DUO(993),                         // performers
};
#undef TRIO
#undef DUO

constexpr CrowdData fig(int32_t x, int32_t y, uint16_t anim, int64_t parts, int i) {
    return {x, y, anim, parts, kParts[i], kBob, kBobSpeed};
}

}  // namespace

// x counts from the crowd's left end, which moves with crowdX. y is the row the figure bobs around
// and also decides who stands in front. The gap between 244 and 394 holds the ship and, above it,
// the prize rider.
const CrowdData crowdData[kFigureCount] = {
    fig(0, 44, kWalk, 3, 0),     fig(30, 38, kWave, 3, 1),    fig(58, 48, kWalk, 3, 2),
    fig(90, 40, kWave, 3, 3),    fig(120, 46, kWalk, 3, 4),   fig(152, 38, kWave, 3, 5),
    fig(182, 48, kWalk, 3, 6),   fig(212, 41, kWave, 3, 7),   fig(244, 46, kWalk, 3, 8),
    fig(394, 39, kWave, 3, 9),   fig(424, 48, kWalk, 3, 10),  fig(456, 41, kWave, 3, 11),
    fig(486, 46, kWalk, 3, 12),  fig(518, 38, kWave, 3, 13),  fig(550, 47, kWalk, 2, 14),
    fig(580, 42, kWave, 2, 15),  fig(612, 48, kWave, 2, 16),  fig(302, 4, kSpin, 1, 17),
    fig(286, 28, kWalk, 2, 18),  fig(642, 40, kWalk, 2, 19),  fig(672, 47, kWave, 2, 20),
    fig(702, 42, kWalk, 2, 21),
};

namespace {

// Back rows first, so that the nearer folk stand in front.
std::array<uint8_t, kFigureCount> drawOrder() {
    // An insertion sort by the fixed y, not the bobbing one, so figures never swap places while
    // they move. draw hands out sprite entries from high to low and the lower entry is shown in
    // front, so whoever comes last here is nearest.
    std::array<uint8_t, kFigureCount> order{};
    for (int i = 0; i < kFigureCount; ++i) order[i] = static_cast<uint8_t>(i);
    for (int i = 1; i < kFigureCount; ++i)
        for (int j = i; j > 0 && crowdData[order[j - 1]].y > crowdData[order[j]].y; --j)
            std::swap(order[j - 1], order[j]);
    return order;
}

// Positions are 24.8. A step of 102 is about 0.4 pixels per update, and the wrap comes when even
// the leftmost figure is past the right edge of the 320-pixel screen.
constexpr int32_t kCrowdStartX = -250 * 256, kCrowdY = 40 * 256;
constexpr int32_t kCrowdStep = 102;
constexpr int32_t kCrowdWrapAt = 340 * 256, kCrowdRestart = -400 * 256;
// Sprite attribute 2 is wider here than on the handheld: tile number in bits 0-10, priority from
// bit 11, palette bank from bit 16.
constexpr uint32_t kPriority = 2u << 11;
constexpr uint16_t kDisplayShow = 0x0100 | 0x0800 | 0x1000 | 0x40;  // BG0, BG3, sprites, 1D
constexpr uint16_t kDisplayResume = kDisplayShow | 0x0400;          // and BG2
constexpr uint16_t kWindow0 = 0x2000;
constexpr uint16_t kBg3Cnt = 1u << 14 | 28u << 8 | 2u << 2 | 1;  // 64 x 32, screen 28, block 2, priority 1
// Alpha: the backdrop over the rest. The credits' letters on BG0 are no
// first target: blended at 3/16 they sank into the ground and the crowd.
constexpr uint16_t kBlend = 0x0040 | 0x0020 | 0x1E00;
constexpr uint16_t kBlendAlpha = 0x0303;
constexpr int kGroundCells = 64 * 32;
constexpr int64_t kGroundFirstTile = 64;
constexpr int32_t kCameraStartY = 108 * 256, kCameraY = 90 * 256;
constexpr int64_t kSongAfter = 100;
constexpr int kMusicSingle = 98;  // the pickup kind of the music single

// The ground's picture as the tile engine reads a level's map.
uint32_t gGroundCells[kGroundCells];

Record& rec() { return state.record; }

const gfx::GfxData& gfxOf(uint16_t id) { return gfx::staticGfxData[id]; }

int sizeCodeOf(const gfx::GfxData& g) { return g.sizeCode; }

// The figure must hold nothing when this is called: a second call would overwrite the tile numbers
// of the first, which could then no longer be freed. Its animation must already be running, as the
// current frame is read from it.
void takeFigure(Figure& f) {
    const CrowdData& d = crowdData[f.index];
    const uint32_t frame = anims::frameNumber(anims::currentEntry(f.anim));
    for (int p = 0; p < f.partCount; ++p) {
        const gfx::GfxData& g = gfxOf(d.parts[p].gfx);
        const int n = static_cast<int>(g.frameSize / 8);
        // Eight units of frameSize make a tile. The second argument is the exponent of the next
        // power of two: 12 tiles round up to 16 and give 4.
        const int tile = tiles::allocObjTiles(n, std::countr_zero(static_cast<unsigned>(std::bit_ceil(static_cast<unsigned>(n)))));
        const int bank = gfx::acquireObjPal(&gfx::palUsages[g.paletteId], gfx::paletteColours(g), gfx::colourCountOf(g));
        const int code = sizeCodeOf(g);
        // The upper bits of the size code are the sprite's shape and the lower two its size: code
        // 6 (binary 0110) is shape 1, size 2.
        f.attr0[p] = static_cast<uint32_t>(code >> 2) << 14;
        f.attr1[p] = static_cast<uint32_t>(code & 3) << 14;
        f.attr2[p] = static_cast<uint32_t>(tile) | kPriority | static_cast<uint32_t>(bank) << 16;
        // Copied at once because draw copies a frame just when it starts; until then the new tiles
        // would show whatever was there.
        gfx::copyObjFrame(g, frame, tile);
    }
    f.holding = true;
}

// Does nothing for a figure that holds nothing, so hide after suspend does not free tiles or
// palettes twice. The tile number is read back from attr2, so the record must not be cleared
// before this.
void releaseFigure(Figure& f) {
    if (!f.holding) return;
    const CrowdData& d = crowdData[f.index];
    for (int p = 0; p < f.partCount; ++p) {
        tiles::freeObjTiles(static_cast<int>(f.attr2[p] & 0x7FF));
        gfx::releaseObjPal(&gfx::palUsages[gfxOf(d.parts[p].gfx).paletteId]);
    }
    f.holding = false;
}

const uint16_t* playerColours() { return systems::playerpalettes::playerColours(savedata::sav.playerPalette); }

uint16_t* objBank(int bank) { return korri::kit::pal_manager::colorBuf + korri::kit::pal_manager::kObjPalBase + 16 * bank; }

// The ship wears the player's chosen colours.
void paintShip() {
    const gfx::PalUsage u = gfx::palUsages[gfxOf(34).paletteId];
    // Without users the bank may belong to another palette, so it is left alone.
    if (gfx::palUsers(u) == 0) return;
    // Writes the plain colours, without tint. show and resume therefore call applyTint after this.
    std::copy_n(playerColours(), 16, objBank(gfx::palBank(u)));
}

// Tint runs in 256ths and the fade in 32nds, so a tint of 100 gives 12. At most 16 colours are
// written, starting at entry first.
void fadeBg(uint16_t picture, int first) {
    const korri::backgrounds::BgData& bg = korri::backgrounds::staticBgData[picture];
    const uint32_t n = std::min<uint32_t>(bg.paletteLength, 16);
    const uint32_t alpha = static_cast<uint32_t>(rec().tint * 32 / 256);
    korri::video::clrFadeFast(korriBgPalData[picture], kTintColour, korri::kit::pal_manager::colorBuf + first, n, alpha);
}

// Every palette the scene shows, faded towards the tint colour.
void applyTint() {
    const uint32_t alpha = static_cast<uint32_t>(rec().tint * 32 / 256);
    for (uint16_t id : gfxObjPaletteRepresentative) {
        const gfx::GfxData& g = gfxOf(id);
        const gfx::PalUsage u = gfx::palUsages[g.paletteId];
        if (gfx::palUsers(u) == 0) continue;
        // The ship's own palette would undo the player's chosen colours.
        const uint16_t* src = id == 34 ? playerColours() : gfx::paletteColours(g);
        korri::video::clrFadeFast(src, kTintColour, objBank(gfx::palBank(u)), static_cast<uint32_t>(std::min(gfx::colourCountOf(g), 16)), alpha);
    }
    fadeBg(kGroundBg, 80);
    fadeBg(kConfettiBg, 64);
    // The sky behind the confetti is the confetti's colour 0.
    korri::video::clrFadeFast(korriBgPalData[kConfettiBg], kTintColour, korri::kit::pal_manager::colorBuf, 1, alpha);
}

void setWindows() {
    korri::reg16(hw::reg::WININ) = 0x3F;
    // All layers but BG1 show outside window 0; inside it BG1 shows too.
    korri::reg16(hw::reg::WINOUT) = 0x3D;
}

void loadConfetti() {
    korri::reg16(hw::reg::BG3CNT) = kBg3Cnt;
    systems::visuals::loadBackground(3, kConfettiBg);
}

// The count is in 32-bit words: 128 KB in all. It has to run before loadConfetti, whose tiles it
// would otherwise wipe.
void clearBgTiles() { korri::utils::memset32(korriGetTileMem(), 0, 0x20000 / 4); }

// The ground picture's map, as tile-engine cells from the engine's first tile.
void buildGround() {
    // Must run before the tile engine is opened on gGroundCells. Cells outside the picture, or all
    // of them when there is no map, become 0.
    const korri::backgrounds::BgData& bg = korri::backgrounds::staticBgData[kGroundBg];
    const uint16_t* map = korriBgMapData[kGroundBg];
    const int w = std::min<int>(bg.width, 64), h = std::min<int>(bg.height, 32);
    for (int r = 0; r < 32; ++r)
        for (int c = 0; c < 64; ++c) {
            uint32_t cell = 0;
            if (map && r < h && c < w) {
                // The map is stored in blocks of 32 x 32 entries: column 40, row 2 is entry 1024 +
                // 64 + 8 = 1096.
                const uint16_t e = map[(c / 32) * 1024 + r * 32 + c % 32];
                const int k = (e & 0x3FF) - bg.firstTile;
                // Tile numbers are counted from the picture's first tile, and the flip and palette
                // bits move to the top: entry 0x5405 with firstTile 1 becomes 0x54000044.
                cell = static_cast<uint32_t>(kGroundFirstTile + std::max(k, 0)) | static_cast<uint32_t>(e & 0xFC00) << 16;
            }
            gGroundCells[r * 64 + c] = cell;
        }
}

void show() {
    // Clearing in place drops whatever the figures held, so all sprite tiles and palettes are
    // freed below before new ones are taken.
    state = {};
    state.shown = true;
    Record& r = rec();
    korri::platform::setAchievement("ACH_PROGRESS_CARNIVAL");

    utils::deallocAllObjTilesAndPalettes();
    clearBgTiles();
    loadConfetti();
    drune::scenes::display = kDisplayShow;

    for (int i = 0; i < kFigureCount; ++i) {
        Figure& f = r.figures[i];
        const CrowdData& d = crowdData[i];
        f.index = static_cast<uint8_t>(i);
        // Clamped because the count bounds every loop over the parts and their attribute arrays.
        f.partCount = static_cast<uint8_t>(std::clamp<int64_t>(d.partCount, 1, kMaxParts));
        anims::restart(f.anim, &zudoAnimData[d.anim]);
        // A random start for each figure keeps the crowd from bobbing in step.
        f.phase = korri::utils::prngStep();
        f.index7 = static_cast<uint8_t>(i & 7);
        f.y = d.y;
        takeFigure(f);
    }
    Figure& crown = r.figures[kCrownFigure];
    // The rider bobs at the ship's speed, a fixed 625 angle units behind it. It takes its tiles
    // even when hidden.
    crown.phase = r.figures[kShipFigure].phase - 625;
    crown.hidden = tasks::getCompletionPct() != 100;

    paintShip();
    drune::scenes::display |= kWindow0;
    setWindows();

    // One bit per pickup kind: kind 98 is bit 2 of byte 12.
    const bool single = savedata::sav.pickupHave[kMusicSingle / 8] & (1u << (kMusicSingle % 8));
    audio::playSong(single ? audio::bgmLumseyDaytrip : audio::bgmAllPlanetCarnivalWithIntro, 5, 256);

    r.crowdX = kCrowdStartX;
    r.crowdY = kCrowdY;
    openCameraSys();
    camera::setCameraTarget({0, kCameraStartY});
    camera::update();
    buildGround();
    openTileEngineSys(64, 32, reinterpret_cast<const uint8_t*>(korriBgImgData[kGroundBg]), gGroundCells, nullptr, 0,
                      kGroundFirstTile);
    tileengine::populate();
    openCreditsSys(0, 1, 4, 8, 0);
    r.endCounter = 0;
    openCutsceneSys();
    // The tint is still 0 here, so this fills in the plain palettes, the ground's and the
    // confetti's among them.
    applyTint();
    drune::systems::transition::openingFade(8, nullptr);
}

// The figures are released before the state is cleared, because their tile numbers are kept in it.
void hide() {
    for (Figure& f : rec().figures) releaseFigure(f);
    korri::reg16(hw::reg::BLDCNT) = 0;
    audio::setSongEventHandler(nullptr);
    state = {};
}

void suspend() {
    for (Figure& f : rec().figures) releaseFigure(f);
}

// The record has survived the suspension, so the figures come back at their current frames and the
// palettes at the current tint.
void resume() {
    clearBgTiles();
    loadConfetti();
    drune::scenes::display = kDisplayResume | kWindow0;
    setWindows();
    for (Figure& f : rec().figures) takeFigure(f);
    paintShip();
    applyTint();
}

void update() {
    Record& r = rec();
    const int64_t t = ++r.t;
    // For the first 100 updates silence is not acted on. After that, whichever song show chose is
    // followed by this one as soon as nothing plays.
    if (t > kSongAfter && !audio::isPlayingSong()) audio::playSong(audio::bgmAllPlanetCarnival, 5, 256);

    r.crowdX += kCrowdStep;
    if (r.crowdX >= kCrowdWrapAt) r.crowdX = kCrowdRestart;

    for (Figure& f : r.figures) {
        const CrowdData& d = crowdData[f.index];
        const int64_t angle = t * d.bobSpeed + f.phase;
        // Worked out afresh from t each time instead of being added up, so rounding cannot make a
        // figure drift from its row.
        f.y = d.y + static_cast<int32_t>((int64_t{korri::kit::lu_sin(static_cast<uint32_t>(angle))} * d.bobAmplitude) >> 24);
        anims::update(f.anim);
    }

    // The absolute value makes the camera bounce to one side of its base line: at a sine of 4096
    // it is 12 * 256, or 12 pixels.
    const int32_t sway = std::abs(4 * 3 * (korri::kit::lu_sin(static_cast<uint32_t>(t * 262)) >> 4));
    // The division comes first, so the camera moves a whole pixel on every fourth update.
    r.cameraPoint = {static_cast<int32_t>(t / 4 * 256), kCameraY + sway};
    camera::setCameraTarget({r.cameraPoint.x + r.cameraExtra.x, r.cameraPoint.y + r.cameraExtra.y});

    // t grows by one per update, so this happens once. The fader's colour is set and locked to the
    // tint colour until the show's end releases it.
    if (t == kTintFrom) {
        r.tintTarget = kTintMax;
        fader::fadeColor = kTintColour;
        fader::lockFadeColor = true;
    }
    // One step per update towards the target, in either direction; the palettes are rewritten just
    // on updates that change the tint.
    if (r.tint != r.tintTarget) {
        r.tint += r.tint < r.tintTarget ? 1 : -1;
        applyTint();
    }

    // The counter runs on updates that find the credits finished, and the equality tests below
    // make each ending step happen once.
    if (systems::credits::creditsFinished()) {
        ++r.endCounter;
        if (r.endCounter == kFadeOutAt) {
            // The tint goes back to 0 step by step while the fader heads for its own target.
            r.tintTarget = 0;
            fader::fadeTarget = 0;
        }
        if (r.endCounter == kResetAt) {
            fader::fadeColor = 0;
            fader::lockFadeColor = false;
            audio::stopSong(2);
            // The soft reset is handed over as the fade's callback, so the scene does not go on to
            // another one itself.
            drune::systems::transition::closingFade(2, drune::utils::doSoftReset);
        }
    }
}

void draw() {
    Record& r = rec();
    const int64_t t = r.t;
    // Two beats pass in three updates. The scroll jumps 256 pixels every 4 beats and 128 every 8,
    // stepping through four quarters of the confetti picture in 24 updates: at t = 18, beat 12
    // selects the one at 256, 128.
    const int64_t beat = 2 * t / 3;
    const int32_t wobble = ((korri::kit::lu_sin(static_cast<uint32_t>(t * 655)) >> 4) * 5) >> 8;
    // The vertical offset shrinks by a pixel every three updates, which makes the confetti fall.
    korri::reg16(hw::reg::BG3VOFS) = static_cast<uint16_t>(128 * ((beat >> 3) & 1) - t / 3);
    korri::reg16(hw::reg::BG3HOFS) = static_cast<uint16_t>(256 * ((beat >> 2) & 1) + t / 10 + wobble);

    const int32_t ox = r.crowdX >> 8, oy = r.crowdY >> 8;
    OBJ_ATTR* oam = korri::kit::oamMem();
    for (uint8_t i : drawOrder()) {
        Figure& f = r.figures[i];
        if (f.hidden || !f.holding) continue;
        const CrowdData& d = crowdData[i];
        const bool fresh = anims::frameStarts(f.anim);
        const uint32_t frame = anims::frameNumber(anims::currentEntry(f.anim));
        for (int p = 0; p < f.partCount; ++p) {
            const gfx::GfxData& g = gfxOf(d.parts[p].gfx);
            // Done before the test for the screen's edges, so a figure that walks in from outside
            // already shows its current frame.
            if (fresh) gfx::copyObjFrame(g, frame, static_cast<int>(f.attr2[p] & 0x7FF));
            const int32_t x = d.x + ox + d.parts[p].dx;
            const int32_t y = f.y + oy + d.parts[p].dy;
            // Skips parts wholly outside the 320 x 180 screen, so they use up no sprite entry.
            if (x + g.width <= 0 || x >= 320 || y + g.height <= 0 || y >= 180) continue;
            // objNum counts the entries still free, and they are taken from the top down; at 0 the
            // drawing stops.
            if (drune::objs::objNum <= 0) return;
            OBJ_ATTR& e = oam[--drune::objs::objNum];
            // The position sits in the upper 16 bits as a signed number, so a y of -3 is stored as
            // 0xFFFD, leaving the shape bits below untouched.
            e.attr0 = f.attr0[p] | static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16;
            e.attr1 = f.attr1[p] | static_cast<uint32_t>(static_cast<uint16_t>(x)) << 16;
            e.attr2 = f.attr2[p];
        }
    }
    korri::reg16(hw::reg::BLDCNT) = kBlend;
    korri::reg16(hw::reg::BLDALPHA) = kBlendAlpha;
}

}  // namespace

constexpr drune::scenes::SceneObj Cutscene_Carnival = {
    .show = show, .hide = hide, .suspend = suspend, .resume = resume, .update = update, .draw = draw};
WENDLE_SCENE(Cutscene_Carnival)

void moduleInit() { state = {}; }
WENDLE_MODULE(611, scenes_cutscene_carnival, moduleInit)
WENDLE_MODULE_STATE(scenes_cutscene_carnival, state)

}  // namespace scenes::cutscene_carnival
