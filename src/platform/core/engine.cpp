/*
 * Drives the game one frame at a time. Tick advances the shared clock, runs pending Starts, then
 * fixed steps, Update, frame systems and LateUpdate, and finally flushes destroyed objects,
 * handles a pending load and renders. Behaviours are reached through the scene's callback lists,
 * and their state is tested again just before a call. Engines nest: a new one becomes current, and
 * its destructor restores the one before.
 */
#include "platform/core/engine.hpp"

#include <algorithm>

#include "platform/core/safe_call.hpp"
#include "platform/input/input.hpp"
#include "platform/log/log.hpp"

namespace engine {
namespace {
Engine* g_Current = nullptr;
constexpr int kMaxFixedStepsPerFrame = 8;
}  // namespace

Time::State& Time::s() {
  static State state;
  return state;
}

Engine::Engine() : m_PreviousCurrent(g_Current) {
  g_Current = this;
  Time::s() = Time::State{};
}

Engine::~Engine() {
  // Systems may hold callbacks into scene objects: drop them before the scene goes.
  m_Systems.clear();
  g_Current = m_PreviousCurrent;
}

Engine& Engine::Current() { return *g_Current; }
bool Engine::HasCurrent() { return g_Current != nullptr; }

void Engine::RunStarts() {
  BehaviourLists& lists = m_Scene.callbacks();
  lists.ForEach(BehaviourLists::kStart, [&lists](Behaviour* b) {
    if (b->m_Started || !b->m_Awoken || !b->isActiveAndEnabled() || b->IsDestroyRequested()) return;
    // Marked and refreshed before Start runs, so the behaviour leaves the Start list and joins its
    // per-frame lists even when its class has no Start of its own.
    b->m_Started = true;
    lists.Refresh(b);
    if (b->m_Overrides & BehaviourLists::kStartOverridden) SafeCall(b, [b] { b->Start(); });
  });
}

void Engine::Tick(float realDeltaSeconds) {
  if (realDeltaSeconds < 0.0f) realDeltaSeconds = 0.0f;
  auto& t = Time::s();
  t.frameCount += 1;
  t.realtimeSinceStartup += realDeltaSeconds;
  // A long hitch is cut to maximumDeltaTime here, while realtimeSinceStartup keeps the full delta.
  t.unscaledDeltaTime = std::min(realDeltaSeconds, t.maximumDeltaTime);
  t.unscaledTime += t.unscaledDeltaTime;
  t.deltaTime = t.unscaledDeltaTime * t.timeScale;
  t.time += t.deltaTime;

  // Start comes before a behaviour's first physics step or frame.
  RunStarts();
  // Fixed steps follow scaled time.
  t.fixedAccumulator += t.deltaTime;
  int steps = 0;
  BehaviourLists& lists = m_Scene.callbacks();
  // With a fixed step of 0.02 and 0.05 accumulated, two steps run and about 0.01 carries over to
  // the next frame.
  while (t.fixedAccumulator >= t.fixedDeltaTime && steps < kMaxFixedStepsPerFrame) {
    t.fixedAccumulator -= t.fixedDeltaTime;
    ++steps;
    lists.ForEach(BehaviourLists::kFixedUpdate, [](Behaviour* b) {
      if (b->m_Started && b->isActiveAndEnabled()) SafeCall(b, [b] { b->FixedUpdate(); });
    });
    for (IFixedSystem* s : m_FixedSystems) s->OnFixedStep(t.fixedDeltaTime);
  }
  // Reaching the cap drops the backlog, so slow steps cannot pile up more work for later frames.
  if (steps == kMaxFixedStepsPerFrame) t.fixedAccumulator = 0.0f;

  RunStarts();  // for anything activated during the physics steps
  lists.ForEach(BehaviourLists::kUpdate, [](Behaviour* b) {
    if (b->m_Started && b->isActiveAndEnabled()) SafeCall(b, [b] { b->Update(); });
  });
  for (auto& [type, sys] : m_Systems) sys->OnFrame(t.deltaTime, t.unscaledDeltaTime);
  lists.ForEach(BehaviourLists::kLateUpdate, [](Behaviour* b) {
    if (b->m_Started && b->isActiveAndEnabled()) SafeCall(b, [b] { b->LateUpdate(); });
  });

  Input::EndFrame();
  m_Scene.FlushDestroyed();
  m_Scene.ProcessPendingLoad();
  if (m_Renderer) m_Renderer->Render(m_Scene);
}

void Engine::SetPaused(bool paused) {
  if (paused == m_Paused) return;
  m_Paused = paused;
  m_Scene.callbacks().ForEach(BehaviourLists::kPause, [paused](Behaviour* b) {
    if (b->isActiveAndEnabled()) SafeCall(b, [b, paused] { b->OnApplicationPause(paused); });
  });
}

void Engine::Quit() {
  // Tested apart from m_QuitRequested, which RequestQuit may already have set without delivering
  // any callback.
  if (m_QuitDelivered) return;
  m_QuitDelivered = true;
  m_QuitRequested = true;
  m_Scene.callbacks().ForEach(BehaviourLists::kQuit, [](Behaviour* b) {
    if (b->isActiveAndEnabled()) SafeCall(b, [b] { b->OnApplicationQuit(); });
  });
}

}  // namespace engine
