/*
 * Where pictures are drawn, decides on every late update whether the pin shows and where: it
 * counts the living enemies, looks up the current target and its HP bar, and switches the pin off
 * when one of these is lacking.
 */
#include "battle/target_marker.hpp"

#include <cmath>

#include "battle/game_play_group.hpp"
#include "framework/base_controller.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/time.hpp"

namespace Tarsk {

void TargetMarker::LateUpdate() {
  // The pin is a picture nothing in the game reads: where none is drawn it stays hidden.
  if (!engine::Engine::PicturesDrawn()) return;
  engine::GameObject* go = pin.Get();
  if (!go) return;
  const GamePlayGroup* group = BaseController::GamePlay();
  const Ship* target = group ? group->enemy.Get() : nullptr;
  int living = 0;
  if (group)
    for (const auto& e : group->listEnemy) living += (e && e->IsAlive()) ? 1 : 0;
  const HitPoint* bar = target ? target->hitPoint.Get() : nullptr;
  const bool show = living > 1 && target && target->IsAlive() && bar;
  if (go->activeSelf() != show) go->SetActive(show);
  if (!show) return;
  // With the default height and bob the lift swings between 6.2 and 7.8 units, one full bob taking
  // about 1.57 seconds.
  const float lift = height + bob * std::sin(static_cast<float>(engine::Time::time()) * 4.0f);
  go->transform()->set_position(bar->transform()->position() + engine::Vector3(0.0f, lift, 0.0f));
}

}  // namespace Tarsk
