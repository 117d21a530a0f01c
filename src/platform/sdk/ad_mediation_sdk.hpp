#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/sdk/ad_event.hpp"
#include "platform/sdk/ad_presenter.hpp"
#include "platform/sdk/sdk_call_log.hpp"
#include "platform/sdk/sdk_dispatcher.hpp"

namespace engine::sdk {

enum class InitOutcome {
  Success,
  Failure,   // the initialised event comes, reporting failure
  NoAnswer,  // the initialised event never comes (a network that hangs)
};

struct AdMediationConfig {
  std::uint32_t seed = 1;
  InitOutcome initOutcome = InitOutcome::Success;
  float initLatencySeconds = 0.5f;
  ConsentDialogState consentDialogState = ConsentDialogState::DoesNotApply;
  // Chance that a load, of any format, gets an ad.
  float fillRate = 1.0f;
  float loadLatencySeconds = 1.0f;
  // Chance that a ready full-screen ad fails to display when shown (it is used up).
  float showFailureRate = 0.0f;
  // How long the house ads run before they count as watched.
  float interstitialSeconds = 5.0f;
  float rewardedSeconds = 15.0f;
  // A banner that got no ad asks again after this long; 0 leaves it empty.
  float bannerRetrySeconds = 10.0f;
  // How long the landing page of a clicked banner stays open (Expanded, then Collapsed).
  float bannerLandingSeconds = 0.0f;
  // For the banner height: 50 density points on a phone, 90 on a tablet.
  float screenDpi = 160.0f;
  bool isTablet = false;
  std::size_t callLogCapacity = SdkCallLog::kDefaultCapacity;
};

// The full-screen ad on screen, as a presenter draws it.
struct ShownAdInfo {
  AdFormat format = AdFormat::Interstitial;
  std::string adUnitId;
  float durationSeconds = 0.0f;
  float secondsLeft = 0.0f;  // 0 once it counts as watched
};

struct BannerInfo {
  std::string adUnitId;
  BannerPosition position = BannerPosition::BottomCenter;
  bool visible = false;  // asked to be shown
  bool loaded = false;   // has an ad to show
};

// The simulated ad-mediation SDK: banners, interstitials and rewarded ads filled by house ads.
//
// Everything the game hears comes as AdEvents to its subscribers, on the SDK's worker thread,
// once virtual time (Tick) reaches the event's latency. Every method may be called from any
// thread, including from a subscriber. Outcomes are drawn from one random stream per ad unit,
// seeded from the configuration, so a unit behaves the same whatever else is asked of the SDK.
//
// Destruction drops events still waiting for virtual time, delivers those already handed to
// the worker, then joins it. It must not happen inside a subscriber.
class AdMediationSdk {
 public:
  using Listener = std::function<void(const AdEvent&)>;
  using SubscriptionId = std::uint64_t;

  explicit AdMediationSdk(AdMediationConfig config = {});
  ~AdMediationSdk();
  AdMediationSdk(const AdMediationSdk&) = delete;
  AdMediationSdk& operator=(const AdMediationSdk&) = delete;

  // --- What the game calls ---

  void SetSdkKey(std::string sdkKey);
  // Ends in an SdkInitialized event (none with InitOutcome::NoAnswer). Without an SDK key it
  // fails. Asked again once initialised, it sends the event again, so a second module that
  // subscribes late still hears it; asked while initialising, nothing more happens.
  void InitializeSdk();
  bool IsInitialized() const;

  // A listener removed from inside a delivery is not called again; removed from another
  // thread, a delivery already under way may still reach it.
  SubscriptionId Subscribe(Listener listener);
  void Unsubscribe(SubscriptionId id);

  void SetHasUserConsent(bool hasConsent);
  bool HasUserConsent() const;

  // Creating a banner loads it (Loaded or LoadFailed); creating it again replaces it with a
  // new, hidden one. A banner shows only once it is both loaded and asked to be visible.
  void CreateBanner(const std::string& adUnitId, BannerPosition position);
  void ShowBanner(const std::string& adUnitId);
  void HideBanner(const std::string& adUnitId);
  void DestroyBanner(const std::string& adUnitId);
  bool IsTablet() const;
  float BannerHeightPixels() const;
  // The screen's density, as a device reports it; the banner's height follows it. Set before
  // the game reads the banner's height (at the start of a window).
  void SetScreenDpi(float dpi) { m_ScreenDpi = dpi; }
  float ScreenDpi() const { return m_ScreenDpi; }

