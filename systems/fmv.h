// The video player: plays a pre-rendered video of full-screen 8-bit tile
// pictures on background 2, one run-length block of tiles and one of the
// 64 x 32 screen map a frame, each frame held for its own number of vertical
// blanks. Frames are decoded into the buffer that is not on screen and shown
// by one register write, so a frame never shows half decoded. The picture
// fades in at the start and out at a chosen frame change; when the fade-out
// is complete the end procedure runs.
#pragma once

#include <cstdint>

#include "drune/systems.h"

namespace systems::fmv {

// One video, read-only data built from content/video by tools/fmv.
struct VideoData {
    int64_t frameCount;
    int64_t reserved0;  // 0, never read
    int64_t reserved1;  // 0, never read
    const uint8_t* const* tiles;  // per frame: run-length block of 8-bit tiles (at most 64 KB)
    const uint8_t* const* maps;   // per frame: run-length block of the 4,096-byte screen map
    const uint8_t* durations;     // per frame: hold time d (the frame stays d + 1 vertical blanks)
    const uint16_t* palette;      // 15-bit background colours from colour 0
    int64_t paletteLength;
};
static_assert(sizeof(VideoData) == 64);

// The videos.
extern const VideoData fmvCorebeastdie;
extern const VideoData fmvAppear;
extern const VideoData fmvSeeDrill;
extern const VideoData fmvJailbreak;
extern const VideoData fmvSpaceDogfight;
extern const VideoData fmvIntroMechanic;
extern const VideoData fmvEnsis;
extern const VideoData fmvBearsFull;
extern const VideoData fmvMamacudaExit;
extern const VideoData fmvXeno;
extern const VideoData fmvBearshipAppear;

inline constexpr uint32_t kTileBufferBytes = 0x10000;  // 1,024 tiles of 64 bytes
inline constexpr uint32_t kMapBytes = 0x1000;          // two screen blocks
inline constexpr uint16_t kFrameSelect = 0x10;          // display bit: buffer B on screen

struct FmvSys : drune::systems::System {
    const VideoData* video;
    int64_t frameTimer;   // vertical blanks left; a change is due below 0
    int64_t frameIndex;   // the next frame to decode (what getFmvFrame answers)
    int64_t changeCount;  // frame changes so far, loops included
    uint8_t pending;      // a change happened and the next frame is not decoded yet
    int64_t fadeOutAt;    // changeCount at which the fade-out starts
    int64_t startDelay;
    int64_t endDelay;
    uint32_t fadeOutSpeed;
    void (*callback)();
    uint8_t loop;
    bool keepPicture;   // the last decode was refused: the next change leaves the picture up
    bool callbackRan;   // the end procedure stored last has run
};

struct State {
    FmvSys* fmvSys = nullptr;
    bool muteFMV = false;        // the video scenes make no sound (the credits' replays)
    uint16_t fmvFadeColor = 0;   // backdrop written at open
    bool operator==(const State&) const = default;
};
extern State state;

inline constexpr auto& fmvSys = state.fmvSys;
inline constexpr auto& muteFMV = state.muteFMV;
inline constexpr auto& fmvFadeColor = state.fmvFadeColor;

extern const drune::systems::SystemProcs fmvSys_Procs;

// Replaces the end procedure (the one stored last runs once, when the
// fade-out has finished and the end delay has passed).
void setCallback(void (*proc)());
// The frame index: 0 until the first change, then the changes since the
// start or the last loop; 0 when no video plays.
int64_t getFmvFrame();

void moduleInit();

}  // namespace systems::fmv

// Opens the player on a video (from a video scene's show).
void openFmvSys(const systems::fmv::VideoData* video, int64_t startDelay, int64_t endDelay, int64_t fadeOutAt,
                int32_t fadeInSpeed, int32_t fadeOutSpeed, bool loop);
