// Mastering of the recordings: one loudness for every recording, peaks held
// under a ceiling by a look-ahead limiter and then rounded off by a soft
// clipper run at four times the rate, so that at the game's default volumes
// the music sits near -20 dBFS RMS without a clipped sample.
//
// The game plays a recording at (music volume / 100)^2 x (song volume / 256)
// x 0.73: at the default music volume of 70 and the usual song volume of 192
// that is -11.4 dB, so the files are mastered to -8.6 dBFS RMS.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <vector>

namespace master {

constexpr double kTargetRms = -8.6;  // dBFS, over the parts that sound
constexpr double kCeiling = -1.0;    // dBFS, the highest peak; encode.py masters again under a
                                     // decoded peak overshoots it too far
constexpr int kRate = 44100;
constexpr std::size_t kLookAhead = kRate / 200;  // 5 ms
constexpr double kRelease = 0.050;               // seconds to recover most of a reduction
// The limiter holds peaks kDrive dB above the ceiling; the soft clipper then
// bends everything above its knee, kKneeBelow under the ceiling, smoothly
// under the ceiling. It only
// touches the first few milliseconds of the loudest hits, which the limiter
// alone would have to duck for its whole attack and release.
constexpr double kDrive = 3.0;
constexpr double kKneeBelow = 6.0;  // dB under the ceiling
constexpr int kOver = 4;              // the clipper's oversampling
constexpr int kTapsPerPhase = 48;     // of the interpolation and decimation filter

inline double fromDb(double db) { return std::pow(10.0, db / 20.0); }

// The ceiling in use: kCeiling, less the dB in WENDLE_MASTER_HEADROOM. The
// encoder asks for that room when the codec overshoots the mastered peaks, so
// that the master keeps its loudness under a lower ceiling instead of the
// whole recording being turned down.
inline double ceilingDb() {
  static const double db = [] {
    const char* room = std::getenv("WENDLE_MASTER_HEADROOM");
    return kCeiling - (room ? std::max(0.0, std::atof(room)) : 0.0);
  }();
  return db;
}

// RMS of the 400 ms blocks that sound (above -50 dBFS), as a linear value.
inline double soundingRms(const std::vector<float>& x) {
  const std::size_t block = 2 * static_cast<std::size_t>(kRate * 0.4);
  double sum = 0.0;
  std::size_t count = 0;
  for (std::size_t at = 0; at < x.size(); at += block) {
    const std::size_t end = std::min(x.size(), at + block);
    double s = 0.0;
    for (std::size_t i = at; i < end; ++i) s += static_cast<double>(x[i]) * x[i];
    if (end > at && s / static_cast<double>(end - at) > fromDb(-50.0) * fromDb(-50.0)) {
      sum += s;
      count += end - at;
    }
  }
  return count ? std::sqrt(sum / static_cast<double>(count)) : 0.0;
}


// The clipper's curve: straight up to the knee, then a tanh that meets the
// ceiling with a matching slope, so it never passes the ceiling.
inline double softClip(double v) {
  const double c = fromDb(ceilingDb());
  const double k = fromDb(ceilingDb() - kKneeBelow);
  const double a = std::fabs(v);
  if (a <= k) return v;
  return std::copysign(k + (c - k) * std::tanh((a - k) / (c - k)), v);
}

// A low-pass filter for kOver-times oversampling (Blackman-windowed sinc,
// cut at 20 kHz), odd in length so that up and down together delay by a
// whole number of frames.
inline const std::vector<double>& overFilter() {
  static const std::vector<double> h = [] {
    const int n = kOver * kTapsPerPhase + 1;
    std::vector<double> f(n);
    const double cut = 20000.0 / (kRate * kOver);  // cycles per oversampled step
    const double pi = 3.14159265358979323846;
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
      const double m = i - (n - 1) / 2.0;
      const double sinc = m == 0.0 ? 2.0 * cut : std::sin(2.0 * pi * cut * m) / (pi * m);
      const double w = 0.42 - 0.5 * std::cos(2.0 * pi * i / (n - 1)) + 0.08 * std::cos(4.0 * pi * i / (n - 1));
      f[i] = sinc * w;
      sum += f[i];
    }
    for (double& v : f) v /= sum;
    return f;
  }();
  return h;
}

