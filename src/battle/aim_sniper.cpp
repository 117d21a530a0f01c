/*
 * Turns a held pointer into a reticle position, and that position into a shot. UpdatePosition
 * shifts targetPos by the drag and the shake, BoundTarget pulls it back towards the enemy, and the
 * transform then chases it. ShowDamage casts a ray from the cannon's bullet through the reticle
 * and leaves its result in the game's powerBarValue, in isMiss and, on a hit, in the cannon's
 * targetPos. After a miss, CalculateMissPos supplies that point instead. The camera, ship and
 * sniper links have to be set beforehand.
 */
#include "battle/aim_sniper.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/player_secret.hpp"
#include "framework/base_controller.hpp"
#include "platform/anim/physics.hpp"
#include "platform/anim/plane.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/random.hpp"
#include "platform/input/input.hpp"
#include "platform/tween/transform_tweens.hpp"

namespace Tarsk {

namespace tw = engine::tween;

bool AimSniper::IsBossLevel() {
  const PlayerSecret* player = BaseController::PlayerData();
  return player && player->IsBossLevel();
}

engine::WorldText* AimSniper::TxtDamage() const {
  const Tarsk::Game* game = BaseController::Game();
  return (game && game->isUseNewAim) ? newTxtDamage.Get() : txtDamage.Get();
}

// With no game data the old reticle is shown, the same fallback TxtDamage uses, so the visible
// label is the one written to.
void AimSniper::ApplyAim() {
  const Tarsk::Game* game = BaseController::Game();
  const bool useNew = game && game->isUseNewAim;
  if (engine::Transform* n = newAim.Get()) n->gameObject()->SetActive(useNew);
  if (engine::SpriteRenderer* s = spriteRender.Get()) s->gameObject()->SetActive(!useNew);
  if (engine::WorldText* t = txtDamage.Get()) t->gameObject()->SetActive(!useNew);
}

// Writes the same six fields as ApplyGameSetting, so whichever of the two runs last wins.
void AimSniper::ApplyConfig(const SniperConfig& config) {
  dragScale = config.aimDragScale;
  dragSpeed = config.aimDragSpeed;
  shakeSpeed = config.aimShakeSpeed;
  shakeChangeTime = config.aimShakeChangeTime;
  damageDistScale = config.aimDamageScale;
  dragSpeedOnSide = config.aimSideSpeed;
}

void AimSniper::ApplyGameSetting(const Tarsk::Game& game) {
  dragScale = game.aimDragScale;
  dragSpeed = game.aimDragSpeed;
  shakeSpeed = game.aimShakeSpeed;
  shakeChangeTime = game.aimShakeChangeTime;
  damageDistScale = game.aimDamageScale;
  dragSpeedOnSide = game.aimSideSpeed;
}

// A null enemy keeps the previous target.
void AimSniper::SetTargetEnemy(Ship* enemy) {
  if (!enemy) return;
  enemyShip = enemy;
  targetSniper = enemy->sniper;
  const ShipSniper* sniper = targetSniper.Get();
  const engine::GameObject* marker = sniper ? sniper->templateAimTarget.Get() : nullptr;
  const engine::Vector3 at = marker ? marker->transform()->position() : enemy->transform()->position();
  const engine::Vector3 p = transform()->position();
  // Height is kept, while z moves to the target's depth, which GetWorldPosOnPlane then uses as the
  // drag plane.
  transform()->set_position({at.x, p.y, at.z});
}

void AimSniper::DoScaleNewAim(float duration) {
  gameObject()->SetActive(true);
  engine::Transform* n = newAim.Get();
  if (!n) return;
  n->set_localScale(engine::Vector3(4.0f));
  tw::Scale(n, engine::Vector3(6.0f), duration);
}

// Only the first call records a pose. It hangs under the same parent, so the copied local scale
// means the same there.
void AimSniper::CreatInitTransform() {
  if (initTransform) return;
  engine::GameObject* pose =
      gameObject()->scene()->CreateGameObject("InitTransform-AimSniper", transform()->parent());
  pose->transform()->SetPositionAndRotation(transform()->position(), transform()->rotation());
  pose->transform()->set_localScale(transform()->localScale());
  initTransform = pose->transform();
}

void AimSniper::SetTransformInit() {
  const engine::Transform* pose = initTransform.Get();
  if (!pose) return;
  transform()->SetPositionAndRotation(pose->position(), pose->rotation());
  transform()->set_localScale(pose->localScale());
}

bool AimSniper::IsTapHold() const { return engine::Input::GetMouseButton(0); }

engine::Vector3 AimSniper::GetWorldPosOnPlane(const engine::Camera& camera,
                                              const engine::Vector2& screen) const {
  const engine::Ray ray = camera.ScreenPointToRay({screen.x, screen.y, 0.0f});
  const engine::Plane plane({0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, transform()->position().z});
  float enter = 0.0f;
  if (plane.Raycast(ray, enter)) return ray.GetPoint(enter);
  // A ray that misses the plane yields the reticle's own position, so the drag has a usable point.
  return transform()->position();
}

engine::Vector3 AimSniper::GetMousePos(const engine::Camera& camera) {
  const engine::Vector2 screen = engine::Input::mousePosition();
  inputViewPos = camera.ScreenToViewportPoint({screen.x, screen.y, 0.0f});
  return GetWorldPosOnPlane(camera, screen);
}

bool AimSniper::IsMoveByDirect(const engine::Camera& camera) {
  const engine::Vector2 screen = engine::Input::mousePosition();
  const engine::Vector3 view = camera.ScreenToViewportPoint({screen.x, screen.y, 0.0f});
  isMoveByDirect = view.x < 0.1f || view.x > 0.9f;
  return isMoveByDirect;
}

void AimSniper::SetInitDrag() {
  isTapHold = true;
  isMiss = false;
  // The drag starts from the pointer's present place, so the first held frame has no movement and
  // the reticle doesn't jump to the finger.
  if (const engine::Camera* cam = inputCamera.Get()) dragOldPos = GetMousePos(*cam);
  dragDirect = engine::Vector3(0.0f);
  targetPos = transform()->position();
  if (engine::Transform* marker = dragMoveTarget.Get()) {
    marker->gameObject()->SetActive(isTestDrag);
    marker->set_position(targetPos);
  }
  if (onStartDrag) onStartDrag();
}

void AimSniper::UpdateShake(float deltaTime) {
  if (curShakeTime <= 0.0f) {
    curShakeTime = shakeChangeTime;
    // A random point inside the unit circle, as a direction.
    engine::Vector2 v(0.0f);
    // Points outside the circle are redrawn, since the square's corners would favour diagonals;
    // near-zero ones are too, because they can't be normalized.
    do {
      v = {engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f)};
    } while (glm::dot(v, v) > 1.0f || glm::dot(v, v) < 1e-6f);
    v = glm::normalize(v);
    shakeDirect = {v.x, v.y, 0.0f};
  }
  curShakeTime -= deltaTime;
}

