// Opening, closing, polling and reordering the pads of the controller list.
#include "velmo/input/controllers.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "velmo/input/codes.h"
#include "velmo/input/input.h"
#include "velmo/input/keys.h"
#include "velmo/shared_string.h"

namespace velmo::input {
namespace {

// Keeps the pads in a fixed array whose first `count` slots are the list, with the slot index as
// the player number. addGamepad and deleteGamepad fill and empty slots as devices come and go.
// Each updateGamepads call advances the frame counter, polls the open pads, moves those in use
// forward, drops Dead slots from the end and feeds the pad in slot 0 to the handheld key mask. A
// deleted pad leaves a Dead slot behind, so a disconnect doesn't renumber the other players.
std::array<Controller, kMaxControllers> controllers;
int count = 0;

// The block's poll counter once input starts; a private one before that.
uint64_t ownFrame = 0;
uint64_t* inputFrame = &ownFrame;

// A pad shows input when a stick or trigger moves away from rest.
constexpr double kActiveDeflection = 0.15;
constexpr double kActiveMotion = 0.01;

// The joystick GUID as 32 lower-case hex digits, in a string record of the
// shared heap.
hw::SharedString makeUid(SDL_GameController* handle) {
    char text[33] = {};
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(SDL_GameControllerGetJoystick(handle)), text, sizeof text);
    return makeSharedString(text);
}

// Leaves the slot Dead with a null handle. The SDL controller isn't closed here, so deleteGamepad
// has to close it first.
void destroyEntry(Controller& entry) {
    freeSharedString(entry.pad.uid);
    entry = Controller{};
}

SDL_JoystickID instanceIdOf(const Controller& entry) {
    return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(entry.handle));
}

const char* nameOf(SDL_GameController* handle) {
    const char* name = SDL_GameControllerName(handle);
    return name ? name : "";
}

bool showsInput(const hw::Gamepad& pad) {
    if (pad.buttons != pad.prevButtons) return true;
    for (int k = 0; k < hw::axisCount; ++k) {
        double now = pad.axes[k];
        // Both limits must be passed: a stick held still at 0.5 doesn't count, nor does a drift
        // from 0.10 to 0.14, but a move from 0.10 to 0.20 does.
        if (std::fabs(now) > kActiveDeflection && std::fabs(now - pad.prevAxes[k]) > kActiveMotion) return true;
    }
    return false;
}

// Moves every unpinned pad that showed input in this poll to the front-most
// unpinned slot not already taken in this pass.
void reorder(int64_t frame) {
    uint64_t unpinned = 0;
    for (int i = 0; i < count; ++i)
        if (!isPinned(controllers[i])) unpinned |= uint64_t{1} << i;
    for (int i = 0; i < count; ++i) {
        const Controller& entry = controllers[i];
        if (entry.mode != ControllerMode::Alive || entry.pad.pinned || entry.pad.lastActive != frame) continue;
        // With slots 0..2 unpinned and only slot 2 active, the set is 0b111, e is 0 and slots 0
        // and 2 change places. Dead slots are in the set too, so a pad in use can move into a gap.
        int e = std::countr_zero(unpinned);  // never above i: i itself is in the set
        swapControllers(i, e);
        unpinned &= ~(uint64_t{1} << i);
        unpinned &= ~(uint64_t{1} << e);
    }
}

}  // namespace

int controllerCount() { return count; }

Controller& controllerAt(int slot) { return controllers[static_cast<size_t>(slot)]; }

bool isPinned(const Controller& entry) {
    switch (entry.mode) {
        case ControllerMode::Alive: return entry.pad.pinned != 0;
        case ControllerMode::KeyboardOnly: return true;
        case ControllerMode::Dead: return false;
    }
    return false;
}

void swapControllers(int a, int b) {
    if (a == b) return;
    if (a < 0 || b < 0 || a >= count || b >= count) {
        SDL_Log("Can't swap gamepads %d, %d", a, b);
        return;
    }
    std::swap(controllers[a], controllers[b]);
    // With buttons at 0, a button still held shows up at the next poll as a new press, the edge
    // applyPadToKeys needs once the pad is in slot 0.
    for (int slot : {a, b})
        if (controllers[slot].mode == ControllerMode::Alive) controllers[slot].pad.buttons = 0;
    // The pad that left slot 0 can no longer send its release edges to the mask, so its keys would
    // stay held.
    if (a == 0 || b == 0) releaseHandheldKeys();
}

bool appendController(ControllerMode mode) {
    if (count >= kMaxControllers) return false;
    controllers[count] = Controller{};
    controllers[count].mode = mode;
    ++count;
    return true;
}

void pollController(Controller& entry, int64_t frame) {
    hw::Gamepad& pad = entry.pad;
    // The old state is saved before anything is overwritten, as showsInput and applyPadToKeys find
    // changes by comparing the two.
    std::memcpy(pad.prevAxes, pad.axes, sizeof pad.axes);
    pad.prevButtons = pad.buttons;

    auto held = [&](int button) {
        auto sdl = static_cast<SDL_GameControllerButton>(toSdlButton(button, pad.nintendoLayout != 0));
        return SDL_GameControllerGetButton(entry.handle, sdl) != 0;
    };
    auto setBit = [&](int button, bool on) {
        uint32_t bit = uint32_t{1} << button;
        pad.buttons = on ? (pad.buttons | bit) : (pad.buttons & ~bit);
    };

    for (int b = hw::btnA; b <= hw::btnMisc1; ++b) setBit(b, held(b));
    for (int a = hw::axisLeftX; a < hw::axisCount; ++a)
        pad.axes[a] = normaliseAxis(SDL_GameControllerGetAxis(entry.handle, static_cast<SDL_GameControllerAxis>(toSdlAxis(a))));
    // These buttons are worked out from the axes, so they must follow the axis loop. The sign lets
    // one comparison serve both directions: with sign -1, an axis at -0.8 is tested as 0.8.
    for (int i = 0; i < 10; ++i) {
        const auto& row = kStickButtonAxes[i];
        setBit(kFirstStickButton + i, static_cast<double>(row.sign * pad.axes[row.axis]) > kStickThreshold);
    }
    for (int b = hw::btnUiA; b <= hw::btnUiY; ++b) setBit(b, held(b));

    if (showsInput(pad)) pad.lastActive = frame;
}

