/*
 * Writes records that hold glm vectors to JSON and reads them back, then checks that an array of
 * the wrong length, or a string in its place, makes the read fail.
 */
#include "data/config/glm_json_codec.hpp"

#include <gtest/gtest.h>

#include <string>

#include "data/config/background_color.hpp"
#include "data/config/power_by_level.hpp"
#include "platform/json/json.hpp"

namespace Tarsk {
namespace {

TEST(GlmJsonCodec, VectorsAreWrittenAsArraysAndReadBack) {
  PowerByLevel entry{12, {0.25f, 0.1f}};
  const std::string text = engine::json::Json::ToJson(entry);
  EXPECT_EQ(text, R"({"level":12,"minMax":[0.25,0.1]})");
  PowerByLevel back;
  ASSERT_TRUE(engine::json::Json::FromJson(text, back));
  EXPECT_EQ(back, entry);

  BackgroundColor sky;
  sky.camColor = {0.1f, 0.2f, 0.3f, 1.0f};
  // The key colour sits in a list inside a nested record, so four-component vectors are tried at
  // two depths.
  sky.gradient.colorKeys = {{{1.0f, 0.5f, 0.0f, 1.0f}, 0.5f}};
  BackgroundColor skyBack;
  ASSERT_TRUE(engine::json::Json::FromJson(engine::json::Json::ToJson(sky), skyBack));
  EXPECT_EQ(skyBack, sky);
}

TEST(GlmJsonCodec, AnArrayOfAnotherLengthIsRejected) {
  for (const char* text : {R"({"level":1,"minMax":[0.5]})", R"({"level":1,"minMax":[0.5,0.6,0.7]})",
                           R"({"level":1,"minMax":[]})", R"({"level":1,"minMax":"0.5"})"}) {
    // The entry starts at level 7 while each text says 1, so a reader that stored the level before
    // failing on minMax would be caught.
    PowerByLevel entry{7, {0.1f, 0.2f}};
    std::string error;
    EXPECT_FALSE(engine::json::Json::FromJson(text, entry, &error)) << text;
    EXPECT_NE(error.find("minMax"), std::string::npos) << error;
    EXPECT_EQ(entry.level, 7) << "unchanged on failure";
  }
}

}  // namespace
}  // namespace Tarsk
