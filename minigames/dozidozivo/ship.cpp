/*
 * Runs the ship as a small state machine. Each frame update turns held keys into velocities, moves
 * the anchor, picks a pose or steps the animation, and projects the result to a screen position
 * and matrix. draw then copies tiles where the picture changed and writes the sprite entries, so
 * it must follow update. The cast-off piece has its own tiles, bank and motion, but hangs on the
 * ship's screen position and scale. init takes the tiles and banks that destroy gives back.
 */
#include "minigames/dozidozivo/ship.h"

#include <algorithm>
#include <cstdlib>

#include "drune/animdata.h"
#include "drune/objs.h"
#include "korri/bios.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/obj_pal_banks.h"
#include "korri/kit/pal_manager.h"
#include "korri/utils.h"
#include "korri/video.h"
#include "minigames/dozidozivo/sprite_words.h"
#include "wendle/gameinput.h"

namespace minigames::dozidozivo::ship {

namespace {

namespace sw = sprite_words;
namespace kg = korri::graphics;
namespace gfx = korri::graphics;
namespace anims = drune::anims;
namespace pm = korri::kit::pal_manager;
using gameinput::GameKey;
using math3d::toward;

constexpr int kPriority = 2;
constexpr uint16_t kCastOffPalette = 319;

// One step a call, so bank and pitch pass through the poses in between instead of jumping.
int64_t stepToward(int64_t v, int64_t goal) { return v < goal ? v + 1 : v > goal ? v - 1 : v; }

bool held(GameKey k) { return (gameinput::controls[0].keysNow >> k) & 1; }

const anims::AnimData* anim(uint16_t id) { return &zudoAnimData[id]; }

bool flipped(const LilacShip* s) { return s->attr1 & sw::kHFlip; }

void setFlip(LilacShip* s, bool on) { s->attr1 = on ? s->attr1 | sw::kHFlip : s->attr1 & ~sw::kHFlip; }

// The matrix maps screen pixels back to picture pixels, so it holds the reciprocal of the size, in
// 8.8: scale 512 (double size) gives 32768 >> 8 = 128, half a picture pixel per screen pixel.
int16_t inverse(int32_t scale) { return static_cast<int16_t>(DivSafe(0x1000000, scale) >> 8); }

void advance(LilacShip* s) { anims::update(s->anim); }

}  // namespace

void init(LilacShip* s, mode7::Vec3i position, uint16_t graphic) {
    *s = {};
    s->graphic = graphic;
    mode7::init(&s->obj, graphic, position, 32, 32);
    const kg::GfxData& g = kg::staticGfxData[graphic];
    s->tile = sw::takeTiles(static_cast<int>(g.frameSize / 8));
    s->bank = sw::takePalette(g);
    s->attr0 = sw::shapeWord(g.sizeCode, sw::kAffine);
    s->attr1 = sw::sizeWord(g.sizeCode);
    // A -1 would set every bit of the word, so 0 stands in; draw tests tile and bank themselves
    // before using it.
    s->attr2 = sw::tileWord(std::max(s->tile, 0), kPriority, std::max(s->bank, 0));
    setState(s, ssFlying);
    s->controlsOn = true;
    s->speed = kStartSpeed;
    s->roll = 0;
    s->pitch = 4;
    CastOff& p = s->castOff;
    const kg::GfxData& pg = kg::staticGfxData[gfx::gfxShooterThrownPiece];
    p.tile = sw::takeTiles(static_cast<int>(pg.frameSize / 8));
    // The piece's picture is copied just once, here: frame 1 for the hidden ship, frame 0
    // otherwise. Later frames change only its matrix and position.
    sw::copyFrames(p.tile, gfx::gfxShooterThrownPiece, graphic == gfx::gfxShooterShipHidden ? 1 : 0);
    p.bank = sw::takePalette(kg::palUsages[kCastOffPalette], kStandardColoursOffset, 16);
    p.attr0 = sw::shapeWord(pg.sizeCode, sw::kAffine);
    p.attr1 = sw::sizeWord(pg.sizeCode);
    p.attr2 = sw::tileWord(std::max(p.tile, 0), kPriority, std::max(p.bank, 0));
}

// Tiles and banks go back to -1 once released, so a second call releases nothing. A bank of -1
// added no palette user, so there is none to release.
void destroy(LilacShip* s) {
    sw::giveTiles(s->tile);
    s->tile = -1;
    if (s->bank >= 0) kg::releaseObjPal(&kg::palUsages[kg::staticGfxData[s->graphic].paletteId]);
    s->bank = -1;
    sw::giveTiles(s->castOff.tile);
    s->castOff.tile = -1;
    if (s->castOff.bank >= 0) kg::releaseObjPal(&kg::palUsages[kCastOffPalette]);
    s->castOff.bank = -1;
}

// Entering flight marks the pose dirty because the tiles may still hold a roll frame. Choosing
// ssRolling here starts the animation but no cast-off; roll does both. die sets the state itself,
// hence the early return.
void setState(LilacShip* s, uint8_t state) {
    switch (state) {
        case ssFlying:
            anims::restart(s->anim, anim(gfx::animShooterShipFly));
            s->poseDirty = true;
            break;
        case ssRolling:
            anims::restart(s->anim, anim(gfx::animShooterShipRollA));
            break;
        case ssExploded:
            die(s);
            return;
        default:
            break;
    }
    s->state = state;
}

// Level 0 gives 7 * 256 = 1792, the same as kStartSpeed; each level adds one whole unit a frame.
void setLevel(LilacShip* s, int64_t level) { s->speed = static_cast<int32_t>((level + 7) * 256); }

// Bank and pitch are set to near level, so when flight resumes updateFrame steps on from there and
// not from the attitude before the roll.
void roll(LilacShip* s) {
    anims::restart(s->anim, anim(gfx::animShooterShipRollA));
    s->state = ssRolling;
    s->roll = 0;
    s->pitch = 4;
    CastOff& p = s->castOff;
    p.active = true;
    p.growth = 51;
    p.growthRate = 0;
    p.angularSpeed = 2500;
    p.drop = 0;
    p.dropSpeed = 256;
}

void die(LilacShip* s) {
    anims::restart(s->anim, anim(gfx::animShooterShipExplode));
    s->controlsOn = false;
    // The colours are replaced in the ship's own bank, so attr2 stays valid. The palette data is
    // indexed in 16-bit colours, hence half the byte offset.
    if (s->bank >= 0)
        korri::utils::memcpy16(pm::colorBuf + pm::kObjPalBase + 16 * s->bank, korriGfxPalData + kStandardColoursOffset / 2,
                               16);
    mode7::m7_cameraShake(2048, 51);
    s->state = ssExploded;
}

void blink(LilacShip* s, int64_t frames) { s->blinkFrames = frames; }

// A rolling ship still counts as affectable; only the explosion ends it.
bool isAffectable(const LilacShip* s) { return s->state < ssExploded; }

// Whole units around the anchor: 60 wide, 20 high, 12 deep. Height grows upward, so y + 10 is the
// upper edge and comes first.
void hitbox(const LilacShip* s, math3d::Hitbox3d* out) {
    const int64_t x = s->obj.x >> 8, y = s->obj.y >> 8, z = s->obj.z >> 8;
    *out = {x - 30, y + 10, x + 30, y - 10, z - 4, z + 8};
}

// Steering adds 128 a frame up to the limit and letting go brakes by 256. Left wins over right and
// up over down when both are held.
void updateControls(LilacShip* s) {
    if (!s->controlsOn) {
        s->vx = toward(s->vx, 0, 256);
        s->vy = toward(s->vy, 0, 256);
        return;
    }
    const int32_t was = s->vx;
    if (held(gameinput::gkLeft)) {
        // A ship already faster than the limit is slowed by 128 a frame, not cut to it at once:
        // -2300 becomes -2172, and later -2048.
        if (was < -kSideSpeedMax) {
            s->vx = std::min(was + 128, -kSideSpeedMax);
        } else {
            s->vx = std::max(was - 128, -kSideSpeedMax);
            // Turning against the motion counts twice: from 1000, holding left gives 872 and then
            // 744.
            if (was > 128) s->vx -= 128;
        }
    } else if (held(gameinput::gkRight)) {
        if (was >= kSideSpeedMax) {
            s->vx = std::max(was - 128, kSideSpeedMax);
        } else {
            s->vx = std::min(was + 128, kSideSpeedMax);
            if (was < -128) s->vx += 128;
        }
    } else {
        s->vx = toward(was, 0, 256);
    }
    if (held(gameinput::gkUp)) s->vy = toward(s->vy, kClimbSpeedMax, 128);
    else if (held(gameinput::gkDown)) s->vy = toward(s->vy, -kClimbSpeedMax, 128);
    else s->vy = toward(s->vy, 0, 256);
}

// Chooses the flight pose from the velocities. Bank ignores the direction, which the flip
// supplies, so one set of pictures serves both sides.
void updateFrame(LilacShip* s) {
    if (s->state != ssFlying) return;
    advance(s);
    // At the limit of 2048 this is 198656 >> 16 = 3, the steepest bank. The factor depends on
    // kSideSpeedMax: a speed of 2703 would already give 4 and lead past the 28 poses.
    const int64_t rollGoal = ((int64_t{std::abs(s->vx)} * 97) >> 8) >> 8;
    const int64_t p = (int64_t{s->vy} * 129) >> 8;
    // The sign is split off so that the shift rounds toward zero both ways; p = -100 gives 0,
    // where a direct shift would give -1. At full climb the goal is 3 + 3 = 6, at full dive 0.
    const int64_t pitchGoal = (p > 0 ? 1 : p < 0 ? -1 : 0) * (std::abs(p) >> 8) + 3;
    s->roll = stepToward(s->roll, rollGoal);
    s->pitch = stepToward(s->pitch, pitchGoal);
    setFlip(s, s->vx >= 1);
    // Seven pitches for each bank: the frames run from 10 to 6 + 21 + 10 = 37.
    const int64_t pose = s->pitch + 7 * s->roll + kFirstPoseFrame;
    if (pose != s->pose) {
        s->pose = pose;
        s->poseDirty = true;
    }
}

void update(LilacShip* s) {
    mode7::M7Object& o = s->obj;
    switch (s->state) {
        case ssFlying:
            // Forward is toward negative z.
            s->vz = toward(s->vz, -s->speed, 51);
            updateControls(s);
            o.x += s->vx;
            o.y += s->vy;
            o.z += s->vz;
            o.y = std::clamp(o.y, 0, kHeightMax);
            o.x = std::clamp(o.x, -kSideMax, kSideMax);
            updateFrame(s);
            break;
        case ssRolling:
            // A roll flies at one and a half times the speed (1792 becomes 2688) and gathers it
            // faster than normal flight does.
            s->vz = toward(s->vz, -((s->speed * 384) >> 8), 256);
            updateControls(s);
            if (anims::ended(s->anim)) {
                if (s->anim.anim == anim(gfx::animShooterShipRollA)) {
                    // The second half of the roll is shown mirrored. The flip is not restored
                    // afterwards, since updateFrame sets it from vx in flight.
                    setFlip(s, !flipped(s));
                    anims::restart(s->anim, anim(gfx::animShooterShipRollB));
                } else {
                    setState(s, ssFlying);
                }
            }
            o.y = std::clamp(o.y + s->vy, 0, kHeightMax);
            o.x += s->vx;
            o.z += s->vz;
            advance(s);
            break;
        case ssExploded:
            advance(s);
            break;
        default:
            break;
    }
    s->hiddenNow = false;
    // Blinking goes in pairs of frames by bit 1 of the count: blink(8) leaves 7 and 6 hidden, 5
    // and 4 shown, 3 and 2 hidden, then shown for good.
    if (s->blinkFrames >= 1) {
        --s->blinkFrames;
        s->hiddenNow = s->blinkFrames != 0 && (s->blinkFrames & 2);
    }
    // A hidden ship is not projected, so the cast-off below keeps using the scale of the last
    // shown frame.
    if (!s->hiddenNow) {
        mode7::m7_prepare_sprite(&o);
        // Scale 0 has no reciprocal; the largest step shrinks the picture to almost nothing. A
        // negative pa does the mirroring, because an affine entry uses the flip bit's place for
        // its matrix number.
        const int16_t k = o.scale == 0 ? int16_t{32767} : inverse(o.scale);
        o.affine = {static_cast<int16_t>(flipped(s) ? -k : k), 0, 0, k};
    }
    CastOff& p = s->castOff;
    // Rates are applied before they change, so the fall reads 256, 614, 1074 over the first three
    // frames. The spin slows by 50 a frame and turns back after about 50 frames.
    if (p.active) {
        p.angle += static_cast<int32_t>(p.angularSpeed);
        p.angularSpeed -= 50;
        p.growth = std::max(p.growth + p.growthRate, 0);
        p.growthRate += 5;
        p.drop += p.dropSpeed;
        p.dropSpeed += 102;
        p.scale = std::clamp((p.growth * o.scale) >> 8, 0, 512);
        // Above full size the picture would be cut off at its normal box, so the double box is
        // switched on.
        p.attr0 = (p.attr0 & ~sw::kDoubleSize) | (p.scale > 256 ? sw::kDoubleSize : sw::kAffine);
    }
}

void draw(LilacShip* s) {
    const mode7::M7Object& o = s->obj;
    switch (s->state) {
        case ssRolling:
            // Tiles are copied only when an animation frame begins, since they stay in place
            // between copies.
            if (anims::frameStarts(s->anim))
                sw::copyFrames(s->tile, s->graphic, anims::frameNumber(anims::currentEntry(s->anim)));
            break;
        case ssExploded:
            if (anims::ended(s->anim)) return;
            if (anims::frameStarts(s->anim))
                sw::copyFrames(s->tile, gfx::gfxShooterShip, anims::frameNumber(anims::currentEntry(s->anim)));
            break;
        default:
            if (s->poseDirty) {
                sw::copyFrames(s->tile, s->graphic, s->pose);
                s->poseDirty = false;
            }
            break;
    }
    // The copies above run even on a hidden frame, so the right picture is ready when the ship
    // reappears.
    if (s->hiddenNow) return;
    int64_t m, n;
    // The matrix and entry are taken last, so a ship that cannot be shown uses up neither.
    if (o.visible && s->tile >= 0 && s->bank >= 0 && sw::takeMatrixAndEntries(1, m, n)) {
        sw::setMatrix(m, o.affine.pa, o.affine.pb, o.affine.pc, o.affine.pd);
        sw::setEntry(n, s->attr0, s->attr1, s->attr2, m, o.screenX, o.screenY);
    }
    CastOff& p = s->castOff;
    if (!p.active || p.scale <= 0) return;
    // The double box reaches 16 pixels further on each side, so its corner moves up and left by 16
    // and the piece's centre stays put.
    const bool twice = (p.attr0 & sw::kDoubleSize) == sw::kDoubleSize;
    const int32_t x = o.screenX + (twice ? 0 : 16);
    const int32_t y = o.screenY + (twice ? 4 : 20) + (s->graphic == gfx::gfxShooterShipHidden ? 6 : 0) + (p.drop >> 8);
    // Below the 180-line screen the cast-off is finished until the next roll.
    if (y > 179) {
        p.active = false;
        return;
    }
    if (p.tile < 0 || p.bank < 0) return;
    if (drune::objs::objAffCount >= drune::objs::kFreeAffines) return;
    const bool pair = s->graphic != gfx::gfxShooterShipHidden;
    // With a single entry left, one half of the pair is drawn instead of none.
    const int copies = pair && drune::objs::objNum >= 2 ? 2 : 1;
    if (!sw::takeMatrixAndEntries(copies, m, n)) return;
    const int32_t k = DivSafe(0x1000000, p.scale) >> 8;
    OBJ_AFFINE& a = korri::kit::affineMem()[m];
    korri::video::setToScaleAndRotationRaw(a, k, k, static_cast<uint16_t>(-p.angle));
    if (!pair) {
        sw::setEntry(n, p.attr0, p.attr1, p.attr2, m, x, y);
        return;
    }
    // The halves part by a quarter of the fall each: a drop of 4096 (16 pixels) gives d = 4. Both
    // share one matrix and so spin alike.
    const int32_t d = (p.drop * 64) >> 16;
    sw::setEntry(n, p.attr0, p.attr1, p.attr2, m, x - d - 8, y);
    if (copies == 2) sw::setEntry(n + 1, p.attr0, p.attr1, p.attr2, m, x + d + 8, y);
}

}  // namespace minigames::dozidozivo::ship
