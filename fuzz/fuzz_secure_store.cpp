// The secure store from the bytes kept in the preference store: whatever is stored under the
// player record's key must read as a record within bounds, or as absent, or as a load error;
// never crash, never hand out a record beyond the bounds.
//
// The first byte picks what the rest is: 0 the stored Base64 text itself; 1 a plain text that is
// encrypted with its integrity hash (so the JSON and the bounds are reached); 2 a plain text
// encrypted without a valid hash.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "data/data_controller.hpp"
#include "data/player_record_limits.hpp"
#include "data/player_secret.hpp"
#include "data/secure_preference_data_module.hpp"
#include "data/security_preferences.hpp"
#include "framework/utils/json_text_module.hpp"
#include "platform/crypto/bytes.hpp"
#include "platform/log/log.hpp"
#include "platform/store/memory_preference_store.hpp"

namespace {

struct Setup {
  std::shared_ptr<engine::MemoryPreferenceStore> store = std::make_shared<engine::MemoryPreferenceStore>();
  std::shared_ptr<Tarsk::SecurePreferenceDataModule> secure;
  Setup() {
    engine::Log::SetConsoleEcho(false);
    const std::uint8_t salt[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    Tarsk::SecurityPreferences::Initialise(engine::crypto::ByteView(salt, sizeof salt), "fuzz key",
                                           "fuzz data");
    engine::PreferenceStore::SetCurrent(store);
    secure = std::make_shared<Tarsk::SecurePreferenceDataModule>(std::make_shared<Tarsk::JsonTextModule>());
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Setup setup;
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string key(Tarsk::DataController::PLAYER_DATA_KEY);
  std::string stored;
  switch (data[0] % 3) {
    case 0:
      stored = std::string(rest);
      break;
    case 1:
      stored =
          Tarsk::SecurityPreferences::Encrypt(std::string(rest) + Tarsk::SecurityPreferences::MakeHash(rest))
              .value_or(std::string());
      break;
    default:
      stored = Tarsk::SecurityPreferences::Encrypt(rest).value_or(std::string());
      break;
  }
  setup.store->SetString(Tarsk::SecurityPreferences::StoredKey(key), stored);
  if (setup.secure->StoredText(key) != stored) __builtin_trap();

  std::string error;
  auto record = setup.secure->GetObject<Tarsk::PlayerSecret>(key, nullptr, &error);
  if (record && !error.empty()) __builtin_trap();
  if (record && !Tarsk::PlayerRecordLimits::Check(*record)) {
    // A record within bounds is written back and read again as the same record.
    Tarsk::PlayerSecret copy = *record;
    setup.secure->SetObject(key, copy);
    std::string again;
    auto back = setup.secure->GetObject<Tarsk::PlayerSecret>(key, nullptr, &again);
    if (!back || !again.empty() || Tarsk::PlayerRecordLimits::Check(*back)) __builtin_trap();
  }
  return 0;
}
