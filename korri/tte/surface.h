// Drawing surfaces on the kit's surface record: 4-bit tiles in column-major
// order (the text engine's) or in row-major order (a 1-D mapped sprite's).
#pragma once

#include <cstdint>

#include "korri/kit/surface.h"

enum SurfaceType : uint8_t {
    SRF_NONE = 0,
    SRF_CHR4C = 1,  // 4bpp tiles, tile n at row n % (h/8), column n / (h/8)
    SRF_CHR4R = 2,  // 4bpp tiles, tile n at row n / (w/8), column n % (w/8)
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

// Fills the clipped rectangle [left, right) x [top, bottom) of a chr4r surface.
void schr4r_rect(const TSurface* srf, int left, int top, int right, int bottom, unsigned colour);
