// Renders a tracker module to a 44,100 Hz 16-bit stereo WAV file with libxmp,
// with spline interpolation and a little room (room.h): the recording style
// of the music.
//
//   xmrender MODULE POSITION loop|once|play SECONDS OUT.wav
//
// loop: plays from POSITION until the module comes back to a row it has
//   already played; the rows from there on are the loop.  The file holds the
//   lead-in and one pass of the loop taken from the second time round, so
//   notes still ringing from the end of the loop sound at its start and the
//   jump back is seamless, with a few frames of music beyond the loop points.
//   Prints "LOOPSTART=<frame> LOOPEND=<frame>".
// once: plays from POSITION until the module ends.
// play: plays SECONDS seconds, following the module's jumps, fading out over
//   the last three seconds.  When a whole second pass of the module's loop
//   fits before the fade, prints that pass as the loop points, so the file
//   also serves as a loop.
// peak: plays every order once as the runner does and prints
//   "PEAK=<largest 16-bit sample> RMS=<dBFS>", for mastering the module itself.
// rows: plays every order once as the runner does and prints one line
//   "<order> <row> <largest 16-bit sample>" per row, for finding the rows
//   whose notes make the module's peaks.
//
// Every recording is mastered (master.h) to one loudness under a peak ceiling.

#include <xmp.h>

#include "master.h"
#include "room.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kMaxSeconds = 900.0;
constexpr std::size_t kMargin = 8192;   // frames kept beyond the loop end
constexpr std::size_t kPreRoll = 2048;  // frames kept before a loop start at the file's start
constexpr std::size_t kRoomTail = 66150;  // 1.5 s of silence after a piece that ends

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "xmrender: %s\n", what.c_str());
  std::exit(1);
}

void put32(std::FILE* f, std::uint32_t v) {
  unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                        static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
  std::fwrite(b, 1, 4, f);
}

void put16(std::FILE* f, std::uint16_t v) {
  unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
  std::fwrite(b, 1, 2, f);
}

