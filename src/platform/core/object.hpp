#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

using InstanceId = std::int32_t;

// Shared by an Object and every Ref to it. The object clears `object` when it is
// really destroyed, so weak handles read null afterwards without owning anything.
struct Lifetime {
  class Object* object = nullptr;
};

// Base of everything the scene owns (game objects and components).
// Copying an Object gives the copy a fresh identity; that is what cloning needs.
class Object {
 public:
  Object();
  Object(const Object& other);
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  InstanceId GetInstanceID() const { return m_InstanceId; }
  const std::string& name() const { return m_Name; }
  void set_name(std::string n) { m_Name = std::move(n); }

  // True once Destroy has been asked for (the object still exists until the end of the frame).
  bool IsDestroyRequested() const { return m_DestroyRequested; }

  const std::shared_ptr<Lifetime>& lifetime() const { return m_Lifetime; }

 protected:
  friend class Scene;
  friend class GameObject;
  void MarkDestroyRequested() { m_DestroyRequested = true; }

 private:
  static InstanceId NextId();

  InstanceId m_InstanceId;
  std::string m_Name;
  bool m_DestroyRequested = false;
  std::shared_ptr<Lifetime> m_Lifetime;
};

}  // namespace engine
