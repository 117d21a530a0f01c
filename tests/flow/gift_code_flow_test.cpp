// Gift codes end to end: the real skarrow-helper on a free loopback port with a fresh
// database, codes added with its command line, and the game typing them into the popup.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "data/player_secret.hpp"
#include "framework/base_controller.hpp"
#include "framework/event_controller.hpp"
#include "framework/event_list.hpp"
#include "harness/game_harness.hpp"
#include "harness/screen_controls.hpp"
#include "helper_store.hpp"
#include "platform/app/settings.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/rect_transform.hpp"
#include "support/helper_process.hpp"
#include "ui/popup/gift_code_controller.hpp"
#include "ui/popup/group_popup.hpp"
#include "ui/popup/popup_gift_code.hpp"
#include "ui/popup/popup_setting.hpp"
#include "ui/ui_group.hpp"

using harness::GameHarness;
using GP = Tarsk::EventList::GamePlay;
using namespace std::chrono_literals;

namespace {

// The gamedata test also puts this same value into the helper's environment, so a change here
// reaches both the game's settings and that server.
constexpr const char* kPasteKey = "0123456789abcdef0123456789abcdef";
constexpr const char* kUserKey = "fedcba9876543210fedcba9876543210";

Tarsk::GroupPopup& Popups() { return *Tarsk::BaseController::UI()->GetGroupPopup(); }
Tarsk::PopupSetting& Setting() { return *Popups().GetPopupSetting(); }
Tarsk::PopupGiftCode& GiftCode() { return *Popups().GetPopupGiftCode(); }
// A null object counts as hidden, and so does an active object under an inactive parent, because
// the test asks about the whole hierarchy.
bool Shown(const engine::GameObject* go) { return go && go->activeInHierarchy(); }
bool LoadingShown() { return Shown(Tarsk::BaseController::UI()->loading.Get()); }

// A port that takes connections and never answers.
class SilentListener {
 public:
  // The zeroed address leaves port 0, so the kernel picks a free port and getsockname reads back
  // which one it was. No accept call is needed: the kernel completes handshakes for the backlog by
  // itself, so a client connects and then waits for a reply that never comes.
  SilentListener() {
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(fd, 8);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
  }
  // Closing the descriptor ends the listening, so the object has to live as long as a test wants
  // its port to take connections.
  ~SilentListener() { ::close(fd); }
  int fd = -1;
  int port = 0;
};

// The port number is copied out before the local listener is destroyed, so the caller gets a port
// that was free a moment ago and that this process no longer listens on.
int ClosedPort() {
  SilentListener l;
  return l.port;
}

// Settings and the log viewer hook are process-wide state shared by these tests. The usual order
// is helper, codes, UseHelper, then the GameHarness, so that the game starts with the right
// address.
class GiftCodeFlowTest : public ::testing::Test {
 protected:
  // This runs even when an ASSERT ended the test early. The hook must go because HiddenCodes
  // stores a lambda that refers to a local counter, which is gone once that test returns.
  void TearDown() override {
    engine::Settings::SetCurrent(engine::Settings());
    Tarsk::GiftCodeController::LogViewer() = nullptr;
  }

  // The build settings point the game at `baseUrl`.
  static void UseHelper(const std::string& baseUrl) {
    // Going through text and Parse exercises the same reading of settings as a real settings text.
    // The function returns void because ASSERT needs that, and a failed one leaves the current
    // settings unchanged.
    const std::string text = nlohmann::json{{"helper_server_url", baseUrl},
                                            {"paste_service_url", baseUrl + "/helper/paste"},
                                            {"paste_service_dev_key", kPasteKey},
                                            {"paste_service_user_key", kUserKey},
                                            {"hidden_gift_codes", {"manifest", "crowsnest"}}}
                                 .dump();
    auto settings = engine::Settings::Parse(text, "gift code test settings");
    ASSERT_TRUE(settings.ok()) << settings.error();
    engine::Settings::SetCurrent(*settings);
  }

  // The level is set before RESET_CONFIG is raised, so that whatever listens to the event sees the
  // new level. It is captured by value because the hook runs after this function has returned.
  static GameHarness::Options Level(int level) {
    GameHarness::Options o;
    o.beforeStart = [level](GameHarness& h) {
      h.player().levelGame = level;
      Tarsk::EventController::RaiseEvent(GP::RESET_CONFIG);
    };
    return o;
  }

