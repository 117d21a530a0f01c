/*
 * Fills an upgrade button with level, price and gain, and picks whether it offers gold, an
 * advertisement or nothing. SetData derives the whole state from the player's gold and the
 * advertisement flag, so it has to be called again when either changes. ShowAddValue plays the
 * rising gain text separately and keeps its sequence in m_AddValue so that a new one can replace
 * it.
 */
#include "ui/upgrade_button.hpp"

#include <string>

#include "data/game.hpp"
#include "framework/base_controller.hpp"
#include "framework/utils/string_helper.hpp"
#include "platform/core/game_object.hpp"
#include "platform/tween/tweens.hpp"
#include "platform/ui/rect_transform_tweens.hpp"

namespace Tarsk {

namespace tw = engine::tween;

namespace {
// Takes null for a hint or cover that the button does not have.
void Show(engine::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}
}  // namespace

void UpgradeButton::SetData(const EconomyItem& gold, const UpgradeItem& upgradeItem, bool isCanUpgradeByAds) {
  // Written into the texts' own storage: the bar is refreshed every turn.
  if (engine::Text* t = textLevel.Get()) {
    t->text.assign("LEVEL ");
    StringHelper::AppendNumber(t->text, upgradeItem.level);
  }
  if (engine::Text* t = textPriceGold.Get()) {
    StringHelper::SetNumber(t->text, upgradeItem.price);
    t->text += " <sprite=\"coin\" index=0>";
  }
  if (engine::Text* t = textAddValue.Get()) {
    t->text.assign("+");
    StringHelper::AppendNumber(t->text, upgradeItem.IntValueIncrease());
  }
  SetTextAds();
  // Gold comes first. With a price of 100, 150 gold shows the price and an active button. With 40
  // gold, the advertisement text takes the price's place if allowed; otherwise the price stays,
  // under the disabled look, and the button stops responding.
  const bool enough = gold.IsEnoughFor(static_cast<float>(upgradeItem.price));
  Show(upgradeHint.Get(), isCanUpgradeByAds || enough);
  Show(upgradeDisable.Get(), !isCanUpgradeByAds && !enough);
  if (engine::Button* b = button.Get()) b->set_interactable(isCanUpgradeByAds || enough);
  if (engine::Text* t = textPriceGold.Get()) t->gameObject()->SetActive(enough || !isCanUpgradeByAds);
  if (engine::Text* t = textAds.Get()) t->gameObject()->SetActive(isCanUpgradeByAds && !enough);
}

// Shows the current value and the next gain on one line, so a value of 3 with an increase of 1
// reads as 3 +1. The colour tag is left open, so whatever is appended after it turns green too.
void UpgradeButton::SetDataAddSideCannon(const UpgradeItem& upgradeItem) {
  engine::Text* t = textLevel.Get();
  if (!t) return;
  // Written into the text's own storage, which the next turn's call reuses.
  std::string& line = t->text;
  StringHelper::SetNumber(line, upgradeItem.IntValue());
  line += "<color=#00BF00> +";
  StringHelper::AppendNumber(line, upgradeItem.IntValueIncrease());
}

void UpgradeButton::ShowAddValue() {
  engine::Text* text = textAddValue.Get();
  if (!text) return;
  // Ends the previous run first, or two sequences would write the position and alpha of the same
  // text.
  m_AddValue.Kill();
  text->gameObject()->SetActive(true);
  // An earlier run leaves the text faded, raised and inactive, so all three are reset before the
  // new one starts.
  text->set_alpha(1.0f);
  auto* rect = text->gameObject()->GetComponent<engine::RectTransform>();
  if (rect) rect->SetAnchoredY(-25.0f);
  engine::Ref<engine::Text> t(text);
  engine::Sequence seq = tw::Sequence();
  if (rect) seq.Insert(0.0f, tw::AnchoredY(rect, 80.0f, 0.4f).SetEase(engine::Ease::Linear));
  // The fade begins at 0.25 seconds, while the 0.4 second rise is still going, and ends at 0.45,
  // when the text is switched off. Without a rect the text fades in place.
  seq.Insert(0.25f, tw::To([t] { return t ? t->alpha() : 0.0f; },
                           [t](float a) {
                             if (t) t->set_alpha(a);
                           },
                           0.0f, 0.2f)
                        .SetEase(engine::Ease::Linear));
  seq.OnComplete([t] {
    if (t) t->gameObject()->SetActive(false);
  });
  seq.SetLink(engine::Ref<engine::Object>(text->gameObject()));
  m_AddValue = seq;
}

// Switches the button's own game object, and refreshes the advertisement text first so it is
// current when the button appears.
void UpgradeButton::SetActive(bool isActive) {
  SetTextAds();
  if (engine::Button* b = button.Get()) b->gameObject()->SetActive(isActive);
}

void UpgradeButton::SetTextAds() {
  engine::Text* t = textAds.Get();
  if (!t) return;
  const Tarsk::Game* game = BaseController::Game();
  // Written only when it changes: each new turn asks again.
  const char* line =
      game && game->isAdBtnTextFree ? "FREE <sprite=\"ads\" index=0>" : "ADS <sprite=\"ads\" index=0>";
  // Comparing first avoids writing the text again when the wording is unchanged.
  if (t->text != line) t->text = line;
}

}  // namespace Tarsk
