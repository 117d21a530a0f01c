#pragma once

#include <functional>
#include <string_view>

#include "framework/event_param.hpp"

namespace Tarsk {

// The receiver interfaces a controller implements to hear from the event controller.
// Each answers IsActive() with its own object's active flag.
class IEventBehaviour {
 public:
  virtual ~IEventBehaviour() = default;
  virtual bool IsActive() = 0;
};

class IEventListener : public virtual IEventBehaviour {
 public:
  virtual void OnEventRaise(std::string_view gameEvent, const EventParam& param) = 0;
};

class IEventAwake : public virtual IEventBehaviour {
 public:
  virtual void BehaviourAwake() = 0;
};

class IEventStart : public virtual IEventBehaviour {
 public:
  virtual void BehaviourStart() = 0;
};

class IEventUpdate : public virtual IEventBehaviour {
 public:
  virtual void BehaviourUpdate(float deltaTime) = 0;
};

class IEventFixedUpdate : public virtual IEventBehaviour {
 public:
  virtual void BehaviourFixedUpdate(float deltaTime) = 0;
};

class IEventLateUpdate : public virtual IEventBehaviour {
 public:
  virtual void BehaviourLateUpdate(float deltaTime) = 0;
};

class IEventPauseApp : public virtual IEventBehaviour {
 public:
  virtual void BehaviourPauseApp(bool isPause) = 0;
};

class IEventQuitApp : public virtual IEventBehaviour {
 public:
  virtual void BehaviourQuitApp() = 0;
};

// A controller registers itself in Controllers; a group registers itself in Pool.
class IController {
 public:
  virtual ~IController() = default;
  virtual void LocateController() = 0;
};

class IGroup {
 public:
  virtual ~IGroup() = default;
  virtual void LocateGroup() = 0;
};

// Settles the player's consent before the game starts. The event controller holds its own
// start-up until `onDone` runs.
class IConsentGate {
 public:
  virtual ~IConsentGate() = default;
  virtual void StartGetConsent(std::function<void()> onDone) = 0;
};

}  // namespace Tarsk
