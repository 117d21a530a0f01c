/*
 * Plays the panel that follows an upgrade and stores the ship level which that upgrade leads to.
 * Show works out the bar before and after the upgrade, writes the new level to the player data at
 * once, and then starts a chain in which each finished tween calls the next step. The panel slides
 * up, the bar fills, and then either the claim button appears directly or the panel first turns
 * over to the new ship. The steps share isUnlockNewShip and upgradeType, which Show sets before
 * the first tween. Tweens targeted at the panel are killed together when it is shown again or
 * hidden.
 */
#include "collection/ship_progress.hpp"

#include <algorithm>
#include <utility>

#include "collection/card_tweens.hpp"
#include "data/config/game_config.hpp"
#include "data/config/simple_progress_config.hpp"
#include "data/player_secret.hpp"
#include "framework/base_controller.hpp"
#include "platform/core/game_object.hpp"
#include "platform/tween/tweens.hpp"
#include "platform/ui/graphic_tweens.hpp"

namespace Tarsk {

namespace tw = engine::tween;

// Points a copied panel at its own children. The copy constructor duplicates the references as
// they are, so a reference field added to the class needs a line here too, or the copy would go on
// driving the source panel's widgets.
void ShipProgress::OnCloned(const engine::CloneMap& map) {
  textName = map.Remap(textName);
  starLevel = map.Remap(starLevel);
  textLevel = map.Remap(textLevel);
  imgIcon = map.Remap(imgIcon);
  statAttack = map.Remap(statAttack);
  statHealth = map.Remap(statHealth);
  statSideCannon = map.Remap(statSideCannon);
  textCount = map.Remap(textCount);
  imgCountFill = map.Remap(imgCountFill);
  shipInfo = map.Remap(shipInfo);
  infoBG = map.Remap(infoBG);
  infoMid = map.Remap(infoMid);
  infoCountBG = map.Remap(infoCountBG);
  infoCountFill = map.Remap(infoCountFill);
  imgEffectBG = map.Remap(imgEffectBG);
  btnClaim = map.Remap(btnClaim);
  for (auto& s : listSingleShips) s = map.Remap(s);
}

// Greedy conversion, largest value first. The subtractive pairs sit in the table as entries of
// their own, so 14 takes X and then IV. Zero gives an empty string, and numbers outside 0 to 3999
// come back in decimal digits.
std::string ShipProgress::ToRoman(int number) {
  if (number < 0 || number > 3999) return std::to_string(number);
  static constexpr std::pair<int, const char*> kNumerals[] = {
      {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
      {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"}};
  std::string roman;
  for (const auto& [value, numeral] : kNumerals)
    while (number >= value) {
      roman += numeral;
      number -= value;
    }
  return roman;
}

SingleShip* ShipProgress::GetSingleShip(int shipLevel) const {
  if (listSingleShips.empty()) return nullptr;
  const int n = static_cast<int>(listSingleShips.size());
  // Levels count from 1 and are clamped to the list: with five ships, level 0 gives index 0 and
  // level 7 gives index 4. Levels past the end thus keep the last model.
  const int at = shipLevel - 1 >= n ? n - 1 : std::max(0, shipLevel - 1);
  return listSingleShips[static_cast<size_t>(at)].Get();
}

engine::GameObject* ShipProgress::GetShipModel(int shipLevel) const {
  SingleShip* ship = GetSingleShip(shipLevel);
  return ship ? ship->shipModel.Get() : nullptr;
}

void ShipProgress::SetShipIcon(int shipLevel) {
  // Every picture is switched off first, so the one shown before does not stay visible beside the
  // new one.
  for (const auto& s : listSingleShips)
    if (SingleShip* ship = s.Get()) ship->gameObject()->SetActive(false);
  SingleShip* ship = GetSingleShip(shipLevel);
  if (!ship) return;
  ship->gameObject()->SetActive(true);
  const int n = static_cast<int>(listSingleShips.size());
  if (engine::Text* name = textName.Get())
    name->text = shipLevel > n ? "Galleon " + ToRoman(shipLevel - n + 4) : ship->shipName;
}

void ShipProgress::SetSpriteByRare(ShipRarity rarity) {
  const GameConfig* config = BaseController::Config();
  if (!config) return;
  const ShipInfoSprite& art = config->gameResources.GetSpriteByRarity(rarity);
  // The factor k darkens the rarity colour while alpha stays at 1, so one colour gives the
  // background, the middle, the bar's back and the stat lines distinct shades.
  auto paint = [&art](engine::Image* image, const std::string& sprite, float k) {
    if (!image) return;
    image->sprite = sprite;
    image->color = engine::Color(art.rarityColor.r * k, art.rarityColor.g * k, art.rarityColor.b * k, 1.0f);
  };
  paint(infoBG.Get(), art.infoBG, 1.0f);
  paint(infoCountBG.Get(), art.infoCountBG, 0.35f);
  paint(infoMid.Get(), art.infoMid, 0.55f);
  for (const auto* stat : {&statAttack, &statHealth, &statSideCannon})
    if (ShipProgressStat* s = stat->Get()) paint(s->imgBG.Get(), art.infoStatBG, 0.3f);
}

void ShipProgress::SetInfoCountFill(int upgrade, int require) {
  if (engine::Text* t = textCount.Get()) t->text = std::to_string(upgrade) + "/" + std::to_string(require);
  if (engine::Image* fill = infoCountFill.Get()) {
    engine::Vector3 s = fill->transform()->localScale();
    // The bar is filled by its horizontal scale, so 3 of 4 gives 0.75. A requirement of zero gives
    // an empty bar instead of a division by zero.
    s.x = require > 0 ? static_cast<float>(upgrade) / static_cast<float>(require) : 0.0f;
    fill->transform()->set_localScale(s);
  }
}

void ShipProgress::ShowInfoCountFill(int upgrade, int require) {
  engine::Image* fill = infoCountFill.Get();
  engine::Ref<ShipProgress> self(this);
  // Runs when the bar has arrived, so the count text changes only then. The unlock flag is read at
  // that moment, not when the tween starts, so clearing it during the fill leads straight to the
  // claim button.
  auto after = [self, upgrade, require] {
    if (!self) return;
    if (engine::Text* t = self->textCount.Get())
      t->text = std::to_string(upgrade) + "/" + std::to_string(require);
    if (self->isUnlockNewShip)
      self->ShowNewShipUnlock();
    else
      self->ShowClaim();
  };
  // Without a bar there is no tween to wait for; the next step runs at once, so the claim button
  // is still reached.
  if (!fill) {
    after();
    return;
  }
  const float to = require > 0 ? static_cast<float>(upgrade) / static_cast<float>(require) : 0.0f;
  card_tweens::ScaleX(fill->transform(), to, 0.5f)
      .SetTarget(this)
      .SetLink(engine::Ref<engine::Object>(gameObject()))
      .OnComplete(after);
}

void ShipProgress::ShowClaim() {
  // The stat's pop and the button start together; claiming does not wait for the animation.
  ShowAddUpgrade();
  if (engine::Button* b = btnClaim.Get()) b->gameObject()->SetActive(true);
}

void ShipProgress::ShowEffectBG() {
  engine::Image* backdrop = imgEffectBG.Get();
  if (!backdrop) return;
  backdrop->gameObject()->SetActive(true);
  // A pulse still running is stopped before the alpha is reset, so that two fades do not work on
  // the same image. The new one loops without end and is not targeted at this panel, which is why
  // Show and Hide call HideEffectBG besides killing the panel's own tweens.
  tw::Kill(backdrop);
  backdrop->set_alpha(0.25f);
  tw::Fade(backdrop, 1.0f, 1.0f).SetLoops(-1, engine::LoopType::Yoyo).SetEase(engine::Ease::Linear);
}

void ShipProgress::HideEffectBG() {
  if (engine::Image* backdrop = imgEffectBG.Get()) {
    tw::Kill(backdrop);
    backdrop->gameObject()->SetActive(false);
  }
}

void ShipProgress::ShowAfterMove(int upgrade, int require) {
  ShowEffectBG();
  ShowInfoCountFill(upgrade, require);
}

void ShipProgress::ShowAddUpgrade() {
  const PlayerSecret* player = BaseController::PlayerData();
  if (!player) return;
  engine::Ref<ShipProgress> self(this);
  // Handed to all three stats, but only the one matching upgradeType plays and calls it, so the
  // panel shakes once, after that stat's pop.
  auto shake = [self] {
    if (!self) return;
    if (engine::RectTransform* panel = self->shipInfo.Get())
      card_tweens::ShakePosition(panel)
          .SetTarget(self.Get())
          .SetLink(engine::Ref<engine::Object>(self->gameObject()));
  };
  if (ShipProgressStat* s = statAttack.Get())
    s->ShowAddUpgrade(player->upgradeAttack, upgradeType == UpgradeType::Attack, shake);
  if (ShipProgressStat* s = statHealth.Get())
    s->ShowAddUpgrade(player->upgradeHP, upgradeType == UpgradeType::Hp, shake);
  if (ShipProgressStat* s = statSideCannon.Get())
    s->ShowAddUpgrade(player->sideCannon, upgradeType == UpgradeType::SideCannon, shake);
}

void ShipProgress::Show(UpgradeType type) {
  PlayerSecret* player = BaseController::PlayerData();
  engine::RectTransform* panel = shipInfo.Get();
  if (!player) return;
  const int total = player->GetAllUpgradeCount();
  const int old = player->shipLevel;
  const int level = SimpleProgressConfig::GetLevelShip(total);
  // Expects the upgrade to be counted in the total already, hence the minus one for the bar's
  // starting point. The level number is also the number of upgrades it requires: at level 3, with
  // a total two above that level's base, the bar starts at 1/3 and fills to 2/3.
  const int lastUpgrade = std::max(0, total - SimpleProgressConfig::GetTotalRequireToLevel(old) - 1);
  const int lastRequire = old;
  const int newUpgrade = total - SimpleProgressConfig::GetTotalRequireToLevel(level);
  const int newRequire = level;
  upgradeType = type;
  isUnlockNewShip = level != old;
  // Stored before anything is animated, so hiding the panel early does not lose the level. The old
  // level has been read by now, and ShowNewShipUnlock later takes the new one from here.
  player->shipLevel = level;

  gameObject()->SetActive(true);
  tw::Kill(this);
  SetShipIcon(old);
  SetSpriteByRare(ShipRarity::Rare);
  SetInfoCountFill(lastUpgrade, lastRequire);
  if (ShipProgressStat* s = statAttack.Get()) s->SetInfo(player->upgradeAttack, type == UpgradeType::Attack);
  if (ShipProgressStat* s = statHealth.Get()) s->SetInfo(player->upgradeHP, type == UpgradeType::Hp);
  if (ShipProgressStat* s = statSideCannon.Get())
    s->SetInfo(player->sideCannon, type == UpgradeType::SideCannon);
  if (engine::Text* t = textLevel.Get()) t->text = std::to_string(old);
  if (engine::Button* b = btnClaim.Get()) b->gameObject()->SetActive(false);
  HideEffectBG();
  const bool unlock = isUnlockNewShip;
  // On a level-up the old level's bar is filled to its end first, such as 2/3 to 3/3; the new
  // level's count appears only after the turn.
  const int fillTo = unlock ? lastUpgrade + 1 : newUpgrade;
  const int fillOf = unlock ? lastRequire : newRequire;
  if (!panel) {
    ShowAfterMove(fillTo, fillOf);
    return;
  }
  // The resting height has to be read before the panel is moved below it, as the slide ends there.
  const float home = SingleCreateIfNotExist<float>(
      "shipInfoHome", std::function<float()>([panel] { return panel->anchoredPosition.y; }));
  // A turn killed halfway can leave the panel squeezed horizontally.
  panel->transform()->set_localScale(engine::Vector3(1.0f));
  panel->SetAnchoredY(home - kSlideDistance);
  engine::Ref<ShipProgress> self(this);
  card_tweens::MoveY(panel, home, 0.3f)
      .SetTarget(this)
      .SetLink(engine::Ref<engine::Object>(gameObject()))
      .OnComplete([self, fillTo, fillOf] {
        if (self) self->ShowAfterMove(fillTo, fillOf);
      });
}

void ShipProgress::ShowNewShipUnlock() {
  // The pulse rests during the turn and starts again with the claim button.
  HideEffectBG();
  engine::RectTransform* panel = shipInfo.Get();
  const PlayerSecret* player = BaseController::PlayerData();
  if (!panel || !player) {
    ShowClaim();
    return;
  }
  engine::Ref<ShipProgress> self(this);
  engine::Sequence seq = tw::Sequence();
  seq.SetTarget(this).SetLink(engine::Ref<engine::Object>(gameObject()));
  seq.Append(card_tweens::ScaleX(panel->transform(), 0.0f, 0.25f));
  // Runs while the panel has zero width, so the level, picture, colours and bar are swapped
  // unseen. The player data is fetched again because this happens a quarter of a second later.
  seq.AppendCallback([self] {
    const PlayerSecret* p = BaseController::PlayerData();
    if (!self || !p) return;
    const int level = p->shipLevel;
    if (engine::Text* t = self->textLevel.Get()) t->text = std::to_string(level);
    self->SetShipIcon(level);
    self->SetSpriteByRare(ShipRarity::Legendary);
    self->SetInfoCountFill(SimpleProgressConfig::GetCurrentUpgradeOnLevel(level, p->GetAllUpgradeCount()),
                           level);
  });
  seq.Append(card_tweens::ScaleX(panel->transform(), 1.0f, 0.25f));
  seq.AppendInterval(0.2f);
  seq.AppendCallback([self] {
    if (!self) return;
    self->ShowEffectBG();
    self->ShowClaim();
  });
}

void ShipProgress::Hide() {
  // Stops the pending steps first, so that no completion brings the backdrop or the claim button
  // back after hiding.
  tw::Kill(this);
  HideEffectBG();
  gameObject()->SetActive(false);
}

}  // namespace Tarsk
