// The consent screen of a first start: the real game scene, headless, in the development
// environment (the consent stand-in) and on a device (the simulated ad network decides).
#include "scene/consent_screen.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "data/config/config_loader.hpp"
#include "data/security_preferences.hpp"
#include "framework/base_behaviour.hpp"
#include "framework/controllers.hpp"
#include "framework/event_controller.hpp"
#include "framework/pool.hpp"
#include "platform/anim/physics_world.hpp"
#include "platform/app/application.hpp"
#include "platform/app/link_opener.hpp"
#include "platform/app/settings.hpp"
#include "platform/backend/headless_backend.hpp"
#include "platform/log/log.hpp"
#include "platform/store/memory_preference_store.hpp"
#include "platform/ui/rect_transform.hpp"
#include "scene/game_scene.hpp"
#include "services/applovin_consent_module.hpp"
#include "services/consent_mock.hpp"
#include "services/main_thread_dispatcher.hpp"
#include "services/services_controller.hpp"

namespace {

using Tarsk::ConsentController;
using Tarsk::IConsentService;

// Everything a test does goes through Start, which builds a new backend and scene but keeps the
// same store. A second Start within one test therefore sees what the first one saved, as a
// restarted app would.
class ConsentScreenTest : public ::testing::Test {
 protected:
  ConsentScreenTest() {
    engine::Log::SetConsoleEcho(false);
    store = std::make_shared<engine::MemoryPreferenceStore>();
    engine::PreferenceStore::SetCurrent(store);
    Tarsk::SecurityPreferences::Initialise(std::vector<unsigned char>(16, 7), "test key phrase",
                                           "test data phrase");
    auto loaded = Tarsk::ConfigLoader::LoadAll(SKARROW_ASSETS "/config");
    if (!loaded.ok()) ADD_FAILURE() << loaded.error().Text();
    content.config = loaded.value().gameConfig;
    content.servicesConfig = loaded.value().servicesConfig;
    content.audioConfig = loaded.value().audioConfig;
    // RegisterScenes takes this content, so the flag has to be set before the first Start.
    content.askConsent = true;
    // The list of opened links is static. Without clearing it, a link from an earlier test would
    // show up in the exact comparison of the link test.
    engine::LinkOpener::ClearOpened();
  }
  ~ConsentScreenTest() override {
    // The scene goes first, then the registries it used. Environment and current store are
    // process-wide, so they are put back for the tests that follow.
    backend.reset();
    skarrow::scene::ResetGameRegistries();
    engine::Application::set_environment(engine::Environment::Device);
    engine::PreferenceStore::SetCurrent(nullptr);
  }

  // A start of the game: a fresh scene over the same store.
  void Start(engine::Environment environment) {
    // Dropping the old backend explicitly keeps two scenes from overlapping: a plain assignment
    // would build the new backend before destroying the old one.
    backend.reset();
    skarrow::scene::ResetGameRegistries();
    // Set before the scene loads, because the environment decides which consent service the scene
    // works with.
    engine::Application::set_environment(environment);
    backend =
        std::make_unique<engine::HeadlessBackend>(engine::HeadlessBackend::Options{1080, 1920, 1.0f / 60.0f});
    engine::PhysicsWorld::Install(backend->engine());
    skarrow::scene::RegisterScenes(backend->scene(), content);
    backend->scene().LoadSceneNow(skarrow::scene::kGameSceneIndex);
    consent = backend->scene().FindObjectOfType<ConsentController>(true);
    ASSERT_TRUE(consent);
    backend->StepFrame();
  }
  // Goes through the controller registry, so a services controller that is not registered counts
  // as "not started" instead of crashing the test.
  bool GameStarted() {
    auto* services = Tarsk::Controllers::Get<Tarsk::ServicesController>();
    return services && services->IsInitAwakeDone();
  }
  // An object counts as shown only if its parents are active too; an unassigned reference counts
  // as hidden.
  bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeInHierarchy(); }
  // Taps the middle of the button's screen rectangle instead of calling its handler, so layout and
  // input are tested as well. A hidden button fails the test. The two frames afterwards let the
  // tap take effect.
  void Press(engine::Button* button) {
    ASSERT_TRUE(button && button->gameObject()->activeInHierarchy());
    backend->Tap(button->gameObject()->GetComponent<engine::RectTransform>()->screenRect().center());
    backend->StepFrames(2);
  }

  // Held by the fixture so that it outlives each backend and tests can read its keys directly.
  std::shared_ptr<engine::MemoryPreferenceStore> store;
  skarrow::scene::GameContent content;
  std::unique_ptr<engine::HeadlessBackend> backend;
  // Not owned: the scene owns the controller, so the pointer is stale once the backend is reset,
  // and Start looks it up again.
  ConsentController* consent = nullptr;
};

TEST_F(ConsentScreenTest, FirstStartAsksAndAcceptingStartsTheGameNextStartDoesNot) {
  Start(engine::Environment::Development);
  EXPECT_TRUE(Shown(consent->canvasConsent));
  EXPECT_TRUE(Shown(consent->panelConsent));
  EXPECT_FALSE(Shown(consent->loadingObj));
  // 30 frames of 1/60 s are half a second without input, enough to show that the game does not
  // start by itself.
  backend->StepFrames(30);
  EXPECT_FALSE(GameStarted()) << "the game waits for the player";
  EXPECT_FALSE(store->HasKey(IConsentService::kAcceptKey));

  // Reading the privacy page must not count as accepting.
  Press(consent->btnConsentURL.Get());
  EXPECT_FALSE(GameStarted());

  Press(consent->btnAccept.Get());
  EXPECT_TRUE(GameStarted());
  EXPECT_FALSE(Shown(consent->canvasConsent));
  EXPECT_EQ(store->GetInt(IConsentService::kAcceptKey), 1);

  // The saved flag is all the player's earlier answer leaves behind; nobody presses a button this
  // time.
  Start(engine::Environment::Development);
  EXPECT_TRUE(GameStarted()) << "accepted once, the next start goes straight on";
  EXPECT_FALSE(Shown(consent->canvasConsent));
}

