#pragma once

#include <optional>
#include <string_view>

struct ImDrawList;

namespace engine {

// The named pictures the game uses, drawn from shapes instead of image files. Every name the
// game uses has its shape; a name without one is not drawn at all (and is logged once), so
// no stand-in picture ever reaches the screen.
class SpriteShapes {
 public:
  // The numbers up to Coin are also the world sprites' shapes in the scene shader.
  enum Shape {
    None = -1,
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
    RoundRect = 11,
    Pill = 12,
    Close = 13,
    Replay = 14,
    ArrowLeft = 15,
    ArrowRight = 16,
    Gear = 17,
    Skull = 18,
    Heart = 19,
    Sword = 20,
    Flag = 21,
    // A ship seen from the side with one, two or three masts; a star; a card's outline.
    Sloop = 22,
    Brig = 23,
    Galleon = 24,
    Star = 25,
    Frame = 26,
  };

  // The shape of a sprite name (any case), or nothing when the game has no drawing for it.
  static std::optional<Shape> Find(std::string_view spriteName);
  // A shape of its own, or a picture the game registered under the name (SpritePictures).
  static bool Has(std::string_view spriteName);
  // Find, with None for a name without a drawing.
  static Shape Of(std::string_view spriteName);
  // Into the box [x0, y0] - [x1, y1] of a 2D draw list (y down), tinted by `color` (ImU32).
  static void Draw(ImDrawList* list, Shape shape, float x0, float y0, float x1, float y1, unsigned color,
                   float rounding = 0.0f);
};

}  // namespace engine
