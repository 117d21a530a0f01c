/*
 * Picks the one controller that drives a loaded scene and fans engine callbacks and named events
 * out to the components below it. Awake settles the instance, registers controllers and groups,
 * then, at once or after consent, lets InitFromAwake fill one receiver list per interface and run
 * the awake calls. Later callbacks and raised events each walk their own list. The lists are
 * filled only in InitFromAwake, so until then they are empty and nothing is forwarded.
 */
#include "framework/event_controller.hpp"

#include <algorithm>
#include <exception>

#include "platform/app/application.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/safe_call.hpp"
#include "platform/log/log.hpp"
#include "platform/routine/routine_scheduler.hpp"

namespace Tarsk {

engine::Ref<EventController> EventController::s_Instance;
engine::Ref<StaticObjectsContainer> EventController::s_StaticObjects;
// Set by the first Awake of a scene load and cleared in Start of the chosen instance, so the
// choice is made once per load.
bool EventController::s_IsCheckInstance = false;
bool EventController::s_DebugShowEventRaise = false;

EventController::~EventController() = default;

void EventController::ResetStatics() {
  s_Instance.Reset();
  s_StaticObjects.Reset();
  s_IsCheckInstance = false;
  s_DebugShowEventRaise = false;
}

void EventController::Awake() {
  engine::Scene& scene = gameObject()->scene() ? *gameObject()->scene() : engine::Engine::Current().scene();

  // Once per scene load: a newly loaded scene's controller replaces a kept one.
  if (!s_IsCheckInstance) {
    s_IsCheckInstance = true;
    std::vector<EventController*> all;
    scene.FindObjectsOfType(all, true);
    std::vector<EventController*> fresh;
    // A controller kept from an earlier scene is no candidate. With a kept A and a newly loaded B,
    // only B is left and takes over; with A alone, fresh is empty and A stays.
    for (EventController* ec : all)
      if (ec && ec != s_Instance.Get() && !ec->IsDestroyRequested()) fresh.push_back(ec);
    if (fresh.size() > 1) {
      engine::Log::Exception("More than 1 EventController on Scene");
      return;
    }
    if (fresh.size() == 1) {
      EventController* previous = s_Instance.Get();
      s_Instance = fresh.front();
      if (previous) scene.Destroy(previous->gameObject());
    }
  }
  if (s_Instance.Get() != this) return;

  engine::Log::Info("EventController Awake");
  if (m_IsDontDestroy) scene.DontDestroyOnLoad(gameObject());

  // The first container found is kept across scenes; a later scene's own copy is destroyed below,
  // so the static controllers do not exist twice.
  if (!s_StaticObjects) {
    if (auto* container = scene.FindObjectOfType<StaticObjectsContainer>()) {
      s_StaticObjects = container;
      scene.DontDestroyOnLoad(container->gameObject());
    }
  } else {
    std::vector<StaticObjectsContainer*> containers;
    scene.FindObjectsOfType(containers, true);
    for (StaticObjectsContainer* c : containers)
      if (c != s_StaticObjects.Get()) scene.Destroy(c->gameObject());
  }

  LocateController();
  if (m_SceneRootObj) LocateGroup(m_SceneRootObj->transform());

  if (IConsentGate* gate = scene.FindObjectOfType<IConsentGate>()) {
    // Everything below this object waits, suspended, until consent is settled.
    gameObject()->SetActive(false);
    engine::Ref<EventController> self(this);
    gate->StartGetConsent([self] {
      if (EventController* ec = self.Get()) {
        ec->gameObject()->SetActive(true);
        ec->InitFromAwake();
      }
    });
    return;
  }
  InitFromAwake();
}

void EventController::LocateOn(engine::GameObject* go) {
  if (!go->activeSelf()) return;
  if (auto* c = go->GetComponent<IController>()) c->LocateController();
}

// The static controllers register before the scene's own. When both add the same type, the scene's
// entry stays, since the last registration wins.
void EventController::LocateController() {
  Controllers::Add<EventController>(this);
  if (StaticObjectsContainer* s = s_StaticObjects.Get(); s && s->staticControllersParent)
    LocateController(s->staticControllersParent.Get());
  LocateController(transform());
}

void EventController::LocateController(engine::Transform* parentT) {
  if (!parentT) return;
  // Two levels: each child, then the child's own children, no deeper.
  const auto children = parentT->children();
  for (engine::Transform* child : children) {
    // An inactive child does not register itself, but its children are still visited and judged by
    // their own flags.
    LocateOn(child->gameObject());
    const auto grandChildren = child->children();
    for (engine::Transform* gc : grandChildren) LocateOn(gc->gameObject());
  }
}

void EventController::LocateGroup(engine::Transform* parentT) {
  if (!parentT) return;
  std::vector<IGroup*> groups;
  parentT->gameObject()->GetComponentsInChildren<IGroup>(groups, true);
  for (IGroup* g : groups) g->LocateGroup();
}

const EventParam& EventController::NoParam() {
  static const EventParam none;
  return none;
}

// Null means the receiver must be asked through IsActive; a returned object means its activeSelf
// gives the same answer without the virtual call.
const engine::GameObject* EventController::OwnFlagOf(IEventBehaviour* receiver) {
#if defined(__GNUC__) && !defined(__clang__)
  // GCC names the function a bound member resolves to; a controller that keeps
  // BaseController's IsActive resolves to it through its BaseController part.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
#pragma GCC diagnostic ignored "-Wpedantic"
  using Plain = bool (*)(BaseController*);
  auto* controller = dynamic_cast<BaseController*>(receiver);
  if (!controller || !controller->gameObject()) return nullptr;
  // A subclass with its own IsActive resolves to another function and yields null here; without
  // this test its rule would be bypassed.
  if ((Plain)(controller->*(&BaseController::IsActive)) != (Plain)(&BaseController::IsActive)) return nullptr;
  return controller->gameObject();
#pragma GCC diagnostic pop
#else
  return nullptr;
#endif
}

// Takes at most one receiver per object and interface. One that is inactive now is left out, and
// switching it on later does not add it; one switched off later stays listed and is skipped at
// each call.
template <class I>
void EventController::TakeFirst(engine::GameObject* go, std::vector<Receiver<I>>& out) {
  I* r = go->GetComponent<I>();
  if (r && r->IsActive())
    out.push_back({r, engine::Ref<engine::Object>(dynamic_cast<engine::Object*>(r)), OwnFlagOf(r)});
}

// Covers the same two levels as LocateController, without the parent itself. Each child precedes
// its own children, and receivers are called in that order.
template <class I>
void EventController::CollectUnder(engine::Transform* parentT, std::vector<Receiver<I>>& out) {
  if (!parentT) return;
  for (engine::Transform* child : parentT->children()) {
    TakeFirst<I>(child->gameObject(), out);
    for (engine::Transform* gc : child->children()) TakeFirst<I>(gc->gameObject(), out);
  }
}

template <class I>
void EventController::Collect(std::vector<Receiver<I>>& out) {
  out.clear();
  if (StaticObjectsContainer* s = s_StaticObjects.Get(); s && s->staticControllersParent)
    CollectUnder<I>(s->staticControllersParent.Get(), out);
  CollectUnder<I>(transform(), out);
}

void EventController::InitFromAwake() {
  // Every list is complete before the first BehaviourAwake, so an event raised from one already
  // meets the full listener list.
  Collect(m_Listeners);
  Collect(m_AwakeEvents);
  Collect(m_StartEvents);
  Collect(m_UpdateEvents);
  Collect(m_FixedUpdateEvents);
  Collect(m_PauseAppEvents);
  Collect(m_QuitAppEvents);
  Collect(m_LateUpdateEvents);
  m_ReceiversBuilt = true;

  engine::Log::SetFilter(engine::Application::isDevelopment() ? engine::LogType::Log
                                                              : engine::LogType::Warning);
  engine::Application::set_targetFrameRate(60);

  // Tested again at each call, because an earlier receiver may have destroyed or disabled this
  // one. The alive test comes first, as Active() goes through raw pointers.
  for (auto& r : m_AwakeEvents)
    if (r.alive && r.Active()) engine::SafeCall(r.alive.Get(), [&] { r.target->BehaviourAwake(); });
}

void EventController::Start() {
  if (s_Instance.Get() != this) return;
  engine::Log::Info("EventController Start");
  s_IsCheckInstance = false;
  for (auto& r : m_StartEvents)
    if (r.alive && r.Active()) engine::SafeCall(r.alive.Get(), [&] { r.target->BehaviourStart(); });
}

void EventController::Update() {
  const float dt = engine::Time::deltaTime();
  for (auto& r : m_UpdateEvents)
    if (r.alive && r.Active()) engine::SafeCall(r.alive.Get(), [&] { r.target->BehaviourUpdate(dt); });
}

void EventController::FixedUpdate() {
  const float dt = engine::Time::fixedDeltaTime();
  for (auto& r : m_FixedUpdateEvents)
    if (r.alive && r.Active()) engine::SafeCall(r.alive.Get(), [&] { r.target->BehaviourFixedUpdate(dt); });
}

void EventController::LateUpdate() {
  const float dt = engine::Time::deltaTime();
  for (auto& r : m_LateUpdateEvents)
    if (r.alive && r.Active()) engine::SafeCall(r.alive.Get(), [&] { r.target->BehaviourLateUpdate(dt); });
}

void EventController::OnApplicationPause(bool paused) {
  for (auto& r : m_PauseAppEvents)
    if (r.alive && r.Active()) engine::SafeCall(r.alive.Get(), [&] { r.target->BehaviourPauseApp(paused); });
}

void EventController::OnApplicationQuit() {
  for (auto& r : m_QuitAppEvents)
    if (r.alive && r.Active()) engine::SafeCall(r.alive.Get(), [&] { r.target->BehaviourQuitApp(); });
}

void EventController::RaiseEvent(std::string_view gameEvent, const EventParam& param) {
  if (EventController* ec = s_Instance.Get()) ec->RaiseEventLocal(gameEvent, param);
}

EventController::DelayedName::DelayedName(std::string_view name) {
  // The 17 characters of Service.INIT_DONE go into the array; 64 still fit, while 65 go to m_Long,
  // which view() prefers whenever it is not empty.
  if (name.size() <= m_Short.size()) {
    std::copy(name.begin(), name.end(), m_Short.begin());
    m_Size = name.size();
  } else {
    m_Long = std::string(name);
  }
}

// The name and parameter are taken by value, because the routine outlives the call that started it
// and a view into the caller's string could dangle.
engine::Routine EventController::DelayRoutine(float timeDelay, DelayedName gameEvent, EventParam param) {
  co_await engine::WaitSeconds{timeDelay};
  // Fetched again after the wait: the instance may have been replaced or be gone by then.
  if (EventController* ec = s_Instance.Get()) ec->RaiseEventLocal(gameEvent.view(), param);
}

void EventController::RaiseEventDelay(float timeDelay, std::string_view gameEvent, const EventParam& param) {
  if (EventController* ec = s_Instance.Get())
    engine::StartRoutine(ec, DelayRoutine(timeDelay, DelayedName(gameEvent), param));
}

// If A and B listen in that order and A answers X by raising Y, the calls run A:X, A:Y, B:Y, B:X.
// If A throws on Y, B misses Y but still gets X, since the inner call catches it.
void EventController::RaiseEventLocal(std::string_view gameEvent, const EventParam& param) {
  if (s_DebugShowEventRaise && gameEvent != EventList::Service::COUNT_ONE_SEC)
    engine::Log::Info(fmt::format("RaiseEventLocal: {}", gameEvent));
  // Depth-first: an event raised inside a handler reaches everyone before this loop goes on.
  for (auto& r : m_Listeners) {
    if (!r.alive || !r.Active()) continue;
    try {
      r.target->OnEventRaise(gameEvent, param);
    } catch (const std::exception& e) {
      // A failing listener ends this broadcast only.
      engine::Log::Exception(fmt::format("{} (while handling {})", e.what(), gameEvent));
      return;
    } catch (...) {
      engine::Log::Exception(fmt::format("unknown exception (while handling {})", gameEvent));
      return;
    }
  }
}

}  // namespace Tarsk
