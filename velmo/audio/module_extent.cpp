/*
 * Works out how many bytes a tracker module should have from the sizes and offsets in its headers,
 * without decoding any music. moduleLayout picks the format by its signature and hands one Reader
 * to that format's function, which walks the pieces in file order (XM), takes the furthest end of
 * any piece (S3M, IT) or adds up pattern and sample sizes (MOD). The Reader remembers whether a
 * field read ran past the end, so headersCut is taken only after that function returns.
 */
#include "velmo/audio/module_extent.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace velmo::audio {

namespace {

// Reads little- and big-endian fields; a field beyond the end reads as 0 and
// marks the reader as having run out, so that a header cut off by the end of
// the file still adds its own size to the extent.
struct Reader {
    std::span<const uint8_t> bytes;
    bool short_ = false;

    uint32_t byte(uint64_t at) {
        if (at >= bytes.size()) {
            short_ = true;
            return 0;
        }
        return bytes[at];
    }
    // The shifts bind tighter than the |, so bytes 34 12 (hex) give 0x1234 here and 0x3412 in
    // be16.
    uint32_t le16(uint64_t at) { return byte(at) | byte(at + 1) << 8; }
    uint32_t le32(uint64_t at) { return le16(at) | le16(at + 2) << 16; }
    uint32_t be16(uint64_t at) { return byte(at) << 8 | byte(at + 1); }
    // Text that does not fit in the file is simply absent: unlike byte(), this leaves short_
    // alone, so that probing for signatures does not count as a cut header.
    bool has(uint64_t at, std::string_view text) {
        return at + text.size() <= bytes.size() && std::memcmp(bytes.data() + at, text.data(), text.size()) == 0;
    }
};

// Extended modules: header, patterns (each with its packed size), then
// instruments, each followed by its sample headers and sample data.
std::optional<uint64_t> xmExtent(Reader& r) {
    const uint64_t headerSize = r.le32(60);
    const uint32_t patterns = r.le16(70);
    const uint32_t instruments = r.le16(72);
    uint64_t at = 60 + headerSize;
    // Adds the pattern header's own length and the packed size stored 7 bytes into it: 9 and 100
    // move on by 109. Stopping at short_ keeps a cut file from running through up to 65535 empty
    // rounds.
    for (uint32_t p = 0; p < patterns && !r.short_; ++p) at += r.le32(at) + r.le16(at + 7);
    for (uint32_t i = 0; i < instruments && !r.short_; ++i) {
        const uint64_t size = r.le32(at);
        const uint32_t samples = r.le16(at + 27);
        if (samples == 0) {
            at += size;
            continue;
        }
        const uint64_t sampleHeaderSize = r.le32(at + 29);
        uint64_t data = 0;
        // All sample headers of an instrument come before its sample data, so the lengths are
        // summed while the headers are walked. An instrument of 263 bytes with two 40-byte headers
        // and samples of 1000 and 500 bytes takes 263 + 80 + 1500 = 1843.
        uint64_t header = at + size;
        for (uint32_t s = 0; s < samples && !r.short_; ++s, header += sampleHeaderSize) data += r.le32(header);
        at = header + data;
    }
    return at;
}

// Scream Tracker 3: instruments and patterns found through paragraph pointers.
std::optional<uint64_t> s3mExtent(Reader& r) {
    const uint32_t orders = r.le16(32);
    const uint32_t instruments = r.le16(34);
    const uint32_t patterns = r.le16(36);
    const uint64_t pointers = 96 + orders;
    uint64_t extent = pointers + 2 * (instruments + patterns);
    for (uint32_t i = 0; i < instruments; ++i) {
        // A paragraph is 16 bytes, so pointer 0x20 means offset 512; pointer 0 is an empty slot.
        // Pieces may lie in any order, hence the maximum rather than a sum.
        const uint64_t at = uint64_t{r.le16(pointers + 2 * i)} * 16;
        if (at == 0) continue;
        extent = std::max(extent, at + 80);
        if (r.byte(at) != 1) continue;  // not a sample
        // The paragraph number has 24 bits with its high byte stored first: 01, then 0x0002, gives
        // 0x010002 * 16 = 0x100020.
        const uint64_t offset = (uint64_t{r.byte(at + 13)} << 16 | r.le16(at + 14)) * 16;
        const uint32_t flags = r.byte(at + 31);
        // The length counts sample points: flag 4 (16-bit) and flag 2 (stereo) each double it, so
        // 1000 points with both set are 4000 bytes.
        const uint64_t length = uint64_t{r.le32(at + 16)} * (flags & 4 ? 2 : 1) * (flags & 2 ? 2 : 1);
        if (offset != 0 && length != 0) extent = std::max(extent, offset + length);
    }
    for (uint32_t p = 0; p < patterns; ++p) {
        const uint64_t at = uint64_t{r.le16(pointers + 2 * (instruments + p))} * 16;
        if (at != 0) extent = std::max(extent, at + r.le16(at));
    }
    return extent;
}

// Impulse Tracker: instrument, sample and pattern offsets after the orders.
std::optional<uint64_t> itExtent(Reader& r) {
    const uint32_t orders = r.le16(0x20);
    const uint32_t instruments = r.le16(0x22);
    const uint32_t samples = r.le16(0x24);
    const uint32_t patterns = r.le16(0x26);
    const uint64_t table = 0xC0 + orders;
    uint64_t extent = table + 4 * (uint64_t{instruments} + samples + patterns);
    for (uint32_t i = 0; i < instruments; ++i) {
        const uint64_t at = r.le32(table + 4 * i);
        if (at != 0) extent = std::max(extent, at + 554);
    }
    for (uint32_t s = 0; s < samples; ++s) {
        const uint64_t at = r.le32(table + 4 * (instruments + s));
        if (at == 0) continue;
        extent = std::max(extent, at + 80);
        const uint32_t flags = r.byte(at + 0x12);
        if (!(flags & 1) || (flags & 8)) continue;  // no sample, or compressed: its size is not known
        const uint64_t pointer = r.le32(at + 0x48);
        // Here flag 2 means 16-bit and flag 4 stereo, the other way round from S3M.
        const uint64_t length = uint64_t{r.le32(at + 0x30)} * (flags & 2 ? 2 : 1) * (flags & 4 ? 2 : 1);
        if (pointer != 0 && length != 0) extent = std::max(extent, pointer + length);
    }
    for (uint32_t p = 0; p < patterns; ++p) {
        const uint64_t at = r.le32(table + 4 * (instruments + samples + p));
        // The stored length leaves out the 8-byte pattern header, so that is added.
        if (at != 0) extent = std::max(extent, at + 8 + r.le16(at));
    }
    return extent;
}

// Channels of a 31-sample module by its signature at 1080, or 0.
uint32_t modChannels(Reader& r) {
    if (r.has(1080, "M.K.") || r.has(1080, "M!K!") || r.has(1080, "FLT4") || r.has(1080, "4CHN")) return 4;
    if (r.has(1080, "FLT8")) return 8;
    if (r.bytes.size() < 1084) return 0;
    const uint8_t* s = r.bytes.data() + 1080;
    const auto digit = [](uint8_t c) { return c >= '0' && c <= '9'; };
    // "6CHN" gives 6, and the two-digit form below turns "12CH" into 12.
    if (digit(s[0]) && s[1] == 'C' && s[2] == 'H' && s[3] == 'N') return s[0] - '0';
    if (digit(s[0]) && digit(s[1]) && s[2] == 'C' && (s[3] == 'H' || s[3] == 'N'))
        return static_cast<uint32_t>((s[0] - '0') * 10 + (s[1] - '0'));
    return 0;
}

std::optional<uint64_t> modExtent(Reader& r, uint32_t channels) {
    uint32_t patterns = 0;
    // The highest pattern number in all 128 order entries counts, plus one since numbering starts
    // at 0.
    for (int o = 0; o < 128; ++o) patterns = std::max(patterns, r.byte(952 + o) + 1);
    uint64_t samples = 0;
    for (int s = 0; s < 31; ++s) samples += uint64_t{r.be16(20 + 30 * s + 22)} * 2;
    // A pattern has 64 rows of 4 bytes per channel, 1024 bytes for 4 channels. Six such patterns
    // and 20000 bytes of samples give 1084 + 6144 + 20000 = 27228.
    return 1084 + uint64_t{patterns} * 64 * 4 * channels + samples;
}

}  // namespace

ModuleLayout moduleLayout(std::span<const uint8_t> bytes) {
    Reader r{bytes};
    ModuleLayout layout;
    std::optional<uint64_t> extent;
    if (r.has(0, "Extended Module: ")) {
        extent = xmExtent(r);
    } else if (r.has(44, "SCRM")) {
        extent = s3mExtent(r);
    } else if (r.has(0, "IMPM")) {
        extent = itExtent(r);
    } else if (const uint32_t channels = modChannels(r)) {
        extent = modExtent(r, channels);
    } else {
        return layout;
    }
    layout.recognised = true;
    layout.extent = extent;
    layout.headersCut = r.short_;
    return layout;
}

}  // namespace velmo::audio
