#include "platform/core/object.hpp"

namespace engine {

InstanceId Object::NextId() {
  // Negative like the engines players know; only uniqueness matters.
  static InstanceId s_Next = 0;
  return --s_Next;
}

Object::Object() : m_InstanceId(NextId()), m_Lifetime(std::make_shared<Lifetime>()) {
  m_Lifetime->object = this;
}

Object::Object(const Object& other)
    : m_InstanceId(NextId()), m_Name(other.m_Name), m_Lifetime(std::make_shared<Lifetime>()) {
  m_Lifetime->object = this;
}

Object::~Object() { m_Lifetime->object = nullptr; }

}  // namespace engine
