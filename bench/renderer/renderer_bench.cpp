// Whole emulated frames (palette hand-over, 180 lines of register hand-over
// and drawing) at 320 x 180. The time per iteration is the time of one frame.
// Each frame case also times hot copies of a whole picture (320 x 180 x 4
// bytes) now and then between its frames and reports its median frame in
// such copies ("x_copy"), a figure a busy machine disturbs less than times.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "renderer/scanline_renderer.h"
#include "velmo/video/video.h"

namespace {

extern "C" void noInterrupts(int32_t) {}

struct Scene {
    std::unique_ptr<hw::SharedHardwareBlock> block = std::make_unique<hw::SharedHardwareBlock>();
    std::vector<uint32_t> output = std::vector<uint32_t>(320 * 180);

    Scene() {
        velmo::video::setLcdSize(320, 180);
        velmo::video::gbaInit(*block);
    }
    void start() { velmo::video::vidStart(*block, 320 * 4, output.data()); }
    void reg(uint32_t offset, uint16_t v) { block->reg16(offset) = v; }

    void palette() {
        for (int i = 0; i < 768; ++i) block->palette()[i] = static_cast<uint16_t>((i * 2654435761u) >> 17);
    }
    // Art as games draw it: shapes of a few colours in runs, with clear
    // areas around them. Pixel (x, y) of tile or sprite tile t.
    static int art(int t, int x, int y, int colours) {
        const int d = (x - 3 - t % 3) * (x - 3 - t % 3) + (y - 4 + t % 2) * (y - 4 + t % 2);
        if (d > 10 + t % 7) return 0;
        return 1 + (t + (d > 4)) % colours;
    }
    void tiles() {
        for (int t = 1; t < 32; ++t)
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; x += 2)
                    block->vram[32 * t + 4 * y + x / 2] = static_cast<uint8_t>(art(t, x, y, 15) | (art(t, x + 1, y, 15) << 4));
        for (int t = 1; t < 64; ++t)
            for (int i = 0; i < 64; ++i) block->vram[0x8000 + 64 * t + i] = static_cast<uint8_t>(art(t, i % 8, i / 8, 200));
        for (int t = 0; t < 1024; ++t)
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; x += 2)
                    block->vram[0x20000 + 32 * t + 4 * y + x / 2] =
                        static_cast<uint8_t>(art(t + 3, x, y, 15) | (art(t + 3, x + 1, y, 15) << 4));
    }
    void textMap(int sb, int seed) {
        for (int i = 0; i < 1024; ++i) {
            const uint16_t e = static_cast<uint16_t>(1 + (i * seed) % 31) | static_cast<uint16_t>(((i + seed) % 4) << 10) |
                               static_cast<uint16_t>(((i / 32 + seed) % 16) << 12);
            std::memcpy(block->vram + 0x30000 + 0x800 * sb + 2 * i, &e, 2);
        }
    }
    void sprite(int i, uint32_t a, uint32_t b, uint32_t c) {
        std::memcpy(block->oam + 16 * i, &a, 4);
        std::memcpy(block->oam + 16 * i + 4, &b, 4);
        std::memcpy(block->oam + 16 * i + 8, &c, 4);
    }
    void hideSprites() {
        for (int i = 0; i < 256; ++i) sprite(i, 1u << 9, 0, 0);
    }
    void windows(bool both) {
        reg(hw::reg::WIN0L, 40);
        reg(hw::reg::WIN0R, 200);
        reg(hw::reg::WIN0T, 20);
        reg(hw::reg::WIN0B, 150);
        reg(hw::reg::WIN1L, 260);
        reg(hw::reg::WIN1R, 80);
        reg(hw::reg::WIN1T, 60);
        reg(hw::reg::WIN1B, 170);
        reg(hw::reg::WININ, 0x3F | (both ? 0x37 << 8 : 0));
        reg(hw::reg::WINOUT, 0x2F | (0x3F << 8));
    }
    // A filled circle, 64 x 64 pixels of 4-bit tiles from sprite tile `tile`
    // on (one-dimensional mapping): the shape of a light.
    void circle(int tile) {
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const int dx = 2 * x - 63, dy = 2 * y - 63;
                const uint8_t v = dx * dx + dy * dy < 64 * 64 ? 1 : 0;
                uint8_t& b = block->vram[0x20000 + 32 * (tile + (y / 8) * 8 + x / 8) + 4 * (y % 8) + (x % 8) / 2];
                b = static_cast<uint8_t>(x % 2 ? (b & 0x0F) | v << 4 : (b & 0xF0) | v);
            }
    }
    // n lights: the circle as double-size affine sprite-window sprites of
    // sizes between 80 and 128 pixels, scattered over the screen, from entry
    // `first` on, each with its own matrix.
    void lights(int first, int n, int tile) {
        for (int i = 0; i < n; ++i) {
            const int m = first + i;
            const int32_t scale = 256 + 32 * (i % 4);  // texture steps per screen pixel
            const int32_t v[4] = {scale, 0, 0, scale};
            for (int k = 0; k < 4; ++k) std::memcpy(block->oam + 16 * (4 * m + k) + 12, &v[k], 4);
            const int x = (i * 97) % 300 - 50, y = (i * 61) % 160 - 50;
            sprite(first + i, static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16 | (3u << 8) | (2u << 10),
                   static_cast<uint32_t>(static_cast<uint16_t>(x)) << 16 | (3u << 14) | (static_cast<uint32_t>(m) << 8),
                   static_cast<uint32_t>(tile) | (3u << 11));
        }
    }
    // n regular 32 x 32 sprites from entry `first` on, of priority 1 or 2.
    void creatures(int first, int n, bool semiTransparent) {
        for (int i = 0; i < n; ++i)
            sprite(first + i, ((15 + (i * 43) % 150) << 16) | ((semiTransparent && i % 3 == 0) ? (1u << 10) : 0),
                   ((i * 71) % 300) << 16 | (2u << 14) | ((i % 2) << 12),
                   static_cast<uint32_t>(16 * i) | ((1 + i % 2) << 11) | ((i % 16) << 16));
    }
};

