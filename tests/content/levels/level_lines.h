// A level description's word on places its censuses find on purpose: lines
// "<word> <c0> <r0> <c1> <r1> <why>" of its .level file, a rectangle of cells
// and the reason (the screens' "flat", collision and art's "hidden").
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace levellines {

struct CellRect {
    int c0, r0, c1, r1;
    std::string why;
    bool holds(int c, int r) const { return c0 <= c && c <= c1 && r0 <= r && r <= r1; }
};

inline std::vector<CellRect> cellRects(const std::string& levelFile, const std::string& word) {
    std::vector<CellRect> out;
    std::ifstream in(levelFile);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(word + " ", 0) != 0) continue;
        std::istringstream words(line.substr(word.size() + 1));
        CellRect r;
        if (!(words >> r.c0 >> r.r0 >> r.c1 >> r.r1)) continue;
        std::getline(words, r.why);
        r.why.erase(0, r.why.find_first_not_of(' '));
        out.push_back(r);
    }
    return out;
}

}  // namespace levellines
