/*
 * Walks a parsed nlohmann document and a C++ value together and sets the value from the document.
 * ReadRoot starts at Value, which picks a branch by type at compile time and calls itself again
 * for elements, map values and codec proxies. A record goes through Record, whose Visit calls
 * Field, and Field leads back to Value with the member's node. The current object, the path and
 * the depth are shared state, so a step that descends must restore them before it returns.
 */
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/json/json_date_time.hpp"
#include "platform/json/json_number.hpp"
#include "platform/json/json_record.hpp"

namespace engine::json {

// Sets values from a parsed JSON document; also the visitor records see while they are read.
// Members missing from the text keep the value they have, members the record does not visit are ignored,
// read-only properties are skipped. The first value of the wrong type stops the reading with an error
// naming its path ("ships[2].win: expected a boolean, got number").
class JsonReader {
 public:
  // The document is kept by address, so it must outlive the reader.
  explicit JsonReader(const nlohmann::json& root) : m_Root(&root) {}

  // Reads the whole document into `out`. False on the first error (see Error()).
  template <class T>
  bool ReadRoot(T& out) {
    // Clearing both lets one reader run again after a failure. A failed read may leave `out`
    // partly changed: fields set before the error keep their new values.
    m_Error.clear();
    m_Path.clear();
    return Value(*m_Root, out);
  }

  // Field returns nothing, so Value's result is dropped here; m_Error carries the failure instead,
  // and once it is set the remaining Field calls of a Visit do nothing.
  template <class T>
  void Field(std::string_view name, T& value) {
    if (!m_Error.empty() || m_Object == nullptr) return;
    auto it = m_Object->find(name);
    if (it == m_Object->end()) return;
    m_Path.push_back({name, 0, Segment::kMember});
    Value(*it, value);
    m_Path.pop_back();
  }

  // Read-only properties are written, never read back.
  template <class F>
  void Property(std::string_view, F&&) {}

  template <class T>
  bool Value(const nlohmann::json& node, T& out);

  bool Failed() const { return !m_Error.empty(); }
  const std::string& Error() const { return m_Error; }

 private:
  struct Segment {
    std::string_view name;
    std::size_t index;
    enum Kind { kMember, kIndex, kKey } kind;
  };

  bool Fail(std::string_view expected, const nlohmann::json& node);
  bool FailWith(std::string_view message);

  template <class T>
  bool Integer(const nlohmann::json& node, T& out);
  template <class T>
  bool Floating(const nlohmann::json& node, T& out);
  template <class T>
  bool Record(const nlohmann::json& node, T& out);
  template <class K>
  bool MapKey(const std::string& text, K& out);
  // A new object holding a copy of what `current` points to (defaults when it is null).
  template <class P>
  static P MakeLike(const P& current) {
    using Element = typename P::element_type;
    auto make = [](auto&&... args) {
      if constexpr (std::is_same_v<P, std::shared_ptr<Element>>) {
        return std::make_shared<Element>(std::forward<decltype(args)>(args)...);
      } else {
        return std::make_unique<Element>(std::forward<decltype(args)>(args)...);
      }
    };
    // Starting from a copy lets absent members keep their values. An element type that can't be
    // copied starts from its defaults, so there absent members lose what the old object had.
    if constexpr (std::is_copy_constructible_v<Element>) {
      if (current) return make(*current);
    }
    return make();
  }

  const nlohmann::json* m_Root;
  const nlohmann::json* m_Object = nullptr;  // the object whose members the current Visit reads
  std::vector<Segment> m_Path;
  std::string m_Error;
  int m_Depth = 0;
};

template <class T>
bool JsonReader::Value(const nlohmann::json& node, T& out) {
  // The order of the branches matters: a codec wins over a type's own Visit, and bool is caught
  // before the integral branch, which would otherwise take it.
  if constexpr (HasJsonCodec<T>) {
    auto proxy = JsonCodec<T>::Encode(out);
    if (!Value(node, proxy)) return false;
    return JsonCodec<T>::Decode(proxy, out) || FailWith("value not accepted");
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!node.is_boolean()) return Fail("a boolean", node);
    out = node.get<bool>();
    return true;
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> raw{};
    if (!Integer(node, raw)) return false;
    out = static_cast<T>(raw);
    return true;
  } else if constexpr (std::is_integral_v<T>) {
    return Integer(node, out);
  } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
    return Floating(node, out);
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!node.is_string()) return Fail("a string", node);
    out = node.get_ref<const std::string&>();
    return true;
  } else if constexpr (detail::IsOptional<T>::value) {
    if (node.is_null()) {
      out.reset();
      return true;
    }
    // Reads into a copy of the current value, so a record inside the optional keeps its absent
    // members, and a failed read leaves `out` as it was.
    typename T::value_type value = out ? *out : typename T::value_type{};
    if (!Value(node, value)) return false;
    out = std::move(value);
    return true;
  } else if constexpr (detail::IsSmartPointer<T>::value) {
    if (node.is_null()) {
      out.reset();
      return true;
    }
    // A fresh object, so that an object shared with someone else is never changed behind their back.
    T fresh = MakeLike<T>(out);
    if (!Value(node, *fresh)) return false;
    // Put in place after the whole object has been read, so an error leaves the old pointer as it
    // was.
    out = std::move(fresh);
    return true;
  } else if constexpr (detail::IsVector<T>::value) {
    // Lists are replaced, never appended to.
    if (!node.is_array()) return Fail("an array", node);
    T list;
    list.reserve(node.size());
    for (std::size_t i = 0; i < node.size(); ++i) {
      // Each element starts from its defaults, not from the old list's element at the same index.
      typename T::value_type element{};
      m_Path.push_back({{}, i, Segment::kIndex});
      bool ok = Value(node[i], element);
      // Popped before the result is tested, so the path is balanced on failure too; the error text
      // was already built inside Value.
      m_Path.pop_back();
      if (!ok) return false;
      list.push_back(std::move(element));
    }
    out = std::move(list);
    return true;
  } else if constexpr (detail::IsMap<T>::value) {
    if (!node.is_object()) return Fail("an object", node);
    T map;
    for (auto it = node.begin(); it != node.end(); ++it) {
      m_Path.push_back({it.key(), 0, Segment::kKey});
      typename T::key_type key{};
      typename T::mapped_type element{};
      bool ok = MapKey(it.key(), key) && Value(it.value(), element);
      m_Path.pop_back();
      if (!ok) return false;
      // Two texts may give the same key: "01" and "1" are both 1 for an integer key. The document
      // iterates its keys in sorted order, so the entry of "1" comes last and wins.
      map.insert_or_assign(std::move(key), std::move(element));
    }
    out = std::move(map);
    return true;
  } else if constexpr (detail::IsSysTime<T>::value) {
    if (!node.is_string()) return Fail("an ISO 8601 date-time", node);
    if (!JsonDateTime::Parse(node.get_ref<const std::string&>(), out)) {
      return FailWith("expected an ISO 8601 date-time in range, got \"" + node.get<std::string>() + "\"");
    }
    return true;
  } else if constexpr (JsonRecord<T>) {
    return Record(node, out);
  } else {
    static_assert(detail::kUnsupported<T>, "this type has no JSON form; give it a Visit or a JsonCodec");
  }
}

