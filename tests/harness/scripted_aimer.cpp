#include "harness/scripted_aimer.hpp"

#include <algorithm>
#include <cmath>

#include "battle/aim_sniper.hpp"
#include "battle/ship_sniper.hpp"
#include "framework/event_list.hpp"
#include "harness/screen_controls.hpp"
#include "platform/core/game_object.hpp"

namespace harness {

using GP = Tarsk::EventList::GamePlay;

std::optional<engine::Vector3> ScriptedAimer::AimPoint() const {
  const Tarsk::AimSniper* aim = m_Game.group().aimSniper.Get();
  const Tarsk::Ship* ally = m_Game.ally();
  const Tarsk::Ship* enemy = m_Game.group().enemy.Get();
  if (!aim || !ally || !ally->cannon || !ally->cannon->bullet || !enemy || !enemy->sniper) return std::nullopt;
  const engine::Vector3 from = ally->cannon->bullet->position();
  const engine::Vector3 reticle = aim->transform()->position();
  std::optional<engine::Vector3> best;
  float bestDistance = 0.0f;
  for (const auto& m : enemy->sniper->listAimTarget) {
    const engine::GameObject* marker = m.Get();
    if (!marker) continue;
    const engine::Vector3 to = marker->transform()->position();
    if (std::abs(to.z - from.z) < 1e-3f) continue;
    const float t = (reticle.z - from.z) / (to.z - from.z);
    const engine::Vector3 onPlane = from + (to - from) * t;
    const float d = glm::length(engine::Vector2(onPlane.x - reticle.x, onPlane.y - reticle.y));
    if (!best || d < bestDistance) {
      best = onPlane;
      bestDistance = d;
    }
  }
  if (best) {
    best->x += m_Miss.x;
    best->y += m_Miss.y;
  }
  return best;
}

bool ScriptedAimer::DragReticleTo(const engine::Vector3& point, float maxSeconds) {
  Tarsk::AimSniper* aim = m_Game.group().aimSniper.Get();
  if (!aim) return false;
  const double end = m_Game.now() + maxSeconds;
  int settled = 0;
  while (m_Game.now() < end) {
    const engine::Vector3 at = aim->transform()->position();
    const engine::Vector3 error{point.x - at.x, point.y - at.y, 0.0f};
    if (glm::length(error) < 0.25f) {
      if (++settled >= 3) return true;
    } else {
      settled = 0;
    }
    // The reticle heads for a target that moves with the finger, scaled by dragScale: move
    // the finger so the target lands on the point, then let the reticle catch up.
    const float scale = std::max(0.05f, aim->dragScale);
    const engine::Vector3 targetError{point.x - aim->targetPos.x, point.y - aim->targetPos.y, 0.0f};
    const engine::Vector3 fingerWorld = aim->dragOldPos + targetError / scale;
    glm::vec2 screen = m_Game.ScreenPointOnAimPlane({fingerWorld.x, fingerWorld.y, at.z});
    const glm::vec2 size = m_Game.screenSize();
    // Away from the edge zones, where the reticle is pushed on by itself.
    screen.x = std::clamp(screen.x, size.x * 0.12f, size.x * 0.88f);
    screen.y = std::clamp(screen.y, 1.0f, size.y - 1.0f);
    m_Game.DragTo(screen);
    m_Game.StepFrame();
  }
  return false;
}

bool ScriptedAimer::PlayTurn(float maxSeconds) {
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
  if (auto point = AimPoint()) DragReticleTo(*point, 6.0f);
  m_Game.Release();
  m_Game.StepFrame();
  if (!m_Game.StepUntilEvent(GP::ALLY_SNIPER_END_AIM, 5.0f, ended + 1)) return false;
  m_LastStrength = m_Game.game().powerBarValue;
  // The turn is done once the shot is under way.
  m_Game.StepUntil([&] {
    const Tarsk::Ship* ally = m_Game.ally();
    return !ally || !ally->IsCanFire();
  }, 3.0f);
  return true;
}

std::optional<bool> ScriptedAimer::PlayLevel(float maxSeconds) {
  const double end = m_Game.now() + maxSeconds;
  // Every new level ends its camera move at the start view; then the screen offers play.
  if (!m_Game.StepUntil([&] { return m_Game.Count(GP::CAMERA_NEW_GAME) >= m_Game.Count(GP::NEW_GAME); }, 10.0f))
    return std::nullopt;
  m_Game.screen().TapToPlay();
  while (!m_Game.game().isGameOver && m_Game.now() < end) {
    if (!PlayTurn(static_cast<float>(end - m_Game.now()))) break;
  }
  if (!m_Game.StepUntil([&] { return m_Game.game().isGameOver; }, static_cast<float>(std::max(0.0, end - m_Game.now()))))
    return std::nullopt;
  return m_Game.game().isWinLevel;
}

}  // namespace harness
