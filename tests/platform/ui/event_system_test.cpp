#include "platform/ui/event_system.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/ui/input_field.hpp"
#include "platform/ui/text.hpp"
#include "ui_fixture.hpp"

namespace {

using engine::Vector2;

// Two overlapping buttons on one canvas over a full-screen touch catcher:
//   A at (-50, 0) and B at (+50, 0), both 200x200, so they overlap on x in [-50, 50].
class EventSystemHits : public ui_test::UiFixture {
 protected:
  EventSystemHits() {
    canvas = MakeCanvas("Canvas");
    catcherImage = MakeImage(canvas->transform(), "ScreenInput", {0, 0}, {0, 0});
    catcherImage->gameObject()->GetComponent<engine::RectTransform>()->StretchToParent();
    catcherImage->color.a = 0.0f;  // invisible, still catches
    catcher = catcherImage->gameObject()->AddComponent<engine::EventTrigger>();
    catcher->onPointerDown.AddListener([this] { ++catcherTaps; });
    a = MakeButton(canvas->transform(), "A", {-50, 0}, {200, 200}, &clicksA);
    b = MakeButton(canvas->transform(), "B", {50, 0}, {200, 200}, &clicksB);
  }

  const Vector2 overlap = Screen({0, 0});
  const Vector2 onlyA = Screen({-120, 0});
  const Vector2 onlyB = Screen({120, 0});
  const Vector2 empty = Screen({0, 600});

  engine::Canvas* canvas = nullptr;
  engine::Image* catcherImage = nullptr;
  engine::EventTrigger* catcher = nullptr;
  engine::Button* a = nullptr;
  engine::Button* b = nullptr;
  int clicksA = 0, clicksB = 0, catcherTaps = 0;
};

TEST_F(EventSystemHits, LaterSiblingIsOnTop) {
  Tap(overlap);
  EXPECT_EQ(clicksB, 1);
  EXPECT_EQ(clicksA, 0);
  EXPECT_EQ(events->lastPressed(), b->gameObject());
  Tap(onlyA);
  EXPECT_EQ(clicksA, 1);
  EXPECT_EQ(catcherTaps, 0);

  b->transform()->SetAsFirstSibling();  // now below the catcher and A
  Tap(overlap);
  EXPECT_EQ(clicksA, 2);
  EXPECT_EQ(clicksB, 1);
}

TEST_F(EventSystemHits, RaycastAllListsTopmostFirst) {
  const auto hits = events->RaycastAll(overlap);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].gameObject, b->gameObject());
  EXPECT_EQ(hits[1].gameObject, a->gameObject());
  EXPECT_EQ(hits[2].gameObject, catcherImage->gameObject());
  EXPECT_TRUE(events->RaycastAll(Screen({0, 5000})).empty());
  // Geometry only: the input switch does not hide what is there.
  engine::EventSystem::SetInputEnabled(false);
  EXPECT_EQ(events->RaycastAll(overlap).size(), 3u);
  EXPECT_TRUE(events->IsPointerOverGameObject(empty));
}

TEST_F(EventSystemHits, SortingOrderBeatsHierarchyAcrossCanvases) {
  // A later canvas normally lies on top of an earlier one of equal order...
  engine::Canvas* popup = MakeCanvas("Popup", 0);
  int clicksP = 0;
  MakeButton(popup->transform(), "P", {0, 0}, {100, 100}, &clicksP);
  Tap(overlap);
  EXPECT_EQ(clicksP, 1);
  EXPECT_EQ(clicksB, 0);
  // ...but a lower sortingOrder puts it underneath, whatever the hierarchy says.
  popup->sortingOrder = -1;
  Tap(overlap);
  EXPECT_EQ(clicksP, 1);
  EXPECT_EQ(clicksB, 1);
  // A nested canvas that overrides sorting rises above its parent's siblings.
  popup->sortingOrder = 0;
  canvas->sortingOrder = 1;
  engine::Canvas* nested = MakeCanvas("Nested", 5, popup->transform());
  int clicksN = 0;
  MakeButton(nested->transform(), "N", {0, 0}, {50, 50}, &clicksN);
  Tap(overlap);
  EXPECT_EQ(clicksB, 2) << "sortingOrder 1 beats the popup's 0";
  nested->overrideSorting = true;
  Tap(overlap);
  EXPECT_EQ(clicksN, 1);
  EXPECT_EQ(clicksB, 2);
}