// RENDERER_VECTOR_LEVEL=<name> in the environment draws every case with at
// most that level's instructions.
constexpr const char* kLevelNames[] = {"sse2", "ssse3", "avx2", "avx512"};

// Set by the baseline runs: draw with the instructions of this level at
// most, as on a processor without the wider ones.
ruvo::VectorLevel gVectorCap = ruvo::VectorLevel::avx512;
// Set by the step-gain runs (StepGains below).
bool gStepGains = false;
struct Drawing;
void runStepGains(benchmark::State& state, Scene& scene);

using Clock = std::chrono::steady_clock;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// A whole picture copied from one buffer to another, both hot.
struct HotCopy {
    std::vector<uint32_t> from = std::vector<uint32_t>(320 * 180, 0x00123456);
    std::vector<uint32_t> to = std::vector<uint32_t>(320 * 180);
    // Answers its time in seconds.
    double timed() {
        const auto start = Clock::now();
        std::memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t));
        benchmark::ClobberMemory();
        return std::chrono::duration<double>(Clock::now() - start).count();
    }
};

void runFrames(benchmark::State& state, Scene& scene) {
    scene.start();
    ruvo::ScanlineRenderer& r = velmo::video::renderer();
    if (const char* level = std::getenv("RENDERER_VECTOR_LEVEL")) {
        const std::string name = level;
        for (const auto l : {ruvo::VectorLevel::sse2, ruvo::VectorLevel::ssse3, ruvo::VectorLevel::avx2})
            if (name == kLevelNames[static_cast<int>(l)] && l < r.vectorLevel) r.vectorLevel = l;
    }
    if (gVectorCap < r.vectorLevel) r.vectorLevel = gVectorCap;
    if (gStepGains) {
        runStepGains(state, scene);
        return;
    }
    HotCopy copy;
    std::vector<double> frames, copies;
    for (auto _ : state) {
        const auto start = Clock::now();
        velmo::video::vidDraw(*scene.block, noInterrupts);
        benchmark::DoNotOptimize(scene.output.data());
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        frames.push_back(seconds);
        // Now and then a few copies, the first to make them hot again.
        if (frames.size() % 16 == 1) {
            copy.timed();
            for (int i = 0; i < 8; ++i) copies.push_back(copy.timed());
        }
    }
    state.counters["median_us"] = median(frames) * 1e6;
    state.counters["x_copy"] = median(frames) / median(copies);
}

