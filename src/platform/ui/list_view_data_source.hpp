#pragma once

namespace engine {

class GameObject;
class ListView;

// What a ListView shows. The list asks for a cell view only when that cell becomes visible,
// and gives the view back to its pool when it scrolls out.
class IListViewDataSource {
 public:
  virtual ~IListViewDataSource() = default;
  virtual int GetNumberOfCells(ListView& list) = 0;
  // Height of the cell in the list's units.
  virtual float GetCellViewSize(ListView& list, int dataIndex) = 0;
  // A view bound to the cell's data, normally taken with list.GetCellView(template).
  // `cellIndex` is the cell's place in the list, the same as dataIndex (the list does not
  // loop). Null leaves the cell empty.
  virtual GameObject* GetCellView(ListView& list, int dataIndex, int cellIndex) = 0;
};

}  // namespace engine
