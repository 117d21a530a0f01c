/*
 * Supplies the bus's event names as compile-time text, in two groups that each carry a table of
 * their own names. EventController hands a raised name unchanged to its listeners, so sender and
 * listener meet through the text alone, and changing a text here changes the event for all code
 * that uses the constant. The views point at string literals and stay valid for the whole run.
 */
#pragma once

#include <array>
#include <string_view>

namespace Tarsk {

// Names of every event on the bus. Events are plain strings compared by value; these
// constants only name them in code.
struct EventList {
  // Stands outside both groups: it has no prefix and is in neither All table, so a walk over the
  // tables does not meet it.
  static constexpr std::string_view NONE = "NONE";

  // The prefix is part of the text, so the same short name in both groups would still give two
  // different events. The compiler does not check that it matches the struct.
  struct GamePlay {
    static constexpr std::string_view RESET_CONFIG = "GamePlay.RESET_CONFIG";
    static constexpr std::string_view CHEAT_RESET_LEVEL = "GamePlay.CHEAT_RESET_LEVEL";
    static constexpr std::string_view UPDATE_GOLD = "GamePlay.UPDATE_GOLD";
    // Compare whole names, not beginnings: this 17-character text also opens the 29-character
    // GamePlay.NEW_GAME_AFTER_ARENA.
    static constexpr std::string_view NEW_GAME = "GamePlay.NEW_GAME";
    static constexpr std::string_view SHOW_GROUP_INIT_NEW = "GamePlay.SHOW_GROUP_INIT_NEW";
    static constexpr std::string_view CAMERA_NEW_GAME = "GamePlay.CAMERA_NEW_GAME";
    static constexpr std::string_view START_NEW_TURN = "GamePlay.START_NEW_TURN";
    static constexpr std::string_view READY_ALLY_AIM = "GamePlay.READY_ALLY_AIM";
    static constexpr std::string_view ALLY_SELECT_SHIP = "GamePlay.ALLY_SELECT_SHIP";
    static constexpr std::string_view ALLY_NEW_SHIP = "GamePlay.ALLY_NEW_SHIP";
    static constexpr std::string_view ALLY_NEW_SHIP_DONE = "GamePlay.ALLY_NEW_SHIP_DONE";
    static constexpr std::string_view ALLY_SHIP_SHOOT = "GamePlay.ALLY_SHIP_SHOOT";
    static constexpr std::string_view CAMERA_CANNON_STREAK = "GamePlay.CAMERA_CANNON_STREAK";
    static constexpr std::string_view ALLY_SHIP_SHOOT_COMPLETE = "GamePlay.ALLY_SHIP_SHOOT_COMPLETE";
    static constexpr std::string_view CAMERA_ENEMY_SHIP = "GamePlay.CAMERA_ENEMY_SHIP";
    static constexpr std::string_view ENEMY_SHIP_SHOOT = "GamePlay.ENEMY_SHIP_SHOOT";
    static constexpr std::string_view ENEMY_SHIP_DEAD = "GamePlay.ENEMY_SHIP_DEAD";
    static constexpr std::string_view GAMEOVER = "GamePlay.GAMEOVER";
    static constexpr std::string_view END_LEVEL_ADS = "GamePlay.END_LEVEL_ADS";
    static constexpr std::string_view HYBRID_COLLECT_CARD = "GamePlay.HYBRID_COLLECT_CARD";
    static constexpr std::string_view HYBRID_COLLECT_CARD_DONE = "GamePlay.HYBRID_COLLECT_CARD_DONE";
    static constexpr std::string_view CLICK_BUY_RANDOM_SHIP_COLLECTION =
        "GamePlay.CLICK_BUY_RANDOM_SHIP_COLLECTION";
    // At 43 characters this is the longest name here, within the 64 that a delayed raise stores
    // inline. A name beyond 64 would still work, but through a std::string.
    static constexpr std::string_view SUCCESS_BUY_RANDOM_SHIP_COLLECTION =
        "GamePlay.SUCCESS_BUY_RANDOM_SHIP_COLLECTION";
    // To the bus this name and the _WITH_ADS one below are unrelated texts, so code that treats
    // both alike must test for both.
    static constexpr std::string_view BUY_SHIP_CHOOSE_ONE_NORMAL = "GamePlay.BUY_SHIP_CHOOSE_ONE_NORMAL";
    static constexpr std::string_view BUY_SHIP_CHOOSE_ONE_WITH_ADS = "GamePlay.BUY_SHIP_CHOOSE_ONE_WITH_ADS";
    static constexpr std::string_view BUY_SHIP_SELECT_OLD_SHIP = "GamePlay.BUY_SHIP_SELECT_OLD_SHIP";
    static constexpr std::string_view BUY_SHIP_SELECT_NEW_SHIP = "GamePlay.BUY_SHIP_SELECT_NEW_SHIP";
    static constexpr std::string_view POPUP_HIDDEN_SELECT_OLD_SHIP = "GamePlay.POPUP_HIDDEN_SELECT_OLD_SHIP";
    static constexpr std::string_view POPUP_HIDDEN_SELECT_NEW_SHIP = "GamePlay.POPUP_HIDDEN_SELECT_NEW_SHIP";
    static constexpr std::string_view BUY_UPGRADE_CHOOSE_ONE_NORMAL =
        "GamePlay.BUY_UPGRADE_CHOOSE_ONE_NORMAL";
    static constexpr std::string_view BUY_UPGRADE_CHOOSE_ONE_WITH_ADS =
        "GamePlay.BUY_UPGRADE_CHOOSE_ONE_WITH_ADS";
    static constexpr std::string_view SLOT_MACHINE_DONE = "GamePlay.SLOT_MACHINE_DONE";
    static constexpr std::string_view NEW_GAME_AFTER_ARENA = "GamePlay.NEW_GAME_AFTER_ARENA";
    static constexpr std::string_view ON_COUNTDOWN_ARENA_DONE = "GamePlay.ON_COUNTDOWN_ARENA_DONE";
    static constexpr std::string_view ON_CREATE_ENEMIES_DONE = "GamePlay.ON_CREATE_ENEMIES_DONE";
    static constexpr std::string_view ON_CREATE_ALLY_DONE = "GamePlay.ON_CREATE_ALLY_DONE";
    static constexpr std::string_view ON_UPDATE_HP_BAR = "GamePlay.ON_UPDATE_HP_BAR";
    static constexpr std::string_view ALLY_SNIPER_START_AIM = "GamePlay.ALLY_SNIPER_START_AIM";
    static constexpr std::string_view ALLY_SNIPER_ZOOM_AIM = "GamePlay.ALLY_SNIPER_ZOOM_AIM";
    static constexpr std::string_view ALLY_SNIPER_END_AIM = "GamePlay.ALLY_SNIPER_END_AIM";
    static constexpr std::string_view CHANGE_TARGET_ENEMY = "GamePlay.CHANGE_TARGET_ENEMY";
    // Stands after the constants because a static member's initializer can only use names declared
    // above it. The size is written by hand and matches the 41 names. A new constant needs an
    // entry here and a higher number: too small a number does not compile, while too large a one
    // leaves empty views at the end.
    static constexpr std::array<std::string_view, 41> All = {
        RESET_CONFIG,
        CHEAT_RESET_LEVEL,
        UPDATE_GOLD,
        NEW_GAME,
        SHOW_GROUP_INIT_NEW,
        CAMERA_NEW_GAME,
        START_NEW_TURN,
        READY_ALLY_AIM,
        ALLY_SELECT_SHIP,
        ALLY_NEW_SHIP,
        ALLY_NEW_SHIP_DONE,
        ALLY_SHIP_SHOOT,
        CAMERA_CANNON_STREAK,
        ALLY_SHIP_SHOOT_COMPLETE,
        CAMERA_ENEMY_SHIP,
        ENEMY_SHIP_SHOOT,
        ENEMY_SHIP_DEAD,
        GAMEOVER,
        END_LEVEL_ADS,
        HYBRID_COLLECT_CARD,
        HYBRID_COLLECT_CARD_DONE,
        CLICK_BUY_RANDOM_SHIP_COLLECTION,
        SUCCESS_BUY_RANDOM_SHIP_COLLECTION,
        BUY_SHIP_CHOOSE_ONE_NORMAL,
        BUY_SHIP_CHOOSE_ONE_WITH_ADS,
        BUY_SHIP_SELECT_OLD_SHIP,
        BUY_SHIP_SELECT_NEW_SHIP,
        POPUP_HIDDEN_SELECT_OLD_SHIP,
        POPUP_HIDDEN_SELECT_NEW_SHIP,
        BUY_UPGRADE_CHOOSE_ONE_NORMAL,
        BUY_UPGRADE_CHOOSE_ONE_WITH_ADS,
        SLOT_MACHINE_DONE,
        NEW_GAME_AFTER_ARENA,
        ON_COUNTDOWN_ARENA_DONE,
        ON_CREATE_ENEMIES_DONE,
        ON_CREATE_ALLY_DONE,
        ON_UPDATE_HP_BAR,
        ALLY_SNIPER_START_AIM,
        ALLY_SNIPER_ZOOM_AIM,
        ALLY_SNIPER_END_AIM,
        CHANGE_TARGET_ENEMY,
    };
  };

