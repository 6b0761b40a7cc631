// korriRuvoSetLcdSize: the run-time screen size the renderer works to.
#include <limits>
#include <string>

#include "renderer/scanline_renderer.h"
#include "velmo/fatal.h"
#include "velmo/video/video.h"

namespace velmo::video {

namespace {
// Only sizes below the 32-bit minimum are rejected here when the caller is korriRuvoSetLcdSize,
// because its checks against the maxima run first.
int toInt(int64_t v) {
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        throw Fatal("range error: LCD size " + std::to_string(v) + " does not fit in 32 bits");
    return static_cast<int>(v);
}
}  // namespace

void setLcdSize(int64_t width, int64_t height) { korriRuvoSetLcdSize(width, height); }

void korriRuvoSetLcdSize(int64_t width, int64_t height) {
    check(width <= ruvo::GBA_VIDEO_HORIZONTAL_MAX_PIXELS, "width <= GBA_VIDEO_HORIZONTAL_MAX_PIXELS");
    check(height <= ruvo::GBA_VIDEO_VERTICAL_MAX_PIXELS, "height <= GBA_VIDEO_VERTICAL_MAX_PIXELS");
    ruvo::videoHorizontalPixels = toInt(width);
    ruvo::videoVerticalPixels = toInt(height);
    // The handheld's frame has 68 blank lines after the visible ones, so the total has to follow
    // the height: 160 visible lines give 228.
    ruvo::videoTotalLines = ruvo::videoVerticalPixels + 68;
}

int lcdWidth() { return ruvo::videoHorizontalPixels; }
int lcdHeight() { return ruvo::videoVerticalPixels; }

}  // namespace velmo::video
