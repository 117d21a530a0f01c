// The bot in the collection modes: it buys and takes ship cards, plays the card rewards and
// the upgrade panels, and never stalls.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "collection/popup_buy_ship_choose_one.hpp"
#include "collection/popup_choose_hidden_card.hpp"
#include "collection/popup_upgrade_hybrid_collection.hpp"
#include "collection/ship_progress.hpp"
#include "framework/base_controller.hpp"
#include "framework/event_controller.hpp"
#include "framework/event_list.hpp"
#include "harness/game_harness.hpp"
#include "platform/core/game_object.hpp"
#include "ui/popup/group_popup.hpp"
#include "ui/ui_group.hpp"

using harness::GameHarness;
using GP = Tarsk::EventList::GamePlay;

namespace {

// The mode's flags are set after RESET_CONFIG has been raised, so a config reset answered during
// that call cannot wipe them. The lambda holds its own copies of `mode` and `gold`, because it
// runs after this function has returned.
GameHarness::Options BotIn(std::function<void(Tarsk::Game&)> mode, float gold = 0.0f) {
  GameHarness::Options o;
  o.beforeStart = [mode, gold](GameHarness& h) {
    h.player().levelGame = 1;
    h.player().gold.floatValue = gold;
    Tarsk::EventController::RaiseEvent(GP::RESET_CONFIG);
    h.game().isAutoPlay = true;
    mode(h.game());
  };
  return o;
}

// What was heard last, for a run that stalled.
std::string Tail(const GameHarness& h) {
  std::string out;
  const auto names = h.Names();
  std::vector<std::string> game;
  // rfind with position 0 matches at the very start or not at all, so this is a prefix test;
  // substr(9) then drops the nine characters of "GamePlay.".
  for (const auto& n : names)
    if (n.rfind("GamePlay.", 0) == 0 && n.find("HP_BAR") == std::string::npos) game.push_back(n.substr(9));
  // The size is unsigned, so the check against 90 keeps the subtraction from wrapping on a short
  // run. With 100 names the loop starts at 10, with 40 at 0.
  for (size_t i = game.size() > 90 ? game.size() - 90 : 0; i < game.size(); ++i) out += game[i] + " ";
  return out;
}

// The time limit grows with the count: ten levels get 6000 seconds. A failed ASSERT here leaves
// this helper alone, and the calling test goes on to its next check.
void PlaysLevels(GameHarness& h, int levels) {
  ASSERT_TRUE(h.StepUntilEvent(GP::GAMEOVER, 600.0f * static_cast<float>(levels), levels))
      << "stalled after " << h.Count(GP::GAMEOVER) << " levels; last heard: " << Tail(h);
}

}  // namespace

TEST(AutoPlayCollection, PlaysEveryModeWithoutStalling) {
  struct Case {
    const char* mode;
    std::function<void(Tarsk::Game&)> set;
    bool buysCards;
  };
  const Case cases[] = {
      {"plain collection", [](Tarsk::Game& g) { g.isHaveShipCollection = true; }, true},
      {"plain collection, new start screen",
       [](Tarsk::Game& g) {
         g.isHaveShipCollection = true;
         g.isHaveNewMainUI = true;
       },
       true},
      {"hybrid",
       [](Tarsk::Game& g) {
         g.isHaveShipCollection = true;
         g.isHaveHybridCollection = true;
       },
       true},
      {"hybrid with hidden cards",
       [](Tarsk::Game& g) {
         g.isHaveShipCollection = true;
         g.isHaveHybridCollection = true;
         g.isHaveHybridCollectionChooseHiddenCard = true;
       },
       true},
      {"simple ship progress", [](Tarsk::Game& g) { g.isSimpleShipProgress = true; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    GameHarness h(BotIn(c.set));
    PlaysLevels(h, 10);
    // The modes show progress in different counters: bought cards with the ship collection,
    // upgrade levels with the simple progress panel, which sells no cards here.
    if (c.buysCards)
      EXPECT_GT(h.player().numberCardShipBuy, 0);
    else
      EXPECT_GT(h.player().GetAllUpgradeCount(), 0) << "upgrades through the progress panel";
  }
}
