#pragma once

#include <string>
#include <vector>

namespace Tarsk {

// One A/B test: its key, whether it runs, its variants (event names) and their weights.
struct ABTestConfig {
  std::string KeyName;
  bool IsActive = false;
  bool IsOnlyNewInstall = false;
  bool IsOverride = false;
  std::vector<std::string> ListEventsAB;
  std::vector<int> ListRandomRatio;
  int DefaultValue = 0;
  bool IsForceValue = false;
  int ForceValue = 0;

  // Authoring aid: one weight of 1 per variant.
  void SetDefaultRatio() { ListRandomRatio.assign(ListEventsAB.size(), 1); }

  template <class V>
  void Visit(V& v) {
    v.Field("KeyName", KeyName);
    v.Field("IsActive", IsActive);
    v.Field("IsOnlyNewInstall", IsOnlyNewInstall);
    v.Field("IsOverride", IsOverride);
    v.Field("ListEventsAB", ListEventsAB);
    v.Field("ListRandomRatio", ListRandomRatio);
    v.Field("DefaultValue", DefaultValue);
    v.Field("IsForceValue", IsForceValue);
    v.Field("ForceValue", ForceValue);
  }
  friend bool operator==(const ABTestConfig&, const ABTestConfig&) = default;
};

}  // namespace Tarsk
