#pragma once

#include <string>

#include "framework/base_controller.hpp"
#include "framework/controllers.hpp"
#include "framework/event_receivers.hpp"

namespace Tarsk {

// Moves the battle camera through the viewpoints of a turn, and at two points drives the
// battle on: it fires the ally's side cannons and ends a won level.
class CameraController : public BaseController, public IController, public IEventListener {
  ENGINE_COMPONENT(CameraController)

 public:
  // The zoom at which the enemy shows at its aiming size, as distance × zoom.
  static constexpr float kSniperZoomDistance = 231.6518f;
  // Seconds the camera keeps still on the ally's landed shot before it turns to the enemies.
  static constexpr float kHoldOnLanding = 0.6f;

  std::string gameEventDebug;

  void LocateController() override { Controllers::Add<CameraController>(this); }
  void OnEventRaise(std::string_view gameEvent, const EventParam& param) override;

  void MoveCameraToNewGame();
  void MoveCameraToCannon(float time, bool isOnStreak);
  void SniperZoomInCamera();
  void MoveCameraToAimSniper(float time);
  void SniperEndAimCamera();
  void MoveCameraToBullet();
  void MoveCameraToWaitEnemy();
  void MoveCameraToWinPos();

 private:
  static float CameraMove();
  int m_Level = 0;  // counts the levels begun, so a late call of the last one is dropped
};

}  // namespace Tarsk
