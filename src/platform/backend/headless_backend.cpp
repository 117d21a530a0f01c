/*
 * Drives the engine one fixed step at a time and replays scripted pointer actions into its input.
 * The pointer methods only queue; each frame runs the hook, feeds the queue in order, then ticks,
 * so what the hook queues still lands in that frame. The multi-frame steppers stop early once the
 * engine is asked to quit.
 */
#include "platform/backend/headless_backend.hpp"

#include "platform/core/screen.hpp"
#include "platform/input/input.hpp"

namespace engine {

HeadlessBackend::HeadlessBackend() : HeadlessBackend(Options{}) {}

HeadlessBackend::HeadlessBackend(Options options) : m_Options(options) {
  Screen::Set(options.width, options.height);
  Input::Reset();
  engine().set_drawsPictures(false);
}

void HeadlessBackend::ApplyQueuedInput() {
  for (const auto& a : m_Queued) {
    switch (a.kind) {
      case PointerAction::Down:
        Input::FeedPress(0, a.position);
        break;
      case PointerAction::Move:
        Input::FeedMove(a.position);
        break;
      case PointerAction::Up:
        Input::FeedRelease(0, a.position);
        break;
    }
  }
  m_Queued.clear();
}

void HeadlessBackend::StepFrame() {
  if (m_BeforeTick) m_BeforeTick();
  ApplyQueuedInput();
  m_VirtualSeconds += m_Options.frameSeconds;
  engine().Tick(m_Options.frameSeconds);
}

void HeadlessBackend::StepFrames(int frames) {
  for (int i = 0; i < frames && !engine().quitRequested(); ++i) StepFrame();
}

void HeadlessBackend::StepSeconds(float seconds) {
  // The small slack absorbs rounding in the summed steps, which could otherwise cost one extra
  // frame. Zero or negative seconds run none.
  const double end = m_VirtualSeconds + seconds - 1e-9;
  while (m_VirtualSeconds < end && !engine().quitRequested()) StepFrame();
}

void HeadlessBackend::PointerDown(glm::vec2 p) { m_Queued.push_back({PointerAction::Down, p}); }
void HeadlessBackend::PointerMove(glm::vec2 p) { m_Queued.push_back({PointerAction::Move, p}); }
void HeadlessBackend::PointerUp(glm::vec2 p) { m_Queued.push_back({PointerAction::Up, p}); }

void HeadlessBackend::Tap(glm::vec2 p) {
  PointerDown(p);
  StepFrame();
  PointerUp(p);
  StepFrame();
}

}  // namespace engine
