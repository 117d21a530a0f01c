#pragma once

#include <string>

namespace Tarsk {

// The build settings the online services read: addresses, the paste service's keys and the
// two hidden gift codes. Read from the loaded settings file; a key that is missing (tests,
// tools that load none) keeps the default below, and the paste keys stay empty.
struct ServiceSettings {
  static constexpr const char* kDefaultHelperServerUrl = "http://127.0.0.1:8765";

  std::string helperServerUrl = kDefaultHelperServerUrl;
  std::string pasteServiceUrl = std::string(kDefaultHelperServerUrl) + "/helper/paste";
  std::string pasteDevKey;
  std::string pasteUserKey;
  std::string geolocationUrl = std::string(kDefaultHelperServerUrl) + "/helper/geo";
  std::string privacyUrl;
  // The data-upload code and the log-viewer code ("hidden_gift_codes", in that order).
  std::string debugGameDataCode;
  std::string debugLogViewerCode;

  static ServiceSettings FromCurrent();
};

}  // namespace Tarsk
