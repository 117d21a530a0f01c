#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "platform/json/json_date_time.hpp"
#include "platform/json/json_number.hpp"
#include "platform/json/json_record.hpp"

namespace engine::json {

// Appends compact JSON text: no indentation, members in the order the record visits them.
// Also the visitor records see while they are written.
class JsonWriter {
 public:
  explicit JsonWriter(std::string& out) : m_Out(out) {}

  template <class T>
  void Field(std::string_view name, const T& value) {
    Key(name);
    Value(value);
  }

  // Read-only properties are evaluated now, at the moment of writing.
  template <class F>
  void Property(std::string_view name, F&& getter) {
    Key(name);
    Value(std::forward<F>(getter)());
  }

  template <class T>
  void Value(const T& value);

  void Null() { m_Out += "null"; }
  void Bool(bool value) { m_Out += value ? "true" : "false"; }
  // Escapes quotes, backslashes and control characters; bytes that are not UTF-8 become U+FFFD so the
  // text always parses again.
  void String(std::string_view text);

 private:
  void Key(std::string_view name);
  void Separator() {
    if (!m_First) m_Out += ',';
    m_First = false;
  }
  template <class T>
  void Record(const T& record);
  template <class K>
  void MapKey(const K& key);
  static void ReportTooDeep();

  std::string& m_Out;
  bool m_First = true;  // nothing written yet inside the innermost object or array
  int m_Depth = 0;
};

template <class T>
void JsonWriter::Value(const T& value) {
  if constexpr (HasJsonCodec<T>) {
    Value(JsonCodec<T>::Encode(value));
  } else if constexpr (std::is_same_v<T, bool>) {
    Bool(value);
  } else if constexpr (std::is_enum_v<T>) {
    JsonNumber::AppendInteger(m_Out, static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (std::is_integral_v<T>) {
    JsonNumber::AppendInteger(m_Out, value);
  } else if constexpr (std::is_same_v<T, float>) {
    JsonNumber::AppendFloat(m_Out, value);
  } else if constexpr (std::is_same_v<T, double>) {
    JsonNumber::AppendDouble(m_Out, value);
  } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>) {
    String(value);
  } else if constexpr (detail::IsOptional<T>::value || detail::IsSmartPointer<T>::value) {
    if (value) {
      Value(*value);
    } else {
      Null();
    }
  } else if constexpr (detail::IsVector<T>::value) {
    m_Out += '[';
    bool outerFirst = m_First;
    m_First = true;
    for (const typename T::value_type& element : value) {
      Separator();
      Value(element);
    }
    m_First = outerFirst;
    m_Out += ']';
  } else if constexpr (detail::IsMap<T>::value) {
    m_Out += '{';
    bool outerFirst = m_First;
    m_First = true;
    for (const auto& [key, element] : value) {
      Separator();
      MapKey(key);
      m_Out += ':';
      Value(element);
    }
    m_First = outerFirst;
    m_Out += '}';
  } else if constexpr (detail::IsSysTime<T>::value) {
    m_Out += '"';
    JsonDateTime::Append(m_Out, value);
    m_Out += '"';
  } else if constexpr (JsonRecord<T>) {
    Record(value);
  } else {
    static_assert(detail::kUnsupported<T>, "this type has no JSON form; give it a Visit or a JsonCodec");
  }
}

template <class T>
void JsonWriter::Record(const T& record) {
  if (m_Depth >= kMaxDepth) {
    // Only a reference cycle nests this deep; cut it instead of overflowing the stack.
    ReportTooDeep();
    Null();
    return;
  }
  ++m_Depth;
  m_Out += '{';
  bool outerFirst = m_First;
  m_First = true;
  // Visit is declared non-const so that one description serves reading too; writing only reads fields.
  const_cast<T&>(record).Visit(*this);
  m_First = outerFirst;
  m_Out += '}';
  --m_Depth;
}

template <class K>
void JsonWriter::MapKey(const K& key) {
  if constexpr (std::is_same_v<K, std::string>) {
    String(key);
  } else if constexpr (std::is_enum_v<K>) {
    MapKey(static_cast<std::underlying_type_t<K>>(key));
  } else if constexpr (std::is_integral_v<K> && !std::is_same_v<K, bool>) {
    m_Out += '"';
    JsonNumber::AppendInteger(m_Out, key);
    m_Out += '"';
  } else {
    static_assert(detail::kUnsupported<K>, "map keys are integers, enums or strings");
  }
}

}  // namespace engine::json
