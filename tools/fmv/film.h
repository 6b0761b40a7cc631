// The drawing kit of our video footage: indexed pictures, palettes built
// from ramps, and the shapes the scenes under content/video are drawn with.
// A film is a sequence of pictures with hold times; the encoder
// (tools/fmv/encode.h) turns it into the game's video data.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace film {

inline constexpr int kWidth = 320;   // a full screen of the handheld's picture
inline constexpr int kHeight = 184;  // 23 rows of tiles; the last four lines stay below the screen

struct Rgb {
    uint8_t r, g, b;
};

// 15-bit BGR, as background palette memory holds it.
constexpr uint16_t bgr555(Rgb c) {
    return static_cast<uint16_t>((c.r >> 3) | ((c.g >> 3) << 5) | ((c.b >> 3) << 10));
}
// The colour `t` of the way from a to b (t 0..1).
Rgb mix(Rgb a, Rgb b, double t);

// A palette of exactly the size a video needs, filled with named ramps.
class Palette {
public:
    explicit Palette(int size) : size_(size) {}
    // One colour; returns its index.
    int add(Rgb c);
    // n colours from a to b, both ends included; returns the first index.
    int ramp(Rgb a, Rgb b, int n);
    // n colours through the stops, evenly; returns the first index.
    int ramp(std::initializer_list<Rgb> stops, int n);
    // The colours left to fill the palette's size.
    int left() const { return size_ - static_cast<int>(colours_.size()); }
    int size() const { return size_; }
    const std::vector<uint16_t>& colours() const { return colours_; }
    const std::vector<Rgb>& rgb() const { return rgb_; }

private:
    int size_;
    std::vector<uint16_t> colours_;
    std::vector<Rgb> rgb_;
};

struct Pt {
    int x, y;
};

// An indexed picture; index 0 is transparent where the game lets a layer
// behind show through, else the first colour of the palette.
class Picture {
public:
    Picture(int w = kWidth, int h = kHeight, uint8_t fill = 0);
    int w() const { return w_; }
    int h() const { return h_; }
    uint8_t get(int x, int y) const;
    void set(int x, int y, uint8_t c);  // clipped
    const std::vector<uint8_t>& pixels() const { return px_; }
    std::vector<uint8_t>& pixels() { return px_; }

    void fill(uint8_t c);
    void rect(int x, int y, int w, int h, uint8_t c);
    void hline(int x0, int x1, int y, uint8_t c);
    void disc(int cx, int cy, int r, uint8_t c);
    void ellipse(int cx, int cy, int rx, int ry, uint8_t c);
    // Ring between radii r0 (exclusive) and r1 (inclusive).
    void ring(int cx, int cy, int r0, int r1, uint8_t c);
    // Filled polygon (even-odd rule, pixel centres).
    void poly(const std::vector<Pt>& pts, uint8_t c);
    void poly(std::initializer_list<Pt> pts, uint8_t c) { poly(std::vector<Pt>(pts), c); }
    void line(int x0, int y0, int x1, int y1, uint8_t c);
    // A line of square pen `width` pixels.
    void thickLine(int x0, int y0, int x1, int y1, int width, uint8_t c);
    // Rows y0..y1 in bands of the ramp first..first+count-1, top to bottom.
    void vgradient(int y0, int y1, int first, int count);
    // Pixels of colour `from` in the rectangle become `to`.
    void recolour(int x, int y, int w, int h, uint8_t from, uint8_t to);
    // A 1-pixel outline of colour c around every non-transparent pixel,
    // outside it (4 neighbours), within the picture.
    void outline(uint8_t c);
    // Copies the non-zero pixels of src with its top-left at (x, y).
    void blit(const Picture& src, int x, int y, bool flipX = false, bool flipY = false);
    // The same, each source pixel drawn as a scale x scale square.
    void blitScaled(const Picture& src, int x, int y, int scale, bool flipX = false);
    // Rows of characters; each character's colour from the legend
    // (pairs "c=index"; '.' and ' ' are transparent).
    void grid(const std::vector<std::string>& rows, const std::vector<std::pair<char, uint8_t>>& legend, int x,
              int y, bool flipX = false);

private:
    int w_, h_;
    std::vector<uint8_t> px_;
};

// A reproducible pseudo-random value 0..n-1 of (a, b, seed).
int hashed(int a, int b, int seed, int n);

// A video's footage: its name, palette and frames with hold times (a frame
// stays hold + 1 vertical blanks on screen).
struct Film {
    std::string name;
    std::vector<uint16_t> palette;
    std::vector<Picture> frames;
    std::vector<int> holds;
    // Bright flashes: the frames that the scene playing the video dims when
    // the player has turned flashing off.
    std::vector<int> flashFrames;

    void add(const Picture& p, int hold) {
        frames.push_back(p);
        holds.push_back(hold);
    }
};

}  // namespace film
