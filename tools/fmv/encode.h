// The video encoder: a film's indexed pictures and hold times become the
// game's video data: per frame a run-length block of 8-bit tiles (equal
// tiles merged, mirrored ones too) and a run-length block of the 64 x 32
// screen map; equal blocks are stored once, across frames and videos.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "film.h"

namespace fmvenc {

inline constexpr int kMapWidth = 64;     // tiles: two 32 x 32 screen blocks side by side
inline constexpr int kMapHeight = 32;
inline constexpr int kMaxTiles = 1024;   // 64 KB of 8-bit tiles
inline constexpr int kTileBytes = 64;
inline constexpr size_t kMapBytes = kMapWidth * kMapHeight * 2;
inline constexpr int kMaxHold = 255;

// Refusal of a film, with the video, the frame and the reason.
struct EncodeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The run-length stream of the handheld BIOS (header 0x30 and the size),
// padded to whole words.
std::vector<uint8_t> rlCompress(const std::vector<uint8_t>& data);

// One frame before compression.
struct FrameData {
    std::vector<uint8_t> tiles;  // kTileBytes per tile, tile 0 blank
    std::vector<uint8_t> map;    // kMapBytes: entries of tile index, h-flip 0x400, v-flip 0x800
    int tileCount = 0;
};
// Throws EncodeError (naming `where`) for a picture that does not fit the map
// or needs more than kMaxTiles tiles.
FrameData encodeFrame(const film::Picture& picture, const std::string& where);

// Blocks of every video, each stored once, word aligned.
class Blob {
public:
    size_t put(const std::vector<uint8_t>& block);
    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
    std::unordered_map<std::string, size_t> offsets_;
};

struct EncodedVideo {
    std::string name;
    std::vector<size_t> tileBlocks;  // offsets into the blob
    std::vector<size_t> mapBlocks;
    std::vector<uint8_t> durations;
    std::vector<uint16_t> palette;
    int largestTileCount = 0;
};

// Checks the film (palette size, colour indices, hold times) and encodes
// every frame into the blob.
EncodedVideo encode(const film::Film& film, Blob& blob);

}  // namespace fmvenc
