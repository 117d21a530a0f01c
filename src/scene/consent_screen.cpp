/*
 * Builds the consent canvas in code and hands its parts to a controller on a separate object. The
 * canvas holds a backdrop, a spinner and a panel with two buttons, and the controller receives
 * pointers to all but the backdrop. Everything is wired before the canvas is switched off, so
 * nothing shows until the controller acts. The caller still has to set adMediationSdk on the
 * returned controller, as BuildGameScene does.
 */
#include "scene/consent_screen.hpp"

#include "platform/core/game_object.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_scaler.hpp"
#include "scene/screen_elements.hpp"
#include "services/service_settings.hpp"

namespace skarrow::scene {

using engine::Color;
using engine::GameObject;
using namespace screen_elements;

Tarsk::ConsentController* ConsentScreen::Build(engine::Scene& scene, const Tarsk::ServicesConfig& config) {
  GameObject* holder = scene.CreateGameObject("ConsentController");
  auto* consent = holder->AddComponent<Tarsk::ConsentController>();
  consent->config = config;
  consent->privacyUrl = Tarsk::ServiceSettings::FromCurrent().privacyUrl;

  // A root of its own: the renderer draws UI trees from their roots.
  GameObject* canvas = Stretch(scene, "CanvasConsent", nullptr);
  // A high order draws this canvas over canvases with a lower one, so a new overlay above 100
  // would cover the consent question.
  canvas->AddComponent<engine::Canvas>()->sortingOrder = 100;
  auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
  scaler->referenceResolution = {1080.0f, 1920.0f};
  scaler->screenMatchMode = engine::CanvasScaler::ScreenMatchMode::Shrink;
  Picture(canvas, "panel", Color(0.04f, 0.09f, 0.18f, 1.0f));
  consent->canvasConsent = canvas;

  // A child of the canvas and not of the panel, so it can turn while the panel is still hidden.
  GameObject* spinner =
      Element(scene, "Loading", canvas->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {160.0f, 160.0f});
  Picture(spinner, "ring", Color(1.0f, 1.0f, 1.0f, 0.9f), false);
  consent->loadingObj = spinner;

  GameObject* panel =
      Element(scene, "PanelConsent", canvas->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 1100.0f});
  Picture(panel, "panel", kPanel);
  Label(scene, "Title", panel->transform(), {0.5f, 1.0f}, {0.0f, -110.0f}, {800.0f, 120.0f}, "YOUR PRIVACY",
        76.0f, kGold);
  Label(scene, "Text1", panel->transform(), {0.5f, 0.5f}, {0.0f, 250.0f}, {800.0f, 80.0f},
        "We use your device's data to show", 44.0f);
  Label(scene, "Text2", panel->transform(), {0.5f, 0.5f}, {0.0f, 190.0f}, {800.0f, 80.0f},
        "ads and improve the game.", 44.0f);
  Label(scene, "Text3", panel->transform(), {0.5f, 0.5f}, {0.0f, 100.0f}, {800.0f, 80.0f},
        "Please read and accept to play.", 44.0f);
  consent->btnConsentURL =
      PillButton(scene, "BtnConsentURL", panel->transform(), {0.5f, 0.5f}, {0.0f, -90.0f}, {640.0f, 130.0f},
                 "PRIVACY POLICY", 56.0f, Color(0.16f, 0.55f, 0.95f, 1.0f));
  consent->btnAccept = PillButton(scene, "BtnAccept", panel->transform(), {0.5f, 0.5f}, {0.0f, -300.0f},
                                  {640.0f, 150.0f}, "ACCEPT", 68.0f, Color(0.2f, 0.72f, 0.3f, 1.0f));
  consent->panelConsent = panel;
  // Panel and canvas are switched off separately: turning on the canvas alone brings up the
  // backdrop and spinner, and the panel needs its own call.
  panel->SetActive(false);
  canvas->SetActive(false);
  return consent;
}

}  // namespace skarrow::scene
