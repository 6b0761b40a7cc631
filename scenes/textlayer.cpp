/*
 * Prepares a text context over a block of tiles, fills in the map entries that show it, and writes
 * centred lines into it. init has to run on a context before writeCentred uses it, and map needs
 * the same row count as init or the columns come out scrambled. Both functions that switch the
 * global text context put the caller's back.
 */
#include "scenes/textlayer.h"

#include <cstring>

#include "drune/tte_rtl.h"
#include "korri/kit/pal_manager.h"
#include "korri/tte/chr4c.h"
#include "korri/tte/writer.h"

namespace scenes::textlayer {

void init(TTC& ctx, uint8_t* tiles, int columns, int rows, const TFont* font) {
    TTC* previous = tte_get_context();
    tte_set_context(&ctx);
    ctx.dst = TSurface{};
    srf_init(&ctx.dst, SRF_CHR4C, tiles, static_cast<unsigned>(columns * 8), static_cast<unsigned>(rows * 8), 4,
             korri::kit::pal_manager::colorBuf);
    tte_init_base(font, chr4c_drawg_b4cts, chr4c_erase);
    tte_set_ink(1);
    tte_set_shadow(2);
    tte_set_context(previous);
}

void map(uint16_t* screenBlock, int first, int columns, int rows, int bank) {
    // With first 1, 4 rows and bank 15, column 2, row 3 gets tile 12 as entry 0xF00C. Tile numbers
    // have to stay below 1024 to keep out of the flip bits.
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r)
            screenBlock[r * 32 + c] = static_cast<uint16_t>((first + c * rows + r) | bank << 12);
}

int writeCentred(TTC& ctx, const char* text, int centreX, int y, bool rtl, char* line, int capacity) {
    TTC* previous = tte_get_context();
    tte_set_context(&ctx);
    const char* at = text;
    // A null or empty text writes nothing and returns y unchanged. A line feed at the very end
    // adds no further line.
    while (at && *at) {
        const char* end = std::strchr(at, '\n');
        const int length = end ? static_cast<int>(end - at) : static_cast<int>(std::strlen(at));
        // One byte is held back for the terminator, so capacity must be at least 1. A longer line
        // is cut, and the next one still starts after its line feed.
        const int kept = length < capacity - 1 ? length : capacity - 1;
        std::memcpy(line, at, static_cast<size_t>(kept));
        line[kept] = '\0';
        const POINT16 size = tte_get_text_size(line);
        if (rtl) {
            tte_set_pos(centreX + size.x / 2, y);
            tte_write_rtl(line);
        } else {
            tte_set_pos(centreX - size.x / 2, y);
            tte_write(line);
        }
        y += size.y + ctx.lineSpacing;
        at = end ? end + 1 : nullptr;
    }
    tte_set_context(previous);
    return y;
}

}  // namespace scenes::textlayer
