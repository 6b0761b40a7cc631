// The reading check's rules (readable.h says what each refuses), each read
// over a frame taken apart (screen.h) in a file of its own; inspect() runs
// them in turn.
#pragma once

#include <vector>

#include "tests/content/screens/readable/readable.h"
#include "tests/content/screens/readable/screen.h"

namespace readable {

// What the rules found: the faults, and the lines none of them could read
// back (each with its text).
struct Findings {
    std::vector<Fault> faults;
    struct UnreadLine {
        int text;
        Unread unread;
    };
    std::vector<UnreadLine> unread;
};

// Texts whose ink touches another's, sprites that touch a text's ink,
// sprites over sprites (rule_overlaps.cpp).
void overlaps(const Screen& screen, Findings& out);
// Texts written over, cut at their surface's edge, with ink that does not
// show, broken mid-word (rule_ink_shown.cpp).
void inkShown(const Screen& screen, Findings& out);
// Each line read back in its reading order, its Arabic letters joined
// (rule_order.cpp); what it cannot read goes to `unread`.
void orderAndJoins(const Screen& screen, Findings& out);
// Each text's ink and key icons in its panel's well (rule_panels.cpp).
void panels(const Screen& screen, Findings& out);
// Key icons, their signs and the corner label whole on the screen, the
// corner label uncovered (rule_edges.cpp).
void edges(const Screen& screen, Findings& out);
// Each text the screen means to show shows, with its characters
// (rule_meant.cpp).
void meantShown(const Screen& screen, Findings& out);
// A line not read back is a fault unless an allowance names it
// (rule_unread.cpp).
void unreadNamed(const Screen& screen, Findings& out);

}  // namespace readable
