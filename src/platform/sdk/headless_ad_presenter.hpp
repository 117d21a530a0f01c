#pragma once

#include "platform/sdk/ad_presenter.hpp"

namespace engine::sdk {

// Without a screen the player "watches" every full-screen ad to the end: it is closed on the
// first tick after its countdown has run out.
class HeadlessAdPresenter : public AdPresenter {
 public:
  void OnAdTick(AdMediationSdk& sdk, float seconds) override;
};

}  // namespace engine::sdk
