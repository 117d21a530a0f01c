/*
 * Plays the entrance of a game-over banner: each show puts the parts that exist at a starting
 * pose, then starts a tween for each. The strips' resting positions are read from the scene on the
 * first show, and the tween handles kept here are what the settled check looks at.
 */
#include "ui/game_over_header.hpp"

#include "platform/core/game_object.hpp"
#include "platform/tween/transform_tweens.hpp"
#include "platform/ui/rect_transform_tweens.hpp"

namespace Tarsk {

namespace tw = engine::tween;

void GameOverHeader::ShowTween() {
  engine::RectTransform* r1 = rectangle1.Get();
  engine::RectTransform* r2 = rectangle2.Get();
  // Must run before the strips are moved aside below; reading the positions on a later show could
  // catch a strip in mid-slide.
  if (!m_Remembered) {
    m_Remembered = true;
    if (r1) m_Rect1Pos = r1->anchoredPosition;
    if (r2) m_Rect2Pos = r2->anchoredPosition;
  }
  for (auto& t : m_Tweens) t.Kill();
  if (r1) r1->anchoredPosition = {1500.0f, 0.0f};
  if (r2) r2->anchoredPosition = {-1500.0f, -rect2StartY};
  engine::Transform* text = textWinLost ? textWinLost->transform() : nullptr;
  engine::Transform* crown = imageCrown ? imageCrown->transform() : nullptr;
  if (text) text->set_localScale(engine::Vector3(0.1f));
  if (crown) crown->set_localScale(engine::Vector3(0.0f));
  if (r1) m_Tweens[0] = tw::AnchoredMove(r1, m_Rect1Pos, effectDuration);
  if (r2) m_Tweens[1] = tw::AnchoredMove(r2, m_Rect2Pos, effectDuration);
  if (text)
    m_Tweens[2] = tw::Scale(text, engine::Vector3(1.0f), effectDuration).SetEase(engine::Ease::InOutElastic);
  if (crown) m_Tweens[3] = tw::Scale(crown, engine::Vector3(1.0f), effectDuration);
}

bool GameOverHeader::IsInPlace() const {
  // One tween still running is enough to answer no; an inactive handle counts as done.
  for (const auto& t : m_Tweens)
    if (t.IsActive() && !t.IsComplete()) return false;
  return true;
}

}  // namespace Tarsk
