#include "velmo/audio/vorbis_loader.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include "velmo/audio/loop_tags.h"
#include "velmo/audio/mixer_core.h"
#include "velmo/audio/source.h"

namespace velmo::audio {

namespace {

int velmoLoadVorbis(void* data) {
    loadVorbis(*static_cast<SourceObj*>(data));
    return 0;
}

}  // namespace

namespace {

// The CRC of Ogg pages: polynomial 0x04C11DB7, not reflected, starting at 0,
// computed with the page's own CRC field taken as zero.
uint32_t oggCrc(const uint8_t* page, size_t length) {
    uint32_t crc = 0;
    for (size_t i = 0; i < length; ++i) {
        crc ^= static_cast<uint32_t>(i >= 22 && i < 26 ? 0 : page[i]) << 24;
        for (int bit = 0; bit < 8; ++bit) crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

uint64_t le64(const uint8_t* p) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = v << 8 | p[i];
    return v;
}

}  // namespace

OggEnd oggEnd(const std::string& path) {
    OggEnd end;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return end;
    // A page is at most 27 + 255 + 255 × 255 bytes: the last whole one lies
    // within twice that of the end.
    constexpr long kTail = 2 * (27 + 255 + 255 * 255);
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    const long from = size > kTail ? size - kTail : 0;
    std::vector<uint8_t> tail(static_cast<size_t>(std::max(0L, size - from)));
    std::fseek(f, from, SEEK_SET);
    const size_t got = std::fread(tail.data(), 1, tail.size(), f);
    std::fclose(f);
    tail.resize(got);
    // The capture pattern may also occur inside packet data: a page counts
    // only when it is whole and its CRC holds. The last such page must end
    // the file and close the stream.
    end.cut = true;
    for (size_t at = tail.size() >= 27 ? tail.size() - 27 + 1 : 0; at-- > 0;) {
        if (std::memcmp(tail.data() + at, "OggS", 4) != 0 || tail[at + 4] != 0) continue;
        const size_t segments = tail[at + 26];
        if (at + 27 + segments > tail.size()) continue;
        size_t length = 27 + segments;
        for (size_t i = 0; i < segments; ++i) length += tail[at + 27 + i];
        if (at + length > tail.size()) continue;
        const uint32_t stored = tail[at + 22] | tail[at + 23] << 8 | tail[at + 24] << 16 |
                                static_cast<uint32_t>(tail[at + 25]) << 24;
        if (oggCrc(tail.data() + at, length) != stored) continue;
        end.cut = at + length != tail.size() || (tail[at + 5] & 4) == 0;
        const uint64_t granule = le64(tail.data() + at + 6);
        if (granule != ~uint64_t{0}) end.lastFrame = static_cast<int64_t>(granule);
        break;
    }
    return end;
}

void loadVorbis(SourceObj& source) {
    int err = 0;
    stb_vorbis* vorbis = stb_vorbis_open_filename(source.vorbisPath.c_str(), &err, nullptr);
    const auto fail = [&](const std::string& why) {
        source.loadReport = why;
        if (vorbis != nullptr) stb_vorbis_close(vorbis);
        endSource(source);
        source.loading.store(0);
    };
    if (vorbis == nullptr || err != 0)
        return fail("Failed to open vorbis file " + source.vorbisPath + " (error code " + std::to_string(err) + ")");

    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    if (info.channels < 1 || info.channels > 2)
        return fail("Recording " + source.vorbisPath + " refused: it has " + std::to_string(info.channels) +
                    " channels, only mono and stereo recordings play");
    if (info.sample_rate < kLowestRecordingRate || info.sample_rate > kHighestRecordingRate)
        return fail("Recording " + source.vorbisPath + " refused: its rate of " + std::to_string(info.sample_rate) +
                    " Hz is outside " + std::to_string(kLowestRecordingRate) + ".." +
                    std::to_string(kHighestRecordingRate) + " Hz");

    const OggEnd end = oggEnd(source.vorbisPath);
    const bool cut = end.cut;
    // A stream cut short ends at its last whole page, which the decoder's own
    // measure may not find.
    const auto oggLen = cut ? std::max<int64_t>(end.lastFrame, 0)
                            : static_cast<int64_t>(stb_vorbis_stream_length_in_samples(vorbis));
    const stb_vorbis_comment comment = stb_vorbis_get_comment(vorbis);
    std::vector<const char*> comments;
    for (int i = 0; i < comment.comment_list_length; ++i) comments.push_back(comment.comment_list[i]);
    // A loop that reached into the missing part is kept within what exists.
    LoopPoints loop = readLoopTags(comments, cut ? std::numeric_limits<int64_t>::max() : oggLen, source.loop != 0);
    if (loop.ok && cut) {
        loop.end = std::min(loop.end, oggLen);
        if (loop.start >= loop.end) loop.start = 0;
        if (oggLen == 0) return fail("Recording " + source.vorbisPath + " is cut short before its first sound");
    }
    if (!loop.ok)
        return fail("Bad loop tags in vorbis file " + source.vorbisPath + ": check failed: " + loop.failed);
    if (cut)
        source.loadReport = "Recording " + source.vorbisPath + " is cut short: it plays the " + std::to_string(oggLen) +
                            " frames that exist";

    source.streamRate = static_cast<int32_t>(info.sample_rate);
    source.streamChannels = info.channels;
    if (info.channels != 2 || static_cast<int>(info.sample_rate) != kOutputRate) {
        // One chunk's stream frames at most, the frame before them and one spare.
        const auto frames = static_cast<size_t>(
            std::ceil(static_cast<double>(kChunkFrames) * info.sample_rate / kOutputRate)) + 3;
        source.converted.assign(2 * frames, 0.0f);
    }
    source.vorbis = vorbis;
    source.loopStart = loop.start;
    source.loopEnd = loop.end;
    source.loading.store(0);
}

void startVorbisLoad(SourceObj& source) {
    SDL_Thread* thread = SDL_CreateThread(velmoLoadVorbis, "velmoLoadVorbis", &source);
    if (thread == nullptr) {
        source.loadReport = "Failed to start loading " + source.vorbisPath + ": " + SDL_GetError();
        endSource(source);
        source.loading.store(0);
        return;
    }
    SDL_DetachThread(thread);
}

}  // namespace velmo::audio