// Four 4-bit text backgrounds, two windows, alpha blending.
void BusyTextFrame(benchmark::State& state) {
    Scene s;
    s.palette();
    s.tiles();
    for (int b = 0; b < 4; ++b) {
        s.textMap(8 + b, 3 + 2 * b);
        s.reg(hw::reg::BG0CNT + 2 * b, static_cast<uint16_t>(b | ((8 + b) << 8)));
        s.reg(hw::reg::BG0HOFS + 4 * b, static_cast<uint16_t>(13 * b + 5));
        s.reg(hw::reg::BG0VOFS + 4 * b, static_cast<uint16_t>(7 * b));
    }
    s.windows(true);
    s.reg(hw::reg::BLDCNT, 0x0001 | (1 << 6) | 0x0E00 | 0x2000);
    s.reg(hw::reg::BLDALPHA, 10 | (6 << 8));
    s.reg(hw::reg::DISPCNT, 0x0F00 | 0x2000 | 0x4000);
    runFrames(state, s);
}

// Two 4-bit text backgrounds, 64 regular sprites, one window, alpha blending.
void TypicalGameFrame(benchmark::State& state) {
    Scene s;
    s.palette();
    s.tiles();
    s.hideSprites();
    for (int b = 0; b < 2; ++b) {
        s.textMap(8 + b, 5 + b);
        s.reg(hw::reg::BG0CNT + 2 * b, static_cast<uint16_t>((b + 1) | ((8 + b) << 8)));
        s.reg(hw::reg::BG0HOFS + 4 * b, static_cast<uint16_t>(31 * b));
    }
    for (int i = 0; i < 64; ++i) {
        const int size = 1 + i % 2;  // 16 x 16 and 32 x 32
        s.sprite(i, ((20 + (i * 37) % 150) << 16), ((i * 53) % 300) << 16 | (size << 14) | ((i % 2) << 12),
                 static_cast<uint32_t>(16 * i) | ((i % 3) << 11) | ((i % 16) << 16));
    }
    s.windows(false);
    s.reg(hw::reg::BLDCNT, 0x0001 | (1 << 6) | 0x0200 | 0x2000);
    s.reg(hw::reg::BLDALPHA, 12 | (4 << 8));
    s.reg(hw::reg::DISPCNT, 0x0300 | 0x1000 | 0x0040 | 0x2000);
    runFrames(state, s);
}

// Two affine backgrounds, 128 affine sprites, both windows, blending on every layer.
void WorstCaseFrame(benchmark::State& state) {
    Scene s;
    s.palette();
    s.tiles();
    s.hideSprites();
    for (int i = 0; i < 64 * 64; ++i) s.block->vram[0x30000 + 16 * 0x800 + i] = static_cast<uint8_t>(1 + i % 63);
    s.reg(hw::reg::BG2CNT, static_cast<uint16_t>(1 | (2 << 2) | (16 << 8) | (1 << 13) | (1 << 14)));
    s.reg(hw::reg::BG3CNT, static_cast<uint16_t>(2 | (2 << 2) | (16 << 8) | (1 << 13) | (2 << 14)));
    s.reg(hw::reg::BG2PA, 200);
    s.reg(hw::reg::BG2PB, static_cast<uint16_t>(-120));
    s.reg(hw::reg::BG2PC, 120);
    s.reg(hw::reg::BG2PD, 200);
    s.reg(hw::reg::BG3PA, 300);
    s.reg(hw::reg::BG3PC, 40);
    for (int i = 0; i < 128; ++i) {
        const int size = 1 + i % 2;
        s.sprite(i, ((10 + (i * 41) % 160) << 16) | (3u << 8) | ((i % 4 == 0) ? (1u << 10) : 0),
                 ((i * 59) % 310) << 16 | (size << 14) | ((i % 32) << 8),
                 static_cast<uint32_t>(16 * i) | ((i % 4) << 11) | ((i % 16) << 16));
    }
    for (int m = 0; m < 32; ++m) {
        const int32_t v[4] = {256 - 3 * m, 5 * m, -5 * m, 256 - 3 * m};
        for (int k = 0; k < 4; ++k) std::memcpy(s.block->oam + 16 * (4 * m + k) + 12, &v[k], 4);
    }
    s.windows(true);
    s.reg(hw::reg::BLDCNT, 0x003F | (1 << 6) | 0x3F00);
    s.reg(hw::reg::BLDALPHA, 9 | (7 << 8));
    s.reg(hw::reg::DISPCNT, 2 | 0x0C00 | 0x1000 | 0x0040 | 0x2000 | 0x4000);
    runFrames(state, s);
}

