/*
 * Builds the services' settings from the loaded settings file, key by key, leaving the current
 * value in place wherever a read fails. The helper server's address is settled first, because the
 * paste and geolocation addresses are derived from it before their own keys may replace them.
 */
#include "services/service_settings.hpp"

#include "platform/app/settings.hpp"

namespace Tarsk {

namespace {
// A trailing "/" would double up when the paths are appended.
std::string WithoutTrailingSlash(std::string url) {
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}
}  // namespace

ServiceSettings ServiceSettings::FromCurrent() {
  const engine::Settings& s = engine::Settings::Current();
  ServiceSettings out;
  auto read = [&](std::string_view key, std::string& into) {
    auto value = s.GetString(key);
    if (value.ok()) into = value.value();
  };
  read(engine::Settings::kHelperServerUrl, out.helperServerUrl);
  out.helperServerUrl = WithoutTrailingSlash(out.helperServerUrl);
  // Trailing slashes are gone by now, so the path joins with a single one. The next read replaces
  // this address whole when its key is present.
  out.pasteServiceUrl = out.helperServerUrl + "/helper/paste";
  read(engine::Settings::kPasteServiceUrl, out.pasteServiceUrl);
  read(engine::Settings::kPasteServiceDevKey, out.pasteDevKey);
  read(engine::Settings::kPasteServiceUserKey, out.pasteUserKey);
  out.geolocationUrl = out.helperServerUrl + "/helper/geo";
  read(engine::Settings::kGeolocationUrl, out.geolocationUrl);
  read(engine::Settings::kPrivacyUrl, out.privacyUrl);
  auto codes = s.GetStringList(engine::Settings::kHiddenGiftCodes);
  if (codes.ok()) {
    if (codes.value().size() > 0) out.debugGameDataCode = codes.value()[0];
    if (codes.value().size() > 1) out.debugLogViewerCode = codes.value()[1];
  }
  return out;
}

}  // namespace Tarsk