  // The bus has one listener list and does not sort by prefix, so a listener is offered the events
  // of both groups.
  struct Service {
    static constexpr std::string_view LOAD_SCENE = "Service.LOAD_SCENE";
    static constexpr std::string_view INIT_DONE = "Service.INIT_DONE";
    static constexpr std::string_view LOGIN_DONE = "Service.LOGIN_DONE";
    static constexpr std::string_view FIREBASE_LOADED = "Service.FIREBASE_LOADED";
    static constexpr std::string_view FACEBOOK_LOADED = "Service.FACEBOOK_LOADED";
    static constexpr std::string_view INIT_AD_DONE = "Service.INIT_AD_DONE";
    // The one name the bus itself tests for: RaiseEventLocal leaves it out of the developer echo.
    static constexpr std::string_view COUNT_ONE_SEC = "Service.COUNT_ONE_SEC";
    static constexpr std::string_view REMOTE_CONFIG_LOADED = "Service.REMOTE_CONFIG_LOADED";
    static constexpr std::string_view UPDATE_TIME_SERVER = "Service.UPDATE_TIME_SERVER";
    // A constant missing from this table could still be raised, since RaiseEvent takes any text
    // and does not consult All; only code that walks the table would miss it.
    static constexpr std::array<std::string_view, 9> All = {
        LOAD_SCENE,   INIT_DONE,     LOGIN_DONE,           FIREBASE_LOADED,    FACEBOOK_LOADED,
        INIT_AD_DONE, COUNT_ONE_SEC, REMOTE_CONFIG_LOADED, UPDATE_TIME_SERVER,
    };
  };
};

}  // namespace Tarsk
