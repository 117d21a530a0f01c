#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/log.hpp"
#include "platform/tween/tween_manager.hpp"
#include "platform/tween/tweens.hpp"

namespace tween_test {

// Each test owns its manager (and makes it current so the facade reaches it).
class TweenTest : public ::testing::Test {
 public:
  TweenTest() {
    m_Previous = engine::TweenManager::CurrentOrNull();
    engine::TweenManager::SetCurrent(&mgr);
    engine::Log::SetConsoleEcho(false);
  }
  ~TweenTest() override { engine::TweenManager::SetCurrent(m_Previous); }

  // `frames` frames of `dt` seconds at time scale `scale`.
  void Step(float dt, int frames = 1, float scale = 1.0f) {
    for (int i = 0; i < frames; ++i) mgr.OnFrame(dt * scale, dt);
  }

  // A float target with getter and setter.
  struct Value {
    float v = 0.0f;
    int sets = 0;
  };
  engine::Tween To(Value& x, float end, float duration) {
    return mgr
        .To([&x] { return x.v; },
            [&x](float v) {
              x.v = v;
              ++x.sets;
            },
            end, duration)
        .SetEase(engine::Ease::Linear);
  }

  engine::TweenManager mgr;
  std::vector<std::string> log;

 private:
  engine::TweenManager* m_Previous = nullptr;
};

}  // namespace tween_test
