// A stand-in for an app not built yet: a plain window on the window layer
// (background 0) with the app's full name, sliding in and out as apps do.
// Each kind gets its own procedures (the app table's rows take none).
#pragma once

#include <cstdint>

namespace scenes::pda::app_stub {

void show(uint8_t kind, uint8_t style);
void hide(uint8_t style);
void close();
void update();
void draw();

// Where the window stands now (pixels), for tests.
struct WindowPos {
    int32_t x, y;
};
WindowPos windowPos();
bool isOpen();

template <uint8_t Kind>
void showKind(uint8_t style) {
    show(Kind, style);
}

void moduleInit();

}  // namespace scenes::pda::app_stub