  // A load while one is in flight, or while an ad is ready or on screen, is ignored.
  void LoadInterstitial(const std::string& adUnitId);
  bool IsInterstitialReady(const std::string& adUnitId) const;
  // Displayed, or DisplayFailed when it is not ready, another ad is on screen, or the show
  // fails. A shown ad is used up; it must be loaded again.
  void ShowInterstitial(const std::string& adUnitId);

  void LoadRewardedAd(const std::string& adUnitId);
  bool IsRewardedAdReady(const std::string& adUnitId) const;
  void ShowRewardedAd(const std::string& adUnitId);

  // --- Simulation: virtual time, the presenter, the player's taps ---

  // Called by the game once a frame: moves virtual time on, hands what is due to the worker,
  // then runs the countdown of the ad on screen and lets the presenter act.
  void Tick(float seconds);

  // Null puts back the headless presenter.
  void SetPresenter(std::shared_ptr<AdPresenter> presenter);
  bool IsFullScreenAdShowing() const;
  // Full-screen ads that reached the screen since the SDK was made.
  std::size_t InterstitialsDisplayed() const;
  std::size_t RewardedAdsDisplayed() const;
  std::optional<ShownAdInfo> ShownFullScreenAd() const;
  // The player closes the ad. After its countdown it counts as watched (a rewarded ad gives
  // its reward first); before, it is only hidden.
  void CloseShownAd();
  // The ad plays to its end at once and is closed as watched.
  void CompleteShownAd();
  // The player taps the ad on screen / a visible, loaded banner: a Clicked event; a banner
  // then opens its landing page (Expanded) and closes it after bannerLandingSeconds (Collapsed).
  void ClickShownAd();
  void ClickBanner(const std::string& adUnitId);
  std::vector<BannerInfo> Banners() const;

  // --- For tests ---

  const SdkCallLog& callLog() const { return m_CallLog; }
  // Returns once every event handed to the worker so far has been delivered.
  void WaitIdle() { m_Dispatcher.WaitIdle(); }
  double Now() const { return m_Dispatcher.Now(); }
  std::size_t PendingCount() const { return m_Dispatcher.PendingCount(); }
  std::thread::id WorkerThreadId() const { return m_Dispatcher.WorkerThreadId(); }
  const AdMediationConfig& config() const { return m_Config; }

 private:
  enum class InitState { NotStarted, Initializing, Initialized, Failed };
  enum class UnitState { Idle, Loading, Ready, Showing };

  struct FullScreenUnit {
    UnitState state = UnitState::Idle;
    std::uint64_t generation = 0;  // tells a stale load result from the current one
  };
  struct Banner {
    BannerPosition position = BannerPosition::BottomCenter;
    bool visible = false;
    bool loaded = false;
    std::uint64_t generation = 0;
  };
  struct Shown {
    AdFormat format;
    std::string adUnitId;
    std::int64_t durationMicros;
    std::int64_t leftMicros;
  };
  using UnitKey = std::pair<AdFormat, std::string>;

  void Load(AdFormat format, const std::string& adUnitId);
  bool IsReady(AdFormat format, const std::string& adUnitId) const;
  void Show(AdFormat format, const std::string& adUnitId);
  void EndShownAd(bool forceWatched);
  // Both need m_Mutex held.
  void LoadBannerLocked(const std::string& adUnitId, Banner& banner, float latencySeconds);
  bool DrawLocked(AdFormat format, const std::string& adUnitId, float chance);

  void Emit(AdEvent event, float latencySeconds = 0.0f);
  void Deliver(const AdEvent& event);

  const AdMediationConfig m_Config;

  float m_ScreenDpi = m_Config.screenDpi;
  mutable SdkCallLog m_CallLog;  // queries are calls too

  mutable std::mutex m_Mutex;
  std::string m_SdkKey;
  InitState m_InitState = InitState::NotStarted;
  bool m_HasUserConsent = false;
  std::map<UnitKey, FullScreenUnit> m_Units;
  std::map<std::string, Banner> m_Banners;
  std::map<std::string, std::mt19937> m_Streams;
  std::optional<Shown> m_Shown;
  std::size_t m_InterstitialsDisplayed = 0;
  std::size_t m_RewardedDisplayed = 0;
  // Shared by every unit and banner, so a banner destroyed and made again never takes the
  // old one's late load result for its own.
  std::uint64_t m_LastGeneration = 0;
  std::shared_ptr<AdPresenter> m_Presenter;
  SubscriptionId m_NextSubscription = 1;
  std::vector<std::pair<SubscriptionId, std::shared_ptr<Listener>>> m_Listeners;

  // Last, so it is built after and shut down before everything its deliveries touch.
  SdkDispatcher m_Dispatcher;
};

}  // namespace engine::sdk
