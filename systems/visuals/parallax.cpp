/*
 * Runs seventeen parallax visuals from one table, whose rows hold the pictures to load and the
 * functions that turn a camera position into layer offsets. An opener names its row as a template
 * argument, which selects the slot in the shared state, the open step and the system callbacks for
 * that row. From then on scroll is called from either draw or update, as the row's flags say, and
 * writes the offsets to the layer registers. Resuming runs the open step again, so the pictures
 * are reloaded.
 */
#include "systems/visuals/parallax.h"

#include <cstring>

#include "drune/systems/camera.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/modules.h"
#include "savedata.h"
#include "systems/visuals/arith.h"
#include "systems/world.h"

namespace systems::visuals::parallax {

// Slot R of the open array is set by open<R> and cleared when that visual closes.
State state;

namespace {

namespace bg = korri::backgrounds;

// Horizontal and vertical offset of a layer.
struct Offsets {
    // Values may be negative or large: setReg keeps the low 16 bits, so -1 is written as 0xFFFF.
    int32_t h, v;
};
using ScrollFn = Offsets (*)(int32_t x, int32_t y);

enum RowFlags : uint8_t {
    kScrollInUpdate = 1,  // scroll written every frame in the update, not in the draw
    kWithoutWrap = 2,     // scroll by the camera offset alone
};

// The function members may be null and are tested before each call. In the open step they run in a
// fixed order: beforeLoad, firstPicture, the load itself, afterLoad. drawExtra runs at the end of
// each scroll.
struct Row {
    const char* name;
    Look look;
    ScrollFn bg1;  // none: BG1's registers are not written
    ScrollFn bg3;  // none: BG3's registers are not written
    uint8_t flags = 0;
    void (*beforeLoad)() = nullptr;
    void (*afterLoad)() = nullptr;
    void (*drawExtra)(int32_t x, int32_t y) = nullptr;
    uint16_t (*firstPicture)() = nullptr;  // the first layer's picture, chosen at open
};

// Division rounds toward zero, so -3 / 2 gives -1, whereas the rows that shift a product right by
// 8 round down.
constexpr Offsets half(int32_t x, int32_t y) { return {x / 2, y / 2}; }
constexpr Offsets third(int32_t x, int32_t y) { return {x / 3, y / 3}; }

// The observatory's near layer shows the dome as the outpost's story has it.
uint16_t observatoryNear() {
    // Either bit, 9 or 10, is enough for the later picture. The choice is made at open and at
    // resume, so a flag that changes in between does not show until the next of these.
    const uint16_t flags = savedata::sav.outpostFlags;
    return (flags & (1u << 9 | 1u << 10)) ? bg::bgObservatoryNear : bg::bgObservatoryNearBefore;
}

// The witch hut's front layer is 512 x 512 and only its upper half holds the picture.
void clearWitchhutLowerHalf() {
    // The layer's control value 0xDC05 starts its map at screen block 28, and a 512 x 512 map
    // takes four blocks, 28 to 31. Its lower half is therefore blocks 30 and 31. The clearing
    // follows the load so that no entries copied there remain.
    std::memset(reinterpret_cast<uint8_t*>(korriGetSeMem()) + 30 * 0x800, 0, 2 * 0x800);
}

// Wipes all four character blocks, so it has to run before the load; afterwards it would erase the
// new tiles.
void clearCharBlocks() { std::memset(korriGetTileMem(), 0, 4 * 0x8000); }

void councilfightDraw(int32_t x, int32_t y) {
    // Written again with each draw. The value 0x1010 sets both blend weights to 16 sixteenths, so
    // the blended colours add at full strength.
    korri::reg16(hw::reg::BLDCNT) = 0x3C42;
    korri::reg16(hw::reg::BLDALPHA) = 0x1010;
    // A row's scroll functions cover BG1 and BG3 only, so BG2 is moved here, pixel for pixel with
    // the camera.
    setReg(hw::reg::BG2HOFS, x);
    setReg(hw::reg::BG2VOFS, y);
}

constexpr uint16_t kBoth = kShowBg1 | kShowBg3;

// A row's position is its number, so it must match the enumerator used for Procs and open. Layers
// that share a picture differ in their map block: 0x5A07 and 0x5C07 both take tiles from character
// block 1, but their maps start at screen blocks 26 and 28. Larger divisors make a layer move
// less: at x = 240 the ghetto row gives 60 for BG1 and 30 for BG3. Products shifted by 8 are
// fractions of 256: in the lunar mines row, x = 256 gives BG1 153 + 57 = 210.
const Row kRows[kVisualCount] = {
    {"vis_factory_oldlab_sys", {{{3, 0x5A07, bg::bgFactoryOld}}, 1, kShowBg3, nullptr}, half, third},
    {"vis_factory_old_sys", {{{3, 0x5A07, bg::bgFactoryOld}, {1, 0x5C07, 0}}, 2, kBoth, nullptr}, half, third},
    {"vis_factory_sys", {{{3, 0x5A07, bg::bgFactory}, {1, 0x5C07, 0}}, 2, kBoth, nullptr}, half,
     [](int32_t x, int32_t y) {
         // The layer jumps 32 pixels every four ticks and starts over after 64: at tick 20 the
         // step is 5 and the shift 160. Sixteen steps make 512 pixels, the width of the layer's
         // map, so going back to 0 looks like one more equal jump.
         const auto jump = static_cast<int32_t>((systems::world::state.globalTimer >> 2) & 15);
         return Offsets{x / 3 + 32 * jump, y / 3};
     }},
    {"vis_ghetto_sys", {{{1, 0x5C07, 0}, {3, 0x5A07, bg::bgGhetto}}, 2, kBoth, nullptr},
     [](int32_t x, int32_t y) { return Offsets{x / 4, y / 8}; },
     [](int32_t x, int32_t y) { return Offsets{x / 8, y / 16}; }},
    {"vis_rumbly_jungle_sys", {{{1, 0x5A07, bg::bgRumblyJungle}, {3, 0x5C07, 0}}, 2, kBoth, nullptr},
     [](int32_t x, int32_t y) { return Offsets{x / 4, y / 8}; },
     [](int32_t x, int32_t y) { return Offsets{x / 8, y / 16}; }},
    {"vis_cave_sys", {{{1, 0x5A07, bg::bgOutpostSubterrain}, {3, 0x5C07, 0}}, 2, kBoth, nullptr},
     [](int32_t x, int32_t y) { return Offsets{x / 4, y / 8}; },
     [](int32_t x, int32_t y) { return Offsets{x / 8, y / 16}; }, kScrollInUpdate},
    {"vis_junkyard_cave_sys", {{{3, 0x1A07, bg::bgJunkyardCave}, {1, 0x1B07, 0}}, 2, kBoth, nullptr},
     [](int32_t x, int32_t y) { return Offsets{x / 2, y / 3}; },
     [](int32_t x, int32_t y) { return Offsets{x / 3, y / 4}; }},
    {"vis_totummy_inside_sys", {{{1, 0x5C07, 0}, {3, 0x5A07, bg::bgTotummyInside}}, 2, kBoth, nullptr},
     [](int32_t x, int32_t y) { return Offsets{mul32(192, x) >> 8, mul32(192, y) >> 8}; }, half},
    {"vis_lunarmines_sys", {{{1, 0x5C07, 0}, {3, 0x5A07, bg::bgLunarMine}}, 2, kBoth, nullptr},
     [](int32_t x, int32_t y) { return Offsets{add32(mul32(153, x), 14592) >> 8, mul32(192, y) >> 8}; },
     [](int32_t x, int32_t y) { return Offsets{x / 2 + 71, y / 2}; }},
    {"vis_arcade_sys", {{{3, 0x1A07, bg::bgArcade}}, 1, kShowBg3, nullptr}, nullptr, half},
    {"vis_true_core_sys", {{{3, 0x5A07, bg::bgCouncilfightFar}}, 1, kShowBg3, nullptr}, nullptr, half},
    {"vis_warehouse_sys", {{{3, 0x5A07, bg::bgWarehouse}}, 1, kShowBg3, nullptr}, nullptr,
     [](int32_t x, int32_t y) { return Offsets{x / 4, static_cast<int32_t>(clampTo(y / 8 - 37, 0, 76))}; }},
    {"vis_grid_sys", {{{3, 0x5A07, bg::bgGrid}}, 1, kShowBg3, nullptr}, nullptr,
     [](int32_t x, int32_t y) { return Offsets{x / 4, y / 8}; }},
    {"vis_orangeisland_sys", {{{3, 0x1A07, bg::bgCyanisland}}, 1, kShowBg3, nullptr}, nullptr, nullptr},
    {"vis_witchhut_sys", {{{3, 0x5A07, bg::bgWitchsHut}, {1, 0xDC05, 0}}, 2, kBoth, nullptr},
     [](int32_t x, int32_t y) {
         // The sum is cut to 16 bits before the clamp, so one past 32767 turns negative and ends
         // at 998. For y = 640 it is 830 + 180 = 1010 and stands; for y = 600 it is 958 and is
         // raised to 998.
         const auto sum = static_cast<int16_t>((mul32(332, y) >> 8) + 180);
         return Offsets{mul32(2, x), static_cast<int32_t>(clampTo(sum, 998, 1120))};
     },
     [](int32_t x, int32_t y) { return Offsets{add32(mul32(192, x), 91904) >> 8, add32(y, 153)}; }, 0, nullptr,
     clearWitchhutLowerHalf},
    {"vis_observatory_sys", {{{1, 0x9A03, 0}, {3, 0x5C07, bg::bgObservatoryFar}}, 2, kBoth, nullptr},
     [](int32_t x, int32_t y) { return Offsets{(x - 128) / 16, 64 + (y - 256) / 4}; },
     [](int32_t x, int32_t y) { return Offsets{(x + 580) / 8, static_cast<int32_t>(clampTo((y - 256) / 8, 0, 76))}; },
     kWithoutWrap, nullptr, nullptr, nullptr, observatoryNear},
    {"vis_councilfight_sys",
     {{{1, 0x1C01, bg::bgSpeeddust}, {2, 0xCA02, bg::bgCouncilfightWalls}, {3, 0x5A03, bg::bgCouncilfightFar}},
      3, 0x1E40, nullptr, kReplaceDisplay | kNoBackdrop},
     [](int32_t x, int32_t y) { return Offsets{add32(mul32(3, x), 57), mul32(2, y)}; },
     [](int32_t x, int32_t y) { return Offsets{x / 2 + 71, y / 2}; }, 0, clearCharBlocks, nullptr, councilfightDraw},
};

void scroll(const Row& row) {
    namespace cam = drune::systems::camera;
    // One reading of the camera serves both layers and drawExtra, so they cannot drift apart
    // within a frame.
    const Vec2i c = (row.flags & kWithoutWrap) ? cam::cameraOffset : cameraPosition();
    // A row with neither function, such as vis_orangeisland_sys, leaves its layer at the offset
    // the registers already hold.
    if (row.bg1) {
        const Offsets o = row.bg1(c.x, c.y);
        setReg(hw::reg::BG1HOFS, o.h);
        setReg(hw::reg::BG1VOFS, o.v);
    }
    if (row.bg3) {
        const Offsets o = row.bg3(c.x, c.y);
        setReg(hw::reg::BG3HOFS, o.h);
        setReg(hw::reg::BG3VOFS, o.v);
    }
    if (row.drawExtra) row.drawExtra(c.x, c.y);
}

void openStep(System* sys, const Row& row) {
    sys->order = 190;
    sys->flags &= static_cast<uint8_t>(~drune::systems::sfPausable);
    if (row.beforeLoad) row.beforeLoad();
    // The table is constant, so a picture chosen at open goes into a copy. Only the first layer
    // can be chosen this way; the observatory's has 0 in the table for that reason.
    Look look = row.look;
    if (row.firstPicture) look.layers[0].picture = row.firstPicture();
    applyLook(look);
    if (row.afterLoad) row.afterLoad();
}

// The callbacks receive nothing but the record, so the row number is built into the type and each
// R has its own set of functions.
template <int R>
struct Procs {
    // draw and update test the same flag in opposite ways, so exactly one of them scrolls a given
    // row.
    static void draw(System*) {
        if (!(kRows[R].flags & kScrollInUpdate)) scroll(kRows[R]);
    }
    static void update(System*) {
        if (kRows[R].flags & kScrollInUpdate) scroll(kRows[R]);
    }
    // No row installs a vertical-blank request, so this only marks the record closed and clears
    // the row's slot.
    static void close(System* sys) { closeVisual(sys, state.open[R], nullptr, false); }
    static void suspend(System*) {}
    static void resume(System* sys) { openStep(sys, kRows[R]); }
    static void openStepOf(System* sys) { openStep(sys, kRows[R]); }
    static const char* getName() { return kRows[R].name; }
    static constexpr SystemProcs table = {
        .draw = draw, .update = update, .close = close, .suspend = suspend, .resume = resume, .getName = getName};
};

// The procs passed in must come from the same R. Their close clears the slot of its own row, so a
// mismatch would leave this slot pointing at a closed record.
template <int R>
void open(const SystemProcs* procs) {
    state.open[R] = openVisual(procs, Procs<R>::openStepOf);
}

}  // namespace

// These copies, not the tables inside Procs, are what the openers hand to openVisual.
const SystemProcs vis_factory_oldlab_sys_Procs = Procs<factoryOldlab>::table;
const SystemProcs vis_factory_old_sys_Procs = Procs<factoryOld>::table;
const SystemProcs vis_factory_sys_Procs = Procs<factory>::table;
const SystemProcs vis_ghetto_sys_Procs = Procs<ghetto>::table;
const SystemProcs vis_rumbly_jungle_sys_Procs = Procs<rumblyJungle>::table;
const SystemProcs vis_cave_sys_Procs = Procs<cave>::table;
const SystemProcs vis_junkyard_cave_sys_Procs = Procs<junkyardCave>::table;
const SystemProcs vis_totummy_inside_sys_Procs = Procs<totummyInside>::table;
const SystemProcs vis_lunarmines_sys_Procs = Procs<lunarmines>::table;
const SystemProcs vis_arcade_sys_Procs = Procs<arcade>::table;
const SystemProcs vis_true_core_sys_Procs = Procs<trueCore>::table;
const SystemProcs vis_warehouse_sys_Procs = Procs<warehouse>::table;
const SystemProcs vis_grid_sys_Procs = Procs<grid>::table;
const SystemProcs vis_orangeisland_sys_Procs = Procs<orangeisland>::table;
const SystemProcs vis_witchhut_sys_Procs = Procs<witchhut>::table;
const SystemProcs vis_observatory_sys_Procs = Procs<observatory>::table;
const SystemProcs vis_councilfight_sys_Procs = Procs<councilfight>::table;

// Resets the slots without closing the records they point to.
void moduleInit() { state = {}; }
WENDLE_MODULE(710, systems_visuals_parallax, moduleInit)
WENDLE_MODULE_STATE(systems_visuals_parallax, state)

}  // namespace systems::visuals::parallax

