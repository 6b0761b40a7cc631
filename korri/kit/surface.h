// The kit's mode-4 drawing surface; only its palette pointer is used here.
#pragma once

#include <cstdint>

struct TSurface {
    uint8_t* data;
    uint32_t pitch;
    uint16_t width;
    uint16_t height;
    uint8_t bpp;
    uint8_t type;
    uint16_t palSize;
    uint16_t* palData;
    bool operator==(const TSurface&) const = default;
};

extern TSurface m4_surface;
