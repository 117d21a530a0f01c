#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "battle/sound_group.hpp"
#include "data/game.hpp"
#include "data/player_secret.hpp"
#include "framework/pool.hpp"
#include "platform/backend/headless_backend.hpp"
#include "platform/core/game_object.hpp"
#include "platform/log/log.hpp"

using namespace Tarsk;

namespace {

// Hears what would reach the speakers.
class FakeOutput : public engine::IAudioOutput {
 public:
  struct Played {
    std::string clip;
    double at;
  };
  std::vector<Played> played;
  std::map<std::string, float> lengths;
  const engine::HeadlessBackend* clock = nullptr;
  void PlayOneShot(const std::string& clip, float, float) override { played.push_back({clip, clock->virtualSeconds()}); }
  float ClipLength(const std::string& clip) const override {
    auto it = lengths.find(clip);
    return it == lengths.end() ? 0.0f : it->second;
  }
};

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
    output.clock = &backend;
    output.lengths["whistle"] = 0.8f;
    engine::AudioSource::Output() = &output;
    auto* go = backend.scene().CreateGameObject("Sound");
    sound = go->AddComponent<SoundGroup>();
    sound->audioSource = go->AddComponent<engine::AudioSource>();
    sound->fireCannon.listAudio = {"bang"};
    sound->projectile.listAudio = {"whistle"};
    backend.StepFrame();
  }
  ~SoundGroupTest() override {
    engine::AudioSource::Output() = nullptr;
    Pool::Clear();
  }

  engine::HeadlessBackend backend;
  FakeOutput output;
  std::shared_ptr<Tarsk::Game> game;
  std::shared_ptr<PlayerSecret> player;
  SoundGroup* sound = nullptr;
};

TEST_F(SoundGroupTest, NothingPlaysWhenTheRunOrThePlayerHasSoundOff) {
  struct Case {
    bool runSound, playerSound;
    size_t plays;
  };
  for (const Case& c : {Case{true, true, 1}, Case{false, true, 0}, Case{true, false, 0}}) {
    output.played.clear();
    game->isHaveSound = c.runSound;
    player->sound = c.playerSound;
    sound->PlayFireCannon();
    EXPECT_EQ(output.played.size(), c.plays) << c.runSound << c.playerSound;
  }
}

TEST_F(SoundGroupTest, ADelayedPlayChecksTheSwitchesWhenItsWaitEnds) {
  sound->PlayDelayed(sound->fireCannon, 0.5f);
  backend.StepSeconds(0.2f);
  player->sound = false;
  backend.StepSeconds(0.5f);
  EXPECT_TRUE(output.played.empty());
}

TEST_F(SoundGroupTest, TheWhistleEndsAsTheShotLandsOrStartsAtOnce) {
  const double start = backend.virtualSeconds();
  sound->PlayProjectile(2.0f);
  backend.StepSeconds(1.5f);
  ASSERT_EQ(output.played.size(), 1u);
  EXPECT_NEAR(output.played[0].at - start, 2.0 - 0.8, 0.05);
  output.played.clear();
  const double again = backend.virtualSeconds();
  sound->PlayProjectile(0.5f);  // shorter than the clip
  backend.StepFrame();
  ASSERT_EQ(output.played.size(), 1u);
  EXPECT_NEAR(output.played[0].at - again, backend.frameSeconds(), 1e-6);
}

TEST_F(SoundGroupTest, AnEffectWithoutClipsPlaysNothing) {
  sound->PlayShipSink();  // no clips
  sound->PlayBulletHitShip();
  EXPECT_TRUE(output.played.empty());
}

}  // namespace
