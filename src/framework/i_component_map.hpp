#pragma once

#include <memory>
#include <vector>

namespace Tarsk {

// What Pool needs of every id-keyed map, whatever its element type.
class IComponentMap {
 public:
  virtual ~IComponentMap() = default;
  virtual std::shared_ptr<const std::vector<int>> GetArrayObjID() = 0;
  virtual bool IsContain(int objID) const = 0;
  virtual void Remove(int objID) = 0;
  virtual void RemoveAll() = 0;
};

}  // namespace Tarsk
