// The music files the build puts beside the runner: every tracker module
// loads in libxmp and plays its songs from their start positions, jingles
// end, every recording opens in stb_vorbis at the mixer's rate and carries
// loop tags that pass the loader's checks and loop without a click.
//
// The build writes build/music/manifest.txt naming what it made (a few
// fixtures for the test build, everything for the play build).

#include <gtest/gtest.h>
#include <xmp.h>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Entry {
  std::string kind;  // "xm" or "ogg"
  std::string name;
  std::string module;
  int position = 0;
  std::string mode;  // loop, once or play
  int seconds = 0;
};

struct Manifest {
  bool full = false;
  std::vector<Entry> entries;
};

const Manifest& manifest() {
  static const Manifest m = [] {
    Manifest out;
    std::ifstream in(std::string(WENDLE_BINARY_DIR) + "/music/manifest.txt");
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream words(line);
      Entry e;
      words >> e.kind;
      if (e.kind == "full") {
        int v = 0;
        words >> v;
        out.full = v != 0;
        continue;
      }
      words >> e.name >> e.module >> e.position >> e.mode >> e.seconds;
      out.entries.push_back(e);
    }
    return out;
  }();
  return m;
}

std::vector<Entry> entries(const std::string& kind) {
  std::vector<Entry> out;
  for (const Entry& e : manifest().entries)
    if (e.kind == kind) out.push_back(e);
  return out;
}

std::string xmPath(const std::string& name) {
  return std::string(WENDLE_DIST_DIR) + "/modules/xm/" + name + ".xm";
}
std::string oggPath(const std::string& name) {
  return std::string(WENDLE_DIST_DIR) + "/modules/hq/" + name + ".ogg";
}

// --- tracker modules ------------------------------------------------------------

constexpr int kModRate = 31536;  // the rate the runner plays modules at

struct Xmp {
  xmp_context ctx = xmp_create_context();
  ~Xmp() {
    xmp_end_player(ctx);
    xmp_release_module(ctx);
    xmp_free_context(ctx);
  }
  bool load(const std::string& path) { return xmp_load_module(ctx, path.c_str()) == 0; }
  // Starts as the runner does: play restarts the player, then the song's position.
  void start(int position) {
    ASSERT_EQ(xmp_start_player(ctx, kModRate, 0), 0);
    ASSERT_EQ(xmp_set_player(ctx, XMP_PLAYER_INTERP, XMP_INTERP_NEAREST), 0);
    ASSERT_EQ(xmp_set_player(ctx, XMP_PLAYER_AMP, 2), 0);
    if (position != 0) {
      ASSERT_GE(xmp_set_position(ctx, position), 0);
    }
  }
};

// Seconds of module time played with the runner's loop count (1 = stop at the
// end) before xmp_play_buffer reports the end, or nullopt within `limit`.
std::optional<double> secondsUntilEnd(Xmp& x, int loopCount, double limit) {
  std::vector<std::int16_t> buf(2 * 525);
  for (long frames = 0; frames < static_cast<long>(limit * kModRate); frames += 525)
    if (xmp_play_buffer(x.ctx, buf.data(), static_cast<int>(buf.size() * 2), loopCount) < 0)
      return static_cast<double>(frames) / kModRate;
  return std::nullopt;
}

TEST(MusicModules, EveryModuleLoadsInLibxmp) {
  const auto xms = entries("xm");
  ASSERT_FALSE(xms.empty()) << "the build made no modules";
  for (const Entry& e : xms) {
    SCOPED_TRACE(e.name);
    Xmp x;
    ASSERT_TRUE(x.load(xmPath(e.name)));
    xmp_module_info info{};
    xmp_get_module_info(x.ctx, &info);
    EXPECT_GT(info.mod->len, 0);
    EXPECT_GT(info.mod->chn, 0);
    EXPECT_NE(std::string(info.mod->type).find("XM"), std::string::npos) << info.mod->type;
  }
}

