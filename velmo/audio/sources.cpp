// Creating sources from sound-effect records and music files, and releasing them.
#include <SDL.h>
#include <unistd.h>

#include <string>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include "velmo/audio/file_path.h"
#include "velmo/audio/mixer_core.h"
#include "velmo/audio/vorbis_loader.h"
#include "velmo/fatal.h"

namespace velmo::audio {

namespace {

void link(Mixer& mixer, SourceObj* source) {
    source->nextLive = mixer.live;
    if (mixer.live != nullptr) mixer.live->prevLive = source;
    mixer.live = source;
    ++mixer.liveCount;
}

SourceObj* newFileSource(bool loop, SourceKind kind) {
    auto* source = new SourceObj();
    source->loop = loop ? 1 : 0;
    source->group = 0;
    source->kind = kind;
    return source;
}

}  // namespace

SourceObj* createSampleSource(Mixer& mixer, const hw::SampleInfo* info) {
    check(info != nullptr, "info != nil");
    check(info->channels == 1 || info->channels == 2, "sample.channels in {1, 2}");
    check(info->end >= info->start, "sample.end >= sample.start");
    auto* source = new SourceObj();
    source->loop = info->loopMode == 1 ? 1 : 0;
    source->group = 1;
    source->kind = SourceKind::Wav;
    source->sample = info;
    if (source->loop) {
        if (!effectLoopFits(*info)) {
            SDL_Log("Sound effect at %u refused: its loop %u..%u is empty or outside its %lld frames", info->start,
                    info->loopStart, info->loopEnd, static_cast<long long>(effectFrames(*info)));
            endSource(*source);
        }
    }
    link(mixer, source);
    queueCommand(mixer, CommandKind::AddSource, source);
    return source;
}

SourceObj* createFileSource(Mixer& mixer, std::string_view path, bool loop) {
    const std::string_view ext = fileExtension(path);
    if (ext == ".wav") {
        failCheck("false Loading .wav from filesystem is unsupported. Maybe try playSound instead of playMusic/playJingle.");
    }
    SourceObj* source = nullptr;
    if (ext == ".ogg") {
        source = newFileSource(loop, SourceKind::Ogg);
        source->vorbisPath = normalisePath(path);
        if (access(source->vorbisPath.c_str(), R_OK) != 0) {
            // A missing recording is normal while the content is incomplete.
            SDL_Log("Failed to open vorbis file %s (missing or unreadable)", source->vorbisPath.c_str());
            endSource(*source);
        } else {
            source->loading.store(1);
            mixer.loadingSources.push_back(source);
            startVorbisLoad(*source);
        }
    } else if (ext == ".mod" || ext == ".s3m" || ext == ".xm" || ext == ".it") {
        source = newFileSource(loop, SourceKind::Mod);
        const std::string normalised = normalisePath(path);
        xmp_context ctx = xmp_create_context();
        if (ctx != nullptr && xmp_load_module(ctx, normalised.c_str()) == 0) {
            source->ctx = ctx;
        } else {
            SDL_Log("Failed to load module %s", normalised.c_str());
            if (ctx != nullptr) xmp_free_context(ctx);
            endSource(*source);
        }
    } else {
        failCheck("false Unsupported file extension for " + std::string(path));
    }
    link(mixer, source);
    queueCommand(mixer, CommandKind::AddSource, source);
    return source;
}

void doDestroy(SourceObj& source) {
    switch (source.kind) {
        case SourceKind::Wav:
            break;
        case SourceKind::Ogg:
            // Every load ends, failed or not, so this wait ends too.
            while (source.loading.load()) SDL_Delay(1);
            if (source.vorbis != nullptr) stb_vorbis_close(source.vorbis);
            source.vorbis = nullptr;
            break;
        case SourceKind::Mod:
            if (source.ctx != nullptr) {
                xmp_release_module(source.ctx);
                xmp_free_context(source.ctx);
            }
            source.ctx = nullptr;
            break;
    }
}

void reportFinishedLoads(Mixer& mixer) {
    auto& loading = mixer.loadingSources;
    for (size_t i = 0; i < loading.size();) {
        SourceObj* source = loading[i];
        if (source->loading.load()) {
            ++i;
            continue;
        }
        if (!source->loadError.empty()) SDL_Log("%s", source->loadError.c_str());
        loading[i] = loading.back();
        loading.pop_back();
    }
}

void freeSource(Mixer& mixer, SourceObj* source) {
    auto& loading = mixer.loadingSources;
    for (size_t i = 0; i < loading.size(); ++i) {
        if (loading[i] != source) continue;
        if (!source->loadError.empty()) SDL_Log("%s", source->loadError.c_str());
        loading[i] = loading.back();
        loading.pop_back();
        break;
    }
    if (source->prevLive != nullptr) source->prevLive->nextLive = source->nextLive;
    else mixer.live = source->nextLive;
    if (source->nextLive != nullptr) source->nextLive->prevLive = source->prevLive;
    --mixer.liveCount;
    delete source;
}

}  // namespace velmo::audio
