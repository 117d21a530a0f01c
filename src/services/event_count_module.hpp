#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "data/i_data_service.hpp"

namespace Tarsk {

// How often each analytics event has been pushed, across runs.
class EventCountModule {
 public:
  explicit EventCountModule(std::shared_ptr<IDataService> data) : m_Data(std::move(data)) {}

  int GetCount(std::string_view eventName);
  int IncreaseCount(std::string_view eventName);
  void ResetCount(std::string_view eventName);

  static std::string Key(std::string_view eventName) { return "EventCount." + std::string(eventName); }

 private:
  std::shared_ptr<IDataService> m_Data;
};

}  // namespace Tarsk
