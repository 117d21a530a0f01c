/*
 * Plays the ally's side through the harness. PlayLevel repeats PlayTurn until the game is over,
 * and PlayTurn waits for the right to fire, presses, drags towards AimPoint and releases. Progress
 * is read from event counts and game state, so each wait is bounded in game time.
 */
#include "harness/scripted_aimer.hpp"

#include <algorithm>
#include <cmath>

#include "autoplay/aim_solver.hpp"
#include "battle/ship_sniper.hpp"
#include "framework/event_list.hpp"
#include "harness/screen_controls.hpp"
#include "platform/core/game_object.hpp"

namespace harness {

using GP = Tarsk::EventList::GamePlay;

std::optional<engine::Vector3> ScriptedAimer::AimPoint() const {
  std::optional<engine::Vector3> best = Tarsk::AimSolver::NearestMarkerPoint(m_Game.group());
  if (best) {
    best->x += m_Miss.x;
    best->y += m_Miss.y;
  }
  return best;
}

bool ScriptedAimer::DragReticleTo(const engine::Vector3& point, float maxSeconds) {
  const double end = m_Game.now() + maxSeconds;
  int settled = 0;
  while (m_Game.now() < end) {
    if (Tarsk::AimSolver::ReticleAt(m_Game.group(), point)) {
      // The reticle must be on the point in three checks in a row, with a frame between them; one
      // miss starts the count again, so a reticle merely passing over does not pass.
      if (++settled >= 3) return true;
    } else {
      settled = 0;
    }
    // Solved again for each frame, so the finger follows if the view changes during the drag.
    const std::optional<glm::vec2> finger = Tarsk::AimSolver::FingerFor(m_Game.group(), point);
    if (!finger) return false;
    m_Game.DragTo(*finger);
    m_Game.StepFrame();
  }
  return false;
}

bool ScriptedAimer::PlayTurn(float maxSeconds) {
  // Both counts are taken before the press, so the waits below need a new raise and are not met by
  // an earlier turn's events.
  const int started = m_Game.Count(GP::ALLY_SNIPER_START_AIM);
  const int ended = m_Game.Count(GP::ALLY_SNIPER_END_AIM);
  // The ready view lets the ally fire; the shot takes that away again.
  auto ready = [&] {
    const Tarsk::Ship* ally = m_Game.ally();
    return m_Game.game().isGameOver || (ally && ally->IsCanFire());
  };
  if (!m_Game.StepUntil(ready, maxSeconds)) return false;
  if (m_Game.game().isGameOver) return false;
  m_Game.screen().PressToAim(m_Game.screenCentre());
  if (!m_Game.StepUntilEvent(GP::ALLY_SNIPER_START_AIM, 5.0f, started + 1)) return false;
  m_Game.StepFrame();  // the reticle takes the first held frame
  m_LastMarkers.clear();
  if (const Tarsk::Ship* enemy = m_Game.group().enemy.Get(); enemy && enemy->sniper)
    for (const auto& t : enemy->sniper->listMaxDamageTarget)
      if (t) m_LastMarkers.push_back(t->gameObject()->name());
  // The release follows whatever happens here: without markers the finger stays at the centre, and
  // a drag that runs out of time fires from where it got to.
  if (auto point = AimPoint()) DragReticleTo(*point, 6.0f);
  m_Game.Release();
  m_Game.StepFrame();
  if (!m_Game.StepUntilEvent(GP::ALLY_SNIPER_END_AIM, 5.0f, ended + 1)) return false;
  m_LastStrength = m_Game.game().powerBarValue;
  // The turn is done once the shot is under way.
  m_Game.StepUntil(
      [&] {
        const Tarsk::Ship* ally = m_Game.ally();
        return !ally || !ally->IsCanFire();
      },
      3.0f);
  return true;
}

std::optional<bool> ScriptedAimer::PlayLevel(float maxSeconds) {
  const double end = m_Game.now() + maxSeconds;
  // Every new level ends its camera move at the start view; then the screen offers play.
  if (!m_Game.StepUntil([&] { return m_Game.Count(GP::CAMERA_NEW_GAME) >= m_Game.Count(GP::NEW_GAME); },
                        10.0f))
    return std::nullopt;
  m_Game.screen().TapToPlay();
  while (!m_Game.game().isGameOver && m_Game.now() < end) {
    if (!PlayTurn(static_cast<float>(end - m_Game.now()))) break;
  }
  // The loop may have used up the time. The remainder is then clamped to 0, and StepUntil tests
  // the flag once without stepping.
  if (!m_Game.StepUntil([&] { return m_Game.game().isGameOver; },
                        static_cast<float>(std::max(0.0, end - m_Game.now()))))
    return std::nullopt;
  return m_Game.game().isWinLevel;
}

}  // namespace harness
