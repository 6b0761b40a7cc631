// The handheld's BIOS calls under their usual names, as plain procedures:
// arithmetic and copies for real, waits reduced to re-enabling interrupts,
// reset turned into a request to the runner.
#pragma once

#include <cstdint>

int32_t Div(int32_t num, int32_t den);
int32_t DivArm(int32_t den, int32_t num);
int32_t Mod(int32_t num, int32_t den);
// Division that tolerates a zero divisor: saturates by the numerator's sign.
int32_t DivSafe(int32_t num, int32_t den);
uint16_t Sqrt(uint32_t value);
int32_t ArcTan(int16_t tan);  // 1.14 fixed-point tangent
int32_t ArcTan2(int16_t x, int16_t y);

// Control word: bits 0..20 count, bit 24 fill, bit 26 32-bit units.
inline constexpr uint32_t kCsFill = 1u << 24;
inline constexpr uint32_t kCs32 = 1u << 26;
void CpuSet(const void* src, void* dst, uint32_t ctrl);
// 32-bit copy or fill. Inside the shared block the count is rounded up to a
// multiple of 8 as on the handheld; elsewhere exactly count words are written.
void CpuFastSet(const void* src, void* dst, uint32_t ctrl);
void CpuFastFill(uint32_t value, void* dst, uint32_t count);

// Run-length decompression of the BIOS format; writes exactly the size in
// the stream's header.
void RLUnComp_Impl(const void* src, void* dst);
void RLUnCompWram(const void* src, void* dst);
void RLUnCompVram(const void* src, void* dst);

void VBlankIntrWait();
void IntrWait(uint32_t clear, uint32_t flags);
void VBlankIntrDelay(uint32_t count);
void SoftReset();
[[noreturn]] void Halt();
[[noreturn]] void Stop();
uint32_t BiosCheckSum();
void RegisterRamReset(uint32_t flags);
void ObjAffineSet(const void* src, void* dst, uint32_t count, uint32_t stride);
void BgAffineSet(const void* src, void* dst, uint32_t count);
void BitUnPack(const void* src, void* dst, const void* info);
void LZ77UnCompWram(const void* src, void* dst);
void LZ77UnCompVram(const void* src, void* dst);
void HuffUnComp(const void* src, void* dst);
void Diff8bitUnFilterWram(const void* src, void* dst);
void Diff8bitUnFilterVram(const void* src, void* dst);
void Diff16bitUnFilter(const void* src, void* dst);
