/*
 * Creates the game's interface on one canvas and returns its UIGroup with the references filled
 * in. Local helpers make the repeated pieces: a result header, a complete game-over design and an
 * upgrade card; the start, arena and popup builders then add their own parts to the same group.
 * Creation order is drawing order, so the touch catcher comes first and the dialogs last, and
 * moving a block changes what covers what. Several pieces share one place on the screen and start
 * hidden, because only one of them is meant to show at a time.
 */
#include "scene/battle_screen.hpp"

#include <string>

#include "platform/core/game_object.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_scaler.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/event_trigger.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "scene/arena_screen.hpp"
#include "scene/popup_screen.hpp"
#include "scene/screen_elements.hpp"
#include "scene/slot_machine_screen.hpp"
#include "scene/start_screen.hpp"
#include "ui/game_over_group.hpp"
#include "ui/game_over_header.hpp"
#include "ui/press_echo.hpp"
#include "ui/ui_bottom_button.hpp"
#include "ui/upgrade_button.hpp"

namespace skarrow::scene {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Transform;
using engine::Vector2;

using namespace screen_elements;

namespace {

// The header of one panel: its banner strips and title, and the picture over them (the
// crown of a victory, the skull of a defeat).
Tarsk::GameOverHeader* Header(engine::Scene& scene, Transform* panel, const std::string& title,
                              const Color& color, const std::string& emblem, const Color& emblemColor) {
  // All parts hang on this object, so the header can be moved as a whole, and the strips can still
  // be moved separately through the two references.
  GameObject* go = Element(scene, "Header", panel, {0.5f, 0.5f}, {0.0f, 330.0f}, {900.0f, 360.0f});
  auto* header = go->AddComponent<Tarsk::GameOverHeader>();
  GameObject* strip1 =
      Element(scene, "Rectangle1", go->transform(), {0.5f, 0.5f}, {0.0f, 40.0f}, {900.0f, 150.0f});
  Picture(strip1, "banner", color, false);
  GameObject* strip2 =
      Element(scene, "Rectangle2", go->transform(), {0.5f, 0.5f}, {0.0f, -80.0f}, {760.0f, 110.0f});
  // The lower strip takes 70% of the main colour, always opaque: the victory orange (0.95, 0.62,
  // 0.12) becomes about (0.67, 0.43, 0.08).
  Picture(strip2, "banner", Color(color.r * 0.7f, color.g * 0.7f, color.b * 0.7f, 1.0f), false);
  // The title is a child of the first strip and moves with it. No reference is kept, as its text
  // is fixed here.
  Label(scene, "Title", strip1->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 150.0f}, title, 110.0f);
  header->rectangle1 = strip1->GetComponent<RectTransform>();
  header->rectangle2 = strip2->GetComponent<RectTransform>();
  // This line covers the second strip exactly, with the same offset and size, but is a child of
  // the header. Moving the strip alone leaves the text behind. It starts empty.
  header->textWinLost =
      Label(scene, "TextWinLost", go->transform(), {0.5f, 0.5f}, {0.0f, -80.0f}, {760.0f, 110.0f}, "", 52.0f);
  GameObject* crown =
      Element(scene, "Crown", go->transform(), {0.5f, 0.5f}, {0.0f, 175.0f}, {160.0f, 120.0f});
  // The same field holds either emblem, so on a defeat header imageCrown is the skull.
  header->imageCrown = Picture(crown, emblem, emblemColor, false);
  return header;
}

// One design of the game-over screen. The newer one carries the reward line of the root.
Tarsk::GameOverGroup* BuildGameOver(engine::Scene& scene, Transform* root, const std::string& name) {
  // Both designs come from this one function and have the same structure, so a change here reaches
  // both.
  GameObject* go = Stretch(scene, name, root);
  auto* group = go->AddComponent<Tarsk::GameOverGroup>();
  GameObject* blur = Stretch(scene, "Blur", go->transform());
  Picture(blur, "blur", Color(0.02f, 0.04f, 0.1f, 0.55f));
  GameObject* win = Stretch(scene, "WinUI", go->transform());
  group->gameOverHeaderWin =
      Header(scene, win->transform(), "VICTORY", Color(0.95f, 0.62f, 0.12f, 1.0f), "crown", kGold);
  GameObject* lose = Stretch(scene, "LoseUI", go->transform());
  group->gameOverHeaderLose = Header(scene, lose->transform(), "DEFEAT", Color(0.55f, 0.22f, 0.3f, 1.0f),
                                     "skull", Color(0.86f, 0.88f, 0.92f, 1.0f));
  group->winPanel =
      Element(scene, "WinPanel", win->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {700.0f, 300.0f});
  group->losePanel =
      Element(scene, "LosePanel", lose->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {700.0f, 300.0f});
  // The panels start hidden inside their win or lose screen, so showing that screen does not bring
  // up its panel.
  group->winPanel->SetActive(false);
  group->losePanel->SetActive(false);
  // The buttons belong to the group and not to the win or lose screen, so hiding either screen
  // leaves them alone. They are created after both and are drawn over them.
  GameObject* buttons =
      Element(scene, "ButtonSet", go->transform(), {0.5f, 0.3f}, {0.0f, 0.0f}, {900.0f, 500.0f});
  // PillButton fills these through its last argument. They must be set before the raycast lines
  // below use them.
  engine::Text* next = nullptr;
  engine::Text* retry = nullptr;
  group->btnX3Reward =
      PillButton(scene, "BtnX3Reward", buttons->transform(), {0.5f, 0.5f}, {0.0f, 110.0f}, {640.0f, 170.0f},
                 "<sprite name=ads> x3 REWARD", 70.0f, Color(0.2f, 0.72f, 0.3f, 1.0f));
  // NEXT and RETRY have the same place and size, so only one of them should be visible at once.
  // The reward button stands 200 above them.
  group->btnNext = PillButton(scene, "BtnNext", buttons->transform(), {0.5f, 0.5f}, {0.0f, -90.0f},
                              {560.0f, 150.0f}, "NEXT", 100.0f, Color(0.16f, 0.55f, 0.95f, 1.0f), &next);
  group->btnRetry = PillButton(scene, "BtnRetry", buttons->transform(), {0.5f, 0.5f}, {0.0f, -90.0f},
                               {560.0f, 150.0f}, "RETRY", 100.0f, Color(0.95f, 0.45f, 0.2f, 1.0f), &retry);
  // With the tripling offer the collect buttons lose their backgrounds and are pressed on
  // their "NO, THANKS" labels.
  next->raycastTarget = true;
  retry->raycastTarget = true;
  // The plain "NO, THANKS" link stands on the battle behind it: full white.
  group->textColorNoThanks = kWhite;
  group->txtButtonNext = next;
  group->txtButtontRetry = retry;
  // The order is fixed: index 0 is the background of NEXT, index 1 that of RETRY.
  group->imgButtons = {group->btnNext->gameObject()->GetComponent<engine::Image>(),
                       group->btnRetry->gameObject()->GetComponent<engine::Image>()};
  group->gameOverBlur = blur;
  group->winUI = win;
  group->loseUI = lose;
  group->buttonSet = buttons;
  // The slot machine is added once the group's own references are in place, since the builder
  // receives the group itself.
  SlotMachineScreen::Build(scene, *group);
  // Hiding comes last, so that Hide finds the group with its parts already set.
  group->Hide();
  return group;
}

// One button of the bottom bar: a card with its title, level, price (or the advertisement
// offer) and the "+n" that rises after a purchase.
Tarsk::UpgradeButton* UpgradeCard(engine::Scene& scene, Transform* bar, const std::string& name, float x,
                                  const std::string& title, const Color& color) {
  // x is measured from the middle of the bar. Cards are 230 wide, which leaves a gap of 20 at the
  // bar's spacing of 250.
  GameObject* go = Element(scene, name, bar, {0.5f, 0.5f}, {x, 0.0f}, {230.0f, 270.0f});
  auto* card = go->AddComponent<Tarsk::UpgradeButton>();
  engine::Image* back = Picture(go, "card", color);
  auto* button = go->AddComponent<engine::Button>();
  // The button tints the card's background when its state changes, not the labels on top of it.
  button->targetGraphic = back;
  card->button = button;
  Label(scene, "Title", go->transform(), {0.5f, 1.0f}, {0.0f, -45.0f}, {230.0f, 60.0f}, title, 44.0f);
  card->textLevel =
      Label(scene, "TextLevel", go->transform(), {0.5f, 0.5f}, {0.0f, 10.0f}, {230.0f, 50.0f}, "", 38.0f);
  card->textPriceGold = Label(scene, "TextPrice", go->transform(), {0.5f, 0.0f}, {0.0f, 45.0f},
                              {230.0f, 60.0f}, "", 44.0f, kGold);
  // The offer stands exactly where the price does, so one of the two must be hidden. Cards start
  // with the price; Build swaps them on the cards taken by advertisement.
  card->textAds =
      Label(scene, "TextAds", go->transform(), {0.5f, 0.0f}, {0.0f, 45.0f}, {230.0f, 60.0f}, "", 44.0f);
  card->textAds->gameObject()->SetActive(false);
  card->textAddValue = Label(scene, "TextAddValue", go->transform(), {0.5f, 1.0f}, {0.0f, -25.0f},
                             {230.0f, 60.0f}, "", 56.0f, Color(0.4f, 1.0f, 0.45f, 1.0f));
  // The rising number is hidden until there is a purchase to show.
  card->textAddValue->gameObject()->SetActive(false);
  GameObject* hint =
      Element(scene, "UpgradeHint", go->transform(), {1.0f, 1.0f}, {-20.0f, -20.0f}, {44.0f, 44.0f});
  Picture(hint, "circle", Color(0.3f, 1.0f, 0.4f, 1.0f), false);
  // The dark cover is created last so that it lies over the labels and the hint. It starts
  // switched on, so a card looks disabled until the cover is hidden.
  GameObject* off = Stretch(scene, "UpgradeDisable", go->transform());
  Picture(off, "card", Color(0.0f, 0.0f, 0.0f, 0.45f), false);
  card->upgradeHint = hint;
  card->upgradeDisable = off;
  // The whole card starts off, because several cards share one slot of the bar.
  go->SetActive(false);
  return card;
}

}  // namespace

