#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/behaviour.hpp"
#include "platform/core/frame_system.hpp"
#include "platform/core/ref.hpp"
#include "platform/routine/routine.hpp"

namespace engine {

// Identifies one started routine, for stopping it early.
struct RoutineId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
};

// Advances every running routine once per frame. A routine ends when its body returns,
// when it is stopped, or when its owner is destroyed or its object deactivated.
class RoutineScheduler : public IFrameSystem {
 public:
  RoutineScheduler();
  ~RoutineScheduler() override;

  static RoutineScheduler& Current();
  static bool HasCurrent();

  RoutineId Start(Behaviour* owner, Routine routine);
  void Stop(RoutineId id);
  void StopAll(const Behaviour* owner);
  int runningCount() const;

  void OnFrame(float deltaTime, float unscaledDeltaTime) override;

 private:
  struct Entry {
    Routine::Handle handle;
    Ref<Behaviour> owner;
    std::uint32_t epoch = 0;
    std::uint64_t id = 0;
    bool stopped = false;
  };
  bool OwnerGone(const Entry& e) const;
  // Advances one routine (and its nested child first); false once it has finished.
  bool Step(Routine::Handle h, const Object* owner);
  static void DestroyChain(Routine::Handle h);

  std::vector<Entry> m_Entries;
  std::uint64_t m_NextId = 1;
  RoutineScheduler* m_Previous = nullptr;
};

// Starts `routine` on `owner` through the current scheduler.
RoutineId StartRoutine(Behaviour* owner, Routine routine);
void StopRoutine(RoutineId id);
void StopAllRoutines(const Behaviour* owner);

}  // namespace engine
