#include "platform/sdk/sdk_call_log.hpp"

#include <algorithm>

namespace engine::sdk {

std::string SdkCall::ToString() const {
  std::string text = name + "(";
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i > 0) text += ", ";
    text += args[i];
  }
  return text + ")";
}

void SdkCallLog::Record(std::string name, std::vector<std::string> args) {
  std::lock_guard lock(m_Mutex);
  m_Calls.push_back({std::move(name), std::move(args)});
  ++m_Total;
  while (m_Calls.size() > m_Capacity) m_Calls.pop_front();
}

std::vector<SdkCall> SdkCallLog::Calls() const {
  std::lock_guard lock(m_Mutex);
  return {m_Calls.begin(), m_Calls.end()};
}

std::vector<SdkCall> SdkCallLog::CallsNamed(std::string_view name) const {
  std::lock_guard lock(m_Mutex);
  std::vector<SdkCall> out;
  std::copy_if(m_Calls.begin(), m_Calls.end(), std::back_inserter(out),
               [&](const SdkCall& c) { return c.name == name; });
  return out;
}

std::size_t SdkCallLog::Count(std::string_view name) const {
  std::lock_guard lock(m_Mutex);
  return static_cast<std::size_t>(
      std::count_if(m_Calls.begin(), m_Calls.end(), [&](const SdkCall& c) { return c.name == name; }));
}

std::size_t SdkCallLog::TotalRecorded() const {
  std::lock_guard lock(m_Mutex);
  return m_Total;
}

void SdkCallLog::Clear() {
  std::lock_guard lock(m_Mutex);
  m_Calls.clear();
}

}  // namespace engine::sdk
