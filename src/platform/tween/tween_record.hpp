#pragma once

// Internal to the tween engine: the pooled record behind every Tween and Sequence handle.

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/core/ref.hpp"
#include "platform/tween/ease.hpp"
#include "platform/tween/tween.hpp"
#include "platform/tween/tween_manager.hpp"

namespace engine::detail {

inline constexpr std::uint32_t kNoRecord = 0xFFFFFFFFu;

enum class RecordKind : std::uint8_t { Tweener, Sequence };

// One element of a sequence's timeline, kept sorted by `start` (ties in insertion order).
struct SeqEntry {
  float start = 0.0f;
  float end = 0.0f;
  std::uint32_t record = kNoRecord;  // the nested tween or sequence
  std::int32_t callback = -1;        // index into Record::seqCallbacks for a callback entry
};

struct Record {
  // --- hot: read every frame ---
  std::uint32_t generation = 1;  // bumped when the record goes back to the pool
  bool inUse = false;
  bool killed = false;
  bool nested = false;
  bool paused = false;
  bool unscaled = false;
  bool delayDone = true;
  bool initialized = false;  // start values read / sequence locked
  bool startFired = false;   // OnStart has run for this play
  bool complete = false;
  bool loopStartPending = true;  // the current loop's set-up (direction, rewind) is still to do
  bool backward = false;         // the current loop plays backwards (odd Yoyo loop)
  bool fresh = true;             // sequence: callbacks at the loop's start position not yet run
  bool hasLink = false;
  bool snapping = false;
  bool customEased = false;  // customEase is set (read here without touching it)
  RecordKind kind = RecordKind::Tweener;
  ValueKind valueKind = ValueKind::None;
  Ease ease = kDefaultEase;
  LoopType loopType = LoopType::Restart;
  float position = 0.0f;  // time inside the current loop, [0, duration]
  float duration = 0.0f;  // one loop
  float timeScale = 1.0f;
  float delay = 0.0f;
  float delayElapsed = 0.0f;
  float easeParam1 = kDefaultOvershoot;
  float easeParam2 = 0.0f;
  int loopIndex = 0;
  int loops = 1;  // effective loop count (-1 forever)
  glm::vec4 start{0.0f};
  glm::vec4 end{0.0f};
  glm::vec4 incOffset{0.0f};  // Incremental loops: what the finished loops added
  Setter4 setter;
  TweenCallback onUpdate;

  // --- everything else ---
  std::uint32_t stamp = 0;  // bumped by Restart/Complete so an interrupted update stops
  std::uint32_t parent = kNoRecord;
  bool relative = false;
  bool hasFrom = false;
  bool easeParamsSet = false;
  bool locked = false;
  RotateMode rotateMode = RotateMode::Fast;
  int loopsSetting = 1;  // as asked for (Complete may make an infinite tween finite)
  int id = kNoTweenId;
  const void* target = nullptr;
  float lastInsert = 0.0f;  // sequence: start of the last Append/Prepend/Join/Insert
  // Sequence: the forward stretch being processed ends at `stepAt`, and entries up to `stepDone`
  // have been handled; a callback that re-enters the sequence (Complete) picks up the rest of
  // the entries at that same instant.
  float stepAt = -1.0f;
  std::int32_t stepDone = INT32_MAX;
  glm::vec4 from{0.0f};
  glm::quat incQuat{1.0f, 0.0f, 0.0f, 0.0f};
  Getter4 getter;
  EaseFunction customEase;
  TweenCallback onStart;
  TweenCallback onStepComplete;
  TweenCallback onComplete;
  TweenCallback onKill;
  Ref<Object> link;

  // Punch and shake: offsets from the start value and the normalised end time of each segment.
  std::vector<glm::vec3> points;
  std::vector<float> segEnds;

  // Sequences.
  std::vector<SeqEntry> entries;
  std::vector<TweenCallback> seqCallbacks;
  std::vector<float> events;  // loop-local times where something starts, ends or fires (sorted)

  bool IsSequence() const { return kind == RecordKind::Sequence; }
  bool Alive() const { return inUse && !killed; }
  int FinalLoop() const { return loops < 0 ? INT32_MAX : loops - 1; }
};

}  // namespace engine::detail
