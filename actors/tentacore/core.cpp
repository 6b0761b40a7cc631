// The tentacle cores' shared body: sprites, animations, colours, steering
// and drawing.
#include "actors/tentacore/core.h"

#include <algorithm>
#include <cstdlib>

#include "actors/obsidian/obsidian.h"
#include "actors/tentacore/tentacore.h"
#include "drune/systems/camera.h"
#include "korri/block.h"
#include "korri/graphics/gfxdata.h"
#include "korri/kit/obj_pal_banks.h"
#include "korri/kit/pal_manager.h"
#include "korri/kit/sin_lut.h"
#include "korri/utils.h"
#include "systems/debris.h"
#include "systems/player.h"
#include "systems/world.h"

namespace actors::tentacore::core {

namespace {

namespace anims = drune::anims;
namespace cam = drune::systems::camera;
namespace pm = korri::kit::pal_manager;
namespace world = systems::world;

constexpr int kTileAlign = 6;  // 64 tiles a picture, aligned to 64
// The normal set fills 15 of the bank's 16 entries, so the last entry keeps whatever the flash or
// stunned set put there.
constexpr int kNormalColours = 15, kMoreColours = 16;
constexpr int kFlashAt = 0, kStunnedAt = 16;  // in the other colours' palette
constexpr uint32_t kSemiTransparent = 0x400, kObjModeBits = 0xC00;
// The low five bits weigh the first blend target at 16/16 and the next field weighs the second at
// 0, so the sprites keep full strength and nothing behind them is added.
constexpr uint16_t kFadeAlpha = 0x0010;
constexpr int32_t kFxOverX = 13, kFxOverY = -20;

const gfx::GfxData& bodyGraphic() { return gfx::staticGfxData[gfx::gfxTentacoreBody]; }

// Pose offsets of the pictures (dy, then the back sprite's hy and hx).
struct Pose {
    int32_t dy, hy, hx;
};
// hx is given for a core facing left; drawBody negates it for one facing right. An animation
// without a case gets no offsets at all.
Pose poseOf(uint16_t anim) {
    switch (anim) {
    case anIdle:
    case anStunned:
    case anTurn:
    case anHurtA:
    case anHurtB: return {-24, 9, 7};
    case anWindUp: return {-34, 9, 7};
    case anCharge: return {-34, 9, 33};
    default: return {0, 0, 0};
    }
}

// The normal colours are the graphic's; the flash and stunned ones a
// palette of their own.
void writeColours(const Core& c, const gfx::GfxData& g, int from, int n) {
    // A bank is 16 entries, so bank 3 starts 48 entries past kObjPalBase. The back sprite shares
    // the body's bank, which is why one copy recolours both.
    std::copy_n(gfx::paletteColours(g) + from, n, &pm::colorBuf[pm::kObjPalBase + 16 * prop::bankOf(c.bodyObj)]);
}
void normal(const Core& c) { writeColours(c, bodyGraphic(), 0, kNormalColours); }
void other(const Core& c, int at) { writeColours(c, gfx::staticGfxData[gfx::gfxTentacoreMoods], at, kMoreColours); }

// The bounds fit a 64 px picture on a 320 x 180 screen: at x = -63 one column still shows, at x =
// 320 none does.
bool onScreen(int32_t x, int32_t y) { return x >= -64 && x <= 319 && y >= -64 && y <= 179; }

}  // namespace

// Positions are 24.8 while sizes are whole pixels, so half a size is size * 128: a width of 50
// adds 6400, which is 25 px.
Vec2i playerCentre() {
    const drune::types::Body& b = systems::player::state.body;
    return {b.x + b.w * 128, b.y + b.h * 128};
}

// The bits are toggled, so a second call undoes the first. Both sprites must change together,
// because facingRight reads the body's bit alone.
void flip(Core& c) {
    c.bodyObj.attr1 ^= prop::kHFlip;
    c.backObj.attr1 ^= prop::kHFlip;
}

void turn(Core& c) {
    flip(c);
    restartAnim(c, anTurn);
}

uint16_t playing(const Core& c) { return prop::animId(c.anim); }
void setAnim(Core& c, uint16_t anim) { anims::change(c.anim, zudoAnimData[anim]); }
void restartAnim(Core& c, uint16_t anim) { anims::restart(c.anim, &zudoAnimData[anim]); }

// The end of the turn is tested after the step, so hovering resumes in the same frame. Other
// animations are left for the state code to replace.
void stepAnim(Core& c) {
    anims::update(c.anim);
    if (playing(c) == anTurn && anims::ended(c.anim)) restartAnim(c, anIdle);
}

void start(Actor* a, Core& c) {
    // With a 50 x 32 body this puts the bottom edge on the spawn point and the centre 9 px to its
    // right.
    a->body.x -= px(16);
    a->body.y -= px(32);
    a->body.w = kBodyW;
    a->body.h = kBodyH;
    a->flags = kFlags;
    c.bodyObj = prop::spriteWords(gfx::gfxTentacoreBody, 2);
    c.backObj = prop::spriteWords(gfx::gfxTentacoreBack, 2);
    // The sprite words and the animation must be set before takeGraphics, which allocates for the
    // first and copies the picture the second is showing.
    restartAnim(c, anIdle);
    takeGraphics(c);
    c.rumble = drune::systems::rumbler::createRumble(-1);
}

void takeGraphics(Core& c) {
    // The held flag pairs each take with one give, so a repeated call doesn't count a user twice.
    // The picture is copied here because copyPicture acts only when a frame starts.
    if (c.held) return;
    const uint16_t picture = prop::graphicFrame(c.anim);
    prop::takeGraphics(c.bodyObj, gfx::gfxTentacoreBody, kTileAlign);
    prop::takeGraphics(c.backObj, gfx::gfxTentacoreBack, kTileAlign);
    prop::copyFrame(c.bodyObj, gfx::gfxTentacoreBody, picture);
    prop::copyFrame(c.backObj, gfx::gfxTentacoreBack, picture);
    c.held = true;
}

void giveGraphics(Core& c) {
    if (!c.held) return;
    prop::giveGraphics(c.bodyObj, gfx::gfxTentacoreBody);
    prop::giveGraphics(c.backObj, gfx::gfxTentacoreBack);
    c.held = false;
}

void release(Core& c) {
    systems::dazefx::destroy(&c.daze);
    closeShadeBeams();
    closeTentacoreFx();
    // For a core destroyed while suspended this does nothing, since suspendCore has already
    // cleared held.
    giveGraphics(c);
    drune::systems::rumbler::destroyRumble(c.rumble);
}

void normalColours(const Core& c) {
    if (c.held) normal(c);
}

void fadeSprites(Core& c) {
    // Both mode bits are cleared first; an old mode left in place would combine with the new bit
    // into another mode.
    c.bodyObj.attr0 = (c.bodyObj.attr0 & ~kObjModeBits) | kSemiTransparent;
    c.backObj.attr0 = (c.backObj.attr0 & ~kObjModeBits) | kSemiTransparent;
    korri::reg16(hw::reg::BLDALPHA) = kFadeAlpha;
}

// The result stops at the goal: from 100 towards 0 by 32 gives 68, from 20 gives 0. The step must
// not be negative.
int32_t towards(int32_t v, int32_t goal, int32_t step) {
    return v < goal ? std::min(v + step, goal) : std::max(v - step, goal);
}

void guide(Actor* a, Core& c, Vec2i target, int32_t accel, int32_t damping, int32_t swirl) {
    // The pull grows with distance and is zero within 1.5 px (384). At 96 px it is 24576 / 384 =
    // 64, and an accel of 256 keeps that as a quarter pixel a frame.
    const int64_t dx = (static_cast<int64_t>((target.x - centreX(a)) / 384) * accel) >> 8;
    const int64_t dy = (static_cast<int64_t>((target.y - centreY(a)) / 384) * accel) >> 8;
    // The sine index repeats every 128 frames. It scales the pull turned by a right angle (-dy,
    // dx), so the path sways to either side; a larger swirl means a weaker sway, and zero would
    // divide by zero.
    const int64_t s = sin_lut[(world::state.globalTimer * 4) & 511] / swirl;
    const int64_t vx = ((static_cast<int64_t>(c.vel.x) * damping) >> 8) + dx + ((-dy * s) >> 8);
    const int64_t vy = ((static_cast<int64_t>(c.vel.y) * damping) >> 8) + dy + ((dx * s) >> 8);
    // Each axis is clamped separately, so a diagonal may exceed 5 px a frame. Only the velocity
    // changes here; move applies it to the body.
    c.vel.x = static_cast<int32_t>(std::clamp<int64_t>(vx, -kMaxSpeed, kMaxSpeed));
    c.vel.y = static_cast<int32_t>(std::clamp<int64_t>(vy, -kMaxSpeed, kMaxSpeed));
}

void approach(Actor* a, Vec2i target, int32_t step) {
    a->body.x += towards(centreX(a), target.x, step) - centreX(a);
    a->body.y += towards(centreY(a), target.y, step) - centreY(a);
}

void tremble(Actor* a) {
    // Bit 14 of the random value picks the sign, so both directions are equally likely.
    const int32_t sign = ((korri::utils::prngStep() & 0x7FFF) >> 14) ? 1 : -1;
    if (world::state.globalTimer & 1) a->body.x += px(sign);
    else a->body.y += px(sign);
}

void dying(Actor* a, Core& c, int32_t damping, int32_t swirl) {
    guide(a, c, c.target, 128, damping, swirl);
    // On top of the damping, each axis loses up to 32 a frame, so the drift really ends at zero.
    c.vel = {towards(c.vel.x, 0, 32), towards(c.vel.y, 0, 32)};
    tremble(a);
    ++c.timer;
    const Vec2i at = centre(a);
    auto rnd = [](int32_t n) { return korri::utils::randomBelow(n); };
    // Large splats come at 72, 80, 88 and so on. Small ones come at every fourth count before
    // that, then at the counts between the large ones: 76, 84, 92.
    if (c.timer % 8 == 0 && c.timer > 70) {
        const int32_t dx = rnd(61) - 30, dy = rnd(51) - 20;
        systems::debris::createTentacoreSplat({at.x + px(dx), at.y + px(dy)}, 2);
    } else if (c.timer % 4 == 0) {
        const int32_t dx = rnd(81) - 40, dy = rnd(61) - 25;
        systems::debris::createTentacoreSplat({at.x + px(dx), at.y + px(dy)}, 1);
    }
}

void suspendCore(Core& c) {
    closeShadeBeams();
    closeTentacoreFx();
    giveGraphics(c);
}

// takeGraphics copies the animation's current picture, so the sprites come back on the frame where
// they stopped.
void resumeCore(Core& c) {
    openShadeBeams();
    openTentacoreFx();
    takeGraphics(c);
}

void move(Actor* a, Core& c) {
    // Saved before the velocity is added, so the back trails by one frame's travel, 5 px at 1280.
    // Shifts made earlier in the state step, such as the tremble, are already included and move
    // both sprites together.
    state.prevBodyCenter = centre(a);
    a->body.x += c.vel.x;
    a->body.y += c.vel.y;
    stepAnim(c);
    updateTentacoreFx();
}

void placeDaze(Actor* a, Core& c, int64_t framesLeft) {
    if (!c.daze) return;
    c.daze->x = (centreX(a) >> 8) + (facingRight(c) ? -8 : 9);
    c.daze->y = (centreY(a) >> 8) - 19;
    if (framesLeft < 60) c.daze->state = systems::dazefx::dsBlinking;
    if (framesLeft < 2) systems::dazefx::destroy(&c.daze);
}

void hitStop(int64_t frames) { cam::hitStop(frames); }

Box frontBox(const Actor* a, const Core& c, int64_t above, int64_t below) {
    const int64_t left = a->body.x >> 8, right = left + a->body.w, foot = bottom(a) >> 8;
    // A 50 px body at x = 100 gives 135 to 150 when facing right and 100 to 115 when facing left.
    // A negative `below` carries the box past the body's bottom.
    const int64_t x0 = facingRight(c) ? right - 15 : left;
    return {x0, foot - above, x0 + 15, foot - below};
}

// Right and bottom edges are exclusive, so boxes that merely touch don't overlap.
bool overlaps(const Box& box, const Actor* o) {
    const int64_t left = o->body.x >> 8, top = o->body.y >> 8;
    return left < box.right && left + o->body.w > box.left && top < box.bottom && top + o->body.h > box.top;
}

bool wallUnder(const Box& box) {
    // Cells are 16 px. Taking 1 off the exclusive edge keeps a box ending at 144 out of cell 9,
    // since 143 >> 4 is 8.
    for (int64_t cy = box.top >> 4; cy <= (box.bottom - 1) >> 4; ++cy)
        for (int64_t cx = box.left >> 4; cx <= (box.right - 1) >> 4; ++cx)
            if (world::flagsAt(cx, cy) & world::cfHurtsSide) return true;
    return false;
}

bool isBlock(const Actor* a) { return a->impl == &obsidian::BossObsidianImpl || a->impl == &obsidian::ObsidianImpl; }

// List order decides between several blocks, not distance.
Actor* blockIn(const Box& box) {
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
        if (isBlock(a) && overlaps(box, a)) return a;
    return nullptr;
}

int blocksAlive() {
    int n = 0;
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a)) n += isBlock(a);
    return n;
}

