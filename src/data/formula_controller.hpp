#pragma once

#include <cstdint>

#include "framework/base_controller.hpp"
#include "framework/event_list.hpp"
#include "framework/event_receivers.hpp"

namespace Tarsk {

// The closed formulas of the ship collection: card prices, cards per ship level, stat growth.
class FormulaController : public BaseController,
                          public IController,
                          public IEventListener,
                          public IEventAwake,
                          public IEventStart {
  ENGINE_COMPONENT(FormulaController)

 public:
  static constexpr std::int64_t CardUpgradeShipFactor = 20;
  static constexpr std::int64_t CardRequireLevel1 = 1;
  static constexpr std::int64_t BaseCardCollectionPrice = 50;
  static constexpr std::int64_t CardPriceEachLevel = 100;

  // Cards needed to raise a ship from `level` to the next: 1 below level 3, then one more for every
  // 20 levels (the division in single precision, as the game has always done it).
  static std::int64_t CardRequireUpgradeLevel(std::int64_t level);
  // Gold price of the `buyCount`-th card (1-based): 50, 150, 250, ...
  static std::int64_t CardCollectionPrice(std::int64_t buyCount);
  // baseValue * (1 + percentPerLevel / 100) ^ (level - 1), in single precision, rounded half to even.
  static std::int64_t GetPowerValueAtLevel(float baseValue, float percentPerLevel, int level);
  // baseValue + (level - 1) * valueAddPerLevel, in single precision, rounded half to even.
  static std::int64_t GetAddValueAtLevel(float baseValue, float valueAddPerLevel, int level);
  // Development aid: logs both card tables for levels 1 to 100000.
  static void TestFormula();

  void LocateController() override { Controllers::Add<FormulaController>(this); }
  void OnEventRaise(std::string_view, const EventParam&) override {}
  void BehaviourAwake() override {}
  void BehaviourStart() override {}
};

}  // namespace Tarsk
