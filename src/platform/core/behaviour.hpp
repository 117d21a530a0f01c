#pragma once

#include <cstdint>

#include "platform/core/component.hpp"

namespace engine {

// A component with lifecycle callbacks. The engine calls them only while the component is
// enabled and its object is active in the hierarchy; Awake runs once, on first activation.
class Behaviour : public Component {
 public:
  Behaviour() = default;
  Behaviour(const Behaviour& other) : Component(other), m_Enabled(other.m_Enabled) {}
  ~Behaviour() override;

  bool enabled() const { return m_Enabled; }
  void set_enabled(bool e);
  // Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationQuit() {}

  bool awoken() const { return m_Awoken; }
  bool started() const { return m_Started; }
  // Bumped whenever the object is deactivated or destroyed; routines started earlier end.
  std::uint32_t routineEpoch() const { return m_RoutineEpoch; }

 private:
  friend class Engine;
  friend class GameObject;
  friend class Scene;
  friend class BehaviourLists;
  bool m_Enabled = true;
  bool m_Awoken = false;
  bool m_Started = false;
  bool m_Registered = false;
  bool m_LiveEnabled = false;  // OnEnable delivered and OnDisable not yet
  std::uint32_t m_RoutineEpoch = 0;
  // The engine's callback lists: place (registration order), callbacks overridden, lists in.
  bool m_Listed = false;
  std::uint8_t m_Overrides = 0;
  std::uint8_t m_InLists = 0;
  std::uint64_t m_Order = 0;
};

}  // namespace engine
