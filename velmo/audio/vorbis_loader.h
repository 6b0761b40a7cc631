// Opens a recording on a thread of its own and reads its loop tags.
#pragma once

#include <cstdint>
#include <string>

namespace velmo::audio {

struct SourceObj;

// Starts the detached loading thread "velmoLoadVorbis" for a source whose
// `loading` flag is already set. Whatever happens, the flag is cleared at the
// end; a failed load leaves the source done, without decoder, and its reason
// in `loadReport` for the main thread to log.
void startVorbisLoad(SourceObj& source);

// The loading itself, on the calling thread. A recording cut short (its last
// page incomplete or not marked as the end of the stream) plays the frames
// that exist, its loop kept within them, and says so in `loadReport`.
void loadVorbis(SourceObj& source);

// How an Ogg file ends: cut short when its last whole page (whole, with a
// good CRC) does not end the file or does not close the stream; lastFrame is
// that page's frame position (-1 when there is none).
struct OggEnd {
    bool cut = false;
    int64_t lastFrame = -1;
};
OggEnd oggEnd(const std::string& path);

}  // namespace velmo::audio
