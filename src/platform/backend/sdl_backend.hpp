#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <optional>
#include <string>

#include "platform/backend/engine_runtime.hpp"

namespace engine {

// Runs the engine in a desktop window: an SDL2 window with an OpenGL 3.3 core context, the
// mouse as the primary finger, a real clock. Drawing is the engine's renderer's business
// (Engine::SetRenderer); this class only opens the surface, feeds input and swaps.
class SdlBackend {
 public:
  struct Options {
    int width = 540;  // a phone held upright
    int height = 960;
    bool vsync = true;
    bool resizable = true;
    std::string title = "Skarrow";
    // Seconds of game time per frame whatever the real clock says; 0 keeps the real clock.
    // Scripted runs and screenshots then play the same on a fast and a loaded machine.
    float fixedStep = 0.0f;
    // Game time runs this many times as fast as the clock (or the fixed step) says.
    float speed = 1.0f;
  };
  enum class PointerKind { Down, Move, Up };
  // Sees every SDL event first (the debug GUI needs them).
  using EventHook = std::function<void(const SDL_Event&)>;
  // Sees every pointer action (screen pixels, bottom-left origin) before the game does;
  // returning true keeps it from the game (a full-screen ad in front of it).
  using PointerFilter = std::function<bool(PointerKind, glm::vec2)>;
  using FrameHook = std::function<void()>;

  SdlBackend();
  explicit SdlBackend(Options options);
  ~SdlBackend();
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  // Whether a window can be opened at all; `why` says what is missing. The video it starts is
  // kept for the next Open, so a game that checks first connects to the display once.
  static bool DisplayAvailable(std::string* why = nullptr);
  // Lets go of the video a check kept, for a program that checked and opens no window after.
  static void ForgetDisplayCheck();

  // Opens the window and its GL context. The error names what failed.
  std::optional<std::string> Open();
  bool isOpen() const { return m_Window != nullptr; }

  EngineRuntime& runtime() { return m_Runtime; }
  Engine& engine() { return m_Runtime.engine(); }
  Scene& scene() { return m_Runtime.scene(); }
  SDL_Window* window() const { return m_Window; }
  SDL_GLContext glContext() const { return m_Context; }
  bool vsyncOn() const { return m_VsyncOn; }

  void SetEventHook(EventHook hook) { m_EventHook = std::move(hook); }
  void SetPointerFilter(PointerFilter filter) { m_PointerFilter = std::move(filter); }
  // Runs before each engine tick (scripted input) and after each render, before the swap
  // (screenshots read the finished frame there).
  void SetBeforeTick(FrameHook hook) { m_BeforeTick = std::move(hook); }
  void SetAfterRender(FrameHook hook) { m_AfterRender = std::move(hook); }

  // One frame: window events, the engine's tick (which renders), the swap. False once the
  // game has quit (window closed or Engine::RequestQuit).
  bool RunFrame();
  // Frames until the game quits, or `maxFrames` when above 0; then delivers the quit.
  void Run(int maxFrames = 0);

  // Pointer actions in window pixels from the top-left, as the mouse reports them; scripts
  // replay through the same path.
  void PointerDown(glm::vec2 windowPixel) { Pointer(PointerKind::Down, windowPixel); }
  void PointerMove(glm::vec2 windowPixel) { Pointer(PointerKind::Move, windowPixel); }
  void PointerUp(glm::vec2 windowPixel) { Pointer(PointerKind::Up, windowPixel); }
  // Text typed on the keyboard: it arrives with the next frame's window events, as a key
  // press's text does.
  void TypeText(const std::string& utf8);

  // The finger as the debug GUI sees it this frame, in window points: where it last was, and
  // whether it is held or was pressed since the last frame (a tap within one frame still
  // reaches the GUI as a press). Real and scripted pointers alike; the GUI's own reading of
  // the system mouse would miss the scripted ones.
  struct GuiPointer {
    glm::vec2 windowPoint{0.0f};
    bool down = false;
    bool known = false;  // no pointer action yet
  };
  GuiPointer TakeGuiPointer();

  int framesRun() const { return m_Frames; }
  // Seconds the last frame's tick was given (after clamping).
  float lastDeltaSeconds() const { return m_LastDelta; }

  // Longest step the clock hands the engine; a stall (a debugger, a dragged window) does not
  // turn into one huge jump of game time.
  static constexpr float kMaxDeltaSeconds = 0.1f;

 private:
  void Pointer(PointerKind kind, glm::vec2 windowPixel);
  void HandleEvent(const SDL_Event& e);
  void UpdateScreenSize();
  float NextDelta();

  Options m_Options;
  EngineRuntime m_Runtime;
  SDL_Window* m_Window = nullptr;
  SDL_GLContext m_Context = nullptr;
  bool m_VideoStarted = false;
  bool m_VsyncOn = false;
  bool m_Minimised = false;
  bool m_Closed = false;
  bool m_FocusPaused = false;
  std::uint64_t m_LastCounter = 0;
  float m_LastDelta = 0.0f;
  int m_Frames = 0;
  GuiPointer m_GuiPointer;
  bool m_PointerHeld = false;
  bool m_PressedSinceGui = false;
  EventHook m_EventHook;
  PointerFilter m_PointerFilter;
  FrameHook m_BeforeTick;
  FrameHook m_AfterRender;
};

}  // namespace engine
