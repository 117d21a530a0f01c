/*
 * Builds the ship progress panel and five card popups in code, as trees of game objects whose
 * parts are stored in the fields of the popup and card components. Shared builders for ship
 * pictures, stat lines and ship cards feed the larger ones, which add positions, captions and
 * buttons. The root of the panel and of each popup is left inactive, as are many inner parts, so
 * showing them is up to the components. The battle group has to be in the scene before the
 * progress panel is built, because the panel links its ships to the battle's by index.
 */
#include "scene/collection_screen.hpp"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "battle/game_play_group.hpp"
#include "collection/card_choose.hpp"
#include "collection/popup_buy_card.hpp"
#include "collection/popup_buy_ship_choose_one.hpp"
#include "collection/popup_choose_hidden_card.hpp"
#include "collection/popup_ship_collection.hpp"
#include "collection/popup_upgrade_hybrid_collection.hpp"
#include "collection/ship_collectible_card.hpp"
#include "collection/ship_collectible_icon.hpp"
#include "collection/ship_progress.hpp"
#include "collection/ship_progress_stat.hpp"
#include "collection/single_ship.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/rect_transform.hpp"
#include "scene/models/ship_catalogue.hpp"
#include "scene/screen_elements.hpp"
#include "ui/popup/base_popup.hpp"

