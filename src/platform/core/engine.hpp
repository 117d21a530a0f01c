#pragma once

#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/frame_system.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/time.hpp"

namespace engine {

// A subsystem stepped with the physics (rigid bodies, constraints).
class IFixedSystem {
 public:
  virtual ~IFixedSystem() = default;
  virtual void OnFixedStep(float fixedDeltaTime) = 0;
};

// Something drawn after each frame (a window backend, a screenshot writer).
class IRenderer {
 public:
  virtual ~IRenderer() = default;
  virtual void Render(Scene& scene) = 0;
};

// Owns the scene and runs the frame loop:
// input -> fixed steps -> Start/Update -> frame systems (routines, tweens) -> LateUpdate
// -> deferred destroys and scene loads -> render.
class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  Scene& scene() { return m_Scene; }

  // One frame of `realDeltaSeconds` of wall (or virtual) time.
  void Tick(float realDeltaSeconds);

  template <class S, class... Args>
  S& AddSystem(Args&&... args) {
    auto sys = std::make_unique<S>(std::forward<Args>(args)...);
    S& ref = *sys;
    m_Systems.push_back({std::type_index(typeid(S)), std::move(sys)});
    return ref;
  }
  template <class S>
  S* GetSystem() const {
    for (const auto& [type, sys] : m_Systems)
      if (type == std::type_index(typeid(S))) return static_cast<S*>(sys.get());
    return nullptr;
  }
  void AddFixedSystem(IFixedSystem* sys) { m_FixedSystems.push_back(sys); }
  void SetRenderer(IRenderer* r) { m_Renderer = r; }

  // Application focus: pause true when the app goes to the background, false on return.
  void SetPaused(bool paused);
  bool paused() const { return m_Paused; }
  // Delivers the quit callback once; the host then stops calling Tick.
  void Quit();
  bool quitRequested() const { return m_QuitRequested; }
  void RequestQuit() { m_QuitRequested = true; }

  // Off where nothing is drawn (headless runs): work that only feeds the picture, such as
  // moving particles, is skipped there; what the game reads keeps running.
  bool drawsPictures() const { return m_DrawsPictures; }
  void set_drawsPictures(bool on) { m_DrawsPictures = on; }
  // The current engine's drawsPictures (on without an engine, as a tool stepping by hand).
  static bool PicturesDrawn() { return !HasCurrent() || Current().drawsPictures(); }

  int targetFrameRate() const { return m_TargetFrameRate; }
  void set_targetFrameRate(int fps) { m_TargetFrameRate = fps; }

 private:
  void RunStarts();

  Scene m_Scene;
  std::vector<std::pair<std::type_index, std::unique_ptr<IFrameSystem>>> m_Systems;
  std::vector<IFixedSystem*> m_FixedSystems;
  IRenderer* m_Renderer = nullptr;
  Engine* m_PreviousCurrent = nullptr;
  bool m_Paused = false;
  bool m_QuitDelivered = false;
  bool m_QuitRequested = false;
  bool m_DrawsPictures = true;
  int m_TargetFrameRate = -1;
};

// Shorthands game code uses where the engines players know offer static calls.
inline void Destroy(Object* o) { Engine::Current().scene().Destroy(o); }
inline void DontDestroyOnLoad(GameObject* go) { Engine::Current().scene().DontDestroyOnLoad(go); }
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  return Engine::Current().scene().FindObjectOfType<T>(includeInactive);
}

}  // namespace engine