template <class T>
bool JsonReader::Integer(const nlohmann::json& node, T& out) {
  // Tested first because is_number_integer is also true for unsigned numbers. Read through
  // int64_t, 18446744073709551615 would turn into -1 instead of being out of range for an int.
  if (node.is_number_unsigned()) {
    auto value = node.get<std::uint64_t>();
    if (!std::in_range<T>(value)) return FailWith("integer out of range");
    out = static_cast<T>(value);
  } else if (node.is_number_integer()) {
    auto value = node.get<std::int64_t>();
    if (!std::in_range<T>(value)) return FailWith("integer out of range");
    out = static_cast<T>(value);
  } else if (node.is_number_float()) {
    // Hand-written files may say 3.0 for 3; a fraction is a real type error.
    double value = node.get<double>();
    if (value != std::trunc(value)) return Fail("an integer", node);
    // For int32_t digits is 31, so values from -2147483648 up to but not including 2147483648
    // pass. A double holds this power of two exactly, while the largest int64_t would round up.
    // The cast below is undefined for a value that does not fit.
    const double upper = std::ldexp(1.0, std::numeric_limits<T>::digits);
    const double lower = std::is_signed_v<T> ? -upper : 0.0;
    if (value < lower || value >= upper) return FailWith("integer out of range");
    out = static_cast<T>(value);
  } else {
    return Fail("an integer", node);
  }
  return true;
}

template <class T>
bool JsonReader::Floating(const nlohmann::json& node, T& out) {
  if (node.is_number_unsigned()) {
    out = static_cast<T>(node.get<std::uint64_t>());
  } else if (node.is_number_integer()) {
    out = static_cast<T>(node.get<std::int64_t>());
  } else if (node.is_number_float()) {
    if constexpr (std::is_same_v<T, float>) {
      auto value = JsonNumber::FloatFromParsed(node.get<double>());
      if (!value) return FailWith("number out of range for a float");
      out = *value;
    } else {
      out = node.get<double>();
    }
  } else if (node.is_string()) {
    auto value = JsonNumber::NonFiniteFromText(node.get_ref<const std::string&>());
    if (!value) return Fail("a number", node);
    out = static_cast<T>(*value);
  } else {
    return Fail("a number", node);
  }
  return true;
}

template <class T>
bool JsonReader::Record(const nlohmann::json& node, T& out) {
  if (!node.is_object()) return Fail("an object", node);
  // Depth counts nested records, so 256 may be open at once and the next one fails before its
  // Visit runs.
  if (m_Depth >= kMaxDepth) return FailWith("nested too deeply");
  ++m_Depth;
  // Nested records change m_Object during Visit; restoring it lets the outer record's next Field
  // search its own object again.
  const nlohmann::json* outer = m_Object;
  m_Object = &node;
  out.Visit(*this);
  m_Object = outer;
  --m_Depth;
  return m_Error.empty();
}

template <class K>
bool JsonReader::MapKey(const std::string& text, K& out) {
  if constexpr (std::is_same_v<K, std::string>) {
    out = text;
    return true;
  } else if constexpr (std::is_enum_v<K>) {
    std::underlying_type_t<K> raw{};
    if (!MapKey(text, raw)) return false;
    out = static_cast<K>(raw);
    return true;
  } else if constexpr (std::is_integral_v<K> && !std::is_same_v<K, bool>) {
    // from_chars stops at the first character that does not belong, so the end must be compared
    // too: "12a" yields 12 with the end at 'a' and is refused, and "300" is out of range for a
    // uint8_t key.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
      return FailWith("key is not an integer in range");
    }
    return true;
  } else {
    static_assert(detail::kUnsupported<K>, "map keys are integers, enums or strings");
  }
}

}  // namespace engine::json
