/*
 * Runs long pseudo-random tween sessions in which callbacks change the very manager that is
 * calling them. Make builds tweens and sequences whose callbacks lead back to Chaos, and Chaos
 * picks a stored handle and an operation, sometimes calling Make again. Every random choice comes
 * from one seeded generator, so a failing seed can be run again. At the end all tweens are killed,
 * and the handles and the pool are checked for leftovers.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tween_test_util.hpp"

using engine::LoopType;
using engine::Sequence;
using engine::Tween;
using tween_test::TweenTest;

namespace {

// Callbacks that kill, complete, restart, pause and create tweens at random, on random
// handles (live, nested, stale). Nothing may crash or leak; run under the sanitizers.
class TweenStress : public TweenTest, public ::testing::WithParamInterface<std::uint32_t> {
 protected:
  // The seed must not be zero: the shifts and xors in Next would then return zero forever.
  TweenStress() : m_State(GetParam()) {}

  std::uint32_t Next() {
    m_State ^= m_State << 13;
    m_State ^= m_State >> 17;
    m_State ^= m_State << 5;
    return m_State;
  }
  // Gives 0 to 0.9999 in steps of 1/10000, so zero durations and delays can occur too.
  float Unit() { return static_cast<float>(Next() % 10000) / 10000.0f; }

  void Chaos() {
    ++chaosCalls;
    // The call is counted before this check, so chaosCalls includes calls that do nothing. An
    // empty list must return here because the modulo below would divide by zero.
    if (quiet || handles.empty()) return;
    Tween& h = handles[Next() % handles.size()];
    switch (Next() % 10) {
      case 0:
        h.Kill();
        break;
      case 1:
        h.Kill(true);
        break;
      case 2:
        h.Restart(Next() % 2 == 0);
        break;
      case 3:
        h.Pause();
        break;
      case 4:
        h.Play();
        break;
      case 5:
        mgr.Kill(&targets[Next() % 4], Next() % 2 == 0);
        break;
      case 6:
        // The cap stops callbacks that create tweens with more such callbacks from growing the
        // list without bound.
        if (handles.size() < 600) Make();
        break;
      case 7:
        h.OnUpdate([this] { Chaos(); });
        break;
      case 8:
        // KillAll comes up in about one of 4000 calls. If it were frequent, too little would stay
        // alive to test.
        if (Next() % 400 == 0) mgr.KillAll(Next() % 2 == 0);
        break;
      default:
        break;
    }
  }

  Tween MakeTween() {
    Value& v = values[Next() % values.size()];
    // Loop counts run from -1, which is endless, through 0 to 2. The shared targets let one
    // mgr.Kill by target hit several tweens at once.
    Tween t = To(v, Unit() * 10.0f, Unit() * 0.5f)
                  .SetTarget(&targets[Next() % 4])
                  .SetDelay(Next() % 3 == 0 ? Unit() * 0.2f : 0.0f)
                  .SetLoops(static_cast<int>(Next() % 4) - 1, static_cast<LoopType>(Next() % 3));
    if (Next() % 3 == 0) t.OnComplete([this] { Chaos(); });
    if (Next() % 3 == 0) t.OnStepComplete([this] { Chaos(); });
    if (Next() % 5 == 0) t.OnKill([this] { Chaos(); });
    return t;
  }

  void Make() {
    if (Next() % 3 != 0) {
      handles.push_back(MakeTween());
      return;
    }
    Sequence s = mgr.NewSequence();
    const int children = 1 + static_cast<int>(Next() % 4);
    for (int i = 0; i < children; ++i) {
      Tween c = MakeTween();
      // The handle is kept although the tween goes into a sequence, so Chaos also acts on nested
      // tweens directly.
      handles.push_back(c);
      switch (Next() % 3) {
        case 0:
          s.Append(c);
          break;
        case 1:
          s.Join(c);
          break;
        default:
          s.Insert(Unit(), c);
          break;
      }
      if (Next() % 2 == 0) s.InsertCallback(Unit(), [this] { Chaos(); });
    }
    if (Next() % 4 == 0) {
      // The inner sequence gets no entry in `handles` and always has a finite count of 1 to 3
      // loops.
      Sequence inner = mgr.NewSequence().AppendInterval(Unit()).AppendCallback([this] { Chaos(); });
      inner.SetLoops(1 + static_cast<int>(Next() % 3), static_cast<LoopType>(Next() % 2));
      s.Append(inner);
    }
    s.SetLoops(static_cast<int>(Next() % 4) - 1, static_cast<LoopType>(Next() % 3))
        .SetTarget(&targets[Next() % 4]);
    if (Next() % 2 == 0) s.OnComplete([this] { Chaos(); });
    handles.push_back(s);
  }

  // Must keep its size while tweens live, because the getters and setters made by To hold
  // references to the elements.
  std::vector<Value> values = std::vector<Value>(16);
  std::vector<Tween> handles;
  // Only the addresses matter, as keys for SetTarget and Kill.
  int targets[4] = {};
  long chaosCalls = 0;
  bool quiet = false;

 private:
  std::uint32_t m_State;
};

TEST_P(TweenStress, RandomOperationsFromCallbacksAreSafe) {
  for (int i = 0; i < 150; ++i) Make();
  long live = 0;
  for (int frame = 0; frame < 3000; ++frame) {
    live += mgr.ActiveCount();
    // One frame in a hundred may last up to 3 s, enough to pass many loop ends at once.
    const float dt = (Next() % 100 == 0) ? Unit() * 3.0f : Unit() * 0.05f;
    // One frame in ten has zero scaled time while unscaled time still advances.
    mgr.OnFrame(dt * (Next() % 10 == 0 ? 0.0f : 1.0f), dt);
    if (frame % 7 == 0) Chaos();
    // Trimming happens between frames, when no callback is working on the list.
    if (frame % 100 == 0 && handles.size() > 400) handles.erase(handles.begin(), handles.begin() + 200);
    if (frame % 10 == 0)
      for (int k = 0; k < 6; ++k) Make();
  }
  // The run must really have exercised things.
  EXPECT_GT(live / 3000, 8);
  // The loop above calls Chaos directly only 429 times, in every seventh frame, so the rest must
  // come from callbacks.
  EXPECT_GT(chaosCalls, 3000);
  quiet = true;  // KillAll acts on the tweens alive when called; OnKill could make new ones
  mgr.KillAll();
  Step(0.1f);
  EXPECT_EQ(mgr.ActiveCount(), 0);
  for (Tween& h : handles) EXPECT_FALSE(h.IsActive());
  // A slot that was never given back would leave fewer free slots than the capacity.
  EXPECT_EQ(mgr.PoolFree(), mgr.PoolCapacity());
}

INSTANTIATE_TEST_SUITE_P(Seeds, TweenStress,
                         ::testing::Values(0x1234567u, 1u, 42u, 0xDEADBEEFu, 777u, 31337u, 0xC0FFEEu, 99u));

}  // namespace
