#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/behaviour.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace Tarsk {

// The coin burst of the HUD: coins spray out and fly one by one into the gold counter,
// which counts up as each arrives.
class EffectCoinClaim : public engine::Behaviour {
  ENGINE_COMPONENT(EffectCoinClaim)

 public:
  std::vector<engine::Ref<engine::Image>> effectCoins;
  engine::Ref<engine::GameObject> coinDes;
  engine::Ref<engine::GameObject> EffectCoins;
  engine::Ref<engine::Text> mainMoney;
  float velocityCoinMove = 10.0f;  // kept with the screen; nothing reads it
  float allTimeSpawn = 0.3f;

  EffectCoinClaim() = default;
  EffectCoinClaim(const EffectCoinClaim& o)
      : engine::Behaviour(o),
        effectCoins(o.effectCoins),
        coinDes(o.coinDes),
        EffectCoins(o.EffectCoins),
        mainMoney(o.mainMoney),
        velocityCoinMove(o.velocityCoinMove),
        allTimeSpawn(o.allTimeSpawn) {}

  bool IsRunning() const { return m_TweenSequence.IsActive(); }
  void SpawnEffect(std::int64_t money, std::int64_t endMoney, std::function<void()> callback);
  void StopEffect();
  void TestEffectCoint() { SpawnEffect(70, 70, {}); }
  static engine::Vector3 PosRandomSpawnRuby(const engine::Vector3& at);

  void OnCloned(const engine::CloneMap& map) override {
    for (auto& c : effectCoins) c = map.Remap(c);
    coinDes = map.Remap(coinDes);
    EffectCoins = map.Remap(EffectCoins);
    mainMoney = map.Remap(mainMoney);
  }

 private:
  void ShowMoney(std::int64_t value);

  engine::Sequence m_TweenSequence;
};

}  // namespace Tarsk
