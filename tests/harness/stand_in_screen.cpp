/*
 * Sends the pointer input through the harness first and then raises the game event itself; none of
 * its methods calls StepFrame, unlike ScreenControls::PressToAim, so the caller has to step.
 */
#include "harness/stand_in_screen.hpp"

#include "framework/event_controller.hpp"
#include "framework/event_list.hpp"
#include "harness/game_harness.hpp"

namespace harness {

using GP = Tarsk::EventList::GamePlay;

void StandInScreen::TapToPlay() {
  m_Game.Tap(m_Game.screenCentre());
  Tarsk::EventController::RaiseEvent(GP::START_NEW_TURN);
}

void StandInScreen::PressToAim(glm::vec2 screen) {
  m_Game.Press(screen);
  Tarsk::EventController::RaiseEvent(GP::ALLY_SNIPER_ZOOM_AIM);
}

void StandInScreen::CollectGold() {
  m_Game.Tap(m_Game.screenCentre());
  Tarsk::EventController::RaiseEvent(GP::END_LEVEL_ADS);
}

}  // namespace harness
