// The rule of lines not read back: a line the check could not read (its
// order and joins unknown) is a fault, unless the screen names it: an
// allowance of kind unread names its element (its texts, by their ink) in
// the frame's language, with why it may stay unread; a line whose ink the
// screen lets go unshown (inkHidden) is named by that allowance.
#include <string>

#include "tests/content/screens/readable/rules.h"

namespace readable {

void unreadNamed(const Screen& screen, Findings& out) {
    for (Findings::UnreadLine& u : out.unread) {
        if (u.unread.named.empty())
            if (const Allowance* a = screen.letsText(
                    u.text, Allowance::unread, "line " + std::to_string(u.unread.line + 1) + " of " + u.unread.text + " unread"))
                u.unread.named = a->reason;
        if (!u.unread.named.empty()) continue;
        out.faults.push_back({"line " + std::to_string(u.unread.line + 1) + " of " + u.unread.text +
                                  " is not read back: " + u.unread.reason,
                              {screen.textBox[u.text]}});
    }
}

}  // namespace readable