Tarsk::UIGroup* BattleScreen::Build(engine::Scene& scene, Transform* sceneRoot) {
  // The event system is a sibling of the canvas, so touches still have a handler if the interface
  // root is hidden.
  scene.CreateGameObject("EventSystem", sceneRoot)->AddComponent<engine::EventSystem>();

  GameObject* root = Stretch(scene, "UIGroup", sceneRoot);
  root->AddComponent<engine::Canvas>();
  auto* scaler = root->AddComponent<engine::CanvasScaler>();
  // Sizes and offsets below are in units of this portrait reference: a bar 900 wide takes five
  // sixths of its width of 1080.
  scaler->referenceResolution = {1080.0f, 1920.0f};
  scaler->screenMatchMode = engine::CanvasScaler::ScreenMatchMode::Shrink;
  auto* ui = root->AddComponent<Tarsk::UIGroup>();
  ui->canvasScaler = scaler;
  Transform* r = root->transform();

  // Lowest: the touch catcher that the start and the aiming turn listen on.
  GameObject* input = Stretch(scene, "ScreenInput", r);
  // Alpha 0 keeps the catcher invisible, but the picture has to exist: touches are tested against
  // a graphic, and without one the trigger would receive none.
  Picture(input, "touch", Color(0.0f, 0.0f, 0.0f, 0.0f));
  ui->screenInput = input->AddComponent<engine::EventTrigger>();

  ui->textLevel =
      Label(scene, "TextLevel", r, {0.5f, 1.0f}, {0.0f, -260.0f}, {700.0f, 110.0f}, "LEVEL 1", 84.0f);
  GameObject* goldBox = Element(scene, "Gold", r, {1.0f, 1.0f}, {-200.0f, -110.0f}, {330.0f, 100.0f});
  Picture(goldBox, "pill", Color(0.0f, 0.0f, 0.0f, 0.45f), false);
  GameObject* coinIcon =
      Element(scene, "CoinIcon", goldBox->transform(), {0.0f, 0.5f}, {55.0f, 0.0f}, {80.0f, 80.0f});
  Picture(coinIcon, "coin", kGold, false);
  // The counter and its coin icon are used again below, as the money text and the target of the
  // flying coins, so both must be built before that effect.
  ui->textGold = Label(scene, "TextGold", goldBox->transform(), {0.5f, 0.5f}, {35.0f, 0.0f}, {230.0f, 100.0f},
                       "0", 64.0f, kGold);
  ui->textGoldCollect =
      Label(scene, "TextGoldCollect", r, {0.5f, 1.0f}, {0.0f, -360.0f}, {700.0f, 90.0f}, "0", 64.0f, kGold);
  // Both collect texts start hidden. The older one stands near the top of the screen, the new one
  // just below the middle.
  ui->textGoldCollect->gameObject()->SetActive(false);
  ui->newTextGoldCollect =
      Label(scene, "NewTextGoldCollect", r, {0.5f, 0.5f}, {0.0f, -40.0f}, {900.0f, 110.0f}, "", 72.0f, kGold);
  ui->newTextGoldCollect->gameObject()->SetActive(false);

  // The start: "TAP TO PLAY" over the catcher (the whole screen starts the level).
  GameObject* start = Element(scene, "BtnStartPlay", r, {0.5f, 0.26f}, {0.0f, 0.0f}, {760.0f, 170.0f});
  Picture(start, "pill", Color(0.0f, 0.0f, 0.0f, 0.35f), false);
  ui->btnStartPlay = start->AddComponent<engine::Button>();
  Label(scene, "Label", start->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {760.0f, 170.0f}, "TAP TO PLAY",
        92.0f);
  // Its pressed look, as a held button's: sunk a little, the plate darker, the words dimmed.
  GameObject* pressed =
      Element(scene, "BtnStartPlayPressed", r, {0.5f, 0.26f}, {0.0f, 0.0f}, {760.0f, 170.0f});
  // The plate of 760 by 170 shrinks to about 714 by 160. The copy has the same anchor as the
  // normal button and stays centred on it.
  pressed->transform()->set_localScale(engine::Vector3(0.94f, 0.94f, 1.0f));
  Picture(pressed, "pill", Color(0.0f, 0.0f, 0.0f, 0.55f), false);
  Label(scene, "Label", pressed->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {760.0f, 170.0f}, "TAP TO PLAY",
        92.0f, Color(0.72f, 0.72f, 0.72f, 1.0f));
  ui->btnStartPlayPressed = pressed->AddComponent<Tarsk::PressEcho>();
  // The pressed copy is a separate element beside the start button, not a child of it, so each can
  // be hidden without the other.
  pressed->SetActive(false);
  StartScreen::Build(scene, ui, r);

  // The aiming turn's hints. The two that start a turn stand one above the other over the
  // upgrade cards (placed with the cards, below); the release hint, shown in the sight when the
  // cards are gone, sits lower.
  auto hint = [&](const std::string& name, const std::string& text, Transform* parent, Vector2 anchor,
                  float y) {
    // Hints are created hidden. y is the offset from the anchor within the given parent, which is
    // either the whole screen or the space above the banner.
    engine::Text* t = Label(scene, name, parent, anchor, {0.0f, y}, {1040.0f, 110.0f}, text, 66.0f);
    t->gameObject()->SetActive(false);
    return t;
  };
  ui->textUntapToFire = hint("TextUntapToFire", "RELEASE TO FIRE", r, {0.5f, 0.2f}, 0.0f);
  // This has the same anchor and offset as the release hint, so the two must not be shown
  // together.
  engine::Text* tap = hint("TapToShoot", "TAP TO SHOOT", r, {0.5f, 0.2f}, 0.0f);
  // The group keeps the object here rather than the text, so this hint can be shown or hidden but
  // its words are not changed through this field.
  ui->tapToShoot = tap->gameObject();

  const Color dim(0.0f, 0.0f, 0.0f, 0.45f);
  ui->btnReplay =
      IconButton(scene, "BtnReplay", r, {0.0f, 1.0f}, {110.0f, -110.0f}, {130.0f, 130.0f}, "replay", dim);
  // Back and replay share the top left corner, so at most one of them should be on.
  ui->btnBack =
      IconButton(scene, "BtnBack", r, {0.0f, 1.0f}, {110.0f, -110.0f}, {130.0f, 130.0f}, "close", dim);
  ui->buttonArrowLeftNavigate = IconButton(scene, "ButtonArrowLeft", r, {0.0f, 0.55f}, {90.0f, 0.0f},
                                           {120.0f, 160.0f}, "arrow_left", dim);
  ui->buttonArrowRightNavigate = IconButton(scene, "ButtonArrowRight", r, {1.0f, 0.55f}, {-90.0f, 0.0f},
                                            {120.0f, 160.0f}, "arrow_right", dim);
  for (engine::Button* b : {ui->btnReplay.Get(), ui->btnBack.Get(), ui->buttonArrowLeftNavigate.Get(),
                            ui->buttonArrowRightNavigate.Get()})
    b->gameObject()->SetActive(false);

  // The classic power bar with its expected damage (hidden: every shot is aimed), and the
  // shot's praise, which rises over the battle after each release.
  GameObject* bar = Element(scene, "PowerBar", r, {0.5f, 0.3f}, {0.0f, 0.0f}, {900.0f, 120.0f});
  auto* powerBar = bar->AddComponent<Tarsk::PowerBar>();
  // The expected damage is a child of the bar and disappears with it.
  powerBar->textMaxDamage =
      Label(scene, "TextMaxDamage", bar->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {500.0f, 80.0f}, "", 56.0f);
  engine::Text* praise =
      Label(scene, "TextPowerBar", r, {0.5f, 0.62f}, {0.0f, 0.0f}, {900.0f, 130.0f}, "", 96.0f, kGold);
  praise->material = "outline";
  // The praise is a child of the screen root, not of the bar, so it can appear while the bar stays
  // hidden.
  praise->gameObject()->SetActive(false);
  powerBar->textPowerBar = praise;
  bar->SetActive(false);
  ui->powerBar = powerBar;

  // The bottom bar of upgrades, in the space kept free above the banner (it rises with a
  // taller banner).
  GameObject* reserved = Element(scene, "BottomAds", r, {0.5f, 0.0f}, {0.0f, 50.0f}, {1080.0f, 420.0f});
  auto* reservedRect = reserved->GetComponent<RectTransform>();
  // With the pivot at the bottom edge a greater height grows upwards, and the lower edge stays 50
  // above the bottom of the screen.
  reservedRect->pivot = {0.5f, 0.0f};
  ui->bottomAds = reservedRect;
  GameObject* bottom = Element(scene, "UIBottomButton", reserved->transform(), {0.5f, 0.0f}, {0.0f, 280.0f},
                               {1080.0f, 280.0f});
  auto* bottomBar = bottom->AddComponent<Tarsk::UIBottomButton>();
  // The spacing matches the four slots at x = -375, -125, 125 and 375. Change it together with the
  // positions passed to the cards below.
  bottomBar->spacing = 250.0f;
  const Color attack(0.85f, 0.3f, 0.25f, 0.95f), hp(0.25f, 0.65f, 0.3f, 0.95f),
      skill(0.2f, 0.45f, 0.85f, 0.95f);
  bottomBar->upgradeAttack =
      UpgradeCard(scene, bottom->transform(), "UpgradeAttack", -375.0f, "ATTACK", attack);
  bottomBar->upgradeSideCannon =
      UpgradeCard(scene, bottom->transform(), "UpgradeSideCannon", -375.0f, "CANNONS", attack);
  // Four cards share the leftmost slot: attack, side cannon and the two random upgrades. Only one
  // of them can be shown without overlap.
  bottomBar->upgradeRandom =
      UpgradeCard(scene, bottom->transform(), "UpgradeRandom", -375.0f, "UPGRADE", attack);
  bottomBar->upgradeRandomWithAds =
      UpgradeCard(scene, bottom->transform(), "UpgradeRandomWithAds", -375.0f, "UPGRADE", attack);
  bottomBar->upgradeHP = UpgradeCard(scene, bottom->transform(), "UpgradeHP", -125.0f, "HEALTH", hp);
  bottomBar->doubleShot = UpgradeCard(scene, bottom->transform(), "DoubleShot", 125.0f, "DOUBLE", skill);
  bottomBar->healSkill = UpgradeCard(scene, bottom->transform(), "HealSkill", 375.0f, "HEAL", hp);
  // The skill cards are always taken by advertisement.
  for (Tarsk::UpgradeButton* b :
       {bottomBar->doubleShot.Get(), bottomBar->healSkill.Get(), bottomBar->upgradeSideCannon.Get(),
        bottomBar->upgradeRandomWithAds.Get()}) {
    // The price gives way to the offer in the same place, and the dark cover is removed, since
    // these cards do not depend on the player's gold.
    b->textPriceGold->gameObject()->SetActive(false);
    b->textAds->gameObject()->SetActive(true);
    b->upgradeDisable->SetActive(false);
  }
  bottom->SetActive(false);
  ui->uiBottomButton = bottomBar;
  // Over the cards, whatever the banner's height: they rise with the space kept above it.
  ui->textTapHoldToAim =
      hint("TextTapHoldToAim", "TOUCH AND HOLD TO AIM", reserved->transform(), {0.5f, 0.0f}, 500.0f);
  // The two hints are 110 apart, which is the height of one, so they stack without overlapping.
  // Being children of the reserved space, they are not hidden when the card bar is switched off.
  ui->textDragToAim = hint("TextDragToAim", "DRAG TO AIM", reserved->transform(), {0.5f, 0.0f}, 610.0f);
  // The longer instruction keeps the usual size of 66; this second line is smaller.
  ui->textDragToAim->fontSize = 54.0f;

  // The HUD bars of the ally and of all enemies together.
  GameObject* bars = Element(scene, "HealthBars", r, {0.5f, 1.0f}, {0.0f, -450.0f}, {900.0f, 140.0f});
  auto* health = bars->AddComponent<Tarsk::HealthBarUI>();
  // The lambda fills the given bar in place, so the argument must be a member of the component
  // itself, not a copy.
  auto barLine = [&](const std::string& name, float y, const Color& color, Tarsk::HealthBar& into) {
    GameObject* back = Element(scene, name, bars->transform(), {0.5f, 0.5f}, {0.0f, y}, {820.0f, 44.0f});
    Picture(back, "bar", Color(0.0f, 0.0f, 0.0f, 0.5f), false);
    GameObject* fill = Stretch(scene, "Fill", back->transform());
    engine::Image* img = Picture(fill, "bar", color, false);
    // The bar's length is shown by cutting the picture off horizontally, not by resizing it, so
    // the fill always keeps the rectangle of its background.
    img->fill = engine::ImageFill::Horizontal;
    into.progress = img;
    // The numbers are created after the fill and beside it, so they are drawn over it and are not
    // cut off as it shortens.
    into.txtHealth =
        Label(scene, "Text", back->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {820.0f, 44.0f}, "", 38.0f);
  };
  barLine("Ally", 35.0f, Color(0.3f, 0.85f, 0.35f, 1.0f), health->ally);
  // The lines stand 35 above and below the middle. At a height of 44 each, that leaves a gap of 26
  // between them.
  barLine("Enemies", -35.0f, Color(0.92f, 0.25f, 0.2f, 1.0f), health->enemies);
  bars->SetActive(false);
  ui->healthBarUI = health;

  ui->gameOverGroup = BuildGameOver(scene, r, "GameOverGroup");
  // The group holds both designs, each built complete and hidden, so the choice between them can
  // be made while the game runs.
  ui->newGameOverGroup = BuildGameOver(scene, r, "NewGameOverGroup");

  // Coins that burst out and fly into the gold counter; above everything.
  GameObject* burst = Element(scene, "EffectCoinClaim", r, {0.5f, 0.5f}, {0.0f, 0.0f}, {10.0f, 10.0f});
  auto* claim = burst->AddComponent<Tarsk::EffectCoinClaim>();
  GameObject* coins =
      Element(scene, "EffectCoins", burst->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {10.0f, 10.0f});
  for (int i = 0; i < 10; ++i) {
    GameObject* c = Element(scene, "Coin" + std::to_string(i), coins->transform(), {0.5f, 0.5f}, {0.0f, 0.0f},
                            {70.0f, 70.0f});
    claim->effectCoins.emplace_back(Picture(c, "coin", kWhite, false));
    // A coin is seen only when both it and the holder are on, since the holder is switched off as
    // well after the loop.
    c->SetActive(false);
  }
  coins->SetActive(false);
  // Two fields differ only in the case of their first letter: EffectCoins is the holder object,
  // effectCoins the list of the ten coin pictures.
  claim->EffectCoins = coins;
  // The coins fly to the icon in the gold box, so the target follows if the box is moved.
  claim->coinDes = coinIcon;
  claim->mainMoney = ui->textGold;
  ui->effectCoinClaim = claim;

  ArenaScreen::Build(scene, *ui);

  // The settings button and the dialogs, last: drawn over everything else.
  PopupScreen::Build(scene, *ui);
  return ui;
}

}  // namespace skarrow::scene
