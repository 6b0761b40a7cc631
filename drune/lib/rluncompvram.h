#pragma once

namespace drune::lib::rluncompvram {
// Run-length decompression into video memory (the BIOS format).
void rlUncompVram(const void* src, void* dst);
}