// Soft-clips interleaved stereo x at kOver times its rate: each channel is
// interpolated, bent by softClip and filtered back down. Stretches that stay
// under the knee are passed through untouched, so quiet music is left alone
// and the work is done only around the loud hits.
inline void clipOversampled(std::vector<float>& x) {
  const std::vector<double>& h = overFilter();
  const int n = static_cast<int>(h.size());
  const int half = (n - 1) / 2;  // delay of one pass, in oversampled steps
  const auto frames = static_cast<std::ptrdiff_t>(x.size() / 2);
  const double knee = fromDb(ceilingDb() - kKneeBelow);
  const std::ptrdiff_t reach = kTapsPerPhase + 2;  // frames either filter looks around
  // The interpolation filter split by phase: phase p of a step takes
  // h[p], h[p + kOver], ... against the frames before it.
  std::vector<std::vector<double>> phases(kOver);
  for (int p = 0; p < kOver; ++p)
    for (int k = p; k < n; k += kOver) phases[static_cast<std::size_t>(p)].push_back(h[static_cast<std::size_t>(k)] * kOver);
  // Frames near a sample above the knee (allowing for overshoot between samples).
  std::vector<char> busy(static_cast<std::size_t>(frames), 0);
  for (std::ptrdiff_t i = 0; i < frames; ++i)
    if (std::max(std::fabs(x[2 * i]), std::fabs(x[2 * i + 1])) > knee * 0.7)
      for (std::ptrdiff_t j = std::max<std::ptrdiff_t>(0, i - reach); j <= std::min(frames - 1, i + reach); ++j)
        busy[static_cast<std::size_t>(j)] = 1;
  // Each channel with 2 x reach frames of silence either side, so that the
  // filters need no bounds checks.
  const std::ptrdiff_t pad = 2 * reach;
  std::vector<double> in(static_cast<std::size_t>(frames + 2 * pad));
  std::vector<double> up;
  for (int c = 0; c < 2; ++c) {
    for (std::ptrdiff_t i = 0; i < frames; ++i) in[static_cast<std::size_t>(i + pad)] = x[2 * i + c];
    for (std::ptrdiff_t start = 0; start < frames;) {
      if (!busy[static_cast<std::size_t>(start)]) {
        ++start;
        continue;
      }
      std::ptrdiff_t end = start;
      while (end < frames && busy[static_cast<std::size_t>(end)]) ++end;
      // Oversampled steps covering [start - reach, end + reach).
      const std::ptrdiff_t first = (start - reach) * kOver;
      const std::ptrdiff_t count = (end - start + 2 * reach) * kOver;
      up.resize(static_cast<std::size_t>(count));
      for (std::ptrdiff_t s = 0; s < count; ++s) {
        // The zero-stuffed signal filtered: step t = first + s, delayed by half.
        const std::ptrdiff_t t = first + s + half + pad * kOver;  // >= 0
        const std::vector<double>& ph = phases[static_cast<std::size_t>(t % kOver)];
        const double* src = in.data() + t / kOver;
        double acc = 0.0;
        for (std::size_t j = 0; j < ph.size(); ++j) acc += ph[j] * src[-static_cast<std::ptrdiff_t>(j)];
        up[static_cast<std::size_t>(s)] = softClip(acc);
      }
      for (std::ptrdiff_t f = start; f < end; ++f) {
        // The decimation filter centred on frame f: steps f * kOver - half ..
        // f * kOver + half, all inside [first, first + count).
        const double* src = up.data() + (f * kOver - half - first);
        double acc = 0.0;
        for (int k = 0; k < n; ++k) acc += h[static_cast<std::size_t>(k)] * src[k];
        x[2 * f + c] = static_cast<float>(acc);
      }
      start = end;
    }
  }
}

// x (interleaved stereo) times gain, with the gain lowered around every peak
// that would pass the ceiling: the reduction starts kLookAhead frames before
// the peak, so it is in place when the peak arrives, and eases off after it.
// What the limiter did: its gain reduction in dB, on average over the frames
// that sound and at most.
struct Reduction {
  double average = 0.0;
  double most = 0.0;
};

