#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Opens mail and store links outside the game. Only the kinds of link the game composes
// ("mailto:", "market:", "https:") are handed on; anything else is logged and refused, so a
// link built from stray text can never start some other program.
//
// The window installs a handler that asks the desktop to open the link. Without one (headless
// runs and tests) the link is only recorded, and tests read it back from `opened()`.
class LinkOpener {
 public:
  // True when the link went to the handler (or was recorded); false when refused or the
  // handler failed.
  using Handler = std::function<bool(const std::string& url)>;

  static bool Open(std::string_view url);
  static bool IsAllowed(std::string_view url);

  // An empty handler goes back to recording.
  static void SetHandler(Handler handler);
  static bool HasHandler();

  // The links accepted while no handler was installed, oldest first.
  static const std::vector<std::string>& opened();
  static void ClearOpened();
};

}  // namespace engine
