/*
 * Checks the panel that shows progress towards the next ship after an upgrade, along with its
 * Roman numeral helper. The fixture builds the panel with three ship models and sets up the
 * player's upgrade levels, from which Show works out the total bought. Show updates the player's
 * ship level at once but first displays the old ship, then animates the bar and reveals the claim
 * button, so the tests read the panel both before and after stepping time.
 */
#include "collection/ship_progress.hpp"

#include <string>

#include "collection_fixture.hpp"
#include "platform/ui/rect_transform.hpp"

using collection_test::CollectionFixture;
using namespace Tarsk;

TEST(ToRoman, GreedyNumerals) {
  struct Case {
    int n;
    const char* roman;
  };
  // Subtractive pairs count as single numerals: 1990 is 1000 + 900 + 90, or M, CM, XC. Zero gives
  // an empty text, while negative numbers and those from 4000 up are written as plain digits.
  const Case cases[] = {{0, ""},    {1, "I"},        {4, "IV"},           {9, "IX"},      {14, "XIV"},
                        {40, "XL"}, {1990, "MCMXC"}, {3999, "MMMCMXCIX"}, {4000, "4000"}, {-3, "-3"}};
  for (const Case& c : cases) EXPECT_EQ(ShipProgress::ToRoman(c.n), c.roman) << c.n;
}

namespace {

class ShipProgressView : public CollectionFixture {
 protected:
  ShipProgressView() {
    engine::GameObject* go = Make("ShipProgress");
    panel = go->AddComponent<ShipProgress>();
    engine::GameObject* info = Make("ShipInfo", go);
    panel->shipInfo = info->GetComponent<engine::RectTransform>();
    panel->textName = Text("Name", info);
    panel->textLevel = Text("Level", info);
    panel->textCount = Text("Count", info);
    panel->infoCountFill = Make("Fill", info)->AddComponent<engine::Image>();
    panel->btnClaim = Make("Claim", go)->AddComponent<engine::Button>();
    const char* names[] = {"Sloop", "Brig", "Frigate"};
    for (const char* n : names) {
      auto* ship = Make(n, info)->AddComponent<SingleShip>();
      ship->shipName = n;
      panel->listSingleShips.emplace_back(ship);
    }
    // Bought upgrades are counted from baseLevel, so with a base of 1 a level of 1 means none
    // bought.
    player->upgradeAttack.baseLevel = 1;
    player->upgradeHP.baseLevel = 1;
    player->sideCannon.baseLevel = 1;
  }
  engine::GameObject* Make(const std::string& name, engine::GameObject* parent = nullptr) {
    engine::GameObject* go = backend.scene().CreateGameObject(name, parent ? parent->transform() : nullptr);
    go->AddComponent<engine::RectTransform>();
    return go;
  }
  engine::Text* Text(const std::string& name, engine::GameObject* parent) {
    return Make(name, parent)->AddComponent<engine::Text>();
  }
  // `total` upgrades bought, the last one of attack.
  void Upgrades(int total) {
    // Attack carries the whole total and the other two stay at their base, so the sum over the
    // three is exactly `total`.
    player->upgradeAttack.level = 1 + total;
    player->upgradeHP.level = 1;
    player->sideCannon.level = 1;
  }
  ShipProgress* panel = nullptr;
};

}  // namespace

TEST_F(ShipProgressView, ModelsBeyondTheListAreGalleons) {
  struct Case {
    int level;
    const char* name;
  };
  // Past the three models the name becomes "Galleon" with a numeral one above the level, so level
  // 4 reads V.
  const Case cases[] = {{1, "Sloop"}, {2, "Brig"}, {3, "Frigate"}, {4, "Galleon V"}, {5, "Galleon VI"}};
  for (const Case& c : cases) {
    panel->SetShipIcon(c.level);
    EXPECT_EQ(panel->textName->text, c.name) << c.level;
  }
  // A level beyond the list is clamped to its last entry.
  EXPECT_EQ(panel->GetSingleShip(9), panel->listSingleShips[2].Get()) << "the last model sails on";
  EXPECT_TRUE(panel->listSingleShips[2]->gameObject()->activeSelf());
  EXPECT_FALSE(panel->listSingleShips[0]->gameObject()->activeSelf());
}

TEST_F(ShipProgressView, TotalsOneThreeSixAndTenCompleteALevel) {
  // Level L is reached at a total of L(L - 1) / 2: level 2 at 1, 3 at 3, 4 at 6, 5 at 10.
  struct Case {
    int total;
    int levelBefore;
    bool unlock;
    int levelAfter;
    const char* count;  // the bar's text once it has filled
  };
  const Case cases[] = {{1, 1, true, 2, "0/2"},  {2, 2, false, 2, "1/2"}, {3, 2, true, 3, "0/3"},
                        {4, 3, false, 3, "1/3"}, {5, 3, false, 3, "2/3"}, {6, 3, true, 4, "0/4"},
                        {9, 4, false, 4, "3/4"}, {10, 4, true, 5, "0/5"}};
  for (const Case& c : cases) {
    Upgrades(c.total);
    // Set anew for each row, so a row does not depend on the level the previous one reached.
    player->shipLevel = c.levelBefore;
    panel->Show(UpgradeType::Attack);
    EXPECT_EQ(panel->isUnlockNewShip, c.unlock) << c.total;
    EXPECT_EQ(player->shipLevel, c.levelAfter) << c.total;
    EXPECT_EQ(panel->textLevel->text, std::to_string(c.levelBefore)) << "the old ship first";
    EXPECT_FALSE(panel->btnClaim->gameObject()->activeSelf());
    backend.StepSeconds(3.0f);
    EXPECT_TRUE(panel->btnClaim->gameObject()->activeSelf()) << c.total;
    EXPECT_EQ(panel->textLevel->text, std::to_string(c.levelAfter)) << c.total;
    // The text is the total less what the level needed, over the level. A total of 5 at level 3
    // gives 5 - 3 = 2, so "2/3"; a total of 6 reaches level 4 with nothing over, so "0/4".
    EXPECT_EQ(panel->textCount->text, c.count) << c.total;
    EXPECT_FLOAT_EQ(panel->shipInfo->anchoredPosition.y, 0.0f) << "back in place";
  }
}
