#pragma once

#include "services/i_ads_service.hpp"

namespace Tarsk {

// What one full-screen format is waiting for.
struct AdsStateData {
  AdsCallback onLoad;
  AdsCallback onShow;
  bool isLoading = false;
};

}  // namespace Tarsk
