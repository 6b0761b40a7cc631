/*
 * Keeps handlers in a table and runs one when dispatch finds both enables set. put, del and enable
 * switch two levels, the sender's source bit and the interrupt's bit in IE, while dispatch looks
 * only at IME, IE and the slot. startInterruptManager must come before put, since it empties the
 * table and IE.
 */
#include "korri/irq.h"

#include "abi/velmo_abi.h"
#include "korri/modules.h"
#include "korri/platform.h"

namespace korri::irq {
namespace {

struct Sender {
    int32_t offset;  // register in the block, or -1 when kept privately, or -2 for none
    uint16_t bit;
};

constexpr Sender kSenders[iiCount] = {
    {0x04, 0x0008}, {0x04, 0x0010}, {0x04, 0x0020},                // display interrupts
    {-1, 0x0040},   {-1, 0x0040},   {-1, 0x0040},   {-1, 0x0040},  // timers
    {0x128, 0x4000},                                               // serial
    {-1, 0x4000},   {-1, 0x4000},   {-1, 0x4000},   {-1, 0x4000},  // DMA
    {0x132, 0x4000},                                               // keypad
    {-2, 0},                                                       // game pak
};

struct IrqState {
    Handler vectorTable[iiCount] = {};
    uint16_t privateSources[iiCount] = {};  // source bits of the senders without a register
    bool operator==(const IrqState&) const = default;
};
constinit IrqState state;
constexpr auto& gVectorTable = state.vectorTable;
constexpr auto& gPrivateSources = state.privateSources;

bool valid(int32_t irq) { return irq >= 0 && irq < iiCount; }

// Finds the word holding the source bit; null tells setSource that there is no source to switch,
// as for iiGamePak.
uint16_t* sourceWord(int32_t irq) {
    const Sender& s = kSenders[irq];
    if (s.offset >= 0) return &korriMem()->reg16(static_cast<uint32_t>(s.offset));
    if (s.offset == -1) return &gPrivateSources[irq];
    return nullptr;
}

void setSource(int32_t irq, bool on) {
    if (uint16_t* w = sourceWord(irq)) {
        // Only the sender's own bit changes, because the display interrupts share the word at
        // 0x04: deleting iiHBlank clears 0x0010 and leaves 0x0008 for iiVBlank.
        if (on)
            *w = static_cast<uint16_t>(*w | kSenders[irq].bit);
        else
            *w = static_cast<uint16_t>(*w & ~kSenders[irq].bit);
    }
}

void setIe(int32_t irq, bool on) {
    uint16_t& ie = korriMem()->reg16(hw::reg::IE);
    const auto bit = static_cast<uint16_t>(1u << (irq & 15));
    ie = static_cast<uint16_t>(on ? (ie | bit) : (ie & ~bit));
}

}  // namespace

void put(int32_t irq, Handler handler) {
    if (!valid(irq)) return;
    // For iiVCount this sets 0x0020 in the word at 0x04, and the next step sets bit 2, 0x0004, in
    // IE.
    setSource(irq, true);
    setIe(irq, true);
    gVectorTable[irq] = handler;
}

void del(int32_t irq) {
    if (!valid(irq)) return;
    setSource(irq, false);
    setIe(irq, false);
    gVectorTable[irq] = nullptr;
}

void enable(int32_t irq) {
    if (!valid(irq)) return;
    setSource(irq, true);
    setIe(irq, true);
}

void startInterruptManager() {
    hw::SharedHardwareBlock* mem = korriMem();
    // IME stays 0 until the table and enables are reset, so a dispatch in between returns early.
    mem->reg16(hw::reg::IME) = 0;
    mem->reg32(hw::reg::IE) = 0x3FFF0000u;  // IE = 0, IF = all acknowledged
    state = {};
    mem->reg16(hw::reg::IME) = 1;
}

void moduleInit() { startInterruptManager(); }
WENDLE_MODULE(110, korri_irq, moduleInit)
WENDLE_MODULE_STATE(korri_irq, state)

void dispatch(int32_t irq) {
    if (!valid(irq)) return;
    hw::SharedHardwareBlock* mem = korriMem();
    if ((mem->ioRegisters[hw::reg::IME] & 0xFF) == 0) return;
    if (!(mem->reg16(hw::reg::IE) & (1u << (irq & 15)))) return;
    // An interrupt enabled without put has a null slot and is passed over.
    if (Handler h = gVectorTable[irq]) h();
}

uint16_t privateSourceWord(int32_t irq) { return valid(irq) ? gPrivateSources[irq] : 0; }

}  // namespace korri::irq
