// Window spans: the line cut into at most five ranges, each with one rule.
#pragma once

#include "renderer/scanline_renderer.h"

namespace ruvo {

inline constexpr int kMaxWindowSpans = 5;

void cutWindowSpans(ScanlineRenderer* r, int y);
void applyWindow(ScanlineRenderer* r, const WindowRegion& window, int y);
void insertWindowSpan(ScanlineRenderer* r, int start, int end, WindowRule rule);

}  // namespace ruvo
