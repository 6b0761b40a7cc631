// Mastering of the recordings: one loudness for every recording, peaks held
// under a ceiling by a look-ahead limiter, so that at the game's default
// volumes the music sits near -20 dBFS RMS without a clipped sample.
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
constexpr double kCeiling = -1.0;    // dBFS, the highest peak; encode.py lowers a file whose
                                     // decoded peak overshoots it too far
constexpr int kRate = 44100;
constexpr std::size_t kLookAhead = kRate / 200;  // 5 ms
constexpr double kRelease = 0.050;               // seconds to recover most of a reduction

inline double fromDb(double db) { return std::pow(10.0, db / 20.0); }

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

// x (interleaved stereo) times gain, with the gain lowered around every peak
// that would pass the ceiling: the reduction starts kLookAhead frames before
// the peak, so it is in place when the peak arrives, and eases off after it.
// What the limiter did: its gain reduction in dB, on average over the frames
// that sound and at most.
struct Reduction {
  double average = 0.0;
  double most = 0.0;
};

inline std::vector<float> limited(const std::vector<float>& x, double gain, Reduction* report = nullptr) {
  const std::size_t frames = x.size() / 2;
  const double ceiling = fromDb(kCeiling);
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
  std::vector<float> y = limited(x, gain);
  double got = soundingRms(y);
  // Dense music may not reach the target under the ceiling: more gain then
  // only limits harder. Stop where another step of gain buys little.
  for (int round = 0; round < 4 && got > 0.0 && std::fabs(20.0 * std::log10(got / target)) >= 0.05; ++round) {
    const double next = gain * target / got;
    std::vector<float> z = limited(x, next);
    const double more = soundingRms(z);
    const bool worthIt = 20.0 * std::log10(more / got) >= 0.5 * 20.0 * std::log10(next / gain);
    if (!worthIt && next > gain) break;
    gain = next;
    y = std::move(z);
    got = more;
  }
  if (std::getenv("WENDLE_MASTER_REPORT")) {
    Reduction r;
    limited(x, gain, &r);
    double peak = 0.0;
    for (float v : y) peak = std::max(peak, static_cast<double>(std::fabs(v)));
    std::fprintf(stderr, "MASTER rms=%.2f peak=%.2f limiter average=%.2f dB most=%.2f dB\n",
                 20.0 * std::log10(got), 20.0 * std::log10(peak), r.average, r.most);
  }
  for (std::size_t i = 0; i < pcm.size(); ++i)
    pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(y[i] * 32768.0f, -32768.0f, 32767.0f)));
}

}  // namespace master
