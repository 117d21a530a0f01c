/*
 * Drives a SoundGroup inside a headless engine and checks which clips reach the audio output and
 * at what virtual time. The fixture puts a Game and a PlayerSecret with their sound switches into
 * Pool, then routes engine::Audio to a recording output that stamps plays from the backend's
 * clock. A test flips a switch or asks for a sound, steps virtual time where a wait matters, and
 * reads the record.
 */
#include "battle/sound_group.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data/game.hpp"
#include "data/player_secret.hpp"
#include "framework/pool.hpp"
#include "platform/audio/audio.hpp"
#include "platform/audio/audio_output.hpp"
#include "platform/backend/headless_backend.hpp"
#include "platform/core/game_object.hpp"
#include "platform/log/log.hpp"

using namespace Tarsk;

namespace {

// Hears what would reach the speakers, and when.
class FakeOutput : public engine::AudioOutput {
 public:
  struct Played {
    std::string clip;
    double at;
  };
  std::vector<Played> played;
  // Borrowed from the fixture, which must set it before a sound plays, since Play dereferences it
  // without a check.
  const engine::HeadlessBackend* clock = nullptr;
  void Play(const engine::AudioClip& clip, float, float) override {
    played.push_back({clip.name, clock->virtualSeconds()});
  }
  const char* name() const override { return "test"; }
};

constexpr const char* kBang = "sfx_cannon_fire_1";
constexpr const char* kWhistle = "sfx_projectile_whistle";

class SoundGroupTest : public ::testing::Test {
 protected:
  SoundGroupTest() {
    engine::Log::SetConsoleEcho(false);
    Pool::Clear();
    game = std::make_shared<Tarsk::Game>();
    game->isHaveSound = true;
    player = std::make_shared<PlayerSecret>();
    Pool::Set(game);
    Pool::Set(player);
    engine::Audio::Prepare();
    output = std::make_shared<FakeOutput>();
    output->clock = &backend;
    engine::Audio::SetOutput(output);
    auto* go = backend.scene().CreateGameObject("Sound");
    sound = go->AddComponent<SoundGroup>();
    sound->audioSource = go->AddComponent<engine::AudioSource>();
    sound->fireCannon.listAudio = {kBang};
    sound->projectile.listAudio = {kWhistle};
    backend.StepFrame();
  }
  ~SoundGroupTest() override {
    // The output's clock points into this fixture's backend, so the output is detached before the
    // members are destroyed.
    engine::Audio::SetOutput(nullptr);
    Pool::Clear();
  }

  engine::HeadlessBackend backend;
  std::shared_ptr<FakeOutput> output;
  std::shared_ptr<Tarsk::Game> game;
  std::shared_ptr<PlayerSecret> player;
  SoundGroup* sound = nullptr;
};

TEST_F(SoundGroupTest, NothingPlaysWhenTheRunOrThePlayerHasSoundOff) {
  struct Case {
    bool runSound, playerSound;
    size_t plays;
  };
  // Both switches have to be on; turning off either one alone is enough to silence the shot.
  for (const Case& c : {Case{true, true, 1}, Case{false, true, 0}, Case{true, false, 0}}) {
    output->played.clear();
    game->isHaveSound = c.runSound;
    player->sound = c.playerSound;
    sound->PlayFireCannon();
    EXPECT_EQ(output->played.size(), c.plays) << c.runSound << c.playerSound;
  }
}

TEST_F(SoundGroupTest, ADelayedPlayChecksTheSwitchesWhenItsWaitEnds) {
  // Due at 0.5 s. The switch goes off at 0.2 s and time runs on to 0.7 s, so a check made only at
  // the call would let the bang through.
  sound->PlayDelayed(sound->fireCannon, 0.5f);
  backend.StepSeconds(0.2f);
  player->sound = false;
  backend.StepSeconds(0.5f);
  EXPECT_TRUE(output->played.empty());
}

TEST_F(SoundGroupTest, TheWhistleEndsAsTheShotLandsOrStartsAtOnce) {
  const double start = backend.virtualSeconds();
  sound->PlayProjectile(2.0f);
  backend.StepSeconds(1.5f);
  ASSERT_EQ(output->played.size(), 1u);
  const float clip = engine::Audio::ClipLength(kWhistle);
  ASSERT_GT(clip, 0.1f);
  ASSERT_LT(clip, 1.5f);
  // To end at 2 s the whistle starts at 2 s less its own length: a clip of 0.8 s would start at
  // 1.2 s. The play is already recorded at 1.5 s, so the clip must last about half a second or
  // more.
  EXPECT_NEAR(output->played[0].at - start, 2.0 - clip, 0.05);
  output->played.clear();
  const double again = backend.virtualSeconds();
  // With half a clip's time left the whistle cannot end on landing, so it is expected in the very
  // next frame.
  sound->PlayProjectile(clip * 0.5f);  // shorter than the clip
  backend.StepFrame();
  ASSERT_EQ(output->played.size(), 1u);
  EXPECT_NEAR(output->played[0].at - again, backend.frameSeconds(), 1e-6);
}

TEST_F(SoundGroupTest, AnEffectWithoutClipsPlaysNothing) {
  sound->PlayShipSink();  // no clips
  sound->PlayBulletHitShip();
  EXPECT_TRUE(output->played.empty());
}

}  // namespace
