#pragma once

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "data/upgrade_item.hpp"
#include "platform/json/json_record.hpp"

namespace Tarsk {

// Checks a JSON document against the shape of a record before it is read: every member present, no
// member the record does not have, every value of the right kind and in the range of its type. The
// JSON reader alone lets absent members keep their defaults, which for authored data would hide
// mistakes. Members whose names start with "_" are notes for designers and are skipped.
class ConfigShapeChecker {
 public:
  struct Problem {
    std::string field;
    std::string problem;
  };

  // The first problem of `node` read as a T; `prefix` is the path of `node` in its file.
  template <class T>
  static std::optional<Problem> Check(const nlohmann::json& node, std::string_view prefix = {}) {
    ConfigShapeChecker checker;
    checker.m_Path = std::string(prefix);
    T sample{};
    checker.Node(node, sample);
    return checker.m_Problem;
  }

  // Members a record may leave out. Design curves (upgrade tracks) only use their five design fields;
  // level, price and value are worked out from them when the track is levelled.
  template <class T>
  static std::span<const std::string_view> OptionalMembers() {
    if constexpr (std::is_same_v<T, UpgradeItem>) {
      static constexpr std::string_view kNames[] = {"level", "price", "floatValue"};
      return kNames;
    } else {
      return {};
    }
  }

  template <class T>
  void Field(std::string_view name, T& member) {
    if (m_Problem || m_Object == nullptr) return;
    m_Seen->push_back(name);
    const std::size_t mark = Push(name);
    auto it = m_Object->find(name);
    if (it == m_Object->end()) {
      bool optional = false;
      for (std::string_view o : m_Optional) optional = optional || o == name;
      if (!optional) Fail("missing member");
    } else {
      Node(*it, member);
    }
    m_Path.resize(mark);
  }

  template <class F>
  void Property(std::string_view, F&&) {}

 private:
  template <class T>
  struct IsVector : std::false_type {};
  template <class T, class A>
  struct IsVector<std::vector<T, A>> : std::true_type {};
  template <class T>
  struct IsOptional : std::false_type {};
  template <class T>
  struct IsOptional<std::optional<T>> : std::true_type {};

  template <class T>
  void Node(const nlohmann::json& node, T& sample) {
    if (m_Problem) return;
    if constexpr (engine::json::HasJsonCodec<T>) {
      auto proxy = engine::json::JsonCodec<T>::Encode(sample);
      if constexpr (IsVector<decltype(proxy)>::value) {
        if (!node.is_array() || node.size() != proxy.size()) {
          return Fail(fmt::format("expected an array of {} numbers, got {}", proxy.size(), Describe(node)));
        }
      }
      Node(node, proxy);
    } else if constexpr (std::is_same_v<T, bool>) {
      if (!node.is_boolean()) Fail("expected true or false, got " + Describe(node));
    } else if constexpr (std::is_enum_v<T>) {
      Integer<std::underlying_type_t<T>>(node);
    } else if constexpr (std::is_integral_v<T>) {
      Integer<T>(node);
    } else if constexpr (std::is_floating_point_v<T>) {
      if (!node.is_number()) return Fail("expected a number, got " + Describe(node));
      const double value = node.get<double>();
      if (!std::isfinite(value) || std::abs(value) > static_cast<double>(std::numeric_limits<T>::max())) {
        Fail("number out of range");
      }
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (!node.is_string()) Fail("expected a string, got " + Describe(node));
    } else if constexpr (IsOptional<T>::value) {
      if (node.is_null()) return;
      typename T::value_type value{};
      Node(node, value);
    } else if constexpr (IsVector<T>::value) {
      if (!node.is_array()) return Fail("expected an array, got " + Describe(node));
      for (std::size_t i = 0; i < node.size() && !m_Problem; ++i) {
        const std::size_t mark = m_Path.size();
        m_Path += fmt::format("[{}]", i);
        typename T::value_type element{};
        Node(node[i], element);
        m_Path.resize(mark);
      }
    } else if constexpr (engine::json::JsonRecord<T>) {
      Record(node, sample);
    } else {
      static_assert(!sizeof(T), "no configuration shape for this type");
    }
  }

  template <class T>
  void Record(const nlohmann::json& node, T& sample) {
    if (!node.is_object()) return Fail("expected an object, got " + Describe(node));
    if (m_Depth >= engine::json::kMaxDepth) return Fail("nested too deeply");
    ++m_Depth;
    const nlohmann::json* outerObject = m_Object;
    std::vector<std::string_view>* outerSeen = m_Seen;
    const std::span<const std::string_view> outerOptional = m_Optional;
    std::vector<std::string_view> seen;
    m_Object = &node;
    m_Seen = &seen;
    m_Optional = OptionalMembers<T>();
    sample.Visit(*this);
    for (auto it = node.begin(); it != node.end() && !m_Problem; ++it) {
      const std::string& key = it.key();
      if (!key.empty() && key.front() == '_') continue;
      bool known = false;
      for (std::string_view name : seen) known = known || name == key;
      if (!known) {
        const std::size_t mark = Push(key);
        Fail("unknown member (misspelt?)");
        m_Path.resize(mark);
      }
    }
    m_Object = outerObject;
    m_Seen = outerSeen;
    m_Optional = outerOptional;
    --m_Depth;
  }

  template <class T>
  void Integer(const nlohmann::json& node) {
    if (node.is_number_unsigned()) {
      if (!std::in_range<T>(node.get<std::uint64_t>())) Fail("integer out of range");
    } else if (node.is_number_integer()) {
      if (!std::in_range<T>(node.get<std::int64_t>())) Fail("integer out of range");
    } else if (node.is_number_float()) {
      // 3.0 is taken for 3, as the reader does; a fraction is not an integer.
      const double value = node.get<double>();
      if (value != std::trunc(value)) return Fail("expected an integer, got " + Describe(node));
      const double upper = std::ldexp(1.0, std::numeric_limits<T>::digits);
      const double lower = std::is_signed_v<T> ? -upper : 0.0;
      if (value < lower || value >= upper) Fail("integer out of range");
    } else {
      Fail("expected an integer, got " + Describe(node));
    }
  }

  std::size_t Push(std::string_view name) {
    const std::size_t mark = m_Path.size();
    if (!m_Path.empty()) m_Path += '.';
    m_Path += name;
    return mark;
  }

  void Fail(std::string problem) {
    if (!m_Problem) m_Problem = Problem{m_Path, std::move(problem)};
  }

  // The kind of a value, with the value itself when it is short enough to quote.
  static std::string Describe(const nlohmann::json& node) {
    if (node.is_object()) return "an object";
    if (node.is_array()) return fmt::format("an array of {}", node.size());
    if (node.is_null()) return "null";
    std::string text = node.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return fmt::format("{} {}", node.type_name(), text);
  }

  const nlohmann::json* m_Object = nullptr;
  std::vector<std::string_view>* m_Seen = nullptr;
  std::span<const std::string_view> m_Optional;
  std::string m_Path;
  std::optional<Problem> m_Problem;
  int m_Depth = 0;
};

}  // namespace Tarsk
