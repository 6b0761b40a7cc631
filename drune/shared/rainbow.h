// Rainbow text: each character written on its own, the ink (and the shadow one
// index above it) stepping 2, 4, ... 12 and round again at every character
// that is not a space. Right to left a number is written whole, in one
// colour, so that its digits read in order.
#pragma once

#include <algorithm>
#include <cstring>

#include "drune/shared/utf8.h"
#include "drune/tte_rtl.h"
#include "korri/tte/context.h"

namespace drune::shared::rainbow {

template <class WriteOne>
void write(const char* text, WriteOne&& writeOne, bool rightToLeft = false) {
    if (!text) return;
    int ink = 2;
    bool first = true;
    char one[32];
    for (const char* p = text; *p;) {
        int size = utf8::charSize(p);
        if (rightToLeft) size = std::min<int>(tte_rtl::pieceLength(p), static_cast<int>(sizeof one) - 1);
        if (*p != ' ') {
            if (!first) ink = ink >= 12 ? 2 : ink + 2;
            first = false;
        }
        tte_set_ink(static_cast<unsigned>(ink));
        tte_set_shadow(static_cast<unsigned>(ink + 1));
        std::memcpy(one, p, static_cast<size_t>(size));
        one[size] = '\0';
        writeOne(one);
        p += size;
    }
}

}  // namespace drune::shared::rainbow
