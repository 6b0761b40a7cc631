// The interrupt table: one handler per interrupt, dispatched only when the
// master enable (IME) and the interrupt's enable bit (IE) allow it.
#pragma once

#include <cstdint>

namespace korri::irq {

enum IrqIndex : int32_t {
    iiVBlank = 0,
    iiHBlank = 1,
    iiVCount = 2,
    iiTimer0 = 3,
    iiTimer1,
    iiTimer2,
    iiTimer3,
    iiSerial = 7,
    iiDma0 = 8,
    iiDma1,
    iiDma2,
    iiDma3,
    iiKeypad = 12,
    iiGamePak = 13,
    iiCount = 14
};

using Handler = void (*)();

void put(int32_t irq, Handler handler);  // source bit, IE bit and slot
void del(int32_t irq);                   // clears them
void enable(int32_t irq);                // source bit and IE bit, slot untouched
void startInterruptManager();
void moduleInit();
// korriAppHandleIrq's body.
void dispatch(int32_t irq);
// The source enable word of interrupts that have no register in the block
// (timers and DMA); kept here so put/del stay symmetric.
uint16_t privateSourceWord(int32_t irq);

}  // namespace korri::irq