TEST_F(EventSystemHits, InactiveDisabledAndNonTargetsAreSeenThrough) {
  b->gameObject()->SetActive(false);
  Tap(overlap);
  EXPECT_EQ(clicksA, 1);
  b->gameObject()->SetActive(true);

  b->gameObject()->GetComponent<engine::Image>()->set_enabled(false);
  Tap(overlap);
  EXPECT_EQ(clicksA, 2);
  b->gameObject()->GetComponent<engine::Image>()->set_enabled(true);

  b->gameObject()->GetComponent<engine::Image>()->raycastTarget = false;
  Tap(overlap);
  EXPECT_EQ(clicksA, 3);
  b->gameObject()->GetComponent<engine::Image>()->raycastTarget = true;

  // A label over the buttons does not steal their presses (texts are not targets).
  auto* label =
      MakeRect(canvas->transform(), "Label", {0, 0}, {400, 400})->gameObject()->AddComponent<engine::Text>();
  label->text = "LEVEL 3";
  Tap(overlap);
  EXPECT_EQ(clicksB, 1);

  // An inactive parent hides its whole subtree, and a disabled canvas draws nothing.
  canvas->set_enabled(false);
  Tap(overlap);
  EXPECT_EQ(clicksB, 1);
  EXPECT_EQ(events->lastPressed(), nullptr);
  EXPECT_EQ(clicksA, 3);
}

TEST_F(EventSystemHits, NonInteractableButtonBlocksWithoutReacting) {
  b->set_interactable(false);
  Tap(overlap);
  EXPECT_EQ(clicksB, 0);
  EXPECT_EQ(clicksA, 0);
  EXPECT_EQ(catcherTaps, 0);
  EXPECT_EQ(events->lastPressed(), b->gameObject());
  // A disabled Button component lets its image block, but nothing reacts either.
  b->set_interactable(true);
  b->set_enabled(false);
  Tap(overlap);
  EXPECT_EQ(clicksB, 0);
  EXPECT_EQ(clicksA, 0);
  EXPECT_EQ(catcherTaps, 0);
}

TEST_F(EventSystemHits, TouchCatcherTakesWhatHitsNothingElse) {
  Tap(empty);
  EXPECT_EQ(catcherTaps, 1);
  EXPECT_EQ(events->lastPressed(), catcherImage->gameObject());
  Tap(onlyB);
  EXPECT_EQ(catcherTaps, 1);
  EXPECT_EQ(clicksB, 1);
  // Without its callback component it only blocks.
  catcher->set_enabled(false);
  Tap(empty);
  EXPECT_EQ(catcherTaps, 1);
  catcher->set_enabled(true);
  catcherImage->gameObject()->SetActive(false);
  Tap(empty);
  EXPECT_EQ(catcherTaps, 1);
  EXPECT_EQ(events->lastPressed(), nullptr);
}

TEST_F(EventSystemHits, SwitchedOffInputDeliversNothing) {
  engine::EventSystem::SetInputEnabled(false);
  Tap(onlyA);
  Tap(empty);
  EXPECT_EQ(clicksA + catcherTaps, 0);
  engine::EventSystem::SetInputEnabled(true);
  Tap(onlyA);
  EXPECT_EQ(clicksA, 1);

  events->set_enabled(false);
  Tap(onlyA);
  Tap(empty);
  EXPECT_EQ(clicksA, 1);
  EXPECT_EQ(catcherTaps, 0);
  EXPECT_EQ(engine::EventSystem::current(), events) << "a disabled system stays current";
  events->set_enabled(true);
  Tap(onlyA);
  EXPECT_EQ(clicksA, 2);
}

TEST_F(EventSystemHits, InputSwitchedOffDuringAPressCancelsTheClick) {
  backend.PointerDown(onlyA);
  backend.StepFrame();
  EXPECT_TRUE(a->isPressed());
  engine::EventSystem::SetInputEnabled(false);
  backend.StepFrame();
  EXPECT_FALSE(a->isPressed());
  engine::EventSystem::SetInputEnabled(true);
  backend.PointerUp(onlyA);
  backend.StepFrame();
  EXPECT_EQ(clicksA, 0);
}

TEST_F(EventSystemHits, ClickOnlyOnReleaseOverThePressedButton) {
  // Press on A, slide to B, release: nobody clicks.
  backend.PointerDown(onlyA);
  backend.StepFrame();
  EXPECT_EQ(clicksA, 0) << "no click on the press itself";
  EXPECT_EQ(events->currentPressed(), a->gameObject());
  backend.PointerMove(onlyB);
  backend.PointerUp(onlyB);
  backend.StepFrame();
  EXPECT_EQ(clicksA, 0);
  EXPECT_EQ(clicksB, 0);
  EXPECT_FALSE(a->isPressed());
  EXPECT_EQ(events->currentPressed(), nullptr);

  // Slide off and come back before releasing: a click.
  backend.PointerDown(onlyA);
  backend.StepFrame();
  backend.PointerMove(empty);
  backend.StepFrame();
  backend.PointerMove(onlyA);
  backend.PointerUp(onlyA);
  backend.StepFrame();
  EXPECT_EQ(clicksA, 1);

  // Press on nothing that reacts, release on a button: no click.
  backend.PointerDown(empty);
  backend.StepFrame();
  backend.PointerUp(onlyA);
  backend.StepFrame();
  EXPECT_EQ(clicksA, 1);
  EXPECT_EQ(catcherTaps, 1);

  // A button made non-interactable while held does not click.
  backend.PointerDown(onlyA);
  backend.StepFrame();
  a->set_interactable(false);
  backend.PointerUp(onlyA);
  backend.StepFrame();
  EXPECT_EQ(clicksA, 1);
}

