// A watcher of what the text engine puts on its surfaces, for tools and
// tests that need to know which pixels a text inked and where its lines
// broke. The game has none: every write and every glyph tests the pointer
// once and goes on.
#pragma once

#include <cstdint>

struct TTC;

struct TteObserver {
    // A writer (tte_write, tte_write_rtl) begins and ends a text in the context.
    void (*begin)(const TTC* tc);
    void (*end)(const TTC* tc);
    // The glyph of character `code` is about to be drawn at the context's
    // cursor; `wrapped`: the margin broke the line just before it.
    void (*glyph)(const TTC* tc, unsigned code, bool wrapped);
    // The glyph being drawn sets the 4-bit pixel at (x, y) on the surface
    // (the low half of the byte when x is even, the high half when odd) to
    // `colour`; `shadow`: the pixel is the glyph's shadow, not its ink.
    // Called before the write, so the byte still holds what lay under it.
    void (*ink)(const uint8_t* byte, int x, int y, unsigned colour, bool shadow);
    // A right-to-left text was copied turned, its characters in the reverse
    // order, for a writer that only goes left to right (drune/tte_rtl.h);
    // `numbersKept`: each number's digits turned back into reading order.
    void (*turned)(const char* copy, bool numbersKept);
    // The writer was handed character `code`, which the context's font has
    // no glyph for: nothing is drawn and the cursor stays.
    void (*lacking)(const TTC* tc, unsigned code);
};

// Null unless a tool or test watches.
extern const TteObserver* tte_observer;

inline void tte_observe_glyph(const TTC* tc, unsigned code, bool wrapped) {
    if (tte_observer && tte_observer->glyph) tte_observer->glyph(tc, code, wrapped);
}

inline void tte_observe_lacking(const TTC* tc, unsigned code) {
    if (tte_observer && tte_observer->lacking) tte_observer->lacking(tc, code);
}

inline void tte_observe_turned(const char* copy, bool numbersKept) {
    if (tte_observer && tte_observer->turned) tte_observer->turned(copy, numbersKept);
}
