// The renderer's own log: named categories, one line per report on stdout.
#pragma once

#include <cstdint>

namespace ruvo {

inline constexpr int kMaxLogCategories = 64;

// Returns the category's number (its registration index).
int rendererLogRegisterCategory(const char* name, const char* id);
// Prints "<display name>: <message>\n" on standard output.
void rendererLog(int category, uint32_t level, const char* format, ...) __attribute__((format(printf, 3, 4)));

const char* rendererLogCategoryName(int category);
int rendererLogCategoryCount();

// The number the "gba.video" category got at start-up.
extern int gbaVideoLogCategory;

inline constexpr uint32_t kLogWarn = 1;
inline constexpr uint32_t kLogInvalid = 0x40;

}  // namespace ruvo
