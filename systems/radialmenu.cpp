/*
 * Turns a tilt of the stick or a ring key into a change of charge mode, and draws the ring that
 * shows the choice. In update, point maps the direction to a slot and, if its mode is owned,
 * writes that mode to the save at once. displayTimer says whether the ring is open: point reloads
 * it, update counts it down and draw returns once it is 0. hyperbeamIndex is settled as the ring
 * opens and read by both selection and drawing, so the two agree on what a slot gives.
 * openRadialMenuSystem takes the tiles and palette references that close gives back.
 */
#include "systems/radialmenu.h"

#include <bit>
#include <cmath>
#include <numbers>

#include "actors/chargeshot.h"
#include "actors/shard/counter.h"
#include "drune/audio.h"
#include "drune/objs.h"
#include "drune/translations/translations.h"
#include "gameinput.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/objframes.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/input.h"
#include "korri/kit/sin_lut.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "savedata.h"
#include "systems/cutscene.h"
#include "systems/player.h"
#include "systems/playerinput.h"
#include "toasts.h"

namespace systems::radialmenu {

constinit State state;

namespace {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
namespace cs = ::actors::chargeshot;
using drune::systems::System;
using drune::types::Vec2i;

constexpr uint16_t kSlotsGfx = gfx::gfxRadialSlots;
constexpr uint16_t kIconsGfx = gfx::gfxChargeModeIcons;
constexpr uint16_t kArrowGfx = gfx::gfxRadialArrow;
constexpr uint32_t kSize32 = 2u << 14, kSize16 = 1u << 14;
constexpr uint32_t kHFlip = 1u << 12, kVFlip = 1u << 13;
constexpr uint32_t kAffine = 0x100;
constexpr int32_t kSlotDistance = 33;  // pixels from the player's sprite to a slot's
constexpr float kArrowRadius = 22.0f;

enum Sfx : uint16_t { sfxModeChosen = 47, sfxCounterAway = 75, sfxRingOpens = 168 };

// Slot backgrounds: frames of the up slot (the down one is it flipped) and
// of the right slot (the left one flipped), pointed at, owned, not owned.
constexpr uint32_t kVerticalFrames = 0, kHorizontalFrames = 3;
// Tile offsets of the icons by slot, and of the hyper beam's.
constexpr int kIconTiles[4] = {0, 8, 12, 4};
constexpr int kHyperBeamIconTiles = 16;

// Far longer than the ring lingers: the weapon text is taken down by update when displayTimer runs
// out, not by this time.
constexpr uint32_t kToastTime = 999999;
constexpr uint8_t kModeIcons[cs::kModes] = {4, 6, 7, 5, 8};

const gfx::GfxData& gfxOf(uint16_t id) { return gfx::staticGfxData[id]; }
// All three sprites are counted against the slots graphic's palette, so spriteOf's acquires and
// the releases in close must stay equal in number.
gfx::PalUsage* usage() { return &gfx::palUsages[gfxOf(kSlotsGfx).paletteId]; }
int tileOf(const OBJ_ATTR& o) { return static_cast<int>(o.attr2 & 0x7FF); }

bool owns(uint8_t mode) { return mode < cs::kModes && (savedata::sav.upgradeBits >> mode & 1); }

// Two choices at least: the owned slots and the hyper beam.
int choices() { return std::popcount(state.unlockedItems) + (cs::hyperbeamChoosable() ? 1 : 0); }

// A refusal stops both pointing and the spring, but not the countdown in update, so a ring that is
// already open still runs out.
bool mayReact() {
    if (playerinput::inputLock > 0 || systems::cutscene::scriptInProgress()) return false;
    if (drune::systems::pauseVal > 0 || systems::player::state.mode == systems::player::pmDead) return false;
    return choices() >= 2 && !cs::modeIsForced();
}

// The stick of the first pad that does not move the player, x and y in -1..1.
bool readStick(float& x, float& y) {
    const hw::HostServiceTable& s = korriMem()->services;
    const hw::Gamepad* pad = s.getGamepad ? s.getGamepad(0) : nullptr;
    if (!pad) return false;
    const bool movementOnRight = gameinput::isMovementOnRightStick(0);
    x = pad->axes[movementOnRight ? hw::axisLeftX : hw::axisRightX];
    y = pad->axes[movementOnRight ? hw::axisLeftY : hw::axisRightY];
    return true;
}

// Player one's ring keys on the keyboard (1 to 4 unless rebound), for a
// player without the stick: the key pressed this frame points the ring as the
// stick would, at the slot of the mode it names (the power shot up, the warp
// bolt right, the shrink ray down, the drill left).
bool readRingKeys(float& x, float& y) {
    struct RingKey {
        gameinput::GameKey key;
        float x, y;
    };
    constexpr RingKey kRingKeys[] = {{gameinput::gkRadialObsidian, 0, -1}, {gameinput::gkRadialTeleport, 1, 0},
                                     {gameinput::gkRadialShrink, 0, 1}, {gameinput::gkRadialDrill, -1, 0}};
    for (const RingKey& k : kRingKeys) {
        const korri::input::Keycode code = gameinput::getKeycode(k.key, 0);
        // Code 0 is skipped as no key. If several keys are hit in one frame, the first in the
        // table wins.
        if (code != 0 && korri::input::kbHit(code)) {
            x = k.x;
            y = k.y;
            return true;
        }
    }
    return false;
}

// The slot of a stick angle: each slot owns the quarter turn around its
// direction; an exact diagonal goes to the slot before it clockwise.
uint8_t slotOf(float angle) {
    // The value before the cast runs from -5.5 to -1.5, so it stays negative and truncation rounds
    // the same way all round the circle. Up is angle -pi/2: (-0.25 - 0.875) * 4 = -4.5, cut to -4,
    // slot 0. Right is angle 0: -3.5, cut to -3, slot 1. Left comes out as 3 from either pi or
    // -pi.
    const auto q = static_cast<int32_t>((angle / (2.0f * std::numbers::pi_v<float>) - 0.875f) * 4.0f);
    return static_cast<uint8_t>(((q % 4) + 4) % 4);
}

void showModeToast(uint8_t mode) {
    if (mode >= cs::kModes) return;
    toasts::showToast(kToastTime, drune::translations::getText(static_cast<uint16_t>(txtCmObsidian + mode)), false,
                      toasts::kTagWeaponMode, kModeIcons[mode]);
}

void point(float x, float y) {
    // Must be read before the timer is reloaded on the next line, or the ring would never count as
    // opening.
    const bool opening = state.displayTimer == 0;
    state.displayTimer = kLinger;
    state.arrowAngle = std::atan2(y, x);
    state.currentItem = slotOf(state.arrowAngle);
    if (opening) {
        state.bumpVel = 1.5f;
        state.bumpAmount = -2.0f;
        // Done on opening only, and before slotMode below reads the index. Redone while the ring
        // is up, it would move the hyper beam to another slot as soon as a new mode was chosen.
        updateHyperbeamIndex();
        drune::audio::playSound(sfxRingOpens);
    }
    const uint8_t m = slotMode(state.currentItem);
    // point runs on each frame the stick is held, so an unchanged mode shows its name only on the
    // opening frame.
    if (m == cs::selectedMode()) {
        if (opening && owns(m)) showModeToast(m);
    } else if (owns(m)) {
        // Read before the mode changes and refreshChargeShot runs, so that it describes the shot
        // of the old mode.
        const bool wasCharged = cs::chargeShotState == cs::csCharged;
        savedata::sav.chargeShotMode = m;
        cs::refreshChargeShot();
        drune::audio::playSound(sfxModeChosen);
        if (wasCharged) systems::player::forceWeaponCooldown();
        if (cs::isPlayingDrillSound()) cs::endDrillSound();
        showModeToast(m);
    } else if (opening) {
        // Opening toward a slot that is not owned changes nothing and names the mode still in use;
        // later frames there only turn the arrow.
        showModeToast(cs::selectedMode());
    }
}

// While pointing, and for two frames after, a damped spring pulls bumpAmount toward 0: from -2
// with speed 1.5 the first step gives speed (1.5 + 0.44) * 0.82 = 1.59 and amount -0.41. From
// timer 9 down the speed just falls, drawing the slots inward. This also runs while the ring is
// hidden, which does no harm because point sets both values afresh on opening.
void spring() {
    if (state.displayTimer > kLinger - 3)
        state.bumpVel = (state.bumpVel - 0.22f * state.bumpAmount) * 0.82f;
    else
        state.bumpVel -= 0.25f;
    state.bumpAmount += state.bumpVel;
}

void update(System*) {
    if (mayReact()) {
        float x = 0, y = 0;
        // A stick inside the dead zone leaves small values in x and y; readRingKeys overwrites
        // them when it finds a key, and otherwise point is not called.
        if ((readStick(x, y) && std::sqrt(x * x + y * y) > kDeadZone) || readRingKeys(x, y)) point(x, y);
        spring();
    }
    // The timer reaches 0 once per closing, so the hiding and its sound happen once. A point call
    // sets 12 and this line makes it 11 in the same update, so the ring closes eleven updates
    // after the last one.
    if (state.displayTimer > 0 && --state.displayTimer == 0 && ::isShowingWeaponText()) {
        ::hideCounter();
        drune::audio::playSound(sfxCounterAway, 2048);
    }
}

// ---- drawing

bool slotOwned(uint8_t slot) {
    // An index of -1 equals no slot, so without a hyper beam slot the four ownership bits decide.
    return static_cast<int64_t>(slot) == state.hyperbeamIndex ? cs::hyperbeamChoosable()
                                                              : (state.unlockedItems >> slot & 1) != 0;
}

// The four backgrounds can show different frames at once, so each slot has tiles of its own; the
// up slot's are held in the template itself.
int slotTile(uint8_t slot) {
    switch (slot) {
        case slotRight: return static_cast<int>(state.backingTid1);
        case slotDown: return static_cast<int>(state.backingTid2);
        case slotLeft: return static_cast<int>(state.backingTid3);
        default: return tileOf(state.backingObj);
    }
}

// Takes shape, palette bank and priority from the template and replaces tile and position.
// Coordinates are cut to 16 bits, so -5 is stored as 0xFFFB. The caller checks objNum first, since
// an entry is allocated here unconditionally.
void put(const OBJ_ATTR& o, uint32_t tile, uint32_t extra1, int32_t x, int32_t y) {
    OBJ_ATTR& e = korri::kit::oamMem()[drune::objs::objAlloc()];
    e.attr0 = (o.attr0 & 0xFFFF) | static_cast<uint32_t>(y & 0xFFFF) << 16;
    e.attr1 = ((o.attr1 | extra1) & 0xFFFF) | static_cast<uint32_t>(x & 0xFFFF) << 16;
    e.attr2 = (o.attr2 & ~0x7FFu) | (tile & 0x7FF);
}

void draw(System*) {
    if (state.displayTimer <= 0) return;
    const Vec2i p = systems::player::state.playerScreenPos;
    const auto b = static_cast<int32_t>(state.bumpAmount);
    const gfx::GfxData& slots = gfxOf(kSlotsGfx);
    for (uint8_t slot = 0; slot < 4; ++slot) {
        const uint32_t first = (slot == slotUp || slot == slotDown) ? kVerticalFrames : kHorizontalFrames;
        // Counts from the first frame of the orientation: an owned left slot that is not pointed
        // at uses frame 3 + 1 = 4.
        const uint32_t look = slot == state.currentItem ? 0 : slotOwned(slot) ? 1 : 2;
        gfx::copyObjFrame(slots, first + look, slotTile(slot));
    }
    const int32_t d = kSlotDistance + b;
    const Vec2i at[4] = {{p.x, p.y - d}, {p.x + d, p.y}, {p.x, p.y + d}, {p.x - d, p.y}};
    // The backgrounds are drawn all four or not at all; the arrow and icons check for entries on
    // their own.
    if (drune::objs::objNum >= 4) {
        const uint32_t flips[4] = {0, 0, kVFlip, kHFlip};
        for (uint8_t slot = 0; slot < 4; ++slot)
            put(state.backingObj, static_cast<uint32_t>(slotTile(slot)), flips[slot], at[slot].x, at[slot].y);
    }
    if (drune::objs::objAffCount < drune::objs::kFreeAffines && drune::objs::objNum >= 1) {
        // The arrow keeps a fixed radius while the slots bounce and joins their inward movement
        // once the spring has let go.
        const float r = state.displayTimer <= kLinger - 3 ? kArrowRadius + static_cast<float>(b) : kArrowRadius;
        const float a = state.arrowAngle;
        // The slots lie symmetrically around the point 16 pixels right of and below
        // playerScreenPos, so the arrow circles that point; the 4.5 brings its sprite roughly onto
        // the circle by its middle.
        const auto x = static_cast<int32_t>(static_cast<float>(p.x) + std::cos(a) * r - 4.5f + 16.0f);
        const auto y = static_cast<int32_t>(static_cast<float>(p.y) + std::sin(a) * r - 4.5f + 16.0f);
        // The added quarter turn makes up the unrotated position. Pointing right gives turn 16384,
        // and its negative picks table entry 384 of 512; the cosine is read a quarter of the
        // table, 128 entries, further on.
        const auto turn = static_cast<int32_t>((a + std::numbers::pi_v<float> / 2) / (2 * std::numbers::pi_v<float>) * 65536.0f);
        const int32_t i = ((-turn) & 0xFFFF) >> 7;
        const int32_t s = sin_lut[i] >> 4, c = sin_lut[(i + 128) & 511] >> 4;
        const int64_t m = drune::objs::objAffAlloc();
        OBJ_AFFINE& matrix = korri::kit::affineMem()[m];
        matrix.pa = c;
        matrix.pb = -s;
        matrix.pc = s;
        matrix.pd = c;
        put(state.arrowObj, static_cast<uint32_t>(tileOf(state.arrowObj)), static_cast<uint32_t>(m) << 8, x, y);
    }
    for (uint8_t slot = 0; slot < 4; ++slot) {
        if (!slotOwned(slot) || drune::objs::objNum <= 0) continue;
        const int offset = static_cast<int64_t>(slot) == state.hyperbeamIndex ? kHyperBeamIconTiles : kIconTiles[slot];
        // Eight pixels in centres a 16-pixel icon on its 32-pixel slot.
        put(state.iconsObj, static_cast<uint32_t>(tileOf(state.iconsObj) + offset), 0, at[slot].x + 8, at[slot].y + 8);
    }
}

void close(System* sys) {
    tiles::freeObjTiles(tileOf(state.backingObj));
    for (int64_t t : {state.backingTid1, state.backingTid2, state.backingTid3}) tiles::freeObjTiles(static_cast<int>(t));
    tiles::freeObjTiles(tileOf(state.iconsObj));
    tiles::freeObjTiles(tileOf(state.arrowObj));
    state.backingTid1 = state.backingTid2 = state.backingTid3 = -1;
    // One release for each of the three sprites built by spriteOf.
    for (int i = 0; i < 3; ++i) gfx::releaseObjPal(usage());
    state.displayTimer = 0;
    sys->procs = nullptr;
    state.radialSys = nullptr;
}

const char* getName() { return "radialSys"; }

constexpr drune::systems::SystemProcs radialSys_Procs = {
    .draw = draw,
    .update = update,
    .close = close,
    .getName = getName,
};

// A sprite template: its graphic's tiles and palette, priority 0, the
// graphic id in the fill word.
OBJ_ATTR spriteOf(uint16_t graphic, int tile, uint32_t attr0, uint32_t attr1) {
    const gfx::GfxData& g = gfxOf(graphic);
    const int bank = gfx::acquireObjPal(usage(), gfx::paletteColours(g), gfx::colourCountOf(g));
    return {attr0, attr1, (static_cast<uint32_t>(tile) & 0x7FF) | static_cast<uint32_t>(bank) << 16, graphic};
}

}  // namespace

bool radialMenuShown() { return state.displayTimer > 0; }

// This is a copy of the low four upgrade bits, so it must be refreshed when the save's bits
// change; choices and slotOwned read the copy.
void updateRadialItems() { state.unlockedItems = static_cast<uint8_t>(savedata::sav.upgradeBits & 0xF); }

// With mode 2 selected and the hyper beam choosable the index is 2, and slot 2 then gives the
// hyper beam while the others keep their own modes. A selected mode of 4 or more has no slot,
// which gives -1.
void updateHyperbeamIndex() {
    const uint8_t m = cs::selectedMode();
    state.hyperbeamIndex = cs::hyperbeamChoosable() && m < 4 ? static_cast<int64_t>(m) : -1;
}

uint8_t slotMode(uint8_t slot) {
    if (static_cast<int64_t>(slot) == state.hyperbeamIndex) return cs::cmHyperBeam;
    return slot & 3;
}

void moduleInit() { state = {}; }
WENDLE_MODULE(522, systems_radialmenu, moduleInit)
WENDLE_MODULE_STATE(systems_radialmenu, state)

}  // namespace systems::radialmenu

