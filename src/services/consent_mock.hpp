#pragma once

#include "services/i_consent_service.hpp"

namespace Tarsk {

// The development stand-in: consent is settled exactly when the player has accepted once.
class ConsentMock : public IConsentService {
 public:
  void CheckConsent(std::function<void(bool)> callback) override;
  bool IsHaveConsent() override;
  void SetAcceptConsent() override;
};

}  // namespace Tarsk