namespace skarrow::scene {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using namespace screen_elements;

namespace {

// Dark, slightly transparent fill shared by the stat lines, the count bars and the collection's
// info panel, so a change here shows in all of them.
const Color kInk(0.03f, 0.05f, 0.1f, 0.85f);

// Enough pictures for every catalogue: the icon shows the nearest one for a larger id.
constexpr int kShipPictures = 20;

// The ship pictures of the catalogue, smaller ships first; each id its own colour.
void ShipPictures(engine::Scene& scene, Transform* parent, Tarsk::ShipCollectibleIcon*& icon) {
  // The icon component sits on the holder and the pictures are its direct children, in id order.
  // The component is returned through the reference parameter, so callers pass a local pointer and
  // copy it into their own field.
  GameObject* holder = Stretch(scene, "ShipCollectibleIcon", parent);
  icon = holder->AddComponent<Tarsk::ShipCollectibleIcon>();
  for (int id = 1; id <= kShipPictures; ++id) {
    GameObject* p = Stretch(scene, "Ship" + std::to_string(id), holder->transform());
    // Ids 1 to 6 are sloops, 7 to 12 brigs and 13 to 20 galleons.
    const std::string shape = id <= 6 ? "ship_sloop" : (id <= 12 ? "ship_brig" : "ship_galleon");
    // Stepping by 37 modulo 100 keeps neighbouring ids far apart: id 1 gives 0.37, id 2 gives 0.74
    // and id 3 gives 0.11. As 37 and 100 share no factor, no value repeats within the twenty ids.
    const float hue = static_cast<float>((id * 37) % 100) / 100.0f;
    // Red rises with the hue value while green falls, and blue follows its own step of 53. Id 1
    // comes out at about 0.54, 0.52 and 0.52. The base terms keep every channel at 0.25 or above,
    // so no ship turns black.
    const Color tint(0.35f + 0.5f * hue, 0.3f + 0.35f * (1.0f - hue),
                     0.25f + 0.5f * ((id * 53) % 100) / 100.0f, 1.0f);
    Picture(p, shape, tint, false);
    // The first ship starts visible, so the holder is not blank before an id has been chosen.
    p->SetActive(id == 1);
  }
}

// One stat line: its name, the value and the increase beside it, a background and a highlight.
Tarsk::ShipProgressStat* StatLine(engine::Scene& scene, Transform* parent, const std::string& name,
                                  const std::string& title, Vector2 anchor, Vector2 offset, Vector2 size,
                                  float font) {
  // The boxes inside the line are fractions of its width, so one layout serves both the narrow
  // cards and the wide progress panel. On a 700-wide line the title box runs from 7 to 301 and the
  // value box from 308 to 560.
  GameObject* go = Element(scene, name, parent, anchor, offset, size);
  auto* stat = go->AddComponent<Tarsk::ShipProgressStat>();
  stat->imgBG = Picture(go, "card", kInk, false);
  GameObject* glow = Stretch(scene, "ImgBGEffect", go->transform());
  stat->imgBGEffect = Picture(glow, "frame", kGold, false);
  // The highlight starts off, but its image is already stored in the component, which can switch
  // it on later.
  glow->SetActive(false);
  Label(scene, "Title", go->transform(), {0.0f, 0.5f}, {size.x * 0.22f, 0.0f}, {size.x * 0.42f, size.y},
        title, font * 0.8f, Color(0.8f, 0.85f, 0.95f, 1.0f));
  stat->textStat = Label(scene, "TextStat", go->transform(), {0.5f, 0.5f}, {size.x * 0.12f, 0.0f},
                         {size.x * 0.36f, size.y}, "0", font);
  // Anchored to the right edge, hence the negative offset. The text starts empty, so a line
  // without an increase shows just its value.
  stat->textUpgrade = Label(scene, "TextUpgrade", go->transform(), {1.0f, 0.5f}, {-size.x * 0.13f, 0.0f},
                            {size.x * 0.26f, size.y}, "", font * 0.8f, Color(0.4f, 1.0f, 0.45f, 1.0f));
  return stat;
}

// A ship card of `size`; with `stats` it carries the attack, hit-point and side-cannon lines.
Tarsk::ShipCollectibleCard* ShipCard(engine::Scene& scene, Transform* parent, const std::string& name,
                                     Vector2 anchor, Vector2 offset, Vector2 size, bool stats) {
  GameObject* go = Element(scene, name, parent, anchor, offset, size);
  auto* card = go->AddComponent<Tarsk::ShipCollectibleCard>();
  // Tells the component whether the stat lines exist. With false, statAttack, statHp and
  // statSideCannon are not set here, so code that uses them has to look at this flag first.
  card->haveStatInfoPanel = stats;
  // Margins and fonts scale with the width alone, while the picture height follows size.y. A
  // 440-wide card gives 1.1, so the 44-unit name font becomes 48.4; a 330-wide card gives 0.825
  // and a font of 36.3.
  const float u = size.x / 400.0f;  // the layout is drawn for a 400-wide card

  // Behind the card: the glow and the star burst of a rarer card.
  GameObject* starBG =
      Element(scene, "EffectStarBG", go->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, size * 1.45f);
  card->effectStarBG = Picture(starBG, "star", Color(1.0f, 0.9f, 0.4f, 0.35f), false);
  GameObject* glow =
      Element(scene, "EffectGlow", go->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, size + Vector2(40.0f * u));
  card->effectGlow = Picture(glow, "card", Color(1.0f, 0.85f, 0.3f, 0.55f), false);
  starBG->SetActive(false);
  glow->SetActive(false);

  // The touch area of the whole card.
  engine::Image* hit = Picture(go, "touch", Color(0.0f, 0.0f, 0.0f, 0.0f));
  card->button = go->AddComponent<engine::Button>();
  // The image is fully transparent and sits on the card's root instead of on a face, so the button
  // keeps its area whichever face is showing.
  card->button->targetGraphic = hit;

  // Everything that belongs to the front hangs under this object, so one switch hides the picture,
  // name, level and stats together. The glow, star burst and selection frame hang on the root and
  // do not depend on the face.
  GameObject* up = Stretch(scene, "FaceUp", go->transform());
  card->faceUp = up;
  Transform* f = up->transform();
  card->infoBG = Picture(up, "card_common_bg", Color(0.78f, 0.78f, 0.8f, 1.0f), false);
  // The picture gives up height to make room for the stat lines: a 700-high card gets a 252-high
  // picture with stats and 350 without.
  const float pictureH = stats ? size.y * 0.36f : size.y * 0.5f;
  // The element is placed by its centre, so half the picture height plus 18 units leaves an
  // 18-unit margin above it. At 440 by 700 with stats the centre is 145.8 below the top edge,
  // which is 126 plus 19.8.
  GameObject* mid = Element(scene, "InfoMid", f, {0.5f, 1.0f}, {0.0f, -(pictureH * 0.5f + 18.0f * u)},
                            {size.x - 30.0f * u, pictureH});
  card->infoMid = Picture(mid, "card_common_mid", Color(0.4f, 0.4f, 0.45f, 1.0f), false);
  Tarsk::ShipCollectibleIcon* icon = nullptr;
  GameObject* pictureBox = Element(scene, "Picture", mid->transform(), {0.5f, 0.5f}, {0.0f, 0.0f},
                                   {size.x * 0.8f, pictureH * 0.9f});
  ShipPictures(scene, pictureBox->transform(), icon);
  card->shipCollectibleIcon = icon;

  // Top margin, picture height and 36 more units down to the centre of the name. For the 440 by
  // 700 card with stats this gives -311.4, while the picture ends at -271.8.
  const float nameY = -(pictureH + 18.0f * u + 36.0f * u);
  card->infoShipName = Label(scene, "InfoShipName", f, {0.5f, 1.0f}, {0.0f, nameY},
                             {size.x - 20.0f * u, 60.0f * u}, "SHIP", 44.0f * u);
  // The level inside a star badge at the top left.
  GameObject* badge =
      Element(scene, "Badge", f, {0.0f, 1.0f}, {48.0f * u, -48.0f * u}, {96.0f * u, 96.0f * u});
  Picture(badge, "star", kGold, false);
  card->infoStarText = Label(scene, "InfoStarText", badge->transform(), {0.5f, 0.5f}, {0.0f, -4.0f * u},
                             {96.0f * u, 96.0f * u}, "1", 40.0f * u, Color(0.2f, 0.12f, 0.02f, 1.0f));

  // The progress toward the next level.
  const float barY = stats ? nameY - 62.0f * u : 40.0f * u;
  // The anchor and barY have to change together. With stats the bar hangs 62 units below the name,
  // measured from the top edge; without them it sits 40 units above the bottom edge. Mixing the
  // two would put the bar outside the card.
  const Vector2 barAnchor = stats ? Vector2(0.5f, 1.0f) : Vector2(0.5f, 0.0f);
  GameObject* countBG =
      Element(scene, "InfoCountBG", f, barAnchor, {0.0f, barY}, {size.x - 60.0f * u, 48.0f * u});
  card->infoCountBG = Picture(countBG, "card_common_count_bg", kInk, false);
  GameObject* fill = Stretch(scene, "InfoCountFill", countBG->transform());
  card->infoCountFill = Picture(fill, "bar", kButtonGreen, false);
  // Horizontal fill shows a part of the bar without resizing its rectangle, so it stays stretched
  // over the background at any progress.
  card->infoCountFill->fill = engine::ImageFill::Horizontal;
  card->infoCountText = Label(scene, "InfoCountText", countBG->transform(), {0.5f, 0.5f}, {0.0f, 0.0f},
                              {size.x - 60.0f * u, 48.0f * u}, "0 / 1", 34.0f * u);

  if (stats) {
    // The lines are 58 high and 65 apart, which leaves a gap of 7 units. They are measured from
    // the bottom edge and the bar from the top, so a lower card closes the space between them: at
    // 440 by 700 the bar ends 294 above the bottom and the top line reaches 218.9.
    const Vector2 line(size.x - 50.0f * u, 58.0f * u);
    card->statAttack =
        StatLine(scene, f, "StatAttack", "ATK", {0.5f, 0.0f}, {0.0f, 170.0f * u}, line, 40.0f * u);
    card->statHp = StatLine(scene, f, "StatHp", "HP", {0.5f, 0.0f}, {0.0f, 105.0f * u}, line, 40.0f * u);
    card->statSideCannon =
        StatLine(scene, f, "StatSideCannon", "GUNS", {0.5f, 0.0f}, {0.0f, 40.0f * u}, line, 40.0f * u);
  }

  GameObject* fresh =
      Element(scene, "EffectNewCard", f, {1.0f, 1.0f}, {-70.0f * u, -36.0f * u}, {130.0f * u, 56.0f * u});
  Picture(fresh, "pill", Color(0.9f, 0.2f, 0.25f, 1.0f), false);
  Label(scene, "Label", fresh->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {130.0f * u, 56.0f * u}, "NEW",
        36.0f * u);
  // The NEW tag belongs to the front face, so turning the card over hides it as well.
  card->effectNewCard = fresh;
  fresh->SetActive(false);

  // The back covers the whole card and starts off, so a new card lies face up. To show the back,
  // switch it on and FaceUp off.
  GameObject* down = Stretch(scene, "FaceDown", go->transform());
  card->faceDown = down;
  card->cardBack = Picture(down, "card_common_back", Color(0.62f, 0.62f, 0.66f, 1.0f), false);
  GameObject* mark =
      Element(scene, "Mark", down->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {size.x * 0.5f, size.x * 0.5f});
  Picture(mark, "ring", Color(1.0f, 1.0f, 1.0f, 0.5f), false);
  Label(scene, "Question", down->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {size.x, size.x * 0.5f}, "?",
        150.0f * u, Color(1.0f, 1.0f, 1.0f, 0.7f));
  down->SetActive(false);

  GameObject* select =
      Element(scene, "EffectSelect", go->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, size + Vector2(16.0f * u));
  Picture(select, "frame", kGold, false);
  // The frame is 16 scaled units larger than the card, 8 on each side, and hangs on the root so
  // that it can mark the card on either face.
  card->effectSelect = select;
  select->SetActive(false);
  return card;
}

// An upgrade card: the stat's icon, its name and the value with the gain.
Tarsk::CardChoose* UpgradeChoice(engine::Scene& scene, Transform* parent, const std::string& name,
                                 Vector2 offset) {
  // A fixed size with absolute positions inside: unlike the ship card, this layout does not scale,
  // so a new size means moving every part.
  const Vector2 size(360.0f, 480.0f);
  GameObject* go = Element(scene, name, parent, {0.5f, 0.5f}, offset, size);
  auto* card = go->AddComponent<Tarsk::CardChoose>();
  GameObject* up = Stretch(scene, "FaceUp", go->transform());
  Picture(up, "card", Color(0.18f, 0.32f, 0.62f, 1.0f), false);
  card->faceUp = up;
  GameObject* shadow =
      Element(scene, "IconShadow", up->transform(), {0.5f, 0.5f}, {6.0f, 74.0f}, {170.0f, 170.0f});
  // The shadow is created before the icon and lies 6 units to the right of it and 6 below, at (6,
  // 74) against (0, 80). Both images are stored, because a change of stat has to change the two
  // together.
  card->iconShadowUpgradeType = Picture(shadow, "icon_attack_shadow", Color(0.0f, 0.0f, 0.0f, 0.35f), false);
  GameObject* icon = Element(scene, "Icon", up->transform(), {0.5f, 0.5f}, {0.0f, 80.0f}, {170.0f, 170.0f});
  card->iconUpgradeType = Picture(icon, "icon_attack", Color(1.0f, 0.78f, 0.3f, 1.0f), false);
  card->textUpgradeType = Label(scene, "TextUpgradeType", up->transform(), {0.5f, 0.5f}, {0.0f, -60.0f},
                                {320.0f, 90.0f}, "ATK", 80.0f, kGold);
  card->textUpgradeValue = Label(scene, "TextUpgradeValue", up->transform(), {0.5f, 0.5f}, {0.0f, -160.0f},
                                 {330.0f, 80.0f}, "", 56.0f);
  GameObject* down = Stretch(scene, "FaceDown", go->transform());
  Picture(down, "card", Color(0.1f, 0.16f, 0.3f, 1.0f), false);
  Label(scene, "Question", down->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, size, "?", 180.0f,
        Color(1.0f, 1.0f, 1.0f, 0.6f));
  card->faceDown = down;
  down->SetActive(false);
  return card;
}

// A full-screen popup with its backdrop and a title; the popup starts hidden.
template <class P>
P* Popup(engine::Scene& scene, Transform* group, const std::string& name, const std::string& title,
         Transform** body) {
  // The component type is the template parameter, so the caller gets a typed pointer and can fill
  // in the popup's own fields.
  GameObject* go = Stretch(scene, name, group);
  auto* popup = go->AddComponent<P>();
  // The name comes from the popup base class so that both sides agree on it; keep the constant
  // instead of writing the name out. The image starts fully transparent.
  GameObject* blur = Stretch(scene, std::string(Tarsk::BasePopup::kBlurName), go->transform());
  Picture(blur, "blur", Color(0.0f, 0.0f, 0.0f, 0.0f));
  GameObject* content = Stretch(scene, "Content", go->transform());
  // An empty title creates no label at all. The hidden-card popup uses this because it has a text
  // of its own.
  if (!title.empty())
    Label(scene, "Title", content->transform(), {0.5f, 1.0f}, {0.0f, -300.0f}, {1000.0f, 140.0f}, title,
          100.0f, kGold);
  *body = content->transform();
  // The root goes inactive before the caller adds its parts through body, so the rest of the popup
  // is assembled while hidden.
  go->SetActive(false);
  return popup;
}

// A marker without a picture: it is never visible, and just its position matters, as a point for a
// card to stand at or move to.
engine::RectTransform* Place(engine::Scene& scene, Transform* parent, const std::string& name, Vector2 at) {
  return Element(scene, name, parent, {0.5f, 0.5f}, at, {10.0f, 10.0f})
      ->GetComponent<engine::RectTransform>();
}

void BuildChooseOne(engine::Scene& scene, Transform* group) {
  Transform* body = nullptr;
  auto* popup =
      Popup<Tarsk::PopupBuyShipChooseOne>(scene, group, "PopupBuyShipChooseOne", "NEW SHIP CARD", &body);
  const Vector2 cardSize(440.0f, 700.0f);
  // Outside the view on the left: on a 1080-wide canvas the edge is at -540, and a 440-wide card
  // centred at -1300 ends at -1080. The old card starts at this same point.
  popup->positionOldCard = Place(scene, body, "PositionOldCard", {-1300.0f, 120.0f});
  popup->positionCardCenter = Place(scene, body, "PositionCardCenter", {0.0f, 120.0f});
  popup->positionCardCenter1 = Place(scene, body, "PositionCardCenter1", {-250.0f, 120.0f});
  popup->positionCardCenter2 = Place(scene, body, "PositionCardCenter2", {250.0f, 120.0f});
  // The two offered cards start exactly on the markers PositionCardCenter1 and
  // PositionCardCenter2. The numbers are repeated by hand, so move both together. At 440 wide and
  // 250 from the middle they leave 60 units between them and stay inside a 1080-wide canvas.
  popup->cardChooseNormal =
      ShipCard(scene, body, "CardChooseNormal", {0.5f, 0.5f}, {-250.0f, 120.0f}, cardSize, true);
  popup->cardChooseWatchAds =
      ShipCard(scene, body, "CardChooseWatchAds", {0.5f, 0.5f}, {250.0f, 120.0f}, cardSize, true);
  popup->cardSelectOld =
      ShipCard(scene, body, "CardSelectOld", {0.5f, 0.5f}, {-1300.0f, 120.0f}, cardSize, true);
  // All three cards start hidden, including the old one, even though it is already out of view.
  for (auto* c : {popup->cardChooseNormal.Get(), popup->cardChooseWatchAds.Get(), popup->cardSelectOld.Get()})
    c->gameObject()->SetActive(false);
  GameObject* choose =
      Element(scene, "GroupChooseShip", body, {0.5f, 0.5f}, {0.0f, -430.0f}, {1000.0f, 360.0f});
  // The claim buttons and the keep-or-switch buttons take up the same area below the cards. Each
  // set has its own group object, so a stage can be shown or hidden with one switch, and both
  // start off.
  popup->groupChooseShip = choose;
  popup->buttonClaimNormal = PillButton(scene, "ButtonClaimNormal", choose->transform(), {0.5f, 0.5f},
                                        {0.0f, 80.0f}, {560.0f, 140.0f}, "CLAIM", 72.0f, kButtonBlue);
  // The caption begins with a rich-text sprite tag, which draws an icon within the line of text.
  popup->buttonClaimWatchAds =
      PillButton(scene, "ButtonClaimWatchAds", choose->transform(), {0.5f, 0.5f}, {0.0f, -90.0f},
                 {560.0f, 140.0f}, "<sprite=\"ads\" index=0> CLAIM RARE", 64.0f, kButtonGreen);
  choose->SetActive(false);
  GameObject* select =
      Element(scene, "GroupSelectNewShip", body, {0.5f, 0.5f}, {0.0f, -400.0f}, {1000.0f, 200.0f});
  popup->groupSelectNewShip = select;
  Label(scene, "Ask", select->transform(), {0.5f, 0.5f}, {0.0f, 110.0f}, {1000.0f, 80.0f},
        "SAIL THE NEW SHIP?", 58.0f);
  popup->buttonSelectOldShip = PillButton(scene, "ButtonSelectOldShip", select->transform(), {0.5f, 0.5f},
                                          {-250.0f, -40.0f}, {420.0f, 140.0f}, "KEEP", 68.0f, kButtonGrey);
  popup->buttonSelectNewShip = PillButton(scene, "ButtonSelectNewShip", select->transform(), {0.5f, 0.5f},
                                          {250.0f, -40.0f}, {420.0f, 140.0f}, "SWITCH", 68.0f, kButtonGreen);
  select->SetActive(false);
}

void BuildBuyCard(engine::Scene& scene, Transform* group) {
  Transform* body = nullptr;
  auto* popup = Popup<Tarsk::PopupBuyCard>(scene, group, "PopupBuyCard", "CHOOSE ONE", &body);
  // The cards stand 210 to either side of the middle and the buttons below use the same x, so each
  // button lines up with its card. Unlike in the ship card popup, the cards themselves stay active
  // and just the button group starts off.
  popup->cardChooseNormal = UpgradeChoice(scene, body, "CardChooseNormal", {-210.0f, 120.0f});
  popup->cardChooseWatchAds = UpgradeChoice(scene, body, "CardChooseWatchAds", {210.0f, 120.0f});
  GameObject* ui = Element(scene, "GroupUI", body, {0.5f, 0.5f}, {0.0f, -260.0f}, {1000.0f, 200.0f});
  popup->groupUI = ui;
  popup->buttonClaimNormal = PillButton(scene, "ButtonClaimNormal", ui->transform(), {0.5f, 0.5f},
                                        {-210.0f, 0.0f}, {340.0f, 140.0f}, "FREE", 68.0f, kButtonBlue);
  popup->buttonClaimWatchAds =
      PillButton(scene, "ButtonClaimWatchAds", ui->transform(), {0.5f, 0.5f}, {210.0f, 0.0f},
                 {340.0f, 140.0f}, "<sprite=\"ads\" index=0> TAKE", 64.0f, kButtonGreen);
  ui->SetActive(false);
}

void BuildHiddenCards(engine::Scene& scene, Transform* group) {
  Transform* body = nullptr;
  auto* popup = Popup<Tarsk::PopupChooseHiddenCard>(scene, group, "PopupChooseHiddenCard", "", &body);
  const Vector2 cardSize(330.0f, 520.0f);
  // Top left, top right, bottom left, bottom right; this is also the order of the cards in the
  // popup's list. Cards of 330 by 520 leave 40 units between the columns and 30 between the rows.
  const Vector2 at[] = {{-185.0f, 400.0f}, {185.0f, 400.0f}, {-185.0f, -150.0f}, {185.0f, -150.0f}};
  for (int i = 0; i < 4; ++i) {
    auto* card = ShipCard(scene, body, "Card" + std::to_string(i), {0.5f, 0.5f}, at[i], cardSize, true);
    card->gameObject()->SetActive(false);
    // The position in this list matches the number in the object's name, Card0 to Card3.
    popup->listShipCollectibleCard.emplace_back(card);
  }
  popup->positionOldCard = Place(scene, body, "PositionOldCard", {-1300.0f, 150.0f});
  popup->positionCardCenter1 = Place(scene, body, "PositionCardCenter1", {-200.0f, 150.0f});
  popup->positionCardCenter2 = Place(scene, body, "PositionCardCenter2", {200.0f, 150.0f});
  popup->shipCollectibleCardOld =
      ShipCard(scene, body, "ShipCollectibleCardOld", {0.5f, 0.5f}, {-1300.0f, 150.0f}, cardSize, true);
  popup->shipCollectibleCardOld->gameObject()->SetActive(false);
  popup->textChooseShip = Label(scene, "TextChooseShip", body, {0.5f, 1.0f}, {0.0f, -260.0f},
                                {1000.0f, 120.0f}, "PICK A CARD", 90.0f, kGold);
  // The claim button and the open-one-more button lie almost on top of each other, at -560 and
  // -540 with a height of 140. Treat them as alternatives: shown together they would overlap.
  popup->buttonClaim = PillButton(scene, "ButtonClaim", body, {0.5f, 0.5f}, {0.0f, -560.0f}, {520.0f, 140.0f},
                                  "CLAIM", 72.0f, kButtonBlue);
  popup->buttonOpen1More =
      PillButton(scene, "ButtonOpen1More", body, {0.5f, 0.5f}, {0.0f, -540.0f}, {620.0f, 140.0f},
                 "<sprite=\"ads\" index=0> OPEN 1 MORE", 62.0f, kButtonGreen);
  popup->buttonNoThanks = PillButton(scene, "ButtonNoThanks", body, {0.5f, 0.5f}, {0.0f, -690.0f},
                                     {460.0f, 110.0f}, "NO, THANKS", 52.0f, kBackdrop);
  // This group reaches into the area of the lower card row, which spans 110 to -410, so it fits a
  // stage where the cards have left the grid.
  GameObject* select =
      Element(scene, "GroupSelectNewShip", body, {0.5f, 0.5f}, {0.0f, -330.0f}, {1000.0f, 200.0f});
  popup->groupSelectNewShip = select;
  Label(scene, "Ask", select->transform(), {0.5f, 0.5f}, {0.0f, 100.0f}, {1000.0f, 80.0f},
        "SAIL THE NEW SHIP?", 58.0f);
  popup->buttonUseOld = PillButton(scene, "ButtonUseOld", select->transform(), {0.5f, 0.5f},
                                   {-220.0f, -40.0f}, {400.0f, 140.0f}, "KEEP", 68.0f, kButtonGrey);
  popup->buttonUseNew = PillButton(scene, "ButtonUseNew", select->transform(), {0.5f, 0.5f}, {220.0f, -40.0f},
                                   {400.0f, 140.0f}, "SWITCH", 68.0f, kButtonGreen);
  // The label and the buttons have different types, so the casts to the common base let one list
  // hold them all. They are direct children of the body with no group object, so each has to be
  // switched off by itself.
  for (engine::Component* c : {static_cast<engine::Component*>(popup->textChooseShip.Get()),
                               static_cast<engine::Component*>(popup->buttonClaim.Get()),
                               static_cast<engine::Component*>(popup->buttonOpen1More.Get()),
                               static_cast<engine::Component*>(popup->buttonNoThanks.Get())})
    c->gameObject()->SetActive(false);
  select->SetActive(false);
}

void BuildCollection(engine::Scene& scene, Transform* group) {
  GameObject* go = Stretch(scene, "PopupShipCollection", group);
  // Built without the Popup helper, because the background layers lie between the blur and the
  // contents and the parts hang directly on the root. The blur child and the hidden start are
  // therefore repeated here and have to stay in step with the helper.
  auto* popup = go->AddComponent<Tarsk::PopupShipCollection>();
  GameObject* blur = Stretch(scene, std::string(Tarsk::BasePopup::kBlurName), go->transform());
  Picture(blur, "blur", Color(0.0f, 0.0f, 0.0f, 0.0f));
  GameObject* tint = Stretch(scene, "ImageBackground", go->transform());
  popup->imageBackground = Picture(tint, "panel", Color(0.78f, 0.78f, 0.8f, 1.0f), false);
  // Created after the tinted background so that it darkens it: at 60 percent opacity the tint
  // still shows through while the text stays readable.
  GameObject* shade = Stretch(scene, "Shade", go->transform());
  Picture(shade, "panel", Color(0.02f, 0.05f, 0.12f, 0.6f), false);
  Transform* r = go->transform();
  Label(scene, "Title", r, {0.5f, 1.0f}, {0.0f, -90.0f}, {900.0f, 110.0f}, "SHIPS", 90.0f, kGold);
  popup->buttonClose = PillButton(scene, "BtnClose", r, {1.0f, 1.0f}, {-85.0f, -90.0f}, {120.0f, 120.0f},
                                  "\u2715", 60.0f, kBackdrop);

  // The selected ship: its picture on the left, name, level and stats on the right.
  GameObject* info = Element(scene, "InfoGroup", r, {0.5f, 1.0f}, {0.0f, -400.0f}, {1000.0f, 420.0f});
  popup->infoGroup = info->GetComponent<engine::RectTransform>();
  Picture(info, "card", kInk, false);
  GameObject* big =
      Element(scene, "BigPicture", info->transform(), {0.0f, 0.5f}, {230.0f, 20.0f}, {400.0f, 300.0f});
  Tarsk::ShipCollectibleIcon* icon = nullptr;
  ShipPictures(scene, big->transform(), icon);
  popup->shipCollectibleIcon = icon;
  GameObject* nameStar =
      Element(scene, "NameAndStarGroup", info->transform(), {0.0f, 1.0f}, {700.0f, -70.0f}, {560.0f, 90.0f});
  // Name and star share one group, so moving it keeps the badge beside the name.
  popup->nameAndStarGroup = nameStar->GetComponent<engine::RectTransform>();
  popup->textShipName = Label(scene, "TextShipName", nameStar->transform(), {0.5f, 0.5f}, {-60.0f, 0.0f},
                              {440.0f, 90.0f}, "", 62.0f);
  GameObject* badge =
      Element(scene, "Star", nameStar->transform(), {1.0f, 0.5f}, {-45.0f, 0.0f}, {90.0f, 90.0f});
  Picture(badge, "star", kGold, false);
  popup->textShipStar = Label(scene, "TextShipStar", badge->transform(), {0.5f, 0.5f}, {0.0f, -3.0f},
                              {90.0f, 90.0f}, "1", 40.0f, Color(0.2f, 0.12f, 0.02f, 1.0f));
  // Adds a row of two labels and returns the value, since the title never changes. The title box
  // runs from 430 to 690 and the value box from 690 to 950, to the right of the big picture, which
  // ends at 430.
  auto stat = [&](const std::string& name, const std::string& title, float y) {
    Label(scene, name + "Title", info->transform(), {0.0f, 1.0f}, {560.0f, y}, {260.0f, 70.0f}, title, 48.0f,
          Color(0.8f, 0.85f, 0.95f, 1.0f));
    return Label(scene, name, info->transform(), {0.0f, 1.0f}, {820.0f, y}, {260.0f, 70.0f}, "0", 52.0f);
  };
  popup->textAttack = stat("TextAttack", "ATTACK", -150.0f);
  popup->textHp = stat("TextHp", "HP", -220.0f);
  popup->textSideCannon = stat("TextSideCannon", "CANNONS", -300.0f);
  popup->buttonSelect = PillButton(scene, "ButtonSelect", info->transform(), {0.0f, 0.0f}, {230.0f, 62.0f},
                                   {320.0f, 90.0f}, "SAIL", 58.0f, kButtonGreen);

  // An empty container for the collection's cards. On a 1920-high canvas it covers 640 to 1880
  // from the top, just below the info panel, which ends at 610.
  GameObject* grid =
      Element(scene, "CardCollectionGroup", r, {0.5f, 1.0f}, {0.0f, -1260.0f}, {1080.0f, 1240.0f});
  popup->cardCollectionGroup = grid->GetComponent<engine::RectTransform>();
  // The size is read from the popup, so the component has to exist by now. The template has no
  // stat lines, stays inactive and hangs on the root, which keeps it out of the grid's own
  // children.
  auto* templ =
      ShipCard(scene, r, "TemplateShipCollectibleCard", {0.5f, 0.5f}, {0.0f, 0.0f}, popup->cellSize, false);
  templ->gameObject()->SetActive(false);
  popup->templateShipCollectibleCard = templ;
  go->SetActive(false);
}

void BuildHybridUpgrade(engine::Scene& scene, Transform* group) {
  Transform* body = nullptr;
  auto* popup = Popup<Tarsk::PopupUpgradeHybridCollection>(scene, group, "PopupUpgradeHybridCollection",
                                                           "UPGRADE", &body);
  popup->positionOldCard = Place(scene, body, "PositionOldCard", {-1300.0f, 100.0f});
  popup->positionCardCenter = Place(scene, body, "PositionCardCenter", {0.0f, 100.0f});
  popup->positionCardCenter1 = Place(scene, body, "PositionCardCenter1", {-250.0f, 100.0f});
  popup->positionCardCenter2 = Place(scene, body, "PositionCardCenter2", {250.0f, 100.0f});
  // The card stands on PositionCardCenter and is left active, so it shows as soon as the popup
  // does; the claim button has to be switched on separately.
  popup->cardChooseNormal =
      ShipCard(scene, body, "CardChooseNormal", {0.5f, 0.5f}, {0.0f, 100.0f}, {440.0f, 700.0f}, true);
  popup->buttonClaimNormal = PillButton(scene, "ButtonClaimNormal", body, {0.5f, 0.5f}, {0.0f, -420.0f},
                                        {520.0f, 140.0f}, "CLAIM", 72.0f, kButtonBlue);
  popup->buttonClaimNormal->gameObject()->SetActive(false);
}

}  // namespace

// Unlike the popups, the panel gets a backdrop that is already 55 percent black, and it is handed
// to the UI group through a field at the end.
void CollectionScreen::BuildShipProgress(engine::Scene& scene, Tarsk::UIGroup& ui) {
  GameObject* go = Stretch(scene, "ShipProgress", ui.transform());
  auto* progress = go->AddComponent<Tarsk::ShipProgress>();
  GameObject* blur = Stretch(scene, "Backdrop", go->transform());
  Picture(blur, "blur", Color(0.0f, 0.0f, 0.0f, 0.55f));
  GameObject* panel =
      Element(scene, "ShipInfo", go->transform(), {0.5f, 0.5f}, {0.0f, 120.0f}, {860.0f, 1000.0f});
  progress->shipInfo = panel->GetComponent<engine::RectTransform>();
  Transform* p = panel->transform();
  // 60 units larger than the panel on each side, so the glow shows as a border around it.
  GameObject* effect = Element(scene, "ImgEffectBG", p, {0.5f, 0.5f}, {0.0f, 0.0f}, {980.0f, 1120.0f});
  progress->imgEffectBG = Picture(effect, "card", Color(1.0f, 0.85f, 0.35f, 0.5f), false);
  effect->SetActive(false);
  progress->infoBG = Picture(panel, "card_rare_bg", Color(0.25f, 0.56f, 1.0f, 1.0f), false);
  GameObject* mid = Element(scene, "InfoMid", p, {0.5f, 1.0f}, {0.0f, -250.0f}, {800.0f, 380.0f});
  progress->infoMid = Picture(mid, "card_rare_mid", Color(0.14f, 0.3f, 0.55f, 1.0f), false);
  GameObject* icon =
      Element(scene, "ImgIcon", mid->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {620.0f, 340.0f});
  // Fully transparent: this image serves as the frame in which the ship pictures below are
  // stretched.
  progress->imgIcon = Picture(icon, "touch", Color(0.0f, 0.0f, 0.0f, 0.0f), false);
  // The panel's ships are the battle's, level for level.
  auto* battle = scene.FindObjectOfType<Tarsk::GamePlayGroup>(true);
  // One colour per ship, reused in turn when there are more than four: the fifth ship gets the
  // first colour again.
  const Color hull[] = {{0.55f, 0.38f, 0.22f, 1.0f},
                        {0.42f, 0.3f, 0.2f, 1.0f},
                        {0.3f, 0.34f, 0.5f, 1.0f},
                        {0.5f, 0.18f, 0.2f, 1.0f}};
  const auto ships = models::SimpleProgressShips();
  for (std::size_t i = 0; i < ships.size(); ++i) {
    GameObject* model = Stretch(scene, ships[i].name, icon->transform());
    Picture(model, ships[i].picture, hull[i % std::size(hull)], false);
    auto* single = model->AddComponent<Tarsk::SingleShip>();
    single->shipName = ships[i].name;
    // The rarity follows the position and stops at 3, so the ships at index 3 and above share the
    // highest one used here. The explicit template argument is needed because i and the literal 3
    // have different types.
    single->rareType = static_cast<Tarsk::ShipRarity>(std::min<std::size_t>(i, 3));
    // Catalogue and battle ships are paired by index, so both lists have to keep the same order.
    // Without a battle group, with a shorter list or with an empty slot the model is not set, and
    // the panel is still built.
    if (battle && i < battle->listSingleShips.size() && battle->listSingleShips[i])
      single->shipModel = battle->listSingleShips[i]->gameObject();
    model->SetActive(i == 0);
    progress->listSingleShips.emplace_back(single);
  }
  progress->textName = Label(scene, "TextName", p, {0.5f, 1.0f}, {0.0f, -490.0f}, {760.0f, 90.0f}, "", 70.0f);
  GameObject* star = Element(scene, "StarLevel", p, {0.0f, 1.0f}, {80.0f, -80.0f}, {130.0f, 130.0f});
  progress->starLevel = Picture(star, "star", kGold, false);
  progress->textLevel = Label(scene, "TextLevel", star->transform(), {0.5f, 0.5f}, {0.0f, -4.0f},
                              {130.0f, 130.0f}, "1", 54.0f, Color(0.2f, 0.12f, 0.02f, 1.0f));
  GameObject* countBG = Element(scene, "InfoCountBG", p, {0.5f, 1.0f}, {0.0f, -580.0f}, {700.0f, 60.0f});
  progress->infoCountBG = Picture(countBG, "card_rare_count_bg", kInk, false);
  GameObject* fill =
      Element(scene, "InfoCountFill", countBG->transform(), {0.0f, 0.5f}, {0.0f, 0.0f}, {700.0f, 60.0f});
  // With the pivot on its left edge the fill starts where the bar starts and grows to the right
  // when its width changes. A centred pivot would put the 700-wide fill from -350 to 350 across
  // the bar's left end.
  fill->GetComponent<engine::RectTransform>()->pivot = {0.0f, 0.5f};
  progress->infoCountFill = Picture(fill, "bar", kButtonGreen, false);
  // Both fields refer to the same image, so a change made through one is seen through the other.
  progress->imgCountFill = progress->infoCountFill;
  progress->textCount = Label(scene, "TextCount", countBG->transform(), {0.5f, 0.5f}, {0.0f, 0.0f},
                              {700.0f, 60.0f}, "0/1", 44.0f);
  // Lines of 74 placed 85 apart leave 11 units between them, and the last one ends 877 below the
  // top of the 1000-high panel.
  const Vector2 line(700.0f, 74.0f);
  progress->statAttack =
      StatLine(scene, p, "StatAttack", "ATTACK", {0.5f, 1.0f}, {0.0f, -670.0f}, line, 48.0f);
  progress->statHealth = StatLine(scene, p, "StatHealth", "HP", {0.5f, 1.0f}, {0.0f, -755.0f}, line, 48.0f);
  progress->statSideCannon =
      StatLine(scene, p, "StatSideCannon", "CANNONS", {0.5f, 1.0f}, {0.0f, -840.0f}, line, 48.0f);
  // The button hangs on the root instead of the panel, so moving or scaling the panel leaves it in
  // place. Its top edge is 70 units below the panel.
  progress->btnClaim = PillButton(scene, "BtnClaim", go->transform(), {0.5f, 0.5f}, {0.0f, -520.0f},
                                  {520.0f, 140.0f}, "CLAIM", 72.0f, kButtonBlue);
  progress->btnClaim->gameObject()->SetActive(false);
  go->SetActive(false);
  ui.shipProgress = progress;
}

// Each call adds one hidden popup to the group, so the order of the calls is the order of the
// children. No builder uses another's result, and none returns its popup.
void CollectionScreen::BuildPopups(engine::Scene& scene, Transform* group) {
  BuildBuyCard(scene, group);
  BuildChooseOne(scene, group);
  BuildHiddenCards(scene, group);
  BuildCollection(scene, group);
  BuildHybridUpgrade(scene, group);
}

}  // namespace skarrow::scene
