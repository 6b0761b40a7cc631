// Drawing surfaces of the text engine: 4-bit tiles in column-major order, on
// the kit's surface record.
#pragma once

#include <cstdint>

#include "korri/kit/surface.h"

enum SurfaceType : uint8_t {
    SRF_NONE = 0,
    SRF_CHR4C = 1,  // 4bpp tiles, tile n at row n % (h/8), column n / (h/8)
};

// Points a surface at tile memory. Width and height are rounded down to whole
// tiles; data may be null for a surface that only measures.
void srf_init(TSurface* srf, SurfaceType type, void* data, unsigned width, unsigned height,
              unsigned bpp, uint16_t* palette);

// One pixel of a chr4c surface; writes and reads outside it are ignored (0).
void chr4c_plot(const TSurface* srf, int x, int y, unsigned colour);
unsigned chr4c_get_pixel(const TSurface* srf, int x, int y);
// Fills the clipped rectangle [left, right) x [top, bottom).
void chr4c_rect(const TSurface* srf, int left, int top, int right, int bottom, unsigned colour);
