// Finds a function or variable of a loaded game module that the module does
// not export, from the module file's own symbol table.
#pragma once

#include <string>

namespace test {

// The address of the symbol named (mangled) `name` in the loaded library that
// contains `inside` (any address within it, such as an entry point); null when
// the file has no symbol table or no such symbol.
void* findModuleSymbol(const void* inside, const std::string& name);

}  // namespace test
