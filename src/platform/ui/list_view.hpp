#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/behaviour.hpp"
#include "platform/core/ref.hpp"
#include "platform/pool/object_pool.hpp"
#include "platform/tween/ease.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/list_view_data_source.hpp"

namespace engine {

// A vertical list that only keeps views for the cells in sight: as it scrolls, views that
// leave are returned to a pool of template copies and views that come in are taken from it
// and bound by the data source. The viewport is this object's RectTransform; cells are laid
// out from its top edge down, under `content` (this object when unset).
//
// Scroll position 0 shows the first cell at the top; it runs to the content height minus the
// viewport height.
class ListView : public Behaviour {
  ENGINE_COMPONENT(ListView)

 public:
  ListView() = default;
  ListView(const ListView& other);

  Ref<Transform> content;
  float spacing = 0.0f;
  float paddingTop = 0.0f;
  float paddingBottom = 0.0f;

  // The source must outlive its use; when it is a scene object, its destruction is noticed.
  void SetDataSource(IListViewDataSource* source);
  IListViewDataSource* dataSource() const;

  // Asks the source again for the count and sizes, returns every view and shows the cells
  // at the scroll position (kept, clamped to the new content).
  void ReloadData();
  // Binds the visible cells again without changing sizes.
  void RefreshActiveCellViews();

  // A cell view from this list's pool (a copy of `cellTemplate`), parented to the content.
  GameObject* GetCellView(const GameObject& cellTemplate);

  float viewportHeight() const;
  float contentHeight() const { return m_Top.empty() ? 0.0f : m_ContentHeight; }
  int numberOfCells() const { return static_cast<int>(m_Sizes.size()); }
  float scrollPosition() const { return m_ScrollPosition; }
  void SetScrollPosition(float position);
  float maxScrollPosition() const;

  // The scroll position that puts the cell `dataIndex` at `listOffset` (0 top .. 1 bottom of
  // the viewport), measured from `cellOffset` (0 top .. 1 bottom of the cell). With
  // `useSpacing` the cell's extent takes half the spacing on each side. Clamped.
  float ScrollPositionFor(int dataIndex, float listOffset = 0.0f, float cellOffset = 0.0f,
                          bool useSpacing = false) const;
  // Jumps there at once (duration 0) or tweens there; `onComplete` runs when it arrives
  // (also at once for a jump). A new jump or StopScrolling replaces a running tween, whose
  // callback then does not run.
  void ScrollTo(int dataIndex, float listOffset = 0.0f, float cellOffset = 0.0f, bool useSpacing = false,
                Ease ease = Ease::Linear, float duration = 0.0f, std::function<void()> onComplete = {});
  void StopScrolling();
  bool isScrolling() const { return m_Tween.IsActive(); }

  // The visible cells: data index and view, top first.
  struct ActiveCell {
    int dataIndex;
    Ref<GameObject> view;
  };
  const std::vector<ActiveCell>& activeCells() const { return m_Active; }
  GameObject* ViewOf(int dataIndex) const;
  // Top of a cell in content coordinates (0 at the content's top, growing downwards).
  float CellTop(int dataIndex) const;

  void OnDisable() override { StopScrolling(); }
  void OnDestroy() override;
  void OnCloned(const CloneMap& map) override;

 private:
  void UpdateVisible();
  void Place(GameObject& view, int dataIndex) const;
  void ReturnView(GameObject* view);
  void ReturnAll();
  Transform* contentTransform() const;
  ObjectPool& pool();

  IListViewDataSource* m_Source = nullptr;
  Ref<Object> m_SourceObject;  // set when the source is a scene object
  bool m_SourceIsObject = false;
  std::vector<float> m_Sizes;
  std::vector<float> m_Top;
  float m_ContentHeight = 0.0f;
  float m_ScrollPosition = 0.0f;
  std::vector<ActiveCell> m_Active;
  std::unique_ptr<ObjectPool> m_Pool;
  Tween m_Tween;
  std::function<void()> m_OnScrollDone;
};

}  // namespace engine
