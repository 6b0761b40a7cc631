// A small room for the recordings: parallel damped combs into allpasses per
// channel, mixed lightly under the dry signal.  Its tail dies away in about
// a second and a half, well within one pass of any loop, so a loop taken
// from the second pass stays seamless.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace room {

class Comb {
 public:
  explicit Comb(std::size_t size) : buf_(size, 0.0f) {}
  float run(float in, float feedback, float damp) {
    const float out = buf_[pos_];
    store_ = out * (1.0f - damp) + store_ * damp;
    float next = in + store_ * feedback;
    if (std::fabs(next) < 1e-20f) next = 0.0f;  // no denormals in the dying tail
    buf_[pos_] = next;
    pos_ = (pos_ + 1) % buf_.size();
    return out;
  }

 private:
  std::vector<float> buf_;
  std::size_t pos_ = 0;
  float store_ = 0.0f;
};

class Allpass {
 public:
  explicit Allpass(std::size_t size) : buf_(size, 0.0f) {}
  float run(float in) {
    const float delayed = buf_[pos_];
    float next = in + delayed * 0.5f;
    if (std::fabs(next) < 1e-20f) next = 0.0f;
    buf_[pos_] = next;
    pos_ = (pos_ + 1) % buf_.size();
    return delayed - in;
  }

 private:
  std::vector<float> buf_;
  std::size_t pos_ = 0;
};

// Adds the room to interleaved 16-bit stereo frames in place.
inline void apply(std::vector<std::int16_t>& pcm) {
  // Delay lengths in frames at 44,100 Hz; the right channel's are a little longer.
  constexpr std::array<std::size_t, 4> kCombs = {1116, 1277, 1422, 1557};
  constexpr std::array<std::size_t, 2> kAllpasses = {556, 341};
  constexpr std::size_t kSpread = 23;
  constexpr float kFeedback = 0.8f, kDamp = 0.35f, kDry = 0.9f, kWet = 0.07f;
  for (std::size_t ch = 0; ch < 2; ++ch) {
    std::vector<Comb> combs;
    std::vector<Allpass> allpasses;
    for (std::size_t n : kCombs) combs.emplace_back(n + ch * kSpread);
    for (std::size_t n : kAllpasses) allpasses.emplace_back(n + ch * kSpread);
    for (std::size_t i = ch; i < pcm.size(); i += 2) {
      const float in = pcm[i] / 32768.0f;
      float wet = 0.0f;
      for (Comb& c : combs) wet += c.run(in, kFeedback, kDamp);
      for (Allpass& a : allpasses) wet = a.run(wet);
      const float out = in * kDry + wet * kWet;
      pcm[i] = static_cast<std::int16_t>(std::clamp(std::lround(out * 32768.0f), -32768L, 32767L));
    }
  }
}

}  // namespace room
