/*
 * Hands both pointers unchanged to the BIOS layer's run-length decoder.
 */
#include "drune/lib/rluncompvram.h"

#include "korri/bios.h"

namespace drune::lib::rluncompvram {
void rlUncompVram(const void* src, void* dst) { RLUnComp_Impl(src, dst); }
}  // namespace drune::lib::rluncompvram
