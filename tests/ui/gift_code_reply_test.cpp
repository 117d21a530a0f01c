// What a helper reply grants, read as the gift-code popup reads it.
#include <gtest/gtest.h>

#include "ui/popup/gift_code_controller.hpp"

namespace {

using Reply = Tarsk::GiftCodeController::Reply;

// A member that is missing, of another type, fractional or too large for an int counts as 0;
// 3000000000 is above 2147483647, the largest 32-bit int. Member names are case-sensitive.
// isObject is false for an array, a bare number or broken JSON, but true for an error reply, which
// simply grants nothing.
TEST(GiftCodeReply, MembersAreWholeNumbersOrNothing) {
  struct Case {
    const char* body;
    bool isObject;
    int gold, skipLevel, gamedata;
  } cases[] = {
      {R"({"gold":500})", true, 500, 0, 0},
      {R"({"gold":0,"skipLevel":3})", true, 0, 3, 0},
      {R"({"gold":-5})", true, -5, 0, 0},
      {R"({"gamedata":100})", true, 0, 0, 100},
      {R"({"gold":20,"skipLevel":2})", true, 20, 2, 0},
      {R"({"gold":"500"})", true, 0, 0, 0},
      {R"({"gold":5.5})", true, 0, 0, 0},
      {R"({"gold":true})", true, 0, 0, 0},
      {R"({"gold":3000000000})", true, 0, 0, 0},
      {R"({"Gold":500})", true, 0, 0, 0},
      {R"({"error":"invalid or expired"})", true, 0, 0, 0},
      {R"([{"gold":500}])", false, 0, 0, 0},
      {"500", false, 0, 0, 0},
      {"<html>Bad Gateway</html>", false, 0, 0, 0},
      {"", false, 0, 0, 0},
      {R"({"gold":500)", false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const Reply r = Tarsk::GiftCodeController::ParseReply(c.body);
    // The body goes into the message because all cases fail on the same lines.
    EXPECT_EQ(r.isObject, c.isObject) << c.body;
    EXPECT_EQ(r.gold, c.gold) << c.body;
    EXPECT_EQ(r.skipLevel, c.skipLevel) << c.body;
    EXPECT_EQ(r.gamedata, c.gamedata) << c.body;
  }
}

}  // namespace
