#pragma once

// Boots the real game scene headless (in-memory store, the development bindings of the
// services, fixed seeds) and plays it as a player would: taps, presses, drags and releases
// on the screen, with time stepped by frames or seconds. It reads what the game shows.

#include <functional>
#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/game_play_group.hpp"
#include "battle/ship.hpp"
#include "data/game.hpp"
#include "data/player_secret.hpp"
#include "platform/backend/headless_backend.hpp"
#include "platform/store/preference_store.hpp"
#include "scene/game_content.hpp"

namespace harness {

class ScreenControls;

class GameHarness {
 public:
  struct Heard {
    std::string name;
    double at;  // virtual seconds
    std::optional<float> p0Float;
  };

  struct Options {
    std::uint32_t seed = 1;
    // Changes the loaded configuration before the scene is built.
    std::function<void(skarrow::scene::GameContent&)> configure;
    // Runs after the scene is loaded and before its first frame (the first level starts then).
    std::function<void(GameHarness&)> beforeStart;
    // Keeps the list of heard events (benchmarks turn it off: it allocates).
    bool record = true;
    // The services as on a device (the simulated ad network shows its ads) instead of their
    // development stand-ins.
    bool deviceServices = false;
    // Run-state switches as `--set` gives them (NAME=VALUE), after the A/B results.
    std::vector<std::string> set;
    // The preference store to play on (a game after another on the same device); a new empty
    // one when null.
    std::shared_ptr<engine::PreferenceStore> store;
  };

  // Told before and after each frame StepFrame (and so StepUntil) steps; benchmarks measure
  // frames with it.
  class FrameProbe {
   public:
    virtual ~FrameProbe() = default;
    virtual void BeforeFrame() = 0;
    virtual void AfterFrame() = 0;
  };

  GameHarness();
  // Throws when the shipped configuration does not load.
  explicit GameHarness(Options options);
  ~GameHarness();
  GameHarness(const GameHarness&) = delete;
  GameHarness& operator=(const GameHarness&) = delete;

  // Time
  void StepFrame();
  void StepFrames(int frames);
  void StepSeconds(float seconds);
  // Steps until `done` holds; false when `maxSeconds` of game time pass first.
  bool StepUntil(const std::function<bool()>& done, float maxSeconds = 30.0f);
  // Steps until `name` has been raised `count` times in all.
  bool StepUntilEvent(std::string_view name, float maxSeconds = 30.0f, int count = 1);
  double now() const;

  // The finger, in screen pixels (origin bottom-left).
  void Tap(glm::vec2 screen);
  void Press(glm::vec2 screen);
  void DragTo(glm::vec2 screen);
  void Release();
  bool isPressed() const { return m_Pressed; }
  glm::vec2 fingerPosition() const { return m_Finger; }
  glm::vec2 screenSize() const;
  glm::vec2 screenCentre() const { return screenSize() * 0.5f; }
  // The screen point over which the finger sits on the sniper's aim plane at `world`.
  glm::vec2 ScreenPointOnAimPlane(const engine::Vector3& world) const;

  // The battle screen's controls, pressed where they are drawn.
  ScreenControls& screen() { return *m_Screen; }

  // What the game shows
  Tarsk::Game& game() const;
  Tarsk::PlayerSecret& player() const;
  Tarsk::GamePlayGroup& group() const;
  Tarsk::Ship* ally() const;
  std::vector<Tarsk::Ship*> enemies() const;  // living, in spawn order
  const std::vector<Heard>& heard() const { return m_Heard; }
  int Count(std::string_view name) const;
  // The event names in the order they came, from index `from` on.
  std::vector<std::string> Names(size_t from = 0) const;
  void ClearHeard() {
    m_Heard.clear();
    m_Counts.clear();
  }

  engine::HeadlessBackend& backend() { return m_Backend; }
  void set_frameProbe(FrameProbe* probe) { m_Probe = probe; }
  const skarrow::scene::GameContent& content() const { return m_Content; }

  // Records what is raised (used by the harness's listener).
  void Hear(std::string_view name, std::optional<float> p0);

 private:
  engine::HeadlessBackend m_Backend;
  skarrow::scene::GameContent m_Content;
  std::unique_ptr<ScreenControls> m_Screen;
  std::vector<Heard> m_Heard;
  bool m_Record = true;
  // Every name's count, kept even when the list is not (looked up without allocating).
  std::map<std::string, int, std::less<>> m_Counts;
  glm::vec2 m_Finger{0.0f};
  bool m_Pressed = false;
  FrameProbe* m_Probe = nullptr;
};

}  // namespace harness
