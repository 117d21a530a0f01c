/*
 * Turns integers into text, either through a shared map that keeps one string per value or
 * straight into the caller's string, and cuts marked parts out of text. Nothing here empties the
 * map.
 */
#include "framework/utils/string_helper.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace Tarsk {

std::unordered_map<int, std::string> StringHelper::s_MapNumber;

const std::string& StringHelper::GetNumber(int number) {
  auto it = s_MapNumber.find(number);
  if (it == s_MapNumber.end()) it = s_MapNumber.emplace(number, std::to_string(number)).first;
  return it->second;
}

void StringHelper::SetNumber(std::string& out, int number) {
  out.clear();
  AppendNumber(out, number);
}

void StringHelper::AppendNumber(std::string& out, int number) {
  // A 32-bit int needs at most 11 characters, as in -2147483648, so the conversion cannot run out
  // of room.
  char digits[16];
  const auto written = std::to_chars(digits, digits + sizeof digits, number);
  out.append(digits, written.ptr);
}

std::string StringHelper::RemoveBetweenString(std::string_view text, std::string_view start,
                                              std::string_view end) {
  const std::size_t startAt = text.find(start);
  // Searched from the back, so several pairs go as one: "a(b)c(d)e" becomes "ae".
  const std::size_t endAt = text.rfind(end);
  if (startAt == std::string_view::npos || endAt == std::string_view::npos) return std::string(text);
  const std::size_t afterStart = startAt + start.size();
  // Also catches an end marker that comes before the start marker or overlaps it.
  if (afterStart >= endAt) return std::string(text);
  std::string result(text.substr(0, startAt));
  result += text.substr(endAt + end.size());
  return result;
}

std::string StringHelper::RemoveBetweenParenthesis(std::string_view text) {
  return RemoveBetweenString(text, "(", ")");
}

bool StringHelper::IsBlank(std::string_view text) {
  // Taken as unsigned char because isspace is undefined for negative values other than EOF.
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

}  // namespace Tarsk
