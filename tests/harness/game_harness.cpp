/*
 * Boots one headless game per harness object and lets a test drive it. The constructor sets up
 * process-wide state (registries, environment, preference store), loads the configuration, starts
 * the scene and runs one frame; after that, pointer calls and steps go through the backend. A
 * listener component inside the scene passes raised events to Hear, and StepUntilEvent polls the
 * resulting counts between frames. Because that state belongs to the process and not to the
 * object, harnesses have to live one after another.
 */
#include "harness/game_harness.hpp"

#include <stdexcept>

#include "data/security_preferences.hpp"
#include "framework/base_behaviour.hpp"
#include "framework/base_controller.hpp"
#include "framework/controllers.hpp"
#include "framework/event_controller.hpp"
#include "framework/pool.hpp"
#include "harness/screen_controls.hpp"
#include "platform/app/application.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/screen.hpp"
#include "platform/log/log.hpp"
#include "platform/store/memory_preference_store.hpp"
#include "scene/game_scene.hpp"
#include "scene/game_start.hpp"
#include "services/services_controller.hpp"

namespace harness {

namespace {

// Hears every event, as the screen and the services would.
class HarnessListener : public Tarsk::BaseController,
                        public Tarsk::IController,
                        public Tarsk::IEventListener {
  ENGINE_COMPONENT(HarnessListener)
 public:
  // Not owned. It is null until the constructor's extend callback sets it right after
  // AddComponent, and events that arrive before then are dropped.
  GameHarness* harness = nullptr;
  void LocateController() override {}
  void OnEventRaise(std::string_view e, const Tarsk::EventParam& p) override {
    if (harness) harness->Hear(e, Tarsk::EventParam::Get<float>(p.p0));
  }
};

}  // namespace

GameHarness::GameHarness() : GameHarness(Options{}) {}

// ScreenControls receives *this while the harness is still being built; that works because its
// constructor only stores the reference.
GameHarness::GameHarness(Options options)
    : m_Screen(std::make_unique<ScreenControls>(*this)), m_Record(options.record) {
  engine::Log::SetConsoleEcho(false);
  // The destructor resets these too, but it does not run when this constructor throws, so the next
  // harness has to reset on its way in.
  skarrow::scene::ResetGameRegistries();
  engine::Application::set_environment(options.deviceServices ? engine::Environment::Device
                                                              : engine::Environment::Development);
  engine::PreferenceStore::SetCurrent(options.store ? options.store
                                                    : std::make_shared<engine::MemoryPreferenceStore>());
  // The key material is the same for each harness, so a store handed from one game to the next is
  // opened with matching values.
  Tarsk::SecurityPreferences::Initialise(std::vector<unsigned char>(16, 3), "harness key phrase",
                                         "harness data phrase");

  auto loaded = skarrow::scene::LoadGameContent(SKARROW_ASSETS "/config");
  if (!loaded.ok()) throw std::runtime_error("the game's configuration does not load: " + loaded.error());
  m_Content = std::move(loaded).value();
  if (options.configure) options.configure(m_Content);
  if (!options.set.empty()) {
    auto switches = std::make_shared<Tarsk::RunStateSwitches>();
    for (const std::string& s : options.set)
      if (auto error = switches->Add(s)) throw std::invalid_argument(*error);
    // Replaces the switches as a whole, including a set that options.configure may just have put
    // into the content. With an empty options.set, whatever is there stays.
    m_Content.runStateSwitches = std::move(switches);
  }

  skarrow::scene::GameStartOptions start;
  start.seed = options.seed;
  // The SDKs answer on their own threads; a test sees their answers on fixed frames, however
  // loaded the machine is.
  start.waitForSdks = true;
  GameHarness* self = this;
  // Listens before the game's own controllers, so events are heard in the order raised.
  start.extend = [self](engine::Scene& scene, engine::GameObject& events) {
    engine::GameObject* listener = scene.CreateGameObject("HarnessListener", events.transform());
    listener->AddComponent<HarnessListener>()->harness = self;
    listener->transform()->SetAsFirstSibling();
  };
  skarrow::scene::StartGame(m_Backend, m_Content, std::move(start));
  // A frame probe set in here also sees the first frame, because the StepFrame below already goes
  // through it.
  if (options.beforeStart) options.beforeStart(*this);
  StepFrame();
}

GameHarness::~GameHarness() { skarrow::scene::ResetGameRegistries(); }

void GameHarness::Hear(std::string_view name, std::optional<float> p0) {
  // A name's string key is built only the first time it is raised; later raises find it by
  // string_view.
  auto it = m_Counts.find(name);
  if (it == m_Counts.end()) it = m_Counts.emplace(std::string(name), 0).first;
  ++it->second;
  // Counting is done before this exit, so Count and StepUntilEvent work with recording off, while
  // heard() and Names() stay empty.
  if (!m_Record) return;
  m_Heard.push_back({std::string(name), m_Backend.virtualSeconds(), p0});
}

void GameHarness::StepFrame() {
  if (m_Probe) m_Probe->BeforeFrame();
  m_Backend.StepFrame();
  if (m_Probe) m_Probe->AfterFrame();
}
// Goes straight to the backend and not through StepFrame above, so a frame probe is not told about
// these frames. StepSeconds does the same.
void GameHarness::StepFrames(int frames) { m_Backend.StepFrames(frames); }
void GameHarness::StepSeconds(float seconds) { m_Backend.StepSeconds(seconds); }
double GameHarness::now() const { return m_Backend.virtualSeconds(); }

// The condition is tested before the deadline, so one that already holds returns true without a
// frame, even with maxSeconds 0. Time is checked between frames, so the last frame may end a
// little past the limit.
bool GameHarness::StepUntil(const std::function<bool()>& done, float maxSeconds) {
  const double end = now() + maxSeconds;
  while (!done()) {
    if (now() >= end) return false;
    StepFrame();
  }
  return true;
}

// The count runs from the start of the game or the last ClearHeard, not from this call. To wait
// for one more raise after two, pass 3, that is Count(name) + 1.
bool GameHarness::StepUntilEvent(std::string_view name, float maxSeconds, int count) {
  return StepUntil([&] { return Count(name) >= count; }, maxSeconds);
}

int GameHarness::Count(std::string_view name) const {
  auto it = m_Counts.find(name);
  return it == m_Counts.end() ? 0 : it->second;
}

std::vector<std::string> GameHarness::Names(size_t from) const {
  std::vector<std::string> names;
  for (size_t i = from; i < m_Heard.size(); ++i) names.push_back(m_Heard[i].name);
  return names;
}

glm::vec2 GameHarness::screenSize() const {
  return {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
}

void GameHarness::Tap(glm::vec2 screen) {
  m_Finger = screen;
  m_Backend.Tap(screen);
}

void GameHarness::Press(glm::vec2 screen) {
  m_Finger = screen;
  m_Pressed = true;
  m_Backend.PointerDown(screen);
}

void GameHarness::DragTo(glm::vec2 screen) {
  m_Finger = screen;
  m_Backend.PointerMove(screen);
}

// Lifts the finger where the last Tap, Press or DragTo left it, so a drag has to be finished
// before this call.
void GameHarness::Release() {
  m_Pressed = false;
  m_Backend.PointerUp(m_Finger);
}

// Without an aiming camera the result is the screen centre, which a caller cannot tell from a real
// projection.
glm::vec2 GameHarness::ScreenPointOnAimPlane(const engine::Vector3& world) const {
  const Tarsk::CameraData* input = group().cameraSniperInput.Get();
  if (!input || !input->component) return screenCentre();
  const engine::Vector3 s = input->component->WorldToScreenPoint(world);
  return {s.x, s.y};
}

// The accessors here dereference without a check, so they need the game's controllers to exist.
// ally() is the exception: it may return null.
Tarsk::Game& GameHarness::game() const { return *Tarsk::BaseController::Game(); }
Tarsk::PlayerSecret& GameHarness::player() const { return *Tarsk::BaseController::PlayerData(); }
Tarsk::GamePlayGroup& GameHarness::group() const { return *Tarsk::BaseController::GamePlay(); }
Tarsk::Ship* GameHarness::ally() const { return group().ally.Get(); }

// A snapshot: ships that die or appear in later frames do not change the returned vector.
std::vector<Tarsk::Ship*> GameHarness::enemies() const {
  std::vector<Tarsk::Ship*> living;
  for (const auto& e : group().listEnemy)
    if (Tarsk::Ship* s = e.Get(); s && s->IsAlive()) living.push_back(s);
  return living;
}

}  // namespace harness