  // Writes straight to the database file of the running helper and returns the first output line,
  // which is the code. Without a newline, find gives npos and the whole output is returned. EXPECT
  // is used because ASSERT cannot stand in a function that returns a value.
  static std::string AddCode(const test_support::HelperProcess& helper, std::vector<std::string> args) {
    std::vector<std::string> all{"codes", "add", "--db", helper.db()};
    all.insert(all.end(), args.begin(), args.end());
    auto r = test_support::RunHelper(all);
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out.substr(0, r.out.find('\n'));
  }

  // Settings, then the gift-code button, as the player does.
  static void OpenGiftCodes(GameHarness& h) {
    ASSERT_TRUE(h.screen().OpenSettings());
    h.StepFrame();
    ASSERT_TRUE(h.screen().Press(Setting().btnGiftCode.Get()));
    h.StepFrame();
    ASSERT_TRUE(GiftCode().isShowing());
  }

  // Taps the field, types, presses CONFIRM.
  static void TypeAndConfirm(GameHarness& h, const std::string& typed) {
    // The tap comes first because FeedText names no field: the text goes through the current event
    // system. The text is compared before confirming, so a lost keystroke fails here and not later
    // as a refused code.
    auto* field = GiftCode().inputField.Get();
    h.Tap(field->gameObject()->GetComponent<engine::RectTransform>()->screenRect().center());
    h.StepFrame();
    engine::EventSystem::current()->FeedText(typed);
    h.StepFrame();
    ASSERT_EQ(field->text(), typed);
    ASSERT_TRUE(h.screen().Press(GiftCode().btnConfirm.Get()));
    h.StepFrame();
  }

  // The network is real: frames go on in real time until `done` holds.
  static bool WaitReal(GameHarness& h, const std::function<bool()>& done,
                       std::chrono::milliseconds limit = 8000ms) {
    // The condition is tested before the clock, so one that already holds returns true without a
    // frame. The short sleep leaves the helper process time to answer between frames.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      h.StepFrame();
      std::this_thread::sleep_for(2ms);
    }
    return true;
  }

  // Opens the helper's database file anew on each call. In a chained call the store lives only to
  // the end of that statement, so results are copied out there.
  static std::unique_ptr<skarrow::helper::HelperStore> Db(const test_support::HelperProcess& helper) {
    return skarrow::helper::HelperStore::Open(helper.db(), nullptr);
  }
};

TEST_F(GiftCodeFlowTest, GoldCodeGrantsOnceThenIsInvalid) {
  test_support::HelperProcess helper;
  ASSERT_TRUE(helper.ok()) << helper.Output();
  const std::string code = AddCode(helper, {"--gold", "500"});
  UseHelper(helper.BaseUrl());
  GameHarness h(Level(2));
  ASSERT_TRUE(h.StepUntilEvent(GP::CAMERA_NEW_GAME));
  // The later checks compare against this balance, so they don't depend on what a new player owns.
  const int gold = h.player().gold.IntValue();

  OpenGiftCodes(h);
  TypeAndConfirm(h, code);
  ASSERT_TRUE(WaitReal(h, [&] { return h.player().gold.IntValue() == gold + 500; }));
  EXPECT_FALSE(GiftCode().isShowing());
  EXPECT_FALSE(LoadingShown());
  // The use is confirmed to the server afterwards.
  ASSERT_TRUE(WaitReal(h, [&] { return Db(helper)->ConfirmedCount(code) == 1; }));
  // The code was added without a number of uses and one use empties it, which is why the second
  // attempt below is refused.
  EXPECT_EQ(Db(helper)->FindCode(code)->usesLeft, 0);

  OpenGiftCodes(h);
  TypeAndConfirm(h, code);
  // A refusal differs from a success in that the popup stays open with a message, the field is
  // emptied and the balance does not move.
  ASSERT_TRUE(WaitReal(h, [&] { return GiftCode().txtHint->text == "The code is invalid or expired!"; }));
  EXPECT_EQ(GiftCode().inputField->text(), "");
  EXPECT_TRUE(GiftCode().isShowing());
  EXPECT_EQ(h.player().gold.IntValue(), gold + 500);
}

