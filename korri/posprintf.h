// Format strings written for the handheld's formatter, made fit for the C
// library's printf family, and bounded formatting into fixed buffers.
#pragma once

#include <cstddef>
#include <string>

namespace korri::posprintf {

// In place: every "%l" conversion (with an optional "-" and width digits)
// becomes "%d"; "%%" and all other conversions stay. An empty string becomes
// one NUL character, so it still yields a C string.
void fixFmtString(std::string& format);

// Copies the format, fixes it and formats into buffer, never writing more
// than capacity bytes (the result is cut and always terminated). Returns the
// length the full result would have had, like snprintf.
int format(char* buffer, std::size_t capacity, const char* format, ...);

}  // namespace korri::posprintf
