/*
 * Turns the ad enums and events into short text. The enum versions return views of string
 * literals, which stay valid for the whole run, and the event version builds its string from them.
 */
#include "platform/sdk/ad_event.hpp"

namespace engine::sdk {

std::string_view ToString(AdFormat format) {
  switch (format) {
    case AdFormat::Banner:
      return "Banner";
    case AdFormat::Interstitial:
      return "Interstitial";
    case AdFormat::Rewarded:
      return "Rewarded";
  }
  // Reached only by a value outside the enumerators. Without a default case, compilers can warn
  // when a new enumerator is not handled.
  return "?";
}

std::string_view ToString(BannerPosition position) {
  switch (position) {
    case BannerPosition::TopCenter:
      return "TopCenter";
    case BannerPosition::BottomCenter:
      return "BottomCenter";
  }
  return "?";
}

std::string_view ToString(AdEventType type) {
  switch (type) {
    case AdEventType::SdkInitialized:
      return "SdkInitialized";
    case AdEventType::Loaded:
      return "Loaded";
    case AdEventType::LoadFailed:
      return "LoadFailed";
    case AdEventType::Displayed:
      return "Displayed";
    case AdEventType::DisplayFailed:
      return "DisplayFailed";
    case AdEventType::Clicked:
      return "Clicked";
    case AdEventType::Expanded:
      return "Expanded";
    case AdEventType::Collapsed:
      return "Collapsed";
    case AdEventType::Hidden:
      return "Hidden";
    case AdEventType::RewardReceived:
      return "RewardReceived";
  }
  return "?";
}

std::string ToString(const AdEvent& event) {
  std::string text(ToString(event.type));
  // This event has no format or ad unit to print, so it returns early: a success with DoesNotApply
  // gives "SdkInitialized(ok, consent 2)".
  if (event.type == AdEventType::SdkInitialized) {
    text += event.configuration.isSuccessfullyInitialized ? "(ok, consent " : "(failed, consent ";
    text += std::to_string(static_cast<int>(event.configuration.consentDialogState)) + ")";
    return text;
  }
  text += "(";
  text += ToString(event.format);
  text += ", " + event.adUnitId;
  // The code appears only on failure, as in "DisplayFailed(Rewarded, r, -1003)".
  if (event.errorCode != AdError::kNone) text += ", " + std::to_string(event.errorCode);
  return text + ")";
}

}  // namespace engine::sdk
