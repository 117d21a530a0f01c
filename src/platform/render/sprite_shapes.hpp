#pragma once

#include <string_view>

struct ImDrawList;

namespace engine {

// The named pictures the game uses, drawn from shapes instead of image files. Anything
// without a shape of its own is a tinted rectangle.
class SpriteShapes {
 public:
  enum Shape {
    Quad = 0,
    Circle = 1,
    Ring = 2,
    Reticle = 3,
    Marker = 4,
    Coin = 5,
    Crown = 6,
    Ads = 7,
    Cards = 8,
    Grid = 9,
    Lock = 10,
    // A ship seen from the side with one, two or three masts; a star; a card's outline.
    Sloop = 11,
    Brig = 12,
    Galleon = 13,
    Star = 14,
    Frame = 15
  };

  static Shape Of(std::string_view spriteName);
  // Into the box [x0, y0] - [x1, y1] of a 2D draw list (y down), tinted by `color` (ImU32).
  static void Draw(ImDrawList* list, Shape shape, float x0, float y0, float x1, float y1, unsigned color,
                   float rounding = 0.0f);
};

}  // namespace engine