TEST_F(GiftCodeFlowTest, SkipLevelCodeMovesThePlayerOn) {
  test_support::HelperProcess helper;
  ASSERT_TRUE(helper.ok());
  AddCode(helper, {"--code", "JUMP-THREE", "--skip-level", "3"});
  UseHelper(helper.BaseUrl());
  GameHarness h(Level(4));
  ASSERT_TRUE(h.StepUntilEvent(GP::CAMERA_NEW_GAME));
  OpenGiftCodes(h);
  // Typed in small letters with spaces around it, yet it has to match JUMP-THREE, so case and
  // outer blanks must not matter.
  TypeAndConfirm(h, " jump-three ");
  ASSERT_TRUE(WaitReal(h, [&] { return h.Count(GP::CHEAT_RESET_LEVEL) == 1; }));
  // The code adds its number to the current level: 4 + 3 = 7.
  EXPECT_EQ(h.player().levelGame, 7);
  EXPECT_FALSE(GiftCode().isShowing());
  ASSERT_TRUE(WaitReal(h, [&] { return Db(helper)->ConfirmedCount("JUMP-THREE") == 1; }));
}

TEST_F(GiftCodeFlowTest, GamedataCodeGrantsGoldAndUploadsTheRecord) {
  test_support::HelperProcess helper({}, {std::string("SKARROW_HELPER_PASTE_KEY=") + kPasteKey});
  ASSERT_TRUE(helper.ok());
  AddCode(helper, {"--code", "SUPPORT-100", "--gamedata", "100"});
  UseHelper(helper.BaseUrl());
  GameHarness h(Level(2));
  ASSERT_TRUE(h.StepUntilEvent(GP::CAMERA_NEW_GAME));
  const int gold = h.player().gold.IntValue();
  OpenGiftCodes(h);
  // The settings ask the platform for the advertising id, which names the upload.
  ASSERT_TRUE(h.StepUntil([&] { return h.player().userIDFA.has_value(); }, 5.0f));
  TypeAndConfirm(h, "SUPPORT-100");
  ASSERT_TRUE(WaitReal(h, [&] { return h.player().gold.IntValue() == gold + 100; }));
  // No frame is stepped after the gold arrives, so this sees the popup while the upload is still
  // under way, with its button hidden against a second press.
  EXPECT_EQ(GiftCode().inputField->text(), "Uploading...");
  EXPECT_FALSE(Shown(GiftCode().btnConfirm->gameObject()));
  ASSERT_TRUE(
      WaitReal(h, [&] { return GiftCode().inputField->text() == "Upload Data Success! Thank you!"; }));
  EXPECT_TRUE(Shown(GiftCode().btnConfirm->gameObject()));

  auto pastes = Db(helper)->ListPastes();
  ASSERT_EQ(pastes.size(), 1u);
  EXPECT_EQ(pastes[0].name, "Debug Data " + *h.player().userIDFA);
  const std::string content = Db(helper)->GetPaste(pastes[0].id)->content;
  // The uploaded text is the player's record as JSON between these two markers. Cutting both off
  // leaves exactly the part that must parse.
  const std::string head = "\nPlayer Secret: \n", tail = "\n--------";
  ASSERT_EQ(content.substr(0, head.size()), head);
  ASSERT_EQ(content.substr(content.size() - tail.size()), tail);
  const auto record =
      nlohmann::json::parse(content.substr(head.size(), content.size() - head.size() - tail.size()));
  EXPECT_EQ(record["levelGame"], 2);
  ASSERT_TRUE(WaitReal(h, [&] { return Db(helper)->ConfirmedCount("SUPPORT-100") == 1; }));
}

TEST_F(GiftCodeFlowTest, HiddenCodes) {
  test_support::HelperProcess helper;
  ASSERT_TRUE(helper.ok());
  UseHelper(helper.BaseUrl());
  GameHarness h(Level(2));
  ASSERT_TRUE(h.StepUntilEvent(GP::CAMERA_NEW_GAME));
  int viewerOpened = 0;
  Tarsk::GiftCodeController::LogViewer() = [&] { ++viewerOpened; };

  // The log-viewer code, with spaces and capitals: handled on the device, no request.
  OpenGiftCodes(h);
  TypeAndConfirm(h, "  CrowsNest ");
  // Checked right after the confirming frame, without WaitReal, because this code needs no answer
  // from the network.
  EXPECT_EQ(viewerOpened, 1);
  EXPECT_FALSE(GiftCode().isShowing());
  EXPECT_FALSE(LoadingShown());
  h.StepSeconds(0.5f);
  EXPECT_EQ(helper.Output().find("check_giftcode"), std::string::npos);

  // The data-upload code: the server is asked first; it knows no such code, so the upload starts.
  OpenGiftCodes(h);
  TypeAndConfirm(h, " MANIFEST");
  ASSERT_TRUE(
      WaitReal(h, [&] { return GiftCode().inputField->text() == "Upload Data Success! Thank you!"; }));
  EXPECT_EQ(Db(helper)->ListPastes().size(), 1u);
  EXPECT_NE(helper.Output().find("GET /helper/check_giftcode 404"), std::string::npos);
  ASSERT_TRUE(
      WaitReal(h, [&] { return helper.Output().find("GET /helper/use_giftcode") != std::string::npos; }));
  EXPECT_EQ(viewerOpened, 1);
}