void AimSniper::BoundTarget() {
  const Ship* enemy = enemyShip.Get();
  if (!enemy) return;
  // x is the circle's radius and y the world height of its centre, which replaces the enemy's own
  // height. With radius 10, an offset of length 12 is cut to 10 in the same direction.
  const engine::Vector2 b = IsBossLevel() ? boundDistBoss : boundDist;
  const engine::Vector3 e = enemy->transform()->position();
  const engine::Vector3 c{e.x, b.y, e.z};
  const engine::Vector3 off = targetPos - c;
  if (glm::length(off) >= b.x) {
    targetPos = c + (glm::length(off) > 1e-6f ? glm::normalize(off) : engine::Vector3(0.0f)) * b.x;
    // Stops the side push in UpdatePosition until the pointer leaves the screen's outer tenths.
    isLimitByBound = true;
  }
}

void AimSniper::UpdatePosition(float deltaTime) {
  // Runs before the hold check, so the shake's timer counts down even while nothing is pressed.
  UpdateShake(deltaTime);
  if (!IsTapHold()) return;
  const engine::Camera* cam = inputCamera.Get();
  if (!cam) return;
  if (!isTapHold) SetInitDrag();  // the first held frame
  const engine::Vector3 p = GetMousePos(*cam);
  const engine::Vector3 delta = p - dragOldPos;
  const float length = glm::length(delta);
  // Movement is measured per frame and dragOldPos advances each time, so jitter shorter than
  // dragMin is dropped, not saved up.
  if (length >= dragMin) {
    dragDirect = delta / length;
    targetPos += delta * dragScale;
  }
  if (IsMoveByDirect(*cam)) {
    // Near a side edge there is little room left to drag, so a moving pointer also pushes the
    // target along its direction. A still one has no direction and adds nothing.
    if (!isLimitByBound && length > 1e-6f) targetPos += (delta / length) * dragSpeedOnSide * deltaTime;
  } else {
    isLimitByBound = false;
  }
  targetPos.z = transform()->position().z;
  targetPos += shakeDirect * shakeSpeed * deltaTime;
  BoundTarget();

  const engine::Vector3 at = transform()->position();
  const engine::Vector3 to = targetPos - at;
  const float step = dragSpeed * deltaTime;
  // Within one step the reticle lands exactly, which avoids overshoot and normalizing a zero
  // vector. At speed 30 and 0.02 s a step is 0.6 units. A speed of zero or less means no lag at
  // all.
  if (dragSpeed <= 0.0f || glm::length(to) <= step)
    transform()->set_position(targetPos);
  else
    transform()->set_position(at + glm::normalize(to) * step);
  if (engine::Transform* marker = dragMoveTarget.Get()) marker->set_position(targetPos);
  dragOldPos = p;
}

