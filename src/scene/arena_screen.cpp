/*
 * Builds the arena's UI objects in code and hands them to the components that use them. Small
 * helpers make the repeated pieces (flags, reward badges, opponent cells, the stage marker),
 * larger ones assemble the popup and the home strip from these, and Build joins the results under
 * the UI group's transform. Texts and flags that depend on the opponent start empty, and the
 * assembled roots are left inactive, so nothing appears until other code fills and activates it.
 */
#include "scene/arena_screen.hpp"

#include <string>

#include "arena/arena_group.hpp"
#include "arena/arena_home.hpp"
#include "arena/arena_popup.hpp"
#include "arena/arena_progress_bar.hpp"
#include "arena/arena_stage.hpp"
#include "arena/reward_ui.hpp"
#include "arena/select_gang_cell.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/rect_transform.hpp"
#include "scene/screen_elements.hpp"

namespace skarrow::scene {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using namespace screen_elements;

namespace {

const Color kArena{0.62f, 0.2f, 0.75f, 1.0f};
const Color kFightRed{0.9f, 0.3f, 0.18f, 1.0f};
const Color kDim{0.55f, 0.6f, 0.7f, 1.0f};

// A flag picture of an opponent's country (the sprite is set per opponent).
engine::Image* FlagPicture(engine::Scene& scene, const std::string& name, Transform* parent,
                           engine::Vector2 anchor, engine::Vector2 offset, engine::Vector2 size) {
  GameObject* go = Element(scene, name, parent, anchor, offset, size);
  return Picture(go, "", kWhite, false);
}

// Makes a dark pill with an icon and an empty amount label. The vertical offset is fixed, so
// badges of one cell share a row and differ only in x. The RewardUI gets the whole badge object as
// its reward, not just the icon.
Tarsk::RewardUI* Badge(engine::Scene& scene, const std::string& name, Transform* parent, float x,
                       const std::string& icon) {
  GameObject* go = Element(scene, name, parent, {0.5f, 0.5f}, {x, -45.0f}, {230.0f, 70.0f});
  auto* badge = go->AddComponent<Tarsk::RewardUI>();
  Picture(go, "pill", Color(0.0f, 0.0f, 0.0f, 0.35f), false);
  GameObject* pic = Element(scene, "Icon", go->transform(), {0.0f, 0.5f}, {38.0f, 0.0f}, {56.0f, 56.0f});
  Picture(pic, icon, kWhite, false);
  badge->reward = go;
  badge->txtAmount = Label(scene, "TxtAmount", go->transform(), {0.5f, 0.5f}, {25.0f, 0.0f}, {170.0f, 70.0f},
                           "", 44.0f, kGold);
  return badge;
}

// The id sets both the object's name and its row: ids 0, 1 and 2 give y 220, -30 and -280. Steps
// of 250 with cells 230 high leave 20 units between neighbours.
Tarsk::SelectGangCell* OpponentCell(engine::Scene& scene, Transform* panel, int id) {
  GameObject* go = Element(scene, "SelectGangCell" + std::to_string(id), panel, {0.5f, 0.5f},
                           {0.0f, 220.0f - 250.0f * static_cast<float>(id)}, {900.0f, 230.0f});
  auto* cell = go->AddComponent<Tarsk::SelectGangCell>();
  cell->id = id;
  Picture(go, "card", Color(0.1f, 0.2f, 0.38f, 0.95f), false);
  cell->m_Flag = FlagPicture(scene, "Flag", go->transform(), {0.0f, 0.5f}, {105.0f, 20.0f}, {150.0f, 100.0f});
  cell->m_TxtName =
      Label(scene, "TxtName", go->transform(), {0.5f, 0.5f}, {-45.0f, 45.0f}, {390.0f, 70.0f}, "", 52.0f);
  cell->m_TxtName->alignment = engine::TextAlignment::Left;
  Label(scene, "LabelLevel", go->transform(), {0.0f, 0.5f}, {75.0f, -65.0f}, {90.0f, 50.0f}, "LV", 38.0f,
        kDim);
  cell->m_TxtLevel =
      Label(scene, "TxtLevel", go->transform(), {0.0f, 0.5f}, {145.0f, -65.0f}, {90.0f, 50.0f}, "", 44.0f);
  cell->m_Coin = Badge(scene, "Coin", go->transform(), -110.0f, "coin");
  cell->m_Card1 = Badge(scene, "Card1", go->transform(), 30.0f, "cards");
  cell->m_Card2 = Badge(scene, "Card2", go->transform(), 170.0f, "cards");
  cell->btnBattle = PillButton(scene, "BtnBattle", go->transform(), {1.0f, 0.5f}, {-130.0f, 0.0f},
                               {220.0f, 130.0f}, "FIGHT", 56.0f, kFightRed);
  // Shares the FIGHT button's anchor and offset, so showing it while the button is still active
  // would put one on top of the other. It therefore starts hidden.
  engine::Text* won = Label(scene, "Won", go->transform(), {1.0f, 0.5f}, {-130.0f, 0.0f}, {230.0f, 130.0f},
                            "\u2713 BEATEN", 46.0f, Color(0.45f, 0.95f, 0.5f, 1.0f));
  cell->m_Won = won->gameObject();
  cell->m_Won->SetActive(false);
  return cell;
}

// Builds one round marker from layers on the same centre: a grey disc, a gold disc, a ring and a
// number. The ring is 110 wide against the 80 of the discs, so it shows around them. All layers
// are left active here; no state is chosen yet.
Tarsk::ArenaStage* StageTemplate(engine::Scene& scene, Transform* bar, float x) {
  GameObject* go = Element(scene, "ArenaStage", bar, {0.5f, 0.5f}, {x, 0.0f}, {80.0f, 80.0f});
  auto* stage = go->AddComponent<Tarsk::ArenaStage>();
  GameObject* off = Stretch(scene, "Deactive", go->transform());
  Picture(off, "circle", Color(0.3f, 0.34f, 0.42f, 1.0f), false);
  GameObject* on = Stretch(scene, "Active", go->transform());
  Picture(on, "circle", kGold, false);
  GameObject* current =
      Element(scene, "Current", go->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {110.0f, 110.0f});
  Picture(current, "ring", Color(1.0f, 1.0f, 1.0f, 1.0f), false);
  stage->m_Deactive = off;
  stage->m_Active = on;
  stage->m_Current = current;
  stage->m_TxtNum = Label(scene, "TxtNum", go->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {80.0f, 80.0f}, "1",
                          44.0f, Color(0.15f, 0.1f, 0.05f, 1.0f));
  return stage;
}

// Assembles the whole popup and fills in the ArenaPopup's references before switching the object
// off, so whoever activates it finds them set.
Tarsk::ArenaPopup* BuildPopup(engine::Scene& scene, Transform* root) {
  GameObject* go = Stretch(scene, "ArenaPopup", root);
  auto* popup = go->AddComponent<Tarsk::ArenaPopup>();
  // The backdrop takes every touch that misses the panel, so nothing behind it is pressed.
  Picture(go, "blur", Color(0.02f, 0.04f, 0.1f, 0.7f));
  GameObject* panel = Element(scene, "Panel", go->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {980.0f, 1380.0f});
  Picture(panel, "card", kPanel);
  Transform* p = panel->transform();
  Label(scene, "Title", p, {0.5f, 1.0f}, {0.0f, -90.0f}, {700.0f, 110.0f}, "ARENA", 96.0f, kGold);
  popup->btnClose = PillButton(scene, "BtnClose", p, {1.0f, 1.0f}, {-80.0f, -80.0f}, {110.0f, 110.0f},
                               "\u2715", 60.0f, Color(0.0f, 0.0f, 0.0f, 0.4f));

  // The wins toward the gift.
  GameObject* barGo = Element(scene, "ArenaProgressBar", p, {0.5f, 1.0f}, {-70.0f, -250.0f}, {640.0f, 24.0f});
  auto* bar = barGo->AddComponent<Tarsk::ArenaProgressBar>();
  Picture(barGo, "bar", Color(0.0f, 0.0f, 0.0f, 0.45f), false);
  GameObject* fill = Stretch(scene, "Progress", barGo->transform());
  engine::Image* fillImage = Picture(fill, "bar", kGold, false);
  // Progress shows through fillAmount, from 0 for empty, while the picture stays stretched over
  // the whole bar.
  fillImage->fill = engine::ImageFill::Horizontal;
  fillImage->fillAmount = 0.0f;
  bar->m_Progress = fillImage;
  // The bar is 640 wide, so -320 from its centre puts the template on its left end.
  bar->m_StageTemplate = StageTemplate(scene, barGo->transform(), -320.0f);

  // The gift at the end of the bar: closed (it shakes once the wins are complete) or open.
  GameObject* giftGo = Element(scene, "BtnGift", p, {0.5f, 1.0f}, {370.0f, -250.0f}, {150.0f, 150.0f});
  // Fully transparent: it gives the button a target graphic without being seen, while the closed
  // and open gift pictures are drawn as its children.
  engine::Image* hit = Picture(giftGo, "", Color(0.0f, 0.0f, 0.0f, 0.0f));
  popup->btnGift = giftGo->AddComponent<engine::Button>();
  popup->btnGift->targetGraphic = hit;
  GameObject* closed = Stretch(scene, "GiftClose", giftGo->transform());
  Picture(closed, "gift", kWhite, false);
  GameObject* open = Stretch(scene, "GiftOpen", giftGo->transform());
  Picture(open, "gift_open", kWhite, false);
  open->SetActive(false);
  popup->giftClose = closed;
  popup->giftOpen = open;
  popup->progressBar = bar;

  GameObject* cells = Element(scene, "Cells", p, {0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 800.0f});
  // Cells are added in id order, so a cell's index in listCell equals its id. A fourth row would
  // be placed at -530, below the holder's lower edge at -400.
  for (int id = 0; id < 3; ++id) popup->listCell.emplace_back(OpponentCell(scene, cells->transform(), id));

  popup->txtCountdown =
      Label(scene, "TxtCountdown", p, {0.5f, 0.0f}, {0.0f, 250.0f}, {900.0f, 70.0f}, "", 48.0f);
  // The tag parses into an icon run named ads followed by the text, so this label needs rich text
  // left on.
  popup->btnRefresh = PillButton(scene, "BtnRefresh", p, {0.5f, 0.0f}, {0.0f, 120.0f}, {620.0f, 150.0f},
                                 "<sprite name=ads> NEW RIVALS", 60.0f, Color(0.2f, 0.72f, 0.3f, 1.0f));
  go->SetActive(false);
  return popup;
}

// Lays out the two sides as mirror images: anchors 0 and 1 with offsets 230 and -230 place them at
// 230 and 810 across the 1040-wide strip, with VS at 520.
Tarsk::ArenaHome* BuildHome(engine::Scene& scene, Transform* root) {
  GameObject* go = Element(scene, "ArenaHome", root, {0.5f, 1.0f}, {0.0f, -400.0f}, {1040.0f, 150.0f});
  auto* home = go->AddComponent<Tarsk::ArenaHome>();
  Transform* t = go->transform();
  // The player's side, on the left: the name can be edited.
  GameObject* mine = Element(scene, "Player", t, {0.0f, 0.5f}, {230.0f, 0.0f}, {440.0f, 130.0f});
  Picture(mine, "pill", Color(0.12f, 0.35f, 0.75f, 0.9f));
  auto* input = mine->AddComponent<engine::InputField>();
  input->textComponent = Label(scene, "TxtPlayerName", mine->transform(), {0.5f, 0.5f}, {0.0f, 0.0f},
                               {420.0f, 130.0f}, "", 50.0f);
  input->textComponent->richText = false;  // typed text is shown as typed, tags and all
  home->inputName = input;
  Label(scene, "Versus", t, {0.5f, 0.5f}, {0.0f, 0.0f}, {140.0f, 130.0f}, "VS", 70.0f, kGold);
  // The opponent's side, on the right: its name over its level, a flag on each side of the level.
  GameObject* theirs = Element(scene, "Opponent", t, {1.0f, 0.5f}, {-230.0f, 0.0f}, {440.0f, 130.0f});
  Picture(theirs, "pill", Color(0.7f, 0.18f, 0.16f, 0.9f), false);
  Transform* side = theirs->transform();
  home->txtName = Label(scene, "TxtName", side, {0.5f, 0.5f}, {0.0f, 25.0f}, {420.0f, 60.0f}, "", 40.0f);
  // The flags stand at -95 and 95, mirrored about the level label at 0 and on its line at y -30.
  home->countryIcon1 =
      FlagPicture(scene, "CountryIcon1", side, {0.5f, 0.5f}, {-95.0f, -30.0f}, {66.0f, 44.0f});
  home->countryIcon2 =
      FlagPicture(scene, "CountryIcon2", side, {0.5f, 0.5f}, {95.0f, -30.0f}, {66.0f, 44.0f});
  home->txtLevel =
      Label(scene, "TxtLevel", side, {0.5f, 0.5f}, {0.0f, -30.0f}, {110.0f, 50.0f}, "", 38.0f, kGold);
  go->SetActive(false);
  return home;
}

}  // namespace

// Creates a full new set of objects on each call and points ui.arenaGroup at the newest group, so
// one call per UIGroup is enough.
void ArenaScreen::Build(engine::Scene& scene, Tarsk::UIGroup& ui) {
  Transform* root = ui.transform();
  // The entry and back buttons: the group's own object, shown on the start screen.
  GameObject* go = Stretch(scene, "ArenaGroup", root);
  auto* group = go->AddComponent<Tarsk::ArenaGroup>();
  group->btnArena = PillButton(scene, "BtnArena", go->transform(), {0.0f, 0.6f}, {130.0f, 0.0f},
                               {220.0f, 220.0f}, "ARENA", 50.0f, kArena);
  // A child of the entry button, so it moves and hides with it.
  GameObject* crown =
      Element(scene, "Icon", group->btnArena->transform(), {0.5f, 1.0f}, {0.0f, -10.0f}, {110.0f, 80.0f});
  Picture(crown, "crown", kGold, false);
  group->btnArenaBack = PillButton(scene, "BtnArenaBack", go->transform(), {0.0f, 1.0f}, {150.0f, -110.0f},
                                   {250.0f, 120.0f}, "\u2190 BACK", 54.0f, kArena);
  // Switched off separately from the group, so activating the group brings up the entry button
  // alone.
  group->btnArenaBack->gameObject()->SetActive(false);
  go->SetActive(false);
  // The home strip and the popup hang from the root beside the group, not under it, so hiding the
  // group does not hide them.
  group->home = BuildHome(scene, root);
  group->popup = BuildPopup(scene, root);
  // Set last, once the group's buttons, home and popup are all in place.
  ui.arenaGroup = group;
}

}  // namespace skarrow::scene
