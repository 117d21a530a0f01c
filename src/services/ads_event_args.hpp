#pragma once

#include <string>

namespace Tarsk {

// The result of an ad load or show. Only a success that was not skipped earns a reward.
struct AdsEventArgs {
  std::string message;
  bool isSuccess = false;
  bool isSkip = true;

  AdsEventArgs(bool success, std::string text) : message(std::move(text)), isSuccess(success), isSkip(true) {}
  AdsEventArgs(bool success, std::string text, bool skip)
      : message(std::move(text)), isSuccess(success), isSkip(skip) {}

  // The shared results handed out by the ad modules.
  static const AdsEventArgs FAIL;
  static const AdsEventArgs FAIL_NO_ID;
  static const AdsEventArgs FAIL_NOT_LOADED;
  static const AdsEventArgs DONE;
  static const AdsEventArgs DONE_SKIP;
  static const AdsEventArgs DONE_NO_SKIP;
};

}  // namespace Tarsk
