#pragma once

#include <functional>
#include <optional>

#include "framework/base_behaviour.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/rect_transform.hpp"

namespace Tarsk {

// What every card shares: two faces, a deal from below the screen that ends with the card
// turned face up, and a flip on demand. A card remembers where it sits and how large it is the
// first time either is read, and every deal returns it there.
//
// All of a card's tweens target the card itself, so stopping them (`KillTweens`) before a new
// deal or move leaves nothing half-run behind.
class CardBase : public BaseBehaviour {
  ENGINE_COMPONENT(CardBase)

 public:
  static constexpr float kDealDistance = 1000.0f;

  engine::Ref<engine::GameObject> faceDown;
  engine::Ref<engine::GameObject> faceUp;
  float moveDuration1 = 0.3f;
  float delayOpenCard = 0.3f;
  float openCardDuration = 0.3f;
  std::function<void()> onComplete;
  // Runs whenever a flip reaches its middle.
  std::function<void()> onFaceUp;
  bool isFaceUp = false;

  CardBase() = default;
  CardBase(const CardBase& o)
      : BaseBehaviour(o),
        faceDown(o.faceDown),
        faceUp(o.faceUp),
        moveDuration1(o.moveDuration1),
        delayOpenCard(o.delayOpenCard),
        openCardDuration(o.openCardDuration),
        isFaceUp(o.isFaceUp) {}

  void SetFaceUp(bool isUp);
  // Deals the card in face down from below and turns it up. `endPosition` replaces the home
  // x; the card always comes to rest at its home height.
  void OpenCard(std::function<void()> complete = {},
                std::optional<engine::Vector2> endPosition = std::nullopt);
  // Turns the card to `setFaceUp` (from the other face); callers may add to the sequence.
  engine::Sequence SetFlipCard(bool setFaceUp);
  // Slides the card up face up from below, without turning it.
  void OpenCardNoFlip(std::function<void()> complete = {});
  void TestOpenCard() { OpenCard(); }

  engine::Vector2 originalPosition();
  float OriginalScale();
  engine::RectTransform* rect() const { return gameObject()->GetComponent<engine::RectTransform>(); }
  // Stops every tween running on the card.
  void KillTweens();

  void OnCloned(const engine::CloneMap& map) override {
    faceDown = map.Remap(faceDown);
    faceUp = map.Remap(faceUp);
  }

 private:
  void RunComplete();
  std::optional<float> m_OriginalScale;
};

}  // namespace Tarsk
