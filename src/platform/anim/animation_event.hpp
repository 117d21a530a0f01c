#pragma once

#include <string>

namespace engine {

// A call a clip makes at a point of its timeline. `functionName` says what happened
// ("fire", "sinkDone"); the parameters travel with it to whoever listens.
struct AnimationEvent {
  float time = 0.0f;  // seconds from the clip's start
  std::string functionName;
  int intParameter = 0;
  float floatParameter = 0.0f;
  std::string stringParameter;
};

}  // namespace engine
