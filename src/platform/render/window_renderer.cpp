/*
 * Draws each frame from back to front and ties that drawing to the backend's window and input.
 * Attach must succeed before ShowAdsOf does anything, because it stores the backend pointer that
 * ShowAdsOf checks. Render then feeds the pointer state to the GUI and does its GUI drawing
 * between BeginFrame and EndFrame.
 */
#include "platform/render/window_renderer.hpp"

#include "platform/core/debug_gui.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/time.hpp"

namespace engine {

std::optional<std::string> WindowRenderer::Attach(SdlBackend& backend) {
  if (!backend.isOpen()) return std::string("the window is not open");
  if (auto e = m_Scene.Init()) return e;
  if (auto e = m_Ui.Init(backend.window(), backend.glContext())) return e;
  m_Backend = &backend;
  // The hook and the engine both get this object's address, so it must not move or die while
  // either can still call it.
  backend.SetEventHook([this](const SDL_Event& e) { m_Ui.ProcessEvent(e); });
  backend.engine().SetRenderer(this);
  return std::nullopt;
}

void WindowRenderer::ShowAdsOf(std::shared_ptr<sdk::AdMediationSdk> sdk, std::function<bool()> closesItself) {
  if (!sdk || !m_Backend) return;
  m_Ads = std::make_shared<WindowAdPresenter>(sdk);
  m_Ads->SetClosesItself(std::move(closesItself));
  sdk->SetPresenter(m_Ads);
  // The filter holds a weak pointer, so it does not keep the presenter alive; once that is gone,
  // no action counts as taken.
  std::weak_ptr<WindowAdPresenter> ads = m_Ads;
  m_Backend->SetPointerFilter([ads](SdlBackend::PointerKind kind, glm::vec2 screen) {
    auto a = ads.lock();
    return a && a->HandlePointer(kind, screen);
  });
}

void WindowRenderer::Render(Scene& scene) {
  // The sea moves on real time, so it keeps rolling while the game's clock is paused.
  m_Scene.Render(scene, Screen::width(), Screen::height(), Time::unscaledTime());
  if (m_Backend) {
    const SdlBackend::GuiPointer pointer = m_Backend->TakeGuiPointer();
    if (pointer.known) m_Ui.SetPointer(pointer.windowPoint, pointer.down);
  }
  m_Ui.BeginFrame();
  m_Ui.DrawWorldTexts(m_Scene.drawList().texts, m_Scene.camera());
  m_Ui.DrawTree(scene);
  if (m_Ads) m_Ads->Draw(m_Ui.overlay(), m_Ui.font(), m_Ui.pointsPerPixel());
  if (m_Overlay) m_Overlay(m_Ui);
  // The developer tools last, over everything the game draws.
  DebugGui::Draw();
  m_Ui.EndFrame();
  ++m_Frames;
}

}  // namespace engine
