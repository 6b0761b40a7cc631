/*
 * Gives cutscene scenes their shared tools: loading and scrolling background layers, placing
 * sprites directly in the sprite table, and starting a script on the cutscene runner. Sprite tiles
 * and palettes are taken and given back in pairs by the calling scene. The systems a script relies
 * on are opened before it starts. Establishing shots use openShot for the picture and then
 * rollShot for camera and script, with the sprite list released at the end.
 */
#include "scenes/iecutscene.h"

#include "drune/objs.h"
#include "drune/scenes.h"
#include "drune/systems/camera.h"
#include "drune/systems/sprites.h"
#include "drune/systems/transition.h"
#include "korri/block.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/oam.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/utils.h"
#include "scripts/steps.h"
#include "systems/cutscene.h"
#include "systems/overlay.h"
#include "systems/visuals/framework.h"
#include "savedata.h"

namespace scenes::iecutscene {

namespace {

namespace camera = drune::systems::camera;
namespace cs = systems::cutscene;
namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;

constexpr uint16_t kSpritesOneDimensional = 0x40;
constexpr int kScreenWidth = 320, kScreenHeight = 180;
constexpr uint32_t kCharBlockBytes = 0x8000;  // 1,024 tiles of 4 bits

// Width and height of each sprite shape and size (shape * 4 + size).
constexpr int kPieceSize[12][2] = {{8, 8},  {16, 16}, {32, 32}, {64, 64}, {16, 8}, {32, 8},
                                   {32, 16}, {64, 32}, {8, 16},  {8, 32},  {16, 32}, {32, 64}};

}  // namespace

// The control register is written first because the picture is loaded through it.
void loadLayer(int bg, uint16_t control, uint16_t picture) {
    korri::reg16(systems::visuals::bgCnt(bg)) = control;
    systems::visuals::loadBackground(bg, picture);
}

// The block number wraps at four, so 5 clears block 1. The fill counts 32-bit words, hence the
// division by 4.
void clearCharBlock(int block) {
    korri::utils::memset32(korriGetTileMem() + static_cast<uint32_t>(block & 3) * kCharBlockBytes, 0,
                           kCharBlockBytes / 4);
}

void setDisplay(uint16_t shown) {
    drune::scenes::display = static_cast<uint16_t>(shown | kSpritesOneDimensional);
    finish();
}

void setOffset(int bg, int32_t x, int32_t y) {
    systems::visuals::setReg(systems::visuals::bgHofs(bg), x);
    systems::visuals::setReg(systems::visuals::bgVofs(bg), y);
}

Vec2i view() {
    return {camera::cameraCenter.x + camera::cameraShakeOffset.x, camera::cameraCenter.y + camera::cameraShakeOffset.y};
}

// A count of zero or less gives -1 without asking the allocator, and the other helpers here treat
// -1 as holding nothing.
int takeTiles(int count) { return count > 0 ? tiles::allocObjTiles(count, 0) : -1; }

// Taking the holder by reference lets it be reset, so freeing the same holder twice does nothing
// the second time.
void freeTiles(int& tile) {
    if (tile < 0) return;
    tiles::freeObjTiles(tile);
    tile = -1;
}

void copyFrame(int tile, uint16_t graphic, int frame) {
    if (tile < 0 || graphic >= gfx::staticGfxCount) return;
    const gfx::GfxData& g = gfx::staticGfxData[graphic];
    if (g.frameCount == 0) return;
    // A frame past the end shows the last one: with 4 frames, a request for 9 copies frame 3.
    const int f = frame < g.frameCount ? frame : g.frameCount - 1;
    korri::utils::memcpy32(tiles::objTileMem(tile), gfx::frameWords(g, static_cast<size_t>(f)), g.frameSize);
}

// Users are counted by palette id, so each call needs one releasePalette with a graphic that has
// the same id.
int takePalette(uint16_t graphic) {
    const gfx::GfxData& g = gfx::staticGfxData[graphic];
    return gfx::acquireObjPal(&gfx::palUsages[g.paletteId], gfx::paletteColours(g), gfx::colourCountOf(g));
}

void releasePalette(uint16_t graphic) {
    gfx::releaseObjPal(&gfx::palUsages[gfx::staticGfxData[graphic].paletteId]);
}

// Every rejection comes before an entry is taken, so a false result leaves the sprite table and
// its free count unchanged.
bool putSprite(const Piece& p, int32_t x, int32_t y) {
    if (p.tile < 0) return false;
    const gfx::GfxData& g = gfx::staticGfxData[p.graphic];
    // The code packs shape * 4 + size: 7 is shape 1, size 3, or 64 x 32. Codes of 12 and above are
    // treated as 8 x 8.
    const int code = g.sizeCode < 12 ? g.sizeCode : 0;
    const int w = kPieceSize[code][0], h = kPieceSize[code][1];
    // Touching an edge from outside is not enough: a 16-pixel piece at x = -16 is skipped, at x =
    // -15 it is written.
    if (x >= kScreenWidth || y >= kScreenHeight || x + w <= 0 || y + h <= 0) return false;
    if (drune::objs::objNum <= 0) return false;
    // objNum is the number of entries still free, so decrementing it first takes the highest free
    // one.
    OBJ_ATTR& o = korri::kit::oamMem()[--drune::objs::objNum];
    const uint32_t eightBit = g.bitsPerPixel == 8 ? 0x2000u : 0u;
    // The position fills the upper half. Casting to 16 bits first keeps a negative coordinate's
    // sign bits within its own field.
    o.attr0 = static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16 | (code >> 2) << 14 | eightBit | p.attr0;
    o.attr1 = static_cast<uint32_t>(static_cast<uint16_t>(x)) << 16 | (code & 3) << 14 | p.attr1;
    // Tile, priority and palette bank are masked to their fields, so a value that is too large
    // wraps and cannot spill into its neighbour.
    o.attr2 = (static_cast<uint32_t>(p.tile) & 0x7FF) | static_cast<uint32_t>(p.priority & 3) << 11 |
              static_cast<uint32_t>(p.bank & 0x1F) << 16;
    return true;
}

// A loop of a single frame never changes its index, so a timer that has gone up also counts as a
// new frame.
bool advance(drune::anims::AnimState& anim) {
    const int64_t before = anim.frame;
    const int64_t timer = anim.timer;
    drune::anims::update(anim);
    return anim.frame != before || anim.timer > timer;
}

// The systems are opened before the body starts because it runs at once up to its first wait and
// may already use them.
void startScript(drune::lib::lcoro::CoroProc body) {
    if (!camera::cameraSys) openCameraSys();
    if (!systems::overlay::state.overlaySys) openOverlaySys();
    if (!cs::cutsceneSys) openCutsceneSys();
    cs::startScript(body);
}

// All layers are scrolled to 0 before the first picture is loaded. The order of the list matters,
// as only its first picture sets the backdrop.
void openShot(std::initializer_list<ShotLayer> layers, uint16_t display) {
    for (const ShotLayer& l : layers) setOffset(l.bg, 0, 0);
    bool first = true;
    for (const ShotLayer& l : layers) {
        loadLayer(l.bg, l.control, l.picture);
        if (first) systems::visuals::setBackdrop(l.picture);
        first = false;
    }
    korri::reg16(hw::reg::BLDCNT) = 0;
    drune::scenes::display = display;
    // Balanced by releaseShotSprites, which endShot calls.
    drune::systems::sprites::acquire();
}

// Unlike startScript, this opens the camera without checking for one and does not open the
// overlay. The script comes last because it may run straight away.
void rollShot(drune::lib::lcoro::CoroProc script, const drune::types::Vec2f* look) {
    openCameraSys();
    camera::cameraBounds = {};
    if (look) camera::instantLookAt(*look);
    if (!cs::cutsceneSys) openCutsceneSys();
    cs::startScript(script);
}

void releaseShotSprites() { drune::systems::sprites::release(); }

void fadeIn(int32_t speed) { drune::systems::transition::openingFade(speed, nullptr); }
void fadeOut(int32_t speed) { drune::systems::transition::closingFade(speed, nullptr); }
void wait(int16_t frames) { cs::wait(frames); }

void say(uint8_t avatar, uint16_t text) { scripts::steps::say(avatar, text); }

void closeDialogue() { systems::overlay::setOverlayImpl(systems::overlay::okNone); }

// Leaves the display shadow alone, so setDisplay can call it after choosing the layers.
void finish() {
    using namespace hw::reg;
    korri::reg16(BLDCNT) = 0;
    korri::reg16(BLDALPHA) = 0;
    korri::reg16(BLDY) = 0;
    korri::reg16(WININ) = 0;
    korri::reg16(WINOUT) = 0;
}

}  // namespace scenes::iecutscene
