// Temporary: films still to draw.
#include "common.h"
#include "films.h"

namespace footage {
namespace {
// Every frame is one flat colour with a square in colour 0. The caller must give at least 2
// colours, because the fill divides by colours - 1.
film::Film stub(const char* name, int colours, std::vector<int> h) {
    film::Palette pal(colours);
    pal.ramp({{0, 0, 0}, {255, 255, 255}}, colours);
    film::Film f = makeFilm(name, pal);
    for (size_t i = 0; i < h.size(); ++i) {
        Picture p;
        // Cycles through colours 1 to colours - 1, leaving 0 to the square: with 29 colours, frame
        // 27 is filled with 28 and frame 28 with 1 again.
        p.fill(static_cast<uint8_t>(1 + i % (colours - 1)));
        // The square moves 3 pixels a frame and is back at the left edge on frame 100.
        p.rect(static_cast<int>(i * 3 % 300), 40, 20, 20, 0);
        f.add(p, h[i]);
    }
    return f;
}
}  // namespace
// 48 frames with hold 2, then 64 with hold 1: 112 in all.
film::Film drillAppears() { return stub("fmvAppear", 221, holds({{48, 2}, {64, 1}})); }
film::Film seeDrill() { return stub("fmvSeeDrill", 60, holds({{4, 18}, {6, 9}, {6, 12}, {2, 36}})); }
film::Film jailbreak() { return stub("fmvJailbreak", 87, holds({{3, 12}})); }
film::Film spaceDogfight() { return stub("fmvSpaceDogfight", 171, holds({{38, 2}})); }
film::Film introMechanic() { return stub("fmvIntroMechanic", 53, holds({{4, 12}, {24, 6}})); }
film::Film ensis() { return stub("fmvEnsis", 94, holds({{24, 3}, {1, 38}})); }
film::Film bearsFull() { return stub("fmvBearsFull", 102, holds({{110, 3}, {1, 161}})); }
film::Film mamacudaExit() { return stub("fmvMamacudaExit", 41, holds({{79, 3}, {1, 6}})); }
film::Film xeno() { return stub("fmvXeno", 29, holds({{24, 9}, {1, 23}})); }
film::Film bearshipAppear() { return stub("fmvBearshipAppear", 141, holds({{45, 2}})); }
}  // namespace footage
