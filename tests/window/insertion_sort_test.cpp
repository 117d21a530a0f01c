/*
 * Sorts small tables of number-and-letter pairs with engine::InsertionSort and compares whole
 * pairs with the expected list, so two equal numbers that changed places show up as letters in the
 * wrong order.
 */
#include "platform/render/insertion_sort.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// The draw lists' sort keeps equal keys in the order they came, as std::stable_sort does.
TEST(InsertionSort, OrdersByTheKeyAndKeepsTiesInTheirOrder) {
  using Item = std::pair<int, std::string>;
  // The letter stays out of the comparison: 3a and 3c tie, and just their input order puts a
  // first.
  const auto byKey = [](const Item& a, const Item& b) { return a.first < b.first; };
  const std::vector<std::pair<std::vector<Item>, std::vector<Item>>> cases = {
      {{}, {}},
      {{{1, "a"}}, {{1, "a"}}},
      {{{2, "a"}, {1, "b"}}, {{1, "b"}, {2, "a"}}},
      {{{1, "a"}, {1, "b"}, {1, "c"}}, {{1, "a"}, {1, "b"}, {1, "c"}}},
      {{{3, "a"}, {1, "b"}, {3, "c"}, {2, "d"}, {1, "e"}},
       {{1, "b"}, {1, "e"}, {2, "d"}, {3, "a"}, {3, "c"}}},
      {{{5, "a"}, {4, "b"}, {3, "c"}, {2, "d"}}, {{2, "d"}, {3, "c"}, {4, "b"}, {5, "a"}}},
  };
  for (const auto& [input, expected] : cases) {
    // A copy, because the table is const and the sort works in place.
    std::vector<Item> items = input;
    engine::InsertionSort(items.begin(), items.end(), byKey);
    EXPECT_EQ(items, expected);
  }
}

}  // namespace
