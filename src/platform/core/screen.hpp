#pragma once

namespace engine {

// The size of the game's drawing surface in pixels; backends keep it current.
class Screen {
 public:
  static int width() { return s().width; }
  static int height() { return s().height; }
  static float aspect() { return s().height > 0 ? static_cast<float>(s().width) / s().height : 1.0f; }
  static void Set(int w, int h) {
    s().width = w > 0 ? w : 1;
    s().height = h > 0 ? h : 1;
  }

 private:
  struct Size {
    int width = 1080;
    int height = 1920;
  };
  static Size& s() {
    static Size size;
    return size;
  }
};

}  // namespace engine
