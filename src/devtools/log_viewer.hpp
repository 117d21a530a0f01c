#pragma once

#include <string>
#include <vector>

#include "devtools/full_screen_tool.hpp"
#include "platform/log/log.hpp"

namespace TarskModules {

// The log viewer ("Show Reporter", and the gift-code popup's hidden code): a scrollable view
// of the log's recent lines with a level filter and a button that copies what is shown to
// the clipboard. A child of the console, inactive until shown. It reads the log's ring
// buffer when it draws and keeps no copy of its own.
class LogViewer : public FullScreenTool {
  ENGINE_COMPONENT(LogViewer)

 public:
  // How many recent lines it shows at most.
  static constexpr std::size_t kMaxLines = 500;

  void Show();
  void Hide();
  bool isShown() const;

  // Which kinds of lines are shown; errors include asserts and exceptions.
  bool showLog = true;
  bool showWarning = true;
  bool showError = true;

  // The lines the filter lets through, oldest first.
  std::vector<engine::LogLine> Lines() const;
  // What the copy button puts on the clipboard: the shown lines, one a line.
  std::string CopyText() const;

  // While shown it covers the screen: the game's UI input is held off.
  void OnGUI() override;

 private:
  bool Passes(engine::LogType type) const;
  std::size_t m_LastCount = 0;
};

}  // namespace TarskModules
