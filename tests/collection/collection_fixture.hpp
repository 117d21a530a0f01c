#pragma once

// A small collection: the records in Pool, the controller on its own object, and a catalogue
// of five ships whose weights are easy to work out by hand:
//
//   id  rarity  rarityWeight  adsRarityWeight  rarityTypeWeight
//   1   Common  60            10               1
//   2   Common  (60)          (10)             3
//   3   Rare    30            30               1
//   4   Rare    (30)          (30)             1
//   5   Epic    10            60               2
//
// (Values in brackets are ignored: a rarity's weights are its first ship's.) Normal table:
// Common 0.6 (0.25 and 0.75 of it), Rare 0.3 (halves), Epic 0.1, so the ships weigh
// 0.15, 0.45, 0.15, 0.15, 0.10. Advertisement table: 0.1, 0.3, 0.6, so 0.025, 0.075, 0.15,
// 0.15, 0.60.

#include <gtest/gtest.h>

#include <memory>

#include "collection/ship_collection_controller.hpp"
#include "data/config/game_config.hpp"
#include "data/game.hpp"
#include "data/player_secret.hpp"
#include "framework/controllers.hpp"
#include "framework/event_controller.hpp"
#include "framework/pool.hpp"
#include "platform/backend/headless_backend.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/random.hpp"
#include "platform/log/log.hpp"
#include "services/tracking_event/tracking_event_sources.hpp"

namespace collection_test {

inline Tarsk::ShipCollectiblesEntity::Param Ship(int id, Tarsk::ShipRarity rarity, float rarityWeight,
                                                 float adsWeight, float typeWeight) {
  Tarsk::ShipCollectiblesEntity::Param p;
  p.id = id;
  p.rarity = rarity;
  p.name = "Ship " + std::to_string(id);
  p.codeName = "ship" + std::to_string(id);
  p.baseAtk = 10.0f * static_cast<float>(id);
  p.baseHp = 100.0f * static_cast<float>(id);
  p.increaseAtk = 5.0f;
  p.increaseHp = 50.0f;
  p.rarityWeight = rarityWeight;
  p.adsRarityWeight = adsWeight;
  p.rarityTypeWeight = typeWeight;
  p.maxSideGun = id >= 3 ? 2 : 0;
  return p;
}

class CollectionFixture : public ::testing::Test {
 protected:
  CollectionFixture() {
    engine::Log::SetConsoleEcho(false);
    engine::Random::InitState(7);
    Tarsk::EventController::ResetStatics();
    Tarsk::Controllers::Clear();
    Tarsk::Pool::Clear();
    config = std::make_shared<Tarsk::GameConfig>();
    using R = Tarsk::ShipRarity;
    config->shipCollectiblesEntityV2.listParams = {Ship(1, R::Common, 60, 10, 1),
                                                   Ship(2, R::Common, 99, 99, 3), Ship(3, R::Rare, 30, 30, 1),
                                                   Ship(4, R::Rare, 99, 99, 1), Ship(5, R::Epic, 10, 60, 2)};
    game = std::make_shared<Tarsk::Game>();
    game->shipCollectionVersion = 2;
    game->isHaveShipCollection = true;
    player = std::make_shared<Tarsk::PlayerSecret>();
    player->currentShipId = 1;
    player->ShipDataFromId(1).level = 1;
    Tarsk::Pool::Set(config);
    Tarsk::Pool::Set(game);
    Tarsk::Pool::Set(player);
    controller = backend.scene()
                     .CreateGameObject("ShipCollectionController")
                     ->AddComponent<Tarsk::ShipCollectionController>();
  }
  ~CollectionFixture() override {
    Tarsk::Controllers::Clear();
    Tarsk::Pool::Clear();
  }

  auto& list() { return config->shipCollectiblesEntityV2.listParams; }

  engine::HeadlessBackend backend;
  std::shared_ptr<Tarsk::GameConfig> config;
  std::shared_ptr<Tarsk::Game> game;
  std::shared_ptr<Tarsk::PlayerSecret> player;
  Tarsk::ShipCollectionController* controller = nullptr;
};

}  // namespace collection_test
