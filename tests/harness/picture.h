// A picture taken from the runner's output: 0x00BBGGRR pixels, row by row.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace harness {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // colour only: the top byte is always 0

    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Writes an opaque RGB PNG; false when the file cannot be written.
bool writePng(const std::string& path, const Picture& picture);
// Reads a PNG back (any channel count); nothing when it cannot be read.
std::optional<Picture> readPng(const std::string& path);

}  // namespace harness
