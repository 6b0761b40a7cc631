/*
 * Turns the camera into a table of affine records for the floor and projects objects into the same
 * view. m7_set_rotation supplies the basis and m7_update_camera the shaken position; both must be
 * current before m7_draw fills the table or m7_prepare_sprite projects anything. During display
 * m7_vblank prepares the top of the screen and m7_hbl_floor feeds one record per line. All of them
 * share the one camera and table in state.
 */
#include "minigames/dozidozivo/mode7.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "abi/velmo_abi.h"
#include "drune/scenes.h"
#include "korri/bios.h"
#include "korri/block.h"
#include "korri/graphics/gfxdata.h"
#include "korri/kit/sin_lut.h"
#include "korri/modules.h"
#include "korri/utils.h"
#include "minigames/dozidozivo/math3d.h"

namespace minigames::dozidozivo::mode7 {

constinit Mode7State state;

namespace {

namespace reg = hw::reg;

constexpr int64_t kFarDistance = 800;  // the floor's far-distance constant of the horizon
constexpr uint16_t kModeMask = 7;
constexpr uint16_t kFogOff = 0x1000;  // first target weight 0, second 16

// sin and cos of an angle from the kit's table, in 8.8.
int32_t sin88(int64_t a) { return sin_lut[(a >> 7) & 511] >> 4; }
// A turn is 512 table entries, so 128 further is a quarter turn; the mask also wraps negative
// angles.
int32_t cos88(int64_t a) { return sin_lut[((a >> 7) + 128) & 511] >> 4; }

// A 32-bit product that wraps as the handheld's multiply does.
int32_t mul32(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

// Changes both the scene's display word and the register, while m7_hbl_floor switches the register
// alone.
void setMode(uint16_t mode) {
    drune::scenes::display = static_cast<uint16_t>((drune::scenes::display & ~kModeMask) | mode);
    uint16_t& dispcnt = korri::reg16(reg::DISPCNT);
    dispcnt = static_cast<uint16_t>((dispcnt & ~kModeMask) | mode);
}

void loadLine(const AffineLine& line) { std::memcpy(&korri::reg16(reg::BG2PA), &line, sizeof line); }

}  // namespace

void m7_reset_camera() {
    M7Camera& c = camera3d;
    c.x = 0;
    c.y = 6400;
    c.z = 0;
    // About 14 degrees, looking down: a positive pitch tips the backward axis upward.
    c.pitch = 2560;
    c.yaw = 0;
    c.shakeAmplitude = 0;
    c.shakeDecay = 0;
}

void m7_set_rotation(int64_t yaw, int64_t pitch) {
    M7Camera& c = camera3d;
    c.yaw = yaw;
    // At either end of the range the cosine's table entry is 0, so v.y can become 0;
    // m7_prep_horizon handles that case.
    c.pitch = std::clamp(pitch, kPitchMin, kPitchMax);
    const int32_t cy = cos88(c.yaw), sy = sin88(c.yaw), cp = cos88(c.pitch), sp = sin88(c.pitch);
    // The camera never rolls, so u has no height part and m7_translate_local leaves that term out.
    c.u = {cy, 0, sy};
    c.v = {(sy * sp) >> 8, cp, (-(cy * sp)) >> 8};
    c.w = {(-(sy * cp)) >> 8, sp, (cy * cp) >> 8};
}

void m7_rotate(int64_t dyaw, int64_t dpitch) { m7_set_rotation(camera3d.yaw + dyaw, camera3d.pitch + dpitch); }

void m7_translate_local(Vec3i d) {
    M7Camera& c = camera3d;
    c.x += (mul32(c.u.x, d.x) >> 8) + (mul32(c.v.x, d.y) >> 8) + (mul32(c.w.x, d.z) >> 8);
    c.y += (mul32(c.v.y, d.y) >> 8) + (mul32(c.w.y, d.z) >> 8);
    c.z += (mul32(c.u.z, d.x) >> 8) + (mul32(c.v.z, d.y) >> 8) + (mul32(c.w.z, d.z) >> 8);
}

void m7_cameraShake(int32_t amplitude, int32_t decay) {
    camera3d.shakeAmplitude = amplitude;
    camera3d.shakeDecay = decay;
}

void m7_update_camera() {
    M7Camera& c = camera3d;
    const int32_t a = c.shakeAmplitude;
    // The number of whole offsets from -a to a: an amplitude of 256 gives 513, up to one pixel
    // each way, and 0 gives just the offset 0.
    const int32_t n = 2 * a + 1;
    c.shakenX = c.x + korri::utils::randomBelow(n) - a;
    c.shakenY = c.y + korri::utils::randomBelow(n) - a;
    c.shakenZ = c.z + korri::utils::randomBelow(n) - a;
    c.shakeAmplitude = math3d::toward(a, 0, c.shakeDecay);
}

void m7_prep_horizon() {
    M7Camera& c = camera3d;
    // Looking straight up or down there is no line to divide for: up puts the horizon below every
    // line (no floor), down puts it above them all.
    if (c.v.y == 0) {
        c.horizon = c.w.y < 1 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
        return;
    }
    c.horizon = 90 - ((int64_t{c.w.y} * kFarDistance - c.shakenY) * 256) / (int64_t{c.v.y} * kFarDistance);
}

int64_t m7_horizon_line() { return std::clamp<int64_t>(camera3d.horizon, 0, kHorizonLimit); }

void m7_prep_affines() {
    const M7Camera& c = camera3d;
    if (c.horizon >= kLines) return;
    for (int64_t l = std::max<int64_t>(c.horizon, 0); l < kLines; ++l) {
        const int32_t b = static_cast<int32_t>(l - 90);
        const int32_t lambda = DivSafe(static_cast<int32_t>(static_cast<uint32_t>(c.shakenY) << 12),
                                       mul32(c.v.y, b) + static_cast<int32_t>(static_cast<uint32_t>(c.w.y) << 8));
        const int64_t a = int64_t{c.u.x} * lambda;
        const int64_t cz = int64_t{c.u.z} * lambda;
        const int64_t k = int64_t{b} * c.w.y - (int64_t{c.v.y} << 8);
        AffineLine& r = m7_aff_buf[l];
        r.pa = static_cast<int16_t>(a >> 12);
        r.pb = static_cast<int16_t>(lambda);
        r.pc = static_cast<int16_t>(cz >> 12);
        // The floor point under the line's leftmost pixel: 160 steps left of the centre, then
        // along the ray's forward part k.
        r.x = static_cast<int32_t>((a >> 12) * -160 + c.shakenX - (((cz >> 8) * k) >> 12));
        r.y = static_cast<int32_t>((cz >> 12) * -160 + c.shakenZ + ((k * (a >> 8)) >> 12));
    }
    m7_aff_buf[kLines] = m7_aff_buf[0];
}

void m7_draw() {
    m7_prep_horizon();
    m7_prep_affines();
}

void m7_vblank() {
    korri::reg16(reg::BLDALPHA) = kFogOff;
    if (m7_horizon_line() < 1) {
        setMode(1);
        loadLine(m7_aff_buf[0]);
    } else {
        setMode(0);
    }
}

void m7_hbl_floor() {
    const int64_t l = korri::reg16(reg::VCOUNT);
    if (l < camera3d.horizon || l >= kLines) return;
    if (l == camera3d.horizon) {
        uint16_t& dispcnt = korri::reg16(reg::DISPCNT);
        dispcnt = static_cast<uint16_t>((dispcnt & ~kModeMask) | 1);
    }
    // Line l is already drawn when its blank begins, so the record loaded belongs to the line
    // after it.
    const AffineLine& next = m7_aff_buf[l + 1];
    loadLine(next);
    // Weight of the second blend target, growing with distance: a pb of 690 gives 0 and 11744
    // gives 16.
    const int32_t f = std::clamp(((int32_t{next.pb} * 3) >> 11) - 1, 0, 16);
    korri::reg16(reg::BLDALPHA) = static_cast<uint16_t>((16 - f) | f << 8);
}

void init(M7Object* object, uint16_t graphic, Vec3i position, int32_t anchorX, int32_t anchorY) {
    object->x = position.x;
    object->y = position.y;
    object->z = position.z;
    object->anchorX = anchorX;
    object->anchorY = anchorY;
    object->graphic = graphic;
    object->camX = position.x;
    object->camY = position.y;
    object->depth = position.z;
    object->visible = false;
    object->scale = 0;
    object->screenX = 0;
    object->screenY = 0;
}

void m7_prepare_sprite(M7Object* o) {
    const M7Camera& c = camera3d;
    const int64_t rx = int64_t{o->x} - c.shakenX, ry = int64_t{o->y} - c.shakenY, rz = int64_t{o->z} - c.shakenZ;
    const auto along = [&](const Vec3i& a) { return ((a.x * rx) >> 8) + ((a.y * ry) >> 8) + ((a.z * rz) >> 8); };
    o->camX = static_cast<int32_t>(along(c.u));
    // Camera y runs downward like the screen, and depth grows forward although w points backward,
    // hence both signs.
    o->camY = static_cast<int32_t>(-along(c.v));
    o->depth = static_cast<int32_t>(-along(c.w));
    // Cleared first so that an early return leaves no old projection behind. The matrix is not
    // cleared, so it counts only while visible is true.
    o->visible = false;
    o->scale = 0;
    o->screenX = 0;
    o->screenY = 0;
    const int64_t depth = o->depth;
    if (depth < kNearest || depth > kFarthest) return;
    const korri::graphics::GfxData& g = korri::graphics::staticGfxData[o->graphic];
    const int64_t w = g.width, h = g.height;
    const int64_t sx = o->camX - int64_t{o->anchorX} * 256, sy = o->camY - int64_t{o->anchorY} * 256;
    // The edges are compared with the half screen multiplied by depth, which avoids a division; an
    // image just touching the screen's edge still counts as in view.
    const bool inX = (w * 256 + sx) * 256 >= -160 * depth && 160 * depth >= sx * 256;
    const bool inY = (h * 256 + sy) * 256 >= -90 * depth && 90 * depth >= sy * 256;
    if (!inX || !inY) return;
    o->visible = true;
    // The matrix maps screen to image, so it is the inverse of scale: depth 131072 gives 512 here
    // and a scale of 128, half size.
    o->affine = {static_cast<int16_t>(depth >> 8), 0, 0, static_cast<int16_t>(depth >> 8)};
    o->scale = DivSafe(1 << 24, o->depth);
    // Projects the image's centre, then steps back half its unscaled size. A width of 32 with
    // anchor 16 and camX 0 gives 144.
    o->screenX = static_cast<int32_t>(((w * 128 - int64_t{o->anchorX} * 256 + o->camX) * o->scale >> 16) - w / 2 + 160);
    o->screenY = static_cast<int32_t>(((h * 128 - int64_t{o->anchorY} * 256 + o->camY) * o->scale >> 16) - h / 2 + 90);
}

// The cleared basis has v.y and w.y 0, which m7_prep_horizon treats as no floor until
// m7_set_rotation runs.
void moduleInit() { state = {}; }
WENDLE_MODULE(560, minigames_dozidozivo_mode7, moduleInit)
WENDLE_MODULE_STATE(minigames_dozidozivo_mode7, state)

}  // namespace minigames::dozidozivo::mode7
