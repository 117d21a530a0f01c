/*
 * Draws world texts and the element tree through Dear ImGui draw lists, one frame at a time. Init
 * has to succeed first; each frame then runs BeginFrame, which measures the window and derives the
 * canvas scale, the drawing calls, and EndFrame, which hands the collected lists to OpenGL.
 * DrawTree gathers the roots, settles the visibility of those on world objects in one batch and
 * lets DrawElement recurse from each. Both kinds of text pass through DrawText, which reuses the
 * layouts cached by LayoutOf. World texts and elements share the background list, so whichever is
 * drawn later lies on top.
 */
#include "platform/render/ui_renderer.hpp"

#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <cmath>

#include "platform/anim/camera.hpp"
#include "platform/core/screen.hpp"
#include "platform/render/font_locator.hpp"
#include "platform/render/glyph_ranges.hpp"
#include "platform/render/insertion_sort.hpp"
#include "platform/render/sprite_shapes.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/list_view.hpp"
#include "platform/ui/rich_text.hpp"
#include "platform/ui/sprite_pictures.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/world_element_bounds.hpp"

namespace engine {
namespace {

// Channels are clamped before packing, so an over-bright 1.3 becomes 255.
ImU32 ToU32(const Color& c) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f),
                                               std::clamp(c.b, 0.0f, 1.0f), std::clamp(c.a, 0.0f, 1.0f)));
}

// Null counts as inactive. Parents are not looked at: both tree walks stop at an inactive object,
// so its children are never reached.
bool ActiveSelf(const GameObject* go) { return go && go->activeSelf() && !go->IsDestroyRequested(); }

}  // namespace

// Takes down just what Init managed to build, in reverse order, with the context made current
// because the backends work on the current one. A frame still open is closed without being
// rendered.
UiRenderer::~UiRenderer() {
  if (!m_Context) return;
  ImGui::SetCurrentContext(m_Context);
  if (m_InFrame) ImGui::EndFrame();
  if (m_GlReady) ImGui_ImplOpenGL3_Shutdown();
  if (m_SdlReady) ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext(m_Context);
}

// Returns the error text, or nothing on success. A failure leaves the parts already built in
// place; the ready flags record how far it got, and the destructor goes by them.
std::optional<std::string> UiRenderer::Init(SDL_Window* window, SDL_GLContext context) {
  const std::string fontFile = "DejaVuSans-Bold.ttf";
  const auto fontPath = FontLocator::Find(fontFile);
  if (!fontPath) return FontLocator::MissingMessage(fontFile);

  IMGUI_CHECKVERSION();
  m_Context = ImGui::CreateContext();
  ImGui::SetCurrentContext(m_Context);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // the game writes only to its data folder
  io.LogFilename = nullptr;
  ImGui::StyleColorsDark();

  ImFontConfig config;
  config.OversampleH = 2;
  config.OversampleV = 2;
  // The ranges are stored as unsigned short and reinterpreted as ImWchar below, so a build of
  // ImGui with 32-bit characters has to stop here. ImGui keeps the pointer, not a copy, until the
  // atlas is built at the end of Init.
  static_assert(sizeof(ImWchar) == sizeof(unsigned short));
  m_Font = io.Fonts->AddFontFromFileTTF(fontPath->c_str(), kFontPixels, &config,
                                        reinterpret_cast<const ImWchar*>(GlyphRanges::Ranges()));
  if (!m_Font) return "the font " + fontPath->string() + " could not be read";

  if (!ImGui_ImplSDL2_InitForOpenGL(window, context))
    return std::string("the GUI could not attach to the window");
  m_SdlReady = true;
  if (!ImGui_ImplOpenGL3_Init("#version 330 core"))
    return std::string("the GUI could not start its OpenGL renderer");
  m_GlReady = true;
  // The font atlas and the GUI's shader now, at load, rather than in the first frame.
  if (!ImGui_ImplOpenGL3_CreateDeviceObjects()) return std::string("the GUI could not build its font atlas");
  return std::nullopt;
}

void UiRenderer::ProcessEvent(const SDL_Event& e) {
  if (!m_SdlReady) return;
  ImGui::SetCurrentContext(m_Context);
  ImGui_ImplSDL2_ProcessEvent(&e);
}