TEST_F(GiftCodeFlowTest, WithoutPasteKeysTheUploadSaysItIsNotConfigured) {
  test_support::HelperProcess helper;
  ASSERT_TRUE(helper.ok());
  UseHelper(helper.BaseUrl());
  GameHarness h(Level(2));
  ASSERT_TRUE(h.StepUntilEvent(GP::CAMERA_NEW_GAME));
  auto* gift = h.backend().scene().FindObjectOfType<Tarsk::GiftCodeController>(true);
  ASSERT_TRUE(gift);
  // The key is cleared on the controller itself, which holds its own settings once the game has
  // started. The address stays valid, so only the missing key can stop the upload.
  gift->settings.pasteDevKey.clear();
  OpenGiftCodes(h);
  TypeAndConfirm(h, "manifest");
  // Waiting for the prefix alone lets a different upload error end the wait, and the next check
  // then prints its full text.
  ASSERT_TRUE(WaitReal(h, [&] { return GiftCode().inputField->text().rfind("Upload Error: ", 0) == 0; }));
  EXPECT_EQ(GiftCode().inputField->text(), "Upload Error: not configured");
  EXPECT_TRUE(Db(helper)->ListPastes().empty());
}

// A server that takes the connection and never answers, and one that is not there: the cover
// goes, the popup keeps the typed code without a message, and the game plays on.
TEST_F(GiftCodeFlowTest, NoAnswerLeavesTheCodeAndTheGameGoesOn) {
  // Declared outside the loop so that the port keeps listening through the first case.
  SilentListener silent;
  struct Case {
    const char* what;
    int port;
    // A refused connection fails at once and gets 1.5 s, while the silent server needs room for
    // the whole timeout.
    std::chrono::milliseconds atMost;
  } cases[] = {{"never answers", silent.port, 8000ms}, {"down", ClosedPort(), 1500ms}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseHelper("http://127.0.0.1:" + std::to_string(c.port));
    GameHarness h(Level(2));
    ASSERT_TRUE(h.StepUntilEvent(GP::CAMERA_NEW_GAME));
    const int gold = h.player().gold.IntValue();
    OpenGiftCodes(h);
    // The clock starts before the typing, so the measured time includes those frames and can only
    // be longer than the request itself. The lower bound of 4.5 s leaves a margin under the
    // timeout.
    const auto start = std::chrono::steady_clock::now();
    TypeAndConfirm(h, "NOBODY-HOME");
    const bool isSilent = c.port == silent.port;
    // The cover is checked only for the silent server, because a refused connection may already
    // have failed and removed it by this frame.
    if (isSilent) {
      EXPECT_TRUE(LoadingShown());
    }
    ASSERT_TRUE(WaitReal(
        h, [] { return !LoadingShown(); }, c.atMost));
    if (isSilent) {
      // Not before the 5 s total timeout.
      EXPECT_GE(std::chrono::steady_clock::now() - start, 4500ms);
    }
    EXPECT_TRUE(GiftCode().isShowing());
    EXPECT_EQ(GiftCode().inputField->text(), "NOBODY-HOME");
    EXPECT_EQ(GiftCode().txtHint->text, std::string(Tarsk::PopupGiftCode::kTextHint));
    EXPECT_EQ(h.player().gold.IntValue(), gold);
    // The game goes on: close the popup and start the level.
    ASSERT_TRUE(h.screen().Press(GiftCode().buttonClose.Get()));
    h.StepFrame();
    h.screen().TapToPlay();
    EXPECT_TRUE(h.StepUntilEvent(GP::START_NEW_TURN, 10.0f));
  }
}

}  // namespace
