/*
 * Splits the opponent names text into a list and makes random picks from that list and from the
 * countries. SetNameText has to run before GetRandomName can return a name. Picking from an empty
 * list logs an error and gives an empty string, while a flag lookup that finds nothing stays
 * silent.
 */
#include "data/config/arena_config.hpp"

#include "platform/core/random.hpp"
#include "platform/log/log.hpp"

namespace Tarsk {

void ArenaConfig::SetNameText(std::string_view text) {
  m_Names.clear();
  std::size_t start = 0;
  // The last line needs no '\n': for "a\nb" (size 3) start goes 0, 2, 4 and the loop ends.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // Files saved on Windows end their lines with "\r\n"; the name is what comes before.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Tested after the '\r' is gone, so a blank line in a Windows file is dropped too.
    if (!line.empty()) m_Names.emplace_back(line);
    start = end + 1;
  }
}

std::string ArenaConfig::GetRandomName() const {
  if (m_Names.empty()) {
    engine::Log::Error("ArenaConfig: there are no opponent names");
    return {};
  }
  return m_Names[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(m_Names.size())))];
}

std::string ArenaConfig::GetCountryCode() const {
  if (listCountry.empty()) {
    engine::Log::Error("ArenaConfig: there are no countries");
    return {};
  }
  return listCountry[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(listCountry.size())))]
      .code;
}

std::string ArenaConfig::GetFlag(std::string_view code) const {
  for (const ArenaCountryData& country : listCountry) {
    if (country.code == code) return country.flag;
  }
  return {};
}

}  // namespace Tarsk