// Songs that share one module start at their own order positions and stay in
// their own part of it while they loop.  Positions of the jungle songs: 0, 2,
// 23 and 39, each running up to the next.
TEST(MusicModules, SongsAtStartPositionsLoopInTheirOwnOrders) {
  struct Case {
    int start, end;
  };
  const Case cases[] = {{0, 2}, {2, 23}, {23, 39}, {39, 43}};
  for (const Case& c : cases) {
    SCOPED_TRACE("from order " + std::to_string(c.start));
    Xmp x;
    ASSERT_TRUE(x.load(xmPath("RumblyJungle")));
    x.start(c.start);
    std::set<int> seen;
    xmp_frame_info fi{};
    // Several minutes of module time: every song here loops well within it.
    for (int tick = 0; tick < 20000; ++tick) {
      ASSERT_EQ(xmp_play_frame(x.ctx), 0);
      xmp_get_frame_info(x.ctx, &fi);
      if (tick == 0) {
        EXPECT_EQ(fi.pos, c.start) << "does not start at its position";
      }
      ASSERT_GE(fi.pos, c.start);
      ASSERT_LT(fi.pos, c.end) << "runs into the next song";
      seen.insert(fi.pos);
    }
    EXPECT_EQ(static_cast<int>(seen.size()), c.end - c.start) << "does not reach all its orders";
  }
}

TEST(MusicModules, LoopingSongsNeverEndAndJinglesDo) {
  {
    SCOPED_TRACE("looping song");
    Xmp x;
    ASSERT_TRUE(x.load(xmPath("RumblyJungle")));
    x.start(39);
    EXPECT_FALSE(secondsUntilEnd(x, 0, 300.0)) << "a looping song stopped";
  }
  {
    SCOPED_TRACE("the same song played once ends after one pass");
    Xmp x;
    ASSERT_TRUE(x.load(xmPath("RumblyJungle")));
    x.start(39);
    const auto t = secondsUntilEnd(x, 1, 300.0);
    ASSERT_TRUE(t);
    EXPECT_NEAR(*t, 16 * 4 * 60.0 / 112, 0.6);  // 16 bars of 4 beats at about 112 a minute
  }
  for (const Entry& e : entries("xm")) {
    if (e.mode != "once") continue;  // cues and jingles
    SCOPED_TRACE(e.name);
    Xmp x;
    ASSERT_TRUE(x.load(xmPath(e.name)));
    x.start(0);
    const auto t = secondsUntilEnd(x, 1, 120.0);
    ASSERT_TRUE(t) << "never ends";
    EXPECT_GT(*t, 0.5);
  }
}

// One pass of every module through the runner's player settings: audible
// (but for the silent one) and never driven into the 16-bit limits.
TEST(MusicModules, PlayAudiblyWithoutClipping) {
  for (const Entry& e : entries("xm")) {
    SCOPED_TRACE(e.name);
    Xmp x;
    ASSERT_TRUE(x.load(xmPath(e.name)));
    x.start(0);
    std::vector<std::int16_t> buf(2 * 525);
    long clipped = 0;
    double sum = 0;
    long n = 0;
    for (long frames = 0; frames < 240L * kModRate; frames += 525) {
      if (xmp_play_buffer(x.ctx, buf.data(), static_cast<int>(buf.size() * 2), 1) < 0) break;
      for (std::int16_t v : buf) {
        clipped += v == 32767 || v == -32768;
        sum += static_cast<double>(v) * v;
      }
      n += static_cast<long>(buf.size());
    }
    EXPECT_EQ(clipped, 0);
    const double rms = std::sqrt(sum / static_cast<double>(std::max(n, 1L))) / 32768.0;
    if (e.name == "nothing") {
      EXPECT_EQ(rms, 0.0);
    } else {
      EXPECT_GT(rms, 0.005);
    }
  }
}

TEST(MusicModules, SilentModuleLoopsInSilence) {
  Xmp x;
  ASSERT_TRUE(x.load(xmPath("nothing")));
  x.start(0);
  std::vector<std::int16_t> buf(2 * 525);
  for (int chunk = 0; chunk < 600; ++chunk) {
    ASSERT_EQ(xmp_play_buffer(x.ctx, buf.data(), static_cast<int>(buf.size() * 2), 0), 0);
    ASSERT_TRUE(std::all_of(buf.begin(), buf.end(), [](std::int16_t s) { return s == 0; }));
  }
}

