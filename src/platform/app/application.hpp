#pragma once

#include <string>

namespace engine {

enum class Environment { Device, Development };

// Facts about the running application that game code asks for.
class Application {
 public:
  static Environment environment() { return s().environment; }
  static bool isDevelopment() { return s().environment == Environment::Development; }
  static void set_environment(Environment e) { s().environment = e; }
  static int targetFrameRate() { return s().targetFrameRate; }
  static void set_targetFrameRate(int fps) { s().targetFrameRate = fps; }

 private:
  struct State {
    Environment environment = Environment::Device;
    int targetFrameRate = -1;
  };
  static State& s() {
    static State state;
    return state;
  }
};

}  // namespace engine
