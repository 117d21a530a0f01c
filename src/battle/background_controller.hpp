#pragma once

#include "data/config/background_color.hpp"
#include "data/config/color_preset.hpp"
#include "framework/base_controller.hpp"
#include "framework/event_receivers.hpp"
#include "platform/anim/gradient_sky.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"

namespace Tarsk {

// The sky of the battle: a skybox, or one of the configured gradient sets chosen by level,
// with the sky dome and the far islands.
class BackgroundController : public BaseController, public IController, public IEventListener {
  ENGINE_COMPONENT(BackgroundController)

 public:
  engine::Ref<engine::GradientSky> gradientSkyCommon;
  ColorPreset colorPick;  // kept for designers; nothing reads it
  int index = 0;
  BackgroundColor gradient;
  engine::Ref<engine::GameObject> m_SkyDomeObj;
  engine::Ref<engine::GameObject> m_FarIslandObj;

  void LocateController() override { Controllers::Add<BackgroundController>(this); }
  void OnEventRaise(std::string_view gameEvent, const EventParam& param) override;

  void SetActiveBG(bool isGradient);
  void SetColor();
  void SetColor(const engine::Color& bottom, const engine::Color& top);
  void PickRandomColor();
  void PickIndexColor();

  void OnCloned(const engine::CloneMap& map) override;
};

}  // namespace Tarsk