// --- recordings -------------------------------------------------------------------

struct Vorbis {
  stb_vorbis* v = nullptr;
  int err = 0;
  explicit Vorbis(const std::string& path) { v = stb_vorbis_open_filename(path.c_str(), &err, nullptr); }
  ~Vorbis() {
    if (v) stb_vorbis_close(v);
  }
  // Stereo frames [from, from + n).
  std::vector<float> frames(long from, int n) {
    std::vector<float> out(2 * static_cast<std::size_t>(n));
    stb_vorbis_seek(v, static_cast<unsigned>(from));
    int got = 0;
    while (got < n) {
      const int k = stb_vorbis_get_samples_float_interleaved(v, 2, out.data() + 2 * got, 2 * (n - got));
      if (k <= 0) break;
      got += k;
    }
    out.resize(2 * static_cast<std::size_t>(got));
    return out;
  }
};

// The loop points as the recording loader reads them from the comments: a key
// of letters, digits and "_" right before "=", then an optional sign and digits.
struct LoopTags {
  std::int64_t start = 0, end = 0, len = 0;
  bool tagged = false;
  bool overflow = false;
};

LoopTags readLoopTags(stb_vorbis* v) {
  LoopTags t;
  const stb_vorbis_comment c = stb_vorbis_get_comment(v);
  for (int i = 0; i < c.comment_list_length; ++i) {
    const std::string s = c.comment_list[i];
    std::size_t p = 0;
    auto keyChar = [&](std::size_t at, bool first) {
      const char ch = s[at];
      return std::isalpha(static_cast<unsigned char>(ch)) || ch == '_' ||
             (!first && std::isdigit(static_cast<unsigned char>(ch)));
    };
    while (p < s.size() && keyChar(p, p == 0)) ++p;
    if (p == 0 || p >= s.size() || s[p] != '=') continue;
    const std::string key = s.substr(0, p);
    std::size_t q = p + 1;
    bool neg = false;
    if (q < s.size() && (s[q] == '+' || s[q] == '-')) neg = s[q++] == '-';
    std::uint64_t value = 0;
    bool digits = false;
    constexpr std::uint64_t kLimit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    for (; q < s.size(); ++q) {
      if (std::isdigit(static_cast<unsigned char>(s[q]))) {
        const auto d = static_cast<std::uint64_t>(s[q] - '0');
        if (value > (kLimit + (neg ? 1 : 0) - d) / 10) t.overflow = true;
        else value = value * 10 + d;
        digits = true;
      } else if (!(s[q] == '_' && digits && q + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[q + 1])))) {
        break;
      }
    }
    if (!digits) continue;
    const auto v64 = neg ? static_cast<std::int64_t>(0 - value) : static_cast<std::int64_t>(value);
    if (key == "LOOPSTART" || key == "LOOP_START") {
      t.start = v64;
    } else if (key == "LOOPEND" || key == "LOOP_END") {
      t.end = v64;
    } else if (key == "LOOPLEN" || key == "LOOP_LEN") {
      t.len = v64;
    } else {
      continue;
    }
    t.tagged = true;
  }
  return t;
}

float peakOf(const std::vector<float>& s) {
  float p = 0;
  for (float v : s) p = std::max(p, std::fabs(v));
  return p;
}