// A dark level lit by lights: three text backgrounds (a darkness of its
// own, the world, a sky), the darkness alpha-blended over the others and cut
// away inside eight lights (double-size affine sprite-window sprites) and
// inside window 0, 24 creatures.
void SpriteWindowFrame(benchmark::State& state) {
    Scene s;
    s.palette();
    s.tiles();
    s.hideSprites();
    s.circle(512);
    for (int b = 1; b < 4; ++b) {
        s.textMap(8 + b, 3 + 2 * b);
        s.reg(hw::reg::BG0CNT + 2 * b, static_cast<uint16_t>((b - 1) | ((8 + b) << 8)));
        s.reg(hw::reg::BG0HOFS + 4 * b, static_cast<uint16_t>(29 * b));
        s.reg(hw::reg::BG0VOFS + 4 * b, static_cast<uint16_t>(5 * b));
    }
    s.creatures(0, 24, false);
    s.lights(24, 8, 512);
    s.reg(hw::reg::WIN0L, 120);
    s.reg(hw::reg::WIN0R, 200);
    s.reg(hw::reg::WIN0T, 60);
    s.reg(hw::reg::WIN0B, 120);
    s.reg(hw::reg::WININ, 0x3D);
    s.reg(hw::reg::WINOUT, 0x3F | (0x3D << 8));
    s.reg(hw::reg::BLDCNT, 0x0002 | (1 << 6) | 0x3C00);
    s.reg(hw::reg::BLDALPHA, 11 | (5 << 8));
    s.reg(hw::reg::DISPCNT, 0x0E00 | 0x1000 | 0x0040 | 0x2000 | 0x8000);
    runFrames(state, s);
}

// Two text backgrounds and a rotated affine one (mode 1) under all three
// windows: brightened outside them and in window 1, not in window 0 nor in
// the sprite window (six lights), with semi-transparent creatures among 32.
void BrightnessWindowsFrame(benchmark::State& state) {
    Scene s;
    s.palette();
    s.tiles();
    s.hideSprites();
    s.circle(512);
    for (int b = 0; b < 2; ++b) {
        s.textMap(8 + b, 7 + b);
        s.reg(hw::reg::BG0CNT + 2 * b, static_cast<uint16_t>(b | ((8 + b) << 8)));
        s.reg(hw::reg::BG0HOFS + 4 * b, static_cast<uint16_t>(17 * b + 3));
    }
    for (int i = 0; i < 32 * 32; ++i) s.block->vram[0x30000 + 16 * 0x800 + i] = static_cast<uint8_t>(1 + i % 63);
    s.reg(hw::reg::BG2CNT, static_cast<uint16_t>(2 | (2 << 2) | (16 << 8) | (1 << 13) | (1 << 14)));
    s.reg(hw::reg::BG2PA, 230);
    s.reg(hw::reg::BG2PB, static_cast<uint16_t>(-60));
    s.reg(hw::reg::BG2PC, 60);
    s.reg(hw::reg::BG2PD, 230);
    s.creatures(0, 32, true);
    s.lights(32, 6, 512);
    s.windows(true);
    s.reg(hw::reg::WININ, 0x1F | (0x3F << 8));
    s.reg(hw::reg::WINOUT, 0x3F | (0x1F << 8));
    s.reg(hw::reg::BLDCNT, 0x0007 | 0x0010 | (2 << 6));
    s.reg(hw::reg::BLDY, 6);
    s.reg(hw::reg::DISPCNT, 1 | 0x0700 | 0x1000 | 0x0040 | 0x2000 | 0x4000 | 0x8000);
    runFrames(state, s);
}

