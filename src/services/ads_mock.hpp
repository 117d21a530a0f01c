/*
 * Implements the ad service with fixed answers that are the same for all formats. The flag given
 * at construction decides both the load result and IsLoaded, so the two agree, and the screen
 * density serves only to size the banner.
 */
#pragma once

#include "services/i_ads_service.hpp"

namespace Tarsk {

// The ad service of the development environment: reports a fixed load state, shows nothing.
class AdsMock : public IAdsService {
 public:
  explicit AdsMock(bool isTestLoaded, float screenDpi = 160.0f)
      : m_IsTestLoaded(isTestLoaded), m_ScreenDpi(screenDpi) {}

  std::string GetInfo(AdsEnum) override { return "AdsMock"; }
  bool IsAcceptGDPR() override { return true; }
  void Load(AdsEnum type, AdsCallback onLoad) override;
  void Show(AdsEnum type, AdsCallback onShow) override;
  // The handler is dropped, so a click callback is never run.
  void SetOnClick(AdsEnum, std::function<void()>) override {}
  bool IsLoaded(AdsEnum) override { return m_IsTestLoaded; }
  void Hide(AdsEnum) override {}
  double GetEcpm(AdsEnum) override { return 0.0; }
  // A banner of 50 density-independent units in pixels: 50 at 160 dpi, 100 at 320 dpi.
  float GetBannerHeight() override { return m_ScreenDpi / 160.0f * 50.0f; }
  std::string ToString() const override { return "Tarsk.AdsMock"; }

  bool isTestLoaded() const { return m_IsTestLoaded; }

 private:
  bool m_IsTestLoaded;
  float m_ScreenDpi;
};

}  // namespace Tarsk
