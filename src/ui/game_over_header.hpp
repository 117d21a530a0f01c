#pragma once

#include "platform/core/behaviour.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/transform.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"

namespace Tarsk {

// The banner of a game-over panel: two strips slide in from the sides while the title and
// the crown pop up.
class GameOverHeader : public engine::Behaviour {
  ENGINE_COMPONENT(GameOverHeader)

 public:
  engine::Ref<engine::RectTransform> rectangle1;
  engine::Ref<engine::RectTransform> rectangle2;
  engine::Ref<engine::Text> textWinLost;
  engine::Ref<engine::Image> imageCrown;
  float effectDuration = 0.3f;
  float rect2StartY = 100.0f;

  GameOverHeader() = default;
  GameOverHeader(const GameOverHeader& o)
      : engine::Behaviour(o),
        rectangle1(o.rectangle1),
        rectangle2(o.rectangle2),
        textWinLost(o.textWinLost),
        imageCrown(o.imageCrown),
        effectDuration(o.effectDuration),
        rect2StartY(o.rect2StartY) {}

  void ShowTween();
  // The header has slid and grown into place.
  bool IsInPlace() const;

  void OnCloned(const engine::CloneMap& map) override {
    rectangle1 = map.Remap(rectangle1);
    rectangle2 = map.Remap(rectangle2);
    textWinLost = map.Remap(textWinLost);
    imageCrown = map.Remap(imageCrown);
  }

 private:
  bool m_Remembered = false;
  engine::Vector2 m_Rect1Pos{0.0f};
  engine::Vector2 m_Rect2Pos{0.0f};
  engine::Tween m_Tweens[4];
};

}  // namespace Tarsk