float rmsOf(const std::vector<float>& s) {
  double sum = 0;
  for (float v : s) sum += static_cast<double>(v) * v;
  return s.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

class MusicRecording : public ::testing::TestWithParam<Entry> {};

TEST_P(MusicRecording, OpensAtTheMixerRateWithLoopTagsThatPassTheChecks) {
  const Entry& e = GetParam();
  Vorbis f(oggPath(e.name));
  ASSERT_EQ(f.err, 0) << "stb_vorbis cannot open it";
  ASSERT_NE(f.v, nullptr);
  const stb_vorbis_info info = stb_vorbis_get_info(f.v);
  EXPECT_EQ(info.sample_rate, 44100u) << "recordings play unresampled at the mixer's rate";
  EXPECT_EQ(info.channels, 2) << "recordings are mixed as stereo";
  const auto oggLen = static_cast<std::int64_t>(stb_vorbis_stream_length_in_samples(f.v));
  ASSERT_GT(oggLen, 44100 / 2);

  LoopTags t = readLoopTags(f.v);
  ASSERT_FALSE(t.overflow);
  std::int64_t loopEnd = t.end;
  if (loopEnd == 0) loopEnd = t.len > 0 ? t.start + t.len : oggLen;
  EXPECT_GE(t.start, 0);
  EXPECT_GE(loopEnd, t.start);
  EXPECT_LE(loopEnd, oggLen);
  if (e.mode == "loop") {
    EXPECT_TRUE(t.tagged) << "a loop carries its loop points";
    EXPECT_GT(loopEnd - t.start, 44100) << "a loop of less than a second";
  }
}

// Crossing from the loop end back to the loop start sounds like the music
// going on.  Recordings keep some music beyond their loop end: what plays
// after the jump must be that music, up to the codec's own small error.
// Without such music, the step between the two frames at the jump is no
// larger than the steps the music itself makes around them.
class LoopingRecording : public ::testing::TestWithParam<Entry> {};

TEST_P(LoopingRecording, LoopsWithoutAClick) {
  const Entry& e = GetParam();
  Vorbis f(oggPath(e.name));
  ASSERT_NE(f.v, nullptr);
  LoopTags t = readLoopTags(f.v);
  if (!t.tagged) GTEST_SKIP() << "no loop";
  const auto len = static_cast<std::int64_t>(stb_vorbis_stream_length_in_samples(f.v));
  constexpr int kSpan = 2048;
  const auto after = f.frames(t.start, kSpan);
  ASSERT_EQ(after.size(), 2u * kSpan);
  if (t.end + kSpan <= len) {
    const auto beyond = f.frames(t.end, kSpan);
    ASSERT_EQ(beyond.size(), 2u * kSpan);
    // Compared below about 2.7 kHz: at its modest quality the codec keeps the
    // low part of the sound close to the waveform, the top only in spirit.
    // The codec's own differences stay under a fifth of the music's level;
    // a loop end that is off by a beat differs by about the level itself.
    const auto low = [](const std::vector<float>& x) {
      constexpr std::size_t kTaps = 16;
      std::vector<float> out;
      for (std::size_t i = 2 * kTaps; i < x.size(); ++i) {
        float sum = 0;
        for (std::size_t k = 0; k < kTaps; ++k) sum += x[i - 2 * k];
        out.push_back(sum / kTaps);
      }
      return out;
    };
    const auto a = low(after), b = low(beyond);
    std::vector<float> diff(a.size());
    for (std::size_t i = 0; i < diff.size(); ++i) diff[i] = a[i] - b[i];
    EXPECT_LE(rmsOf(diff), 0.35f * rmsOf(b) + 0.002f) << "the loop start is not the music after the loop end";
    return;
  }
  constexpr int kNear = 256;
  const auto before = f.frames(t.end - kNear, kNear);
  ASSERT_EQ(before.size(), 2u * kNear);
  float local = 0;
  for (std::size_t i = 2; i < before.size(); ++i) local = std::max(local, std::fabs(before[i] - before[i - 2]));
  for (std::size_t i = 2; i < 2 * kNear; ++i) local = std::max(local, std::fabs(after[i] - after[i - 2]));
  for (int ch = 0; ch < 2; ++ch) {
    const float jump = std::fabs(after[static_cast<std::size_t>(ch)] - before[2 * kNear - 2 + static_cast<std::size_t>(ch)]);
    EXPECT_LE(jump, 1.5f * local + 0.01f) << "click at the loop point, channel " << ch;
  }
}

TEST_P(MusicRecording, IsAudibleUnclippedAndOnceRecordingsEndQuietly) {
  const Entry& e = GetParam();
  Vorbis f(oggPath(e.name));
  ASSERT_NE(f.v, nullptr);
  const auto len = static_cast<long>(stb_vorbis_stream_length_in_samples(f.v));
  const auto all = f.frames(0, static_cast<int>(len));
  ASSERT_EQ(static_cast<long>(all.size()), 2 * len);
  EXPECT_GT(rmsOf(all), 0.01f) << "silent";
  EXPECT_LT(peakOf(all), 0.99f) << "clipped";
  if (e.mode != "loop") {
    const std::vector<float> tail(all.end() - 2 * 2205, all.end());  // the last 50 ms
    EXPECT_LT(peakOf(tail), 0.05f) << "cut off instead of ending";
  }
}

// Test names show the file, not the bytes of the record.
void PrintTo(const Entry& e, std::ostream* os) { *os << e.name; }

std::string entryName(const ::testing::TestParamInfo<Entry>& info) {
  std::string n = info.param.name;
  for (char& c : n)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
}

std::vector<Entry> loopingRecordings() {
  std::vector<Entry> out;
  for (const Entry& e : entries("ogg"))
    if (e.mode != "once") out.push_back(e);
  return out;
}

INSTANTIATE_TEST_SUITE_P(Built, MusicRecording, ::testing::ValuesIn(entries("ogg")), entryName);
INSTANTIATE_TEST_SUITE_P(Built, LoopingRecording, ::testing::ValuesIn(loopingRecordings()), entryName);

// Loops of the fixtures span their songs: bars x beats x 60 / tempo, the
// tempo within the 1.5 % the composer may move it to fit the codec's blocks.
// A recording without a lead-in may start up to 0.2 s before its loop.
TEST(MusicRecordings, LoopPointsSpanTheSong) {
  struct Case {
    const char* name;
    double leadIn, loop;  // seconds
  };
  const Case cases[] = {
      {"rumblyjungle_hub_HQ", 0.0, 16 * 4 * 60.0 / 112},
      {"RumblyJungle_noshield_HQ", 0.0, 8 * 4 * 60.0 / 112},
      {"allplanetcarnival_HQ", 4 * 3 * 60.0 / 138, 16 * 3 * 60.0 / 138},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Vorbis f(oggPath(c.name));
    ASSERT_NE(f.v, nullptr);
    const LoopTags t = readLoopTags(f.v);
    const double start = static_cast<double>(t.start) / 44100;
    const double loop = static_cast<double>(t.end - t.start) / 44100;
    if (c.leadIn == 0.0) {
      EXPECT_GE(start, 0.0);
      EXPECT_LE(start, 0.2);
    } else {
      EXPECT_NEAR(start, c.leadIn, c.leadIn * 0.015);
    }
    EXPECT_NEAR(loop, c.loop, c.loop * 0.015);
  }
}

// --- the table of music files --------------------------------------------------------

TEST(MusicFiles, EveryFileOfTheTableIsBuiltByThePlayBuild) {
  std::ifstream in(std::string(WENDLE_SOURCE_DIR) + "/content/music/files.txt");
  std::vector<std::pair<std::string, std::string>> table;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream w(line);
    std::string kind, name;
    w >> kind >> name;
    table.emplace_back(kind, name);
  }
  // Files 0..108 are modules, 109..244 recordings.
  ASSERT_EQ(table.size(), 245u);
  for (std::size_t i = 0; i < table.size(); ++i) EXPECT_EQ(table[i].first, i < 109 ? "xm" : "hq") << i;
  EXPECT_EQ(table[0].second, "BearsFight");
  EXPECT_EQ(table[108].second, "zero");
  EXPECT_EQ(table[109].second, "BearsFight_HQ");
  EXPECT_EQ(table[244].second, "zero_HQ");

  for (const auto& [kind, name] : table) {
    const bool built = std::any_of(manifest().entries.begin(), manifest().entries.end(), [&](const Entry& e) {
      return e.name == name && (e.kind == "xm") == (kind == "xm");
    });
    if (manifest().full) {
      EXPECT_TRUE(built) << name << " is not built";
    }
    if (built) {
      EXPECT_TRUE(fs::exists(kind == "xm" ? xmPath(name) : oggPath(name))) << name;
    }
  }
}

}  // namespace
