#pragma once

#include <string>

namespace TarskModules {

// The look every developer tool shares in one debug GUI pass: the console's font size
// (a 27th of the screen width), white labels, tinted buttons. Layout is in screen pixels;
// these helpers convert to the GUI's display points. Only valid inside the GUI frame.
class ConsoleStyle {
 public:
  ConsoleStyle();
  ~ConsoleStyle();
  ConsoleStyle(const ConsoleStyle&) = delete;
  ConsoleStyle& operator=(const ConsoleStyle&) = delete;

  // Display points per screen pixel.
  static float PointsPerPixel();
  // The window font scale that gives the console's font size.
  static float FontScale();
  // Widths in screen pixels at the console's font size.
  static float TextWidthPixels(const std::string& text);
  static float ButtonWidthPixels(const std::string& text);
  // Display points from the top of a row `rowPixels` high to its text, so text sits centred.
  static float TextTopPadding(float rowPixels);

  // A window over the whole screen, without decoration; `scrollLocked` keeps it from
  // scrolling as a whole (its lists scroll instead). End it with ImGui::End either way.
  static bool BeginScreenWindow(const char* id, float widthPixels, float heightPixels, bool scrollLocked);
  // A tool over the whole screen (the log viewer, the ad SDK's debugger): its window with the
  // "Close" button at the top left. `close` tells whether that was pressed; false when the
  // window is not drawn. The caller calls ImGui::End either way.
  static bool BeginFullScreenTool(const char* id, float backgroundAlpha, bool& close);

  // Text fields of a row's height while alive.
  class FieldHeight {
   public:
    explicit FieldHeight(float rowPixels);
    ~FieldHeight();
    FieldHeight(const FieldHeight&) = delete;
    FieldHeight& operator=(const FieldHeight&) = delete;
  };
};

}  // namespace TarskModules
