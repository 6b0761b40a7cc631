// The recordings' mastering: the soft clipper leaves quiet music alone, holds
// loud music under the ceiling without moving it in time, and the whole chain
// brings dense music to its loudness without passing the ceiling.
#include "master.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Interleaved stereo: a tone at hz with the given peak, right a little
// quieter than left.
std::vector<float> tone(double hz, double peak, int frames) {
  std::vector<float> x(2 * static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    const double v = peak * std::sin(2.0 * kPi * hz * i / master::kRate);
    x[2 * i] = static_cast<float>(v);
    x[2 * i + 1] = static_cast<float>(0.8 * v);
  }
  return x;
}

double peakOf(const std::vector<float>& x) {
  double p = 0.0;
  for (float v : x) p = std::max(p, static_cast<double>(std::fabs(v)));
  return p;
}

// Correlation of the left channels of a and b with b moved by lag frames.
double correlation(const std::vector<float>& a, const std::vector<float>& b, int lag) {
  double s = 0.0;
  const int frames = static_cast<int>(a.size() / 2);
  for (int i = 100; i < frames - 100; ++i) s += a[2 * i] * b[2 * (i + lag)];
  return s;
}

TEST(SoftClipper, QuietMusicPassesUntouchedAndLoudStaysUnderTheCeilingInTime) {
  struct Case {
    double hz, peakDb;
  };
  const double ceiling = master::fromDb(master::kCeiling);
  for (const Case c : {Case{110.0, -12.0}, Case{3000.0, -9.0}, Case{55.0, master::kCeiling + master::kDrive},
                       Case{440.0, master::kCeiling + master::kDrive}, Case{5000.0, master::kCeiling + 1.0}}) {
    SCOPED_TRACE(testing::Message() << c.hz << " Hz at " << c.peakDb << " dBFS");
    const std::vector<float> in = tone(c.hz, master::fromDb(c.peakDb), 8000);
    std::vector<float> out = in;
    master::clipOversampled(out);
    if (master::fromDb(c.peakDb) < 0.7 * master::fromDb(master::ceilingDb() - master::kKneeBelow)) {
      EXPECT_EQ(out, in);
      continue;
    }
    // The filters ripple a little around the bent waveform: a tenth of a dB.
    EXPECT_LE(peakOf(out), ceiling * master::fromDb(0.1));
    if (c.peakDb > master::kCeiling) {
      EXPECT_LT(peakOf(out), peakOf(in));
    }
    EXPECT_GT(correlation(in, out, 0), correlation(in, out, 1));
    EXPECT_GT(correlation(in, out, 0), correlation(in, out, -1));
    // Still the same tone: bent, not turned into another waveform.
    EXPECT_GT(correlation(in, out, 0) / std::sqrt(correlation(in, in, 0) * correlation(out, out, 0)), 0.97);
  }
}

// Dense music with a tall click on every beat: the chain reaches the target
// loudness, its peaks at most a hair over the ceiling, nothing at full scale.
TEST(Mastering, DenseMusicWithTallHitsReachesItsLoudnessUnderTheCeiling) {
  const int frames = master::kRate * 3;
  std::vector<std::int16_t> pcm(2 * static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / master::kRate;
    const double beat = std::fmod(t, 0.5);
    const double hit = std::exp(-beat * 40.0) * std::sin(2.0 * kPi * 70.0 * beat);
    const double bed = 0.05 * (std::sin(2.0 * kPi * 220.0 * t) + std::sin(2.0 * kPi * 331.0 * t) +
                               std::sin(2.0 * kPi * 497.0 * t));
    const double v = 0.5 * hit + bed;
    pcm[2 * i] = static_cast<std::int16_t>(std::lround(v * 20000.0));
    pcm[2 * i + 1] = static_cast<std::int16_t>(std::lround(v * 18000.0));
  }
  master::apply(pcm);
  std::vector<float> y(pcm.size());
  for (std::size_t i = 0; i < pcm.size(); ++i) y[i] = pcm[i] / 32768.0f;
  EXPECT_NEAR(20.0 * std::log10(master::soundingRms(y)), master::kTargetRms, 0.5);
  EXPECT_LE(peakOf(y), master::fromDb(master::kCeiling + 0.1));
}

}  // namespace
