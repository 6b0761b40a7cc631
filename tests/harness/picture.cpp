/*
 * Saves and loads pictures as 24-bit PNG through stb. Both directions keep red in the low byte,
 * then green and blue, so a round trip preserves those bits; the top byte is dropped on writing
 * and zero after reading.
 */
#include "tests/harness/picture.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace harness {

bool writePng(const std::string& path, const Picture& picture) {
    // The buffer is sized from width and height but filled from pixels, so pixels must not hold
    // more than width * height entries.
    std::vector<uint8_t> rgb(static_cast<size_t>(picture.width) * picture.height * 3);
    for (size_t i = 0; i < picture.pixels.size(); ++i) {
        const uint32_t p = picture.pixels[i];
        rgb[3 * i + 0] = p & 0xFF;
        rgb[3 * i + 1] = (p >> 8) & 0xFF;
        rgb[3 * i + 2] = (p >> 16) & 0xFF;
    }
    return stbi_write_png(path.c_str(), picture.width, picture.height, 3, rgb.data(), picture.width * 3) != 0;
}

std::optional<Picture> readPng(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    // The last argument forces three bytes per pixel whatever the file holds, so the loop steps by
    // 3 and not by channels.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 3);
    if (!data) return std::nullopt;
    Picture picture{w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h)};
    for (size_t i = 0; i < picture.pixels.size(); ++i) {
        picture.pixels[i] = data[3 * i] | (data[3 * i + 1] << 8) | (data[3 * i + 2] << 16);
    }
    stbi_image_free(data);
    return picture;
}

}  // namespace harness
