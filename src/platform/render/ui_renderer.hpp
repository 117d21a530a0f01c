#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/anim/camera.hpp"
#include "platform/anim/world_text.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/anchor_occlusion.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/rich_text.hpp"

struct ImDrawList;
struct ImFont;
struct ImGuiContext;

namespace engine {

// The 2D pass, through Dear ImGui's draw lists: world texts projected through the main
// camera, then the UI tree (RectTransform, Image, Text, Button) laid out on a 1080x1920
// reference canvas scaled to the window, then whatever goes on top (ads, the console).
class UiRenderer {
 public:
  static constexpr float kReferenceWidth = 1080.0f;
  static constexpr float kReferenceHeight = 1920.0f;
  // Glyphs are rasterised once at this size and scaled.
  static constexpr float kFontPixels = 64.0f;
  // Elements on world objects keep this far (canvas units) from the sides, and below this
  // band at the top (the screen's title and counters).
  static constexpr float kWorldLabelMargin = 12.0f;
  static constexpr float kWorldLabelTopBand = 340.0f;

  UiRenderer() = default;
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Needs the GL context current; fails when the DejaVu font is missing.
  std::optional<std::string> Init(SDL_Window* window, SDL_GLContext context);
  void ProcessEvent(const SDL_Event& e);

  // The pointer the GUI's widgets react to this frame (window points, held or not); without
  // one the GUI reads the system mouse.
  void SetPointer(Vector2 windowPoint, bool down) {
    m_Pointer = windowPoint;
    m_PointerDown = down;
    m_HasPointer = true;
  }
  void BeginFrame();
  void DrawWorldTexts(const std::vector<WorldText*>& texts, const Camera* camera);
  void DrawTree(const Scene& scene);
  void EndFrame();

  // Draw lists for this frame: under the UI (world texts) and over it (ads, console).
  ImDrawList* background() const;
  ImDrawList* overlay() const;
  ImFont* font() const { return m_Font; }
  // Display points per canvas unit, and the canvas size in its units.
  float canvasScale() const { return m_Scale; }
  Vector2 canvasSize() const { return m_Canvas; }
  // Display points per screen pixel (1 unless the screen is high-density).
  float pointsPerPixel() const { return m_PointsPerPixel; }

 private:
  struct Space {
    Vector2 origin{0.0f};  // canvas = origin + scale * local
    Vector2 scale{1.0f};
  };
  void DrawElement(const GameObject* go, const Vector2& parentMin, const Vector2& parentMax,
                   const Space& parent);
  // `owner` keys the label's layout, kept until its text, richness or colour changes.
  void DrawText(const void* owner, ImDrawList* list, const std::string& text, bool rich, unsigned color,
                float size, float x0, float y0, float x1, float y1, int align, bool shadow);

  // A label's text parsed into lines of pieces (an inline icon is a piece of its own). The
  // pieces look into the parsed runs; a changed text is parsed into the same runs and pieces,
  // so a label whose text changes (a counter, a timer) allocates nothing once it has had its
  // longest text.
  struct TextPiece {
    std::string_view text;
    unsigned color;
    std::string_view sprite;  // set for an inline icon
  };
  struct TextLayout {
    std::string text;
    bool rich = false;
    unsigned color = 0;
    bool laidOut = false;
    std::vector<RichTextRun> runs;  // the first `runCount` are this text's
    std::size_t runCount = 0;
    std::vector<TextPiece> pieces;
    std::vector<std::size_t> lineEnds;  // one past each line's last piece
    std::uint64_t lastFrame = 0;
  };
  TextLayout& LayoutOf(const void* owner, const std::string& text, bool rich, unsigned color);
  std::unordered_map<const void*, TextLayout> m_Layouts;
  std::uint64_t m_Frame = 0;

  // A UI root of the frame: on the canvas, or on a world object with its anchor's index.
  static constexpr std::size_t kOnCanvas = static_cast<std::size_t>(-1);
  struct Root {
    const GameObject* go;
    std::size_t anchor;
  };

  // Reused every frame.
  std::vector<std::pair<float, WorldText*>> m_TextOrder;
  std::vector<const Transform*> m_Walk;
  std::vector<Root> m_Roots;
  AnchorOcclusion m_Occlusion;
  ImGuiContext* m_Context = nullptr;
  ImFont* m_Font = nullptr;
  bool m_SdlReady = false;
  bool m_GlReady = false;
  bool m_InFrame = false;
  Vector2 m_Pointer{0.0f};
  bool m_PointerDown = false;
  bool m_HasPointer = false;
  float m_Scale = 0.5f;
  float m_PointsPerPixel = 1.0f;
  Vector2 m_Canvas{kReferenceWidth, kReferenceHeight};
  Vector2 m_Display{540.0f, 960.0f};
};

}  // namespace engine
