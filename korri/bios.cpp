/*
 * Carries out the BIOS calls on the host with C++ operators, float maths and forward loops over
 * the caller's pointers. CpuFastSet also asks korri::inBlock where those pointers lie, since that
 * decides how many words it moves. The waits write to the block behind korriMem(), so it must be
 * set before they are called.
 */
#include "korri/bios.h"

#include <cmath>
#include <cstring>

#include "korri/block.h"
#include "korri/platform.h"

namespace {
constexpr double kAngleScale = 10430.378350470453;  // 32768 / pi

void writeIme1() { korriMem()->reg16(hw::reg::IME) = 1; }
}  // namespace

// Rounds toward zero, so -7 / 2 gives -3. den must not be 0, and INT32_MIN / -1 has no 32-bit
// result.
int32_t Div(int32_t num, int32_t den) { return num / den; }
int32_t DivArm(int32_t den, int32_t num) { return num / den; }
int32_t Mod(int32_t num, int32_t den) { return num % den; }

int32_t DivSafe(int32_t num, int32_t den) {
    if (den == 0) return num >= 0 ? INT32_MAX : INT32_MIN;
    return num / den;
}

// Single precision rounds the largest inputs up to a root of 65536; the true
// truncated root never exceeds 65535, so the result is held there.
uint16_t Sqrt(uint32_t value) {
    const auto root = static_cast<uint32_t>(std::sqrt(static_cast<float>(value)));
    // Without the cap, 65536 would become 0 in the 16-bit result.
    return static_cast<uint16_t>(root > 0xFFFF ? 0xFFFF : root);
}

// An input of 16384 is a tangent of 1; its angle, pi / 4, comes out as 8192.
int32_t ArcTan(int16_t tan) {
    const float a = std::atan(static_cast<float>(tan) / 16384.0f);
    return static_cast<int32_t>(static_cast<double>(a) * kAngleScale);
}

// The angle is signed: x = 0, y = -1 gives -16384.
int32_t ArcTan2(int16_t x, int16_t y) {
    const float a = std::atan2(static_cast<float>(y), static_cast<float>(x));
    return static_cast<int32_t>(static_cast<double>(a) * kAngleScale);
}

void CpuSet(const void* src, void* dst, uint32_t ctrl) {
    // The count is in units, not bytes: 4 moves 8 bytes in 16-bit mode and 16 in 32-bit mode.
    const uint32_t count = ctrl & 0x1FFFFF;
    const bool fill = ctrl & kCsFill;
    if (ctrl & kCs32) {
        auto* s = static_cast<const uint32_t*>(src);
        auto* d = static_cast<uint32_t*>(dst);
        for (uint32_t i = 0; i < count; ++i) d[i] = fill ? s[0] : s[i];
    } else {
        auto* s = static_cast<const uint16_t*>(src);
        auto* d = static_cast<uint16_t*>(dst);
        for (uint32_t i = 0; i < count; ++i) d[i] = fill ? s[0] : s[i];
    }
}

void CpuFastSet(const void* src, void* dst, uint32_t ctrl) {
    uint32_t count = ctrl & 0x1FFFFF;
    const bool fill = ctrl & kCsFill;
    // 10 words round up to 16, so 64 bytes must fit at dst, and at src too when copying; otherwise
    // just the 10 are moved.
    const uint32_t rounded = (count + 7) & ~7u;
    // The rounding only ever writes (and reads) whole words of the block.
    if (rounded != count && korri::inBlock(dst, uint64_t{rounded} * 4) &&
        (fill || korri::inBlock(src, uint64_t{rounded} * 4)))
        count = rounded;
    auto* s = static_cast<const uint32_t*>(src);
    auto* d = static_cast<uint32_t*>(dst);
    for (uint32_t i = 0; i < count; ++i) d[i] = fill ? s[0] : s[i];
}

void CpuFastFill(uint32_t value, void* dst, uint32_t count) {
    auto* d = static_cast<uint32_t*>(dst);
    for (uint32_t i = 0; i < count; ++i) d[i] = value;
}

void RLUnComp_Impl(const void* src, void* dst) {
    const auto* s = static_cast<const uint8_t*>(src);
    auto* d = static_cast<uint8_t*>(dst);
    // The size is 24 bits, low byte first; byte 0 of the header is not looked at.
    uint32_t remaining = s[1] | (uint32_t{s[2]} << 8) | (uint32_t{s[3]} << 16);
    s += 4;
    while (remaining > 0) {
        const uint8_t flag = *s++;
        if (flag < 0x80) {
            // Literal run: flag 0x02 is followed by 3 bytes to copy.
            uint32_t n = flag + 1u;
            // A run longer than the space left is cut, so remaining cannot wrap below 0.
            if (n > remaining) n = remaining;
            std::memcpy(d, s, n);
            s += flag + 1u;
            d += n;
            remaining -= n;
        } else {
            // Repeat run: 0x80 writes the next byte 3 times, 0xFF 130 times.
            uint32_t n = (flag & 0x7Fu) + 3u;
            if (n > remaining) n = remaining;
            std::memset(d, *s++, n);
            d += n;
            remaining -= n;
        }
    }
}

void RLUnCompWram(const void* src, void* dst) { RLUnComp_Impl(src, dst); }
void RLUnCompVram(const void* src, void* dst) { RLUnComp_Impl(src, dst); }

void VBlankIntrWait() { writeIme1(); }
void IntrWait(uint32_t, uint32_t) { writeIme1(); }
void VBlankIntrDelay(uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) writeIme1();
}
// Returns once the flag is set, so the caller runs on.
void SoftReset() { korriReqSoftReset(); }
void Halt() { korriPanic("Halt()", ""); }
void Stop() { korriPanic("Stop()", ""); }
uint32_t BiosCheckSum() { return 0x12345678u; }
void RegisterRamReset(uint32_t) {}
void ObjAffineSet(const void*, void*, uint32_t, uint32_t) {}
void BgAffineSet(const void*, void*, uint32_t) {}
void BitUnPack(const void*, void*, const void*) {}
void LZ77UnCompWram(const void*, void*) {}
void LZ77UnCompVram(const void*, void*) {}
void HuffUnComp(const void*, void*) {}
void Diff8bitUnFilterWram(const void*, void*) {}
void Diff8bitUnFilterVram(const void*, void*) {}
void Diff16bitUnFilter(const void*, void*) {}
