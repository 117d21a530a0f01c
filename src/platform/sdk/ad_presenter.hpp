#pragma once

namespace engine::sdk {

class AdMediationSdk;

// Puts a full-screen ad in front of the player and decides when it ends. The SDK calls it on
// the thread that showed the ad or ticked the SDK (the game's main thread), never with a lock
// held, so it may call the SDK back (CloseShownAd, CompleteShownAd, ClickShownAd).
class AdPresenter {
 public:
  virtual ~AdPresenter() = default;
  // An ad has just gone on screen; the SDK's ShownFullScreenAd() describes it.
  virtual void OnAdShown(AdMediationSdk& sdk) {}
  // Once per Tick while an ad is on screen, after its countdown has moved on by `seconds`.
  virtual void OnAdTick(AdMediationSdk& sdk, float seconds) = 0;
  // The ad has left the screen.
  virtual void OnAdGone(AdMediationSdk& sdk) {}
};

}  // namespace engine::sdk
