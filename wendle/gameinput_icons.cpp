/*
 * Turns gamepad buttons and keyboard keycodes into icon frame numbers, and picks the graphic those
 * frames come from for a pad's icon set. Two tables list the button or keycode of each frame, and
 * their inverses, built at compile time, answer the lookups. The chosen set is kept per controller
 * uid in gamepadInfos, which the bindings file also fills and saves. updateIconset adds the entry
 * for a new pad and sets its nintendoLayout, which the button lookup reads, so it has to run after
 * a pad or its set changes.
 */
#include "gameinput_icons.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "korri/platform.h"

namespace gameinput {

using korri::input::Keycode;

// gfxIconSet0..7 (korri/graphics/gfxnames.h); numbers here so that the key
// bindings reader builds without the generated headers (its fuzz target).
const uint16_t iconsetGraphics[kIconsetCount] = {1043, 1041, 1039, 1037, 1044, 1042, 1040, 1038};

// ctUnknown, ctOther, ctXbox360, ctXboxOne, ctPs3, ctPs4, ctPs5, ctSwitchPro,
// ctJoyConLeft, ctJoyConRight, ctJoyConPair
const uint8_t defaultIconsetIndexes[11] = {2, 2, 0, 0, 3, 3, 3, 1, 5, 5, 1};

extern constexpr hw::GamepadButton btnIconIndexToButton[24] = {
    hw::btnA,              hw::btnB,               hw::btnX,              hw::btnY,
    hw::btnLeftShoulder,   hw::btnRightShoulder,   hw::btnLeftTrigger,    hw::btnRightTrigger,
    hw::btnLeftStick,      hw::btnRightStick,      hw::btnBack,           hw::btnStart,
    hw::btnLeftStickLeft,  hw::btnLeftStickRight,  hw::btnLeftStickUp,    hw::btnLeftStickDown,
    hw::btnRightStickLeft, hw::btnRightStickRight, hw::btnRightStickUp,   hw::btnRightStickDown,
    hw::btnLeft,           hw::btnRight,           hw::btnUp,             hw::btnDown,
};

namespace {
constexpr Keycode scan(int n) { return korri::input::kScancodeBit | n; }
}  // namespace

// The position is the frame number: 27 is frame 0, 'a' is 5 and '0' is 31. An entry inserted
// midway shifts every later frame.
extern constexpr Keycode kbdIconIndexToKeycode[98] = {
    27, 13, 8, 9, 32,
    // kA .. kZ
    'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p', 'q', 'r', 's', 't', 'u', 'v',
    'w', 'x', 'y', 'z',
    // k0 .. k9
    '0', '1', '2', '3', '4', '5', '6', '7', '8', '9',
    // kUp, kDown, kLeft, kRight
    scan(82), scan(81), scan(80), scan(79),
    // kLCtrl, kRCtrl, kLShift, kRShift, kLAlt, kRAlt
    scan(224), scan(228), scan(225), scan(229), scan(226), scan(230),
    // kF1 .. kF12
    scan(58), scan(59), scan(60), scan(61), scan(62), scan(63), scan(64), scan(65), scan(66), scan(67), scan(68),
    scan(69),
    // kKp0, kKp1 .. kKp9
    scan(98), scan(89), scan(90), scan(91), scan(92), scan(93), scan(94), scan(95), scan(96), scan(97),
    // kKpDivide, kKpMultiply, kKpMinus, kKpPlus, kKpEnter, kKpPeriod
    scan(84), scan(85), scan(86), scan(87), scan(88), scan(99),
    // kBackquote kMinus kEquals kLeftBracket kRightBracket kSemicolon kQuote
    // kBackslash kComma kPeriod kSlash
    '`', '-', '=', '[', ']', ';', '\'', '\\', ',', '.', '/',
    // kPageup, kPagedown, kHome, kEnd, kInsert, kDelete
    scan(75), scan(78), scan(74), scan(77), scan(73), 127,
    // kHash, kUnderscore
    '#', '_',
};

namespace {
constexpr auto kButtonToIcon = [] {
    std::array<int8_t, hw::btnCount> frames{};
    // Zero is a real frame, so buttons without an icon need -1 instead.
    frames.fill(-1);
    for (int i = 0; i < 24; ++i) frames[btnIconIndexToButton[i]] = static_cast<int8_t>(i);
    return frames;
}();

constexpr bool byKeycode(const KeycodeIcon& a, const KeycodeIcon& b) { return a.keycode < b.keycode; }

// Sorted by keycode for the binary search in findKeyboardIconFrame; each row carries its frame
// because sorting loses the position.
constexpr auto kKeyToIcon = [] {
    std::array<KeycodeIcon, 98> rows{};
    for (int i = 0; i < 98; ++i) rows[static_cast<size_t>(i)] = {kbdIconIndexToKeycode[i], static_cast<uint8_t>(i)};
    std::sort(rows.begin(), rows.end(), byKeycode);
    return rows;
}();
static_assert(std::adjacent_find(kKeyToIcon.begin(), kKeyToIcon.end(), [](const KeycodeIcon& a, const KeycodeIcon& b) {
                  return a.keycode == b.keycode;
              }) == kKeyToIcon.end(), "each key has one icon");
}  // namespace

extern constexpr std::array<int8_t, hw::btnCount> buttonToBtnIconIndex = kButtonToIcon;
extern constexpr std::array<KeycodeIcon, 98> keycodeToKbdIconIndex = kKeyToIcon;

std::vector<std::pair<std::string, uint8_t>> gamepadInfos;

namespace {

// Empty when there is no pad or no uid, so all such pads share one entry, which
// gameInputConfigText leaves out of the file.
std::string padUid(const hw::Gamepad* g) {
    if (!g || !g->uid.payload) return {};
    return std::string(g->uid.payload->data, static_cast<size_t>(g->uid.length));
}

hw::Gamepad* pad(int p) { return korriMem()->services.getGamepad(p); }

void logNoInfo(int player, const std::string& uid) {
    korri::log("Player " + std::to_string(player) + " gamepad (" + uid + ") has no associated info.");
}

}  // namespace

// The pointer goes into the vector and is good only until gamepadInfos next grows.
uint8_t* findGamepadInfo(std::string_view uid) {
    for (auto& [u, set] : gamepadInfos)
        if (u == uid) return &set;
    return nullptr;
}

uint8_t getDefaultIconset(uint8_t controllerType) {
    return controllerType < 11 ? defaultIconsetIndexes[controllerType] : 2;
}

// Clearing bit 2 folds 5 onto 1, so exactly sets 1 and 5 match.
bool isNintendoIconset(uint8_t iconset) { return (iconset & ~4) == 1; }

uint8_t getIconset(int player) {
    const std::string uid = padUid(pad(player));
    if (const uint8_t* set = findGamepadInfo(uid)) return *set;
    logNoInfo(player, uid);
    return 0;
}

// Changes the stored set only; the pad's nintendoLayout follows at the next updateIconset.
void setIconset(uint8_t iconset, int player) {
    const std::string uid = padUid(pad(player));
    if (uint8_t* set = findGamepadInfo(uid)) {
        *set = iconset;
        return;
    }
    logNoInfo(player, uid);
}

// An out-of-range set selects the controller type's default: 255 with type 7 gives set 1, graphic
// 1041.
uint16_t getIconsetGraphic(uint8_t iconset, int player) {
    if (iconset >= kIconsetCount) {
        const hw::Gamepad* g = pad(player);
        iconset = g ? getDefaultIconset(g->controllerType) : 2;
    }
    return iconsetGraphics[iconset];
}

void updateIconset(int player) {
    hw::Gamepad* g = pad(player);
    const std::string uid = padUid(g);
    uint8_t* set = findGamepadInfo(uid);
    if (!set) {
        gamepadInfos.emplace_back(uid, g ? getDefaultIconset(g->controllerType) : 2);
        // Taken after the append, which may have moved the entries.
        set = &gamepadInfos.back().second;
    }
    // Done for known pads too, so a set read from the file also takes effect.
    if (g) g->nintendoLayout = isNintendoIconset(*set) ? 1 : 0;
}

// The btnUi values depend on the layout: btnUiA gives frame 1 (btnB) with nintendoLayout and frame
// 0 (btnA) otherwise or without a pad. Returns -1 for a button with no icon.
int findButtonIconFrame(hw::GamepadButton b, int player) {
    const hw::Gamepad* g = pad(player);
    const bool nintendo = g && g->nintendoLayout;
    switch (b) {
        case hw::btnUiA: b = nintendo ? hw::btnB : hw::btnA; break;
        case hw::btnUiB: b = nintendo ? hw::btnA : hw::btnB; break;
        case hw::btnUiX: b = nintendo ? hw::btnY : hw::btnX; break;
        case hw::btnUiY: b = nintendo ? hw::btnX : hw::btnY; break;
        default: break;
    }
    return b < hw::btnCount ? buttonToBtnIconIndex[b] : -1;
}

// A missing icon becomes frame 0, the same as btnA; findButtonIconFrame tells the two apart.
int getButtonIconFrame(hw::GamepadButton b, int player) { return std::max(findButtonIconFrame(b, player), 0); }

int getButtonIconFrame(GameKey g, int player) { return getButtonIconFrame(getButton(g, player), player); }

int findKeyboardIconFrame(Keycode k) {
    auto it = std::lower_bound(keycodeToKbdIconIndex.begin(), keycodeToKbdIconIndex.end(), KeycodeIcon{k, 0}, byKeycode);
    // lower_bound stops at the next larger keycode when k is absent, hence the equality test. An
    // unbound key, 0, gives -1.
    return it != keycodeToKbdIconIndex.end() && it->keycode == k ? it->frame : -1;
}

int getKeyboardIconFrame(Keycode k) { return std::max(findKeyboardIconFrame(k), 0); }

// Shows player 0's binding only.
int getKeyboardIconFrame(GameKey g) { return getKeyboardIconFrame(getKeycode(g, 0)); }

}  // namespace gameinput