// Strength falls exponentially from 1 at the marker. With maxDist 25 and damageDistScale 5, a
// distance of 5 gives t = 0.2 and about 0.37; on a boss level it counts as 1.65 and gives about
// 0.72. Past maxDist it stays at about 0.007, not zero.
float AimSniper::CalculateDamageScale(const engine::Vector3& point, const engine::Vector3& marker,
                                      float maxDist) const {
  float d = glm::length(engine::Vector2(point.x, point.y) - engine::Vector2(marker.x, marker.y));
  if (IsBossLevel()) d *= 0.33f;
  const float t = maxDist > 0.0f ? std::clamp(d / maxDist, 0.0f, 1.0f) : 1.0f;
  return std::exp(-t * damageDistScale);
}

void AimSniper::ShowDamage() {
  Tarsk::Game* game = BaseController::Game();
  if (!game) return;
  // Cleared first, so the early returns below leave no strength from an earlier aim.
  game->powerBarValue = 0.0f;
  Ship* ally = allyShip.Get();
  Cannon* cannon = ally ? ally->cannon.Get() : nullptr;
  const ShipSniper* sniper = targetSniper.Get();
  if (!ally || !cannon || !cannon->bullet) return;
  const engine::Vector3 from = cannon->bullet->position();
  const engine::Vector3 dir = transform()->position() - from;
  if (glm::length(dir) < 1e-6f) return;
  const engine::Ray ray(from, glm::normalize(dir));
  // The muzzle can sit inside the ally's own hull colliders: those never stop its shot.
  engine::Physics::RaycastAll(ray, m_Hits, 1000.0f, layerMask);
  const engine::RaycastHit* hit = nullptr;
  for (const engine::RaycastHit& h : m_Hits)
    if (h.collider && !h.collider->transform()->IsChildOf(ally->transform())) {
      hit = &h;
      break;
    }
  // If the hit taken belongs to something other than the target ship, or lies at height 0 or
  // below, the shot is a miss.
  if (hit && sniper && sniper->IsOnShip(hit->collider) && hit->point.y > 0.0f) {
    float best = 0.0f;
    for (const auto& m : sniper->listAimTarget) {
      const engine::GameObject* marker = m.Get();
      if (!marker) continue;
      // Distance is measured where the ray crosses each marker's own plane, not at the hull. The
      // best marker counts alone; they don't add up.
      const engine::Plane plane(marker->transform()->forward(), marker->transform()->position());
      float enter = 0.0f;
      if (!plane.Raycast(ray, enter)) continue;
      best = std::max(
          best, CalculateDamageScale(ray.GetPoint(enter), marker->transform()->position(), distMaxDamage));
    }
    game->powerBarValue = best;
    isMiss = false;
    SetTextDamage(ally->GetPowerDamage(best));
    SetAimColor(best);
    cannon->targetPos = hit->point;
    return;
  }
  game->powerBarValue = 0.0f;
  isMiss = true;
  SetTextDamage(0);
  SetAimColor(0.0f);
}