void UiRenderer::BeginFrame() {
  if (!m_GlReady) return;
  ImGui::SetCurrentContext(m_Context);
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  // This sits between the backend's new frame, which writes the system mouse into the IO, and
  // ImGui::NewFrame, which reads it. Earlier it could be overwritten, later it would come a frame
  // late.
  if (m_HasPointer) {
    ImGuiIO& pointerIo = ImGui::GetIO();
    pointerIo.MousePos = ImVec2(m_Pointer.x, m_Pointer.y);
    pointerIo.MouseDown[0] = m_PointerDown;
  }
  ImGui::NewFrame();
  m_InFrame = true;
  // Layouts of labels not drawn for a while (gone, or hidden) are let go.
  constexpr std::uint64_t kForgetAfterFrames = 600;
  // The sweep runs on every 600th frame. A layout last used in frame 500 survives the sweep at 600
  // and goes at 1200, since 500 + 600 is below 1200.
  if (++m_Frame % kForgetAfterFrames == 0)
    std::erase_if(m_Layouts, [this](const auto& entry) {
      return entry.second.lastFrame + kForgetAfterFrames < m_Frame;
    });
  const ImGuiIO& io = ImGui::GetIO();
  // The floors of 1 here and on the screen width keep the divisions below from meeting zero when
  // the window has no area.
  m_Display = {std::max(io.DisplaySize.x, 1.0f), std::max(io.DisplaySize.y, 1.0f)};
  m_PointsPerPixel = m_Display.x / static_cast<float>(std::max(Screen::width(), 1));
  // The whole reference canvas fits the window; the canvas then stretches to its edges, so
  // anchored elements sit on the window's own sides.
  m_Scale = std::min(m_Display.x / kReferenceWidth, m_Display.y / kReferenceHeight);
  // A 540x1200 window gives min(0.5, 0.625) = 0.5, so the canvas becomes 1080x2400: the reference
  // width is kept and the spare height goes to the canvas.
  m_Canvas = m_Display / m_Scale;
}

// Null outside a frame, which DrawWorldTexts takes as its signal to draw nothing.
ImDrawList* UiRenderer::background() const { return m_InFrame ? ImGui::GetBackgroundDrawList() : nullptr; }
ImDrawList* UiRenderer::overlay() const { return m_InFrame ? ImGui::GetForegroundDrawList() : nullptr; }

void UiRenderer::EndFrame() {
  if (!m_InFrame) return;
  // Render also ends the ImGui frame, so the flag is cleared after it and the destructor does not
  // end the frame twice.
  ImGui::Render();
  m_InFrame = false;
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

// The owner's address is only a key and is never followed. If a new label turns up at an old
// address, the comparison below finds the difference and lays it out again. An unordered_map does
// not move its entries, so the returned reference holds until BeginFrame erases the entry.
UiRenderer::TextLayout& UiRenderer::LayoutOf(const void* owner, const std::string& text, bool rich,
                                             unsigned color) {
  TextLayout& layout = m_Layouts[owner];
  // Stamped on a cache hit too, or a label that never changes would be swept while still on
  // screen.
  layout.lastFrame = m_Frame;
  // laidOut tells a fresh entry from a real one, as its default values could otherwise match a
  // request.
  if (layout.laidOut && layout.text == text && layout.rich == rich && layout.color == color) return layout;
  layout.laidOut = true;
  layout.text = text;
  layout.rich = rich;
  layout.color = color;
  const ImVec4 c4 = ImGui::ColorConvertU32ToFloat4(color);
  const Color base(c4.x, c4.y, c4.z, c4.w);
  auto& runs = layout.runs;
  if (rich) {
    layout.runCount = RichText::ParseInto(layout.text, base, runs);
  } else {
    // Plain text becomes a single run, so the splitting below serves both cases. A reused run may
    // still hold an old sprite name, which is not read for the Text kind.
    if (runs.empty()) runs.emplace_back();
    runs[0].kind = RichTextRun::Kind::Text;
    runs[0].text = layout.text;
    runs[0].color = base;
    layout.runCount = 1;
  }
  // DrawText knows an icon by its non-empty sprite name, so a nameless one gets this name to keep
  // its square in the line. It is static because the pieces hold only views.
  static constexpr std::string_view kUnnamedIcon = "icon";
  auto& pieces = layout.pieces;
  auto& lineEnds = layout.lineEnds;
  pieces.clear();
  lineEnds.clear();
  for (std::size_t r = 0; r < layout.runCount; ++r) {
    const RichTextRun& run = runs[r];
    const ImU32 c = ToU32(run.color);
    if (run.kind == RichTextRun::Kind::Sprite) {
      pieces.push_back({std::string_view(run.text), c,
                        run.spriteName.empty() ? kUnnamedIcon : std::string_view(run.spriteName)});
      continue;
    }
    const std::string_view all(run.text);
    size_t start = 0;
    // Cuts the run at line breaks. "a\nb" gives the pieces "a" and "b" with line ends 1 and 2; an
    // empty line gets an empty piece and so keeps its height. A run without a break leaves its
    // line open, and the next run continues it.
    while (true) {
      const size_t nl = all.find('\n', start);
      pieces.push_back(
          {all.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start), c, {}});
      if (nl == std::string_view::npos) break;
      lineEnds.push_back(pieces.size());
      start = nl + 1;
    }
  }
  // Closes the last line, so there is at least one line end.
  lineEnds.push_back(pieces.size());
  return layout;
}

