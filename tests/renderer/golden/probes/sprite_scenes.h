// The sprites of the sprite scenes: shared by the probe (which writes them)
// and the golden tests (which work out the expected picture from them).
#pragma once

#include <cstdint>

#include "tests/renderer/golden/probes/scene_art.h"

namespace sprites {

// Sprite tile numbers (one-dimensional mapping) and palette banks.
inline constexpr int kFaceTile = 0;       // 16 x 16, bank 0
inline constexpr int kQuartersTile = 4;   // 32 x 32, bank 1
inline constexpr int kFrameTile = 20;     // 32 x 32, bank 2
inline constexpr int kSolidTile = 40;     // up to 64 x 32 of colour 1
inline constexpr int kFaceBank = 0, kQuartersBank = 1, kFrameBank = 2, kSolidBank = 3;
inline constexpr uint16_t kFrameColour = art::kWhite;
// Solid sprites of the budget scene use banks 3.. with colour 1 of this hue.
constexpr uint16_t solidColour(int bank) {
    return art::rgb5((bank * 7) % 32, (bank * 13) % 32, 31 - (bank * 5) % 32);
}

enum class Image : uint8_t { face, quarters, frame, solid };

constexpr int imagePixel(Image image, int x, int y) {
    switch (image) {
    case Image::face: return art::face(x, y);
    case Image::quarters: return art::quarters(x, y);
    case Image::frame: return art::frame(x, y);
    case Image::solid: return 1;
    }
    return 0;
}

struct Placed {
    Image image;
    int tile;
    int bank;
    int x, y;       // as written: 16-bit, wrapping
    int shape, size;
    int priority;
    uint32_t flagsA;  // affine, double size / hidden, mode, mosaic
    uint32_t flagsB;  // flips or matrix number
};

inline constexpr uint32_t kAffine = 1u << 8, kDouble = 1u << 9, kHidden = 1u << 9;
inline constexpr uint32_t kSemi = 1u << 10, kObjWindow = 2u << 10, kMosaic = 1u << 12;
inline constexpr uint32_t kHFlip = 1u << 12, kVFlip = 1u << 13;
constexpr uint32_t matrixNumber(int m) { return static_cast<uint32_t>(m) << 8; }

// Regular sprites: flips, sizes, shapes, edges, hidden, shape 3, wrap.
inline constexpr Placed kRegular[] = {
    {Image::face, kFaceTile, kFaceBank, 20, 20, 0, 1, 0, 0, 0},
    {Image::face, kFaceTile, kFaceBank, 50, 20, 0, 1, 0, 0, kHFlip},
    {Image::face, kFaceTile, kFaceBank, 80, 20, 0, 1, 0, 0, kVFlip},
    {Image::face, kFaceTile, kFaceBank, 110, 20, 0, 1, 0, 0, kHFlip | kVFlip},
    {Image::quarters, kQuartersTile, kQuartersBank, 150, 12, 0, 2, 0, 0, 0},
    {Image::solid, kSolidTile, 4, 200, 20, 1, 1, 0, 0, 0},   // 32 x 8
    {Image::solid, kSolidTile, 5, 250, 10, 2, 1, 0, 0, 0},   // 8 x 32
    {Image::face, kFaceTile, kFaceBank, 0xFFF8, 60, 0, 1, 0, 0, 0},
    {Image::quarters, kQuartersTile, kQuartersBank, 40, 0xFFF0, 0, 2, 0, 0, 0},
    {Image::face, kFaceTile, kFaceBank, 60, 100, 0, 1, 0, kHidden, 0},
    {Image::solid, kSolidTile, 4, 100, 100, 3, 1, 0, 0, 0},   // shape 3
    {Image::quarters, kQuartersTile, kQuartersBank, 280, 240, 0, 2, 0, 0, 0},
    {Image::face, kFaceTile, kFaceBank, 200, 200, 0, 1, 0, 0, 0},
};

// Affine sprites and their matrices (8.8).
struct Matrix {
    int32_t pa, pb, pc, pd;
};
inline constexpr Matrix kMatrices[] = {
    {256, 0, 0, 256},    // identity
    {128, 0, 0, 128},    // twice the size
    {0, -256, 256, 0},   // a quarter turn
    {512, 0, 0, 512},    // half the size
    {181, -181, 181, 181},  // an eighth turn
};
inline constexpr Placed kAffineSprites[] = {
    {Image::face, kFaceTile, kFaceBank, 20, 20, 0, 1, 0, kAffine | kDouble, matrixNumber(0)},
    {Image::face, kFaceTile, kFaceBank, 70, 20, 0, 1, 0, kAffine | kDouble, matrixNumber(1)},
    {Image::face, kFaceTile, kFaceBank, 120, 20, 0, 1, 0, kAffine, matrixNumber(0)},
    {Image::face, kFaceTile, kFaceBank, 170, 20, 0, 1, 0, kAffine | kDouble, matrixNumber(2)},
    {Image::face, kFaceTile, kFaceBank, 220, 20, 0, 1, 0, kAffine, matrixNumber(3)},
    {Image::quarters, kQuartersTile, kQuartersBank, 20, 90, 0, 2, 0, kAffine | kDouble, matrixNumber(1)},
    {Image::quarters, kQuartersTile, kQuartersBank, 120, 90, 0, 2, 0, kAffine | kDouble, matrixNumber(4)},
    {Image::quarters, kQuartersTile, kQuartersBank, 220, 100, 0, 2, 0, kAffine, matrixNumber(4)},
};

// Priorities over a background band of priority 1 (lines 96..143).
inline constexpr int kBandTop = 96, kBandBottom = 144;
inline constexpr uint16_t kBandColour = art::kBlue;
inline constexpr Placed kPriorities[] = {
    {Image::face, kFaceTile, kFaceBank, 20, 104, 0, 1, 0, 0, 0},
    {Image::face, kFaceTile, kFaceBank, 50, 104, 0, 1, 1, 0, 0},
    {Image::face, kFaceTile, kFaceBank, 80, 104, 0, 1, 2, 0, 0},
    {Image::face, kFaceTile, kFaceBank, 110, 84, 0, 1, 2, 0, 0},
    {Image::quarters, kQuartersTile, kQuartersBank, 150, 40, 0, 2, 0, 0, 0},
    {Image::face, kFaceTile, kFaceBank, 160, 50, 0, 1, 0, 0, 0},
    // An earlier sprite behind the band takes the priority of a later,
    // clear pixel of higher priority: the face shows through the frame.
    {Image::face, kFaceTile, kFaceBank, 210, 110, 0, 1, 2, 0, 0},
    {Image::frame, kFrameTile, kFrameBank, 202, 102, 0, 2, 0, 0, 0},
    {Image::face, kFaceTile, kFaceBank, 260, 110, 0, 1, 2, 0, 0},
};

// Semi-transparent sprites, over the band and over the backdrop.
inline constexpr Placed kSemiSprites[] = {
    {Image::face, kFaceTile, kFaceBank, 40, 104, 0, 1, 0, kSemi, 0},
    {Image::face, kFaceTile, kFaceBank, 40, 40, 0, 1, 0, kSemi, 0},
    {Image::face, kFaceTile, kFaceBank, 80, 104, 0, 1, 0, 0, 0},
    {Image::face, kFaceTile, kFaceBank, 80, 40, 0, 1, 0, 0, 0},
    {Image::face, kFaceTile, kFaceBank, 120, 104, 0, 1, 2, kSemi, 0},
};

// Sprite window: a doubled quarters sprite marks the window; faces show only inside it.
inline constexpr Placed kWindowSprites[] = {
    {Image::quarters, kQuartersTile, kQuartersBank, 40, 40, 0, 2, 0, kAffine | kDouble | kObjWindow, matrixNumber(1)},
    {Image::face, kFaceTile, kFaceBank, 80, 60, 0, 1, 0, 0, 0},
    {Image::face, kFaceTile, kFaceBank, 150, 60, 0, 1, 0, 0, 0},
    {Image::face, kFaceTile, kFaceBank, 20, 60, 0, 1, 0, 0, 0},
};
inline constexpr int kWindow0Right = 60;

// Cycle budget: two rows of twenty 64 x 32 sprites, 12 pixels apart.
inline constexpr int kBudgetRows[2] = {30, 110};
inline constexpr int kBudgetCount = 20, kBudgetStep = 12;
inline constexpr int kBudgetSplitLine = 90;  // free horizontal blank off from here

// Mosaic: sprite blocks 4 wide and 2 high.
inline constexpr uint16_t kSpriteMosaic = 0x1300;
inline constexpr Placed kMosaicSprites[] = {
    {Image::face, kFaceTile, kFaceBank, 40, 40, 0, 1, 0, kMosaic, 0},
    {Image::quarters, kQuartersTile, kQuartersBank, 100, 40, 0, 2, 0, kMosaic, 0},
    {Image::face, kFaceTile, kFaceBank, 181, 41, 0, 1, 0, kMosaic, 0},
    {Image::face, kFaceTile, kFaceBank, 220, 40, 0, 1, 0, 0, 0},
};

}  // namespace sprites
