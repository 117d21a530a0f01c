#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.hpp"

namespace engine {

// One flat shape of a picture, in fractions of the picture's box ((0, 0) bottom-left). A
// circle fills the largest round that fits its box, centred.
struct PicturePart {
  enum class Kind { Rect, Circle };
  Kind kind = Kind::Rect;
  Vector2 min{0.0f, 0.0f};
  Vector2 max{1.0f, 1.0f};
  Color color{1.0f};
};

// Pictures made of a few flat shapes, registered under a sprite name when the game starts
// (the flags of the arena's countries, the reel's symbols). Both renderers draw a registered
// name from its shapes, tinted by the image's colour; any other name keeps its built-in shape.
// Registered on the main thread before the first frame; read while drawing.
class SpritePictures {
 public:
  static void Register(const std::string& name, std::vector<PicturePart> parts);
  // Null when nothing is registered under the name.
  static const std::vector<PicturePart>* Find(std::string_view name);
  static void Clear();
};

}  // namespace engine
