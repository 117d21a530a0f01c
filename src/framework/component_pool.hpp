#pragma once

#include <memory>
#include <vector>

namespace Tarsk {

// Recycled objects of type T: Get() hands back the last freed one as it was left
// (not reset), or a new default-constructed T.
template <class T>
class ComponentPool {
 public:
  std::unique_ptr<T> Get() {
    if (m_Pool.empty()) return std::make_unique<T>();
    std::unique_ptr<T> t = std::move(m_Pool.back());
    m_Pool.pop_back();
    return t;
  }
  void Free(std::unique_ptr<T> component) {
    if (component) m_Pool.push_back(std::move(component));
  }
  std::size_t FreeCount() const { return m_Pool.size(); }

 private:
  std::vector<std::unique_ptr<T>> m_Pool;
};

}  // namespace Tarsk
