/*
 * Builds the two forms of the start screen under one root and connects the newer one to the
 * battle. The plain fight button goes to the UI group, while the newer screen is a stretched group
 * holding its own fight button, the bottom bar, the middle collection button and the banner
 * filler. Both are left inactive. The battle reaches the newer screen only through a callback
 * stored in GameController, so it needs no pointer to the group.
 */
#include "scene/start_screen.hpp"

#include <string>

#include "battle/game_controller.hpp"
#include "platform/ui/rect_transform.hpp"
#include "scene/screen_elements.hpp"
#include "ui/group_init_bottom_button.hpp"
#include "ui/group_init_level_new.hpp"

namespace skarrow::scene {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Transform;
using engine::Vector2;
using namespace screen_elements;

namespace {

const Color kFight{0.93f, 0.36f, 0.16f, 1.0f};
const Color kBottomCard{0.12f, 0.3f, 0.62f, 0.95f};

// Bottom-anchored and growing upwards, so a height or a y is measured from the screen's
// bottom edge.
RectTransform* FromBottom(GameObject* go) {
  // The object must already have a RectTransform, as the result is used unchecked. Only the pivot
  // changes here; the bottom anchor comes from the caller's Element call.
  auto* rect = go->GetComponent<RectTransform>();
  rect->pivot = {0.5f, 0.0f};
  return rect;
}

// A button of the bottom bar with its three looks (can press, press for an ad, cannot) and
// its label.
Tarsk::GroupInitBottomButton* BottomButton(engine::Scene& scene, Transform* bar, const std::string& name,
                                           float x, const std::string& icon, const std::string& text) {
  GameObject* go = Element(scene, name, bar, {0.5f, 0.5f}, {x, 0.0f}, {300.0f, 240.0f});
  auto* view = go->AddComponent<Tarsk::GroupInitBottomButton>();
  engine::Image* back = Picture(go, "card", kBottomCard);
  auto* button = go->AddComponent<engine::Button>();
  // The card picture is the button's target graphic, so the button's state feedback acts on the
  // whole card and not on an icon.
  button->targetGraphic = back;
  view->button = button;
  // Captures by reference, which holds because it is called only within this function. The looks
  // share one position and size, so they would overlap if more than one were active.
  auto look = [&](const std::string& lookName, const std::string& sprite, const Color& color) {
    GameObject* g = Element(scene, lookName, go->transform(), {0.5f, 0.5f}, {0.0f, 30.0f}, {120.0f, 120.0f});
    Picture(g, sprite, color, false);
    return g;
  };
  view->iconButton = look("IconButton", icon, kWhite);
  view->iconButtonWatchAds = look("IconButtonWatchAds", "ads", Color(0.35f, 0.9f, 0.4f, 1.0f));
  view->iconButtonDisable = look("IconButtonDisable", "lock", Color(0.6f, 0.6f, 0.65f, 1.0f));
  view->buttonText =
      Label(scene, "ButtonText", go->transform(), {0.5f, 0.0f}, {0.0f, 45.0f}, {300.0f, 60.0f}, text, 44.0f);
  // Comes after the button, the icons and the label are assigned, so the view is fully wired when
  // its first look is set.
  view->EnableButton(true, false);
  return view;
}

// Returns the group inactive, with its buttons and its two bottom-anchored rects assigned.
Tarsk::GroupInitLevelNew* BuildGroupInitLevelNew(engine::Scene& scene, Transform* root) {
  GameObject* go = Stretch(scene, "GroupInitLevelNew", root);
  auto* group = go->AddComponent<Tarsk::GroupInitLevelNew>();
  group->buttonFight = PillButton(scene, "ButtonFight", go->transform(), {0.5f, 0.32f}, {0.0f, 0.0f},
                                  {640.0f, 220.0f}, "FIGHT", 130.0f, kFight);

  GameObject* bottom =
      Element(scene, "Bottom", go->transform(), {0.5f, 0.0f}, {0.0f, 0.0f}, {1080.0f, 300.0f});
  group->bottom = FromBottom(bottom);
  Picture(bottom, "bar", Color(0.02f, 0.06f, 0.14f, 0.6f), false);
  Transform* bar = bottom->transform();
  // Buttons 300 wide at -340, 0 and 340 leave gaps of 40 between them and end at 490 on each side,
  // inside the bar's half width of 540.
  group->buttonShop = BottomButton(scene, bar, "ButtonShop", -340.0f, "coin", "SHOP");
  group->buttonBuyCard = BottomButton(scene, bar, "ButtonBuyCard", 0.0f, "cards", "CARD");
  group->buttonShipCollectionMenu =
      BottomButton(scene, bar, "ButtonShipCollectionMenu", 340.0f, "grid", "SHIPS");

  // The hybrid collection's way into the collection, in place of the bar.
  group->buttonShipCollectionMiddle =
      PillButton(scene, "ButtonShipCollectionMiddle", go->transform(), {0.5f, 0.17f}, {0.0f, 0.0f},
                 {560.0f, 150.0f}, "SHIPS", 80.0f, kBottomCard);

  // Covers the banner's strip so the start screen does not show the sea behind it.
  GameObject* white =
      Element(scene, "BannerWhite", go->transform(), {0.5f, 0.0f}, {0.0f, 0.0f}, {1080.0f, 0.0f});
  // Starts with a height of zero and so covers nothing; the group holds the rect, and a height set
  // on it later extends upwards from the screen's bottom edge.
  Picture(white, "bar", kWhite, false);
  group->bannerWhite = FromBottom(white);
  go->SetActive(false);
  return group;
}

}  // namespace

void StartScreen::Build(engine::Scene& scene, Tarsk::UIGroup* ui, Transform* root) {
  ui->btnFight = PillButton(scene, "BtnFight", root, {0.5f, 0.22f}, {0.0f, 0.0f}, {620.0f, 210.0f}, "FIGHT",
                            120.0f, kFight);
  // The button starts hidden until other code activates it.
  ui->btnFight->gameObject()->SetActive(false);

  Tarsk::GroupInitLevelNew* group = BuildGroupInitLevelNew(scene, root);
  // The callback can outlive the scene's objects, so it holds a Ref and not the raw pointer. Once
  // the group is gone, Get gives null and a call does nothing.
  engine::Ref<Tarsk::GroupInitLevelNew> ref(group);
  // A later Build replaces the callback, so the battle drives the screen built last.
  Tarsk::GameController::StartScreen() = [ref](bool show) {
    Tarsk::GroupInitLevelNew* g = ref.Get();
    if (!g) return;
    // Showing goes through the group's own Show, while hiding just deactivates the object.
    if (show)
      g->Show();
    else
      g->gameObject()->SetActive(false);
  };
}

}  // namespace skarrow::scene
