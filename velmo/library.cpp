#include "velmo/library.h"

#include <dlfcn.h>

namespace velmo {

void* openLibrary(const char* name, int flags) {
    // dlmopen in the base namespace is dlopen, with the search made for this
    // caller: sanitizer runtimes intercept only dlopen.
    return dlmopen(LM_ID_BASE, name, flags);
}

}  // namespace velmo
