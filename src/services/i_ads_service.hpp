#pragma once

#include <functional>
#include <string>

#include "services/ads_enum.hpp"
#include "services/ads_event_args.hpp"

namespace Tarsk {

using AdsCallback = std::function<void(const AdsEventArgs&)>;

// The game's view of an ad network. Results reach the callbacks on the main thread, possibly
// after the requesting call has returned.
class IAdsService {
 public:
  virtual ~IAdsService() = default;

  virtual std::string GetInfo(AdsEnum type) = 0;
  virtual bool IsAcceptGDPR() = 0;
  virtual void Load(AdsEnum type, AdsCallback onLoad) = 0;
  virtual void Show(AdsEnum type, AdsCallback onShow) = 0;
  virtual void SetOnClick(AdsEnum type, std::function<void()> onClick) = 0;
  virtual bool IsLoaded(AdsEnum type) = 0;
  virtual void Hide(AdsEnum type) = 0;
  virtual double GetEcpm(AdsEnum type) = 0;
  // In screen pixels.
  virtual float GetBannerHeight() = 0;

  // The name written into the start-up log.
  virtual std::string ToString() const = 0;

 protected:
  // Every result goes through here, so the game only ever sees it on the main thread.
  static void SafeInvoke(const AdsCallback& callback, const AdsEventArgs& result);
};

}  // namespace Tarsk
