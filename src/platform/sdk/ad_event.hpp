#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace engine::sdk {

enum class AdFormat { Banner, Interstitial, Rewarded };

enum class BannerPosition { TopCenter, BottomCenter };

// What the SDK learned about the player's region when it started.
enum class ConsentDialogState { Unknown = 0, Applies = 1, DoesNotApply = 2 };

// Handed out with the initialised event.
struct SdkConfiguration {
  bool isSuccessfullyInitialized = false;
  ConsentDialogState consentDialogState = ConsentDialogState::Unknown;
};

enum class AdEventType {
  SdkInitialized,
  Loaded,
  LoadFailed,     // errorCode says why
  Displayed,      // a full-screen ad went on screen
  DisplayFailed,  // errorCode says why; the ad is used up
  Clicked,
  Expanded,        // a clicked banner opened its landing page over the game
  Collapsed,       // the landing page closed again
  Hidden,          // a full-screen ad left the screen, watched or not
  RewardReceived,  // a rewarded ad was watched to the end; comes before its Hidden
};

// The error codes the simulated mediation reports. Our own numbers; only "no fill" borrows the
// HTTP-like value ad networks commonly use.
struct AdError {
  static constexpr int kNone = 0;
  static constexpr int kNoFill = 204;
  static constexpr int kNotInitialized = -1001;
  static constexpr int kInvalidAdUnit = -1002;
  static constexpr int kNotReady = -1003;
  static constexpr int kAlreadyShowing = -1004;
  static constexpr int kDisplayFailed = -1005;
};

struct AdEvent {
  AdEvent() = default;
  AdEvent(AdEventType t, AdFormat f, std::string unit, int error = AdError::kNone)
      : type(t), format(f), adUnitId(std::move(unit)), errorCode(error) {}

  AdEventType type = AdEventType::SdkInitialized;
  AdFormat format = AdFormat::Banner;  // meaningless for SdkInitialized
  std::string adUnitId;
  int errorCode = AdError::kNone;
  SdkConfiguration configuration;  // SdkInitialized only
};

std::string_view ToString(AdFormat format);
std::string_view ToString(BannerPosition position);
std::string_view ToString(AdEventType type);
// "Loaded(Interstitial, inter-1)", "LoadFailed(Rewarded, r, 204)", for logs and test messages.
std::string ToString(const AdEvent& event);

}  // namespace engine::sdk
