// The world map's location panel: the strip along the bottom of the map that
// names the location under the cursor, shows its planet's altar emblems with
// a badge on each path that has something to do, a hub badge, how many of
// the planet's friends were found, and TRAVEL beside the confirm prompt. The
// navigator shows it, points it at another location as the cursor moves and
// slides it out when the player travels. It pauses nothing.
#pragma once

#include <cstdint>

namespace systems::overlay::navpanel {

enum PanelState : uint8_t {
    psIdle = 0,
    psShow = 1,
    psBuild = 2,
    psLayer = 3,
    psWait = 4,
    psSlidingIn = 5,
    psShown = 6,
    psSlidingOut = 7,
    psGone = 8,
};

inline constexpr int64_t kHiddenScroll = 58;
inline constexpr int64_t kShownScroll = 22;
inline constexpr int kFirstPanelTile = 100;
inline constexpr int kClearTile = 304;

struct State {
    uint8_t panelState = psIdle;
    uint8_t selectedLoc = 0;
    int64_t panelScroll = kHiddenScroll;
    int64_t targetScroll = kHiddenScroll;
    int nextTile = kClearTile;
    bool navPanelAnimatingOut = false;
    // What the last build showed: the strip, the emblems (graphic per slot,
    // 0 none), badges, the hub badge's x (-1 none), the friend counter text.
    uint8_t variant = 0;
    uint16_t emblemGraphics[3] = {};
    bool badges[3] = {};
    int32_t hubBadgeX = -1;
    char counter[16] = {};
    bool operator==(const State&) const = default;
};
extern State state;

inline constexpr auto& selectedLoc = state.selectedLoc;
inline constexpr auto& navPanelAnimatingOut = state.navPanelAnimatingOut;

// The overlay system's calls.
void show(uint8_t location);
void open();
void close();
void update();
void draw();

// Points the panel at another location; when it is up (not idle) it is
// rebuilt at once and settles again without sliding.
void setLoc(uint8_t location, uint8_t unused = 0);

// The strip shown for a planet: 2 x its altar paths + 1 when friends live there.
uint8_t variantOf(int planet);
// found / total of the planet's friend counter (total 0: no counter).
struct FriendCount {
    int found, total;
};
FriendCount friendCount(int planet);

void moduleInit();

}  // namespace systems::overlay::navpanel