void drawBody(Actor* a, Core& c, bool fxOver) {
    const Pose pose = poseOf(playing(c));
    const Vec2i cam = cam::cameraOffset;
    const int32_t hx = facingRight(c) ? -pose.hx : pose.hx;
    // The back is placed from the previous centre and the body from the present one. That point
    // lives in the module's single shared state, so it serves one core at a time.
    const int32_t backX = (state.prevBodyCenter.x >> 8) - cam.x - 32 + hx;
    const int32_t backY = (state.prevBodyCenter.y >> 8) - cam.y + pose.dy + pose.hy;
    const int32_t x = (centreX(a) >> 8) - cam.x - 32, y = (centreY(a) >> 8) - cam.y + pose.dy;
    if (c.held && onScreen(backX, backY)) prop::putSprite(c.backObj, backX, backY);
    if (c.held && onScreen(x, y)) prop::putSprite(c.bodyObj, x, y);
    drawTentacoreFx();
    // Bit 1 of the timer shows the effect for two frames and hides it for two.
    if (fxOver && playing(c) == anIdle && (world::state.globalTimer & 2))
        drawTentacoreFxAt({x + (facingRight(c) ? -kFxOverX : kFxOverX), y + kFxOverY});
}

void copyPicture(Core& c, bool stunnedColours) {
    if (!c.held || !anims::frameStarts(c.anim)) return;
    const uint16_t picture = prop::graphicFrame(c.anim);
    prop::copyFrame(c.bodyObj, gfx::gfxTentacoreBody, picture);
    prop::copyFrame(c.backObj, gfx::gfxTentacoreBack, picture);
    const uint16_t anim = playing(c);
    // Colours change only along with a picture. Animations other than the hurt and stunned ones
    // leave the bank as it is, so a state that ends with special colours must call normalColours
    // itself.
    if (anim == anHurtA || anim == anHurtB) {
        if (c.anim.frame == 0) other(c, kFlashAt);
        else normal(c);
    } else if (anim == anStunned) {
        if (c.anim.frame >= 2 && stunnedColours) other(c, kStunnedAt);
        else normal(c);
    }
}

}  // namespace actors::tentacore::core
