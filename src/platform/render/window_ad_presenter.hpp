#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>

#include "platform/backend/sdl_backend.hpp"
#include "platform/sdk/ad_mediation_sdk.hpp"
#include "platform/sdk/ad_presenter.hpp"

struct ImDrawList;
struct ImFont;

namespace engine {

// The simulated ad SDK's house ads in the window: a full-screen advertisement with its
// countdown and a close button, and the banner strips. While a full-screen ad is up it takes
// every pointer action, as a real ad's screen would; a tap on a banner is the banner's.
class WindowAdPresenter : public sdk::AdPresenter {
 public:
  struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // screen pixels, bottom-left origin
    bool Contains(glm::vec2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
  };

  explicit WindowAdPresenter(std::weak_ptr<sdk::AdMediationSdk> sdk) : m_Sdk(std::move(sdk)) {}

  // While `when` holds (the bot plays), an ad closes itself once its countdown has run out,
  // as one does with no window; otherwise it waits for the player's close.
  void SetClosesItself(std::function<bool()> when) { m_ClosesItself = std::move(when); }

  void OnAdShown(sdk::AdMediationSdk& sdk) override;
  void OnAdTick(sdk::AdMediationSdk& sdk, float seconds) override;
  void OnAdGone(sdk::AdMediationSdk& sdk) override;

  // A pointer action in screen pixels (bottom-left origin); true when the ad took it.
  bool HandlePointer(SdlBackend::PointerKind kind, glm::vec2 screen);
  // Draws the visible banners and the full-screen ad; `pointsPerPixel` maps screen pixels
  // to the draw list's units.
  void Draw(ImDrawList* list, ImFont* font, float pointsPerPixel);

  // Where things are on a screen of `size` pixels.
  static Box CloseButton(glm::vec2 size);
  static Box BannerBox(sdk::BannerPosition position, float heightPixels, glm::vec2 size);

 private:
  enum class Press { None, Close, Body, Banner };
  std::weak_ptr<sdk::AdMediationSdk> m_Sdk;
  Press m_Press = Press::None;
  std::string m_PressedBanner;
  bool m_Showing = false;
  float m_Seconds = 0.0f;  // on screen so far, for the ad's own animation
  std::function<bool()> m_ClosesItself;
};

}  // namespace engine
