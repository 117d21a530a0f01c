/*
 * Checks which background a new game shows: a gradient set chosen by level or by boss, or the
 * plain skybox with an optional dome. The fixture wires a sky and a dome to the controller and
 * tags a camera as the main one. Tests set switches in the shared game record and raise NEW_GAME
 * through the event controller, then read the camera, sky and dome.
 */
#include "battle/background_controller.hpp"

#include <gtest/gtest.h>

#include "data/config/game_config.hpp"
#include "data/game.hpp"
#include "data/player_secret.hpp"
#include "framework/controllers.hpp"
#include "framework/event_controller.hpp"
#include "framework/pool.hpp"
#include "platform/anim/camera.hpp"
#include "platform/backend/headless_backend.hpp"
#include "platform/log/log.hpp"

using namespace Tarsk;

namespace {

class BackgroundControllerTest : public ::testing::Test {
 protected:
  BackgroundControllerTest() {
    engine::Log::SetConsoleEcho(false);
    EventController::ResetStatics();
    Controllers::Clear();
    Pool::Clear();
    config = std::make_shared<GameConfig>();
    for (int i = 0; i < 4; ++i) {
      BackgroundColor set;
      // The red channel is 0.1 times the index, here and in the last gradient key, so reading red
      // back tells which set was applied.
      set.camColor = {0.1f * static_cast<float>(i), 0.0f, 0.0f, 1.0f};
      set.gradient.colorKeys = {{{0, 0, 0, 1}, 0.0f}, {{0.1f * static_cast<float>(i), 1, 1, 1}, 1.0f}};
      config->gradientBackgrounds.push_back(set);
    }
    Pool::Set(config);
    auto& scene = backend.scene();
    scene.BeginBuild();
    auto* root = scene.CreateGameObject("EventController");
    root->AddComponent<EventController>();
    background =
        scene.CreateGameObject("Background", root->transform())->AddComponent<BackgroundController>();
    auto* camObject = scene.CreateGameObject("Main Camera");
    // The sky and dome are handed to the controller below, but the camera is not; it just carries
    // this tag.
    camObject->set_tag("MainCamera");
    camera = camObject->AddComponent<engine::Camera>();
    sky = scene.CreateGameObject("Sky")->AddComponent<engine::GradientSky>();
    dome = scene.CreateGameObject("Dome");
    background->gradientSkyCommon = sky;
    background->m_SkyDomeObj = dome;
    scene.EndBuild();
    backend.StepFrame();
  }
  ~BackgroundControllerTest() override {
    EventController::ResetStatics();
    Controllers::Clear();
    Pool::Clear();
  }
  void NewGame(int level) {
    // The fixture puts no player record into the Pool, so this relies on Get supplying one. The
    // level is written before the event because the background is chosen while the event is
    // handled.
    Pool::Get<PlayerSecret>()->levelGame = level;
    EventController::RaiseEvent(EventList::GamePlay::NEW_GAME);
  }

  engine::HeadlessBackend backend;
  std::shared_ptr<GameConfig> config;
  BackgroundController* background = nullptr;
  engine::Camera* camera = nullptr;
  engine::GradientSky* sky = nullptr;
  engine::GameObject* dome = nullptr;
};

TEST_F(BackgroundControllerTest, GradientSetsFollowTheLevelRoundTheList) {
  Pool::Get<Tarsk::Game>()->isRandomSkybox = true;
  struct Case {
    int level;
    int set;
  };
  // The set is (level - 1) % 4: level 5 comes round to 0, and level 11 gives 10 % 4 = 2.
  for (const Case& c : {Case{1, 0}, Case{2, 1}, Case{4, 3}, Case{5, 0}, Case{11, 2}}) {
    NewGame(c.level);
    EXPECT_EQ(camera->clearFlags, engine::CameraClearFlags::SolidColor);
    EXPECT_TRUE(sky->enabled());
    EXPECT_FLOAT_EQ(camera->backgroundColor.r, 0.1f * static_cast<float>(c.set)) << "level " << c.level;
    // Position 1.0 is the last key of the gradient, the one whose red carries the index.
    EXPECT_FLOAT_EQ(sky->Evaluate(1.0f).r, 0.1f * static_cast<float>(c.set));
  }
}

TEST_F(BackgroundControllerTest, ABossLevelTakesItsOwnSetWhenTheBossDomeIsOn) {
  auto* game = Pool::Get<Tarsk::Game>();
  game->isHaveBoss = true;
  game->isHaveSkyDomeForBoss = true;
  // The boss id is an index from zero and wins over the level: level 1 alone would give set 0 with
  // red 0.
  game->gradientBGForBossId = 2;
  NewGame(1);
  EXPECT_FLOAT_EQ(camera->backgroundColor.r, 0.2f);
  game->gradientBGForBossId = 40;  // out of the list: the last set, not a crash
  NewGame(1);
  EXPECT_FLOAT_EQ(camera->backgroundColor.r, 0.3f);
}

TEST_F(BackgroundControllerTest, WithoutGradientsTheSkyboxShowsAndTheDomeFollowsItsSwitch) {
  auto* game = Pool::Get<Tarsk::Game>();
  game->isHaveSkyDome = false;
  NewGame(3);
  EXPECT_EQ(camera->clearFlags, engine::CameraClearFlags::Skybox);
  EXPECT_FALSE(sky->enabled());
  EXPECT_FALSE(dome->activeSelf());
  game->isHaveSkyDome = true;
  // The dome switch is applied when a game starts, so changing it needs another NEW_GAME to show.
  NewGame(3);
  EXPECT_TRUE(dome->activeSelf());
}

}  // namespace
