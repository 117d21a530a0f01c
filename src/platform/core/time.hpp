#pragma once

namespace engine {

// Frame timing of the running engine. Scaled values stop when the time scale is 0;
// unscaled ones and the real-time clock do not.
class Time {
 public:
  static float deltaTime() { return s().deltaTime; }
  static float unscaledDeltaTime() { return s().unscaledDeltaTime; }
  static float time() { return s().time; }
  static float unscaledTime() { return s().unscaledTime; }
  static float fixedDeltaTime() { return s().fixedDeltaTime; }
  static float timeScale() { return s().timeScale; }
  static void set_timeScale(float scale) { s().timeScale = scale < 0.0f ? 0.0f : scale; }
  static double realtimeSinceStartup() { return s().realtimeSinceStartup; }
  static int frameCount() { return s().frameCount; }
  static float maximumDeltaTime() { return s().maximumDeltaTime; }

  struct State {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float time = 0.0f;
    float unscaledTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    double realtimeSinceStartup = 0.0;
    int frameCount = 0;
    float fixedAccumulator = 0.0f;
  };
  static State& s();
};

}  // namespace engine
