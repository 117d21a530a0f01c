#pragma once

#include <exception>
#include <utility>

#include "platform/core/object.hpp"
#include "platform/log/log.hpp"

namespace engine {

// Runs one callback of game code; an exception is logged and stops only that callback,
// as the engines players know do.
template <class F>
bool SafeCall(const Object* where, F&& f) {
  try {
    std::forward<F>(f)();
    return true;
  } catch (const std::exception& e) {
    Log::Exception(fmt::format("{} (in '{}')", e.what(), where ? where->name() : std::string("?")));
  } catch (...) {
    Log::Exception(fmt::format("unknown exception (in '{}')", where ? where->name() : std::string("?")));
  }
  return false;
}

}  // namespace engine
