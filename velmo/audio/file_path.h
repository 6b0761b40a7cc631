// Music file paths as the game passes them.
#pragma once

#include <string>
#include <string_view>

namespace velmo::audio {

// Joins the components again with "/": "\\" counts as a separator too, empty
// and "." components are dropped and a component followed by ".." is removed.
std::string normalisePath(std::string_view path);

// The last component's text from its last "." on, dot included, as written;
// empty when the last component has no dot.
std::string_view fileExtension(std::string_view path);

}  // namespace velmo::audio
