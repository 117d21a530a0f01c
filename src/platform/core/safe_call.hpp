#pragma once

#include <exception>
#include <utility>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/log/log.hpp"

namespace engine {

// Runs one callback of game code; an exception is logged and stops only that callback,
// as the engines players know do.
// The name a log line shows for a callback's owner: a component goes by its object's name.
inline std::string DescribeOwner(const Object* where) {
  if (!where) return "?";
  if (auto* c = dynamic_cast<const Component*>(where); c && c->gameObject()) return c->gameObject()->name();
  return where->name();
}

template <class F>
bool SafeCall(const Object* where, F&& f) {
  try {
    std::forward<F>(f)();
    return true;
  } catch (const std::exception& e) {
    Log::Exception(fmt::format("{} (in '{}')", e.what(), DescribeOwner(where)));
  } catch (...) {
    Log::Exception(fmt::format("unknown exception (in '{}')", DescribeOwner(where)));
  }
  return false;
}

}  // namespace engine