// Centres the block of lines vertically in the box and aligns each line by itself: 0 is left, 2 is
// right, anything else is the middle. Nothing is wrapped or clipped here, so long text runs past
// the box.
void UiRenderer::DrawText(const void* owner, ImDrawList* list, const std::string& text, bool rich,
                          unsigned color, float size, float x0, float y0, float x1, float y1, int align,
                          bool shadow) {
  if (!list || text.empty() || size < 1.0f) return;
  const ImVec4 c4 = ImGui::ColorConvertU32ToFloat4(color);
  const Color base(c4.x, c4.y, c4.z, c4.w);
  const TextLayout& layout = LayoutOf(owner, text, rich, color);
  // With size 40 a line takes 46. Two lines in a box from 0 to 200 start at 100 - 46 + 3 = 57 and
  // 103; the 3 is half the gap between line height and glyph size, which keeps the block centred.
  const float lineHeight = size * 1.15f;
  const float total = lineHeight * static_cast<float>(layout.lineEnds.size());
  float y = (y0 + y1) * 0.5f - total * 0.5f + (lineHeight - size) * 0.5f;
  // The shadow fades with the label: at half opacity its alpha is 75.
  const ImU32 shade = IM_COL32(0, 0, 0, static_cast<int>(150 * base.a));
  auto textWidth = [&](std::string_view t) {
    return m_Font->CalcTextSizeA(size, 1e9f, 0.0f, t.data(), t.data() + t.size()).x;
  };
  std::size_t first = 0;
  for (const std::size_t end : layout.lineEnds) {
    float width = 0.0f;
    for (std::size_t i = first; i < end; ++i) {
      const TextPiece& p = layout.pieces[i];
      // An icon counts as a square as wide as the text size. The drawing loop has to advance by
      // the same amounts, or centred and right-aligned lines would drift.
      width += p.sprite.empty() ? textWidth(p.text) : size;
    }
    float x = align == 0 ? x0 : align == 2 ? x1 - width : (x0 + x1) * 0.5f - width * 0.5f;
    for (std::size_t i = first; i < end; ++i) {
      const TextPiece& p = layout.pieces[i];
      if (!p.sprite.empty()) {
        SpriteShapes::Draw(list, SpriteShapes::Of(p.sprite), x + size * 0.05f, y + size * 0.05f,
                           x + size * 0.95f, y + size * 0.95f, p.color);
        x += size;
        continue;
      }
      const char* b = p.text.data();
      const char* e = b + p.text.size();
      if (shadow) {
        // At least one point, so the shadow of small text still shows.
        const float o = std::max(size * 0.06f, 1.0f);
        list->AddText(m_Font, size, ImVec2(x + o, y + o), shade, b, e);
      }
      list->AddText(m_Font, size, ImVec2(x, y), p.color, b, e);
      x += textWidth(p.text);
    }
    first = end;
    y += lineHeight;
  }
}

