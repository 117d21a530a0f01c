/*
 * Checks a link's leading scheme, then passes an accepted link to the installed handler or, with
 * none installed, appends it to a list in memory. Handler and list sit in one function-local
 * static that the methods share, so a handler stays in force until SetHandler replaces it and the
 * list grows until ClearOpened.
 */
#include "platform/app/link_opener.hpp"

#include <array>
#include <cctype>

#include "platform/log/log.hpp"

namespace engine {

namespace {

struct State {
  LinkOpener::Handler handler;
  std::vector<std::string> opened;
};

State& s() {
  static State state;
  return state;
}

// Schemes compare without regard to case, as in any link.
bool StartsWithScheme(std::string_view url, std::string_view scheme) {
  // Only the url's side is lowered in the loop, so `scheme` must already be lower case.
  if (url.size() < scheme.size()) return false;
  for (std::size_t i = 0; i < scheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
  return true;
}

}  // namespace

bool LinkOpener::IsAllowed(std::string_view url) {
  static constexpr std::array<std::string_view, 3> kSchemes = {"mailto:", "market:", "https:"};
  // A bare scheme is refused: "https:" fails, "https:/" passes.
  for (std::string_view scheme : kSchemes)
    if (StartsWithScheme(url, scheme) && url.size() > scheme.size()) return true;
  return false;
}

bool LinkOpener::Open(std::string_view url) {
  if (!IsAllowed(url)) {
    // Only a short scheme is named: the rest may carry the player's details.
    const std::size_t colon = url.find(':');
    const bool named = colon != std::string_view::npos && colon > 0 && colon <= 16;
    Log::Error("LinkOpener: refused a link of scheme " +
               (named ? "\"" + std::string(url.substr(0, colon)) + "\"" : std::string("(unknown)")));
    return false;
  }
  State& state = s();
  std::string link(url);
  if (!state.handler) {
    Log::Info("LinkOpener: " + link);
    state.opened.push_back(std::move(link));
    return true;
  }
  const bool done = state.handler(link);
  if (!done) Log::Error("LinkOpener: the link could not be opened");
  return done;
}

void LinkOpener::SetHandler(Handler handler) { s().handler = std::move(handler); }
bool LinkOpener::HasHandler() { return static_cast<bool>(s().handler); }
const std::vector<std::string>& LinkOpener::opened() { return s().opened; }
void LinkOpener::ClearOpened() { s().opened.clear(); }

}  // namespace engine
