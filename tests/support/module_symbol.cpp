/*
 * Looks a symbol up in the file a loaded library came from. dladdr turns an address into the
 * file's path and load base, the file is read whole, and its symbol tables are searched by name.
 * Offsets are checked against the file size before bytes are copied or compared.
 */
#include "module_symbol.h"

#include <dlfcn.h>
#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace test {

void* findModuleSymbol(const void* inside, const std::string& name) {
    Dl_info info{};
    if (dladdr(inside, &info) == 0 || info.dli_fname == nullptr) return nullptr;
    std::ifstream in(info.dli_fname, std::ios::binary);
    const std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (file.size() < sizeof(Elf64_Ehdr)) return nullptr;
    Elf64_Ehdr header;
    std::memcpy(&header, file.data(), sizeof header);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64) return nullptr;
    const auto section = [&](size_t index) {
        // A header outside the file stays all zero, so its type is not SHT_SYMTAB and the loop
        // passes over it.
        Elf64_Shdr s{};
        const size_t at = header.e_shoff + index * header.e_shentsize;
        if (at + sizeof s <= file.size()) std::memcpy(&s, file.data() + at, sizeof s);
        return s;
    };
    for (size_t i = 0; i < header.e_shnum; ++i) {
        const Elf64_Shdr symbols = section(i);
        if (symbols.sh_type != SHT_SYMTAB || symbols.sh_entsize == 0) continue;
        // For a symbol table, sh_link is the index of the section with its names.
        const Elf64_Shdr names = section(symbols.sh_link);
        for (size_t k = 0; k < symbols.sh_size / symbols.sh_entsize; ++k) {
            Elf64_Sym sym{};
            const size_t at = symbols.sh_offset + k * symbols.sh_entsize;
            if (at + sizeof sym > file.size()) break;
            std::memcpy(&sym, file.data() + at, sizeof sym);
            const size_t nameAt = names.sh_offset + sym.st_name;
            if (sym.st_value == 0 || nameAt + name.size() >= file.size()) continue;
            // Comparing the closing NUL too keeps "foo" from matching "foobar".
            if (std::memcmp(file.data() + nameAt, name.c_str(), name.size() + 1) == 0)
                return static_cast<char*>(info.dli_fbase) + sym.st_value;
        }
    }
    return nullptr;
}

}  // namespace test
