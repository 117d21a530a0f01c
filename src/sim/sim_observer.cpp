/*
 * Turns game events and per-frame totals into one PlayRecord row per play. NEW_GAME closes the row
 * if its game over has been seen, then Open starts the next; the enemy, ally and shot events fill
 * it in between, and AfterFrame feeds in gold, advertisements and damage. Closed rows wait until
 * TakeFinished hands them over. A play that had no game over before the next NEW_GAME leaves no
 * row, though its play number is used up.
 */
#include "sim/sim_observer.hpp"

#include <algorithm>

#include "battle/game_play_group.hpp"
#include "battle/hit_point.hpp"
#include "battle/ship.hpp"
#include "data/game.hpp"
#include "data/player_secret.hpp"
#include "framework/event_list.hpp"
#include "platform/core/time.hpp"

namespace skarrow::sim {

using GP = Tarsk::EventList::GamePlay;

void SimObserver::OnEventRaise(std::string_view gameEvent, const Tarsk::EventParam&) {
  const Tarsk::GamePlayGroup* group = GamePlay();
  if (gameEvent == GP::GAMEOVER) {
    ++gameOvers;
    const Tarsk::Game* game = Game();
    if (game && game->isWinLevel) ++won;
    if (m_Open && game) {
      // Must come before m_Ended is set: AfterFrame stops counting then, so the final hits would
      // be lost.
      CountDamage();
      m_Ended = true;
      m_Current.won = game->isWinLevel;
      m_Current.bossRevived = m_Current.boss && game->isBossRevived;
      // The total as of the last AfterFrame; a rewarded advertisement shown after this lifts the
      // total above the mark.
      m_RewardedAtEnd = m_RewardedInAll;
    }
  } else if (gameEvent == GP::NEW_GAME) {
    ++newGames;
    if (m_Open && m_Ended) {
      // With 100 gold at the start, 30 spent and 120 now, the level paid 120 - 100 + 30 = 50.
      if (const Tarsk::PlayerSecret* player = PlayerData()) m_Current.goldAfter = player->gold.floatValue;
      // The pay lands in the frame the next level starts in: what the gold rose by, with
      // what was spent meanwhile put back.
      m_Current.goldFromLevel = m_Current.goldAfter - m_Current.goldBefore + m_GoldSpent;
      m_Current.gameSeconds = engine::Time::time() - m_StartedAt;
      m_Current.adsShown = m_AdsInAll - m_AdsAtStart;
      // The game-over screen's only rewarded advertisement is the tripling offer.
      m_Current.tripled = m_RewardedInAll > m_RewardedAtEnd;
      m_Finished.push_back(m_Current);
    }
    Open();
  } else if (gameEvent == GP::ON_CREATE_ENEMIES_DONE && group) {
    // The sums start again, so a repeated event replaces them; boss is only ever switched on until
    // Open resets it.
    m_Current.enemies = 0;
    m_Current.enemyHp = m_Current.enemyDamage = 0;
    for (const auto& e : group->listEnemy)
      if (const Tarsk::Ship* ship = e.Get()) {
        ++m_Current.enemies;
        m_Current.enemyHp += ship->hitPoint ? ship->hitPoint->maxHP : 0;
        m_Current.enemyDamage += ship->damage;
        m_Current.boss = m_Current.boss || ship->isBoss;
      }
  } else if (gameEvent == GP::ON_CREATE_ALLY_DONE && group) {
    if (const Tarsk::Ship* ally = group->ally.Get()) {
      m_Current.allyAttack = ally->damage;
      m_Current.allyHp = ally->hitPoint ? ally->hitPoint->maxHP : 0;
    }
  } else if (gameEvent == GP::ALLY_SHIP_SHOOT) {
    ++m_Current.shots;
  }
}

void SimObserver::Open() {
  const Tarsk::PlayerSecret* player = PlayerData();
  // The play number is carried across the reset of the row.
  const int play = m_Current.play + 1;
  m_Current = PlayRecord{};
  m_Current.play = play;
  // Without a player the play stays closed: AfterFrame skips it and no row comes out.
  m_Open = player != nullptr;
  m_Ended = false;
  m_GoldSpent = 0.0;
  // The keys are ship addresses, which a later ship may reuse, so no old entry may survive.
  m_LastHp.clear();
  m_StartedAt = engine::Time::time();
  m_AdsAtStart = m_AdsInAll;
  if (!player) return;
  m_Current.level = player->levelGame;
  m_Current.attempt = ++m_Attempts[player->levelGame];
  m_Current.enemyLevel = player->levelGame + player->levelOffset;
  m_Current.goldBefore = player->gold.floatValue;
  m_Current.cheapestUpgrade = std::min(player->upgradeAttack.price, player->upgradeHP.price);
}

void SimObserver::CountDamage() {
  const Tarsk::GamePlayGroup* group = GamePlay();
  if (!group) return;
  // Hit points only go down by damage; a revive or a heal raises them and counts as nothing.
  auto count = [this](const Tarsk::Ship* ship, int& into) {
    if (!ship || !ship->hitPoint) return;
    const int hp = ship->hitPoint->hp;
    // The first sight of a ship only sets its baseline. Readings of 50, 30, 45 and 40 count 20 + 0
    // + 5 = 25.
    auto [it, fresh] = m_LastHp.emplace(ship, hp);
    if (!fresh) {
      if (hp < it->second) into += it->second - hp;
      it->second = hp;
    }
  };
  for (const auto& e : group->listEnemy) count(e.Get(), m_Current.damageDealt);
  // A ship moved to the dead list keeps its entry, so its last loss is counted too.
  for (const auto& e : group->listEnemyDead) count(e.Get(), m_Current.damageDealt);
  count(group->ally.Get(), m_Current.damageTaken);
}

void SimObserver::AfterFrame(double goldSpent, int adsShownInAll, int rewardedInAll) {
  // The totals are kept even with no play open, so that Open takes a current starting mark.
  m_AdsInAll = adsShownInAll;
  m_RewardedInAll = rewardedInAll;
  if (!m_Open) return;
  m_GoldSpent += goldSpent;
  if (!m_Ended) CountDamage();
}

std::vector<PlayRecord> SimObserver::TakeFinished() { return std::exchange(m_Finished, {}); }

}  // namespace skarrow::sim
