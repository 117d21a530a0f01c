#include "platform/backend/sdl_backend.hpp"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/app/link_opener.hpp"
#include "platform/core/screen.hpp"
#include "platform/input/input.hpp"
#include "platform/log/log.hpp"

namespace engine {

SdlBackend::SdlBackend() : SdlBackend(Options{}) {}

SdlBackend::SdlBackend(Options options) : m_Options(std::move(options)) {
  Screen::Set(m_Options.width, m_Options.height);
  Input::Reset();
}

SdlBackend::~SdlBackend() {
  if (m_Window) LinkOpener::SetHandler({});
  if (m_Context) SDL_GL_DeleteContext(m_Context);
  if (m_Window) SDL_DestroyWindow(m_Window);
  if (m_VideoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

namespace {

#if defined(__SANITIZE_ADDRESS__)
// The GL driver is unloaded when the display closes, before the leak check at exit, which
// then cannot tell whose allocations those were. Under the sanitizer it stays mapped, so
// its leaks are reported by module name (and scripts/lsan-gl-drivers.supp excuses them).
int PinDriver(dl_phdr_info* info, size_t, void*) {
  const std::string name = info->dlpi_name ? info->dlpi_name : "";
  if (name.find("_dri.so") != std::string::npos) dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
  return 0;
}
void KeepGlDriverLoaded() { dl_iterate_phdr(PinDriver, nullptr); }
#else
void KeepGlDriverLoaded() {}
#endif

// With no screen SDL falls back to its off-screen driver, which nobody could see; that
// counts as no display unless it was asked for by name (SDL_VIDEODRIVER).
std::optional<std::string> NoVisibleDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) return std::string("no video driver");
  const std::string name = driver;
  if (name != "offscreen" && name != "dummy") return std::nullopt;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (asked && name == asked) return std::nullopt;
  return std::string("neither an X11 nor a Wayland display is reachable");
}

// Starts SDL's video on a display someone can see; why not, when it cannot. A display that
// is named (DISPLAY, WAYLAND_DISPLAY) but refuses a connection for a moment, as a busy X
// server can, is asked again a few times before giving up.
std::optional<std::string> StartVisibleVideo() {
  const bool named = (std::getenv("DISPLAY") && *std::getenv("DISPLAY")) ||
                     (std::getenv("WAYLAND_DISPLAY") && *std::getenv("WAYLAND_DISPLAY"));
  constexpr int kAttempts = 4;
  for (int attempt = 1;; ++attempt) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::string(SDL_GetError());
    auto missing = NoVisibleDisplay();
    if (!missing) return std::nullopt;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (!named || attempt == kAttempts) return missing;
    SDL_Delay(250);
  }
}

}  // namespace

namespace {
// The video a display check started, kept for the window that usually follows it: the game
// then connects to the display once at start-up, not twice.
bool g_VideoKeptByCheck = false;
}  // namespace

bool SdlBackend::DisplayAvailable(std::string* why) {
  if (g_VideoKeptByCheck) return true;
  const auto missing = StartVisibleVideo();
  if (missing) {
    if (why) *why = *missing;
    return false;
  }
  g_VideoKeptByCheck = true;
  return true;
}

