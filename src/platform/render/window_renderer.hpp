#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/backend/sdl_backend.hpp"
#include "platform/core/engine.hpp"
#include "platform/render/scene_renderer.hpp"
#include "platform/render/ui_renderer.hpp"
#include "platform/render/window_ad_presenter.hpp"

namespace engine {

// Everything drawn into the window each frame, in order: the 3D scene, world texts, the UI
// tree, then the ads, any overlay and the debug GUI's drawers (the developer console). The
// engine calls it at the end of each tick.
class WindowRenderer : public IRenderer {
 public:
  using Overlay = std::function<void(UiRenderer&)>;

  // Sets up GL state and the GUI on the backend's window and becomes the engine's renderer.
  // The error names what failed (a shader, the font).
  std::optional<std::string> Attach(SdlBackend& backend);
  // Ads of this SDK go on screen and take the taps they should; while `closesItself` holds
  // a watched ad closes without a tap.
  void ShowAdsOf(std::shared_ptr<sdk::AdMediationSdk> sdk, std::function<bool()> closesItself = {});
  void SetOverlay(Overlay overlay) { m_Overlay = std::move(overlay); }

  void Render(Scene& scene) override;

  SceneRenderer& scene() { return m_Scene; }
  UiRenderer& ui() { return m_Ui; }
  int framesDrawn() const { return m_Frames; }

 private:
  SdlBackend* m_Backend = nullptr;
  SceneRenderer m_Scene;
  UiRenderer m_Ui;
  std::shared_ptr<WindowAdPresenter> m_Ads;
  Overlay m_Overlay;
  int m_Frames = 0;
};

}  // namespace engine
