/*
 * Gives each data test the same clean start by resetting the process-wide registries, log,
 * preference store and keys, and undoes most of that afterwards. Derived fixtures can use the
 * store and the keys from their own constructors, since this base is built first.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "data/game.hpp"
#include "data/player_secret.hpp"
#include "data/security_preferences.hpp"
#include "framework/controllers.hpp"
#include "framework/event_controller.hpp"
#include "framework/pool.hpp"
#include "platform/crypto/bytes.hpp"
#include "platform/log/log.hpp"
#include "platform/store/memory_preference_store.hpp"

namespace test {

// Empty registries, an in-memory store and the secure store keyed with test material.
class DataTest : public ::testing::Test {
 protected:
  DataTest() {
    Tarsk::Pool::Clear();
    Tarsk::Controllers::Clear();
    Tarsk::EventController::ResetStatics();
    engine::Log::SetConsoleEcho(false);
    engine::Log::SetFilter(engine::LogType::Log);
    // Tests search the recent lines, so a leftover from an earlier test could satisfy a check
    // wrongly.
    engine::Log::ClearRecent();
    store = std::make_shared<engine::MemoryPreferenceStore>();
    engine::PreferenceStore::SetCurrent(store);
    const std::uint8_t salt[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    Tarsk::SecurityPreferences::Initialise(salt, "test key phrase", "test data phrase");
  }
  ~DataTest() override {
    Tarsk::SecurityPreferences::Forget();
    engine::PreferenceStore::SetCurrent(nullptr);
    Tarsk::Pool::Clear();
    Tarsk::Controllers::Clear();
  }

  std::shared_ptr<engine::MemoryPreferenceStore> store;
};

}  // namespace test
