// Opens a recording on a thread of its own and reads its loop tags.
#pragma once

namespace velmo::audio {

struct SourceObj;

// Starts the detached loading thread "velmoLoadVorbis" for a source whose
// `loading` flag is already set. Whatever happens, the flag is cleared at the
// end; a failed load leaves the source done, without decoder, and its reason
// in `loadError` for the main thread to log.
void startVorbisLoad(SourceObj& source);

// The loading itself, on the calling thread.
void loadVorbis(SourceObj& source);

}  // namespace velmo::audio