// Then the soft clipper: oversampled when fine, sample by sample (which
// measures alike and is much quicker) while the gain is being searched.
inline std::vector<float> limited(const std::vector<float>& x, double gain, Reduction* report = nullptr,
                                  bool fine = true) {
  const std::size_t frames = x.size() / 2;
  const double ceiling = fromDb(ceilingDb() + kDrive);
  std::vector<float> need(frames);  // the largest gain each frame allows
  for (std::size_t i = 0; i < frames; ++i) {
    const double peak = std::max(std::fabs(x[2 * i]), std::fabs(x[2 * i + 1])) * gain;
    need[i] = peak > ceiling ? static_cast<float>(ceiling / peak) : 1.0f;
  }
  // Smallest need within kLookAhead frames either side (a sliding minimum),
  // then averaged over kLookAhead frames: at a peak every averaged value is
  // at most the peak's own need.
  const std::size_t w = kLookAhead;
  std::vector<float> low(frames);
  std::deque<std::size_t> window;
  for (std::size_t i = 0; i < frames + w; ++i) {
    if (i < frames) {
      while (!window.empty() && need[window.back()] >= need[i]) window.pop_back();
      window.push_back(i);
    }
    if (i >= w) {
      const std::size_t c = i - w;
      while (window.front() + w < c) window.pop_front();
      low[c] = need[window.front()];
    }
  }
  std::vector<float> smooth(frames);
  double sum = 0.0;
  const std::size_t half = w / 2;
  for (std::size_t i = 0; i < frames + half; ++i) {
    if (i < frames) sum += low[i];
    if (i >= w) sum -= low[i - w];
    if (i >= half) {
      const std::size_t c = i - half;
      const std::size_t first = i + 1 >= w ? i + 1 - w : 0;
      const std::size_t last = std::min(i, frames - 1);
      const auto n = static_cast<double>(last - first + 1);
      smooth[c] = std::min(low[c], static_cast<float>(sum / n));
    }
  }
  const double release = 1.0 - std::exp(-1.0 / (kRelease * kRate));
  std::vector<float> out(x.size());
  double env = 1.0;
  double sum_db = 0.0;
  std::size_t sounding = 0;
  for (std::size_t i = 0; i < frames; ++i) {
    env = smooth[i] < env ? smooth[i] : env + (smooth[i] - env) * release;
    const double held = std::min<double>(env, smooth[i]);
    const double g = gain * held;
    if (report && std::max(std::fabs(x[2 * i]), std::fabs(x[2 * i + 1])) * gain > fromDb(-50.0)) {
      const double db = -20.0 * std::log10(held);
      sum_db += db;
      ++sounding;
      report->most = std::max(report->most, db);
    }
    for (int c = 0; c < 2; ++c)
      out[2 * i + c] = static_cast<float>(std::clamp(x[2 * i + c] * g, -ceiling, ceiling));
  }
  if (report && sounding) report->average = sum_db / static_cast<double>(sounding);
  if (fine) {
    clipOversampled(out);
  } else {
    for (float& v : out) v = static_cast<float>(softClip(v));
  }
  return out;
}

// Masters a rendering in place: the gain that brings the limited result to
// the target loudness, found in a few rounds.
inline void apply(std::vector<std::int16_t>& pcm) {
  std::vector<float> x(pcm.size());
  for (std::size_t i = 0; i < pcm.size(); ++i) x[i] = pcm[i] / 32768.0f;
  const double rms = soundingRms(x);
  if (rms <= 0.0) return;  // silence stays silence
  const double target = fromDb(kTargetRms);
  double gain = target / rms;
  std::vector<float> y = limited(x, gain, nullptr, false);
  double got = soundingRms(y);
  // Dense music may not reach the target under the ceiling: more gain then
  // only limits harder. Stop where another step of gain buys little.
  for (int round = 0; round < 4 && got > 0.0 && std::fabs(20.0 * std::log10(got / target)) >= 0.05; ++round) {
    const double next = gain * target / got;
    std::vector<float> z = limited(x, next, nullptr, false);
    const double more = soundingRms(z);
    const bool worthIt = 20.0 * std::log10(more / got) >= 0.5 * 20.0 * std::log10(next / gain);
    if (!worthIt && next > gain) break;
    gain = next;
    y = std::move(z);
    got = more;
  }
  y = limited(x, gain);
  got = soundingRms(y);
  if (std::getenv("WENDLE_MASTER_REPORT")) {
    Reduction r;
    limited(x, gain, &r, false);
    double peak = 0.0;
    for (float v : y) peak = std::max(peak, static_cast<double>(std::fabs(v)));
    std::fprintf(stderr, "MASTER rms=%.2f peak=%.2f limiter average=%.2f dB most=%.2f dB\n",
                 20.0 * std::log10(got), 20.0 * std::log10(peak), r.average, r.most);
  }
  for (std::size_t i = 0; i < pcm.size(); ++i)
    pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(y[i] * 32768.0f, -32768.0f, 32767.0f)));
}

}  // namespace master