void clearControllers() {
    for (int i = 0; i < count; ++i) destroyEntry(controllers[i]);
    count = 0;
}

// --- The runner's seam --------------------------------------------------------

void initInput(uint64_t* frameCounter) {
    inputFrame = frameCounter ? frameCounter : &ownFrame;
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    int joysticks = SDL_NumJoysticks();
    for (int i = 0; i < joysticks; ++i) {
        SDL_Log("init joystick %d", i);
        if (SDL_IsGameController(i)) {
            SDL_Log("is controller!");
            addGamepad(i);
        }
    }
}

void addGamepad(int deviceIndex) {
    // Device indexes shift as pads come and go, while an instance ID stays with one connection. It
    // therefore shows when a pad is already open, for example one that initInput opened and SDL
    // then announces as well.
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (int i = 0; i < count; ++i) {
        if (controllers[i].mode == ControllerMode::Alive && instanceIdOf(controllers[i]) == id) {
            SDL_Log("Warning: tried to add the same joystick twice, bailing.");
            return;
        }
    }
    // The first Dead slot is reused: with three entries and slot 1 Dead, the pad goes to 1 and the
    // count stays 3. Without a gap, slot ends up equal to count and the list grows.
    int slot = 0;
    while (slot < count && controllers[slot].mode != ControllerMode::Dead) ++slot;
    if (slot == kMaxControllers) {
        SDL_Log("Failed to open controller %d (the controller list is full)", deviceIndex);
        return;
    }
    SDL_GameController* handle = SDL_GameControllerOpen(deviceIndex);
    if (!handle) {
        SDL_Log("Failed to open controller %d (%s)", deviceIndex, SDL_GetError());
        return;
    }
    int sdlType = SDL_GameControllerGetType(handle);
    SDL_Log("Controller added: %d (joyIndex: %d name: %s)", count, deviceIndex, nameOf(handle));

    Controller entry;
    entry.mode = ControllerMode::Alive;
    entry.handle = handle;
    entry.pad.uid = makeUid(handle);
    SDL_Log("%s, %s", entry.pad.uid.payload ? entry.pad.uid.payload->data : "", controllerTypeName(sdlType));
    entry.pad.controllerType = toControllerType(sdlType);
    entry.pad.nintendoLayout = hasNintendoLayout(entry.pad.controllerType) ? 1 : 0;
    // A rumble of zero strength can't be felt, but its result tells whether the pad supports
    // rumble; velmoApplyRumble relies on this flag.
    entry.pad.rumble = SDL_GameControllerRumble(handle, 0, 0, 67) == 0 ? 1 : 0;

    if (slot == count) ++count;
    controllers[slot] = entry;
}

void deleteGamepad(SDL_JoystickID instanceId) {
    bool found = false;
    for (int i = 0; i < count; ++i) {
        Controller& entry = controllers[i];
        // The mode test comes first because only an Alive entry has a handle to ask for its ID.
        if (entry.mode != ControllerMode::Alive || instanceIdOf(entry) != instanceId) continue;
        found = true;
        SDL_Log("Controller removed: %d (%s)", i, nameOf(entry.handle));
        SDL_GameControllerClose(entry.handle);
        destroyEntry(entry);
        // The pad can no longer report the release of what it held: keys it
        // pressed must not stay held for good. As with a swap of slot 0, the
        // whole mask goes.
        if (i == 0) releaseHandheldKeys();
    }
    if (!found) SDL_Log("Couldn't delete controller - no controller found with joystick instance ID: %d", instanceId);
}

void updateGamepads() {
    // Counted up before polling: from a counter at 0 the first frame is 1, so a new pad's zero
    // lastActive doesn't pass for activity in reorder.
    auto frame = static_cast<int64_t>(++*inputFrame);
    for (int i = 0; i < count; ++i)
        if (controllers[i].mode == ControllerMode::Alive) pollController(controllers[i], frame);
    reorder(frame);
    while (count > 0 && controllers[count - 1].mode == ControllerMode::Dead) --count;
    if (count > 0 && controllers[0].mode == ControllerMode::Alive)
        handheldKeyMask() = applyPadToKeys(controllers[0].pad, handheldKeyMask());
}

void unpinAllControllers() {
    // Going backwards, whatever sits after i is already an unpinned pad, so the last entry can
    // fill the hole without another visit. [Alive, Dead, Alive] becomes a list of two pads.
    for (int i = count - 1; i >= 0; --i) {
        if (controllers[i].mode == ControllerMode::Alive) {
            controllers[i].pad.pinned = 0;
        } else {
            std::swap(controllers[i], controllers[count - 1]);
            destroyEntry(controllers[count - 1]);
            --count;
        }
    }
}

void shutdownInput() {
    clearControllers();
    clearKeys();
    // Later polls must not write through the caller's counter, which may be gone by then.
    inputFrame = &ownFrame;
}

}  // namespace velmo::input
