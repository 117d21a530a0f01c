/*
 * Computes short mono sound effects from sines and seeded noise. Each recipe takes the same path:
 * MakeClip allocates silence of a fixed duration, a loop fills every sample from its time t in
 * seconds, and Normalise scales the result to a peak below 1. Noise state, filter levels and
 * running phases carry over between samples, so those loops must run in order from the first
 * sample.
 */
#include "platform/audio/clip_synthesizer.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kTwoPi = 6.28318530718f;

// Small, seeded white noise: the same clip every start.
struct Noise {
  // Must not start at zero: the shifts and xors keep zero at zero, and Next would return -1 for
  // ever.
  std::uint32_t state;
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Dividing by 2^31 maps the 32-bit state onto -1 to 1; 3221225472 gives 1.5 - 1 = 0.5.
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
  }
};

// Keeps every clip inside [-1, 1] with a little headroom.
void Normalise(std::vector<float>& s, float peak) {
  float m = 0.0f;
  for (float v : s) m = std::max(m, std::abs(v));
  // A silent or empty clip has no peak, and scaling it by peak / 0 would turn its zeros into NaN.
  if (m <= 0.0f) return;
  const float k = peak / m;
  for (float& v : s) v *= k;
}

AudioClip MakeClip(const char* name, int rate, float seconds) {
  AudioClip c;
  c.name = name;
  c.sampleRate = rate;
  c.samples.assign(static_cast<std::size_t>(seconds * rate), 0.0f);
  return c;
}

}  // namespace

AudioClip ClipSynthesizer::CannonShot(const char* name, std::uint32_t seed, float boom) const {
  AudioClip c = MakeClip(name, m_Rate, 1.4f);
  Noise noise{seed};
  float low = 0.0f, lower = 0.0f;
  for (std::size_t i = 0; i < c.samples.size(); ++i) {
    const float t = static_cast<float>(i) / m_Rate;
    // A sharp crack, then a rolling boom: noise through two low-pass stages, and a falling thump.
    const float n = noise.Next();
    // Each step moves 18% of the way to the new noise value: from 0 towards a steady 1 it goes
    // 0.18, then 0.3276. A smaller factor sounds duller.
    low += (n - low) * 0.18f;
    lower += (low - lower) * 0.06f;
    const float crack = n * std::exp(-t * 60.0f) * 0.5f;
    const float body = (low * 0.8f + lower * 2.5f) * std::exp(-t * 3.2f);
    // The pitch is the slope of the bracket, 48 * boom + 240 * exp(-8t): with boom 1 it drops from
    // 288 Hz towards 48 Hz.
    const float thump =
        std::sin(kTwoPi * (48.0f * boom * t + 30.0f * (1.0f - std::exp(-t * 8.0f)))) * std::exp(-t * 5.0f);
    // Ramps from 0 to 1 in 2.5 ms, so the clip does not begin with a jump.
    const float attack = std::min(1.0f, t * 400.0f);
    c.samples[i] = attack * (crack + body + thump * 0.9f);
  }
  Normalise(c.samples, 0.9f);
  return c;
}

AudioClip ClipSynthesizer::Whistle(const char* name) const {
  AudioClip c = MakeClip(name, m_Rate, 1.2f);
  Noise noise{7u};
  float phase = 0.0f, air = 0.0f;
  const float len = c.length();
  for (std::size_t i = 0; i < c.samples.size(); ++i) {
    const float t = static_cast<float>(i) / m_Rate;
    const float u = t / len;
    // Falling pitch as the shell comes down, with a slight wobble and some rushing air.
    const float freq = 1700.0f - 900.0f * u + 18.0f * std::sin(kTwoPi * 6.0f * t);
    // The phase is summed step by step because the frequency changes; sin(kTwoPi * freq * t) would
    // bend the pitch wrongly.
    phase += kTwoPi * freq / m_Rate;
    air += (noise.Next() - air) * 0.3f;
    // The sine's argument reaches pi at u = 0.952, so the last 5% is practically silent.
    const float envelope = std::sin(3.14159265f * std::min(1.0f, u * 1.05f)) * (0.4f + 0.6f * u);
    c.samples[i] = envelope * (std::sin(phase) * 0.7f + air * 0.35f);
  }
  Normalise(c.samples, 0.7f);
  return c;
}

