/*
 * Puts the game's own commands on the developer console. BehaviourStart takes down what the
 * previous scene's controller added, then registers afresh; Own records each new command as a weak
 * pointer for the next such clean-up. This is needed because the console outlives a reload of the
 * scene and the controller does not. For the same reason the actions look up the game, the player
 * and the configs at the press, or test a Ref, and skip what is absent. Opening the console adds
 * the field commands of the game and the player.
 */
#include "devtools/cheat_code_controller.hpp"

#include <fmt/format.h>

#include "autoplay/auto_play_controller.hpp"
#include "battle/game_play_group.hpp"
#include "battle/ship.hpp"
#include "collection/ship_collection_controller.hpp"
#include "data/config/design_config.hpp"
#include "data/config/game_config.hpp"
#include "data/design_data_controller.hpp"
#include "data/game.hpp"
#include "data/player_secret.hpp"
#include "devtools/cheat_code.hpp"
#include "devtools/runtime_hierarchy.hpp"
#include "devtools/runtime_inspector.hpp"
#include "framework/event_controller.hpp"
#include "framework/event_list.hpp"
#include "framework/utils/json_text_module.hpp"
#include "platform/core/engine.hpp"
#include "platform/json/json_writer.hpp"
#include "platform/log/log.hpp"
#include "platform/store/preference_store.hpp"
#include "platform/tween/tweens.hpp"
#include "services/ab_test_controller.hpp"
#include "services/notification_controller.hpp"
#include "services/service_data.hpp"
#include "services/services_controller.hpp"
#include "ui/popup/base_popup.hpp"
#include "ui/popup/group_popup.hpp"
#include "ui/ui_group.hpp"

