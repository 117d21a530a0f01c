/*
 * Plays a burst of coin images and counts the money text up as they land. SpawnEffect ends a burst
 * under way, then builds one sequence with two tweens per coin, a spread and a flight to the
 * target. Each landing shows the next amount and hides its coin. The caller's callback belongs to
 * the end of the whole sequence, so stopping a burst early drops it.
 */
#include "battle/effect_coin_claim.hpp"

#include <algorithm>
#include <memory>

#include "framework/utils/number_formatter.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/random.hpp"
#include "platform/tween/transform_tweens.hpp"
#include "platform/tween/tweens.hpp"
#include "platform/ui/rect_transform_tweens.hpp"

namespace Tarsk {

namespace tw = engine::tween;

engine::Vector3 EffectCoinClaim::PosRandomSpawnRuby(const engine::Vector3& at) {
  return at + engine::Vector3(engine::Random::Range(-400.0f, 400.0f), engine::Random::Range(-300.0f, 300.0f),
                              0.0f);
}

void EffectCoinClaim::ShowMoney(std::int64_t value) {
  if (engine::Text* text = mainMoney.Get()) text->text = NumberFormatter::FormatMoney(value);
}

void EffectCoinClaim::StopEffect() {
  m_TweenSequence.Kill();
  // Killing the sequence also drops the landings that would have hidden these coins, so they are
  // hidden here.
  for (auto& c : effectCoins)
    if (engine::Image* coin = c.Get()) coin->gameObject()->SetActive(false);
}

void EffectCoinClaim::SpawnEffect(std::int64_t money, std::int64_t endMoney, std::function<void()> callback) {
  if (money == 0) {
    if (callback) callback();
    return;
  }
  StopEffect();
  std::vector<engine::Image*> coins;
  for (auto& c : effectCoins)
    if (engine::Image* coin = c.Get()) coins.push_back(coin);
  // Never more coins than money, so each adds at least 1: 20 images and 7 gold use 7 coins. A
  // negative amount uses none, and the next division is then skipped.
  const std::int64_t coinCount =
      std::min<std::int64_t>(static_cast<std::int64_t>(coins.size()), std::max<std::int64_t>(money, 0));
  const std::int64_t moneyStart = endMoney - money;
  const std::int64_t perCoin = coinCount > 0 ? money / coinCount : 0;

  engine::Sequence seq = tw::Sequence();
  if (engine::GameObject* box = EffectCoins.Get()) box->SetActive(true);
  ShowMoney(moneyStart);
  const engine::GameObject* target = coinDes.Get();
  const engine::Vector3 to = target ? target->transform()->position() : transform()->position();
  engine::Ref<EffectCoinClaim> self(this);
  // On a screen the coins move by their anchored positions, to the counter's place on screen.
  auto anchoredTarget = [target](const engine::RectTransform& coin) {
    const engine::Transform* parent = coin.transform()->parent();
    if (!target || !parent) return engine::Vector2(0.0f);
    const auto from = engine::RectTransform::PlacementOf(*parent->gameObject());
    const auto at = engine::RectTransform::PlacementOf(*target);
    // Dividing by the parent's scale turns a screen distance into the coin's own units: 300 apart
    // at scale 2 is 150. The lower limit prevents division by zero.
    const engine::Vector2 scale = glm::max(from.scale, engine::Vector2(1e-6f));
    return (at.origin - from.origin) / scale;
  };
  for (std::int64_t i = 0; i < coinCount; ++i) {
    engine::Image* coin = coins[static_cast<size_t>(i)];
    engine::Transform* t = coin->transform();
    coin->gameObject()->SetActive(true);
    t->set_localScale(engine::Vector3(1.0f));
    t->set_localPosition(engine::Vector3(0.0f));
    const float fi = static_cast<float>(i);
    // Spreads start together but last longer for later coins, so they land in turn. With 0.3 s and
    // 10 coins, the first spreads for 0.2 s and lands at 0.3; the last spreads for 0.74 s and
    // lands at about 1.07.
    const float d = allTimeSpawn / static_cast<float>(coinCount) * fi * 2.0f + 0.2f;
    const float flight = 0.05f * 0.5f * fi + 0.1f;
    const engine::Vector3 spread = PosRandomSpawnRuby(engine::Vector3(0.0f));
    const bool last = i == coinCount - 1;
    // The last coin makes up what integer division left over: 100 gold ending at 500 with 7 coins
    // shows 414, 428 and so on to 484, then 500.
    const std::int64_t shown = last ? endMoney : moneyStart + perCoin * (i + 1);
    engine::Ref<engine::GameObject> coinRef(coin->gameObject());
    auto arrive = [self, coinRef, shown] {
      if (self) self->ShowMoney(shown);
      if (coinRef) coinRef->SetActive(false);
    };
    if (auto* rect = coin->gameObject()->GetComponent<engine::RectTransform>()) {
      rect->anchoredPosition = engine::Vector2(0.0f);
      seq.Insert(0.0f, tw::AnchoredMove(rect, {spread.x, spread.y}, d).SetEase(engine::Ease::OutQuad));
      seq.Insert(d, tw::AnchoredMove(rect, anchoredTarget(*rect), flight)
                        .SetEase(engine::Ease::OutQuad)
                        .OnComplete(arrive));
      continue;
    }
    // Without a RectTransform, the coin spreads in local space and then flies to the target's
    // world position.
    seq.Insert(0.0f, tw::LocalMove(t, spread, d).SetEase(engine::Ease::OutQuad));
    seq.Insert(d, tw::Move(t, to, flight).SetEase(engine::Ease::OutQuad).OnComplete(arrive));
  }
  seq.OnComplete([self, callback] {
    if (self)
      if (engine::GameObject* box = self->EffectCoins.Get()) box->SetActive(false);
    if (callback) callback();
  });
  seq.SetLink(engine::Ref<engine::Object>(gameObject()));
  m_TweenSequence = seq;
}

}  // namespace Tarsk
