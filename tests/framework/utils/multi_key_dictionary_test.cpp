/*
 * Exercises a table addressed by an outer and an inner key. Indexing by the outer key creates its
 * inner map, while ContainsKey and Find leave the table unchanged, so a test for presence has to
 * use those two.
 */
#include "framework/utils/multi_key_dictionary.hpp"

#include <gtest/gtest.h>

#include <string>

namespace Tarsk {
namespace {

TEST(MultiKeyDictionary, IndexingCreatesTheInnerMapButLookingDoesNot) {
  MultiKeyDictionary<std::string, int, float> table;
  EXPECT_FALSE(table.ContainsKey("arena", 1));
  EXPECT_EQ(table.Count(), 0u);  // asking did not create anything
  EXPECT_EQ(table.Find("arena", 1), nullptr);

  EXPECT_TRUE(table["arena"].empty());
  EXPECT_EQ(table.Count(), 1u);
  EXPECT_FALSE(table.ContainsKey("arena", 1));

  table["arena"][1] = 2.5f;
  table["arena"][2] = 4.f;
  table["slot"][1] = 9.f;
  EXPECT_TRUE(table.ContainsKey("arena", 1));
  EXPECT_FALSE(table.ContainsKey("slot", 2));
  ASSERT_NE(table.Find("slot", 1), nullptr);
  EXPECT_EQ(*table.Find("slot", 1), 9.f);
  *table.Find("slot", 1) = 1.f;
  EXPECT_EQ(table["slot"][1], 1.f);

  EXPECT_TRUE(table.Remove("arena", 1));
  EXPECT_FALSE(table.Remove("arena", 1));
  EXPECT_FALSE(table.Remove("missing", 1));
  EXPECT_FALSE(table.ContainsKey("arena", 1));
  EXPECT_TRUE(table.ContainsKey("arena", 2));

  // Iteration yields the outer entries; arena keeps key 2 and slot keeps key 1, which makes two
  // inner entries.
  int entries = 0;
  for (const auto& [name, inner] : table) entries += static_cast<int>(inner.size());
  EXPECT_EQ(entries, 2);
}

}  // namespace
}  // namespace Tarsk
