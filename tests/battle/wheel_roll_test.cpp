/*
 * Builds small track models on a headless engine and checks how WheelRoll animates them as virtual
 * time is stepped. A roll runs two endless tween sequences, one turning its wheels and one walking
 * its chain links around the places they started from. The global count of active tweens shows
 * when the sequences start, stop and die with their object, while local rotations and positions
 * show where they have got to.
 */
#include "battle/wheel_roll.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/backend/headless_backend.hpp"
#include "platform/core/game_object.hpp"
#include "platform/tween/tweens.hpp"

namespace {

// A wheel's spoke: where the local up of the wheel points after its turn.
engine::Vector3 Spoke(const engine::Transform* wheel) {
  // At rest this is (0, 1, 0). A quarter turn about x moves it to z = 1 or -1, and half a turn to
  // y = -1.
  return wheel->localRotation() * engine::Vector3(0.0f, 1.0f, 0.0f);
}

class WheelRollTest : public ::testing::Test {
 protected:
  // The wheels roll where pictures are drawn, as in the window.
  WheelRollTest() { backend.engine().set_drawsPictures(true); }

  // Wheels and links are attached before EndBuild. The tests step the backend before they look at
  // isInit, chainPos or the tweens.
  Tarsk::WheelRoll* Build(bool clockwise) {
    auto& scene = backend.scene();
    scene.BeginBuild();
    auto* go = scene.CreateGameObject(clockwise ? "Tracks" : "TracksBack");
    auto* roll = go->AddComponent<Tarsk::WheelRoll>();
    roll->isClockWise = clockwise;
    for (int i = 0; i < 2; ++i)
      roll->wheels.emplace_back(scene.CreateGameObject("Wheel", go->transform())->transform());
    // Four links in a row, a unit apart.
    for (int i = 0; i < 4; ++i) {
      auto* link = scene.CreateGameObject("Link", go->transform());
      link->transform()->set_localPosition({static_cast<float>(i), 0.0f, 0.0f});
      roll->chains.emplace_back(link->transform());
    }
    scene.EndBuild();
    return roll;
  }

  float LinkX(const Tarsk::WheelRoll* roll, int i) {
    return roll->chains[static_cast<size_t>(i)]->localPosition().x;
  }

  engine::HeadlessBackend backend;
};

TEST_F(WheelRollTest, WheelsTurnAWholeCircleAboutTheirAxleEachSecondTheWayTheyAreSet) {
  Tarsk::WheelRoll* forward = Build(true);
  Tarsk::WheelRoll* backward = Build(false);
  backend.StepSeconds(0.25f);
  ASSERT_EQ(engine::tween::ActiveCount(), 4) << "a wheel and a chain sequence each";
  for (const Tarsk::WheelRoll* roll : {forward, backward})
    for (const auto& w : roll->wheels) {
      const engine::Vector3 spoke = Spoke(w.Get());
      EXPECT_NEAR(spoke.x, 0.0f, 1e-4f);
      // The absolute value accepts either direction here; the comparison of the two rolls below
      // settles the sign.
      EXPECT_NEAR(std::abs(spoke.z), 1.0f, 0.05f) << "a quarter turn about x";
    }
  EXPECT_NEAR(Spoke(forward->wheels[0].Get()).z, -Spoke(backward->wheels[0].Get()).z, 0.1f)
      << "opposite ways";
  backend.StepSeconds(0.25f);
  EXPECT_NEAR(Spoke(forward->wheels[1].Get()).y, -1.0f, 0.05f) << "half a turn";
  // This brings the total to 0.25 + 0.25 + 2.5 = 3 s, so the spoke is upright again. The tween
  // count tells a wheel still turning from one that has stopped there.
  backend.StepSeconds(2.5f);
  EXPECT_EQ(engine::tween::ActiveCount(), 4) << "for ever";
  EXPECT_NEAR(Spoke(forward->wheels[0].Get()).y, 1.0f, 0.05f) << "three whole turns";
}

TEST_F(WheelRollTest, EachLinkWalksToItsNeighboursPlacesOneAfterAnother) {
  Tarsk::WheelRoll* forward = Build(true);
  Tarsk::WheelRoll* backward = Build(false);
  backend.StepFrame();
  ASSERT_TRUE(forward->isInit);
  ASSERT_EQ(forward->chainPos.size(), 4u);
  EXPECT_FLOAT_EQ(forward->chainPos[3].x, 3.0f);
  // Halfway through the first step: forward, link 1 heads for link 0's place and link 0 for
  // link 3's; backward, link 1 heads for link 2's.
  backend.StepSeconds(0.135f);
  EXPECT_NEAR(LinkX(forward, 1), 0.5f, 0.12f);
  // The end link crosses the whole row, from 0 to 3, while its neighbour moves one unit, so
  // halfway is 1.5. A small timing error shifts it three times as far, hence the wider tolerance.
  EXPECT_NEAR(LinkX(forward, 0), 1.5f, 0.3f);
  EXPECT_NEAR(LinkX(backward, 1), 1.5f, 0.12f);
  EXPECT_NEAR(LinkX(backward, 3), 1.5f, 0.3f) << "link 3 heads for link 0";
  // Second step: forward, link 2 goes from link 1's place to link 0's.
  backend.StepSeconds(0.3f);
  // Link 2 went from 2 to 1 in the first step and is now midway to 0. Adding 0.3 s lands halfway
  // again, so a step lasts about 0.3 s.
  EXPECT_NEAR(LinkX(forward, 2), 0.5f, 0.12f);
  EXPECT_NEAR(LinkX(backward, 0), 1.5f, 0.12f) << "from link 1's place to link 2's";
}

TEST_F(WheelRollTest, DestroyingTheModelStopsBothSequences) {
  Tarsk::WheelRoll* roll = Build(true);
  backend.StepFrame();
  const int running = engine::tween::ActiveCount();
  ASSERT_EQ(running, 2);
  roll->Stop();
  EXPECT_EQ(engine::tween::ActiveCount(), 0);
  // The restart gives Destroy two live sequences to end; without it the final count of 0 would
  // already hold from Stop.
  roll->Roll();
  EXPECT_EQ(engine::tween::ActiveCount(), 2);
  backend.scene().Destroy(roll->gameObject());
  backend.StepFrames(2);
  EXPECT_EQ(engine::tween::ActiveCount(), 0);
}

TEST_F(WheelRollTest, WhereNothingIsDrawnTheWheelsAndLinksStandStill) {
  // Overrides the fixture's setting before the model is built, so no frame runs with drawing on.
  backend.engine().set_drawsPictures(false);
  Tarsk::WheelRoll* roll = Build(true);
  const engine::Quaternion wheel = roll->wheels[0]->localRotation();
  backend.StepSeconds(0.5f);
  EXPECT_TRUE(roll->isInit) << "the links' places are still taken";
  EXPECT_EQ(engine::tween::ActiveCount(), 0);
  // Exact equality is fair here because no tween may touch the rotation at all.
  EXPECT_EQ(roll->wheels[0]->localRotation(), wheel);
  EXPECT_EQ(LinkX(roll, 1), 1.0f);
}

}  // namespace
