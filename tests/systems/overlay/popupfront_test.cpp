// The popup's sprites in front of the scene's (popupfront.h): a table of
// sprite tables, each with the popup's entries somewhere among the frame's,
// put in order by the rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "korri/kit/oam.h"
#include "systems/overlay/popupfront.h"

namespace {

namespace front = systems::overlay::popupfront;

constexpr uint32_t kPriority1 = 1u << 11, kPriority3 = 3u << 11;

// An entry named by its first tile (attribute 2's low bits) with a priority;
// its fill word holds the matrix part that sits at its index.
OBJ_ATTR entry(uint32_t tile, uint32_t priority, int32_t fill) { return {0x10000u * tile, 0x20000u * tile, tile | priority, fill}; }

std::string describe(const std::vector<OBJ_ATTR>& table, int from) {
    std::string out;
    for (size_t i = static_cast<size_t>(from); i < table.size(); ++i)
        out += std::to_string(table[i].attr2 & 0x7FF) + ":" + std::to_string((table[i].attr2 >> 11) & 3) + ":" +
               std::to_string(table[i].fill) + " ";
    return out;
}

TEST(PopupFront, ThePopupsEntriesComeFirstAndTheOthersGoBehindItsLayer) {
    struct Case {
        const char* what;
        int used, ownFirst, ownEnd;
        const char* after;  // tile:priority:fill from entry `used` on
    };
    // Entries 2 to 7 of an 8-entry table are this frame's: tiles 12 (priority
    // 0), 13 (1), 14 (0), 15 (3), 16 (0), 17 (0); fills 2 to 7.
    const Case cases[] = {
        {"the popup drawn in the middle", 2, 4, 6, "14:0:2 15:3:3 12:1:4 13:1:5 16:1:6 17:1:7 "},
        {"the popup drawn last (lowest entries)", 2, 2, 4, "12:0:2 13:1:3 14:1:4 15:3:5 16:1:6 17:1:7 "},
        {"the popup drawn first (highest entries)", 2, 6, 8, "16:0:2 17:0:3 12:1:4 13:1:5 14:1:6 15:3:7 "},
        {"the popup's range past the frame's is cut to it", 2, 0, 3, "12:0:2 13:1:3 14:1:4 15:3:5 16:1:6 17:1:7 "},
        {"no popup: nothing changes", 2, 0, 0, "12:0:2 13:1:3 14:0:4 15:3:5 16:0:6 17:0:7 "},
    };
    for (const Case& c : cases) {
        std::vector<OBJ_ATTR> table = {entry(10, 0, 0), entry(11, 0, 1),          entry(12, 0, 2),
                                       entry(13, kPriority1, 3), entry(14, 0, 4), entry(15, kPriority3, 5),
                                       entry(16, 0, 6), entry(17, 0, 7)};
        front::bringForward(table.data(), c.used, 8, c.ownFirst, c.ownEnd);
        EXPECT_EQ(describe(table, c.used), c.after) << c.what;
        EXPECT_EQ(describe(table, 0).substr(0, 14), "10:0:0 11:0:1 ") << c.what << ": entries before the frame's";
        for (const OBJ_ATTR& e : table)  // each entry's position words moved with it
            EXPECT_EQ(e.attr1, 2 * e.attr0) << c.what;
    }
}

}  // namespace
