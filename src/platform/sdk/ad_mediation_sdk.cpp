/*
 * Simulates an ad mediation SDK whose answers arrive later, as events. A call changes state under
 * m_Mutex and queues its outcome on the dispatcher, which Tick advances; Deliver then hands the
 * event to the listeners. A full-screen unit goes from Idle through Loading and Ready to Showing
 * and back to Idle, and m_Shown holds the single one on screen. The presenter hears of that ad's
 * start, ticks and end, and closes it through CloseShownAd or CompleteShownAd. Fill and display
 * failures come from seeded draws, so a run can be repeated.
 */
#include "platform/sdk/ad_mediation_sdk.hpp"

#include <algorithm>

#include "platform/log/log.hpp"
#include "platform/sdk/headless_ad_presenter.hpp"
#include "platform/sdk/sdk_seed.hpp"

namespace engine::sdk {
namespace {

constexpr std::string_view kLogPrefix = "Ad SDK: ";

float SecondsFor(const AdMediationConfig& config, AdFormat format) {
  return format == AdFormat::Rewarded ? config.rewardedSeconds : config.interstitialSeconds;
}

// Makes the logged names match the public methods: Rewarded gives "LoadRewardedAd" and
// Interstitial gives "LoadInterstitial".
std::string FormatSuffix(AdFormat format) {
  return format == AdFormat::Rewarded ? "RewardedAd" : std::string(ToString(format));
}

}  // namespace

AdMediationSdk::AdMediationSdk(AdMediationConfig config)
    : m_Config(std::move(config)),
      m_CallLog(m_Config.callLogCapacity),
      m_Presenter(std::make_shared<HeadlessAdPresenter>()),
      m_Dispatcher("ad mediation SDK") {}

// Queued callbacks hold a plain this, so the dispatcher is shut down while the members they use
// still exist.
AdMediationSdk::~AdMediationSdk() { m_Dispatcher.Shutdown(); }

// --- Initialisation and consent ---

void AdMediationSdk::SetSdkKey(std::string sdkKey) {
  m_CallLog.Record("SetSdkKey", {sdkKey});
  std::lock_guard lock(m_Mutex);
  m_SdkKey = std::move(sdkKey);
}

void AdMediationSdk::InitializeSdk() {
  m_CallLog.Record("InitializeSdk");
  std::lock_guard lock(m_Mutex);
  // A second call during initialisation is dropped and gets no event of its own. After a success
  // each call is answered with another success event, and after a failure the whole start runs
  // again.
  if (m_InitState == InitState::Initializing) return;
  if (m_InitState == InitState::Initialized) {
    AdEvent again;
    again.configuration = {true, m_Config.consentDialogState};
    Emit(std::move(again));
    return;
  }
  bool succeeds = m_Config.initOutcome == InitOutcome::Success;
  // The key is checked before NoAnswer, so a missing key is reported as a failure even when the
  // configuration asks for silence.
  if (m_SdkKey.empty()) {
    Log::Error(std::string(kLogPrefix) + "no SDK key set; initialisation fails");
    succeeds = false;
  } else if (m_Config.initOutcome == InitOutcome::NoAnswer) {
    m_InitState = InitState::Initializing;  // and so it stays
    return;
  }
  m_InitState = InitState::Initializing;
  // The outcome is fixed now, so a key set during the latency does not change it. The state
  // changes only when the callback is due; until then loads fail with kNotInitialized.
  m_Dispatcher.ScheduleDue(m_Config.initLatencySeconds, [this, succeeds]() -> SdkDispatcher::Delivery {
    AdEvent event;
    {
      std::lock_guard lock(m_Mutex);
      m_InitState = succeeds ? InitState::Initialized : InitState::Failed;
      event.configuration = {succeeds, succeeds ? m_Config.consentDialogState : ConsentDialogState::Unknown};
    }
    // Returned rather than called here, so that the listeners run after the lock above is
    // released.
    return [this, event] { Deliver(event); };
  });
}

bool AdMediationSdk::IsInitialized() const {
  m_CallLog.Record("IsInitialized");
  std::lock_guard lock(m_Mutex);
  return m_InitState == InitState::Initialized;
}

AdMediationSdk::SubscriptionId AdMediationSdk::Subscribe(Listener listener) {
  m_CallLog.Record("Subscribe");
  std::lock_guard lock(m_Mutex);
  SubscriptionId id = m_NextSubscription++;
  // An empty listener still gets an id but is not stored, so Deliver has no empty function to
  // call. The shared pointer keeps a listener alive while it runs, even if it unsubscribes itself.
  if (listener) m_Listeners.emplace_back(id, std::make_shared<Listener>(std::move(listener)));
  return id;
}

void AdMediationSdk::Unsubscribe(SubscriptionId id) {
  m_CallLog.Record("Unsubscribe");
  std::lock_guard lock(m_Mutex);
  std::erase_if(m_Listeners, [id](const auto& entry) { return entry.first == id; });
}

void AdMediationSdk::SetHasUserConsent(bool hasConsent) {
  m_CallLog.Record("SetHasUserConsent", {hasConsent ? "true" : "false"});
  std::lock_guard lock(m_Mutex);
  m_HasUserConsent = hasConsent;
}

bool AdMediationSdk::HasUserConsent() const {
  m_CallLog.Record("HasUserConsent");
  std::lock_guard lock(m_Mutex);
  return m_HasUserConsent;
}

// --- Banners ---

void AdMediationSdk::CreateBanner(const std::string& adUnitId, BannerPosition position) {
  m_CallLog.Record("CreateBanner", {adUnitId, std::string(ToString(position))});
  std::lock_guard lock(m_Mutex);
  AdEvent failed{AdEventType::LoadFailed, AdFormat::Banner, adUnitId};
  if (adUnitId.empty()) {
    failed.errorCode = AdError::kInvalidAdUnit;
  } else if (m_InitState != InitState::Initialized) {
    failed.errorCode = AdError::kNotInitialized;
  } else {
    // Creating an id that exists reuses its entry: the banner is hidden again and loads anew, and
    // the new generation makes any pending load void.
    Banner& banner = m_Banners[adUnitId];
    banner.position = position;
    banner.visible = false;
    LoadBannerLocked(adUnitId, banner, m_Config.loadLatencySeconds);
    return;
  }
  Emit(std::move(failed));
}

// The caller holds m_Mutex. The fill is drawn now and not when the load is due, so the draws
// follow the order in which loads are started.
void AdMediationSdk::LoadBannerLocked(const std::string& adUnitId, Banner& banner, float latencySeconds) {
  banner.loaded = false;
  // Numbers come from one counter for all units, so a banner destroyed and created again cannot
  // match its old load. If the first load got 5 and the new one 6, the callback holding 5 finds 6
  // and drops out.
  const std::uint64_t generation = banner.generation = ++m_LastGeneration;
  const bool filled = DrawLocked(AdFormat::Banner, adUnitId, m_Config.fillRate);
  m_Dispatcher.ScheduleDue(latencySeconds, [this, adUnitId, generation, filled]() -> SdkDispatcher::Delivery {
    std::lock_guard lock(m_Mutex);
    auto it = m_Banners.find(adUnitId);
    if (it == m_Banners.end() || it->second.generation != generation) return {};  // destroyed or replaced
    it->second.loaded = filled;
    AdEvent event{filled ? AdEventType::Loaded : AdEventType::LoadFailed, AdFormat::Banner, adUnitId,
                  filled ? AdError::kNone : AdError::kNoFill};
    // Each retry is a full new load with its own generation and draw. With a retry of 10 seconds
    // and a latency of 0.5 it is due after 10.5; with a retry of zero or less the failure stands
    // until the banner is created again.
    if (!filled && m_Config.bannerRetrySeconds > 0.0f)
      LoadBannerLocked(adUnitId, it->second, m_Config.bannerRetrySeconds + m_Config.loadLatencySeconds);
    return [this, event] { Deliver(event); };
  });
}

void AdMediationSdk::ShowBanner(const std::string& adUnitId) {
  m_CallLog.Record("ShowBanner", {adUnitId});
  std::lock_guard lock(m_Mutex);
  auto it = m_Banners.find(adUnitId);
  if (it == m_Banners.end()) {
    Log::Warning(std::string(kLogPrefix) + "show of a banner never created: " + adUnitId);
    return;
  }
  // Visible and loaded are separate flags, so a banner may be shown before its load ends;
  // ClickBanner asks for both.
  it->second.visible = true;
}

void AdMediationSdk::HideBanner(const std::string& adUnitId) {
  m_CallLog.Record("HideBanner", {adUnitId});
  std::lock_guard lock(m_Mutex);
  if (auto it = m_Banners.find(adUnitId); it != m_Banners.end()) it->second.visible = false;
}

void AdMediationSdk::DestroyBanner(const std::string& adUnitId) {
  m_CallLog.Record("DestroyBanner", {adUnitId});
  std::lock_guard lock(m_Mutex);
  m_Banners.erase(adUnitId);
}

bool AdMediationSdk::IsTablet() const {
  m_CallLog.Record("IsTablet");
  return m_Config.isTablet;
}

float AdMediationSdk::BannerHeightPixels() const {
  m_CallLog.Record("BannerHeightPixels");
  // Grows with the screen density: at 320 dpi the height is 320 / 160 * 50 = 100 pixels, or 180
  // when isTablet is set.
  return m_ScreenDpi / 160.0f * (m_Config.isTablet ? 90.0f : 50.0f);
}

// --- Interstitials and rewarded ads ---

void AdMediationSdk::LoadInterstitial(const std::string& adUnitId) { Load(AdFormat::Interstitial, adUnitId); }
bool AdMediationSdk::IsInterstitialReady(const std::string& adUnitId) const {
  return IsReady(AdFormat::Interstitial, adUnitId);
}
void AdMediationSdk::ShowInterstitial(const std::string& adUnitId) { Show(AdFormat::Interstitial, adUnitId); }

void AdMediationSdk::LoadRewardedAd(const std::string& adUnitId) { Load(AdFormat::Rewarded, adUnitId); }
bool AdMediationSdk::IsRewardedAdReady(const std::string& adUnitId) const {
  return IsReady(AdFormat::Rewarded, adUnitId);
}
void AdMediationSdk::ShowRewardedAd(const std::string& adUnitId) { Show(AdFormat::Rewarded, adUnitId); }

void AdMediationSdk::Load(AdFormat format, const std::string& adUnitId) {
  m_CallLog.Record("Load" + FormatSuffix(format), {adUnitId});
  std::lock_guard lock(m_Mutex);
  AdEvent failed{AdEventType::LoadFailed, format, adUnitId};
  if (adUnitId.empty()) {
    failed.errorCode = AdError::kInvalidAdUnit;
  } else if (m_InitState != InitState::Initialized) {
    failed.errorCode = AdError::kNotInitialized;
  } else {
    FullScreenUnit& unit = m_Units[{format, adUnitId}];
    // A unit that is loading, ready or showing ignores another load without any event, so a ready
    // ad is not lost to a repeated call.
    if (unit.state != UnitState::Idle) return;
    unit.state = UnitState::Loading;
    const std::uint64_t generation = unit.generation = ++m_LastGeneration;
    const bool filled = DrawLocked(format, adUnitId, m_Config.fillRate);
    m_Dispatcher.ScheduleDue(m_Config.loadLatencySeconds,
                             [this, format, adUnitId, generation, filled]() -> SdkDispatcher::Delivery {
                               std::lock_guard lock(m_Mutex);
                               FullScreenUnit& u = m_Units[{format, adUnitId}];
                               // Acts only if the unit is still in the very load that queued this
                               // callback.
                               if (u.generation != generation || u.state != UnitState::Loading) return {};
                               u.state = filled ? UnitState::Ready : UnitState::Idle;
                               AdEvent event{filled ? AdEventType::Loaded : AdEventType::LoadFailed, format,
                                             adUnitId, filled ? AdError::kNone : AdError::kNoFill};
                               return [this, event] { Deliver(event); };
                             });
    return;
  }
  // A refused load is answered by an event too, so callers have one place to handle failures.
  Emit(std::move(failed));
}

bool AdMediationSdk::IsReady(AdFormat format, const std::string& adUnitId) const {
  m_CallLog.Record("Is" + FormatSuffix(format) + "Ready", {adUnitId});
  std::lock_guard lock(m_Mutex);
  auto it = m_Units.find({format, adUnitId});
  return m_InitState == InitState::Initialized && it != m_Units.end() && it->second.state == UnitState::Ready;
}

void AdMediationSdk::Show(AdFormat format, const std::string& adUnitId) {
  m_CallLog.Record("Show" + FormatSuffix(format), {adUnitId});
  std::shared_ptr<AdPresenter> presenter;
  {
    std::lock_guard lock(m_Mutex);
    auto it = m_Units.find({format, adUnitId});
    int error = AdError::kNone;
    // The order matters: the failure draw comes last, so a show refused for another reason uses up
    // no random number and leaves the unit as it was.
    if (m_InitState != InitState::Initialized) {
      error = AdError::kNotInitialized;
    } else if (it == m_Units.end() || it->second.state != UnitState::Ready) {
      error = AdError::kNotReady;
    } else if (m_Shown) {
      error = AdError::kAlreadyShowing;  // this one stays ready for later
    } else if (DrawLocked(format, adUnitId, m_Config.showFailureRate)) {
      // Back to Idle, so the unit must be loaded again before another show; Load would ignore it
      // in any other state.
      it->second.state = UnitState::Idle;
      error = AdError::kDisplayFailed;
    }
    if (error != AdError::kNone) {
      Emit({AdEventType::DisplayFailed, format, adUnitId, error});
      return;
    }
    it->second.state = UnitState::Showing;
    // Kept as whole microseconds, so that many small ticks add up without float rounding drift.
    const std::int64_t duration = SdkDispatcher::ToMicros(SecondsFor(m_Config, format));
    m_Shown = Shown{format, adUnitId, duration, duration};
    ++(format == AdFormat::Rewarded ? m_RewardedDisplayed : m_InterstitialsDisplayed);
    Emit({AdEventType::Displayed, format, adUnitId});
    presenter = m_Presenter;
  }
  // Called after the lock is released, because a presenter may close the ad at once and EndShownAd
  // takes the same mutex. Displayed is already queued by then, ahead of any Hidden.
  presenter->OnAdShown(*this);
}

// --- The ad on screen ---

void AdMediationSdk::Tick(float seconds) {
  m_Dispatcher.Tick(seconds);
  std::shared_ptr<AdPresenter> presenter;
  {
    std::lock_guard lock(m_Mutex);
    if (!m_Shown) return;
    // Stops at zero: with 100000 left, a tick of 0.25 seconds takes 250000 and leaves 0. The ad
    // stays up even then, until the presenter or another caller closes it.
    m_Shown->leftMicros = std::max<std::int64_t>(0, m_Shown->leftMicros - SdkDispatcher::ToMicros(seconds));
    presenter = m_Presenter;
  }
  presenter->OnAdTick(*this, seconds);
}

void AdMediationSdk::SetPresenter(std::shared_ptr<AdPresenter> presenter) {
  std::lock_guard lock(m_Mutex);
  // Null brings back the headless presenter, so m_Presenter is never null and its users need no
  // check.
  m_Presenter = presenter ? std::move(presenter) : std::make_shared<HeadlessAdPresenter>();
}

std::size_t AdMediationSdk::InterstitialsDisplayed() const {
  std::lock_guard lock(m_Mutex);
  return m_InterstitialsDisplayed;
}

std::size_t AdMediationSdk::RewardedAdsDisplayed() const {
  std::lock_guard lock(m_Mutex);
  return m_RewardedDisplayed;
}

bool AdMediationSdk::IsFullScreenAdShowing() const {
  std::lock_guard lock(m_Mutex);
  return m_Shown.has_value();
}

std::optional<ShownAdInfo> AdMediationSdk::ShownFullScreenAd() const {
  std::lock_guard lock(m_Mutex);
  if (!m_Shown) return std::nullopt;
  return ShownAdInfo{m_Shown->format, m_Shown->adUnitId, static_cast<float>(m_Shown->durationMicros / 1.0e6),
                     static_cast<float>(m_Shown->leftMicros / 1.0e6)};
}

// Closing earns a reward only if the countdown has run out; completing counts the ad as watched
// whatever time is left.
void AdMediationSdk::CloseShownAd() { EndShownAd(false); }
void AdMediationSdk::CompleteShownAd() { EndShownAd(true); }

void AdMediationSdk::EndShownAd(bool forceWatched) {
  std::shared_ptr<AdPresenter> presenter;
  {
    std::lock_guard lock(m_Mutex);
    if (!m_Shown) return;
    const Shown shown = *m_Shown;
    // Cleared under the lock before anything is announced, so a second close finds no ad and
    // cannot give the reward twice. The copy above keeps the details.
    m_Shown.reset();
    if (auto it = m_Units.find({shown.format, shown.adUnitId}); it != m_Units.end())
      it->second.state = UnitState::Idle;
    // A rewarded ad closed with 2000000 microseconds left was not watched, so only Hidden goes
    // out.
    const bool watched = forceWatched || shown.leftMicros <= 0;
    if (watched && shown.format == AdFormat::Rewarded)
      Emit({AdEventType::RewardReceived, shown.format, shown.adUnitId});
    Emit({AdEventType::Hidden, shown.format, shown.adUnitId});
    presenter = m_Presenter;
  }
  presenter->OnAdGone(*this);
}

void AdMediationSdk::ClickShownAd() {
  std::lock_guard lock(m_Mutex);
  if (m_Shown) Emit({AdEventType::Clicked, m_Shown->format, m_Shown->adUnitId});
}

void AdMediationSdk::ClickBanner(const std::string& adUnitId) {
  std::lock_guard lock(m_Mutex);
  auto it = m_Banners.find(adUnitId);
  // A tap counts only on a banner that is really on screen; otherwise it is dropped without an
  // event.
  if (it == m_Banners.end() || !it->second.visible || !it->second.loaded) return;
  Emit({AdEventType::Clicked, AdFormat::Banner, adUnitId});
  Emit({AdEventType::Expanded, AdFormat::Banner, adUnitId});
  // Queued now with the landing time as its delay, so it follows Expanded even if the banner is
  // hidden or destroyed in between.
  Emit({AdEventType::Collapsed, AdFormat::Banner, adUnitId}, m_Config.bannerLandingSeconds);
}

std::vector<BannerInfo> AdMediationSdk::Banners() const {
  std::lock_guard lock(m_Mutex);
  std::vector<BannerInfo> out;
  // Hands out copies, so the caller can go through them without the lock.
  for (const auto& [id, b] : m_Banners) out.push_back({id, b.position, b.visible, b.loaded});
  return out;
}

// --- Draws and delivery ---

bool AdMediationSdk::DrawLocked(AdFormat format, const std::string& adUnitId, float chance) {
  // Each format and ad unit has its own generator, seeded from the configured seed and a name such
  // as "Rewarded:r", so calls for one unit do not shift the results of another. Loads and shows of
  // a unit share its sequence.
  const std::string stream = std::string(ToString(format)) + ":" + adUnitId;
  auto it = m_Streams.find(stream);
  if (it == m_Streams.end())
    it = m_Streams.emplace(stream, std::mt19937(SeedFor(m_Config.seed, stream))).first;
  // 24 bits make an exact float in [0, 1); the same on every standard library, unlike the
  // library's distributions.
  const float u = static_cast<float>(it->second() >> 8) / 16777216.0f;
  // Since u stays below 1, a chance of 1 always succeeds and a chance of 0 never does. A raw draw
  // of 2147483648 becomes 8388608 / 16777216 = 0.5, which passes a chance of 0.6.
  return u < chance;
}

void AdMediationSdk::Emit(AdEvent event, float latencySeconds) {
  // Most callers hold m_Mutex, and Deliver locks it again, so the event has to be queued here and
  // not delivered on the spot.
  m_Dispatcher.Schedule(latencySeconds, [this, event = std::move(event)] { Deliver(event); });
}

void AdMediationSdk::Deliver(const AdEvent& event) {
  // Works on a copy of the list, so a listener may subscribe or unsubscribe while it is being
  // called. One added during this event first hears the next.
  std::vector<std::pair<SubscriptionId, std::shared_ptr<Listener>>> listeners;
  {
    std::lock_guard lock(m_Mutex);
    listeners = m_Listeners;
  }
  for (const auto& [id, listener] : listeners) {
    {
      // One removed by an earlier listener of this same event is skipped.
      std::lock_guard lock(m_Mutex);
      if (std::none_of(m_Listeners.begin(), m_Listeners.end(),
                       [id = id](const auto& e) { return e.first == id; }))
        continue;
    }
    (*listener)(event);
  }
}

}  // namespace engine::sdk
