/*
 * Turns keyboard and gamepad state into game keys for two players, one bit per game key, and
 * answers the menus' questions about them. Once a frame updateGameInput reads each player's
 * bindings into keysNow, looks for pads that went away, then works out the menu repeats; the
 * menukey queries read what it left, and the framework's own key state for player 0. A binding has
 * a key, a primary button and a fallback. Fallbacks and the radial keys' buttons are derived from
 * the primaries, at compile time for the defaults and through calculateFallbacks at run time.
 */
#include "gameinput.h"

#include <cstdio>

#include "drune/systems/rumbler_players.h"
#include "gameinput_file.h"
#include "gameinput_icons.h"
#include "korri/modules.h"
#include "korri/platform.h"

namespace gameinput {

using korri::input::Keycode;

namespace {

// Indexed by GameKey value in toString, so the order here must follow the enum.
constexpr std::string_view kGameKeyNames[gkCount] = {
    "gkUp",
    "gkDown",
    "gkLeft",
    "gkRight",
    "gkJump",
    "gkShoot",
    "gkLook",
    "gkCharge",
    "gkPause",
    "gkWeaponSwitch",
    "gkAbort",
    "gkBark",
    "gkConfirm",
    "gkCancel",
    "gkBurgerLeftHandMoveLeft",
    "gkBurgerLeftHandMoveRight",
    "gkBurgerRightHandMoveLeft",
    "gkBurgerRightHandMoveRight",
    "gkRadialObsidian",
    "gkRadialTeleport",
    "gkRadialShrink",
    "gkRadialDrill",
};

constexpr Keycode key(char c) { return static_cast<Keycode>(c); }
// Keys without a character, such as the arrows, are a scancode number marked with kScancodeBit:
// scan(82) is 82 with that bit set.
constexpr Keycode scan(int n) { return korri::input::kScancodeBit | n; }
constexpr Keycode kUp = scan(82), kDown = scan(81), kLeft = scan(80), kRight = scan(79);

// n must be below 32. Game keys and gamepad buttons both pass through here, so the values of
// either enum have to fit a 32-bit word.
constexpr uint32_t bit(uint32_t n) { return 1u << n; }

hw::Gamepad* pad(int p) { return korriMem()->services.getGamepad(p); }

}  // namespace

// Each binding is keyboard key, primary button, fallback button. Fallbacks are left at btnNone and
// the radial buttons are provisional: withFallbacks works both out for startControls.
constexpr PlayerControls defaultControls[kPlayers] = {
    {{
         {kUp, hw::btnLeftStickUp, hw::btnNone},
         {kDown, hw::btnLeftStickDown, hw::btnNone},
         {kLeft, hw::btnLeftStickLeft, hw::btnNone},
         {kRight, hw::btnLeftStickRight, hw::btnNone},
         {key('z'), hw::btnB, hw::btnNone},
         {key('x'), hw::btnA, hw::btnNone},
         {key('a'), hw::btnLeftShoulder, hw::btnNone},
         {key('s'), hw::btnRightShoulder, hw::btnNone},
         {key('\r'), hw::btnStart, hw::btnNone},
         {key('\b'), hw::btnBack, hw::btnNone},
         {key('\x1B'), hw::btnBack, hw::btnNone},
         {key('b'), hw::btnY, hw::btnNone},
         {key('z'), hw::btnUiA, hw::btnNone},
         {key('x'), hw::btnUiB, hw::btnNone},
         {key('z'), hw::btnLeftStickLeft, hw::btnNone},
         {key('x'), hw::btnLeftStickRight, hw::btnNone},
         {kLeft, hw::btnRightStickLeft, hw::btnNone},
         {kRight, hw::btnRightStickRight, hw::btnNone},
         {key('1'), hw::btnRightStickUp, hw::btnNone},
         {key('2'), hw::btnRightStickLeft, hw::btnNone},
         {key('3'), hw::btnRightStickDown, hw::btnNone},
         {key('4'), hw::btnRightStickRight, hw::btnNone},
     },
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {{
         {key('i'), hw::btnUp, hw::btnNone},
         {key('k'), hw::btnDown, hw::btnNone},
         {key('j'), hw::btnLeft, hw::btnNone},
         {key('l'), hw::btnRight, hw::btnNone},
         {key('f'), hw::btnB, hw::btnNone},
         {key('g'), hw::btnA, hw::btnNone},
         {key('r'), hw::btnLeftShoulder, hw::btnNone},
         {key('t'), hw::btnRightShoulder, hw::btnNone},
         {key('#'), hw::btnStart, hw::btnNone},
         {key(']'), hw::btnBack, hw::btnNone},
         {key('\x1B'), hw::btnBack, hw::btnNone},
         {key('h'), hw::btnY, hw::btnNone},
         {key('f'), hw::btnUiA, hw::btnNone},
         {key('g'), hw::btnUiB, hw::btnNone},
         {0, hw::btnNone, hw::btnNone},
         {0, hw::btnNone, hw::btnNone},
         {0, hw::btnNone, hw::btnNone},
         {0, hw::btnNone, hw::btnNone},
         {0, hw::btnNone, hw::btnNone},
         {0, hw::btnNone, hw::btnNone},
         {0, hw::btnNone, hw::btnNone},
         {0, hw::btnNone, hw::btnNone},
     },
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

// The game key for each KeyIndex 0..9, in the bit order of the framework's key words. The menu
// queries index it unchecked, so a KeyIndex past 9 must not reach them.
const GameKey GkMap[10] = {gkConfirm, gkCancel, gkWeaponSwitch, gkPause, gkRight,
                           gkLeft,    gkUp,     gkDown,         gkLook,  gkCharge};

namespace {

// Buttons bound as primaries to the movement, action and burger keys.
constexpr uint32_t mappedButtons(const PlayerControls& pc) {
    uint32_t mapped = 0;
    // The radial keys lie past the end of this range. Their buttons are picked from what this mask
    // leaves free, so counting them would make a second run see its own earlier choice as taken.
    for (uint32_t g = gkUp; g <= gkBurgerRightHandMoveRight; ++g) mapped |= bit(pc.bindings[g].button);
    return mapped;
}

// One movement key on each stick is enough to be ambiguous, and then the left stick counts: 3 keys
// right and 1 left gives onRight() false.
struct StickUse {
    int left = 0;   // movement keys on the left stick
    int right = 0;  // and on the right stick
    constexpr bool ambiguous() const { return left > 0 && right > 0; }
    constexpr bool onRight() const { return !ambiguous() && right > 0; }
};

constexpr StickUse movementSticks(const PlayerControls& pc) {
    StickUse use;
    for (uint32_t g = gkUp; g <= gkRight; ++g) {
        const hw::GamepadButton b = pc.bindings[g].button;
        // The range tests need the four directions of a stick to be adjacent in GamepadButton,
        // with up first and right last.
        if (b >= hw::btnLeftStickUp && b <= hw::btnLeftStickRight) ++use.left;
        if (b >= hw::btnRightStickUp && b <= hw::btnRightStickRight) ++use.right;
    }
    return use;
}

// The fallback buttons and the radial keys' buttons, given the buttons the
// player maps and the stick the movement is on.
constexpr void fillFallbacks(PlayerControls& pc, uint32_t mapped, bool rs) {
    struct Rule {
        GameKey key;
        hw::GamepadButton primary;
        hw::GamepadButton ifPrimary;  // candidate when the primary is `primary`
        hw::GamepadButton otherwise;
    };
    using namespace hw;
    // The first four rules offer the d-pad to a player who moves with a stick, and a stick to one
    // who moves with the d-pad; the others pair shoulders with triggers and give the burger hands
    // a second control.
    const Rule rules[] = {
        {gkUp, btnUp, rs ? btnRightStickUp : btnLeftStickUp, btnUp},
        {gkDown, btnDown, rs ? btnRightStickDown : btnLeftStickDown, btnDown},
        {gkLeft, btnLeft, rs ? btnRightStickLeft : btnLeftStickLeft, btnLeft},
        {gkRight, btnRight, rs ? btnRightStickRight : btnLeftStickRight, btnRight},
        {gkLook, btnLeftTrigger, btnLeftShoulder, btnLeftTrigger},
        {gkCharge, btnRightTrigger, btnRightShoulder, btnRightTrigger},
        {gkBurgerLeftHandMoveLeft, btnLeft, btnLeftStickLeft, btnLeft},
        {gkBurgerLeftHandMoveRight, btnRight, btnLeftStickRight, btnRight},
        {gkBurgerRightHandMoveLeft, btnA, btnRightStickLeft, btnA},
        {gkBurgerRightHandMoveRight, btnB, btnRightStickRight, btnB},
    };
    // Keys without a rule, such as gkJump, keep btnNone from here. The fallbacks of the radial
    // keys are not touched.
    for (uint32_t g = gkUp; g <= gkCancel; ++g) pc.bindings[g].fallback = btnNone;
    for (uint32_t g = gkBurgerLeftHandMoveLeft; g <= gkBurgerRightHandMoveRight; ++g) pc.bindings[g].fallback = btnNone;
    for (const Rule& r : rules) {
        GameKeyBinding& b = pc.bindings[r.key];
        // Player 0 has gkUp on btnLeftStickUp, which is not btnUp, so the candidate is btnUp.
        // Player 1 has it on btnUp already and gets btnLeftStickUp.
        const GamepadButton candidate = b.button == r.primary ? r.ifPrimary : r.otherwise;
        // A candidate that is some key's primary is dropped, or one button would work both keys:
        // player 0's gkBurgerRightHandMoveLeft would get btnA, but gkShoot has it, so it gets
        // none. The mask holds primaries only, so two keys can share a fallback, as gkLeft and
        // gkBurgerLeftHandMoveLeft share btnLeft.
        b.fallback = (mapped & bit(candidate)) ? btnNone : candidate;
    }

    struct Radial {
        GameKey key;
        GamepadButton first;
        GamepadButton second;
    };
    constexpr Radial radials[] = {
        {gkRadialObsidian, btnRightStickUp, btnLeftStickUp},
        {gkRadialTeleport, btnRightStickLeft, btnLeftStickLeft},
        {gkRadialShrink, btnRightStickDown, btnLeftStickDown},
        {gkRadialDrill, btnRightStickRight, btnLeftStickRight},
    };
    for (const Radial& r : radials) {
        // This replaces the primary button, whatever it was. The right stick is preferred, then
        // the left: player 1 maps no stick direction, so all four radial keys land on the right
        // stick.
        GamepadButton& b = pc.bindings[r.key].button;
        if (!(mapped & bit(r.first)))
            b = r.first;
        else if (!(mapped & bit(r.second)))
            b = r.second;
        else
            b = btnNone;
    }
}

constexpr PlayerControls withFallbacks(PlayerControls pc) {
    // Asks movementSticks directly because isMovementOnRightStick may log and so cannot run at
    // compile time.
    fillFallbacks(pc, mappedButtons(pc), movementSticks(pc).onRight());
    return pc;
}

}  // namespace

constexpr PlayerControls startControls[kPlayers] = {withFallbacks(defaultControls[0]), withFallbacks(defaultControls[1])};
// As moduleInit leaves it: calculateFallbacks of player 1 ran last.
constexpr uint32_t startMappedButtons = mappedButtons(defaultControls[1]);

// constinit makes the starting value a constant, so the state is valid before any dynamic
// initialisation runs.
constinit GameInputState state;

// A value outside the enum gives an empty view instead of reading past the table.
std::string_view toString(GameKey g) { return g < gkCount ? kGameKeyNames[g] : std::string_view{}; }

void moduleInit() {
    state = {};
    gamepadInfos.clear();
    initFilePath();
}
WENDLE_MODULE(520, gameinput, moduleInit)
WENDLE_MODULE_STATE(gameinput, state)

bool isMovementOnRightStick(const PlayerControls& pc) {
    const StickUse use = movementSticks(pc);
    if (use.ambiguous()) korri::logf("Warning: ambiguous stick layout (%d left, %d right)", use.left, use.right);
    return use.onRight();
}

bool isMovementOnRightStick(int player) { return isMovementOnRightStick(controls[player & 1]); }

// Has to run again after a primary button changes, since the fallbacks and radial buttons depend
// on all of them. explicitMappedButtons is shared, so it describes whichever player was calculated
// last.
void calculateFallbacks(PlayerControls& pc) {
    const uint32_t mapped = mappedButtons(pc);
    explicitMappedButtons = mapped;
    fillFallbacks(pc, mapped, isMovementOnRightStick(pc));
}

// The mask and the remainder keep both indexes in range: player 2 reads player 0's bindings, and
// gkCount reads key 0.
Keycode getKeycode(GameKey g, int player) { return controls[player & 1].bindings[g % gkCount].keycode; }
hw::GamepadButton getButton(GameKey g, int player) { return controls[player & 1].bindings[g % gkCount].button; }

// Looks at the keyboard alone, not the pad, and compares the host's states directly, so it does
// not depend on updateGameInput having run. Without the host's key services the answer is no.
bool boundKeyWentDown(GameKey g, int player) {
    const hw::HostServiceTable& s = korriMem()->services;
    if (!s.keyIsDown || !s.keyWasDown) return false;
    const Keycode key = getKeycode(g, player);
    return s.keyIsDown(key) && !s.keyWasDown(key);
}

namespace {

// Pins a player's pad once it is used: it must have been active in this very input frame, and the
// player must not be keyboard only.
void claimPads() {
    hw::SharedHardwareBlock* mem = korriMem();
    for (int p = 0; p < kPlayers; ++p) {
        hw::Gamepad* g = pad(p);
        if (g && g->lastActive == static_cast<int64_t>(mem->inputFrame) && !mem->services.isKeyboardOnly(p) &&
            g->pinned == 0)
            g->pinned = 1;
    }
}

// keysNow changes on edges, not on levels: a key cleared elsewhere while held stays off until it
// is pressed again. A release from either device turns the key off, and it wins over a press in
// the same frame because it is applied last.
void readGameKeys(int p) {
    const hw::HostServiceTable& s = korriMem()->services;
    PlayerControls& pc = controls[p];
    // Saved before any bit changes; the hit and release queries compare the two words.
    pc.keysBefore = pc.keysNow;
    const hw::Gamepad* g = pad(p);
    for (uint32_t k = 0; k < gkCount; ++k) {
        const GameKeyBinding& b = pc.bindings[k];
        const bool down = s.keyIsDown(b.keycode);
        const bool wasDown = s.keyWasDown(b.keycode);
        const uint32_t buttons = bit(b.button) | bit(b.fallback);
        bool pressed = down && !wasDown;
        bool released = wasDown && !down;
        if (g) {
            pressed = pressed || (g->buttons & ~g->prevButtons & buttons) != 0;
            released = released || (g->prevButtons & ~g->buttons & buttons) != 0;
        }
        if (pressed) pc.keysNow |= bit(k);
        if (released) pc.keysNow &= ~bit(k);
    }
}

void updateMenuRepeater(PlayerControls& pc) {
    const korri::input::KeyRepeater& fw = korri::input::keyRepeater;
    pc.repeated = 0;
    pc.repeatDelay = fw.delay;
    pc.repeatInterval = fw.interval;
    pc.repeatMask = 0;
    // Translates the framework's repeat mask from KeyIndex bits to game key bits.
    for (int i = 0; i < 10; ++i)
        if (fw.mask & (1u << i)) pc.repeatMask |= bit(GkMap[i]);
    if (pc.repeatMask == 0) return;
    // Any press or release among the repeating keys restarts the delay and reports the held keys
    // at once. With a delay of 20 and an interval of 5, a key held from frame 0 reports on frames
    // 0, 20, 25, 30.
    if ((pc.keysBefore ^ pc.keysNow) & pc.repeatMask) {
        pc.repeatTimer = pc.repeatDelay;
        pc.repeated = pc.keysNow;
    } else {
        // Counts down even with nothing held; a timer at 0 wraps to 255.
        pc.repeatTimer = static_cast<uint8_t>(pc.repeatTimer - 1);
    }
    if (pc.repeatTimer == 0) {
        pc.repeatTimer = pc.repeatInterval;
        // Masked with keysNow, so the timer running out with no key held reports nothing.
        pc.repeated = pc.repeatMask & pc.keysNow;
    }
}

// @["a", "b"]
std::string listText(const std::vector<std::string>& list) {
    std::string out = "@[";
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) out += ", ";
        out.push_back('"');
        for (char c : list[i]) {
            switch (c) {
                case '"': out += "\\\""; break;
                case '\\': out += "\\\\"; break;
                case '\n': out += "\\n"; break;
                case '\r': out += "\\r"; break;
                case '\t': out += "\\t"; break;
                default:
                    // The cast matters where char is signed: bytes from 0x80 up would be negative
                    // and taken for control characters. Byte 0x01 comes out as \x01.
                    if (static_cast<unsigned char>(c) < 0x20) {
                        char hex[8];
                        std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(c));
                        out += hex;
                    } else {
                        out.push_back(c);
                    }
            }
        }
        out.push_back('"');
    }
    out.push_back(']');
    return out;
}

bool contains(const std::vector<std::string>& list, const std::string& uid) {
    for (const std::string& s : list)
        if (s == uid) return true;
    return false;
}

// A pad that only moved to another slot is still in currUids and does not count as gone. One
// without a uid is logged but does not raise the flag.
void checkGone(const std::string& uid) {
    if (contains(currUids, uid)) return;
    korri::log("Gamepad '" + uid + "' disconnected!");
    if (!uid.empty()) disconnectFlag = true;
}

}  // namespace

std::vector<std::string> getUids() {
    const hw::HostServiceTable& s = korriMem()->services;
    std::vector<std::string> uids;
    const int32_t n = s.numGamepads();
    for (int32_t i = 0; i < n; ++i) {
        const hw::Gamepad* g = s.getGamepad(i);
        if (g && g->uid.payload)
            uids.emplace_back(g->uid.payload->data, static_cast<size_t>(g->uid.length));
        else
            uids.emplace_back();
    }
    return uids;
}

void checkForDisconnectedGamepads() {
    prevUids = std::move(currUids);
    currUids = getUids();
    // Any difference, order included, lets go of both players' keys, as a pad that vanished can
    // send no release. keysBefore is kept, so the menus see those keys released in this frame.
    if (prevUids != currUids) {
        controls[0].keysNow = 0;
        controls[1].keysNow = 0;
        korri::log("Prev: " + listText(prevUids) + "\nCurr: " + listText(currUids));
    }
    // Cleared on each call, so a disconnect shows until the next update.
    disconnectFlag = false;
    // No pads were listed last time, so none can have gone.
    if (prevUids.empty()) return;
    checkGone(prevUids[0]);
    if (multiplayerInput && prevUids.size() >= 2) checkGone(prevUids[1]);
}

void updateGameInput() {
    if (multiplayerInput) claimPads();
    for (int p = 0; p < kPlayers; ++p) {
        readGameKeys(p);
        updateIconset(p);
    }
    checkForDisconnectedGamepads();
    // Runs after the disconnect check, which may clear keysNow; otherwise dropped keys could still
    // repeat in this frame.
    for (PlayerControls& pc : controls) updateMenuRepeater(pc);
}

bool menukeyIsDown(korri::input::KeyIndex k, int player) {
    using namespace korri::input;
    // While the framework sees any repeating key down, it alone answers for player 0, and a
    // different menu key held through the game bindings reads as up. Player 1 is answered from the
    // bindings alone.
    if (player == 0 && (keyCurrState & keyRepeater.mask)) return (keyCurrState >> k) & 1;
    return (controls[player & 1].keysNow >> GkMap[k]) & 1;
}

bool menukeyHit(korri::input::KeyIndex k, int player) {
    using namespace korri::input;
    const uint32_t hits = keyCurrState & ~keyPrevState;
    // The choice of source is made on this frame's hits, not on held keys, so a held framework key
    // does not hide a new press through the bindings.
    if (player == 0 && (hits & keyRepeater.mask)) return (hits >> k) & 1;
    const PlayerControls& pc = controls[player & 1];
    return ((pc.keysNow & ~pc.keysBefore) >> GkMap[k]) & 1;
}

bool anyKeyHit(int player) {
    using namespace korri::input;
    const PlayerControls& pc = controls[player & 1];
    // Framework hits count for either player here, and so do game keys that no menu key maps to.
    return (pc.keysNow & ~pc.keysBefore) || (keyCurrState & ~keyPrevState);
}

bool menukeyReleased(korri::input::KeyIndex k, int player) {
    using namespace korri::input;
    const uint32_t releases = keyPrevState & ~keyCurrState;
    if (player == 0 && (releases & keyRepeater.mask)) return (releases >> k) & 1;
    const PlayerControls& pc = controls[player & 1];
    return ((pc.keysBefore & ~pc.keysNow) >> GkMap[k]) & 1;
}

bool menukeyRepeated(korri::input::KeyIndex k, int player) {
    using namespace korri::input;
    // Chosen by whether the framework repeats anything this frame; otherwise the repeats from
    // updateMenuRepeater answer.
    if (player == 0 && keyRepeater.repeated != 0) return (keyRepeater.repeated >> k) & 1;
    return (controls[player & 1].repeated >> GkMap[k]) & 1;
}

// Player 0 either gives up the pad for the keyboard or has pad 0 pinned at once. Other pads are
// pinned by claimPads as they are used, which multiplayerInput switches on.
void beginMultiplayerGameInput(bool keyboardOnly) {
    const hw::HostServiceTable& s = korriMem()->services;
    if (keyboardOnly) {
        s.setKeyboardOnly(0, true);
    } else if (hw::Gamepad* g = pad(0)) {
        g->pinned = 1;
    }
    multiplayerInput = true;
}

void endMultiplayerGameInput() {
    const hw::HostServiceTable& s = korriMem()->services;
    multiplayerInput = false;
    const int32_t n = s.numGamepads();
    // Goes through every pad slot, not just the two players'.
    for (int32_t i = 0; i < n; ++i) {
        if (s.isKeyboardOnly(i))
            s.setKeyboardOnly(i, false);
        else if (hw::Gamepad* g = pad(i))
            g->pinned = 0;
    }
}

bool anyGamepadDisconnectedThisFrame() { return disconnectFlag; }

bool getRumbleEnabled(int player) {
    // One bit per player; the mask with 7 keeps the shift inside the byte.
    return (drune::systems::rumbler::enabledRumblePlayerIds >> (player & 7)) & 1;
}

void setRumbleEnabled(bool on, int player) {
    uint8_t& ids = drune::systems::rumbler::enabledRumblePlayerIds;
    const auto b = static_cast<uint8_t>(1u << (player & 7));
    // Changes that player's bit alone: with ids at 1, turning player 1 on gives 3, and turning it
    // off again gives 1.
    ids = static_cast<uint8_t>(on ? ids | b : ids & ~b);
}

}  // namespace gameinput
