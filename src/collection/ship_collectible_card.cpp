/*
 * Fills one ship card's artwork, texts, bar and stat lines from a catalogue row and a progress
 * record, then plays the upgrade effects over them. SetShipById picks the ship and comes before
 * the info setters, because it resets the level text that they write. Both upgrade effects first
 * display the old record through those setters, then animate toward the new values, and finish in
 * EndEffect, which lowers the busy flag and calls the caller's callback. Steps that run later hold
 * a Ref to the card or part and test it, since the object can be gone when a tween completes.
 */
#include "collection/ship_collectible_card.hpp"

#include <algorithm>
#include <cctype>
#include <memory>

#include "collection/card_tweens.hpp"
#include "data/config/game_config.hpp"
#include "data/formula_controller.hpp"
#include "data/player_secret.hpp"
#include "framework/base_controller.hpp"
#include "platform/core/game_object.hpp"
#include "platform/tween/tweens.hpp"

namespace Tarsk {

namespace tw = engine::tween;

namespace {

std::string Upper(std::string s) {
  // The lambda takes unsigned char because std::toupper is undefined for negative values, which a
  // plain char can hold for bytes above 127.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

// An unset reference is skipped, so a card layout without this text can use the same setters.
void SetText(const engine::Ref<engine::Text>& t, const std::string& value) {
  if (engine::Text* text = t.Get()) text->text = value;
}

void Show(const engine::Ref<engine::GameObject>& go, bool on) {
  if (engine::GameObject* g = go.Get()) g->SetActive(on);
}

template <class C>
void ShowComponent(const engine::Ref<C>& c, bool on) {
  if (C* x = c.Get()) x->gameObject()->SetActive(on);
}

// The artwork of a rarity, tinted with its colour so the rarities read apart on screen.
engine::Color Tint(const ShipInfoSprite& art, float k) {
  // The factor k darkens the three colour channels only; alpha stays 1, so k = 0.35 gives a dark
  // shade and not a transparent one.
  return engine::Color(art.rarityColor.r * k, art.rarityColor.g * k, art.rarityColor.b * k, 1.0f);
}

// Points into the config's own resources, so nothing is copied or owned here; the result is null
// while there is no config, and callers must test it.
const ShipInfoSprite* ArtOf(ShipRarity rarity) {
  const GameConfig* config = BaseController::Config();
  return config ? &config->gameResources.GetSpriteByRarity(rarity) : nullptr;
}

}  // namespace

// The defaulted copy constructor copies the references as they are, so each one is passed through
// the clone map here, after the base class has done its own. A new reference field in the card
// needs a line here too.
void ShipCollectibleCard::OnCloned(const engine::CloneMap& map) {
  CardBase::OnCloned(map);
  button = map.Remap(button);
  infoBG = map.Remap(infoBG);
  infoMid = map.Remap(infoMid);
  infoCountBG = map.Remap(infoCountBG);
  infoCountFill = map.Remap(infoCountFill);
  effectGlow = map.Remap(effectGlow);
  effectStarBG = map.Remap(effectStarBG);
  cardBack = map.Remap(cardBack);
  effectSelect = map.Remap(effectSelect);
  effectNewCard = map.Remap(effectNewCard);
  infoShipName = map.Remap(infoShipName);
  infoCountText = map.Remap(infoCountText);
  infoStarText = map.Remap(infoStarText);
  shipCollectibleIcon = map.Remap(shipCollectibleIcon);
  statAttack = map.Remap(statAttack);
  statHp = map.Remap(statHp);
  statSideCannon = map.Remap(statSideCannon);
}

void ShipCollectibleCard::SetShipById(int id) {
  shipId = id;
  // Without a config, shipParam keeps its previous row, and the artwork and name below are then
  // taken from that row.
  if (GameConfig* config = BaseController::Config()) shipParam = config->GetShipCollectParam(id);
  SetSpriteByRarity(shipParam.rarity);
  if (ShipCollectibleIcon* icon = shipCollectibleIcon.Get()) icon->SetShipIconById(id);
  SetText(infoShipName, Upper(shipParam.name));
  // A starting level only; SetShipInfo replaces it with the level of the record.
  SetText(infoStarText, "1");
}

void ShipCollectibleCard::SetShipInfo(const ShipCollectibleData& progressData) {
  // The bar is measured against the requirement of the next level: a record at level 2 asks for
  // the cards needed for level 3.
  SetShipInfo(progressData.level, progressData.progressCount,
              static_cast<int>(FormulaController::CardRequireUpgradeLevel(
                  static_cast<std::int64_t>(progressData.level) + 1)));
}

void ShipCollectibleCard::SetShipInfo(int level, int progressCount, int maxProgressCount) {
  if (engine::Text* star = infoStarText.Get()) {
    // The badge is the parent of the level text when there is one. ShowEffectUpgrade picks its
    // pulse target by the same test, so the Kill below addresses the transform that the pulse
    // scales; the two must stay in step.
    engine::Transform* badge = star->transform()->parent() ? star->transform()->parent() : star->transform();
    tw::Kill(badge);
    star->text = std::to_string(level);
  }
  SetText(infoCountText, std::to_string(progressCount) + " / " + std::to_string(maxProgressCount));
  if (engine::Image* fill = infoCountFill.Get()) {
    // A fill tween still running from an earlier effect would overwrite the amount set next.
    tw::Kill(fill);
    // 3 cards of 4 give 0.75; a requirement of zero gives an empty bar in place of a division by
    // zero.
    fill->fillAmount = maxProgressCount > 0
                           ? static_cast<float>(progressCount) / static_cast<float>(maxProgressCount)
                           : 0.0f;
  }
  // Level 0 means the ship is not owned yet, and its card shows the back.
  SetFaceUp(level > 0);
}

void ShipCollectibleCard::SetShipStatInfo(ShipCollectibleData progressData) {
  if (!haveStatInfoPanel) return;
  if (ShipProgressStat* s = statAttack.Get())
    s->SetInfo(std::to_string(progressData.CurrentShipAttack()), "");
  if (ShipProgressStat* s = statHp.Get()) s->SetInfo(std::to_string(progressData.CurrentShipHp()), "");
  if (ShipProgressStat* s = statSideCannon.Get()) {
    const int maxSideGun = progressData.CurrentShipParam().maxSideGun;
    // A ship that can carry no side cannons shows the bare maximum, such as "0"; otherwise the
    // line reads as fitted over maximum, such as "1/3".
    if (maxSideGun <= 0)
      s->SetInfo(std::to_string(maxSideGun), "");
    else
      s->SetInfo(std::to_string(progressData.currentSideCannon) + "/" + std::to_string(maxSideGun), "");
  }
}

// Takes attack and hit points from the player record's own getters instead of a ship record, and
// leaves the side cannon line as it was.
void ShipCollectibleCard::SetShipStatInfo(PlayerSecret& playerData) {
  if (!haveStatInfoPanel) return;
  if (ShipProgressStat* s = statAttack.Get()) s->SetInfo(std::to_string(playerData.CurrentShipAttack()), "");
  if (ShipProgressStat* s = statHp.Get()) s->SetInfo(std::to_string(playerData.CurrentShipHp()), "");
}

void ShipCollectibleCard::SetShipAndStatInfo(const ShipCollectibleData& progressData) {
  SetShipById(progressData.id);
  SetShipInfo(progressData);
  SetShipStatInfo(progressData);
  HideShipStatUpgradeInfo();
}

void ShipCollectibleCard::InitCardBeforeEffect(PlayerSecret& playerData) {
  SetShipById(playerData.currentShipId);
  // A copy on purpose: ShipDataFromId hands out the player's stored record, and the preview card
  // added below must not end up in it.
  ShipCollectibleData copy = playerData.ShipDataFromId(playerData.currentShipId);
  if (copy.level == 0) copy.AddProgressCard();
  SetShipInfo(copy);
  SetShipStatInfo(playerData);
  HideShipStatUpgradeInfo();
}

// Hides the increase texts that ShowEffectStat switches on, so a reused card does not open with
// the gain of its last effect.
void ShipCollectibleCard::HideShipStatUpgradeInfo() {
  if (!haveStatInfoPanel) return;
  for (const auto* stat : {&statAttack, &statHp, &statSideCannon})
    if (ShipProgressStat* s = stat->Get(); s && s->textUpgrade)
      s->textUpgrade->gameObject()->SetActive(false);
}

void ShipCollectibleCard::SetSpriteByRarity(ShipRarity rarity) {
  const ShipInfoSprite* art = ArtOf(rarity);
  if (!art) return;
  auto paint = [](const engine::Ref<engine::Image>& image, const std::string& sprite,
                  const engine::Color& color) {
    if (engine::Image* i = image.Get()) {
      i->sprite = sprite;
      i->color = color;
    }
  };
  // The factors set the parts of one rarity colour apart: full strength for the background, 0.55
  // for the middle, 0.35 behind the count bar.
  paint(infoBG, art->infoBG, Tint(*art, 1.0f));
  paint(infoCountBG, art->infoCountBG, Tint(*art, 0.35f));
  paint(infoMid, art->infoMid, Tint(*art, 0.55f));
  paint(cardBack, art->cardBack, Tint(*art, 0.8f));
  if (engine::Text* name = infoShipName.Get()) name->material = art->materialTextOutline;
  if (!haveStatInfoPanel) return;
  for (const auto* stat : {&statAttack, &statHp, &statSideCannon})
    if (ShipProgressStat* s = stat->Get()) paint(s->imgBG, art->infoStatBG, Tint(*art, 0.3f));
}

void ShipCollectibleCard::EnableSelectCannonEffect(bool enable) {
  ShipProgressStat* side = statSideCannon.Get();
  if (!side) return;
  if (engine::Image* effect = side->imgBGEffect.Get()) effect->gameObject()->SetActive(enable);
  // The artwork follows shipParam, so SetShipById must have run for the ship on display. Switching
  // off restores the same sprite and 0.3 tint that SetSpriteByRarity gives the stat lines.
  const ShipInfoSprite* art = ArtOf(shipParam.rarity);
  if (engine::Image* bg = side->imgBG.Get(); bg && art) {
    bg->sprite = enable ? art->infoStatSideCannonBG : art->infoStatBG;
    bg->color = enable ? Tint(*art, 0.7f) : Tint(*art, 0.3f);
  }
}

void ShipCollectibleCard::HideAllEffect() {
  ShowComponent(effectGlow, false);
  ShowComponent(effectStarBG, false);
  EnableSelectCannonEffect(false);
  Show(effectSelect, false);
  Show(effectNewCard, false);
}

// Returns a sequence that the caller appends to its own. The texts and scale are set during this
// call, not when the sequence gets its turn, so in a chain of stats the old values are all on
// display from the start. The number changes in one step, when the pulse has ended.
engine::Sequence ShipCollectibleCard::ShowEffectStat(ShipProgressStat* stat, std::int64_t oldValue,
                                                     std::int64_t newValue, float /*delay*/,
                                                     std::function<void()> onCompleteStat,
                                                     std::optional<std::string> endValue) {
  engine::Sequence seq = tw::Sequence();
  // An empty sequence lets callers append the result without testing for a card that lacks this
  // stat; onCompleteStat is not called then.
  if (!stat) return seq;
  if (engine::Text* up = stat->textUpgrade.Get()) {
    up->gameObject()->SetActive(true);
    // Shown but blank until completion, when SetInfo writes the increase.
    up->text.clear();
  }
  if (engine::Text* value = stat->textStat.Get()) value->text = std::to_string(oldValue);
  stat->transform()->set_localScale(engine::Vector3(1.0f));
  // The line swells to 1.5 in 0.25 seconds and snaps back in 0.05.
  seq.Append(card_tweens::ScaleUniform(stat->transform(), 1.5f, 0.25f));
  seq.Append(card_tweens::ScaleUniform(stat->transform(), 1.0f, 0.05f));
  struct Done {
    std::string end;
    std::string increase;
    std::function<void()> then;
  };
  // A rise from 10 to 15 ends as "15" with "+ 5"; endValue replaces only the first text, for lines
  // such as "2/3".
  auto done =
      std::make_shared<Done>(Done{endValue ? *endValue : std::to_string(newValue),
                                  "+ " + std::to_string(newValue - oldValue), std::move(onCompleteStat)});
  engine::Ref<ShipProgressStat> line(stat);
  seq.OnComplete([line, done] {
    if (line) line->SetInfo(done->end, done->increase);
    if (done->then) done->then();
  });
  return seq;
}

void ShipCollectibleCard::EndEffect(const std::function<void()>& onCompleteEffect) {
  // The flag drops before the callback runs, because the callback may ask whether cards are still
  // animating and this one must no longer count.
  m_IsShowEffectUpgrade = false;
  if (onCompleteEffect) onCompleteEffect();
}

void ShipCollectibleCard::ShowEffectUpgrade(ShipCollectibleData oldShipData, ShipCollectibleData newShipData,
                                            bool isHaveSideCannon, std::function<void()> onCompleteEffect) {
  m_IsShowEffectUpgrade = true;
  // A ship gained for the first time has no old stats to rise from, so the new record is shown at
  // once and the callback runs before this method returns.
  if (oldShipData.level == 0) {
    Show(effectNewCard, true);
    SetShipInfo(newShipData);
    SetShipStatInfo(newShipData);
    EndEffect(onCompleteEffect);
    return;
  }
  SetShipInfo(oldShipData);
  SetShipStatInfo(oldShipData);
  engine::Image* fill = infoCountFill.Get();
  // The bar runs to the old count plus this card: 2 held of 4 needed gives 3 / 4 = 0.75. The old
  // level's requirement is used even when the card brings a level-up, as the new level appears
  // only after the fill.
  const float target = static_cast<float>(oldShipData.progressCount + 1) /
                       static_cast<float>(FormulaController::CardRequireUpgradeLevel(
                           static_cast<std::int64_t>(oldShipData.level) + 1));
  struct Effect {
    ShipCollectibleData before;
    ShipCollectibleData after;
    bool sideCannon;
    std::function<void()> done;
  };
  auto effect = std::make_shared<Effect>(
      Effect{oldShipData, newShipData, isHaveSideCannon, std::move(onCompleteEffect)});
  engine::Ref<ShipCollectibleCard> self(this);
  // Runs once the bar has been filled. It switches the card to the new record, and only a higher
  // level goes on to the badge and stat effects.
  auto afterFill = [self, effect] {
    if (!self) return;
    ShipCollectibleCard& card = *self;
    card.SetShipInfo(effect->after);
    if (effect->after.level <= effect->before.level) {
      card.EnableSelectCannonEffect(false);
      card.EndEffect(effect->done);
      return;
    }
    engine::RectTransform* r = card.rect();
    engine::Sequence seq = tw::Sequence();
    // The sequence is tied to the card and its game object, as it acts on parts of both.
    seq.SetTarget(&card).SetLink(engine::Ref<engine::Object>(card.gameObject()));
    if (engine::Text* star = card.infoStarText.Get()) {
      engine::Transform* badge =
          star->transform()->parent() ? star->transform()->parent() : star->transform();
      engine::Ref<engine::Transform> b(badge);
      // The shrink back is started from the completion of the swell and is not part of the
      // sequence, so the shake that follows does not wait for it.
      seq.Append(card_tweens::ScaleUniform(badge, 1.5f, 0.25f).OnComplete([b] {
        if (b) card_tweens::ScaleUniform(b.Get(), 1.0f, 0.05f).SetTarget(b.Get());
      }));
    }
    if (r) seq.Append(card_tweens::ShakePosition(r));
    seq.Append(card.ShowEffectStat(card.statAttack.Get(), effect->before.CurrentShipAttack(),
                                   effect->after.CurrentShipAttack(), 0.0f));
    if (r) seq.Append(card_tweens::ShakePosition(r));
    seq.Append(card.ShowEffectStat(card.statHp.Get(), effect->before.CurrentShipHp(),
                                   effect->after.CurrentShipHp(), 0.0f));
    if (r) seq.Append(card_tweens::ShakePosition(r));
    if (effect->sideCannon) {
      // The new record does not include the extra cannon yet; it is stored only if the offer is
      // taken. With 1 fitted of 3, the line therefore goes from 1 to "2/3".
      const int c = effect->after.currentSideCannon;
      const int maxSideGun = effect->after.CurrentShipParam().maxSideGun;
      engine::Ref<ShipCollectibleCard> again(&card);
      seq.Append(card.ShowEffectStat(
          card.statSideCannon.Get(), c, c + 1, 0.0f,
          [again] {
            if (again) again->EnableSelectCannonEffect(true);
          },
          std::to_string(c + 1) + "/" + std::to_string(maxSideGun)));
      if (r) seq.Append(card_tweens::ShakePosition(r));
    }
    seq.OnComplete([self, effect] {
      if (self) self->EndEffect(effect->done);
    });
  };
  // With no bar to animate, the rest of the effect starts immediately, so the callback is still
  // reached.
  if (!fill) {
    afterFill();
    return;
  }
  engine::Ref<engine::Image> f(fill);
  tw::Kill(fill);
  // The tween starts from the current amount, which SetShipInfo has just set from the old record.
  // Its target is the image, the same object that SetShipInfo passes to Kill.
  tw::To([f] { return f ? f->fillAmount : 0.0f; },
         [f](float v) {
           if (f) f->fillAmount = v;
         },
         target, 1.0f)
      .SetTarget(fill)
      .SetLink(engine::Ref<engine::Object>(gameObject()))
      .OnComplete(std::move(afterFill));
}

void ShipCollectibleCard::ShowEffectUpgrade(ShipCollectibleData oldShipData, UpgradeType upgradeType,
                                            int oldValue, int newValue,
                                            std::function<void()> onCompleteEffect) {
  m_IsShowEffectUpgrade = true;
  SetShipInfo(oldShipData);
  // Writes the stats of the record first; ShowEffectStat then puts oldValue over the chosen one,
  // so the order matters.
  SetShipStatInfo(oldShipData);
  auto done = std::make_shared<std::function<void()>>(std::move(onCompleteEffect));
  engine::Ref<ShipCollectibleCard> self(this);
  engine::Sequence seq = tw::Sequence();
  seq.SetTarget(this).SetLink(engine::Ref<engine::Object>(gameObject()));
  // An upgrade type other than Attack goes to the hit points line.
  seq.Append(ShowEffectStat((upgradeType == UpgradeType::Attack ? statAttack : statHp).Get(), oldValue,
                            newValue, 0.0f));
  if (engine::RectTransform* r = rect()) seq.Append(card_tweens::ShakePosition(r));
  seq.OnComplete([self, done] {
    // The callback is skipped if the card has been destroyed meanwhile.
    if (self) self->EndEffect(*done);
  });
}

}  // namespace Tarsk
