/*
 * Keeps a table of category names and prints reports under them. Registration hands out
 * consecutive numbers, and a report passes one back to find its name. The categories defined at
 * the end register during static initialisation, when the counter already holds its constant zero.
 */
#include "renderer/renderer_log.h"

#include <cstdarg>
#include <cstdio>

namespace ruvo {
namespace {
const char* gNames[kMaxLogCategories];
const char* gIds[kMaxLogCategories];
uint32_t gCount = 0;
}  // namespace

// Keeps the pointers, not the text, so both strings must outlive the log. With a full table the
// number still rises but nothing is stored: the 65th call returns 64, which has no name.
int rendererLogRegisterCategory(const char* name, const char* id) {
    if (gCount < kMaxLogCategories) {
        gNames[gCount] = name;
        gIds[gCount] = id;
    }
    return static_cast<int>(gCount++);
}

const char* rendererLogCategoryName(int category) {
    if (category < 0 || category >= kMaxLogCategories || static_cast<uint32_t>(category) >= gCount) return nullptr;
    return gNames[category];
}

int rendererLogCategoryCount() { return static_cast<int>(gCount); }

void rendererLog(int category, uint32_t /*level*/, const char* format, ...) {
    // A number without a stored name reports under a placeholder.
    const char* name = rendererLogCategoryName(category);
    std::fputs(name ? name : "?", stdout);
    std::fputs(": ", stdout);
    va_list args;
    va_start(args, format);
    std::vfprintf(stdout, format, args);
    va_end(args);
    std::fputs("\n", stdout);
}

// Registered before the host's own code runs, in this order.
int videoLogCategory = rendererLogRegisterCategory("Video backend", "video");
int gbaVideoLogCategory = rendererLogRegisterCategory("GBA Video", "gba.video");
int statusLogCategory = rendererLogRegisterCategory("Status", "core.status");

}  // namespace ruvo
