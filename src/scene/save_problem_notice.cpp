/*
 * Builds a warning band, hidden at first, on a root canvas of its own and returns a small value
 * that refers to the band and its text. Show writes the message before it activates the band, Hide
 * deactivates it, and shown reads the band's active flag, so no second state has to be kept in
 * step.
 */
#include "scene/save_problem_notice.hpp"

#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_scaler.hpp"
#include "scene/screen_elements.hpp"

namespace skarrow::scene {

using namespace screen_elements;

SaveProblemNotice SaveProblemNotice::Build(engine::Scene& scene) {
  engine::GameObject* root = Stretch(scene, "SaveProblemNotice", nullptr);
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->sortingOrder = 1000;  // over every screen and popup
  auto* scaler = root->AddComponent<engine::CanvasScaler>();
  scaler->referenceResolution = {1080.0f, 1920.0f};
  scaler->screenMatchMode = engine::CanvasScaler::ScreenMatchMode::Shrink;
  // Kept across a reload of the game scene: the store does not get better by itself.
  scene.DontDestroyOnLoad(root);

  engine::GameObject* band =
      Element(scene, "Band", root->transform(), {0.5f, 1.0f}, {0.0f, -390.0f}, {1060.0f, 130.0f});
  // The false keeps the picture from taking touches meant for the game under it.
  Picture(band, "pill", engine::Color(0.55f, 0.05f, 0.05f, 0.92f), false);
  SaveProblemNotice notice;
  notice.m_Text =
      Label(scene, "Text", band->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {1020.0f, 120.0f}, "", 34.0f);
  band->SetActive(false);
  notice.m_Band = band;
  return notice;
}

std::string SaveProblemNotice::Text(const std::string& why) { return std::string(kTitle) + "\n" + why; }

void SaveProblemNotice::Show(const std::string& why) {
  // With either reference empty there is nothing to write to, so the call does nothing.
  if (!m_Band || !m_Text) return;
  m_Text->text = Text(why);
  m_Band->SetActive(true);
}

void SaveProblemNotice::Hide() {
  if (m_Band) m_Band->SetActive(false);
}

bool SaveProblemNotice::shown() const { return m_Band && m_Band->activeSelf(); }

}  // namespace skarrow::scene
