/*
 * Plays a card's deal and flip as tweens. Both deals store the callback, place the card
 * kDealDistance below home, stop earlier tweens and slide it up, ending in RunComplete; OpenCard
 * also turns it by squeezing x to 0, swapping the faces while it is edge-on and widening it again.
 * SetFlipCard plays only that turn and leaves onComplete alone. Tween callbacks hold a Ref and
 * check it, since the card may be gone by then.
 */
#include "collection/card_base.hpp"

#include "collection/card_tweens.hpp"
#include "platform/core/game_object.hpp"
#include "platform/tween/tweens.hpp"

namespace Tarsk {

namespace tw = engine::tween;

void CardBase::SetFaceUp(bool isUp) {
  isFaceUp = isUp;
  if (engine::GameObject* up = faceUp.Get()) up->SetActive(isUp);
  if (engine::GameObject* down = faceDown.Get()) down->SetActive(!isUp);
}

engine::Vector2 CardBase::originalPosition() {
  engine::RectTransform* r = rect();
  return SingleCreateIfNotExist<engine::Vector2>("originalPosition", std::function<engine::Vector2()>([r] {
                                                   return r ? r->anchoredPosition : engine::Vector2(0.0f);
                                                 }));
}

float CardBase::OriginalScale() {
  // Measured on first use and then kept, so the first read must not fall inside a flip, when x is
  // squeezed.
  if (!m_OriginalScale) m_OriginalScale = transform()->localScale().x;
  return *m_OriginalScale;
}

void CardBase::KillTweens() { tw::Kill(this); }

void CardBase::RunComplete() {
  // The callback may deal the card again and replace itself.
  if (std::function<void()> done = onComplete) done();
}

void CardBase::OpenCard(std::function<void()> complete, std::optional<engine::Vector2> endPosition) {
  onComplete = std::move(complete);
  gameObject()->SetActive(true);
  SetFaceUp(false);
  // Home is read before the card is moved below, as the first read fixes it.
  const engine::Vector2 home = originalPosition();
  const float scale = OriginalScale();
  const float x = endPosition ? endPosition->x : home.x;
  engine::RectTransform* r = rect();
  if (!r) return;
  r->anchoredPosition = {x, home.y - kDealDistance};
  transform()->set_localScale(engine::Vector3(scale));
  KillTweens();
  engine::Ref<CardBase> self(this);
  engine::Sequence seq = tw::Sequence();
  seq.SetTarget(this).SetLink(engine::Ref<engine::Object>(gameObject()));
  // With the default times the slide ends at 0.3 s, the turn starts at 0.6, the faces swap at 0.75
  // and the card is done at 0.9.
  seq.Append(card_tweens::MoveY(r, home.y, moveDuration1));
  seq.AppendInterval(delayOpenCard);
  seq.Append(card_tweens::ScaleX(transform(), 0.0f, openCardDuration * 0.5f));
  seq.AppendCallback([self] {
    if (!self) return;
    self->SetFaceUp(true);
    if (std::function<void()> up = self->onFaceUp) up();
  });
  seq.Append(card_tweens::ScaleX(transform(), scale, openCardDuration * 0.5f));
  seq.OnComplete([self] {
    if (self) self->RunComplete();
  });
}

engine::Sequence CardBase::SetFlipCard(bool setFaceUp) {
  // Starting from the opposite face makes the turn show a change even when the card already lies
  // the wanted way.
  SetFaceUp(!setFaceUp);
  const float scale = OriginalScale();
  // A flip cut short may have left x squeezed, so the full scale comes back first.
  transform()->set_localScale(engine::Vector3(scale));
  engine::Ref<CardBase> self(this);
  engine::Sequence seq = tw::Sequence();
  seq.SetTarget(this).SetLink(engine::Ref<engine::Object>(gameObject()));
  seq.Append(card_tweens::ScaleX(transform(), 0.0f, openCardDuration * 0.5f));
  seq.AppendCallback([self, setFaceUp] {
    if (!self) return;
    self->SetFaceUp(setFaceUp);
    if (std::function<void()> up = self->onFaceUp) up();
  });
  seq.Append(card_tweens::ScaleX(transform(), scale, openCardDuration * 0.5f));
  return seq;
}

void CardBase::OpenCardNoFlip(std::function<void()> complete) {
  onComplete = std::move(complete);
  gameObject()->SetActive(true);
  SetFaceUp(true);
  const engine::Vector2 home = originalPosition();
  engine::RectTransform* r = rect();
  if (!r) return;
  r->anchoredPosition = {r->anchoredPosition.x, home.y - kDealDistance};
  KillTweens();
  engine::Ref<CardBase> self(this);
  card_tweens::MoveY(r, home.y, moveDuration1)
      .SetTarget(this)
      .SetLink(engine::Ref<engine::Object>(gameObject()))
      .OnComplete([self] {
        if (self) self->RunComplete();
      });
}

}  // namespace Tarsk