void openRadialMenuSystem() {
    namespace rm = systems::radialmenu;
    namespace gfx = korri::graphics;
    namespace tiles = korri::kit::obj_tile_manager;
    rm::State& s = rm::state;
    auto* sys = drune::systems::newSystem<drune::systems::System>(&rm::radialSys_Procs);
    sys->order = rm::kSystemOrder;
    s.radialSys = sys;
    rm::updateRadialItems();
    rm::updateHyperbeamIndex();
    s.displayTimer = 0;
    s.backingObj = rm::spriteOf(gfx::gfxRadialSlots, tiles::allocObjTiles(16, 0), 0, rm::kSize32);
    // Sixteen tiles hold one 32 x 32 frame. The backgrounds are not filled here because draw
    // copies the fitting frame each time.
    s.backingTid1 = tiles::allocObjTiles(16, 4);
    s.backingTid2 = tiles::allocObjTiles(16, 4);
    s.backingTid3 = tiles::allocObjTiles(16, 4);
    const gfx::GfxData& icons = rm::gfxOf(gfx::gfxChargeModeIcons);
    s.iconsObj = rm::spriteOf(gfx::gfxChargeModeIcons, tiles::allocObjTiles(24, 0), 0, rm::kSize16);
    // Six icons of four tiles each stay loaded side by side, so draw picks one by tile offset
    // alone: offset 16 is frame 4.
    for (uint32_t f = 0; f < 6; ++f) gfx::copyObjFrame(icons, f, rm::tileOf(s.iconsObj) + 4 * static_cast<int>(f));
    s.arrowObj = rm::spriteOf(gfx::gfxRadialArrow, tiles::allocObjTiles(1, 0), rm::kAffine, 0);
    gfx::copyObjFrame(rm::gfxOf(gfx::gfxRadialArrow), 0, rm::tileOf(s.arrowObj));
    drune::systems::addSystem(sys);
}