namespace pv = systems::visuals::parallax;

// Each opener names its visual twice, as the template argument and through the procs table, and
// the two must agree.
void openVis_factory_oldlab_sys() { pv::open<pv::factoryOldlab>(&pv::vis_factory_oldlab_sys_Procs); }
void openVis_factory_old_sys() { pv::open<pv::factoryOld>(&pv::vis_factory_old_sys_Procs); }
void openVis_factory_sys() { pv::open<pv::factory>(&pv::vis_factory_sys_Procs); }
void openVis_ghetto_sys() { pv::open<pv::ghetto>(&pv::vis_ghetto_sys_Procs); }
void openVis_rumbly_jungle_sys() { pv::open<pv::rumblyJungle>(&pv::vis_rumbly_jungle_sys_Procs); }
void openVis_cave_sys() { pv::open<pv::cave>(&pv::vis_cave_sys_Procs); }
void openVis_junkyard_cave_sys() { pv::open<pv::junkyardCave>(&pv::vis_junkyard_cave_sys_Procs); }
void openVis_totummy_inside_sys() { pv::open<pv::totummyInside>(&pv::vis_totummy_inside_sys_Procs); }
void openVis_lunarmines_sys() { pv::open<pv::lunarmines>(&pv::vis_lunarmines_sys_Procs); }
void openVis_arcade_sys() { pv::open<pv::arcade>(&pv::vis_arcade_sys_Procs); }
void openVis_true_core_sys() { pv::open<pv::trueCore>(&pv::vis_true_core_sys_Procs); }
void openVis_warehouse_sys() { pv::open<pv::warehouse>(&pv::vis_warehouse_sys_Procs); }
void openVis_grid_sys() { pv::open<pv::grid>(&pv::vis_grid_sys_Procs); }
void openVis_orangeisland_sys() { pv::open<pv::orangeisland>(&pv::vis_orangeisland_sys_Procs); }
void openVis_witchhut_sys() { pv::open<pv::witchhut>(&pv::vis_witchhut_sys_Procs); }
void openVis_observatory_sys() { pv::open<pv::observatory>(&pv::vis_observatory_sys_Procs); }
void openVis_councilfight_sys() { pv::open<pv::councilfight>(&pv::vis_councilfight_sys_Procs); }
