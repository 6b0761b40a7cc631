// Shared parts of the probe modules: a game module that draws test scenes
// into the shared block. Scene n is drawn in frame n (counting from 0); the
// last scene stays on screen after that.
#pragma once

#include <cstdint>
#include <cstring>

#include "abi/velmo_abi.h"

namespace probe {

struct Scene {
    const char* name;
    void (*vblank)();                // draws the scene (the block is cleared before)
    void (*lineMatch)();             // interrupt 2, may be null
    void (*hblank)(int line);        // interrupt 1 after line, may be null
};

// Provided by each probe module.
extern const Scene kScenes[];
extern const int kSceneCount;

hw::SharedHardwareBlock& block();
// Frames with the Right key held so far (read from KEYINPUT in every update).
int rightHeldFrames();

inline void reg(uint32_t offset, uint16_t value) { block().reg16(offset) = value; }
inline void reg32(uint32_t offset, uint32_t value) { block().reg32(offset) = value; }
inline void colour(int entry, uint16_t bgr555) { block().palette()[entry] = bgr555; }

// 4-bit background tile t at tile base: pixel(x, y) gives 0..15.
template <typename Fn>
void tile4(uint32_t tileBase, int t, Fn pixel) {
    uint8_t* p = block().vram + tileBase + 32 * t;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; x += 2) p[4 * y + x / 2] = static_cast<uint8_t>(pixel(x, y) | (pixel(x + 1, y) << 4));
}

// 8-bit background tile t at tile base: pixel(x, y) gives 0..255.
template <typename Fn>
void tile8(uint32_t tileBase, int t, Fn pixel) {
    uint8_t* p = block().vram + tileBase + 64 * t;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) p[8 * y + x] = static_cast<uint8_t>(pixel(x, y));
}

// Map entry (x, y) of screen block sb (32 x 32 entries of 16 bits).
inline void mapEntry(int sb, int x, int y, uint16_t entry) {
    std::memcpy(block().vram + 0x30000 + 0x800 * sb + 2 * (32 * y + x), &entry, 2);
}

// A 4-bit sprite image of w x h pixels from sprite tile t on, one-dimensional layout.
template <typename Fn>
void spriteImage4(int t, int w, int h, Fn pixel) {
    uint8_t* base = block().vram + 0x20000;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; x += 2) {
            const int tile = t + (y / 8) * (w / 8) + x / 8;
            uint8_t* p = base + 32 * tile + 4 * (y % 8) + (x % 8) / 2;
            *p = static_cast<uint8_t>(pixel(x, y) | (pixel(x + 1, y) << 4));
        }
}

// Sprite attribute entry i (words A, B, C); D is left alone (affine matrices).
inline void sprite(int i, uint32_t a, uint32_t b, uint32_t c) {
    uint8_t* e = block().oam + 16 * i;
    std::memcpy(e, &a, 4);
    std::memcpy(e + 4, &b, 4);
    std::memcpy(e + 8, &c, 4);
}
inline uint32_t attrA(int y, int shape, uint32_t flags = 0) {
    return (static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16) | (static_cast<uint32_t>(shape) << 14) | flags;
}
inline uint32_t attrB(int x, int size, uint32_t flags = 0) {
    return (static_cast<uint32_t>(static_cast<uint16_t>(x)) << 16) | (static_cast<uint32_t>(size) << 14) | flags;
}
inline uint32_t attrC(int tile, int priority, int palette = 0) {
    return static_cast<uint32_t>(tile) | (static_cast<uint32_t>(priority) << 11) | (static_cast<uint32_t>(palette) << 16);
}
// Affine matrix m in word D of entries 4m .. 4m+3.
inline void matrix(int m, int32_t pa, int32_t pb, int32_t pc, int32_t pd) {
    const int32_t v[4] = {pa, pb, pc, pd};
    for (int k = 0; k < 4; ++k) std::memcpy(block().oam + 16 * (4 * m + k) + 12, &v[k], 4);
}

}  // namespace probe