TEST_F(EventSystemHits, PressOnAChildReachesTheButtonAbove) {
  // An icon inside B, itself a raycast target with no handler of its own.
  engine::Image* icon = MakeImage(b->transform(), "Icon", {0, 0}, {40, 40});
  Tap(Screen({50, 0}));
  EXPECT_EQ(clicksB, 1);
  EXPECT_EQ(events->lastPressed(), b->gameObject());
  EXPECT_EQ(events->RaycastAll(Screen({50, 0})).front().gameObject, icon->gameObject());
}

TEST_F(EventSystemHits, AThrowingHandlerStopsOnlyItself) {
  int after = 0;
  b->RemoveAllListeners();
  b->AddListener([] { throw std::runtime_error("boom"); });
  b->AddListener([&after] { ++after; });
  Tap(onlyB);
  EXPECT_EQ(after, 1);
  // Handlers replaced while clicking take effect from the next click.
  b->RemoveAllListeners();
  b->AddListener([this] {
    b->RemoveAllListeners();
    b->AddListener([this] { clicksB += 10; });
  });
  Tap(onlyB);
  EXPECT_EQ(clicksB, 0);
  Tap(onlyB);
  EXPECT_EQ(clicksB, 10);
}

TEST_F(EventSystemHits, HandlersThatDestroyWhatWasPressedAreSafe) {
  // A click handler destroying its own button at once: the rest of that click is skipped.
  int later = 0;
  b->RemoveAllListeners();
  b->AddListener([this] { scene().DestroyImmediate(b->gameObject()); });
  b->AddListener([&later] { ++later; });
  Tap(onlyB);
  EXPECT_EQ(later, 0);
  Tap(overlap);  // B is gone: A answers
  EXPECT_EQ(clicksA, 1);

  // The edit that a press ends destroys the button being pressed.
  auto* field = MakeImage(canvas->transform(), "Field", {0, 400}, {300, 80})
                    ->gameObject()
                    ->AddComponent<engine::InputField>();
  field->onEndEdit.AddListener([this](const std::string&) { scene().DestroyImmediate(a->gameObject()); });
  Tap(Screen({0, 400}));
  ASSERT_TRUE(field->isFocused());
  Tap(onlyA);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(clicksA, 1);
  EXPECT_EQ(events->currentPressed(), nullptr);

  // A pointer-up handler destroying its own object: no click follows.
  int catcherClicks = 0;
  catcher->onPointerUp.AddListener([this] { scene().DestroyImmediate(catcherImage->gameObject()); });
  catcher->onPointerClick.AddListener([&catcherClicks] { ++catcherClicks; });
  Tap(empty);
  EXPECT_EQ(catcherTaps, 1);
  EXPECT_EQ(catcherClicks, 0);
  EXPECT_TRUE(events->RaycastAll(empty).empty());
}

TEST_F(EventSystemHits, ScaledCanvasHitsWhereItDraws) {
  engine::Screen::Set(540, 960);  // half the reference: 0.5 px per unit
  Tap(Screen({-60, 0}));          // canvas (-120, 0): only A
  EXPECT_EQ(clicksA, 1);
  Tap(Screen({60, 0}));
  EXPECT_EQ(clicksB, 1);
  Tap(Screen({0, 60}));  // canvas (0, 120): above both buttons
  EXPECT_EQ(catcherTaps, 1);
}

TEST_F(EventSystemHits, OneCurrentSystem) {
  EXPECT_EQ(engine::EventSystem::current(), events);
  auto* second = scene().CreateGameObject("Second")->AddComponent<engine::EventSystem>();
  EXPECT_EQ(engine::EventSystem::current(), events);
  Tap(onlyA);
  EXPECT_EQ(clicksA, 1) << "one click, not one per system";
  scene().DestroyImmediate(events->gameObject());
  EXPECT_EQ(engine::EventSystem::current(), second);
  Tap(onlyA);
  EXPECT_EQ(clicksA, 2);
}

}  // namespace
