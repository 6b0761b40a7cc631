/*
 * Rewrites "%l" conversions to "%d" and formats the result with vsnprintf. format() works on its
 * own copy of the format string, so the caller's text is never changed. A rewritten conversion
 * reads an int, so that is what must be passed for it.
 */
#include "korri/posprintf.h"

#include <cstdarg>
#include <cstdio>

namespace korri::posprintf {

void fixFmtString(std::string& format) {
    if (format.empty()) {
        format.push_back('\0');
        return;
    }
    std::size_t i = 0;
    const std::size_t n = format.size();
    while (i < n) {
        if (format[i] != '%') {
            ++i;
            continue;
        }
        // Both signs are skipped together, so the "l" in "%%l" stays plain text.
        if (i + 1 < n && format[i + 1] == '%') {
            i += 2;
            continue;
        }
        ++i;
        if (i < n && format[i] == '-') ++i;
        while (i < n && format[i] >= '0' && format[i] <= '9') ++i;
        if (i < n && format[i] == 'l') {
            // One character replaces another, so n stays valid: "%-4l" becomes "%-4d".
            format[i] = 'd';
            ++i;
        }
    }
}

int format(char* buffer, std::size_t capacity, const char* fmt, ...) {
    std::string fixed = fmt ? fmt : "";
    fixFmtString(fixed);
    char dummy[1];
    // With nowhere to write, one spare byte takes the terminator and the call only measures.
    if (!buffer || !capacity) {
        buffer = dummy;
        capacity = 1;
    }
    va_list args;
    va_start(args, fmt);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    const int length = std::vsnprintf(buffer, capacity, fixed.c_str(), args);
#pragma GCC diagnostic pop
    va_end(args);
    if (length < 0) buffer[0] = '\0';
    return length;
}

}  // namespace korri::posprintf
