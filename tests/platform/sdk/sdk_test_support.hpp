/*
 * Shared helpers for the SDK tests: a self-deleting folder, readers for JSON-lines files, a way to
 * advance an SDK and wait for its callbacks, and a recorder for ad events. Settle works with any
 * SDK that has Tick and WaitIdle. The recorder receives events through a subscription and guards
 * its lists with a mutex, as callbacks may arrive on another thread than the one reading.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdk/ad_mediation_sdk.hpp"

namespace sdk_test {

namespace fs = std::filesystem;

// A fresh folder per test, removed with everything in it afterwards.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "skarrow-sdk-XXXXXX").string();
    // mkdtemp replaces the six X characters in the string itself and creates the folder, so the
    // final name is known only afterwards.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
    m_Path = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    // Restores the owner's rights on the folder first, in case a test took them away and removal
    // would fail. The error_code overloads report problems without throwing, which a destructor
    // must not do.
    fs::permissions(m_Path, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(m_Path, ec);
  }
  // A copy would delete the folder while the original still uses it.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const fs::path& path() const { return m_Path; }
  fs::path operator/(const fs::path& sub) const { return m_Path / sub; }

 private:
  fs::path m_Path;
};

inline std::vector<std::string> ReadTextLines(const fs::path& file) {
  std::vector<std::string> lines;
  // A missing file simply reads as no lines.
  std::ifstream in(file, std::ios::binary);
  for (std::string text; std::getline(in, text);) lines.push_back(text);
  return lines;
}

// Every line of a JSON-lines file, parsed; a line that is not one JSON object fails the test.
inline std::vector<nlohmann::json> ReadJsonLines(const fs::path& file) {
  std::vector<nlohmann::json> lines;
  for (const std::string& text : ReadTextLines(file)) {
    // The false turns exceptions off: bad text yields a discarded value. It is still appended, so
    // the result has one entry per line of the file.
    auto parsed = nlohmann::json::parse(text, nullptr, false);
    EXPECT_FALSE(parsed.is_discarded()) << "not JSON: " << text;
    EXPECT_TRUE(parsed.is_object()) << "not an object: " << text;
    lines.push_back(std::move(parsed));
  }
  return lines;
}

// Hands over whatever is due now and waits until the worker has delivered it.
template <class Sdk>
void Settle(Sdk& sdk, float seconds = 0.0f) {
  // The tick must come first; WaitIdle alone has nothing to wait for until due work is handed
  // over.
  sdk.Tick(seconds);
  sdk.WaitIdle();
}

// Collects the ad events a subscriber hears, with the thread each arrived on.
class AdEventRecorder {
 public:
  explicit AdEventRecorder(engine::sdk::AdMediationSdk& sdk)
      : m_Sdk(sdk), m_Id(sdk.Subscribe([this](const engine::sdk::AdEvent& e) { Add(e); })) {}
  ~AdEventRecorder() { m_Sdk.Unsubscribe(m_Id); }

  std::vector<engine::sdk::AdEvent> Events() const {
    std::lock_guard lock(m_Mutex);
    return m_Events;
  }
  std::vector<engine::sdk::AdEventType> Types() const {
    std::lock_guard lock(m_Mutex);
    std::vector<engine::sdk::AdEventType> out;
    for (const auto& e : m_Events) out.push_back(e.type);
    return out;
  }
  std::vector<std::thread::id> Threads() const {
    std::lock_guard lock(m_Mutex);
    return m_Threads;
  }
  std::string Describe() const {
    std::string text;
    // Goes through Events(), which locks for itself; holding the mutex here as well would
    // deadlock, as it is not recursive.
    for (const auto& e : Events()) text += engine::sdk::ToString(e) + " ";
    return text;
  }
  void Clear() {
    std::lock_guard lock(m_Mutex);
    m_Events.clear();
    m_Threads.clear();
  }

 private:
  void Add(const engine::sdk::AdEvent& e) {
    std::lock_guard lock(m_Mutex);
    // Both lists grow under one lock, so equal positions in Events() and Threads() belong to the
    // same event.
    m_Events.push_back(e);
    m_Threads.push_back(std::this_thread::get_id());
  }

  engine::sdk::AdMediationSdk& m_Sdk;
  mutable std::mutex m_Mutex;
  std::vector<engine::sdk::AdEvent> m_Events;
  std::vector<std::thread::id> m_Threads;
  // Declared last because members are initialised in this order: subscribing can bring events at
  // once, and by then the mutex and lists must exist.
  engine::sdk::AdMediationSdk::SubscriptionId m_Id;
};

}  // namespace sdk_test
