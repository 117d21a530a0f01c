// Frame dispatch and event broadcast cost of the event controller with 20 controllers, and
// the same broadcast through libsigc++ (20 slots doing the same work) measured in the same run.
#include <benchmark/benchmark.h>
#include <sigc++/sigc++.h>

#include <array>
#include <string_view>

#include "alloc_counter.hpp"
#include "framework/base_controller.hpp"
#include "framework/controllers.hpp"
#include "framework/event_controller.hpp"
#include "framework/event_list.hpp"
#include "framework/pool.hpp"
#include "platform/core/engine.hpp"
#include "platform/log/log.hpp"
#include "platform/routine/routine_scheduler.hpp"

namespace {

// The handlers do one string comparison per event and one float addition per update, so they add
// little to the dispatch being timed while still leaving a result behind.
class BusyController : public Tarsk::BaseController,
                       public Tarsk::IController,
                       public Tarsk::IEventListener,
                       public Tarsk::IEventUpdate,
                       public Tarsk::IEventFixedUpdate,
                       public Tarsk::IEventLateUpdate {
  ENGINE_COMPONENT(BusyController)
 public:
  int heard = 0;
  float sum = 0;
  void LocateController() override { Tarsk::Controllers::Add<BusyController>(this); }
  void OnEventRaise(std::string_view e, const Tarsk::EventParam&) override {
    if (e == Tarsk::EventList::GamePlay::START_NEW_TURN) ++heard;
  }
  void BehaviourUpdate(float dt) override { sum += dt; }
  void BehaviourFixedUpdate(float dt) override { sum += dt; }
  void BehaviourLateUpdate(float dt) override { sum += dt; }
};

// Builds a scene with one root holding the EventController and twenty child objects, each with a
// BusyController. The benchmarks construct it before reading the allocation counter, so set-up is
// neither timed nor counted.
struct Game {
  engine::Engine engine;
  Game() {
    engine::Log::SetConsoleEcho(false);
    // Static state outlives a Game, and the library may call a benchmark function several times
    // while settling on an iteration count, so each construction first clears what an earlier one
    // left.
    Tarsk::EventController::ResetStatics();
    Tarsk::Controllers::Clear();
    engine.AddSystem<engine::RoutineScheduler>();
    auto& scene = engine.scene();
    scene.BeginBuild();
    auto* root = scene.CreateGameObject("EventController");
    root->AddComponent<Tarsk::EventController>();
    // Keep this count equal to the size of SigcBus::listeners, or the two sides of the comparison
    // do different amounts of work.
    for (int i = 0; i < 20; ++i)
      scene.CreateGameObject("c", root->transform())->AddComponent<BusyController>();
    scene.EndBuild();
    for (int i = 0; i < 10; ++i) engine.Tick(1.0f / 60.0f);  // warm
  }
  // Runs before the engine member is destroyed, since a destructor's body precedes the teardown of
  // its members.
  ~Game() { Tarsk::EventController::ResetStatics(); }
};

void BM_FrameDispatch20Controllers(benchmark::State& state) {
  Game game;
  const std::size_t before = bench::AllocationCount();
  std::int64_t frames = 0;
  for (auto _ : state) {
    game.engine.Tick(1.0f / 50.0f);  // one fixed step per frame as well
    ++frames;
  }
  // An average over the run, so occasional allocations show as a fraction: 50 over 1000 frames
  // gives 0.05. The counter covers the whole process, not only the dispatch.
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_FrameDispatch20Controllers);

void BM_RaiseEventTo20Listeners(benchmark::State& state) {
  // Not named again, but it must outlive the loop: RaiseEvent is static, and this Game supplies
  // the listeners.
  Game game;
  const std::size_t before = bench::AllocationCount();
  std::int64_t events = 0;
  for (auto _ : state) {
    Tarsk::EventController::RaiseEvent(Tarsk::EventList::GamePlay::START_NEW_TURN);
    ++events;
  }
  state.counters["allocs_per_event"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(events);
}
BENCHMARK(BM_RaiseEventTo20Listeners);

// An event with one parameter the raiser already holds.
void BM_RaiseEventWithAParameterTo20Listeners(benchmark::State& state) {
  Game game;
  // Built before the count is read and then reused, so constructing it is neither timed nor
  // counted.
  const Tarsk::EventParam param(nullptr, 3);
  const std::size_t before = bench::AllocationCount();
  std::int64_t events = 0;
  for (auto _ : state) {
    Tarsk::EventController::RaiseEvent(Tarsk::EventList::GamePlay::START_NEW_TURN, param);
    ++events;
  }
  state.counters["allocs_per_event"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(events);
}
BENCHMARK(BM_RaiseEventWithAParameterTo20Listeners);

// The peer: a libsigc++ signal with the bus's signature and 20 slots that hear the event as
// the controllers do.
struct SigcListener {
  int heard = 0;
  void OnEventRaise(std::string_view e, const Tarsk::EventParam&) {
    if (e == Tarsk::EventList::GamePlay::START_NEW_TURN) ++heard;
  }
};

struct SigcBus {
  sigc::signal<void(std::string_view, const Tarsk::EventParam&)> signal;
  std::array<SigcListener, 20> listeners;
  // Each slot refers to an element of this bus's own array, so a copied or moved bus would still
  // call the original's listeners.
  SigcBus() {
    for (SigcListener& l : listeners) signal.connect(sigc::mem_fun(l, &SigcListener::OnEventRaise));
  }
};

void BM_PeerSigcEmitTo20Slots(benchmark::State& state) {
  SigcBus bus;
  const std::size_t before = bench::AllocationCount();
  std::int64_t events = 0;
  for (auto _ : state) {
    // The empty parameter is a temporary made on each pass, so its construction is part of the
    // measured cost, unlike the reused `param` in the next benchmark.
    bus.signal.emit(Tarsk::EventList::GamePlay::START_NEW_TURN, Tarsk::EventParam());
    ++events;
  }
  // Makes the count observable, so the compiler cannot drop the slot's work as unused.
  benchmark::DoNotOptimize(bus.listeners[0].heard);
  state.counters["allocs_per_event"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(events);
}
BENCHMARK(BM_PeerSigcEmitTo20Slots);

void BM_PeerSigcEmitWithAParameterTo20Slots(benchmark::State& state) {
  SigcBus bus;
  const Tarsk::EventParam param(nullptr, 3);
  const std::size_t before = bench::AllocationCount();
  std::int64_t events = 0;
  for (auto _ : state) {
    bus.signal.emit(Tarsk::EventList::GamePlay::START_NEW_TURN, param);
    ++events;
  }
  benchmark::DoNotOptimize(bus.listeners[0].heard);
  state.counters["allocs_per_event"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(events);
}
BENCHMARK(BM_PeerSigcEmitWithAParameterTo20Slots);

}  // namespace

BENCHMARK_MAIN();