// frames: interleaved stereo samples.
void writeWav(const std::string& path, const std::vector<std::int16_t>& frames) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) fail("cannot write " + path);
  const auto bytes = static_cast<std::uint32_t>(frames.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  put32(f, 36 + bytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  put32(f, 16);
  put16(f, 1);
  put16(f, 2);
  put32(f, kRate);
  put32(f, kRate * 4);
  put16(f, 4);
  put16(f, 16);
  std::fwrite("data", 1, 4, f);
  put32(f, bytes);
  for (std::int16_t s : frames) put16(f, static_cast<std::uint16_t>(s));
  if (std::fclose(f) != 0) fail("cannot write " + path);
}

struct Player {
  xmp_context ctx = xmp_create_context();
  xmp_frame_info info{};

  Player(const std::string& path, int position, int rate = kRate, int interp = XMP_INTERP_SPLINE) {
    if (xmp_load_module(ctx, path.c_str()) != 0) fail("cannot load " + path);
    if (xmp_start_player(ctx, rate, 0) != 0) fail("cannot start the player");
    xmp_set_player(ctx, XMP_PLAYER_INTERP, interp);
    xmp_set_player(ctx, XMP_PLAYER_AMP, 2);
    if (position != 0 && xmp_set_position(ctx, position) < 0) fail("position outside the module");
  }
  ~Player() {
    xmp_end_player(ctx);
    xmp_release_module(ctx);
    xmp_free_context(ctx);
  }
  // Renders one tick and appends it to `out`; `info` then describes the tick.
  void tick(std::vector<std::int16_t>& out) {
    xmp_play_frame(ctx);
    xmp_get_frame_info(ctx, &info);
    const auto* s = static_cast<const std::int16_t*>(info.buffer);
    out.insert(out.end(), s, s + info.buffer_size / 2);
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) fail("usage: xmrender MODULE POSITION loop|once|play SECONDS OUT.wav");
  const std::string path = argv[1];
  const int position = std::atoi(argv[2]);
  const std::string mode = argv[3];
  const double seconds = std::atof(argv[4]);
  const std::string out = argv[5];
  const std::size_t cap = static_cast<std::size_t>(kMaxSeconds * kRate) * 2;

  Player p(path, position);
  std::vector<std::int16_t> pcm;
  std::unordered_map<int, std::size_t> seen;  // (order, row) -> frame it began at
  std::size_t loopStart = 0, loopLen = 0;
  // Renders one tick, noting where the module first comes back to a row.
  auto step = [&] {
    const std::size_t at = pcm.size() / 2;
    p.tick(pcm);
    if (p.info.frame == 0 && loopLen == 0) {
      auto [it, fresh] = seen.emplace(p.info.pos * 256 + p.info.row, at);
      if (!fresh) {
        loopStart = it->second;
        loopLen = at - loopStart;
      }
    }
  };
  if (mode == "loop") {
    for (;;) {
      step();
      if (loopLen && pcm.size() / 2 >= loopStart + 2 * loopLen + kMargin) break;
      if (pcm.size() > cap) fail("the module never comes back to a row it played: no loop");
    }
    room::apply(pcm);
    master::apply(pcm);
    // Lead-in, then the second pass, running on a little past the loop end.
    // Without a lead-in the file also starts a moment before the loop start
    // (the end of the first pass, faded in from silence so the song still
    // seems to begin on its first beat): the codec is least exact at the
    // edges of a stream, so neither loop point sits on one.
    const std::size_t pre = loopStart == 0 ? std::min(kPreRoll, loopLen) : 0;
    std::vector<std::int16_t> file(pcm.begin(), pcm.begin() + 2 * loopStart);
    file.insert(file.end(), pcm.begin() + 2 * (loopStart + loopLen - pre),
                pcm.begin() + 2 * (loopStart + 2 * loopLen + kMargin));
    for (std::size_t i = 0; i < 2 * pre; ++i)
      file[i] = static_cast<std::int16_t>(file[i] * static_cast<double>(i / 2) / static_cast<double>(pre));
    writeWav(out, file);
    std::printf("LOOPSTART=%zu LOOPEND=%zu\n", loopStart + pre, loopStart + pre + loopLen);
  } else if (mode == "once") {
    for (;;) {
      std::vector<std::int16_t> t;
      p.tick(t);
      if (p.info.loop_count > 0) break;
      pcm.insert(pcm.end(), t.begin(), t.end());
      if (pcm.size() > cap) fail("the module does not end");
    }
    pcm.resize(pcm.size() + 2 * kRoomTail, 0);  // the room rings on after the music
    room::apply(pcm);
    master::apply(pcm);
    writeWav(out, pcm);
  } else if (mode == "play") {
    const auto frames = static_cast<std::size_t>(seconds * kRate);
    if (frames == 0 || seconds > kMaxSeconds) fail("seconds out of range");
    while (pcm.size() / 2 < frames) step();
    pcm.resize(frames * 2);
    room::apply(pcm);
    master::apply(pcm);
    const std::size_t fade = std::min<std::size_t>(frames / 2, 3 * kRate);
    if (loopLen && loopStart + 2 * loopLen <= frames - fade)
      std::printf("LOOPSTART=%zu LOOPEND=%zu\n", loopStart + loopLen, loopStart + 2 * loopLen);
    for (std::size_t i = 0; i < fade; ++i) {
      const double g = static_cast<double>(i) / static_cast<double>(fade);
      const std::size_t f = frames - 1 - i;
      pcm[2 * f] = static_cast<std::int16_t>(pcm[2 * f] * g);
      pcm[2 * f + 1] = static_cast<std::int16_t>(pcm[2 * f + 1] * g);
    }
    writeWav(out, pcm);
  } else if (mode == "peak" || mode == "rows") {
    // Each order once, as the runner plays modules (31,536 Hz, nearest
    // sample): the module's loudest sample, for mastering the module itself.
    xmp_module_info mi{};
    xmp_get_module_info(p.ctx, &mi);
    int peak = 0;
    double sum = 0.0;
    std::size_t count = 0;
    for (int order = 0; order < mi.mod->len; ++order) {
      Player q(path, 0, 31536, XMP_INTERP_NEAREST);
      if (order != 0 && xmp_set_position(q.ctx, order) < 0) continue;
      std::vector<std::int16_t> t;
      std::vector<int> rowPeaks;
      for (int ticks = 0; ticks < 64 * 32; ++ticks) {
        t.clear();
        q.tick(t);
        if (q.info.pos != order || q.info.loop_count > 0) break;
        if (q.info.row >= static_cast<int>(rowPeaks.size())) rowPeaks.resize(static_cast<std::size_t>(q.info.row) + 1);
        for (std::int16_t v : t) {
          peak = std::max(peak, std::abs(static_cast<int>(v)));
          rowPeaks[static_cast<std::size_t>(q.info.row)] =
              std::max(rowPeaks[static_cast<std::size_t>(q.info.row)], std::abs(static_cast<int>(v)));
          sum += static_cast<double>(v) * v;
        }
        count += t.size();
      }
      if (mode == "rows")
        for (std::size_t row = 0; row < rowPeaks.size(); ++row) std::printf("%d %zu %d\n", order, row, rowPeaks[row]);
    }
    if (mode == "rows") return 0;
    const double rms = count ? std::sqrt(sum / static_cast<double>(count)) / 32768.0 : 0.0;
    std::printf("PEAK=%d RMS=%.2f\n", peak, rms > 0.0 ? 20.0 * std::log10(rms) : -200.0);
  } else {
    fail("mode must be loop, once, play, peak or rows");
  }
  return 0;
}
