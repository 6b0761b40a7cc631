// Opens a recording on a thread of its own and reads its loop tags.
#pragma once

namespace velmo::audio {

struct SourceObj;

// Starts the detached loading thread "velmoLoadVorbis" for a source whose
// `loading` flag is already set. Whatever happens, the flag is cleared at the
// end; a failed load is logged and leaves the source done, without decoder.
void startVorbisLoad(SourceObj& source);

// The loading itself, on the calling thread.
void loadVorbis(SourceObj& source);

}  // namespace velmo::audio
