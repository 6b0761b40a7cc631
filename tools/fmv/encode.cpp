/*
 * Turns a film into compressed tile and map blocks in a shared blob, plus a record of where each
 * frame's blocks lie. For each frame, encode checks the hold time and colour indices, has
 * encodeFrame cut the picture into merged tiles and a map, compresses both with rlCompress and
 * hands them to Blob::put. The offsets that come back refer to that one blob, so it must be kept
 * with every video encoded into it. A refusal is thrown as EncodeError, and blocks of frames
 * already encoded then stay in the blob.
 */
#include "encode.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace fmvenc {

namespace {

using Tile = std::array<uint8_t, kTileBytes>;

// Mixes in each of the 64 bytes by xor and multiply. A collision only costs time, since the map
// still compares whole tiles.
struct TileHash {
    size_t operator()(const Tile& t) const {
        size_t h = 1469598103934665603ull;
        for (uint8_t b : t) h = (h ^ b) * 1099511628211ull;
        return h;
    }
};

// A flip undoes itself, so the flags that turn a new tile into a stored one also turn the stored
// one into the new.
Tile flipped(const Tile& t, bool h, bool v) {
    Tile out{};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) out[y * 8 + x] = t[(v ? 7 - y : y) * 8 + (h ? 7 - x : x)];
    return out;
}

// The map is two blocks of 1024 entries, left half first, with the low byte of each entry first.
// For x = 33, y = 2 the entry is 1024 + 64 + 1 = 1089, at byte 2178.
void putEntry(std::vector<uint8_t>& map, int x, int y, uint16_t entry) {
    const size_t at = 2 * (static_cast<size_t>(x / 32) * 1024 + static_cast<size_t>(y) * 32 + x % 32);
    map[at] = static_cast<uint8_t>(entry);
    map[at + 1] = static_cast<uint8_t>(entry >> 8);
}

}  // namespace

std::vector<uint8_t> rlCompress(const std::vector<uint8_t>& data) {
    const size_t n = data.size();
    if (n >= (1u << 24)) throw EncodeError("a block of 16 MB or more");
    std::vector<uint8_t> out = {0x30, static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8),
                                static_cast<uint8_t>(n >> 16)};
    std::vector<uint8_t> literal;
    // Writes the pending literals in pieces of up to 128, each after a byte holding its length
    // less one: 300 literals give lengths 127, 127 and 43.
    auto flush = [&] {
        size_t at = 0;
        while (at < literal.size()) {
            const size_t chunk = std::min<size_t>(128, literal.size() - at);
            out.push_back(static_cast<uint8_t>(chunk - 1));
            out.insert(out.end(), literal.begin() + static_cast<long>(at), literal.begin() + static_cast<long>(at + chunk));
            at += chunk;
        }
        literal.clear();
    };
    size_t i = 0;
    while (i < n) {
        // Seven bits hold the run length less 3, hence the limit of 130: 200 equal bytes become
        // runs of 130 (0xFF) and 70 (0xC3).
        size_t run = 1;
        while (i + run < n && run < 130 && data[i + run] == data[i]) ++run;
        if (run >= 3) {
            // Literals gathered so far come before this run in the data, so they must go out
            // first.
            flush();
            out.push_back(static_cast<uint8_t>(0x80 | (run - 3)));
            out.push_back(data[i]);
        } else {
            literal.insert(literal.end(), data.begin() + static_cast<long>(i), data.begin() + static_cast<long>(i + run));
        }
        i += run;
    }
    // Literals at the end have no run after them to flush them. The padding that follows is not
    // counted in the header's size.
    flush();
    while (out.size() % 4) out.push_back(0);
    return out;
}

