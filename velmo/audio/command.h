// A request from the main thread to the audio thread, stamped with the game
// step it was made in.
#pragma once

#include <cstdint>

namespace velmo::audio {

struct SourceObj;

enum class CommandKind : uint8_t {
    AddSource = 0,
    PlaySource,
    PauseSource,
    CancelSource,
    SoftCancelSource,
    DestroySource,
    SetSourceRate,
    SetSourceVolume,
    SetSourcePanning,
    SetSourcePosition,
    SetSourceTime,
    SetSourceGroup,
};

struct MixerCommand {
    CommandKind kind;
    uint8_t tick;  // game steps since the last audio callback; 255 = late
    float value;   // integer arguments travel as float and are truncated back
    SourceObj* source;
};

}  // namespace velmo::audio
