#pragma once

#include <functional>

#include "services/sdk_state.hpp"

namespace Tarsk {

// Starts one outside SDK. The callback gets the outcome on the main thread; some modules never
// call it when Init is asked at the wrong moment (they log why instead).
class ISetUpSdkService {
 public:
  virtual ~ISetUpSdkService() = default;
  virtual void Init(std::function<void(bool)> onDone) = 0;
  virtual SdkState GetState() = 0;
  virtual bool IsReady() = 0;
};

}  // namespace Tarsk
