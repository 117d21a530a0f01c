/*
 * Checks how text is escaped for a URL and which links may be opened, both mainly through tables
 * of cases. The link tests work on process-wide state, a handler and a record of opened links,
 * which outlives a test, so the fixture resets it before and after each one. A link must pass the
 * allow check first; it then goes to the handler if one is installed, and into the record
 * otherwise.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/link_opener.hpp"
#include "platform/app/url.hpp"
#include "platform/log/log.hpp"

namespace {

TEST(UrlTest, EscapeFormEncodesEverythingButTheUnreservedCharacters) {
  struct Case {
    std::string text, escaped;
  };
  // The last case passes an explicit length, because a string built from a plain literal would end
  // at its first zero byte.
  const Case cases[] = {
      {"", ""},
      {"AZaz09-_.~", "AZaz09-_.~"},
      {"Skarrow IOS Support", "Skarrow+IOS+Support"},
      {"a+b", "a%2Bb"},
      {"Hello, \n", "Hello%2C+%0A"},
      {"<br>", "%3Cbr%3E"},
      {"?&=#%/:@", "%3F%26%3D%23%25%2F%3A%40"},
      {"\xC3\xA9", "%C3%A9"},  // UTF-8 bytes, upper-case hex
      {std::string("\0\x7F", 2), "%00%7F"},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::Url::Escape(c.text), c.escaped) << c.text;
}

class LinkOpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsoleEcho(false);
    // An empty function uninstalls the handler, so Open goes back to recording.
    engine::LinkOpener::SetHandler({});
    engine::LinkOpener::ClearOpened();
  }
  void TearDown() override {
    engine::LinkOpener::SetHandler({});
    engine::LinkOpener::ClearOpened();
  }
};

TEST_F(LinkOpenerTest, OnlyTheLinksTheGameComposesAreOpened) {
  struct Case {
    const char* url;
    bool allowed;
  };
  // The scheme matches in either letter case but needs something after it, so a bare "mailto:" is
  // refused, and a leading space is not trimmed away.
  const Case cases[] = {
      {"mailto:help@skarrow.invalid?subject=Hi", true},
      {"market://details?id=com.skarrow.game", true},
      {"https://skarrow.invalid/privacy", true},
      {"MAILTO:help@skarrow.invalid", true},
      {"mailto:", false},
      {"http://skarrow.invalid", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"/usr/bin/xterm", false},
      {"", false},
      {" https://skarrow.invalid", false},
  };
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    EXPECT_EQ(engine::LinkOpener::IsAllowed(c.url), c.allowed) << c.url;
    EXPECT_EQ(engine::LinkOpener::Open(c.url), c.allowed) << c.url;
    if (c.allowed) expected.emplace_back(c.url);
  }
  EXPECT_EQ(engine::LinkOpener::opened(), expected) << "recorded in order, refused ones left out";
}

TEST_F(LinkOpenerTest, AnInstalledHandlerGetsTheLinkInsteadOfTheRecord) {
  std::vector<std::string> handed;
  // The handler captures this by reference, so flipping it later changes the result without
  // installing another handler.
  bool succeeds = true;
  engine::LinkOpener::SetHandler([&](const std::string& url) {
    handed.push_back(url);
    return succeeds;
  });
  EXPECT_TRUE(engine::LinkOpener::HasHandler());
  EXPECT_TRUE(engine::LinkOpener::Open("https://skarrow.invalid/a"));
  EXPECT_FALSE(engine::LinkOpener::Open("ftp://skarrow.invalid/b")) << "refused before the handler";
  succeeds = false;
  EXPECT_FALSE(engine::LinkOpener::Open("https://skarrow.invalid/c")) << "the handler's failure is told";
  EXPECT_EQ(handed, (std::vector<std::string>{"https://skarrow.invalid/a", "https://skarrow.invalid/c"}));
  EXPECT_TRUE(engine::LinkOpener::opened().empty());

  // With the handler gone recording resumes, and only /d is in the record, since /a and /c went to
  // the handler.
  engine::LinkOpener::SetHandler({});
  EXPECT_FALSE(engine::LinkOpener::HasHandler());
  EXPECT_TRUE(engine::LinkOpener::Open("https://skarrow.invalid/d"));
  EXPECT_EQ(engine::LinkOpener::opened(), std::vector<std::string>{"https://skarrow.invalid/d"});
}

}  // namespace