// Projects each text to the screen and sizes it as if it stood in the world. The pointers and
// their transforms must be valid, as they are used unchecked.
void UiRenderer::DrawWorldTexts(const std::vector<WorldText*>& texts, const Camera* camera) {
  ImDrawList* list = background();
  if (!list || !camera || texts.empty()) return;
  const Vector3 camPos = camera->transform() ? camera->transform()->position() : Vector3(0.0f);
  // Far texts first, so near ones read on top.
  auto& order = m_TextOrder;
  order.clear();
  for (WorldText* t : texts) order.emplace_back(glm::length(t->transform()->position() - camPos), t);
  // sortingOrder decides first and distance only breaks ties: texts of order 0 at 5 and 50 and one
  // of order 1 at 80 are drawn as 50, 5, 80.
  InsertionSort(order.begin(), order.end(), [](const auto& a, const auto& b) {
    if (a.second->sortingOrder != b.second->sortingOrder)
      return a.second->sortingOrder < b.second->sortingOrder;
    return a.first > b.first;
  });
  const float tanHalf = std::tan(glm::radians(std::clamp(camera->fieldOfView, 1.0f, 179.0f)) * 0.5f);
  for (const auto& [distance, t] : order) {
    const Vector3 at = t->transform()->position();
    const Vector3 screen = camera->WorldToScreenPoint(at);
    if (screen.z <= camera->nearClipPlane) continue;  // behind the camera
    const float worldHeight = t->fontSize * std::abs(t->transform()->lossyScale().y);
    // In perspective the view is 2 * depth * tanHalf tall at the text's depth. A text 1 unit high
    // at depth 10, with a 60 degree view on a 1920 pixel screen, comes to about 166 pixels; an
    // orthographic size of 10 gives 96 at any depth.
    const float pixels = camera->orthographic
                             ? worldHeight * Screen::height() / (2.0f * camera->orthographicSize)
                             : worldHeight * Screen::height() / (2.0f * screen.z * tanHalf);
    const float size = pixels * m_PointsPerPixel;
    if (size < 2.0f || size > m_Display.y * 2.0f) continue;
    const float x = screen.x * m_PointsPerPixel;
    const float y = (Screen::height() - screen.y) * m_PointsPerPixel;
    const int align = t->alignment == WorldText::Alignment::Left    ? 0
                      : t->alignment == WorldText::Alignment::Right ? 2
                                                                    : 1;
    // Only the aligned edge or the middle of this box matters, since DrawText does not clip to it.
    const float half = size * 20.0f;
    DrawText(t, list, t->text, true, ToU32(t->color), size, align == 0 ? x : x - half, y - size,
             align == 2 ? x : x + half, y + size, align, true);
  }
}

void UiRenderer::DrawTree(const Scene& scene) {
  if (!m_InFrame) return;
  // UI roots: an element whose parent is not an element; its parent rectangle is the canvas.
  // Elements on world objects (a ship's HP bar) are laid out around the object's place on
  // the screen, and left out where the scene hides that place; all of a frame's depth reads
  // go in one batch, so the roots are gathered first and drawn in walk order after.
  const Camera* camera = Camera::main();
  auto& stack = m_Walk;
  stack.clear();
  m_Roots.clear();
  m_Occlusion.Clear();
  // Pushed in reverse so that the stack yields objects in list order; later siblings are therefore
  // drawn over earlier ones.
  for (auto it = scene.RootList().rbegin(); it != scene.RootList().rend(); ++it) stack.push_back(*it);
  while (!stack.empty()) {
    const Transform* t = stack.back();
    stack.pop_back();
    const GameObject* go = t->gameObject();
    if (!ActiveSelf(go)) continue;
    // The walk ends at an element whether or not it is recorded, because DrawElement visits its
    // children itself. Without a camera or a screen area, elements on world objects are left out.
    if (go->GetComponent<RectTransform>()) {
      if (!t->parent() || go->GetComponent<Canvas>()) {
        m_Roots.push_back({go, kOnCanvas});
      } else if (camera && Screen::width() > 0 && Screen::height() > 0) {
        const auto* bounds = go->GetComponent<WorldElementBounds>();
        m_Roots.push_back({go, m_Occlusion.Add(t->position(), bounds ? bounds->NearReach(*camera) : 0.0f)});
      }
      continue;
    }
    for (auto c = t->children().rbegin(); c != t->children().rend(); ++c) stack.push_back(*c);
  }
  // Has to follow the last Add and precede the first Visible below.
  if (camera && m_Occlusion.size() > 0) m_Occlusion.Resolve(*camera, Screen::width(), Screen::height());
  for (const auto& [go, anchor] : m_Roots) {
    if (anchor == kOnCanvas) {
      DrawElement(go, Vector2(0.0f), m_Canvas, Space{});
      continue;
    }
    if (!m_Occlusion.Visible(anchor)) continue;  // behind the camera, or behind a nearer ship
    // The camera is not null here: anchors are added only when there is one.
    const Vector3 screen = camera->WorldToScreenPoint(go->transform()->position());
    Vector2 at(screen.x / static_cast<float>(Screen::width()) * m_Canvas.x,
               screen.y / static_cast<float>(Screen::height()) * m_Canvas.y);
    // An object off the screen shows nothing of its elements; one near an edge keeps them
    // inside the screen, and under the band at the top where the title and counters sit. An
    // element whose anchor is past an edge still shows while its object's middle is in view.
    const RectTransform* rt = go->GetComponent<RectTransform>();
    // The parent rectangle will be a single point, so the anchors add no size and sizeDelta is the
    // element's whole size.
    const Vector2 half = rt ? glm::abs(rt->sizeDelta) * 0.5f : Vector2(0.0f);
    if (at.x < 0.0f || at.x > m_Canvas.x || at.y < 0.0f || at.y > m_Canvas.y) {
      const auto* bounds = go->GetComponent<WorldElementBounds>();
      if (!bounds || !bounds->MiddleInView(*camera, Screen::width(), Screen::height())) continue;
      at.y = std::max(at.y, half.y + kWorldLabelMargin);
    }
    const float left = half.x + kWorldLabelMargin;
    // On a 1080 canvas an element 200 wide stays between 112 and 968. The inner max keeps the
    // upper bound from falling below the lower one for an element wider than the canvas, which
    // std::clamp does not allow.
    at.x = std::clamp(at.x, left, std::max(left, m_Canvas.x - half.x - kWorldLabelMargin));
    at.y = std::min(at.y, m_Canvas.y - kWorldLabelTopBand - half.y);
    // Parent minimum and maximum are the same point, so the element hangs from it by its pivot and
    // anchoredPosition.
    DrawElement(go, at, at, Space{});
  }
}

