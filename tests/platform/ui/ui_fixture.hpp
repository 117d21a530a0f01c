/*
 * Shared ground for UI tests: a headless backend with a scene and an event system, plus helpers
 * that build canvases, rectangles, images and buttons on top of one another. A test makes a
 * canvas, hangs elements under its transform and taps at screen points, and a button counts its
 * clicks into an int the test owns. Input switches are global, so they are put back both before
 * and after a test.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/backend/headless_backend.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/screen.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_scaler.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/event_trigger.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"

namespace ui_test {

// A headless engine with one event system; screen 1080x1920 unless a test says otherwise.
class UiFixture : public ::testing::Test {
 public:
  // The backend is a member, so it exists before this body runs; scene() needs it.
  explicit UiFixture(int w = 1080, int h = 1920)
      : backend(engine::HeadlessBackend::Options{w, h, 1.0f / 60.0f}) {
    engine::EventSystem::SetInputEnabled(true);
    events = scene().CreateGameObject("EventSystem")->AddComponent<engine::EventSystem>();
  }
  ~UiFixture() override {
    engine::EventSystem::SetInputEnabled(true);
    engine::Input::Reset();
  }

  engine::Scene& scene() { return backend.scene(); }

  engine::Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0,
                             engine::Transform* parent = nullptr) {
    engine::GameObject* go = scene().CreateGameObject(name, parent);
    go->AddComponent<engine::RectTransform>();
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->sortingOrder = sortingOrder;
    go->AddComponent<engine::CanvasScaler>();
    return canvas;
  }

  // A fixed-size element centred on `center` (canvas units from the parent's centre).
  engine::RectTransform* MakeRect(engine::Transform* parent, const std::string& name, engine::Vector2 center,
                                  engine::Vector2 size) {
    engine::GameObject* go = scene().CreateGameObject(name, parent);
    auto* rt = go->AddComponent<engine::RectTransform>();
    // Anchors and pivot keep their centred defaults, which is what makes the offset a distance
    // between centres.
    rt->anchoredPosition = center;
    rt->sizeDelta = size;
    return rt;
  }

  engine::Image* MakeImage(engine::Transform* parent, const std::string& name, engine::Vector2 center,
                           engine::Vector2 size) {
    return MakeRect(parent, name, center, size)->gameObject()->AddComponent<engine::Image>();
  }

  // A button whose image is its raycast target; counts its clicks into `clicks`.
  engine::Button* MakeButton(engine::Transform* parent, const std::string& name, engine::Vector2 center,
                             engine::Vector2 size, int* clicks) {
    engine::Image* img = MakeImage(parent, name, center, size);
    auto* b = img->gameObject()->AddComponent<engine::Button>();
    b->targetGraphic = img;
    // The handler keeps the pointer itself, so the int has to outlive the button's last click.
    // Null means the clicks are not counted.
    if (clicks) b->AddListener([clicks] { ++*clicks; });
    return b;
  }

  // The screen point of a canvas point given from the screen centre (scale 1 canvases).
  static engine::Vector2 Screen(engine::Vector2 fromCenter) {
    // On a 1080x1920 screen (100, -200) becomes (640, 760). The offset is added unscaled, so it is
    // right only where one canvas unit is one pixel.
    return engine::Vector2{engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f} + fromCenter;
  }

  // Takes screen pixels; a point in canvas units goes through Screen() first.
  void Tap(engine::Vector2 screen) { backend.Tap(screen); }

  engine::HeadlessBackend backend;
  engine::EventSystem* events = nullptr;
};

}  // namespace ui_test
