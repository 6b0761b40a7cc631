#include "velmo/audio/vorbis_loader.h"

#include <SDL.h>

#include <string>
#include <vector>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include "velmo/audio/loop_tags.h"
#include "velmo/audio/source.h"

namespace velmo::audio {

namespace {

int velmoLoadVorbis(void* data) {
    loadVorbis(*static_cast<SourceObj*>(data));
    return 0;
}

}  // namespace

void loadVorbis(SourceObj& source) {
    int err = 0;
    stb_vorbis* vorbis = stb_vorbis_open_filename(source.vorbisPath.c_str(), &err, nullptr);
    if (vorbis == nullptr || err != 0) {
        source.loadError = "Failed to open vorbis file " + source.vorbisPath + " (error code " + std::to_string(err) + ")";
        if (vorbis != nullptr) stb_vorbis_close(vorbis);
        endSource(source);
    } else {
        const auto oggLen = static_cast<int64_t>(stb_vorbis_stream_length_in_samples(vorbis));
        const stb_vorbis_comment comment = stb_vorbis_get_comment(vorbis);
        std::vector<const char*> comments;
        for (int i = 0; i < comment.comment_list_length; ++i) comments.push_back(comment.comment_list[i]);
        const LoopPoints loop = readLoopTags(comments, oggLen, source.loop != 0);
        if (!loop.ok) {
            source.loadError = "Bad loop tags in vorbis file " + source.vorbisPath + ": check failed: " + loop.failed;
            stb_vorbis_close(vorbis);
            endSource(source);
        } else {
            source.vorbis = vorbis;
            source.loopStart = loop.start;
            source.loopEnd = loop.end;
        }
    }
    source.loading.store(0);
}

void startVorbisLoad(SourceObj& source) {
    SDL_Thread* thread = SDL_CreateThread(velmoLoadVorbis, "velmoLoadVorbis", &source);
    if (thread == nullptr) {
        source.loadError = "Failed to start loading " + source.vorbisPath + ": " + SDL_GetError();
        endSource(source);
        source.loading.store(0);
        return;
    }
    SDL_DetachThread(thread);
}

}  // namespace velmo::audio