namespace Tarsk {

namespace {

using TarskModules::CheatCode;
using TarskModules::CheatCodeParam;
using TarskModules::InputParam;

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// The commands the controllers of this run put up, so the next run's (after a reload of the
// first scene) can take them down.
std::vector<std::weak_ptr<CheatCodeParam>>& Owned() {
  // Weak pointers, so the list never keeps a removed command alive; static, so it outlives the
  // controller that filled it.
  static std::vector<std::weak_ptr<CheatCodeParam>> owned;
  return owned;
}

// The random-map switch as "Toggle Random map" left it, for the scene it reloads.
std::optional<bool>& KeptRandomMap() {
  // Empty means the switch was not used, and the game's own setting then stands.
  static std::optional<bool> kept;
  return kept;
}

// Reads the first input only. A missing input and text that does not parse both give no value,
// which the actions take as nothing to do.
template <class T>
std::optional<T> Input(const CheatCodeParam& p) {
  if (p.inputParams.empty()) return std::nullopt;
  return field_text::Parse<T>(p.inputParams[0].value);
}

// The tweens are killed before the event goes out, so that none left from the old level runs on
// into the new one.
void ResetLevel() {
  engine::tween::KillAll(true);
  EventController::RaiseEvent(EventList::GamePlay::CHEAT_RESET_LEVEL);
}

}  // namespace

bool CheatCodeController::s_DebugShowEventRaise = false;

bool CheatCodeController::debugShowEventRaise() { return s_DebugShowEventRaise; }

void CheatCodeController::OnEventRaise(std::string_view gameEvent, const EventParam&) {
  if (gameEvent == EventList::NONE) engine::Log::Info("event none");
}

// Forgets the commands without taking them off the console; after this BehaviourStart finds no
// earlier ones to remove.
void CheatCodeController::ResetStatics() {
  KeptRandomMap().reset();
  s_DebugShowEventRaise = false;
  Owned().clear();
}

// Has to come before Register, which writes the value of isRandomMap into a label.
void CheatCodeController::BehaviourAwake() {
  if (Tarsk::Game* game = Game(); game && KeptRandomMap()) game->isRandomMap = *KeptRandomMap();
}

void CheatCodeController::BehaviourStart() {
  CheatCode* console = CheatCode::Instance();
  if (!console) return;
  // Whatever an earlier scene's controller put up goes first, under any label it has now.
  for (const auto& weak : Owned())
    if (auto p = weak.lock()) console->RemoveCheatCode(p);
  // Cleared before the registrations, since Own adds to this same list.
  Owned().clear();
  RegisterOtherControllersCommands(*console);
  Register(*console);
  engine::Ref<CheatCodeController> self(this);
  // The listener stays with the console after this controller is gone; the test of the Ref then
  // makes it do nothing.
  console->onCheatCodeOpen.push_back([self] {
    if (self) self->OnCheatCodeOpen();
  });
}

// Call it straight after an add, while the command is in the console's list; otherwise SharedOf
// gives null and nothing is recorded. The handle is kept instead of the text because several
// actions rewrite their label, and the old text would no longer find them.
void CheatCodeController::Own(CheatCodeParam& param) {
  if (CheatCode* console = CheatCode::Instance())
    if (auto shared = console->SharedOf(param)) Owned().push_back(shared);
}

void CheatCodeController::RegisterOtherControllersCommands(CheatCode& console) {
  // The current A/B test's variants; choosing one re-applies its rule and stores it.
  if (auto* ab = Controllers::Get<ABTestController>(); ab && ab->currentTest()) {
    // Used only while registering; the action captures the Ref alone and passes on the index
    // chosen in the dropdown.
    const ABTestConfig& test = *ab->currentTest();
    engine::Ref<ABTestController> abRef(ab);
    Own(console.AddCheatCodeButtonWithDropdown(
        test.KeyName,
        [abRef](CheatCodeParam& p) {
          if (abRef) abRef->OnChooseCurrentTestVariant(p.dropdownParam.value);
        },
        test.ListEventsAB, ab->selectedVariant()));
  }
  if (auto* design = Controllers::Get<DesignDataController>()) {
    engine::Ref<DesignDataController> designRef(design);
    Own(console.AddCheatCodeButton(DesignDataController::kButtonText, [designRef](CheatCodeParam& p) {
      if (!designRef) return;
      designRef->OnPressDownloadData();
      // Read after the call, so the label tells the state the press led to.
      p.buttonText = designRef->buttonText();
    }));
  }
  // An extra reminder a few seconds after leaving, while reminders are on at all.
  const Tarsk::Game* game = Game();
  if (auto* reminders = Controllers::Get<NotificationController>();
      reminders && game && game->isHaveNotification) {
    engine::Ref<NotificationController> remindersRef(reminders);
    Own(console.AddCheatCodeButtonWithInput("Send Test Notification",
                                            [remindersRef](CheatCodeParam& p) {
                                              const auto seconds = Input<int>(p);
                                              if (remindersRef && seconds)
                                                remindersRef->SendTestNotification(*seconds);
                                            },
                                            {InputParam{"Second", "10"}}));
  }
}

void CheatCodeController::Register(CheatCode& console) {
  Own(console.AddCheatCodeButton("RESET Player Data!!!!!", [](CheatCodeParam&) {
    if (Tarsk::Game* game = Game()) game->isDebugReset = true;  // the save on quit is skipped
    auto& store = engine::PreferenceStore::Current();
    // Emptied and saved before the quit is asked for. The player in memory is not touched by this,
    // which is why isDebugReset has to keep the save on quit from writing it back.
    store.DeleteAll();
    store.Save();
    if (engine::Engine::HasCurrent()) engine::Engine::Current().RequestQuit();
  }));

  // Two lists filled in step: a null popup is left out of both, so the name at index i belongs to
  // the popup at index i. They are a snapshot taken at registration, and the Ref is tested again
  // when an option is chosen.
  std::vector<std::string> popupNames;
  std::vector<engine::Ref<BasePopup>> popups;
  if (UIGroup* ui = UI())
    if (GroupPopup* group = ui->GetGroupPopup())
      for (const auto& popup : group->ListPopup())
        if (popup) {
          popupNames.push_back(popup->gameObject()->name());
          popups.push_back(popup);
        }
  Own(console.AddCheatCodeButtonWithDropdown(
      "Open Popup",
      [popups](CheatCodeParam& p) {
        const int i = p.dropdownParam.value;
        if (i >= 0 && i < static_cast<int>(popups.size()) && popups[static_cast<std::size_t>(i)])
          popups[static_cast<std::size_t>(i)]->Show();
      },
      popupNames, 0));

  Own(console.AddCheatCodeButton("Print Player Secret", [](CheatCodeParam&) {
    if (PlayerSecret* player = PlayerData()) engine::Log::Info(JsonTextModule().ToJson(*player));
  }));

  Own(console.AddCheatCodeButtonWithInput("Set Level",
                                          [](CheatCodeParam& p) {
                                            const auto level = Input<int>(p);
                                            PlayerSecret* player = PlayerData();
                                            // A bad number or a missing player stops here, before
                                            // ResetLevel, so the level in play goes on
                                            // undisturbed.
                                            if (!level || !player) return;
                                            player->levelGame = *level;
                                            ResetLevel();
                                          },
                                          {InputParam{"", "20"}}));

  // Unlike Set Level, this does not restart the level in play. The "0" given here is replaced by
  // the player's real offset in OnCheatCodeOpen.
  Own(console.AddCheatCodeButtonWithInput("Set Level Offset",
                                          [](CheatCodeParam& p) {
                                            const auto offset = Input<int>(p);
                                            if (PlayerSecret* player = PlayerData(); offset && player)
                                              player->levelOffset = *offset;
                                          },
                                          {InputParam{"", "0"}}));

  Own(console.AddCheatCodeButtonWithInput("Add Gold",
                                          [](CheatCodeParam& p) {
                                            const auto gold = Input<std::int64_t>(p);
                                            PlayerSecret* player = PlayerData();
                                            if (!gold || !player) return;
                                            player->gold.SetAdd(static_cast<float>(*gold));
                                            // Raised after the change, so a listener that reads
                                            // the gold finds the new amount.
                                            EventController::RaiseEvent(EventList::GamePlay::UPDATE_GOLD);
                                          },
                                          {InputParam{"", "1000"}}));

  // Card draws of the ship collection, as a bought card (or the advertisement's card) would
  // give; the collection the player then holds goes to the log.
  for (const auto& [text, adCard] :
       {std::pair{"Add Card Collection", false}, std::pair{"ADS Add Card Collection", true}}) {
    // A copy, because adCard is a structured binding, which a lambda cannot capture before C++20;
    // captured by value, it also outlives the loop.
    const bool ad = adCard;
    Own(console.AddCheatCodeButtonWithInput(text,
                                            [ad](CheatCodeParam& p) {
                                              const auto count = Input<int>(p);
                                              auto* collection = Controllers::Get<ShipCollectionController>();
                                              PlayerSecret* player = PlayerData();
                                              if (!count || !collection || !player) return;
                                              // The draw comes first, so that the dictionary
                                              // written to the log below is the one after it.
                                              collection->BuyRandomShip(*count, ad);
                                              std::string json;
                                              engine::json::JsonWriter(json).Value(
                                                  player->shipCollectibleDictionary);
                                              engine::Log::Info(json);
                                            },
                                            {InputParam{"", "1"}}));
  }
  // Only stores the id; no card is drawn here.
  Own(console.AddCheatCodeButtonWithInput(
      "Fixed Ship Id Receive",
      [](CheatCodeParam& p) {
        const auto id = Input<int>(p);
        if (auto* collection = Controllers::Get<ShipCollectionController>(); id && collection)
          collection->fixedShipIdReceive = *id;
      },
      {InputParam{"", "0"}}));
  Own(console.AddCheatCodeButtonWithInput(
      "Fixed Ads Ship Id Receive",
      [](CheatCodeParam& p) {
        const auto id = Input<int>(p);
        if (auto* collection = Controllers::Get<ShipCollectionController>(); id && collection)
          collection->fixedAdsShipIdReceive = *id;
      },
      {InputParam{"", "0"}}));

  Own(console.AddCheatCodeButtonWithInput("Set Ally Side Cannons",
                                          [](CheatCodeParam& p) {
                                            const auto count = Input<int>(p);
                                            PlayerSecret* player = PlayerData();
                                            if (!count || !player) return;
                                            // The number typed is a level of the track, and the
                                            // ship gets the rounded value at that level. With a
                                            // base value of 1 at level 1 and 0.5 more per level,
                                            // typing 5 gives 1 + 4 x 0.5 = 3 cannons. The player's
                                            // track is changed even when there is no ally ship to
                                            // update.
                                            player->sideCannon.SetLevel(*count);
                                            if (GamePlayGroup* group = GamePlay())
                                              if (Ship* ally = group->ally.Get())
                                                ally->sideCannonsCount = player->sideCannon.IntValue();
                                          },
                                          {InputParam{"", "5"}}));

  Own(console.AddCheatCodeButton("Toggle Debug Show Event Raise", [](CheatCodeParam& p) {
    s_DebugShowEventRaise = !s_DebugShowEventRaise;
    EventController::SetDebugShowEventRaise(s_DebugShowEventRaise);
    p.buttonText = fmt::format("Toggle Debug Show Event Raise: {0}", TrueFalse(s_DebugShowEventRaise));
  }));

  Own(console.AddCheatCodeButton("Toggle NoAds", [](CheatCodeParam& p) {
    auto* services = Controllers::Get<ServicesController>();
    ServiceData* data = services ? services->serviceData() : nullptr;
    if (!data) return;
    // The change is asked of the service and then read back from its data, so isNoAdsReward and
    // the label follow what the data holds after the call.
    services->ActiveNoAds(!data->isNoAds);
    data->isNoAdsReward = data->isNoAds;
    p.buttonText = std::string("NoAds: ") + TrueFalse(data->isNoAds);
  }));

  engine::Ref<CheatCodeController> self(this);
  Own(console.AddCheatCodeButton("Toggle Scene Inspector", [self](CheatCodeParam& p) {
    if (!self) return;
    TarskModules::RuntimeHierarchy* view = self->hierarchy();
    TarskModules::RuntimeInspector* inspector = self->inspector();
    // Each view is flipped from its own state, so two that differ stay different. The label goes
    // by the hierarchy alone and reads False when there is none.
    if (view) view->gameObject()->SetActive(!view->gameObject()->activeSelf());
    if (inspector) inspector->gameObject()->SetActive(!inspector->gameObject()->activeSelf());
    p.buttonText =
        std::string("Toggle Scene Inspector: ") + TrueFalse(view && view->gameObject()->activeSelf());
  }));

  Own(console.AddCheatCodeButton("Toggle Auto Play", [](CheatCodeParam& p) {
    Tarsk::Game* game = Game();
    if (!game) return;
    game->isAutoPlay = !game->isAutoPlay;
    p.buttonText = std::string("Auto Play: ") + TrueFalse(game->isAutoPlay);
    // Switching off ends here. Switching on also shows the play count, which this command does not
    // turn off again, and has the bot try to buy a card at once.
    if (!game->isAutoPlay) return;
    game->isDebugShowPlayCount = true;
    if (auto* bot = Controllers::Get<AutoPlayController>()) bot->TryBuyCard();
  }));

  Own(console.AddCheatCodeButton("Toggle Water", [](CheatCodeParam& p) {
    GamePlayGroup* group = GamePlay();
    if (!group) return;
    group->ToggleWater();
    // Asked after the toggle, so the label shows the state reached.
    p.buttonText = std::string("Water: ") + TrueFalse(group->IsHaveWater());
  }));
  Own(console.AddCheatCodeButton("Toggle Island", [](CheatCodeParam& p) {
    GamePlayGroup* group = GamePlay();
    if (!group) return;
    group->ToggleIsland();
    p.buttonText = std::string("Island: ") + TrueFalse(group->IsHaveIsland());
  }));

  // The presentation speeds of the active tween-scale table, in memory only.
  GameConfig* config = Config();
  struct TweenScale {
    const char* text;
    // Which member of the table the command writes; with it one lambda serves the whole list.
    float DesignTweenScale::*field;
  };
  for (const TweenScale& t :
       {TweenScale{"Scale camera tween", &DesignTweenScale::cameraMove},
        TweenScale{"Scale bullet tween", &DesignTweenScale::bulletMove},
        TweenScale{"Scale ship info tween", &DesignTweenScale::shipInfo},
        TweenScale{"Scale ship sink time", &DesignTweenScale::shipSink},
        TweenScale{"Scale coin tween", &DesignTweenScale::coinMove},
        TweenScale{"Scale delay after Ship Info", &DesignTweenScale::delayAfterShipInfo}}) {
    // The input starts with the value in force, or 1 without a config.
    const float now = config ? config->designTweenScale.*(t.field) : 1.0f;
    Own(console.AddCheatCodeButtonWithInput(t.text,
                                            [field = t.field](CheatCodeParam& p) {
                                              // The lambda holds its own copy of the member
                                              // pointer, as t is gone when the loop ends; the
                                              // config is fetched anew at each press.
                                              const auto value = Input<float>(p);
                                              if (GameConfig* c = Config(); value && c)
                                                c->designTweenScale.*field = *value;
                                            },
                                            {InputParam{"", field_text::Format(now)}}));
  }
  const DesignConfig* design = Design();
  Own(console.AddCheatCodeButtonWithInput(
      "Scale Power Bar Speed",
      [](CheatCodeParam& p) {
        const auto value = Input<float>(p);
        if (DesignConfig* d = Design(); value && d) d->powerBarSpeed = *value;
      },
      {InputParam{"", field_text::Format(design ? design->powerBarSpeed : 0.0f)}}));

  const Tarsk::Game* game = Game();
  // The label holds the value from the start, so after the reload it shows what BehaviourAwake
  // restored.
  Own(console.AddCheatCodeButton(
      fmt::format("Toggle Random map: {0}", TrueFalse(game && game->isRandomMap)), [](CheatCodeParam& p) {
        Tarsk::Game* g = Game();
        if (!g) return;
        g->isRandomMap = !g->isRandomMap;
        // Kept before the reload is asked for, because the new scene's controller reads it in
        // BehaviourAwake.
        KeptRandomMap() = g->isRandomMap;
        p.buttonText = fmt::format("Toggle Random map: {0}", TrueFalse(g->isRandomMap));
        if (engine::Engine::HasCurrent()) engine::Engine::Current().scene().LoadScene(0);
      }));
  Own(console.AddCheatCodeButton(fmt::format("Toggle arena: {0}", TrueFalse(game && game->isHaveArena)),
                                 [](CheatCodeParam& p) {
                                   Tarsk::Game* g = Game();
                                   if (!g) return;
                                   // Flipped before ResetLevel, so that listeners to the event see
                                   // the new value. No scene is loaded, and unlike the random map
                                   // the choice is not kept here for a later reload.
                                   g->isHaveArena = !g->isHaveArena;
                                   ResetLevel();
                                   p.buttonText = fmt::format("Toggle arena: {0}", TrueFalse(g->isHaveArena));
                                 }));
}

// Runs at each opening, so the inputs and bool labels show the values of the moment, and the
// commands point into the present game and player instead of those from before a reload.
void CheatCodeController::OnCheatCodeOpen() {
  CheatCode* console = CheatCode::Instance();
  if (!console) return;
  if (Tarsk::Game* game = Game()) console->AddCheatCodeFromObject("Game", *game);
  if (PlayerSecret* player = PlayerData()) {
    console->AddCheatCodeFromObject("PlayerSecret", *player);
    // Fills in the text only; the command's action does not run.
    console->EditInput("Set Level Offset", 0, field_text::Format(player->levelOffset));
  }
}

TarskModules::RuntimeHierarchy* CheatCodeController::hierarchy() {
  // Called for its side effect: the search in inspector() fills both references.
  inspector();
  return m_Hierarchy.Get();
}

TarskModules::RuntimeInspector* CheatCodeController::inspector() {
  if (!m_SearchedInspector) {
    // Set before the search, so that it is made once for each controller even when it finds
    // nothing.
    m_SearchedInspector = true;
    if (UIGroup* ui = UI()) {
      m_Hierarchy = ui->gameObject()->GetComponentInChildren<TarskModules::RuntimeHierarchy>(true);
      m_Inspector = ui->gameObject()->GetComponentInChildren<TarskModules::RuntimeInspector>(true);
    }
  }
  return m_Inspector.Get();
}

}  // namespace Tarsk
