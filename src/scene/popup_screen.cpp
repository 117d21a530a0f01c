/*
 * Builds the settings button, the popup layer and the loading cover under a UIGroup's transform. A
 * shared template makes the hidden shell of a popup, and one builder per popup adds its contents
 * and stores the controls in the popup component's fields. Nothing here attaches click handlers;
 * the controls are only handed over through those fields and the fields of the UIGroup. The
 * collection screen adds its own parts to the same group in between, and the order of the calls
 * sets the order of the siblings.
 */
#include "scene/popup_screen.hpp"

#include <string>

#include "platform/core/game_object.hpp"
#include "platform/ui/input_field.hpp"
#include "scene/collection_screen.hpp"
#include "scene/screen_elements.hpp"
#include "ui/active_button.hpp"
#include "ui/popup/popup_gift_code.hpp"
#include "ui/popup/popup_rating.hpp"
#include "ui/popup/popup_setting.hpp"

namespace skarrow::scene {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;

using namespace screen_elements;

namespace {

// A full-screen popup: the backdrop first (it also keeps touches off the screen below),
// then a centred panel with its title. Returns the panel; the popup starts hidden.
template <class P>
P* Popup(engine::Scene& scene, Transform* group, const std::string& name, const std::string& title,
         Vector2 panelSize, Transform** panelOut) {
  // The popup component sits on the root object, so hiding the root hides backdrop, panel and
  // contents together.
  GameObject* go = Stretch(scene, name, group);
  auto* popup = go->AddComponent<P>();
  // The backdrop takes its name from the popup base class rather than a literal, so both sides
  // agree on it. It starts with alpha 0 and darkens nothing until its colour is changed.
  GameObject* blur = Stretch(scene, std::string(Tarsk::BasePopup::kBlurName), go->transform());
  Picture(blur, "blur", Color(0.0f, 0.0f, 0.0f, 0.0f));
  GameObject* panel = Element(scene, "Panel", go->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, panelSize);
  Picture(panel, "panel", kPanel);
  // The title box follows the panel width: an 860 wide panel gets a 660 wide title.
  Label(scene, "Title", panel->transform(), {0.5f, 1.0f}, {0.0f, -90.0f}, {panelSize.x - 200.0f, 110.0f},
        title, 80.0f, kGold);
  *panelOut = panel->transform();
  // The caller still has contents to add and fields to fill after this, so the popup must stay
  // hidden until its builder returns.
  go->SetActive(false);
  return popup;
}

// Anchored to the panel's top right corner, so the same offsets suit panels of different heights.
// The caller must store the result in its popup.
engine::Button* CloseButton(engine::Scene& scene, Transform* panel) {
  return IconButton(scene, "BtnClose", panel, {1.0f, 1.0f}, {-75.0f, -75.0f}, {110.0f, 110.0f}, "close",
                    kBackdrop);
}

// A toggle row: its name on the left, the switch with its "ON" and "OFF" looks on the right.
Tarsk::ActiveButton* Toggle(engine::Scene& scene, Transform* panel, const std::string& name,
                            const std::string& text, float y) {
  Label(scene, name + "Label", panel, {0.5f, 0.5f}, {-160.0f, y}, {420.0f, 110.0f}, text, 64.0f);
  GameObject* go = Element(scene, name, panel, {0.5f, 0.5f}, {220.0f, y}, {240.0f, 110.0f});
  auto* toggle = go->AddComponent<Tarsk::ActiveButton>();
  // The invisible image belongs to the toggle itself and not to either look, so the button keeps
  // its graphic whichever look is showing.
  engine::Image* hit = Picture(go, "button", Color(0.0f, 0.0f, 0.0f, 0.0f));
  toggle->btn = go->AddComponent<engine::Button>();
  toggle->btn->targetGraphic = hit;
  auto look = [&](const std::string& lookName, const std::string& label, const Color& color) {
    GameObject* l = Stretch(scene, lookName, go->transform());
    Picture(l, "button", color, false);
    Label(scene, "Label", l->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {240.0f, 110.0f}, label, 56.0f);
    return l;
  };
  // Both looks fill the same rectangle, so just one should be active at a time. Hiding the second
  // makes a new toggle start as "ON", whatever setting it stands for.
  toggle->on = look("On", "ON", kButtonGreen);
  toggle->off = look("Off", "OFF", kButtonGrey);
  toggle->off->SetActive(false);
  return toggle;
}

// Rows are placed by their centres, measured from the middle of the panel. The 140 high buttons at
// -70 and -240 are 170 apart, which leaves a gap of 30; a new row means shifting the others or
// raising the panel height.
Tarsk::PopupSetting* BuildSetting(engine::Scene& scene, Transform* group) {
  // Stays null until Popup fills it in, so Popup has to run before anything is parented to the
  // panel.
  Transform* panel = nullptr;
  auto* popup =
      Popup<Tarsk::PopupSetting>(scene, group, "PopupSetting", "SETTINGS", {860.0f, 1100.0f}, &panel);
  popup->buttonClose = CloseButton(scene, panel);
  popup->btnSound = Toggle(scene, panel, "BtnSound", "SOUND", 270.0f);
  popup->btnVirbrate = Toggle(scene, panel, "BtnVirbrate", "VIBRATION", 120.0f);
  popup->btnFeedback = PillButton(scene, "BtnFeedback", panel, {0.5f, 0.5f}, {0.0f, -70.0f}, {600.0f, 140.0f},
                                  "FEEDBACK", 64.0f, kButtonBlue);
  popup->btnGiftCode = PillButton(scene, "BtnGiftCode", panel, {0.5f, 0.5f}, {0.0f, -240.0f},
                                  {600.0f, 140.0f}, "GIFT CODE", 64.0f, kButtonGreen);
  // The field is called btnWithdraw, but the player reads "BACK" on it.
  popup->btnWithdraw = PillButton(scene, "BtnWithdraw", panel, {0.5f, 0.5f}, {0.0f, -420.0f},
                                  {420.0f, 120.0f}, "BACK", 56.0f, kButtonGrey);
  return popup;
}

// Unlike the settings and gift code popups, this one gets no corner close button, only the two
// answers.
Tarsk::PopupRating* BuildRating(engine::Scene& scene, Transform* group) {
  Transform* panel = nullptr;
  auto* popup = Popup<Tarsk::PopupRating>(scene, group, "PopupRating", "RATE US", {860.0f, 900.0f}, &panel);
  Label(scene, "TextAsk", panel, {0.5f, 0.5f}, {0.0f, 170.0f}, {760.0f, 100.0f}, "ENJOYING SKARROW?", 60.0f);
  // One label holding five star characters, purely a picture: single stars can't be pressed.
  Label(scene, "Stars", panel, {0.5f, 0.5f}, {0.0f, 40.0f}, {760.0f, 130.0f},
        "\u2605\u2605\u2605\u2605\u2605", 110.0f, kGold);
  popup->btnLoveIt = PillButton(scene, "BtnLoveIt", panel, {0.5f, 0.5f}, {0.0f, -140.0f}, {600.0f, 150.0f},
                                "LOVE IT", 72.0f, kButtonGreen);
  popup->btnNoThanks = PillButton(scene, "BtnNoThanks", panel, {0.5f, 0.5f}, {0.0f, -310.0f},
                                  {500.0f, 110.0f}, "NO, THANKS", 52.0f, kBackdrop);
  return popup;
}

Tarsk::PopupGiftCode* BuildGiftCode(engine::Scene& scene, Transform* group) {
  Transform* panel = nullptr;
  auto* popup =
      Popup<Tarsk::PopupGiftCode>(scene, group, "PopupGiftCode", "GIFT CODE", {860.0f, 800.0f}, &panel);
  popup->buttonClose = CloseButton(scene, panel);
  // Kept in the popup so the text can be replaced later; the first wording comes from the popup
  // class's own constant.
  popup->txtHint = Label(scene, "TxtHint", panel, {0.5f, 0.5f}, {0.0f, 140.0f}, {760.0f, 90.0f},
                         std::string(Tarsk::PopupGiftCode::kTextHint), 50.0f);
  GameObject* field = Element(scene, "InputField", panel, {0.5f, 0.5f}, {0.0f, 0.0f}, {700.0f, 130.0f});
  Picture(field, "field", Color(1.0f, 1.0f, 1.0f, 0.92f));
  auto* input = field->AddComponent<engine::InputField>();
  input->characterLimit = 32;
  // The typed text and the placeholder share one rectangle, 660 wide in a 700 wide field, which
  // leaves 20 free on each side.
  input->textComponent = Label(scene, "Text", field->transform(), {0.5f, 0.5f}, {0.0f, 0.0f},
                               {660.0f, 130.0f}, "", 64.0f, Color(0.05f, 0.08f, 0.15f, 1.0f));
  input->placeholder =
      Label(scene, "Placeholder", field->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {660.0f, 130.0f},
            "TAP TO TYPE", 56.0f, Color(0.22f, 0.26f, 0.36f, 1.0f));  // dark on the light field
  popup->inputField = input;
  popup->btnConfirm = PillButton(scene, "BtnConfirm", panel, {0.5f, 0.5f}, {0.0f, -200.0f}, {520.0f, 140.0f},
                                 "CONFIRM", 64.0f, kButtonBlue);
  return popup;
}

// The cover shown while the game waits on the network: over everything, and it takes the
// touches, so nothing is pressed twice meanwhile.
GameObject* BuildLoading(engine::Scene& scene, Transform* root) {
  GameObject* go = Stretch(scene, "Loading", root);
  Picture(go, "blur", Color(0.0f, 0.0f, 0.0f, 0.6f));
  Label(scene, "Text", go->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {800.0f, 140.0f}, "LOADING...", 72.0f);
  go->SetActive(false);
  return go;
}

}  // namespace

// Fills ui.btnSetting and ui.loading and returns the popup group, which the caller has to keep if
// it needs it. The pointers returned by the single popup builders are dropped; those popups stay
// reachable as children of the group.
Tarsk::GroupPopup* PopupScreen::Build(engine::Scene& scene, Tarsk::UIGroup& ui) {
  Transform* root = ui.transform();
  // Under the gold counter, clear of the replay button, which the start may show too.
  ui.btnSetting = IconButton(scene, "BtnSetting", root, {1.0f, 1.0f}, {-95.0f, -250.0f}, {130.0f, 130.0f},
                             "gear", kBackdrop);
  // Created hidden; other code has to activate it when the settings may be opened.
  ui.btnSetting->gameObject()->SetActive(false);

  CollectionScreen::BuildShipProgress(scene, ui);
  GameObject* go = Stretch(scene, "GroupPopup", root);
  auto* group = go->AddComponent<Tarsk::GroupPopup>();
  CollectionScreen::BuildPopups(scene, go->transform());
  BuildSetting(scene, go->transform());
  BuildRating(scene, go->transform());
  BuildGiftCode(scene, go->transform());
  // Built last under the root, after the popup group, so that the cover comes above any open
  // popup.
  ui.loading = BuildLoading(scene, root);
  return group;
}

}  // namespace skarrow::scene
