#pragma once

#include "platform/core/engine.hpp"
#include "platform/routine/routine_scheduler.hpp"
#include "platform/tween/tween_manager.hpp"

namespace engine {

// The engine with its standard frame systems, in frame order: routines, then tweens.
// Every backend builds on one of these.
class EngineRuntime {
 public:
  EngineRuntime()
      : m_Routines(m_Engine.AddSystem<RoutineScheduler>()), m_Tweens(m_Engine.AddSystem<TweenManager>()) {
    TweenManager::SetCurrent(&m_Tweens);
  }

  Engine& engine() { return m_Engine; }
  Scene& scene() { return m_Engine.scene(); }
  RoutineScheduler& routines() { return m_Routines; }
  TweenManager& tweens() { return m_Tweens; }

 private:
  Engine m_Engine;
  RoutineScheduler& m_Routines;
  TweenManager& m_Tweens;
};

}  // namespace engine
