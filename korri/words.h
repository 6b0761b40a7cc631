// How the settings files' words are read: letter case, booleans, integers
// and enum names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korri::words {

// ASCII letters in lower case; other bytes as they are.
std::string lowered(std::string_view text);
// Lower case without underscores: how enum names are compared.
std::string folded(std::string_view text);

// The boolean words: "y", "yes", "true", "1", "on" and "n", "no", "false",
// "0", "off", letters in any case, underscores ignored; none for other text.
std::optional<bool> boolWord(std::string_view text);

// A decimal integer with an optional sign that fits 64 bits; none for other
// text. With digitSeparators, underscores may follow any digit.
std::optional<int64_t> integerWord(std::string_view text, bool digitSeparators);

// An enum value's name given as text: the first character exact, the rest
// ignoring letter case and underscores.
bool namesEnumValue(std::string_view name, std::string_view text);

}  // namespace korri::words
