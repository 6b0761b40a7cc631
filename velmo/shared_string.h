// Strings handed across to the game module: payloads from the shared C heap.
#pragma once

#include <string>
#include <string_view>

#include "abi/velmo_abi.h"

namespace velmo {

// A fresh heap payload holding a copy of text; the receiver owns it.
hw::SharedString makeSharedString(std::string_view text);
// Frees a payload unless it is a read-only literal; leaves the string empty.
void freeSharedString(hw::SharedString& s);
std::string_view view(const hw::SharedString& s);

}  // namespace velmo
