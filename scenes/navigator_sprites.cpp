// The world map's sprites of their own: the floating city, the police
// cruisers that pop in around the lower city, the cloaking puff and the
// player's ship, which steers along the pathways cell by cell.
#include <algorithm>

#include "drune/audio/sounds.h"
#include "drune/objs.h"
#include "korri/bios.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/kit/oam.h"
#include "korri/kit/sin_lut.h"
#include "korri/utils.h"
#include "locations.h"
#include "savedata.h"
#include "scenes/navigator_internal.h"
#include "scenes/pda/sprite_parts.h"

namespace scenes::navigator::detail {

namespace {

namespace parts = scenes::pda::parts;
namespace tiles = korri::kit::obj_tile_manager;
namespace anims = drune::anims;
using drune::types::Vec2i;

constexpr uint32_t kHFlip = 1u << 12;
constexpr uint32_t kAffineDouble = 0x300;  // attribute 0: affine, double size
constexpr uint16_t kCityAnims[4] = {1120, 1121, 1122, 1123};
constexpr uint16_t kPuffAnim = 1025;
constexpr int kFlashPalette = 1;
constexpr int kFlashColoursAt = 32 / 2;  // byte 32 of the sprite palette data
constexpr drune::audio::Sfx kSfxPuff = 102, kSfxPolice = 158;
constexpr int32_t kShipStep = 5;

// Offsets are in whole pixels from the lower city's point; createPolice scales them by 256 to
// 24.8.
struct PoliceSpot {
    int32_t dx, dy;
    uint16_t anim;
    bool flipped;
};
constexpr PoliceSpot kPoliceSpots[kPoliceCount] = {{-25, -30, 0, false}, {-30, 30, 1, true}, {30, 30, 1, false}};
// Counts of updatePolice calls. A cruiser appears when its count falls to 15, so these give the
// 15th, 45th and 75th update.
constexpr uint16_t kPoliceTimers[kPoliceCount] = {30, 60, 90};

NavVars& v() { return *vars; }
const korri::graphics::GfxData& gfx(uint16_t graphic) { return korri::graphics::staticGfxData[graphic]; }

// Copies the animation's frame into the tiles when it changed, then writes
// one entry centred on the map point (double-size sprites take twice the
// room around the same top-left corner) when it touches the screen.
void place(int64_t& shownFrame, uint16_t graphic, const OBJ_ATTR& obj, Vec2i position, int64_t frame) {
    // The copy comes before the screen test, so shownFrame stays true to the tiles even while the
    // sprite is outside the screen.
    if (frame != shownFrame) {
        parts::copyFrame(parts::tileOf(obj), graphic, static_cast<int>(frame));
        shownFrame = frame;
    }
    const auto& g = gfx(graphic);
    const int scale = (obj.attr0 & 0x300) == kAffineDouble ? 2 : 1;
    const int32_t x = (position.x >> 8) - scrollX() - g.width / 2;
    const int32_t y = (position.y >> 8) - scrollY() - g.height / 2;
    if (x + g.width * scale <= 0 || x >= kScreenW || y + g.height * scale <= 0 || y >= kScreenH) return;
    parts::put(obj, x, y);
}

int64_t frameOf(const NavSprite& s) { return anims::frameNumber(anims::currentEntry(s.anim)); }

bool hiddenObj(const OBJ_ATTR& o) { return (o.attr0 & 0x300) == parts::kModeHidden; }

}  // namespace

// Frees the record's old tiles and palette first, so a record in use can be set up again without
// leaking them. The obj is rebuilt from scratch, so callers must change flip, mode or priority
// bits afterwards.
void setUpSprite(NavSprite& s, uint16_t graphic, Vec2i position, uint16_t animation) {
    releaseSprite(s);
    const auto& g = gfx(graphic);
    s.position = position;
    anims::restart(s.anim, &zudoAnimData[animation]);
    s.graphic = graphic;
    const int tile = tiles::allocObjTiles(g.frameSize / 8, 0);
    const int bank = parts::acquirePal(graphic);
    s.obj = parts::makeObj(static_cast<uint32_t>(g.sizeCode >> 2) << 14, g.sizeCode & 3, tile, bank, 2);
    // No frame is numbered -1, so the next place call must copy the graphic into the newly
    // allocated tiles.
    s.shownFrame = -1;
    s.active = true;
}

void releaseSprite(NavSprite& s) {
    // The active flag marks ownership of tiles and palette; testing it makes a second release
    // harmless.
    if (!s.active) return;
    tiles::freeObjTiles(parts::tileOf(s.obj));
    parts::releasePal(s.graphic);
    s.active = false;
}

void animateSprite(NavSprite& s) { anims::update(s.anim); }

void drawSprite(NavSprite& s) {
    if (!s.active || hiddenObj(s.obj)) return;
    place(s.shownFrame, s.graphic, s.obj, s.position, frameOf(s));
}

void createCity() {
    const uint32_t f = savedata::sav.echelonFlags;
    // The highest of the three flags wins: 0xA0 has both 0x80 and 0x20 set, giving stage 2 and
    // animation 1122.
    const int stage = f & 0x100 ? 3 : f & 0x80 ? 2 : f & 0x20 ? 1 : 0;
    const Vec2i p = pointOf(kLowerCity);
    setUpSprite(v().echelon, kCityGraphic, {p.x, p.y - 24 * 256}, kCityAnims[stage]);
}

// Takes the ship's position once, so the puff stays where it started while the ship flies on. A
// call during an earlier puff restarts it here.
void startPuff() {
    NavVars& t = v();
    setUpSprite(t.puff, kPuffGraphic, t.ship.position, kPuffAnim);
    t.puff.obj.attr2 = (t.puff.obj.attr2 & ~(3u << 11)) | 1u << 11;
}

// ---- police

void createPolice() {
    NavVars& t = v();
    // A repeated call must not reset the timers or acquire the flash palette twice.
    if (t.policeActive) return;
    const Vec2i p = pointOf(kLowerCity);
    for (int i = 0; i < kPoliceCount; ++i) {
        const PoliceSpot& spot = kPoliceSpots[i];
        NavSprite& s = t.police[i];
        setUpSprite(s, kPoliceGraphic, {p.x + spot.dx * 256, p.y + spot.dy * 256}, spot.anim);
        if (spot.flipped) s.obj.attr1 |= kHFlip;
        // Hidden cruisers are still updated, but drawPolice skips them until updatePolice changes
        // the mode.
        s.obj.attr0 = (s.obj.attr0 & ~0x300u) | parts::kModeHidden;
        t.policeTimers[i] = kPoliceTimers[i];
    }
    korri::graphics::acquireObjPal(&korri::graphics::palUsages[kFlashPalette], korriGfxPalData + kFlashColoursAt, 16);
    t.policePhase = 0;
    t.policeActive = true;
}

// Moves each cruiser and counts down its entrance: sound at 22, stretched flash at 15, own colours
// at 2, plain sprite at 1. It reads the flash palette's bank, which createPolice must have
// acquired.
void updatePolice() {
    NavVars& t = v();
    t.policePhase = static_cast<uint16_t>(t.policePhase + 400);
    namespace g = korri::graphics;
    const uint32_t flashBank = static_cast<uint32_t>(g::palBank(g::palUsages[kFlashPalette]));
    const uint32_t ownBank = static_cast<uint32_t>(g::palBank(g::palUsages[gfx(kPoliceGraphic).paletteId]));
    for (int i = 0; i < kPoliceCount; ++i) {
        NavSprite& s = t.police[i];
        // The phase wraps at 65536, about 164 updates, and the 21000 offset puts the cruisers
        // roughly a third of a cycle apart. The sine is added as a step to the position, not as an
        // offset from a fixed point.
        const uint32_t angle = (static_cast<uint32_t>(t.policePhase) + 21000u * i) >> 7;
        s.position.y += (sin_lut[angle & 511] >> 4) * 21 / 256;
        animateSprite(s);
        if (t.policeTimers[i] == 0) continue;
        switch (--t.policeTimers[i]) {
            case 22:
                drune::audio::playSound(kSfxPolice, 1536);
                break;
            case 15:
                // The double-size box grows right and down from its top-left corner, so the
                // cruiser moves 16 px up and left to keep its centre. Count 1 moves it back by the
                // same amount.
                s.position.x -= 16 * 256;
                s.position.y -= 16 * 256;
                s.obj.attr0 = (s.obj.attr0 & ~0x300u) | kAffineDouble;
                s.obj.attr2 = (s.obj.attr2 & ~(0x1Fu << 16)) | flashBank << 16;
                break;
            case 2:
                s.obj.attr2 = (s.obj.attr2 & ~(0x1Fu << 16)) | ownBank << 16;
                break;
            case 1:
                s.position.x += 16 * 256;
                s.position.y += 16 * 256;
                s.obj.attr0 &= ~0x300u;
                korri::kit::setObjMatrix(s.obj, 0);
                // The matrix number shares attribute 1 with the flip bits, so the flip is set
                // again after the matrix is cleared.
                if (kPoliceSpots[i].flipped) s.obj.attr1 |= kHFlip;
                break;
            default:
                break;
        }
    }
}

void drawPolice() {
    NavVars& t = v();
    if (!t.policeActive) return;
    for (int i = 0; i < kPoliceCount; ++i) {
        NavSprite& s = t.police[i];
        if (!s.active || hiddenObj(s.obj)) continue;
        // A copy, because the matrix number is allocated anew for each draw and must not stay in
        // the record.
        OBJ_ATTR obj = s.obj;
        if ((obj.attr0 & 0x300) == kAffineDouble) {
            if (drune::objs::objAffCount >= drune::objs::kFreeAffines) continue;
            const int64_t m = drune::objs::objAffAlloc();
            // Falls from 13 to 0 while the cruiser is affine. Matrices map screen to texture, so
            // at 13 pa is 1920 (7.5 times narrower) and pd is 48 (over 5 times taller); at 0 both
            // are 256, normal size, ready for the plain sprite.
            const int32_t k = t.policeTimers[i] - 2;
            OBJ_AFFINE& a = korri::kit::affineMem()[m];
            // An affine sprite has no flip bit, so a negative pa mirrors it instead.
            a.pa = (256 + 128 * k) * (kPoliceSpots[i].flipped ? -1 : 1);
            a.pb = a.pc = 0;
            a.pd = 256 - 16 * k;
            korri::kit::setObjMatrix(obj, static_cast<int>(m));
        }
        place(s.shownFrame, s.graphic, obj, s.position, frameOf(s));
    }
}

// ---- the ship

void setUpShip(uint8_t location) {
    Ship& ship = v().ship;
    const Vec2i p = pointOf(location);
    ship = {};
    ship.position = {p.x + 4 * 256, p.y - 4 * 256};
    // The angle starts at 0, nose up; this leftward push is enough for the first updateShip to
    // turn the nose left.
    ship.velocity = {-256, 0};
    ship.stepTimer = kShipStep;
    ship.tile = {(p.x >> 8) / 8, (p.y >> 8) / 8};
    const int tile = tiles::allocObjTiles(4, 2);
    const int bank = parts::acquirePal(kShipGraphic);
    ship.obj = parts::makeObj(parts::kSquare, 1, tile, bank, 1);
}

void releaseShip() {
    tiles::freeObjTiles(parts::tileOf(v().ship.obj));
    parts::releasePal(kShipGraphic);
}

void updateShip() {
    NavVars& t = v();
    Ship& ship = t.ship;
    const uint32_t r = korri::utils::prngStep();
    // Advances by 2 instead of 1 about one time in six, so the flicker in drawShip, which tests
    // the low bit, is irregular.
    ship.flickerPhase = static_cast<uint8_t>(ship.flickerPhase + 1 + ((r & 0x7FFF) * 3 <= 16383 ? 1 : 0));

    if (--ship.stepTimer <= 0) {
        ship.stepTimer = kShipStep;
        const Vec2i goal = pointOf(t.cursorLocation);
        if (ship.tile.x == (goal.x >> 8) / 8 && ship.tile.y == (goal.y >> 8) / 8) {
            ship.heading = {};
        } else {
            // Keeps straight on while the cell ahead holds a pathway tile, else tries the two
            // sideways turns: from (1, 0) first (0, 1), then (0, -1). The last is taken untested,
            // so pathway cells must join up to the goal. A zero heading leaves the ship in its
            // cell.
            const Vec2i first = ship.heading;
            Vec2i next = {ship.tile.x + first.x, ship.tile.y + first.y};
            if ((pathsEntry(next.x, next.y) & 0x3FF) == 0) {
                ship.heading = {first.y, first.x};
                next = {ship.tile.x + ship.heading.x, ship.tile.y + ship.heading.y};
                if ((pathsEntry(next.x, next.y) & 0x3FF) == 0) {
                    ship.heading = {-first.y, -first.x};
                    next = {ship.tile.x + ship.heading.x, ship.tile.y + ship.heading.y};
                }
            }
            ship.tile = next;
        }
    }

    const auto spring = [](int32_t& position, int32_t& velocity, int32_t centre) {
        // The pull is limited to 20 px of distance, which caps the speed near 571/256, about 2.2
        // px per update. From rest 8 px away, the first velocity is 64 * 200 / 256 = 50.
        const int32_t e = std::clamp(centre - (position >> 8), -20, 20);
        velocity = ((velocity + e * 8) * 200) / 256;
        position += velocity;
    };
    spring(ship.position.x, ship.velocity.x, ship.tile.x * 8 + 4);
    spring(ship.position.y, ship.velocity.y, ship.tile.y * 8 + 4);

    const Vec2i city = pointOf(kLowerCity);
    const int64_t dx = (ship.position.x >> 8) - (city.x >> 8), dy = (ship.position.y >> 8) - (city.y >> 8);
    const bool near = dx * dx + dy * dy < t.cloakThreshold;
    // Only crossing into the radius starts the puff; staying inside or leaving does not.
    if (near && !ship.nearEchelon) {
        startPuff();
        drune::audio::playSound(kSfxPuff);
    }
    ship.nearEchelon = near;
    if (near && !ship.cloakOff && savedata::sav.lunarPenStage == 0) {
        // Cuts speed to three quarters on each update, after the position has moved, so it takes
        // effect from the next one.
        ship.velocity.x = ship.velocity.x * 192 / 256;
        ship.velocity.y = ship.velocity.y * 192 / 256;
    }
    // At half a pixel per update or less the old angle is kept, so a settling ship does not spin.
    // ArcTan2 gives 0 for rightward, and the added quarter turn makes 0 mean up.
    if (std::abs(ship.velocity.x) + std::abs(ship.velocity.y) > 128)
        ship.angle = static_cast<uint16_t>(ArcTan2(static_cast<int16_t>(ship.velocity.x),
                                                   static_cast<int16_t>(ship.velocity.y)) + 0x4000);
}

void drawShip() {
    NavVars& t = v();
    Ship& ship = t.ship;
    const bool flickerOut = ship.nearEchelon && !ship.cloakOff && !(ship.flickerPhase & 1);
    if (ship.visible && !flickerOut) {
        OBJ_ATTR obj = ship.obj;
        int64_t frame;
        // The frames cover half a turn, 0 up to 16 down, facing left; the right half is mirrored.
        // Right (0x4000) and left (0xC000) both give frame 8, only the first flipped.
        if (ship.angle < 0x8000) {
            frame = ship.angle >> 11;
            obj.attr1 |= kHFlip;
        } else {
            frame = (0x10000 - ship.angle) >> 11;
        }
        place(ship.shownFrame, kShipGraphic, obj, ship.position, frame);
    }
    drawSprite(t.puff);
}

}  // namespace scenes::navigator::detail
