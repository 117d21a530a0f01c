/*
 * Keeps one integer per event name in the data service, where a missing entry reads as 0, so a
 * first increase returns 1.
 */
#include "services/event_count_module.hpp"

namespace Tarsk {

int EventCountModule::GetCount(std::string_view eventName) { return m_Data->GetInt(Key(eventName), 0); }

int EventCountModule::IncreaseCount(std::string_view eventName) {
  const int count = GetCount(eventName) + 1;
  m_Data->SetInt(Key(eventName), count);
  return count;
}

void EventCountModule::ResetCount(std::string_view eventName) { m_Data->SetInt(Key(eventName), 0); }

}  // namespace Tarsk
