/*
 * Plays one seeded game headless, frame by frame, and gathers its figures. StartGame sets up the
 * scene and hooks in the observer; after each frame the loop compares the gold and the observer's
 * counters with their last values to notice pay, spending, level ends and level starts. Each
 * finished level is saved, its rows are passed on and the summary is refreshed. The loop ends when
 * enough levels are done, when the stop flag is set, or when no level has ended for too long.
 */
#include "sim/sim_runner.hpp"

#include <chrono>
#include <ctime>
#include <memory>
#include <string>

#include "autoplay/auto_play_controller.hpp"
#include "data/data_controller.hpp"
#include "data/game.hpp"
#include "data/player_secret.hpp"
#include "framework/base_controller.hpp"
#include "framework/controllers.hpp"
#include "platform/backend/headless_backend.hpp"
#include "platform/core/game_object.hpp"
#include "platform/sdk/ad_mediation_sdk.hpp"
#include "scene/game_scene.hpp"
#include "scene/game_start.hpp"
#include "services/services_controller.hpp"
#include "sim/aiming_player.hpp"
#include "sim/sim_observer.hpp"

namespace skarrow::sim {

namespace {

int CardsBought(const Tarsk::PlayerSecret& p) { return p.buyCard.level + p.numberCardShipBuy; }

// Only differences of this sum are reported: Run subtracts the value at the start, so what the
// player already owned does not count.
int UpgradeLevels(const Tarsk::PlayerSecret& p) {
  return p.upgradeAttack.level + p.upgradeHP.level + p.sideCannon.level + CardsBought(p);
}

// Gives 0 without the services or their SDK, so the frame loop can call it unchecked.
int AdsShown(const Tarsk::ServicesController* services) {
  if (!services || !services->adMediationSdk) return 0;
  return static_cast<int>(services->adMediationSdk->InterstitialsDisplayed() +
                          services->adMediationSdk->RewardedAdsDisplayed());
}

int RewardedShown(const Tarsk::ServicesController* services) {
  return services && services->adMediationSdk
             ? static_cast<int>(services->adMediationSdk->RewardedAdsDisplayed())
             : 0;
}

// Processor time of the whole process, all threads together, so it can exceed the wall time.
double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

}  // namespace

SimRunner::SimRunner(scene::GameContent content, Options options)
    : m_Content(std::move(content)), m_Options(std::move(options)) {}

SimSummary SimRunner::Run() {
  // The registries are process-wide: a run starts and ends with none of another run's entries.
  scene::ResetGameRegistries();
  SimSummary summary;
  summary.seed = m_Options.seed;
  summary.levelsAsked = m_Options.levels;

  engine::HeadlessBackend backend;
  // Filled in by the extend hook during StartGame; the check after it catches a hook that never
  // ran.
  SimObserver* observer = nullptr;
  scene::GameStartOptions start;
  start.seed = m_Options.seed;
  // The SDKs answer on their own threads: the same seed plays the same game only if their
  // answers are in before each frame.
  start.waitForSdks = true;
  start.autoPlay = true;
  // Every save counts, the last one at quit too; the first failure is told at once.
  start.onSaveResult = [&summary, this](bool saved, const std::string& why) {
    if (saved) return;
    // Later failures raise the count but leave the first reason in place. The summary is held by
    // reference, so a save that fails during Quit is still counted.
    if (++summary.savesFailed == 1) {
      summary.firstSaveError = why;
      if (m_Options.onFirstSaveFailure) m_Options.onFirstSaveFailure(why);
    }
  };
  start.extend = [&observer](engine::Scene& scene, engine::GameObject& events) {
    engine::GameObject* object = scene.CreateGameObject("SimObserver", events.transform());
    observer = object->AddComponent<SimObserver>();
    // Hears a level's start before the battle sets it up in answer.
    object->transform()->SetAsFirstSibling();
  };
  // Stays empty without an aim skill; then neither hook is set and the bot takes its own shots.
  std::optional<AimingPlayer> aimer;
  if (m_Options.aimSkill) {
    aimer.emplace(*m_Options.aimSkill, m_Options.seed);
    start.beforeFrame = [&aimer, &backend] { aimer->BeforeFrame(backend); };
  }
  // Both clocks start before StartGame, so loading counts towards the wall and CPU seconds.
  const auto wallStart = std::chrono::steady_clock::now();
  const double cpuStart = CpuSeconds();
  scene::StartGame(backend, m_Content, std::move(start));
  Tarsk::Game* game = Tarsk::BaseController::Game();
  Tarsk::PlayerSecret* player = Tarsk::BaseController::PlayerData();
  auto* services = Tarsk::Controllers::Get<Tarsk::ServicesController>();
  if (!game || !player || !observer) {
    summary.stoppedBecause = "the game scene did not start";
    return summary;
  }
  if (aimer)
    if (auto* bot = Tarsk::Controllers::Get<Tarsk::AutoPlayController>())
      bot->takeAimedShot = [&aimer] { aimer->TakeTurn(); };
  summary.levelStart = summary.levelReached = player->levelGame;

  const int upgradesAtStart = UpgradeLevels(*player);
  const int cardsAtStart = CardsBought(*player);
  double gold = player->gold.floatValue;
  // Zero makes the stuck limit run from the start of game time until the first level ends.
  double lastLevelEndAt = 0.0;
  int newGamesAtLastEnd = 0;
  // Brings the derived figures up to date. The level counts and gold totals are not touched here,
  // since the loop keeps them itself.
  auto refresh = [&] {
    summary.levelReached = player->levelGame;
    summary.upgradesBought = UpgradeLevels(*player) - upgradesAtStart;
    summary.cardsBought = CardsBought(*player) - cardsAtStart;
    if (services && services->adMediationSdk) {
      summary.interstitialsShown = static_cast<int>(services->adMediationSdk->InterstitialsDisplayed());
      summary.rewardedAdsShown = static_cast<int>(services->adMediationSdk->RewardedAdsDisplayed());
    }
    summary.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    summary.cpuSeconds = CpuSeconds() - cpuStart;
    summary.gameSeconds = backend.virtualSeconds();
  };

  for (;;) {
    backend.StepFrame();
    // Gold only comes in at the collection and only goes out on upgrades, never in one frame.
    const double now = player->gold.floatValue;
    // A step from 100 to 130 adds 30 earned; one from 130 to 110 adds 20 spent.
    if (now > gold) summary.goldEarned += now - gold;
    if (now < gold) summary.goldSpent += gold - now;
    // Runs after the frame's events, so a NEW_GAME raised in this frame was handled with the
    // advertisement totals of the frame before.
    observer->AfterFrame(now < gold ? gold - now : 0.0, AdsShown(services), RewardedShown(services));
    gold = now;

    // The observer's counter running ahead of the summary is the sign that a level ended in this
    // frame.
    if (observer->gameOvers > summary.levelsPlayed) {
      summary.levelsPlayed = observer->gameOvers;
      summary.won = observer->won;
      summary.lost = summary.levelsPlayed - summary.won;
      lastLevelEndAt = backend.virtualSeconds();
      // Marks the starts seen so far, so only a NEW_GAME from a later frame passes the next check.
      newGamesAtLastEnd = observer->newGames;
    }
    // A level counts once its gold is in and the next one is set up: that is what is saved.
    if (summary.levelsPlayed > 0 && observer->newGames > newGamesAtLastEnd) {
      // Moves the mark on, so each start is handled once.
      newGamesAtLastEnd = observer->newGames;
      if (auto* data = Tarsk::Controllers::Get<Tarsk::DataController>()) data->SaveData();
      for (const PlayRecord& row : observer->TakeFinished())
        if (m_Options.onPlay) m_Options.onPlay(row);
      refresh();
      if (m_Options.onLevel) m_Options.onLevel(summary);
      // Leaving here and not at the game over lets the last level's gold be counted and saved
      // first.
      if (summary.levelsPlayed >= m_Options.levels) break;
    }
    if (m_Options.stop && m_Options.stop->load()) {
      summary.stoppedBecause = "interrupted";
      break;
    }
    // Measured in game time from the last game over, so a slow machine does not trip it. With the
    // default 900, a level that ended at 1200 s allows play until 2100 s.
    if (backend.virtualSeconds() - lastLevelEndAt > m_Options.stuckGameSeconds) {
      summary.stoppedBecause = "no level ended in " +
                               std::to_string(static_cast<int>(m_Options.stuckGameSeconds)) +
                               " s of game time at level " + std::to_string(player->levelGame);
      break;
    }
  }
  // An early stop can fall in the middle of a level, after the last refresh; the time Quit takes
  // is left out.
  refresh();
  backend.engine().Quit();  // the data controller saves the record
  scene::ResetGameRegistries();
  return summary;
}

}  // namespace skarrow::sim
