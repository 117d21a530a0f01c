#pragma once

#include <functional>

#include "services/i_set_up_sdk_service.hpp"

namespace Tarsk {

// An SDK that can never start: answers false at once and stays unusable.
class SetUpSdkMock : public ISetUpSdkService {
 public:
  void Init(std::function<void(bool)> onDone) override {
    if (onDone) onDone(false);
  }
  SdkState GetState() override { return SdkState::FailInit; }
  bool IsReady() override { return false; }
};

}  // namespace Tarsk
