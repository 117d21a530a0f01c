#include <gtest/gtest.h>

#include "data/config/design_config.hpp"
#include "data/config/game_config.hpp"
#include "data/support/data_fixture.hpp"
#include "framework/base_controller.hpp"

using Tarsk::BaseController;
using Tarsk::Pool;

namespace {

class AccessorsTest : public test::DataTest {};

TEST_F(AccessorsTest, AccessorsReadThePoolUnlessTheirSlotIsSet) {
  EXPECT_EQ(BaseController::Game(), Pool::Get<Tarsk::Game>());
  EXPECT_EQ(BaseController::PlayerData(), Pool::Get<Tarsk::PlayerSecret>());
  auto config = std::make_shared<Tarsk::GameConfig>();
  Pool::Set(config);
  EXPECT_EQ(BaseController::Config(), config.get());
  Pool::Set(std::shared_ptr<Tarsk::DesignConfig>(config, &config->design));
  EXPECT_EQ(BaseController::Design(), &config->design);

  // The A/B tests make another table the active one through the slot.
  BaseController::m_DesignConfig = &config->design1;
  EXPECT_EQ(BaseController::Design(), &config->design1);
  BaseController::m_DesignConfig = nullptr;
  EXPECT_EQ(BaseController::Design(), &config->design);
}

TEST_F(AccessorsTest, FarLevelsNeitherOverflowNorTakeForever) {
  Tarsk::UpgradeItem item;
  item.SetConfig(100, 1000, 1.0f, 0.5f, 1);
  item.SetLevel(2'000'000'000);
  EXPECT_EQ(item.price, INT32_MAX) << "the price saturates";
  // Adding 0.5 stops changing a float at 2^23 (the half rounds back to even); exact all the same.
  EXPECT_EQ(item.floatValue, 8388608.0f);
  item.SetLevel(5);
  EXPECT_EQ(item.price, 4100);
  EXPECT_EQ(item.floatValue, 3.0f);
}

}  // namespace
