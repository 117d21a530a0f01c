#include "sim/aiming_player.hpp"

#include "autoplay/aim_solver.hpp"
#include "battle/aim_sniper.hpp"
#include "battle/game_play_group.hpp"
#include "data/game.hpp"
#include "framework/base_controller.hpp"
#include "framework/controllers.hpp"
#include "platform/backend/headless_backend.hpp"
#include "platform/core/screen.hpp"
#include "ui/ui_controller.hpp"

namespace skarrow::sim {

namespace {

// At 60 frames a second: the sniper view comes within a second of the press, and a player
// who cannot settle on the point lets go after six.
constexpr int kFramesToZoom = 90;
constexpr int kFramesToSettle = 360;

}  // namespace

AimingPlayer::AimingPlayer(float skill, std::uint32_t seed) : m_Skill(skill), m_Random(seed ^ 0x5eedA11Du) {}

void AimingPlayer::Release(engine::HeadlessBackend& backend) {
  backend.PointerUp(m_Finger);
  m_Step = Step::Idle;
  m_Frames = 0;
}

void AimingPlayer::BeforeFrame(engine::HeadlessBackend& backend) {
  const Tarsk::GamePlayGroup* group = Tarsk::BaseController::GamePlay();
  const Tarsk::Game* game = Tarsk::BaseController::Game();
  const Tarsk::AimSniper* aim = group ? group->aimSniper.Get() : nullptr;
  if (!group || !game || game->isGameOver) {
    if (m_Step != Step::Idle) Release(backend);
    m_TurnWaiting = false;
    return;
  }
  ++m_Frames;
  switch (m_Step) {
    case Step::Idle:
      if (!m_TurnWaiting) return;
      m_TurnWaiting = false;
      m_Finger = {engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f};
      backend.PointerDown(m_Finger);
      m_Step = Step::Pressed;
      m_Frames = 0;
      return;
    case Step::Pressed:
      if (aim && aim->isControlDrag) {
        const float spread = (1.0f - m_Skill) * kSpreadAtSkillZero;
        m_Offset = {m_Error(m_Random) * spread, m_Error(m_Random) * spread};
        m_Step = Step::Dragging;
        m_Frames = m_Settled = 0;
      } else if (m_Frames > kFramesToZoom) {
        // The press was not taken for an aim: lift the finger and try again, and after a few
        // tries fire as the bot does, so that the turn never hangs.
        Release(backend);
        if (++m_Tries < 3) {
          m_TurnWaiting = true;
        } else if (Tarsk::UIController* ui = Tarsk::Controllers::Get<Tarsk::UIController>()) {
          ui->OnTapShoot();
        }
      }
      return;
    case Step::Dragging: {
      std::optional<engine::Vector3> point = Tarsk::AimSolver::NearestMarkerPoint(*group);
      if (!point || !aim || !aim->isControlDrag || m_Frames > kFramesToSettle) {
        ++m_ShotsAimed;
        Release(backend);
        return;
      }
      point->x += m_Offset.x;
      point->y += m_Offset.y;
      m_Settled = Tarsk::AimSolver::ReticleAt(*group, *point) ? m_Settled + 1 : 0;
      if (m_Settled >= 3) {
        ++m_ShotsAimed;
        Release(backend);
        return;
      }
      if (auto finger = Tarsk::AimSolver::FingerFor(*group, *point)) {
        m_Finger = *finger;
        backend.PointerMove(m_Finger);
      }
      return;
    }
  }
}

}  // namespace skarrow::sim
