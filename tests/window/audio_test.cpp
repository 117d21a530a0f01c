/*
 * Checks resampling of clips by pitch, the sounds the game asks for by name, and what reaches the
 * output when a sound is played. The clip tests use a ramp in which sample i has the value i /
 * 100, so an expected value tells which source position was read. The play tests install a
 * SilentAudio as the output, call Audio::Play and read back the recorded plays.
 */
#include "platform/audio/audio.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/audio/silent_audio.hpp"
#include "platform/log/log.hpp"

namespace {

using engine::Audio;
using engine::AudioClip;
using engine::SilentAudio;

TEST(AudioClipTest, PitchResamplesSpeedAndLength) {
  AudioClip ramp{"ramp", 100, {}};
  for (int i = 0; i < 100; ++i) ramp.samples.push_back(i / 100.0f);

  // Output sample i reads the source at i * pitch, and the length is divided by the pitch: 100 / 2
  // = 50 samples, with sample 10 taken from 20.
  const auto fast = ramp.Resampled(2.0f);
  ASSERT_EQ(fast.size(), 50u);
  EXPECT_FLOAT_EQ(fast[10], ramp.samples[20]);

  const auto slow = ramp.Resampled(0.5f);
  ASSERT_EQ(slow.size(), 200u);
  // 21 * 0.5 = 10.5, so the result lies between samples 10 and 11: (0.10 + 0.11) / 2 = 0.105.
  EXPECT_NEAR(slow[21], (ramp.samples[10] + ramp.samples[11]) / 2.0f, 1e-6f) << "halfway between two samples";

  // A pitch of zero, below zero or NaN gives no usable length, so the samples come back unchanged,
  // as for pitch 1.
  for (float pitch : {1.0f, 0.0f, -2.0f, NAN}) EXPECT_EQ(ramp.Resampled(pitch), ramp.samples) << pitch;
}

TEST(AudioClipTest, ResampleIntoWritesInTheRoomItIsGiven) {
  AudioClip ramp{"ramp", 100, {}};
  for (int i = 0; i < 100; ++i) ramp.samples.push_back(i / 100.0f);
  std::vector<float> out;
  ramp.ResampleInto(0.5f, out);  // 200 samples: room for the shorter ones after
  ASSERT_EQ(out.size(), 200u);
  const float* room = out.data();

  ramp.ResampleInto(2.0f, out);
  ASSERT_EQ(out.size(), 50u);
  EXPECT_FLOAT_EQ(out[10], 0.2f);
  EXPECT_FLOAT_EQ(out[49], 0.98f);
  // The same address means the vector was reused without a new allocation; 50 and then 100 samples
  // fit in the room made for 200.
  EXPECT_EQ(out.data(), room);
  ramp.ResampleInto(1.0f, out);  // unchanged
  EXPECT_EQ(out, ramp.samples);
  EXPECT_EQ(out.data(), room);
}

TEST(AudioTest, EveryClipTheGameNamesIsMadeAudibleAndInRange) {
  for (const char* name : {"sfx_cannon_fire_1", "sfx_cannon_fire_2", "sfx_cannon_fire_3", "sfx_hit_ship_1",
                           "sfx_hit_ship_2", "sfx_ship_sink", "sfx_projectile_whistle", "sfx_button_click"}) {
    const AudioClip* clip = Audio::FindClip(name);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_GT(clip->length(), 0.02f) << name;
    float peak = 0.0f;
    // The absolute value is used because a wave swings below zero as well.
    for (float s : clip->samples) peak = std::max(peak, std::abs(s));
    EXPECT_GT(peak, 0.3f) << name << " is close to silent";
    EXPECT_LE(peak, 1.0f) << name << " would clip";
  }
  // The projectile's sound is timed to end as the shell lands, so its length must be real.
  EXPECT_NEAR(Audio::ClipLength("sfx_projectile_whistle"), 1.2f, 0.01f);
  // An unknown name gives length zero, not an error, so a caller can use the result in timing
  // directly.
  EXPECT_EQ(Audio::ClipLength("no such clip"), 0.0f);
}

class AudioPlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    silent = std::make_shared<SilentAudio>();
    Audio::SetOutput(silent);
  }
  // Audio holds its output beyond the test, so it is reset here and later plays do not reach this
  // recorder.
  void TearDown() override { Audio::SetOutput(nullptr); }
  std::shared_ptr<SilentAudio> silent;
};

TEST_F(AudioPlayTest, PlaysAreRecordedWithVolumeAndPitchKeptInRange) {
  struct Case {
    float volume, pitch;
    float heardVolume, heardPitch;
  };
  // Volume is held to 0..1 and pitch to 0.25..4, so -1 and 9 are heard as 0 and 4. NaN becomes
  // silence for volume and normal speed for pitch.
  const Case cases[] = {
      {0.5f, 1.2f, 0.5f, 1.2f},  {1.5f, 1.0f, 1.0f, 1.0f}, {-1.0f, 9.0f, 0.0f, 4.0f},
      {0.3f, 0.0f, 0.3f, 0.25f}, {NAN, NAN, 0.0f, 1.0f},
  };
  for (const Case& c : cases) Audio::Play("sfx_hit_ship_2", c.volume, c.pitch);
  const auto plays = silent->plays();
  // Stops the test on a mismatch, since the loop uses one index for both lists.
  ASSERT_EQ(plays.size(), std::size(cases));
  for (size_t i = 0; i < plays.size(); ++i) {
    EXPECT_EQ(plays[i].clip, "sfx_hit_ship_2");
    EXPECT_FLOAT_EQ(plays[i].volume, cases[i].heardVolume) << i;
    EXPECT_FLOAT_EQ(plays[i].pitch, cases[i].heardPitch) << i;
  }
}

TEST_F(AudioPlayTest, AnUnknownClipPlaysNothingAndIsLoggedOnce) {
  // Emptied first, so the count below covers only the lines logged by these two plays.
  engine::Log::ClearRecent();
  Audio::Play("sfx_kazoo");
  Audio::Play("sfx_kazoo");
  EXPECT_EQ(silent->playCount(), 0u);
  int warnings = 0;
  for (const auto& line : engine::Log::Recent())
    if (line.text.find("sfx_kazoo") != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 1);
}

TEST_F(AudioPlayTest, TheRecorderKeepsTheLatestPlaysAndCountsThemAll) {
  for (size_t i = 0; i < SilentAudio::kKept + 10; ++i)
    Audio::Play(i % 2 ? "sfx_ship_sink" : "sfx_button_click");
  EXPECT_EQ(silent->playCount(), SilentAudio::kKept + 10);
  const auto plays = silent->plays();
  // Ten plays more than the recorder keeps: the list stays at kKept while playCount goes on
  // counting.
  ASSERT_EQ(plays.size(), SilentAudio::kKept);
  EXPECT_EQ(plays.back().clip, "sfx_ship_sink");
}

}  // namespace
