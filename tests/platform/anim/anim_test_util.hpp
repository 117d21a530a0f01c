/*
 * Gives a test a fresh engine with physics, helpers to create objects and run frames, and a vector
 * comparison with a tolerance. Tests derive from the fixture, build their scene and then tick it.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/anim/physics_world.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/math.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/time.hpp"

namespace animtest {

// Compares the length of the difference, not each component, and prints both vectors on failure.
inline ::testing::AssertionResult Near(const engine::Vector3& a, const engine::Vector3& b,
                                       float eps = 1e-4f) {
  if (glm::length(a - b) <= eps) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not within "
                                       << eps << " of (" << b.x << ", " << b.y << ", " << b.z << ")";
}

// An engine with physics installed, at the 50 Hz fixed step; one Tick(kStep) is one step.
class EngineTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.02f;

  EngineTest() : physics(engine::PhysicsWorld::Install(eng)) {}
  ~EngineTest() override {
    // Time scale and screen size are static, so a change would otherwise carry over into the next
    // test.
    engine::Time::set_timeScale(1.0f);
    engine::Screen::Set(1080, 1920);
  }

  engine::GameObject* Make(const std::string& name, engine::Transform* parent = nullptr) {
    return scene.CreateGameObject(name, parent);
  }
  void Frames(int n, float dt = kStep) {
    for (int i = 0; i < n; ++i) eng.Tick(dt);
  }

  // Must stay declared before the two references, which are bound from it.
  engine::Engine eng;
  engine::Scene& scene = eng.scene();
  engine::PhysicsWorld& physics;
};

}  // namespace animtest
