#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine::json {

namespace detail {

// Accepts any Field/Property call; it only exists so a concept can ask "does Visit take a visitor?".
struct VisitProbe {
  template <class T>
  void Field(std::string_view, T&) {}
  template <class F>
  void Property(std::string_view, F&&) {}
};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsSmartPointer : std::false_type {};
template <class T>
struct IsSmartPointer<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsSmartPointer<std::unique_ptr<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};

template <class T>
struct IsSysTime : std::false_type {};
template <class D>
struct IsSysTime<std::chrono::time_point<std::chrono::system_clock, D>> : std::true_type {};

template <class T>
inline constexpr bool kUnsupported = false;

}  // namespace detail

// A record lists its members once, in declaration order, and its read-only properties after them:
//   template <class V> void Visit(V& v) {
//     v.Field("gold", gold);
//     v.Property("IsBossLevel", [&] { return IsBossLevel(); });
//   }
// Writers emit fields and properties; readers set fields and skip properties.
template <class T>
concept JsonRecord = std::is_class_v<T> && requires(T& record, detail::VisitProbe& probe) {
  record.Visit(probe);
};

// Types this layer does not know (math vectors, colours...) are written as a type it does know:
//   template <> struct JsonCodec<glm::vec3> {
//     static Vec3Record Encode(const glm::vec3& v);
//     static bool Decode(const Vec3Record& proxy, glm::vec3& out);  // false rejects the value
//   };
// Reading starts the proxy from Encode(current value), so absent proxy members keep what was there.
template <class T>
struct JsonCodec;

template <class T>
concept HasJsonCodec = requires(const T& value) {
  JsonCodec<T>::Encode(value);
};

// Deeper nesting than this is treated as a reference cycle when writing and as hostile input when reading.
inline constexpr int kMaxDepth = 256;

}  // namespace engine::json