// How the renderer draws: as it does, or with one or all of its faster
// ways of drawing turned back (to time what each one gains).
struct Drawing {
    const char* name;
    bool objWindowByPixel, spanBySpan;
    ruvo::VectorLevel cap;  // the widest vector instructions drawn with
};
constexpr Drawing kAsIs{"as_is", false, false, ruvo::VectorLevel::avx512};
constexpr Drawing kDrawingsBefore[] = {
    {"sprite_window_by_pixel", true, false, ruvo::VectorLevel::avx512},
    {"span_by_span", false, true, ruvo::VectorLevel::avx512},
    {"avx2", false, false, ruvo::VectorLevel::avx2},
    {"all_three", true, true, ruvo::VectorLevel::avx2},
};

// A scene's frames drawn in turn as the renderer draws and in each way of
// kDrawingsBefore, so that a busy machine disturbs them all alike; counters:
// each way's median frame over the median frame as is (what the faster way
// gains), and the median frame as is in microseconds.
void StepGains(benchmark::State& state, void (*scene)(benchmark::State&)) {
    gStepGains = true;
    scene(state);
    gStepGains = false;
}

void runStepGains(benchmark::State& state, Scene& scene) {
    ruvo::ScanlineRenderer& r = velmo::video::renderer();
    const ruvo::VectorLevel detected = r.vectorLevel;
    auto timed = [&](const Drawing& d) {
        r.objWindowByPixel = d.objWindowByPixel;
        r.spanBySpan = d.spanBySpan;
        r.vectorLevel = std::min(detected, d.cap);
        const auto start = Clock::now();
        velmo::video::vidDraw(*scene.block, noInterrupts);
        benchmark::DoNotOptimize(scene.output.data());
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    std::vector<double> asIs;
    std::vector<std::vector<double>> before(std::size(kDrawingsBefore));
    for (auto _ : state) {
        const double seconds = timed(kAsIs);
        state.SetIterationTime(seconds);
        asIs.push_back(seconds);
        for (size_t i = 0; i < std::size(kDrawingsBefore); ++i) before[i].push_back(timed(kDrawingsBefore[i]));
    }
    timed(kAsIs);
    state.counters["median_us"] = median(asIs) * 1e6;
    for (size_t i = 0; i < std::size(kDrawingsBefore); ++i)
        state.counters[kDrawingsBefore[i].name] = median(before[i]) / median(asIs);
}

// The hot copy the frames are counted in.
void HotFrameCopy(benchmark::State& state) {
    HotCopy copy;
    for (auto _ : state) state.SetIterationTime(copy.timed());
}

}  // namespace

BENCHMARK(HotFrameCopy)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BusyTextFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(TypicalGameFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(WorstCaseFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(SpriteWindowFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BrightnessWindowsFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_CAPTURE(StepGains, BusyTextFrame, BusyTextFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(StepGains, TypicalGameFrame, TypicalGameFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(StepGains, WorstCaseFrame, WorstCaseFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(StepGains, SpriteWindowFrame, SpriteWindowFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(StepGains, BrightnessWindowsFrame, BrightnessWindowsFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

namespace {
// The fixed cost of a frame: hand-over, backdrop and copy, no layers.
void EmptyFrame(benchmark::State& state) {
    Scene s;
    s.palette();
    s.reg(hw::reg::DISPCNT, 0);
    runFrames(state, s);
}
}  // namespace
BENCHMARK(EmptyFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

namespace {
// The scenes again on the SSE2 baseline of every x86-64 processor.
void OnBaselineVectors(benchmark::State& state, void (*scene)(benchmark::State&)) {
    gVectorCap = ruvo::VectorLevel::sse2;
    scene(state);
    gVectorCap = ruvo::VectorLevel::avx512;
}
}  // namespace
BENCHMARK_CAPTURE(OnBaselineVectors, BusyTextFrame, BusyTextFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(OnBaselineVectors, TypicalGameFrame, TypicalGameFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(OnBaselineVectors, WorstCaseFrame, WorstCaseFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(OnBaselineVectors, SpriteWindowFrame, SpriteWindowFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
