/*
 * Drives the wheels and the chain with two endlessly looping tween sequences. Init records the
 * rest pose of each link once, Roll kills the running sequences and builds new ones over those
 * poses, and Stop ends both.
 */
#include "battle/wheel_roll.hpp"

#include "platform/core/engine.hpp"
#include "platform/tween/transform_tweens.hpp"
#include "platform/tween/tweens.hpp"

namespace Tarsk {

namespace tw = engine::tween;

void WheelRoll::Init() {
  // A later Roll may find the links halfway between slots, and recording again would make those
  // positions the new chain.
  if (isInit) return;
  isInit = true;
  chainPos.clear();
  chainRot.clear();
  for (auto& c : chains) {
    engine::Transform* link = c.Get();
    // An empty link still gets an entry, so that an index means the same link in chains, chainPos
    // and chainRot.
    chainPos.push_back(link ? link->localPosition() : engine::Vector3(0.0f));
    chainRot.push_back(link ? link->localRotation() : engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
  }
}

void WheelRoll::Roll() {
  Init();
  Stop();
  // Wheels and links carry no collider and nothing reads their turn: only seen.
  if (!engine::Engine::PicturesDrawn()) return;
  const float turn = isClockWise ? 360.0f : -360.0f;
  m_WheelSequence = tw::Sequence();
  for (auto& w : wheels) {
    engine::Transform* wheel = w.Get();
    if (!wheel) continue;
    const engine::Vector3 to = wheel->localEulerAngles() + engine::Vector3(turn, 0.0f, 0.0f);
    m_WheelSequence.Insert(0.0f, tw::LocalRotate(wheel, to, timeWheel, engine::RotateMode::FastBeyond360)
                                     .SetEase(engine::Ease::Linear));
  }
  m_WheelSequence.SetLoops(-1).SetLink(engine::Ref<engine::Object>(gameObject()));

  const int n = static_cast<int>(chains.size());
  m_ChainSequence = tw::Sequence();
  for (int i = 0; i < n; ++i) {
    engine::Transform* link = chains[static_cast<size_t>(i)].Get();
    if (!link) continue;
    // Step k carries link i to the rest pose k places along. The last step leaves it one place
    // short of its own, so the jump back at the restart does not show when the links look alike.
    for (int k = 1; k < n; ++k) {
      // Adding n before the second remainder keeps the index from going negative: with n 4, i 0
      // and k 1 clockwise, -1 % 4 is -1, which becomes 3.
      const int to = ((isClockWise ? i - k : i + k) % n + n) % n;
      const engine::Vector3 pos = chainPos[static_cast<size_t>(to)];
      const engine::Quaternion rot = chainRot[static_cast<size_t>(to)];
      m_ChainSequence.Insert(timeChain * static_cast<float>(k - 1),
                             tw::LocalMove(link, pos, timeChain).SetEase(engine::Ease::Linear));
      engine::Ref<engine::Transform> r(link);
      m_ChainSequence.Insert(timeChain * static_cast<float>(k - 1),
                             tw::To([r] { return r ? r->localRotation() : engine::Quaternion(1, 0, 0, 0); },
                                    [r](const engine::Quaternion& q) {
                                      if (r) r->set_localRotation(q);
                                    },
                                    rot, timeChain)
                                 .SetEase(engine::Ease::Linear));
    }
  }
  m_ChainSequence.SetLoops(-1).SetLink(engine::Ref<engine::Object>(gameObject()));
}

void WheelRoll::Stop() {
  m_WheelSequence.Kill();
  m_ChainSequence.Kill();
}

}  // namespace Tarsk
