/*
 * Looks up the shown ad on each tick and closes it at zero seconds left.
 */
#include "platform/sdk/headless_ad_presenter.hpp"

#include "platform/sdk/ad_mediation_sdk.hpp"

namespace engine::sdk {

void HeadlessAdPresenter::OnAdTick(AdMediationSdk& sdk, float seconds) {
  auto shown = sdk.ShownFullScreenAd();
  if (shown && shown->secondsLeft <= 0.0f) sdk.CloseShownAd();
}

}  // namespace engine::sdk
