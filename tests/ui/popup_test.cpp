/*
 * Drives popups in a headless scene: showing and hiding, the backdrop's fade, the gift-code
 * popup's reset, and how lookups and events reach the popups under a group. Each fixture test
 * starts with a fresh scene and an emptied Pool, builds hidden popups with MakePopup and sets
 * their fields before the first Show(). Fades are followed by stepping the backend through time.
 * The last test needs no scene and checks text escaping alone.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "framework/event_param.hpp"
#include "framework/pool.hpp"
#include "platform/backend/headless_backend.hpp"
#include "platform/core/game_object.hpp"
#include "platform/log/log.hpp"
#include "ui/popup/base_popup.hpp"
#include "ui/popup/group_popup.hpp"
#include "ui/popup/popup_controller.hpp"
#include "ui/popup/popup_gift_code.hpp"
#include "ui/popup/popup_rating.hpp"
#include "ui/popup/popup_setting.hpp"
#include "ui/ui_group.hpp"

using namespace Tarsk;

namespace {

// A popup that keeps what the popup controller hands it.
class RecordingPopup : public BasePopup {
  ENGINE_COMPONENT(RecordingPopup)
 public:
  // The name is copied into a string because the string_view is only sure to be valid during the
  // call. An empty optional records that the event brought no such value.
  struct Heard {
    std::string name;
    std::optional<int> p0;
    std::optional<float> p2;
  };
  std::vector<Heard> heard;
  void OnEventRaise(std::string_view gameEvent, const EventParam& param) override {
    heard.push_back(
        {std::string(gameEvent), EventParam::Get<int>(param.p0), EventParam::Get<float>(param.p2)});
  }
};

class PopupTest : public ::testing::Test {
 protected:
  PopupTest() {
    engine::Log::SetConsoleEcho(false);
    // Pool is shared by the whole program, so entries left by an earlier test have to go before
    // this one starts.
    Pool::Clear();
    parent = scene().CreateGameObject("Popups");
    // With this sibling in front and the one MakePopup adds behind, a popup starts neither first
    // nor last, and its move to the top can be seen.
    scene().CreateGameObject("Before", parent->transform());
  }
  // This body runs before the members are destroyed, so Pool lets go of its entries while the
  // scene they may point into still exists.
  ~PopupTest() override { Pool::Clear(); }

  engine::Scene& scene() { return backend.scene(); }

  // A hidden popup under `parent`, with a backdrop when asked, and a sibling after it.
  template <class P = BasePopup>
  P* MakePopup(bool withBlur, const std::string& name = "Popup") {
    // Hidden before the component comes, as the scene builds it: its creation step waits for
    // the first show, when the fields are set.
    engine::GameObject* go = scene().CreateGameObject(name, parent->transform());
    go->SetActive(false);
    auto* popup = go->AddComponent<P>();
    if (withBlur) {
      blur = scene().CreateGameObject("Blur", go->transform())->AddComponent<engine::Image>();
      // Neither black nor transparent, so the reset made by Show() is visible.
      blur->color = engine::Color(0.2f, 0.3f, 0.4f, 1.0f);
    }
    // Each call overwrites this pointer, so it belongs to the popup made last. blur changes only
    // when a backdrop is asked for.
    close = scene().CreateGameObject("Close", go->transform())->AddComponent<engine::Button>();
    popup->buttonClose = close;
    scene().CreateGameObject("After", parent->transform());
    return popup;
  }

  // Declared before the pointers below, which refer to objects in its scene and own nothing.
  engine::HeadlessBackend backend;
  engine::GameObject* parent = nullptr;
  engine::Image* blur = nullptr;
  engine::Button* close = nullptr;
};

TEST_F(PopupTest, ShowPutsThePopupOnTopOfItsSiblingsAndTellsOncePerShow) {
  BasePopup* popup = MakePopup(true);
  int shows = 0, hides = 0;
  popup->onPopupShow.AddListener([&] { ++shows; });
  popup->onPopupHide.AddListener([&] { ++hides; });
  EXPECT_FALSE(popup->isHaveShowFirstTime);

  popup->Show();
  EXPECT_TRUE(popup->isShowing());
  // The parent holds Before, the popup and After, so the popup moves from index 1 to index 2.
  EXPECT_EQ(popup->transform()->GetSiblingIndex(),
            static_cast<int>(parent->transform()->children().size()) - 1);
  EXPECT_EQ(shows, 1);
  EXPECT_TRUE(popup->isHaveShowFirstTime);

  popup->Show();  // already up: still one call per show
  EXPECT_EQ(shows, 2);
  EXPECT_EQ(hides, 0);

  // The close button hides it (bound when the popup first came up).
  close->Invoke();
  EXPECT_FALSE(popup->isShowing());
  EXPECT_EQ(hides, 1);
  EXPECT_TRUE(popup->isHaveShowFirstTime) << "stays set once shown";

  popup->Show();
  // If each show bound the button again, this single click could raise hides by more than one.
  close->Invoke();
  EXPECT_EQ(shows, 3);
  EXPECT_EQ(hides, 2) << "the close button is bound once, however often the popup shows";
}

TEST_F(PopupTest, TheBackdropFadesFromClearBlackToNinetyPercentInHalfASecond) {
  BasePopup* popup = MakePopup(true);
  popup->Show();
  EXPECT_EQ(popup->blur(), blur);
  EXPECT_EQ(blur->color, engine::Color(0.0f, 0.0f, 0.0f, 0.0f)) << "black, transparent, at once";

  // Half of the fade's time has passed, so the alpha has to lie well between the ends. The wide
  // band leaves the exact curve open. The next step brings the total to 0.6 s, past the end.
  backend.StepSeconds(0.25f);
  EXPECT_GT(blur->alpha(), 0.2f);
  EXPECT_LT(blur->alpha(), 0.8f);
  backend.StepSeconds(0.35f);
  EXPECT_FLOAT_EQ(blur->alpha(), 0.9f);

  // A second show starts the fade over instead of racing the first one.
  popup->Show();
  EXPECT_FLOAT_EQ(blur->alpha(), 0.0f);
  // This fade is cut off after 0.1 s by another show, which starts the count again. 0.3 s later
  // the new fade is three fifths through its time, and the last step takes it to 0.6 s, beyond its
  // end.
  backend.StepSeconds(0.1f);
  popup->Show();
  backend.StepSeconds(0.3f);
  EXPECT_LT(blur->alpha(), 0.8f) << "the earlier fade was stopped";
  backend.StepSeconds(0.3f);
  EXPECT_FLOAT_EQ(blur->alpha(), 0.9f);
}

TEST_F(PopupTest, APopupWithoutABackdropShowsWithoutAFade) {
  BasePopup* popup = MakePopup(false);
  // A grandchild named "Blur" is not the popup's backdrop.
  engine::GameObject* panel = scene().CreateGameObject("Panel", popup->transform());
  auto* deep = scene().CreateGameObject("Blur", panel->transform())->AddComponent<engine::Image>();
  deep->color = engine::Color(1.0f, 1.0f, 1.0f, 0.5f);
  popup->Show();
  EXPECT_TRUE(popup->isShowing());
  EXPECT_EQ(popup->blur(), nullptr);
  // Longer than a whole fade, so a fade aimed at this image by mistake would have changed its
  // colour by now.
  backend.StepSeconds(0.6f);
  EXPECT_EQ(deep->color, engine::Color(1.0f, 1.0f, 1.0f, 0.5f));
}

TEST_F(PopupTest, TheGiftCodePopupStartsEmptyWithThePlainHintEachTimeItShows) {
  auto* popup = MakePopup<PopupGiftCode>(true);
  auto* field = scene().CreateGameObject("Input", popup->transform())->AddComponent<engine::InputField>();
  auto* hint = scene().CreateGameObject("Hint", popup->transform())->AddComponent<engine::Text>();
  popup->inputField = field;
  popup->txtHint = hint;
  field->SetText("GIFT-123");
  hint->text = "THIS CODE HAS BEEN USED";
  popup->Show();
  EXPECT_EQ(field->text(), "");
  EXPECT_EQ(hint->text, "ENTER GIFT CODE HERE");

  // Fills both fields again and reopens the popup, which shows that the reset belongs to every
  // show and not just to the creation step.
  field->SetText("AGAIN");
  hint->text = "WRONG CODE";
  close->Invoke();
  popup->Show();
  EXPECT_EQ(field->text(), "");
  EXPECT_EQ(hint->text, "ENTER GIFT CODE HERE");
}

TEST_F(PopupTest, TheGroupFindsEachPopupAndThePopupControllerHandsThemEveryEvent) {
  auto* root = scene().CreateGameObject("UIGroup");
  auto* ui = root->AddComponent<UIGroup>();
  Pool::Set<UIGroup>(ui);
  engine::GameObject* groupObject = scene().CreateGameObject("GroupPopup", root->transform());
  auto* group = groupObject->AddComponent<GroupPopup>();
  // The popups now sit two levels below the group, under the Popups object, so the group has to
  // search deeper than its direct children.
  parent->transform()->SetParent(groupObject->transform());
  auto* first = MakePopup<RecordingPopup>(true, "First");
  auto* setting = MakePopup<PopupSetting>(true, "Setting");
  auto* second = MakePopup<RecordingPopup>(false, "Second");
  auto* rating = MakePopup<PopupRating>(true, "Rating");
  second->gameObject()->SetActive(true);  // shown or hidden, both hear

  EXPECT_EQ(ui->GetGroupPopup(), group);
  EXPECT_EQ(group->GetPopupSetting(), setting);
  EXPECT_EQ(group->GetPopupRating(), rating);
  // No gift-code popup was made, and the getter answers null for it.
  EXPECT_EQ(group->GetPopupGiftCode(), nullptr);
  std::vector<BasePopup*> listed;
  for (const auto& p : group->ListPopup()) listed.push_back(p.Get());
  // The list follows the order in the scene and includes hidden popups. The plain Before and After
  // objects carry no popup and are left out.
  EXPECT_EQ(listed, (std::vector<BasePopup*>{first, setting, second, rating}));

  auto* controller = scene().CreateGameObject("PopupController")->AddComponent<PopupController>();
  // The arguments after the first become p0, p1 and p2, so 120 is p0, p1 is empty and 2.5 is p2.
  // The controller is called directly here.
  controller->OnEventRaise("GamePlay.ON_CREATE_ALLY_DONE", EventParam(nullptr, 120, EventValue{}, 2.5f));
  controller->OnEventRaise("GamePlay.NEW_GAME", EventParam());
  for (RecordingPopup* p : {first, second}) {
    // The entries are indexed below, so a popup that missed an event must end the test first.
    ASSERT_EQ(p->heard.size(), 2u) << p->gameObject()->name();
    EXPECT_EQ(p->heard[0].name, "GamePlay.ON_CREATE_ALLY_DONE");
    EXPECT_EQ(p->heard[0].p0, 120);
    EXPECT_EQ(p->heard[0].p2, 2.5f);
    EXPECT_EQ(p->heard[1].name, "GamePlay.NEW_GAME");
    // An event without parameters has to arrive as no value, which is not the same as 0.
    EXPECT_EQ(p->heard[1].p0, std::nullopt);
  }
}

// Form encoding writes a space as a plus, which a mail link would show literally, so spaces need
// %20. A newline becomes %0A and a comma %2C, while letters, digits, dots and hyphens stay as they
// are.
TEST(PopupSettingTest, EscapingForTheMailSendsSpacesAsPercentTwenty) {
  struct Case {
    const char* text;
    const char* escaped;
  };
  const Case cases[] = {
      {"Skarrow IOS Support", "Skarrow%20IOS%20Support"},
      {"Skarrow 0.1.0-v2\n\nHello, \n", "Skarrow%200.1.0-v2%0A%0AHello%2C%20%0A"},
      {"1+1", "1%2B1"},  // a real plus stays a plus
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(PopupSetting::MyEscapeURL(c.text), c.escaped) << c.text;
}

}  // namespace