TEST_F(ConsentScreenTest, ThePrivacyLinkOpensTheSetting) {
  // Settings are process-wide, so the test puts the link in before Start and restores default
  // settings at the end.
  engine::Settings::SetCurrent(
      *engine::Settings::Parse(R"({"privacy_url": "https://skarrow.invalid/privacy"})", "t"));
  Start(engine::Environment::Development);
  Press(consent->btnConsentURL.Get());
  // Comparing the whole list also proves that one press opens the link once.
  EXPECT_EQ(engine::LinkOpener::opened(), std::vector<std::string>{"https://skarrow.invalid/privacy"});
  engine::Settings::SetCurrent(engine::Settings());
}

TEST_F(ConsentScreenTest, TheSpinnerTurnsWhileTheNetworkIsAsked) {
  // On a device the simulated network answers after a moment; until then only the spinner shows.
  Start(engine::Environment::Device);
  ASSERT_TRUE(Shown(consent->loadingObj));
  EXPECT_FALSE(Shown(consent->panelConsent));
  const float before = consent->loadingObj->transform()->localEulerAngles().z;
  backend->StepFrames(6);  // 0.1 s
  const float after = consent->loadingObj->transform()->localEulerAngles().z;
  // The z angle falls as the spinner turns, and adding 360 before the modulo covers the wrap
  // through zero: from 5 to 350 gives 5 - 350 + 360 = 15. Expected are 150 degrees times 0.1 s.
  float turned = std::fmod(before - after + 360.0f, 360.0f);
  EXPECT_NEAR(turned, 15.0f, 1.0f) << "150 degrees a second";
}

// The simulated network's answer for the player's region.
TEST(ApplovinConsentModule, TheRegionDecides) {
  struct Case {
    engine::sdk::ConsentDialogState state;
    bool settled;
  } cases[] = {{engine::sdk::ConsentDialogState::DoesNotApply, true},
               {engine::sdk::ConsentDialogState::Applies, false},
               {engine::sdk::ConsentDialogState::Unknown, false}};
  for (const Case& c : cases) {
    // Each case needs its own store: the first one saves the accept flag, which would settle the
    // later ones before the region was looked at.
    auto store = std::make_shared<engine::MemoryPreferenceStore>();
    engine::PreferenceStore::SetCurrent(store);
    Tarsk::MainThreadDispatcher::Reset();
    // No game scene runs here, so the test names its own thread as the main one and empties the
    // dispatcher queue itself below.
    Tarsk::MainThreadDispatcher::SetMainThread();
    engine::sdk::AdMediationConfig region;
    region.consentDialogState = c.state;
    auto sdk = std::make_shared<engine::sdk::AdMediationSdk>(region);
    Tarsk::AdsConfig ids;
    // The padding is deliberate: a key with spaces around it must still work. Both platforms get
    // the same one, so the result does not depend on which is read.
    ids.ios.appID = "  sdk-key  ";
    ids.android.appID = "  sdk-key  ";
    Tarsk::ApplovinConsentModule module(ids, sdk);
    // Empty means "not answered yet", which a plain bool could not tell from a refusal.
    std::optional<bool> answer;
    module.CheckConsent([&](bool ok) { answer = ok; });
    // Each round advances the module by 0.1 s, waits for the SDK's work and then runs what was
    // queued for the main thread. The limit of 100 rounds, 10 simulated seconds, turns a missing
    // answer into a failure instead of a hang.
    for (int i = 0; i < 100 && !answer; ++i) {
      module.Tick(0.1f);
      sdk->WaitIdle();
      Tarsk::MainThreadDispatcher::RunPending();
    }
    ASSERT_TRUE(answer) << static_cast<int>(c.state);
    EXPECT_EQ(*answer, c.settled) << static_cast<int>(c.state);
    EXPECT_EQ(store->HasKey(IConsentService::kAcceptKey), c.settled)
        << "remembered only where consent does not apply";
  }
  engine::PreferenceStore::SetCurrent(nullptr);
  Tarsk::MainThreadDispatcher::Reset();
}

TEST(ApplovinConsentModule, WithoutAnSdkKeyThePlayerIsAsked) {
  auto store = std::make_shared<engine::MemoryPreferenceStore>();
  engine::PreferenceStore::SetCurrent(store);
  engine::Log::ClearRecent();
  Tarsk::AdsConfig ids;
  // An ID of nothing but spaces counts as missing.
  ids.ios.appID = "   ";
  ids.android.appID = "   ";
  Tarsk::ApplovinConsentModule module(ids, std::make_shared<engine::sdk::AdMediationSdk>());
  std::optional<bool> answer;
  module.CheckConsent([&](bool ok) { answer = ok; });
  // No Tick and no dispatcher run came before this: without a key the callback fires inside
  // CheckConsent.
  ASSERT_TRUE(answer);
  EXPECT_FALSE(*answer);
  EXPECT_TRUE(engine::Log::RecentContains("Applovin ID null, cannot init SDK for Consent"));
  // Accepted once, the flag alone settles it.
  module.SetAcceptConsent();
  // Emptied so that a second callback that never comes cannot hide behind the first answer.
  answer.reset();
  module.CheckConsent([&](bool ok) { answer = ok; });
  EXPECT_TRUE(answer && *answer);
  EXPECT_TRUE(Tarsk::ConsentMock().IsHaveConsent());
  engine::PreferenceStore::SetCurrent(nullptr);
}

}  // namespace