// Lays the element out in canvas units with y up, ignoring scale, then maps the corners through
// its Space to display points. Paints its image, then its text, then its children, so children lie
// on top.
void UiRenderer::DrawElement(const GameObject* go, const Vector2& parentMin, const Vector2& parentMax,
                             const Space& parent) {
  if (!ActiveSelf(go)) return;
  const RectTransform* rt = go->GetComponent<RectTransform>();
  if (!rt) return;  // a plain object inside the UI: not laid out, nor its children
  const Vector2 parentSize = parentMax - parentMin;
  const Vector2 anchorMin = parentMin + parentSize * rt->anchorMin;
  const Vector2 anchorMax = parentMin + parentSize * rt->anchorMax;
  // With both anchors at 0.5 in a 1080x1920 parent, the size is sizeDelta itself; with anchors 0
  // and 1 and a sizeDelta of -40 the width is 1080 - 40 = 1040.
  const Vector2 size = (anchorMax - anchorMin) + rt->sizeDelta;
  const Vector2 pivotAt = anchorMin + (anchorMax - anchorMin) * rt->pivot + rt->anchoredPosition;
  const Vector2 min = pivotAt - size * rt->pivot;
  const Vector2 max = min + size;

  // The element's own scale works around its pivot and carries to its children; a button
  // held down sinks a little under the finger.
  const Button* held = go->GetComponent<Button>();
  const float press = held && held->isPressed() && held->interactable() ? 0.94f : 1.0f;
  const Vector3 ls = go->transform()->localScale() * press;
  Space own;
  own.scale = parent.scale * Vector2(ls.x, ls.y);
  // The shift keeps the pivot still: with scale 0.5 and a pivot at 540 the origin is 270, so 540
  // maps to 540 and 440 moves in to 490.
  own.origin = parent.origin + parent.scale * (pivotAt * (Vector2(1.0f) - Vector2(ls.x, ls.y)));
  auto toDisplay = [&](Vector2 p) {
    const Vector2 c = own.origin + own.scale * p;
    return Vector2(c.x * m_Scale, m_Display.y - c.y * m_Scale);
  };
  const Vector2 a = toDisplay(min), b = toDisplay(max);
  // Flipping y swaps the corners, and a negative scale can swap them too, so they are put in order
  // again.
  const float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), y0 = std::min(a.y, b.y),
              y1 = std::max(a.y, b.y);
  ImDrawList* list = ImGui::GetBackgroundDrawList();

  if (const Image* image = go->GetComponent<Image>(); image && image->isActiveAndEnabled()) {
    Color color = image->color;
    // Greyed when it cannot be pressed (as opaque as before: nothing shows through), darker
    // while held.
    if (const Button* button = go->GetComponent<Button>(); button && !button->interactable())
      color = Color(Vector3(color) * 0.55f, color.a);
    else if (press < 1.0f)
      color = Color(Vector3(color) * 0.8f, color.a);
    const ImU32 c = ToU32(color);
    const auto shape = SpriteShapes::Of(image->sprite);
    // A registered picture wins over a built-in shape and is drawn whole: the fill modes below do
    // not apply to it.
    const std::vector<PicturePart>* picture = SpritePictures::Find(image->sprite);
    const float fill = std::clamp(image->fillAmount, 0.0f, 1.0f);
    const float rounding =
        go->GetComponent<Button>() && shape == SpriteShapes::Quad ? std::min(x1 - x0, y1 - y0) * 0.22f : 0.0f;
    if (picture) {
      for (const PicturePart& part : *picture) {
        const Color tinted(part.color.r * color.r, part.color.g * color.g, part.color.b * color.b,
                           part.color.a * color.a);
        // Fractions measured from the bottom; the draw list's y grows downwards.
        const float px0 = x0 + (x1 - x0) * part.min.x, px1 = x0 + (x1 - x0) * part.max.x;
        // In a box from 100 to 200, a part covering fractions 0 to 0.25 lands at 175 to 200, the
        // bottom quarter.
        const float py0 = y1 - (y1 - y0) * part.max.y, py1 = y1 - (y1 - y0) * part.min.y;
        const auto kind = part.kind == PicturePart::Kind::Circle ? SpriteShapes::Circle : SpriteShapes::Quad;
        SpriteShapes::Draw(list, kind, px0, py0, px1, py1, ToU32(tinted));
      }
    } else if (image->fill == ImageFill::Horizontal && fill < 1.0f) {
      if (fill > 0.0f) {
        // The shape is drawn at full width and cut, so it is not squashed as it fills. The last
        // argument intersects the clip with the current one, so a list's viewport still holds.
        list->PushClipRect(ImVec2(x0, y0), ImVec2(x0 + (x1 - x0) * fill, y1), true);
        SpriteShapes::Draw(list, shape, x0, y0, x1, y1, c, rounding);
        list->PopClipRect();
      }
    } else if (image->fill == ImageFill::Radial360 && fill < 1.0f) {
      // A pie from twelve o'clock, clockwise, clipped to the picture's box.
      if (fill > 0.0f) {
        const ImVec2 centre((x0 + x1) * 0.5f, (y0 + y1) * 0.5f);
        // For a quad the pie reaches the corners, half the diagonal, and the clip trims it back to
        // the box; other shapes get the largest circle that fits.
        const float r = shape == SpriteShapes::Quad ? std::hypot(x1 - x0, y1 - y0) * 0.5f
                                                    : std::min(x1 - x0, y1 - y0) * 0.5f;
        const int steps = std::max(3, static_cast<int>(64 * fill));
        list->PushClipRect(ImVec2(x0, y0), ImVec2(x1, y1), true);
        for (int i = 0; i < steps; ++i) {
          // With y down, -90 degrees points up and growing angles turn clockwise, so a fill of
          // 0.25 sweeps from twelve to three o'clock.
          const float t0 = -1.5707963f + 6.2831853f * fill * i / steps;
          const float t1 = -1.5707963f + 6.2831853f * fill * (i + 1) / steps;
          list->AddTriangleFilled(centre, ImVec2(centre.x + r * std::cos(t0), centre.y + r * std::sin(t0)),
                                  ImVec2(centre.x + r * std::cos(t1), centre.y + r * std::sin(t1)), c);
        }
        list->PopClipRect();
      }
    } else {
      SpriteShapes::Draw(list, shape, x0, y0, x1, y1, c, rounding);
    }
  }
  if (const Text* text = go->GetComponent<Text>(); text && text->isActiveAndEnabled()) {
    const float size = text->fontSize * m_Scale * std::abs(own.scale.y);
    const int align = text->alignment == TextAlignment::Left    ? 0
                      : text->alignment == TextAlignment::Right ? 2
                                                                : 1;
    DrawText(text, list, text->text, text->richText, ToU32(text->color), size, x0, y0, x1, y1, align, true);
  }
  // A list's viewport shows only what lies inside it: cells half scrolled out are cut.
  const bool clips = go->GetComponent<ListView>() != nullptr;
  // Pushed after the list's own image and text, so only its children are cut. The pop must match
  // it, or later elements would be clipped too.
  if (clips) list->PushClipRect(ImVec2(x0, y0), ImVec2(x1, y1), true);
  // Children get the unscaled rectangle, since `own` already carries the scale; a scaled one would
  // apply it twice.
  for (const Transform* child : go->transform()->children()) DrawElement(child->gameObject(), min, max, own);
  if (clips) list->PopClipRect();
}

}  // namespace engine
