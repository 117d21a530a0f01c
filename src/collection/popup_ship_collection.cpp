/*
 * Shows the ship catalogue as a grid of cards and lets the player preview and choose one. The
 * first showing builds a card per catalogue entry, keyed by ship id; each showing then refreshes
 * the cards from the player's data, reorders them as siblings and lays them out in that order. A
 * tap on a card only previews its ship through SelectShipTemp, which keeps the card in
 * m_SelectingShip. The select button commits that card's ship as the current one, hides the popup
 * and raises an event.
 */
#include "collection/popup_ship_collection.hpp"

#include <algorithm>
#include <cctype>
#include <vector>

#include "data/config/game_config.hpp"
#include "data/game.hpp"
#include "data/player_secret.hpp"
#include "framework/base_controller.hpp"
#include "framework/event_controller.hpp"
#include "framework/event_list.hpp"
#include "framework/utils/number_formatter.hpp"
#include "platform/core/game_object.hpp"
#include "platform/tween/tweens.hpp"

namespace Tarsk {

namespace tw = engine::tween;

namespace {
// Works byte by byte, so only single-byte letters change. The unsigned char parameter matters:
// std::toupper is undefined for negative values other than EOF, which a plain char can hold.
std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

// Without a config it falls back to a neutral colour, so callers need no check of their own.
engine::Color RarityColor(ShipRarity rarity) {
  const GameConfig* config = BaseController::Config();
  if (!config) return engine::Color(1.0f);
  const auto& c = config->gameResources.GetSpriteByRarity(rarity).rarityColor;
  return engine::Color(c.r, c.g, c.b, c.a);
}
}  // namespace

void PopupShipCollection::OnCloned(const engine::CloneMap& map) {
  BasePopup::OnCloned(map);
  imageBackground = map.Remap(imageBackground);
  templateShipCollectibleCard = map.Remap(templateShipCollectibleCard);
  cardCollectionGroup = map.Remap(cardCollectionGroup);
  infoGroup = map.Remap(infoGroup);
  nameAndStarGroup = map.Remap(nameAndStarGroup);
  textShipName = map.Remap(textShipName);
  textShipStar = map.Remap(textShipStar);
  textAttack = map.Remap(textAttack);
  textHp = map.Remap(textHp);
  textSideCannon = map.Remap(textSideCannon);
  buttonSelect = map.Remap(buttonSelect);
  shipCollectibleIcon = map.Remap(shipCollectibleIcon);
  // Keys are ship ids and stay as they are; only the cards are remapped. The defaulted copy
  // constructor carries m_IsInit over, so a copy of a popup already built does not build again and
  // depends on these cards.
  for (auto& [id, card] : dictionaryShipCollectibleCard) card = map.Remap(card);
  m_SelectingShip = map.Remap(m_SelectingShip);
}

void PopupShipCollection::Start() {
  engine::Ref<PopupShipCollection> self(this);
  if (engine::Button* b = buttonSelect.Get())
    b->AddListener([self] {
      if (self) self->OnClickSelectShip();
    });
}

// The cards must exist before the refresh, which finds them by id.
void PopupShipCollection::Show() {
  BasePopup::Show();
  InitShipData();
  UpdateShipData();
}

// Builds the cards once. The horizontal gap is derived and replaces the default: five cells of 190
// leave 130 of a 1080 canvas, shared by six gaps (four between the columns and two at the edges),
// about 21.67 each.
void PopupShipCollection::InitShipData() {
  if (m_IsInit) return;
  m_IsInit = true;
  // The columns spread evenly over the screen's width.
  spacing.x =
      (canvasWidth - cellSize.x * static_cast<float>(columnCount)) / static_cast<float>(columnCount + 1);
  ShipCollectibleCard* templ = templateShipCollectibleCard.Get();
  engine::RectTransform* grid = cardCollectionGroup.Get();
  GameConfig* config = BaseController::Config();
  if (!templ || !grid || !config) return;
  engine::Scene* scene = gameObject()->scene();
  if (!scene) return;
  engine::Ref<PopupShipCollection> self(this);
  for (const auto& p : config->shipCollectiblesEntity().listParams) {
    engine::GameObject* copy = scene->Instantiate(*templ->gameObject(), grid->transform());
    auto* card = copy->GetComponent<ShipCollectibleCard>();
    if (!card) continue;
    // The copy is switched on explicitly, so the template itself can stay hidden in the scene.
    copy->SetActive(true);
    copy->set_name("Card" + std::to_string(p.id));
    card->SetShipById(p.id);
    dictionaryShipCollectibleCard[p.id] = engine::Ref<ShipCollectibleCard>(card);
    engine::Ref<ShipCollectibleCard> c(card);
    if (engine::Button* b = card->button.Get()) {
      // Clears whatever came along with the template, so that one tap makes one selection.
      b->RemoveAllListeners();
      b->AddListener([self, c] {
        if (self && c) self->SelectShipTemp(c.Get());
      });
    }
  }
}

// Places the active children in sibling order, so it has to run after each reordering. With the
// default sizes and a 1080 wide grid, the eighth card (i = 7) gets column 2 and row 1, which puts
// its centre at x = 0 and y = -(140 + 304) = -444.
void PopupShipCollection::LayoutGrid() {
  engine::RectTransform* grid = cardCollectionGroup.Get();
  if (!grid) return;
  const auto area = grid->rect();
  int i = 0;
  for (engine::Transform* child : grid->transform()->children()) {
    auto* cell = child->gameObject()->GetComponent<engine::RectTransform>();
    // A hidden child is passed over without advancing i, so it leaves no hole in the grid.
    if (!cell || !child->gameObject()->activeSelf()) continue;
    const int col = i % columnCount;
    const int row = i / columnCount;
    // Anchored to the middle of the grid's top edge, which is why x starts from minus half the
    // width and y grows downwards as a negative number.
    cell->anchorMin = cell->anchorMax = {0.5f, 1.0f};
    cell->pivot = {0.5f, 0.5f};
    const float x = -area.width * 0.5f + spacing.x + cellSize.x * 0.5f +
                    static_cast<float>(col) * (cellSize.x + spacing.x);
    const float y = -(cellSize.y * 0.5f + static_cast<float>(row) * (cellSize.y + spacing.y));
    cell->anchoredPosition = {x, y};
    cell->sizeDelta = cellSize;
    ++i;
  }
}

// Orders the cards in two passes of moving to the front. The first goes through the ids backwards,
// so moving 3, 2, 1 leaves 1, 2, 3; the second lifts the owned ships above the rest.
void PopupShipCollection::UpdateShipData() {
  PlayerSecret* player = BaseController::PlayerData();
  if (!player) return;
  // Each opening goes back to the ship in use, dropping a preview left from last time.
  auto current = dictionaryShipCollectibleCard.find(player->currentShipId);
  if (current != dictionaryShipCollectibleCard.end() && current->second)
    SelectShipTemp(current->second.Get());
  std::vector<std::pair<std::int64_t, ShipCollectibleCard*>> owned;
  // Unowned cards keep catalogue order after the owned ones.
  for (auto it = dictionaryShipCollectibleCard.rbegin(); it != dictionaryShipCollectibleCard.rend(); ++it)
    if (ShipCollectibleCard* card = it->second.Get()) card->transform()->SetAsFirstSibling();
  for (auto& [id, ref] : dictionaryShipCollectibleCard) {
    ShipCollectibleCard* card = ref.Get();
    if (!card) continue;
    ShipCollectibleData& data = player->ShipDataFromId(id);
    card->SetShipInfo(data);
    // A level above 0 is what marks a ship as owned throughout this popup.
    if (data.level > 0) owned.emplace_back(data.CurrentShipAttack(), card);
  }
  // Ascending attack, each moved to the front in turn: the strongest ends first. The sort is
  // stable, so equal ships keep the same order from one opening to the next.
  std::stable_sort(owned.begin(), owned.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  // Moving to the front reverses the sorted order, ties included: if ships 4 and 6 have equal
  // attack, 6 ends up before 4.
  for (auto& [attack, card] : owned) card->transform()->SetAsFirstSibling();
  LayoutGrid();
}

// A preview only: it updates the texts, icon, background and highlight but leaves the player's
// current ship alone.
void PopupShipCollection::SelectShipTemp(ShipCollectibleCard* card) {
  PlayerSecret* player = BaseController::PlayerData();
  const Tarsk::Game* game = BaseController::Game();
  GameConfig* config = BaseController::Config();
  if (!card || !player || !game || !config) return;
  // Read before the field is overwritten, since the old highlight and the colour change below both
  // depend on it.
  ShipCollectibleCard* previous = m_SelectingShip.Get();
  m_SelectingShip = engine::Ref<ShipCollectibleCard>(card);
  const ShipCollectiblesEntity::Param p = config->GetShipCollectParam(card->shipId);
  const ShipCollectibleData& r = player->ShipDataFromId(card->shipId);
  if (ShipCollectibleIcon* icon = shipCollectibleIcon.Get()) icon->SetShipIconById(card->shipId);
  if (engine::Text* t = textShipName.Get()) t->text = Upper(p.name);
  if (engine::Text* t = textShipStar.Get()) t->text = std::to_string(r.level);
  std::int64_t attack = p.GetAtkValueAtLevel(r.level);
  std::int64_t hp = p.GetHpValueAtLevel(r.level);
  // Hybrid upgrades belong to the player and not to a ship, so the same amount is added for any
  // card: a ship attack of 500 with an upgrade of 120 shows 620.
  if (game->isHaveHybridCollection) {
    attack += player->upgradeAttack.IntValue();
    hp += player->upgradeHP.IntValue();
  }
  if (engine::Text* t = textAttack.Get()) t->text = NumberFormatter::FormatMoney(attack);
  if (engine::Text* t = textHp.Get()) t->text = NumberFormatter::FormatMoney(hp);
  if (engine::Text* t = textSideCannon.Get())
    t->text = std::to_string(r.currentSideCannon) + "/" + std::to_string(p.maxSideGun);
  // An unowned ship can be looked at but not chosen; OnClickSelectShip checks the level again.
  if (engine::Button* b = buttonSelect.Get()) b->set_interactable(r.level > 0);
  engine::Image* background = imageBackground.Get();
  const engine::Color to = RarityColor(p.rarity);
  if (previous) {
    // Has to come before the new highlight is switched on at the end. Selecting the same card
    // again, as a reopening may do, turns it off and then on, so it stays lit.
    if (engine::GameObject* e = previous->effectSelect.Get()) e->SetActive(false);
    if (background && previous->shipParam.rarity != p.rarity) {
      // Quick taps would otherwise leave two fades writing the same colour. The new one reads the
      // image's present colour, so it continues from wherever the last one stopped.
      m_ColorTween.Kill();
      engine::Ref<engine::Image> bg(background);
      m_ColorTween =
          tw::To(
              [bg] {
                return bg ? glm::vec4(bg->color.r, bg->color.g, bg->color.b, bg->color.a) : glm::vec4(1.0f);
              },
              [bg](const glm::vec4& c) {
                if (bg) bg->color = engine::Color(c.r, c.g, c.b, c.a);
              },
              glm::vec4(to.r, to.g, to.b, to.a), 0.5f)
              .SetTarget(background)
              .SetLink(engine::Ref<engine::Object>(background->gameObject()));
    }
  } else if (background) {
    // The first selection has no earlier colour to fade from, so it is set directly.
    background->color = to;
  }
  if (engine::GameObject* e = card->effectSelect.Get()) e->SetActive(true);
}

void PopupShipCollection::OnClickSelectShip() {
  PlayerSecret* player = BaseController::PlayerData();
  ShipCollectibleCard* selected = m_SelectingShip.Get();
  if (!player || !selected) return;
  if (player->ShipDataFromId(selected->shipId).level < 1) return;
  // Must be worked out before the assignment, after which the two ids are equal. The event is
  // raised even for an unchanged ship, and this flag tells listeners the difference.
  const bool changed = player->currentShipId != selected->shipId;
  player->currentShipId = selected->shipId;
  Hide();
  EventController::RaiseEvent(EventList::GamePlay::ALLY_SELECT_SHIP, EventParam(nullptr, changed));
}

}  // namespace Tarsk
