/*
 * Answers inside the CheckConsent call from the stored accept key, whose presence alone counts,
 * not its value; SetAcceptConsent writes that key and only logs a failed save.
 */
#include "services/consent_mock.hpp"

#include "platform/log/log.hpp"
#include "platform/store/preference_store.hpp"

namespace Tarsk {

void ConsentMock::CheckConsent(std::function<void(bool)> callback) {
  if (callback) callback(IsHaveConsent());
}

bool ConsentMock::IsHaveConsent() { return engine::PreferenceStore::Current().HasKey(kAcceptKey); }

void ConsentMock::SetAcceptConsent() {
  engine::PreferenceStore& store = engine::PreferenceStore::Current();
  store.SetInt(kAcceptKey, 1);
  if (!store.Save()) engine::Log::Error("Could not store preference value");
}

}  // namespace Tarsk
