#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "framework/base_controller.hpp"
#include "framework/event_list.hpp"
#include "framework/event_param.hpp"
#include "framework/event_receivers.hpp"
#include "framework/static_objects_container.hpp"
#include "platform/routine/routine.hpp"

namespace Tarsk {

// The scene-root component through which the engine drives the game: it finds and
// registers the controllers, runs their start-up, forwards every frame, physics step,
// pause and quit to them, and carries the event bus.
class EventController : public BaseController, public IController {
  ENGINE_COMPONENT(EventController)

 public:
  // Scene set-up.
  bool m_IsDontDestroy = false;
  engine::Ref<engine::GameObject> m_SceneRootObj;

  EventController() = default;
  EventController(const EventController& other)
      : BaseController(other), m_IsDontDestroy(other.m_IsDontDestroy), m_SceneRootObj(other.m_SceneRootObj) {}
  ~EventController() override;

  static void RaiseEvent(std::string_view gameEvent, const EventParam& param);
  // Without a parameter: every listener reads the same empty one.
  static void RaiseEvent(std::string_view gameEvent) { RaiseEvent(gameEvent, NoParam()); }
  static const EventParam& NoParam();
  static void RaiseEventDelay(float timeDelay, std::string_view gameEvent, const EventParam& param = {});
  void RaiseEventLocal(std::string_view gameEvent, const EventParam& param);

  void LocateController() override;
  void LocateController(engine::Transform* parentT);
  void LocateGroup(engine::Transform* parentT);

  static EventController* Instance() { return s_Instance.Get(); }
  static StaticObjectsContainer* StaticObjects() { return s_StaticObjects.Get(); }
  static bool IsCheckInstance() { return s_IsCheckInstance; }

  // The developer echo of raised events (a cheat switches it).
  static void SetDebugShowEventRaise(bool on) { s_DebugShowEventRaise = on; }

  // Forgets the statics; for tests that build several games in one process.
  static void ResetStatics();

  // Whether the bus reads `receiver`'s object flag itself rather than asking it: true for a
  // controller that keeps BaseController's rule of activity (with GCC; other compilers ask).
  static bool ReadsOwnFlag(IEventBehaviour* receiver) { return OwnFlagOf(receiver) != nullptr; }

  bool receiversBuilt() const { return m_ReceiversBuilt; }
  std::size_t listenerCount() const { return m_Listeners.size(); }

  void OnCloned(const engine::CloneMap& map) override { m_SceneRootObj = map.Remap(m_SceneRootObj); }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  // A receiver with a weak handle to the component behind it: a destroyed controller is
  // skipped instead of being called through a dangling pointer.
  // `ownFlag` is the receiver's object when its activity is BaseController's (its object's
  // active flag): the bus reads the flag instead of asking through the interface.
  template <class I>
  struct Receiver {
    I* target;
    engine::Ref<engine::Object> alive;
    const engine::GameObject* ownFlag = nullptr;
    bool Active() const { return ownFlag ? ownFlag->activeSelf() : target->IsActive(); }
  };
  static const engine::GameObject* OwnFlagOf(IEventBehaviour* receiver);

  void InitFromAwake();
  template <class I>
  void Collect(std::vector<Receiver<I>>& out);
  template <class I>
  void CollectUnder(engine::Transform* parentT, std::vector<Receiver<I>>& out);
  template <class I>
  static void TakeFirst(engine::GameObject* go, std::vector<Receiver<I>>& out);
  void LocateOn(engine::GameObject* go);
  // An event's name kept for a delayed raise: inline when it is short, as every name of the
  // catalogue is, so a delayed event allocates nothing.
  class DelayedName {
   public:
    explicit DelayedName(std::string_view name);
    std::string_view view() const {
      return m_Long.empty() ? std::string_view(m_Short.data(), m_Size) : m_Long;
    }

   private:
    std::array<char, 64> m_Short{};
    std::size_t m_Size = 0;
    std::string m_Long;
  };
  static engine::Routine DelayRoutine(float timeDelay, DelayedName gameEvent, EventParam param);

  static engine::Ref<EventController> s_Instance;
  static engine::Ref<StaticObjectsContainer> s_StaticObjects;
  static bool s_IsCheckInstance;
  static bool s_DebugShowEventRaise;

  bool m_ReceiversBuilt = false;
  std::vector<Receiver<IEventListener>> m_Listeners;
  std::vector<Receiver<IEventAwake>> m_AwakeEvents;
  std::vector<Receiver<IEventStart>> m_StartEvents;
  std::vector<Receiver<IEventUpdate>> m_UpdateEvents;
  std::vector<Receiver<IEventFixedUpdate>> m_FixedUpdateEvents;
  std::vector<Receiver<IEventPauseApp>> m_PauseAppEvents;
  std::vector<Receiver<IEventQuitApp>> m_QuitAppEvents;
  std::vector<Receiver<IEventLateUpdate>> m_LateUpdateEvents;
};

}  // namespace Tarsk
