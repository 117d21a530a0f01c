/*
 * Lays out cells of varying height in one column and keeps views only for those that cross the
 * viewport. ReloadData caches each cell's top and height; scrolling, by hand or by tween, then
 * changes one offset and runs UpdateVisible, which returns views that left, asks the source for
 * missing ones and places them all. The active list stays sorted by data index, which its binary
 * searches rely on. Calls into the source may re-enter the list, so state is looked up again after
 * them.
 */
#include "platform/ui/list_view.hpp"

#include <algorithm>

#include "platform/core/game_object.hpp"
#include "platform/core/safe_call.hpp"
#include "platform/core/scene.hpp"
#include "platform/log/log.hpp"
#include "platform/tween/tweens.hpp"
#include "platform/ui/rect_transform.hpp"

namespace engine {

// Source, cached layout, active views, pool and tween are left at their defaults, so a copy shows
// nothing until it gets its own source and a ReloadData.
ListView::ListView(const ListView& other)
    : Behaviour(other),
      content(other.content),
      spacing(other.spacing),
      paddingTop(other.paddingTop),
      paddingBottom(other.paddingBottom) {}

void ListView::OnCloned(const CloneMap& map) { content = map.Remap(content); }

void ListView::SetDataSource(IListViewDataSource* source) {
  m_Source = source;
  auto* asObject = dynamic_cast<Object*>(source);
  // An empty reference alone is ambiguous: it could mean a destroyed object or a source that never
  // was one. The flag tells them apart.
  m_SourceIsObject = asObject != nullptr;
  m_SourceObject = asObject;
}

IListViewDataSource* ListView::dataSource() const {
  // A destroyed scene object must not be called through the stale pointer.
  if (m_SourceIsObject && !m_SourceObject) return nullptr;
  return m_Source;
}

Transform* ListView::contentTransform() const {
  Transform* c = content.Get();
  return c ? c : transform();
}

ObjectPool& ListView::pool() {
  if (!m_Pool) m_Pool = std::make_unique<ObjectPool>(*gameObject()->scene());
  return *m_Pool;
}

float ListView::viewportHeight() const {
  // Without a RectTransform the viewport counts as zero high, so the scroll range becomes the full
  // content height.
  auto* rt = gameObject()->GetComponent<RectTransform>();
  return rt ? std::max(0.0f, rt->rect().height) : 0.0f;
}

float ListView::maxScrollPosition() const { return std::max(0.0f, contentHeight() - viewportHeight()); }

float ListView::CellTop(int dataIndex) const {
  if (dataIndex < 0 || dataIndex >= numberOfCells()) return 0.0f;
  return m_Top[static_cast<size_t>(dataIndex)];
}

void ListView::ReloadData() {
  // Views go back while their indices still match the old layout, before the cached sizes are
  // dropped.
  ReturnAll();
  m_Sizes.clear();
  m_Top.clear();
  m_ContentHeight = 0.0f;
  IListViewDataSource* source = dataSource();
  if (source) {
    int count = 0;
    SafeCall(this, [&] { count = source->GetNumberOfCells(*this); });
    count = std::max(count, 0);
    m_Sizes.reserve(static_cast<size_t>(count));
    m_Top.reserve(static_cast<size_t>(count));
    float y = paddingTop;
    for (int i = 0; i < count; ++i) {
      float size = 0.0f;
      SafeCall(this, [&] { size = source->GetCellViewSize(*this, i); });
      size = std::max(size, 0.0f);
      m_Top.push_back(y);
      m_Sizes.push_back(size);
      // Spacing goes between cells but not after the last. With top padding 10, spacing 5 and
      // sizes 40 and 60, the tops are 10 and 55 and y ends at 115.
      y += size + (i + 1 < count ? spacing : 0.0f);
    }
    m_ContentHeight = y + paddingBottom;
  }
  // Shorter content may no longer reach the old position: 500 becomes 120 when the new maximum is
  // 120.
  m_ScrollPosition = std::clamp(m_ScrollPosition, 0.0f, maxScrollPosition());
  UpdateVisible();
}

void ListView::RefreshActiveCellViews() {
  // UpdateVisible skips cells that already have a view, so they must be returned first to be bound
  // again.
  ReturnAll();
  UpdateVisible();
}

GameObject* ListView::GetCellView(const GameObject& cellTemplate) {
  return pool().Spawn(cellTemplate, contentTransform());
}

void ListView::SetScrollPosition(float position) {
  m_ScrollPosition = std::clamp(position, 0.0f, maxScrollPosition());
  UpdateVisible();
}

float ListView::ScrollPositionFor(int dataIndex, float listOffset, float cellOffset, bool useSpacing) const {
  const int n = numberOfCells();
  if (n == 0) return 0.0f;
  const auto i = static_cast<size_t>(std::clamp(dataIndex, 0, n - 1));
  float start = m_Top[i];
  float size = m_Sizes[i];
  if (useSpacing) {
    start -= spacing * 0.5f;
    size += spacing;
  }
  // For a cell at 200 of height 40, both offsets 0.5 and a viewport of 300, this is 200 + 20 - 150
  // = 70, which centres the cell.
  const float position = start + cellOffset * size - listOffset * viewportHeight();
  return std::clamp(position, 0.0f, maxScrollPosition());
}

void ListView::ScrollTo(int dataIndex, float listOffset, float cellOffset, bool useSpacing, Ease ease,
                        float duration, std::function<void()> onComplete) {
  // Comes first so that the callback of the replaced scroll is dropped before the new one is
  // stored.
  StopScrolling();
  const float target = ScrollPositionFor(dataIndex, listOffset, cellOffset, useSpacing);
  if (duration <= 0.0f || !TweenManager::CurrentOrNull()) {
    SetScrollPosition(target);
    if (onComplete) SafeCall(this, onComplete);
    return;
  }
  m_OnScrollDone = std::move(onComplete);
  m_Tween = tween::To([this] { return m_ScrollPosition; }, [this](float v) { SetScrollPosition(v); }, target,
                      duration)
                .SetEase(ease)
                .SetTarget(this)
                .SetLink(Ref<Object>(this))
                .OnComplete([this] {
                  // Moved out before the call, because the callback may itself start another
                  // ScrollTo and store a new one.
                  auto done = std::move(m_OnScrollDone);
                  m_OnScrollDone = nullptr;
                  if (done) SafeCall(this, done);
                });
}

void ListView::StopScrolling() {
  m_OnScrollDone = nullptr;
  if (m_Tween.IsActive()) m_Tween.Kill(false);
  m_Tween.Reset();
}

GameObject* ListView::ViewOf(int dataIndex) const {
  for (const auto& c : m_Active)
    if (c.dataIndex == dataIndex) return c.view.Get();
  return nullptr;
}

void ListView::Place(GameObject& view, int dataIndex) const {
  auto* rt = view.GetComponent<RectTransform>();
  if (!rt) rt = view.AddComponent<RectTransform>();
  const auto i = static_cast<size_t>(dataIndex);
  rt->anchorMin.y = 1.0f;
  rt->anchorMax.y = 1.0f;
  rt->pivot.y = 1.0f;
  // Scrolling moves the cells, not the content object. Anchor and pivot sit at the top edge and y
  // grows upwards, so a top of 100 at scroll position 30 gives -70.
  rt->anchoredPosition.y = -(m_Top[i] - m_ScrollPosition);
  rt->sizeDelta.y = m_Sizes[i];
}

void ListView::UpdateVisible() {
  IListViewDataSource* source = dataSource();
  const int n = numberOfCells();
  if (!source || n == 0) {
    ReturnAll();
    return;
  }
  const float top = m_ScrollPosition;
  const float bottom = m_ScrollPosition + viewportHeight();
  // First cell whose bottom is below the viewport's top; last whose top is above its bottom.
  int first = 0;
  {
    int lo = 0, hi = n;
    while (lo < hi) {
      const int mid = (lo + hi) / 2;
      // With tops 0, 50, 100, heights of 40 and a scroll position of 45, cell 0 ends at 40 and is
      // passed over, so the first is 1.
      if (m_Top[static_cast<size_t>(mid)] + m_Sizes[static_cast<size_t>(mid)] > top)
        hi = mid;
      else
        lo = mid + 1;
    }
    first = lo;
  }
  // A cell that starts exactly at the bottom edge is left out: tops 0, 50, 100 with bottom 100
  // give 1, with bottom 105 give 2.
  const int last = static_cast<int>(std::lower_bound(m_Top.begin(), m_Top.end(), bottom) - m_Top.begin()) - 1;

  // Views that left the viewport (or whose object died) go back first, so the new cells can
  // reuse them.
  for (size_t k = 0; k < m_Active.size();) {
    const ActiveCell& c = m_Active[k];
    if (!c.view || c.dataIndex < first || c.dataIndex > last) {
      ReturnView(c.view.Get());
      // The next entry slides into slot k, so k advances only when nothing was erased.
      m_Active.erase(m_Active.begin() + static_cast<std::ptrdiff_t>(k));
    } else {
      ++k;
    }
  }
  for (int i = first; i <= last; ++i) {
    auto it = std::lower_bound(m_Active.begin(), m_Active.end(), i,
                               [](const ActiveCell& c, int index) { return c.dataIndex < index; });
    if (it != m_Active.end() && it->dataIndex == i) continue;
    GameObject* view = nullptr;
    SafeCall(this, [&] { view = source->GetCellView(*this, i, i); });
    // A cell without a view leaves a gap and is asked for again on the next update.
    if (!view) continue;
    // The source's call may have changed the list (a reload); insert where it belongs now.
    it = std::lower_bound(m_Active.begin(), m_Active.end(), i,
                          [](const ActiveCell& c, int index) { return c.dataIndex < index; });
    m_Active.insert(it, ActiveCell{i, Ref<GameObject>(view)});
  }
  // Kept views are placed too, since their position depends on the scroll offset. The index check
  // covers a reload during the loop that left fewer cells.
  for (const auto& c : m_Active)
    if (GameObject* v = c.view.Get(); v && c.dataIndex < numberOfCells()) Place(*v, c.dataIndex);
}

void ListView::ReturnView(GameObject* view) {
  if (!view) return;
  pool().Despawn(view);
}

void ListView::ReturnAll() {
  // The list is emptied before any view is returned, so code that runs during a return finds no
  // active cells.
  const auto active = std::move(m_Active);
  m_Active.clear();
  for (const auto& c : active) ReturnView(c.view.Get());
}

void ListView::OnDestroy() {
  StopScrolling();
  m_Active.clear();
}

}  // namespace engine
