// The shooter's pseudo-3-D view: a camera in 3-D with its own shake, the
// floor drawn on the rotating layer BG2 with a new matrix and reference point
// for every line below the horizon (fogged toward the backdrop with
// distance), and the projection of world points to scaled sprites.
//
// Positions are 24.8 (256 = one pixel or world unit), forward is toward
// smaller z, angles are 0x10000 a turn and the basis vectors are 8.8. The
// screen's centre (160, 90) is the projection centre.
#pragma once

#include <cstdint>

namespace minigames::dozidozivo::mode7 {

struct Vec3i {
    int32_t x, y, z;
    bool operator==(const Vec3i&) const = default;
};

struct M7Camera {
    int32_t x, y, z;  // y: height above the floor
    int64_t pitch;    // kept in kPitchMin..kPitchMax
    int64_t yaw;
    Vec3i u, v, w;    // right, up and backward axes (8.8), after m7_set_rotation
    int64_t horizon;  // the horizon's line (may lie far off the screen)
    int32_t shakenX, shakenY, shakenZ;  // the position after this frame's shake
    int32_t shakeAmplitude, shakeDecay;
    bool operator==(const M7Camera&) const = default;
};

// A sprite matrix ready to be copied into the sprite attribute memory (8.8).
struct ObjMatrix {
    int16_t pa, pb, pc, pd;
    bool operator==(const ObjMatrix&) const = default;
};

// The first part of every shooter entity and of the ship.
struct M7Object {
    int32_t x, y, z;            // world position, 24.8
    int32_t anchorX, anchorY;   // pixels: the image point that sits on the position
    uint16_t graphic;           // sprite graphic (its width and height are read)
    int32_t camX, camY, depth;  // camera space, 24.8 (depth > 0 in front)
    ObjMatrix affine;
    bool visible;
    int32_t scale;              // 8.8: 256 is the image's own size, at depth 256 px
    int32_t screenX, screenY;   // top-left pixel of the sprite
    bool operator==(const M7Object&) const = default;
};

// One line's BG2 affine registers, in their register order (16 bytes). pb
// holds the line's distance factor, which the fog reads; pd is never written.
struct AffineLine {
    int16_t pa, pb, pc, pd;
    int32_t x, y;
    bool operator==(const AffineLine&) const = default;
};
static_assert(sizeof(AffineLine) == 16);

inline constexpr int kLines = 180;
inline constexpr int kLineRecords = 182;  // 181 used: the lines, then line 0 again
inline constexpr int64_t kPitchMin = -16383;
inline constexpr int64_t kPitchMax = 16385;
inline constexpr int32_t kNearest = 6144;    // 24 px: nearer objects are never shown
inline constexpr int32_t kFarthest = 460800;  // 1800 px
inline constexpr int64_t kHorizonLimit = 228;

struct Mode7State {
    M7Camera camera3d = {};
    AffineLine m7_aff_buf[kLineRecords] = {};
    bool operator==(const Mode7State&) const = default;
};
extern Mode7State state;
inline constexpr auto& camera3d = state.camera3d;
inline constexpr auto& m7_aff_buf = state.m7_aff_buf;

// Position (0, 6400, 0), pitch 2560, yaw 0, no shake; the basis waits for
// the next m7_set_rotation.
void m7_reset_camera();
// Stores yaw and the clamped pitch and recomputes the basis.
void m7_set_rotation(int64_t yaw, int64_t pitch);
void m7_rotate(int64_t dyaw, int64_t dpitch);
// Moves the camera along its own axes.
void m7_translate_local(Vec3i d);
void m7_cameraShake(int32_t amplitude, int32_t decay);
// Once a game frame: this frame's shaken position, then the shake decays.
void m7_update_camera();
// The horizon's line from the basis and the shaken height.
void m7_prep_horizon();
// The horizon clamped to 0..228.
int64_t m7_horizon_line();
// The line table of every line from the horizon down (only when the horizon
// lies above line 180); record 0 is repeated at 180.
void m7_prep_affines();
// The horizon, then the line table: in the vertical blank, from the scene's draw.
void m7_draw();
// The scene's custom vertical-blank hook: the floor from the first line
// when the horizon is at or above it.
void m7_vblank();
// The horizontal-blank handler: the next line's record and its fog.
void m7_hbl_floor();

void init(M7Object* object, uint16_t graphic, Vec3i position, int32_t anchorX, int32_t anchorY);
// Projects an object: camera-space position, and when in view its scale,
// screen position and a plain scaling matrix.
void m7_prepare_sprite(M7Object* object);

void moduleInit();

}  // namespace minigames::dozidozivo::mode7