FrameData encodeFrame(const film::Picture& picture, const std::string& where) {
    if (picture.w() % 8 || picture.h() % 8)
        throw EncodeError(where + ": " + std::to_string(picture.w()) + " x " + std::to_string(picture.h()) +
                          " pixels is not whole tiles");
    const int cols = picture.w() / 8, rows = picture.h() / 8;
    if (cols > kMapWidth || rows > kMapHeight)
        throw EncodeError(where + ": " + std::to_string(cols) + " x " + std::to_string(rows) +
                          " tiles do not fit the 64 x 32 map");
    FrameData f;
    f.map.assign(kMapBytes, 0);
    std::unordered_map<Tile, uint16_t, TileHash> index;
    std::vector<Tile> tiles;
    const Tile blank{};
    // Map cells outside the picture stay zero and so show tile 0, which must therefore be the
    // blank one.
    tiles.push_back(blank);
    index.emplace(blank, 0);
    for (int ty = 0; ty < rows; ++ty)
        for (int tx = 0; tx < cols; ++tx) {
            Tile t{};
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) t[y * 8 + x] = picture.get(tx * 8 + x, ty * 8 + y);
            uint16_t entry = 0;
            bool found = false;
            // The unflipped tile is tried first, so an exact match carries no flip bits. A match
            // with tile 5 after a horizontal flip gives 0x405.
            for (int flips = 0; flips < 4 && !found; ++flips) {
                const bool h = flips & 1, v = flips & 2;
                const auto it = index.find(flips ? flipped(t, h, v) : t);
                if (it != index.end()) {
                    entry = static_cast<uint16_t>(it->second | (h ? 0x400 : 0) | (v ? 0x800 : 0));
                    found = true;
                }
            }
            if (!found) {
                // Indices stay within 0..1023, ten bits, so they never run into the flip bits.
                if (static_cast<int>(tiles.size()) == kMaxTiles)
                    throw EncodeError(where + ": more than " + std::to_string(kMaxTiles) +
                                      " different tiles (64 KB of tile memory)");
                entry = static_cast<uint16_t>(tiles.size());
                index.emplace(t, entry);
                tiles.push_back(t);
            }
            putEntry(f.map, tx, ty, entry);
        }
    f.tileCount = static_cast<int>(tiles.size());
    f.tiles.reserve(tiles.size() * kTileBytes);
    for (const Tile& t : tiles) f.tiles.insert(f.tiles.end(), t.begin(), t.end());
    return f;
}

size_t Blob::put(const std::vector<uint8_t>& block) {
    // The whole content is the key, so only identical blocks share an offset.
    std::string key(block.begin(), block.end());
    const auto it = offsets_.find(key);
    if (it != offsets_.end()) return it->second;
    while (bytes_.size() % 4) bytes_.push_back(0);
    const size_t at = bytes_.size();
    bytes_.insert(bytes_.end(), block.begin(), block.end());
    offsets_.emplace(std::move(key), at);
    return at;
}

EncodedVideo encode(const film::Film& film, Blob& blob) {
    const std::string& name = film.name;
    if (film.palette.empty() || film.palette.size() > 256)
        throw EncodeError(name + ": a palette of " + std::to_string(film.palette.size()) +
                          " colours; a video has 1 to 256");
    if (film.holds.size() != film.frames.size())
        throw EncodeError(name + ": " + std::to_string(film.frames.size()) + " frames but " +
                          std::to_string(film.holds.size()) + " hold times");
    EncodedVideo v;
    v.name = name;
    v.palette = film.palette;
    for (size_t k = 0; k < film.frames.size(); ++k) {
        const std::string where = name + " frame " + std::to_string(k);
        const int hold = film.holds[k];
        // Checked before the hold is narrowed to one byte below, where a larger value would wrap.
        if (hold < 0 || hold > kMaxHold)
            throw EncodeError(where + ": hold time " + std::to_string(hold) + " is outside 0.." +
                              std::to_string(kMaxHold));
        for (uint8_t p : film.frames[k].pixels())
            if (p >= film.palette.size())
                throw EncodeError(where + ": colour " + std::to_string(p) + " is past the palette's " +
                                  std::to_string(film.palette.size()) + " colours");
        const FrameData f = encodeFrame(film.frames[k], where);
        v.largestTileCount = std::max(v.largestTileCount, f.tileCount);
        v.tileBlocks.push_back(blob.put(rlCompress(f.tiles)));
        v.mapBlocks.push_back(blob.put(rlCompress(f.map)));
        v.durations.push_back(static_cast<uint8_t>(hold));
    }
    return v;
}

}  // namespace fmvenc