void AimSniper::SetTextDamage(int damage) {
  if (engine::WorldText* t = TxtDamage()) t->text = std::to_string(damage);
}

void AimSniper::SetAimColor(float damageScale) {
  const int n = static_cast<int>(damageColors.size());
  if (n == 0) return;
  const float share = 1.0f / static_cast<float>(n);
  // With four colours each covers 0.25, so 0.6 picks index 2. A full 1.0 would give 4 and is
  // clamped to 3.
  const int index = std::clamp(static_cast<int>(damageScale / share), 0, n - 1);
  const engine::Color c = damageColors[static_cast<size_t>(index)];
  if (engine::SpriteRenderer* s = spriteRender.Get()) s->color = c;
  if (engine::SpriteRenderer* bg = newTxtDamageBG.Get()) bg->color = c;
}

void AimSniper::CalculateMissPos() {
  Ship* ally = allyShip.Get();
  Cannon* cannon = ally ? ally->cannon.Get() : nullptr;
  const Ship* enemy = enemyShip.Get();
  if (!cannon || !enemy) return;
  const engine::Vector3 reticle = transform()->position();
  if (reticle.y > 0.0f && cannon->bullet) {
    // The shot passes beside or over the ship, through the plane it stands in.
    const engine::Vector3 from = cannon->bullet->position();
    const engine::Plane plane(enemy->transform()->forward(), enemy->transform()->position());
    const engine::Vector3 dir = reticle - from;
    float enter = 0.0f;
    if (glm::length(dir) > 1e-6f && plane.Raycast(engine::Ray(from, glm::normalize(dir)), enter)) {
      // The direction has length 1, so `enter` is the distance to travel along it.
      cannon->targetPos = from + glm::normalize(dir) * enter;
      return;
    }
  }
  // A reticle at height 0 or below, or a line that doesn't cross the plane, sends the shot to
  // height 0, 70 units down the z axis from the enemy: z 200 becomes 130.
  cannon->targetPos = {reticle.x, 0.0f, enemy->transform()->position().z - 70.0f};
}

// References copied with the object are passed through the clone map here, so a Ref added to the
// class needs its own line.
void AimSniper::OnCloned(const engine::CloneMap& map) {
  spriteRender = map.Remap(spriteRender);
  txtDamage = map.Remap(txtDamage);
  newAim = map.Remap(newAim);
  newTxtDamage = map.Remap(newTxtDamage);
  newTxtDamageBG = map.Remap(newTxtDamageBG);
  initTransform = map.Remap(initTransform);
  inputCamera = map.Remap(inputCamera);
  allyShip = map.Remap(allyShip);
  enemyShip = map.Remap(enemyShip);
  targetSniper = map.Remap(targetSniper);
  dragMoveTarget = map.Remap(dragMoveTarget);
}

}  // namespace Tarsk
