// Creating sources from sound-effect records and music files, and releasing them.
#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include "velmo/audio/file_path.h"
#include "velmo/audio/mixer_core.h"
#include "velmo/audio/module_extent.h"
#include "velmo/audio/vorbis_loader.h"
#include "velmo/fatal.h"

namespace velmo::audio {

namespace {

// Puts the source at the head of the live list; its own prevLive is still null, which freeSource
// takes as the mark of the head.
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

// Modules are read whole, as libxmp would, so that a file cut short can be
// told from a damaged one and padded out to the length its headers give:
// what exists plays, the missing rest is silence.
constexpr uint64_t kLargestModule = 128u << 20;

bool readWholeFile(const std::string& path, std::vector<uint8_t>& bytes, int& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) > kLargestModule) {
        // A directory can be opened read-only, so it is told apart here rather than by open().
        error = S_ISDIR(st.st_mode) ? EISDIR : EFBIG;
        ::close(fd);
        return false;
    }
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        // A signal may interrupt a read before any byte arrives; that read is simply repeated. A
        // read may also return less than asked, hence the loop.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    // The file may have shrunk since fstat, so the unread tail is dropped; its zeros would
    // otherwise pass for file data and hide the cut from moduleLayout.
    bytes.resize(got);
    ::close(fd);
    return true;
}

xmp_context loadModule(const std::string& path) {
    std::vector<uint8_t> bytes;
    int error = 0;
    if (!readWholeFile(path, bytes, error)) {
        SDL_Log("Failed to load module %s: cannot open (%s)", path.c_str(), std::strerror(error));
        return nullptr;
    }
    if (bytes.empty()) {
        SDL_Log("Failed to load module %s: the file is empty", path.c_str());
        return nullptr;
    }
    const ModuleLayout layout = moduleLayout(bytes);
    const uint64_t size = bytes.size();
    const bool cut = layout.recognised && (layout.headersCut || (layout.extent && *layout.extent > size));
    // Zeros are silence in the missing samples: 60000 bytes with an extent of 80000 gain 20000.
    // With cut headers the extent is only what could be read, so nothing is padded. A cut file
    // with whole headers has an extent, which makes the dereference valid.
    if (cut && !layout.headersCut && *layout.extent <= kLargestModule) bytes.resize(*layout.extent, 0);

    xmp_context ctx = xmp_create_context();
    // A file moduleLayout does not recognise is tried as well, since libxmp reads more formats
    // than the four measured there.
    if (ctx != nullptr && xmp_load_module_from_memory(ctx, bytes.data(), static_cast<long>(bytes.size())) == 0) {
        if (cut)
            SDL_Log("Module %s is cut short (%llu of %llu bytes): what exists plays", path.c_str(),
                    static_cast<unsigned long long>(size), static_cast<unsigned long long>(bytes.size()));
        return ctx;
    }
    const char* why = !layout.recognised ? "unknown format" : cut ? "cut short inside its headers" : "damaged";
    SDL_Log("Failed to load module %s: %s", path.c_str(), why);
    // No module was loaded into the context, so it is freed without xmp_release_module.
    if (ctx != nullptr) xmp_free_context(ctx);
    return nullptr;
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
    // Only the pointer is kept, so the record must outlive the source.
    source->sample = info;
    if (source->loop) {
        if (!effectLoopFits(*info)) {
            SDL_Log("Sound effect at %u refused: its loop %u..%u is empty or outside its %lld frames", info->start,
                    info->loopStart, info->loopEnd, static_cast<long long>(effectFrames(*info)));
            // The caller still gets a usable handle: the source is linked and queued like any
            // other but already reports done. A loop of 100..100 ends up here, being empty.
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
            // Must be set before the thread starts, because the loader clears it when it ends. Set
            // afterwards, it could overwrite that clear, and doDestroy would wait for ever. While
            // it is set, the queueCommand below holds AddSource back in pendingCommands.
            source->loading.store(1);
            mixer.loadingSources.push_back(source);
            startVorbisLoad(*source);
        }
    } else if (ext == ".mod" || ext == ".s3m" || ext == ".xm" || ext == ".it") {
        source = newFileSource(loop, SourceKind::Mod);
        // Modules load on the calling thread, so loading stays 0 and AddSource is queued at once.
        source->ctx = loadModule(normalisePath(path));
        if (source->ctx == nullptr) endSource(*source);
    } else {
        // failCheck must not return here: source is still null, and link would write through it.
        failCheck("false Unsupported file extension for " + std::string(path));
    }
    link(mixer, source);
    queueCommand(mixer, CommandKind::AddSource, source);
    return source;
}

// Releases what the decoders hold but not the object itself; freeSource does that afterwards. The
// pointers are set to null, so a second call finds nothing to close.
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
        // The loader writes loadReport before it clears loading, so the text is complete once the
        // flag reads 0.
        if (!source->loadReport.empty()) SDL_Log("%s", source->loadReport.c_str());
        loading[i] = loading.back();
        loading.pop_back();
    }
}

// Call doDestroy first: it waits for a running load, whose thread still writes to the source. No
// command or source list may use the pointer afterwards.
void freeSource(Mixer& mixer, SourceObj* source) {
    auto& loading = mixer.loadingSources;
    // Takes the source out of loadingSources, where reportFinishedLoads would otherwise read freed
    // memory, and logs a report that call has not yet seen. A source is entered there once at
    // most, so the search ends at the first match.
    for (size_t i = 0; i < loading.size(); ++i) {
        if (loading[i] != source) continue;
        if (!source->loadReport.empty()) SDL_Log("%s", source->loadReport.c_str());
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
