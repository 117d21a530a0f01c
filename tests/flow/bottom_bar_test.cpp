// The bottom bar's cards stand centred in a row, however many of them a turn shows.
#include <gtest/gtest.h>

#include <vector>

#include "framework/base_controller.hpp"
#include "framework/event_list.hpp"
#include "harness/game_harness.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/rect_transform.hpp"
#include "ui/ui_bottom_button.hpp"
#include "ui/ui_group.hpp"
#include "ui/upgrade_button.hpp"

using harness::GameHarness;
using GP = Tarsk::EventList::GamePlay;

namespace {

std::vector<float> ShownCardsX() {
  std::vector<float> xs;
  const Tarsk::UIBottomButton* bar = Tarsk::BaseController::UI()->uiBottomButton.Get();
  for (const auto* b : {&bar->upgradeRandom, &bar->upgradeRandomWithAds, &bar->upgradeAttack,
                        &bar->upgradeSideCannon, &bar->upgradeHP, &bar->doubleShot, &bar->healSkill})
    if (const Tarsk::UpgradeButton* card = b->Get(); card && card->gameObject()->activeInHierarchy())
      xs.push_back(card->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition.x);
  return xs;
}

}  // namespace

TEST(BottomBar, TheShownCardsStandCentred) {
  GameHarness h;
  ASSERT_TRUE(h.StepUntilEvent(GP::CAMERA_NEW_GAME, 10.0f));
  h.Tap(h.screenCentre());
  ASSERT_TRUE(h.StepUntilEvent(GP::READY_ALLY_AIM, 10.0f));
  h.StepFrame();
  // Attack, health and the double shot, 250 apart.
  EXPECT_EQ(ShownCardsX(), (std::vector<float>{-250.0f, 0.0f, 250.0f}));
  // One card fewer (the double shot hidden on its own): the two left close up.
  Tarsk::UIBottomButton* bar = Tarsk::BaseController::UI()->uiBottomButton.Get();
  bar->doubleShot->SetActive(false);
  bar->Arrange();
  EXPECT_EQ(ShownCardsX(), (std::vector<float>{-125.0f, 125.0f}));
  bar->ShowUpgrade(true, true, false, true);
  EXPECT_EQ(ShownCardsX(), (std::vector<float>{-375.0f, -125.0f, 125.0f, 375.0f}));
}