void SdlBackend::ForgetDisplayCheck() {
  if (!g_VideoKeptByCheck) return;
  g_VideoKeptByCheck = false;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::optional<std::string> SdlBackend::Open() {
  if (m_Window) return std::nullopt;
  if (g_VideoKeptByCheck)
    g_VideoKeptByCheck = false;  // this window takes over the check's start
  else if (auto missing = StartVisibleVideo())
    return "no display: " + *missing;
  m_VideoStarted = true;

  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (m_Options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  m_Window = SDL_CreateWindow(m_Options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              m_Options.width, m_Options.height, flags);
  if (!m_Window) return std::string("the window could not be created: ") + SDL_GetError();
  m_Context = SDL_GL_CreateContext(m_Window);
  if (!m_Context) return std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
  SDL_GL_MakeCurrent(m_Window, m_Context);
  KeepGlDriverLoaded();
  m_VsyncOn = m_Options.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!m_Options.vsync) SDL_GL_SetSwapInterval(0);
  UpdateScreenSize();
  m_LastCounter = SDL_GetPerformanceCounter();
  // Mail and store links go to the desktop's own programs.
  LinkOpener::SetHandler([](const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    Log::Error(std::string("SDL_OpenURL failed: ") + SDL_GetError());
    return false;
  });
  return std::nullopt;
}

void SdlBackend::UpdateScreenSize() {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(m_Window, &w, &h);
  Screen::Set(w, h);
}

float SdlBackend::NextDelta() {
  const std::uint64_t now = SDL_GetPerformanceCounter();
  const double seconds =
      static_cast<double>(now - m_LastCounter) / static_cast<double>(SDL_GetPerformanceFrequency());
  m_LastCounter = now;
  if (m_Options.fixedStep > 0.0f) return m_Options.fixedStep * m_Options.speed;
  // The first frame has no previous one; give it a normal step.
  if (m_Frames == 0) return m_Options.speed / 60.0f;
  return std::clamp(static_cast<float>(seconds), 0.0f, kMaxDeltaSeconds) * m_Options.speed;
}

SdlBackend::GuiPointer SdlBackend::TakeGuiPointer() {
  GuiPointer p = m_GuiPointer;
  p.down = m_PointerHeld || m_PressedSinceGui;
  m_PressedSinceGui = false;
  return p;
}

void SdlBackend::TypeText(const std::string& utf8) {
  // SDL carries typed text in pieces of at most 31 bytes; a piece never splits a character.
  std::size_t at = 0;
  while (at < utf8.size()) {
    std::size_t n = std::min<std::size_t>(utf8.size() - at, SDL_TEXTINPUTEVENT_TEXT_SIZE - 1);
    while (n > 0 && at + n < utf8.size() && (static_cast<unsigned char>(utf8[at + n]) & 0xC0) == 0x80) --n;
    if (n == 0) break;
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = m_Window ? SDL_GetWindowID(m_Window) : 0;
    std::memcpy(e.text.text, utf8.data() + at, n);
    e.text.text[n] = '\0';
    SDL_PushEvent(&e);
    at += n;
  }
}

void SdlBackend::Pointer(PointerKind kind, glm::vec2 windowPixel) {
  m_GuiPointer.windowPoint = windowPixel;
  m_GuiPointer.known = true;
  if (kind == PointerKind::Down) {
    m_PointerHeld = true;
    m_PressedSinceGui = true;
  } else if (kind == PointerKind::Up) {
    m_PointerHeld = false;
  }
  // Window points to drawable pixels (they differ on high-density screens), then to the
  // bottom-left origin the game reads.
  int ww = 0, wh = 0;
  if (m_Window) SDL_GetWindowSize(m_Window, &ww, &wh);
  const float sx = ww > 0 ? static_cast<float>(Screen::width()) / ww : 1.0f;
  const float sy = wh > 0 ? static_cast<float>(Screen::height()) / wh : 1.0f;
  const glm::vec2 screen{windowPixel.x * sx, static_cast<float>(Screen::height()) - windowPixel.y * sy};
  if (m_PointerFilter && m_PointerFilter(kind, screen)) return;
  switch (kind) {
    case PointerKind::Down:
      Input::FeedPress(0, screen);
      break;
    case PointerKind::Move:
      Input::FeedMove(screen);
      break;
    case PointerKind::Up:
      Input::FeedRelease(0, screen);
      break;
  }
}

void SdlBackend::HandleEvent(const SDL_Event& e) {
  if (m_EventHook) m_EventHook(e);
  switch (e.type) {
    case SDL_QUIT:
      m_Closed = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT)
        PointerDown({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT)
        PointerUp({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
      break;
    case SDL_MOUSEMOTION:
      PointerMove({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          UpdateScreenSize();
          break;
        // Leaving the window is what a phone's home button is: the game pauses (and saves).
        case SDL_WINDOWEVENT_FOCUS_LOST:
          m_FocusPaused = true;
          engine().SetPaused(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          m_FocusPaused = false;
          if (!m_Minimised) engine().SetPaused(false);
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          m_Minimised = true;
          engine().SetPaused(true);
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          if (m_Minimised) {
            m_Minimised = false;
            if (!m_FocusPaused) engine().SetPaused(false);
          }
          UpdateScreenSize();
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

bool SdlBackend::RunFrame() {
  if (!m_Window || m_Closed || engine().quitRequested()) return false;
  SDL_Event e;
  if (m_Minimised) {
    // Nothing to show: wait for the window to come back instead of spinning.
    if (SDL_WaitEventTimeout(&e, 100)) HandleEvent(e);
  }
  while (SDL_PollEvent(&e)) HandleEvent(e);
  if (m_Closed || engine().quitRequested()) return false;
  if (m_Minimised) {
    m_LastCounter = SDL_GetPerformanceCounter();  // the time away is not game time
    return true;
  }
  if (m_BeforeTick) m_BeforeTick();
  m_LastDelta = NextDelta();
  engine().Tick(m_LastDelta);
  ++m_Frames;
  if (m_AfterRender) m_AfterRender();
  SDL_GL_SwapWindow(m_Window);
  return !engine().quitRequested();
}

void SdlBackend::Run(int maxFrames) {
  while (RunFrame()) {
    if (maxFrames > 0 && m_Frames >= maxFrames) break;
  }
  engine().Quit();
}

}  // namespace engine
