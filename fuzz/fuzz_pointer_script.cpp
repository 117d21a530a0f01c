// A pointer script given with --script: whatever it holds must read as a script in time order
// or be refused with the line at fault, never crash.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "platform/backend/pointer_script.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  auto result = engine::PointerScript::Parse(in, "fuzz.txt");
  if (auto* error = std::get_if<std::string>(&result)) {
    if (error->rfind("fuzz.txt:", 0) != 0) __builtin_trap();
    return 0;
  }
  auto& script = std::get<engine::PointerScript>(result);
  double last = 0.0;
  for (const auto& a : script.actions()) {
    if (!std::isfinite(a.time) || a.time < last) __builtin_trap();
    if (!std::isfinite(a.position.x) && a.kind != engine::PointerScript::Kind::Quit) __builtin_trap();
    last = a.time;
  }
  std::size_t handed = 0;
  script.Advance(last, [&](const engine::PointerScript::Action&) { ++handed; });
  if (handed != script.actions().size() || !script.finished()) __builtin_trap();
  return 0;
}