AudioClip ClipSynthesizer::Hit(const char* name, std::uint32_t seed, float ring) const {
  AudioClip c = MakeClip(name, m_Rate, 0.8f);
  Noise noise{seed};
  float low = 0.0f;
  for (std::size_t i = 0; i < c.samples.size(); ++i) {
    const float t = static_cast<float>(i) / m_Rate;
    // Splintering wood and a clang of metal plates.
    const float n = noise.Next();
    low += (n - low) * 0.35f;
    const float crunch = low * std::exp(-t * 9.0f);
    // `ring` scales all three partials together: 1.2 moves 310 Hz to 372 Hz.
    const float clang = (std::sin(kTwoPi * 310.0f * ring * t) + 0.6f * std::sin(kTwoPi * 743.0f * ring * t) +
                         0.3f * std::sin(kTwoPi * 1187.0f * ring * t)) *
                        std::exp(-t * 7.0f) * 0.35f;
    c.samples[i] = std::min(1.0f, t * 800.0f) * (crunch + clang);
  }
  Normalise(c.samples, 0.85f);
  return c;
}

AudioClip ClipSynthesizer::Sinking(const char* name) const {
  AudioClip c = MakeClip(name, m_Rate, 2.6f);
  Noise noise{99u};
  float low = 0.0f, lower = 0.0f, bubblePhase = 0.0f;
  const float len = c.length();
  for (std::size_t i = 0; i < c.samples.size(); ++i) {
    const float t = static_cast<float>(i) / m_Rate;
    const float u = t / len;
    // A groaning hull going down: deep rumble, a falling moan and gurgling bubbles.
    const float n = noise.Next();
    low += (n - low) * 0.05f;
    lower += (low - lower) * 0.05f;
    const float rumble = lower * 6.0f;
    // The slope is 90 - 24t, so the moan falls from 90 Hz to 27.6 Hz at 2.6 s.
    const float moan = std::sin(kTwoPi * (90.0f * t - 12.0f * t * t)) * 0.25f;
    bubblePhase += kTwoPi * (300.0f + 250.0f * std::sin(kTwoPi * 11.0f * t)) / m_Rate;
    // The max() mutes the negative half of a 7 Hz sine, leaving seven bursts a second, and u makes
    // them grow.
    const float bubbles = std::sin(bubblePhase) * std::max(0.0f, std::sin(kTwoPi * 7.0f * t)) * 0.15f * u;
    const float envelope = std::min(1.0f, t * 10.0f) * (1.0f - u) * (1.0f - u);
    c.samples[i] = envelope * (rumble + moan + bubbles);
  }
  Normalise(c.samples, 0.85f);
  return c;
}

AudioClip ClipSynthesizer::Click(const char* name) const {
  AudioClip c = MakeClip(name, m_Rate, 0.06f);
  for (std::size_t i = 0; i < c.samples.size(); ++i) {
    const float t = static_cast<float>(i) / m_Rate;
    // Both sines start at 0, so no attack ramp is needed.
    c.samples[i] =
        (std::sin(kTwoPi * 1900.0f * t) + 0.5f * std::sin(kTwoPi * 3100.0f * t)) * std::exp(-t * 90.0f);
  }
  Normalise(c.samples, 0.6f);
  return c;
}

std::vector<AudioClip> ClipSynthesizer::AllClips() const {
  std::vector<AudioClip> clips;
  // Variants differ in seed and boom; 0.85 and 1.15 settle the thump near 40.8 and 55.2 Hz.
  clips.push_back(CannonShot("sfx_cannon_fire_1", 11u, 1.0f));
  clips.push_back(CannonShot("sfx_cannon_fire_2", 23u, 0.85f));
  clips.push_back(CannonShot("sfx_cannon_fire_3", 37u, 1.15f));
  clips.push_back(Whistle("sfx_projectile_whistle"));
  clips.push_back(Hit("sfx_hit_ship_1", 5u, 1.0f));
  clips.push_back(Hit("sfx_hit_ship_2", 17u, 1.2f));
  clips.push_back(Sinking("sfx_ship_sink"));
  clips.push_back(Click("sfx_button_click"));
  return clips;
}

}  // namespace engine
