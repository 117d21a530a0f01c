/*
 * Chooses what stands behind a battle and paints it. The new-game event decides between the
 * camera's skybox and a gradient; SetActiveBG then picks a set by level or boss id, copies it into
 * `gradient`, and the parameterless SetColor writes that member to the sky object and the camera.
 * The two Pick methods take the same path, so `gradient` has to be filled before SetColor runs.
 */
#include "battle/background_controller.hpp"

#include <algorithm>

#include "data/config/game_config.hpp"
#include "data/game.hpp"
#include "data/player_secret.hpp"
#include "framework/event_list.hpp"
#include "platform/anim/camera.hpp"
#include "platform/core/random.hpp"

namespace Tarsk {

void BackgroundController::OnEventRaise(std::string_view gameEvent, const EventParam&) {
  if (gameEvent != EventList::GamePlay::NEW_GAME) return;
  const Tarsk::Game* game = Game();
  SetActiveBG(game->isRandomSkybox || game->SkyDomeForBoss());
  if (engine::GameObject* dome = m_SkyDomeObj.Get()) dome->SetActive(game->isHaveSkyDome);
  if (engine::GameObject* islands = m_FarIslandObj.Get()) islands->SetActive(true);
}

void BackgroundController::SetActiveBG(bool isGradient) {
  if (engine::Camera* cam = engine::Camera::main())
    cam->clearFlags = isGradient ? engine::CameraClearFlags::SolidColor : engine::CameraClearFlags::Skybox;
  if (engine::GradientSky* sky = gradientSkyCommon.Get()) sky->set_enabled(isGradient);
  if (!isGradient) return;
  const auto& sets = Config()->gradientBackgrounds;
  if (sets.empty()) return;
  const int count = static_cast<int>(sets.size());
  // Level 1 takes the first set and the list wraps: with 5 sets, level 6 gives 0 again. In C++ the
  // remainder keeps the sign, so level 0 gives -1, which the next line turns into 4.
  int at = (PlayerData()->levelGame - 1) % count;
  if (at < 0) at += count;
  // A boss id beyond the list is clamped rather than read past its end.
  if (Game()->SkyDomeForBoss()) at = std::clamp(Game()->gradientBGForBossId, 0, count - 1);
  gradient = sets[static_cast<size_t>(at)];
  SetColor();
}

void BackgroundController::SetColor() {
  if (engine::GradientSky* sky = gradientSkyCommon.Get()) {
    std::vector<engine::GradientSky::Key> keys;
    for (const auto& k : gradient.gradient.colorKeys) keys.push_back({k.time, k.color});
    sky->SetGradient(std::move(keys));
  }
  if (engine::Camera* cam = engine::Camera::main()) cam->backgroundColor = gradient.camColor;
}

void BackgroundController::SetColor(const engine::Color& bottom, const engine::Color& top) {
  if (engine::GradientSky* sky = gradientSkyCommon.Get()) sky->SetColors(bottom, top);
}

void BackgroundController::PickRandomColor() {
  const auto& sets = Config()->gradientBackgrounds;
  if (sets.empty()) return;
  gradient = sets[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(sets.size())))];
  SetColor();
}

void BackgroundController::PickIndexColor() {
  const auto& sets = Config()->gradientBackgrounds;
  if (sets.empty()) return;
  // Written back to the member: with 3 sets, an index of 7 becomes 2 and stays 2. The empty check
  // must come first, as clamp needs a lower bound no higher than the upper.
  index = std::clamp(index, 0, static_cast<int>(sets.size()) - 1);
  gradient = sets[static_cast<size_t>(index)];
  SetColor();
}

void BackgroundController::OnCloned(const engine::CloneMap& map) {
  gradientSkyCommon = map.Remap(gradientSkyCommon);
  m_SkyDomeObj = map.Remap(m_SkyDomeObj);
  m_FarIslandObj = map.Remap(m_FarIslandObj);
}

}  // namespace Tarsk
