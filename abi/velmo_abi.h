// The contract between the runner (velmo) and the game module (wendle).
//
// Both deliverables include this header and nothing else of each other. Every
// offset and size here is fixed: the static_asserts at the bottom pin them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace hw {

// ---------------------------------------------------------------------------
// Strings and file results that cross the boundary.
// Payloads come from the shared C heap (malloc/free), so either side frees them.

// Payload: a capacity word, then the characters and a terminating zero.
struct SharedStringPayload {
    int64_t capacity;  // bit 62 set: lives in read-only data, never freed
    char data[1];
};

inline constexpr int64_t kStringLiteralBit = int64_t{1} << 62;

struct SharedString {
    int64_t length;                // bytes, without the terminating zero
    SharedStringPayload* payload;  // may be null when length is 0
};

struct FileResult {
    uint8_t ok;
    uint8_t pad_[3];
    // When ok is 0: the system's reason for the failure (an errno value), 0
    // when there is none (a refusal of the runner's own) or it is not known.
    int32_t error;
    SharedString text;  // the file's bytes, or the error text; owned by the caller
};

constexpr std::string_view fileName(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The files of the save folder that the game reads and rewrites whole. What
// stands in the place of one of them and cannot be read (a folder, a FIFO, a
// file too large for its kind, one without read permission, a loop of links)
// is never destroyed by a write: the write service keeps it whole under one of
// its backup names (backupPath) and answers where. A link to what cannot be
// read or to a backup name is kept aside itself; what it leads to is left.
inline constexpr std::string_view kSaveFolderFiles[] = {"wendle.sav", "options.ini", "gameinput.ini"};
constexpr bool isSaveFolderFile(std::string_view path) {
    const std::string_view name = fileName(path);
    for (std::string_view file : kSaveFolderFiles)
        if (name == file) return true;
    return false;
}

// The most bytes the read service hands over for a file, by its name (what
// follows the last '/'): for the save image, the handheld's whole save
// memory, of which the game stores the first 17,968 bytes (a file a little
// longer than those is still read, for the game to keep what is whole and
// back the file up); the text files of the save folder, a few hundred KiB;
// anything else, a general ceiling. A larger file is refused without being
// read.
inline constexpr int64_t kSaveImageLimit = 64 * 1024;
inline constexpr int64_t kSaveFolderTextLimit = 256 * 1024;
inline constexpr int64_t kOtherFileLimit = 16 * 1024 * 1024;

constexpr int64_t readLimit(std::string_view path) {
    if (!isSaveFolderFile(path)) return kOtherFileLimit;
    return fileName(path) == "wendle.sav" ? kSaveImageLimit : kSaveFolderTextLimit;
}

// Where a file of the save folder is kept beside itself: path + ".bak", then
// path + ".bak.1", ".bak.2" ... up to kBackupNames names in all.
inline constexpr int kBackupNames = 100;
inline std::string backupPath(std::string_view path, int n) {
    std::string name(path);
    name += ".bak";
    if (n > 0) name += "." + std::to_string(n);
    return name;
}

// ---------------------------------------------------------------------------
// Video settings the game writes and the runner applies.
struct VideoSettings {
    const char* title;   // zero-terminated, in the game module's memory
    int64_t pixelScale;  // clamped by the runner to 1..7 when used
    uint8_t fullscreen;  // nonzero: fullscreen on the desktop
    uint8_t pad_[7];
};

// DMA channel record; four of them at register offset 0xB0 + 24 * n.
struct DmaChannel {
    uint64_t source;
    uint64_t destination;
    uint16_t count;
    uint16_t control;
    uint8_t unused_[4];
};

// Description of one sound effect inside the game's sample blob.
struct SampleInfo {
    uint32_t start;  // index in sample values of the first value
    uint32_t end;    // one past the last value
    uint16_t channels;
    uint8_t pad0_[2];
    uint32_t sampleRate;
    uint8_t loopMode;  // 1 = loops
    uint8_t pad1_[3];
    uint32_t loopStart;  // frames from the effect's first frame
    uint32_t loopEnd;
};

// Gamepad record the runner owns and the game reads at fixed offsets.
struct Gamepad {
    SharedString uid;        // 32 lower-case hex digits of the joystick GUID
    uint8_t controllerType;  // ControllerType
    uint8_t nintendoLayout;  // 0 or 1
    uint8_t pad0_[2];
    float axes[7];  // indexed by GamepadAxis; entry 0 stays 0
    float prevAxes[7];
    uint32_t buttons;  // bit n: GamepadButton n held
    uint32_t prevButtons;
    uint8_t rumble;  // 0 or 1
    uint8_t pinned;  // 0 or 1
    uint8_t pad1_[2];
    int64_t lastActive;  // inputFrame of the last poll showing input
};

enum GamepadButton : uint8_t {
    btnNone = 0,
    btnA,
    btnB,
    btnX,
    btnY,
    btnBack,
    btnGuide,
    btnStart,
    btnLeftStick,
    btnRightStick,
    btnLeftShoulder,
    btnRightShoulder,
    btnUp,
    btnDown,
    btnLeft,
    btnRight,
    btnMisc1,
    btnLeftStickUp,
    btnLeftStickDown,
    btnLeftStickLeft,
    btnLeftStickRight,
    btnRightStickUp,
    btnRightStickDown,
    btnRightStickLeft,
    btnRightStickRight,
    btnLeftTrigger,
    btnRightTrigger,
    btnUiA,
    btnUiB,
    btnUiX,
    btnUiY,
    btnCount  // 31
};

enum GamepadAxis : uint8_t {
    axisNone = 0,
    axisLeftX,
    axisLeftY,
    axisRightX,
    axisRightY,
    axisLeftTrigger,
    axisRightTrigger,
    axisCount  // 7
};

// ---------------------------------------------------------------------------
// Host services, in slot order. All use the platform's C calling convention.
using SourceHandle = void*;

extern "C" {
using QuitFn = void (*)();
using PanicFn = void (*)(const char* message, const char* detail);
using LogFn = void (*)(const char* format, ...);
using SetSampleDataFn = void (*)(const float* blob);
using CreateSourceFromSampleFn = SourceHandle (*)(const SampleInfo* info);
using CreateSourceFromFileFn = SourceHandle (*)(const char* path, bool loop);
using SourceFn = void (*)(SourceHandle source);
using SourceDoneFn = bool (*)(SourceHandle source);
using SourceFloatFn = void (*)(SourceHandle source, float value);
using SourceIntFn = void (*)(SourceHandle source, int32_t value);
using GetSourceIntFn = int32_t (*)(SourceHandle source);
using GetSourceFloatFn = float (*)(SourceHandle source);
using SetAudioGroupVolumeFn = void (*)(int32_t group, float volume);
using DmaFn = void (*)(DmaChannel* channel, ...);
using GetGamepadFn = Gamepad* (*)(int32_t index);
using NumGamepadsFn = int32_t (*)();
using SwapGamepadsFn = void (*)(int32_t a, int32_t b);
using SetKeyboardOnlyFn = void (*)(int32_t player, bool on);
using IsKeyboardOnlyFn = bool (*)(int32_t player);
using ApplyRumbleFn = void (*)(int32_t player, float strength);
using KeyQueryFn = bool (*)(int32_t keyCode);
using GetPerfTimerFn = double (*)();
using ReadFileFn = FileResult (*)(const char* path);
using WriteFileFn = FileResult (*)(const char* path, const SharedString* data);
using FileExistsFn = bool (*)(const char* path);
using GetEnvFn = SharedString (*)(const char* name);
using ApplyVideoSettingsFn = void (*)();
using SetAchievementFn = void (*)(const char* id);
using SetIntStatFn = void (*)(const char* id, int64_t value);
using SetFloatStatFn = void (*)(const char* id, float value);
using SetAvgStatFn = void (*)(const char* id, float count, float duration);
using StoreStatsFn = void (*)();
using GetStringFn = SharedString (*)();
}

struct HostServiceTable {
    QuitFn quit;                                      // 0
    PanicFn panic;                                    // 1
    LogFn log;                                        // 2 (SDL_Log itself)
    SetSampleDataFn setSampleData;                    // 3
    CreateSourceFromSampleFn createSourceFromSample;  // 4
    CreateSourceFromFileFn createSourceFromFile;      // 5
    SourceFn destroySource;                           // 6
    SourceDoneFn sourceDone;                          // 7
    SourceFn playSource;                              // 8
    SourceFn pauseSource;                             // 9
    SourceFn cancelSource;                            // 10
    SourceFloatFn setSourceRate;                      // 11
    SourceFloatFn setSourceVolume;                    // 12
    SourceFloatFn setSourcePanning;                   // 13
    SourceIntFn setSourcePosition;                    // 14
    GetSourceIntFn getSourcePosition;                 // 15
    SourceFloatFn setSourceTime;                      // 16
    GetSourceFloatFn getSourceTime;                   // 17
    SourceIntFn setSourceGroup;                       // 18
    SetAudioGroupVolumeFn setAudioGroupVolume;        // 19
    DmaFn startDma;                                   // 20
    DmaFn stopDma;                                    // 21
    GetGamepadFn getGamepad;                          // 22
    NumGamepadsFn numGamepads;                        // 23
    SwapGamepadsFn swapGamepads;                      // 24
    SetKeyboardOnlyFn setKeyboardOnly;                // 25
    IsKeyboardOnlyFn isKeyboardOnly;                  // 26
    ApplyRumbleFn applyRumble;                        // 27
    KeyQueryFn keyIsDown;                             // 28
    KeyQueryFn keyWasDown;                            // 29
    GetPerfTimerFn getPerfTimer;                      // 30
    ReadFileFn readFile;                              // 31
    WriteFileFn writeFile;                            // 32
    FileExistsFn fileExists;                          // 33
    GetEnvFn getEnv;                                  // 34
    ApplyVideoSettingsFn applyVideoSettings;          // 35: null until the window exists
    SetAchievementFn setAchievement;                  // 36
    SetIntStatFn setIntStat;                          // 37
    SetFloatStatFn setFloatStat;                      // 38
    SetAvgStatFn setAvgStat;                          // 39
    StoreStatsFn storeStats;                          // 40
    GetStringFn getSaveDir;                           // 41
    GetStringFn getSteamLanguage;                     // 42
};

// ---------------------------------------------------------------------------
// Register offsets inside the I/O area.
namespace reg {
inline constexpr uint32_t DISPCNT = 0x000;
inline constexpr uint32_t GREENSWP = 0x002;
inline constexpr uint32_t DISPSTAT = 0x004;
inline constexpr uint32_t VCOUNT = 0x006;
inline constexpr uint32_t BG0CNT = 0x008;
inline constexpr uint32_t BG1CNT = 0x00A;
inline constexpr uint32_t BG2CNT = 0x00C;
inline constexpr uint32_t BG3CNT = 0x00E;
inline constexpr uint32_t BG0HOFS = 0x010;
inline constexpr uint32_t BG0VOFS = 0x012;
inline constexpr uint32_t BG1HOFS = 0x014;
inline constexpr uint32_t BG1VOFS = 0x016;
inline constexpr uint32_t BG2HOFS = 0x018;
inline constexpr uint32_t BG2VOFS = 0x01A;
inline constexpr uint32_t BG3HOFS = 0x01C;
inline constexpr uint32_t BG3VOFS = 0x01E;
inline constexpr uint32_t BG2PA = 0x020;
inline constexpr uint32_t BG2PB = 0x022;
inline constexpr uint32_t BG2PC = 0x024;
inline constexpr uint32_t BG2PD = 0x026;
inline constexpr uint32_t BG2X = 0x028;
inline constexpr uint32_t BG2Y = 0x02C;
inline constexpr uint32_t BG3PA = 0x030;
inline constexpr uint32_t BG3PB = 0x032;
inline constexpr uint32_t BG3PC = 0x034;
inline constexpr uint32_t BG3PD = 0x036;
inline constexpr uint32_t BG3X = 0x038;
inline constexpr uint32_t BG3Y = 0x03C;
inline constexpr uint32_t WIN0L = 0x040;  // window 0 left edge
inline constexpr uint32_t WIN0R = 0x042;  // window 0 right edge
inline constexpr uint32_t WIN1L = 0x044;
inline constexpr uint32_t WIN1R = 0x046;
inline constexpr uint32_t WIN0T = 0x048;  // window 0 top edge
inline constexpr uint32_t WIN0B = 0x04A;  // window 0 bottom edge
inline constexpr uint32_t WIN1T = 0x04C;
inline constexpr uint32_t WIN1B = 0x04E;
inline constexpr uint32_t WININ = 0x050;
inline constexpr uint32_t WINOUT = 0x052;
inline constexpr uint32_t MOSAIC = 0x054;
inline constexpr uint32_t BLDCNT = 0x056;
inline constexpr uint32_t BLDALPHA = 0x058;
inline constexpr uint32_t BLDY = 0x05A;
inline constexpr uint32_t DMA0 = 0x0B0;
inline constexpr uint32_t DMA1 = 0x0C8;
inline constexpr uint32_t DMA2 = 0x0E0;
inline constexpr uint32_t DMA3 = 0x0F8;
inline constexpr uint32_t KEYINPUT = 0x130;
inline constexpr uint32_t IE = 0x200;
inline constexpr uint32_t IF = 0x202;
inline constexpr uint32_t WAITCNT = 0x204;
inline constexpr uint32_t IME = 0x208;
inline constexpr uint32_t MISSION_RETURN = 0x210;  // missionReturnWord
inline constexpr uint32_t KEYBOARD_ONLY = 0x212;   // keyboardOnlyWord
// saveFolderInUseWord: the runner writes 1 when it chooses the save folder
// and finds it held by another running copy of the game (whose files this
// copy must then not write), 0 otherwise; the game only reads it.
inline constexpr uint32_t SAVE_FOLDER_IN_USE = 0x214;
}  // namespace reg

// Handheld keys: active-low bits of KEYINPUT.
enum HandheldKey : uint16_t {
    keyA = 1 << 0,
    keyB = 1 << 1,
    keySelect = 1 << 2,
    keyStart = 1 << 3,
    keyRight = 1 << 4,
    keyLeft = 1 << 5,
    keyUp = 1 << 6,
    keyDown = 1 << 7,
    keyR = 1 << 8,
    keyL = 1 << 9,
};

// Interrupt numbers the runner raises through korriAppHandleIrq.
enum Irq : int32_t { irqVBlank = 0, irqHBlank = 1, irqVCount = 2 };

inline constexpr int kLcdMaxWidth = 512;
inline constexpr int kLcdMaxHeight = 256;

// ---------------------------------------------------------------------------
// The shared hardware block.
struct alignas(8) SharedHardwareBlock {
    uint8_t ioRegisters[0x400];
    uint16_t bgPalMem[256];
    uint16_t objPalMem[512];
    uint8_t vram[0x40000];
    uint8_t oam[0x1000];
    uint8_t softResetRequest;
    uint8_t pad0_[7];
    VideoSettings videoSettings;
    uint64_t inputFrame;
    HostServiceTable services;

    uint16_t& reg16(uint32_t offset) { return *reinterpret_cast<uint16_t*>(ioRegisters + offset); }
    uint16_t reg16(uint32_t offset) const { return *reinterpret_cast<const uint16_t*>(ioRegisters + offset); }
    uint32_t& reg32(uint32_t offset) { return *reinterpret_cast<uint32_t*>(ioRegisters + offset); }
    DmaChannel& dma(int channel) {
        return *reinterpret_cast<DmaChannel*>(ioRegisters + reg::DMA0 + 24 * channel);
    }
    // The 768 palette entries as one array: background 0..255, sprites 256..767.
    uint16_t* palette() { return bgPalMem; }
};

// Size of one LCD returned by korriAppGetLcdSize: two int64 in registers.
struct LcdSize {
    int64_t width;
    int64_t height;
};

// Game module entry points.
extern "C" {
using AppInitFn = void (*)(SharedHardwareBlock* block);
using AppUpdateFn = void (*)();
using AppHandleIrqFn = void (*)(int32_t index);
using AppGetLcdSizeFn = LcdSize (*)();
}

// ---------------------------------------------------------------------------
static_assert(sizeof(SharedString) == 16);
static_assert(offsetof(SharedString, payload) == 8);
static_assert(offsetof(SharedStringPayload, data) == 8);
static_assert(sizeof(FileResult) == 24);
static_assert(offsetof(FileResult, error) == 4);
static_assert(offsetof(FileResult, text) == 8);
static_assert(sizeof(VideoSettings) == 24);
static_assert(offsetof(VideoSettings, pixelScale) == 8);
static_assert(offsetof(VideoSettings, fullscreen) == 16);
static_assert(sizeof(DmaChannel) == 24);
static_assert(offsetof(DmaChannel, destination) == 8);
static_assert(offsetof(DmaChannel, count) == 16);
static_assert(offsetof(DmaChannel, control) == 18);
static_assert(sizeof(SampleInfo) == 28);
static_assert(offsetof(SampleInfo, channels) == 8);
static_assert(offsetof(SampleInfo, sampleRate) == 12);
static_assert(offsetof(SampleInfo, loopMode) == 16);
static_assert(offsetof(SampleInfo, loopStart) == 20);
static_assert(offsetof(SampleInfo, loopEnd) == 24);
static_assert(sizeof(Gamepad) == 96);
static_assert(offsetof(Gamepad, controllerType) == 16);
static_assert(offsetof(Gamepad, nintendoLayout) == 17);
static_assert(offsetof(Gamepad, axes) == 20);
static_assert(offsetof(Gamepad, prevAxes) == 48);
static_assert(offsetof(Gamepad, buttons) == 76);
static_assert(offsetof(Gamepad, prevButtons) == 80);
static_assert(offsetof(Gamepad, rumble) == 84);
static_assert(offsetof(Gamepad, pinned) == 85);
static_assert(offsetof(Gamepad, lastActive) == 88);
static_assert(btnCount == 31);
static_assert(axisCount == 7);
static_assert(sizeof(HostServiceTable) == 43 * 8);
static_assert(offsetof(HostServiceTable, applyVideoSettings) == 35 * 8);
static_assert(offsetof(HostServiceTable, getSteamLanguage) == 42 * 8);
static_assert(sizeof(LcdSize) == 16);

static_assert(offsetof(SharedHardwareBlock, ioRegisters) == 0x00000);
static_assert(offsetof(SharedHardwareBlock, bgPalMem) == 0x00400);
static_assert(offsetof(SharedHardwareBlock, objPalMem) == 0x00600);
static_assert(offsetof(SharedHardwareBlock, vram) == 0x00A00);
static_assert(offsetof(SharedHardwareBlock, oam) == 0x40A00);
static_assert(offsetof(SharedHardwareBlock, softResetRequest) == 0x41A00);
static_assert(offsetof(SharedHardwareBlock, videoSettings) == 0x41A08);
static_assert(offsetof(SharedHardwareBlock, inputFrame) == 0x41A20);
static_assert(offsetof(SharedHardwareBlock, services) == 0x41A28);
static_assert(offsetof(SharedHardwareBlock, services.applyVideoSettings) == 0x41B40);
static_assert(offsetof(SharedHardwareBlock, services.getSteamLanguage) == 0x41B78);
static_assert(sizeof(SharedHardwareBlock) == 0x41B80);

// Offsets inside the I/O area (relative to the block).
inline constexpr size_t kFullscreenOffset = 0x41A18;
static_assert(offsetof(SharedHardwareBlock, videoSettings) + offsetof(VideoSettings, fullscreen) == kFullscreenOffset);

}  // namespace hw
