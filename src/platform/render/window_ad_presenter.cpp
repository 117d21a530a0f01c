/*
 * Paints banners and full-screen ads in the window and turns presses on them into calls to the ad
 * SDK. The OnAd callbacks start and stop the showing state, clear a pending press and advance the
 * animation clock. HandlePointer and Draw take their boxes from the same CloseButton and
 * BannerBox, so what is painted is what can be hit. Those boxes are in screen pixels with y up,
 * and Draw converts them to draw-list points. The SDK is held weakly; once it is gone, both do
 * nothing.
 */
#include "platform/render/window_ad_presenter.hpp"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/screen.hpp"

namespace engine {

namespace {
// Read afresh for each event and each drawing, so the boxes follow a resized window.
glm::vec2 ScreenSize() { return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }
}  // namespace

// A square in the top right corner, 11% of the shorter side but at least 32 pixels, set in by 35%
// of its own size. On 1080x1920 it is about 119 pixels wide, from x 920 to 1038.
WindowAdPresenter::Box WindowAdPresenter::CloseButton(glm::vec2 size) {
  const float s = std::max(std::min(size.x, size.y) * 0.11f, 32.0f);
  const float m = s * 0.35f;
  return {size.x - m - s, size.y - m - s, size.x - m, size.y - m};
}

// A strip across the full width, no taller than the screen. Any position other than TopCenter goes
// to the bottom.
WindowAdPresenter::Box WindowAdPresenter::BannerBox(sdk::BannerPosition position, float heightPixels,
                                                    glm::vec2 size) {
  const float h = std::clamp(heightPixels, 1.0f, size.y);
  return position == sdk::BannerPosition::TopCenter ? Box{0.0f, size.y - h, size.x, size.y}
                                                    : Box{0.0f, 0.0f, size.x, h};
}

void WindowAdPresenter::OnAdShown(sdk::AdMediationSdk&) {
  m_Showing = true;
  m_Seconds = 0.0f;
  m_Press = Press::None;
}

void WindowAdPresenter::OnAdTick(sdk::AdMediationSdk& sdk, float seconds) {
  m_Seconds += seconds;
  // With no callback set, or one that answers false, the ad stays up after its countdown until
  // something else closes it.
  if (!m_ClosesItself || !m_ClosesItself()) return;
  const auto shown = sdk.ShownFullScreenAd();
  if (shown && shown->secondsLeft <= 0.0f) sdk.CloseShownAd();
}

void WindowAdPresenter::OnAdGone(sdk::AdMediationSdk&) {
  m_Showing = false;
  m_Press = Press::None;
}

// Returns true when the event is used up and should not reach the game. A full-screen ad takes
// every event, moves included; otherwise only a press on a banner and its release are taken.
bool WindowAdPresenter::HandlePointer(SdlBackend::PointerKind kind, glm::vec2 screen) {
  auto sdk = m_Sdk.lock();
  if (!sdk) return false;
  const glm::vec2 size = ScreenSize();
  if (sdk->IsFullScreenAdShowing()) {
    if (kind == SdlBackend::PointerKind::Down) {
      m_Press = CloseButton(size).Contains(screen) ? Press::Close : Press::Body;
    } else if (kind == SdlBackend::PointerKind::Up) {
      // Cleared before the SDK is called, so the press is spent whatever that call sets off.
      const Press was = m_Press;
      m_Press = Press::None;
      // A press counts where it both started and ended, like a button.
      if (was == Press::Close && CloseButton(size).Contains(screen))
        sdk->CloseShownAd();
      else if (was == Press::Body && !CloseButton(size).Contains(screen))
        sdk->ClickShownAd();
    }
    return true;
  }
  // Banners take the taps that land on them.
  for (const auto& banner : sdk->Banners()) {
    if (!banner.visible || !banner.loaded) continue;
    const Box box = BannerBox(banner.position, sdk->BannerHeightPixels(), size);
    if (kind == SdlBackend::PointerKind::Down && box.Contains(screen)) {
      m_Press = Press::Banner;
      // The press is remembered by ad unit, not by place in the list, because the banners are
      // fetched anew for the release.
      m_PressedBanner = banner.adUnitId;
      return true;
    }
    if (kind == SdlBackend::PointerKind::Up && m_Press == Press::Banner &&
        m_PressedBanner == banner.adUnitId) {
      m_Press = Press::None;
      // Letting go outside the banner cancels the click, but the release is still used up as it
      // belongs to the press.
      if (box.Contains(screen)) sdk->ClickBanner(banner.adUnitId);
      return true;
    }
  }
  if (kind == SdlBackend::PointerKind::Up && m_Press == Press::Banner) {
    m_Press = Press::None;  // the banner went away under the finger
    return true;
  }
  return false;
}

// `k` is draw-list points per screen pixel. Banners are painted first, so the opaque backdrop of a
// full-screen ad covers them.
void WindowAdPresenter::Draw(ImDrawList* list, ImFont* font, float k) {
  auto sdk = m_Sdk.lock();
  if (!list || !font || !sdk) return;
  const glm::vec2 size = ScreenSize();
  // Screen pixels (bottom-left) to draw-list points (top-left).
  auto X = [&](float x) { return x * k; };
  auto Y = [&](float y) { return (size.y - y) * k; };
  auto text = [&](float px, float cx, float cy, ImU32 col, const char* s) {
    const ImVec2 t = font->CalcTextSizeA(px, 1e9f, 0.0f, s);
    list->AddText(font, px, ImVec2(cx - t.x * 0.5f, cy - t.y * 0.5f), col, s);
  };

  for (const auto& banner : sdk->Banners()) {
    if (!banner.visible || !banner.loaded) continue;
    const Box b = BannerBox(banner.position, sdk->BannerHeightPixels(), size);
    // The box's y1 is its top, so after the flip it gives the upper corner p0.
    const ImVec2 p0(X(b.x0), Y(b.y1)), p1(X(b.x1), Y(b.y0));
    // Colours run from the upper left corner clockwise, which makes this a left-to-right gradient.
    list->AddRectFilledMultiColor(p0, p1, IM_COL32(20, 34, 64, 245), IM_COL32(36, 70, 120, 245),
                                  IM_COL32(36, 70, 120, 245), IM_COL32(20, 34, 64, 245));
    list->AddLine(p0, ImVec2(p1.x, p0.y), IM_COL32(255, 200, 60, 255), 2.0f);
    const float h = p1.y - p0.y;
    list->AddRectFilled(ImVec2(p0.x + h * 0.15f, p0.y + h * 0.2f), ImVec2(p0.x + h * 0.85f, p1.y - h * 0.2f),
                        IM_COL32(255, 200, 60, 255), 3.0f);
    text(h * 0.34f, p0.x + h * 0.5f, (p0.y + p1.y) * 0.5f, IM_COL32(20, 34, 64, 255), "AD");
    text(h * 0.36f, (p0.x + p1.x) * 0.5f + h * 0.4f, (p0.y + p1.y) * 0.5f, IM_COL32(255, 255, 255, 235),
         "Skarrow Fleet - new ships every week!");
  }

  const auto shown = sdk->ShownFullScreenAd();
  if (!shown) return;
  const float w = size.x * k, h = size.y * k;
  const bool rewarded = shown->format == sdk::AdFormat::Rewarded;
  list->AddRectFilledMultiColor(ImVec2(0, 0), ImVec2(w, h), IM_COL32(12, 24, 52, 255),
                                IM_COL32(12, 24, 52, 255), IM_COL32(4, 60, 92, 255),
                                IM_COL32(4, 60, 92, 255));
  // A sun over a rolling sea, and a ship riding it.
  const float sway = std::sin(m_Seconds * 1.6f);
  list->AddCircleFilled(ImVec2(w * 0.5f, h * 0.40f), w * 0.2f, IM_COL32(255, 170, 60, 255), 64);
  for (int i = 0; i < 4; ++i) {
    // Each band reaches down to the bottom and the next one covers its lower part. Nearer bands
    // swing further, from 4 points for the first to 16 for the last.
    const float y = h * (0.48f + i * 0.05f) + sway * 4.0f * (i + 1);
    list->AddRectFilled(ImVec2(0, y), ImVec2(w, h), IM_COL32(10, 70 + i * 12, 120 + i * 10, 255));
  }
  const ImVec2 ship(w * 0.5f + sway * w * 0.02f, h * 0.47f + sway * 3.0f);
  const float u = w * 0.06f;
  // Corners go clockwise on the screen, the winding ImGui expects for smooth edges on filled
  // polygons.
  const ImVec2 hull[] = {{ship.x - 3.2f * u, ship.y - 0.5f * u},
                         {ship.x + 3.6f * u, ship.y - 0.5f * u},
                         {ship.x + 2.6f * u, ship.y + 0.9f * u},
                         {ship.x - 2.4f * u, ship.y + 0.9f * u}};
  list->AddConvexPolyFilled(hull, 4, IM_COL32(170, 40, 40, 255));
  list->AddRectFilled(ImVec2(ship.x - 1.4f * u, ship.y - 1.6f * u),
                      ImVec2(ship.x + 1.2f * u, ship.y - 0.5f * u), IM_COL32(230, 230, 220, 255));
  list->AddRectFilled(ImVec2(ship.x - 0.3f * u, ship.y - 2.8f * u),
                      ImVec2(ship.x + 0.3f * u, ship.y - 1.6f * u), IM_COL32(60, 60, 70, 255));
  text(w * 0.11f, w * 0.5f, h * 0.13f, IM_COL32(255, 255, 255, 255), "SKARROW FLEET");
  text(w * 0.05f, w * 0.5f, h * 0.2f, IM_COL32(255, 220, 120, 255), "Command the seas. Free to play!");
  const ImVec2 b0(w * 0.2f, h * 0.72f), b1(w * 0.8f, h * 0.8f);
  list->AddRectFilled(b0, b1, IM_COL32(60, 190, 90, 255), (b1.y - b0.y) * 0.4f);
  text((b1.y - b0.y) * 0.45f, w * 0.5f, (b0.y + b1.y) * 0.5f, IM_COL32(255, 255, 255, 255), "INSTALL");

  char line[64];
  // Rounded up, so 0.2 seconds left still reads 1 and the count does not show 0 while the ad runs.
  if (shown->secondsLeft > 0.0f)
    std::snprintf(line, sizeof line, rewarded ? "Reward in %d s" : "Ad ends in %d s",
                  static_cast<int>(std::ceil(shown->secondsLeft)));
  else
    std::snprintf(line, sizeof line, "%s", rewarded ? "Reward earned!" : "Thanks for watching");
  text(w * 0.045f, w * 0.5f, h * 0.88f, IM_COL32(255, 255, 255, 220), line);

  // The close button, with the countdown running round it.
  const Box cb = CloseButton(size);
  const ImVec2 c(X((cb.x0 + cb.x1) * 0.5f), Y((cb.y0 + cb.y1) * 0.5f));
  const float r = (cb.x1 - cb.x0) * 0.5f * k;
  list->AddCircleFilled(c, r, IM_COL32(0, 0, 0, 160), 32);
  // Guards the division and drops the ring once time is up. With 10 of 30 seconds left, two thirds
  // are done and the arc covers 240 degrees clockwise from the top.
  if (shown->durationSeconds > 0.0f && shown->secondsLeft > 0.0f) {
    const float done = 1.0f - shown->secondsLeft / shown->durationSeconds;
    list->PathArcTo(c, r * 0.86f, -1.5707963f, -1.5707963f + 6.2831853f * done, 32);
    list->PathStroke(IM_COL32(255, 200, 60, 255), false, std::max(r * 0.14f, 2.0f));
  }
  // The cross is drawn during the countdown too, and HandlePointer accepts a press on it then.
  const float x = r * 0.38f;
  list->AddLine(ImVec2(c.x - x, c.y - x), ImVec2(c.x + x, c.y + x), IM_COL32(255, 255, 255, 255),
                std::max(r * 0.16f, 2.0f));
  list->AddLine(ImVec2(c.x - x, c.y + x), ImVec2(c.x + x, c.y - x), IM_COL32(255, 255, 255, 255),
                std::max(r * 0.16f, 2.0f));
}

}  // namespace engine
