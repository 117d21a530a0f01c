/*
 * Fills the arena popup from the configuration and the player's arena data: progress bar, opponent
 * cells and gift. Each fill shows the gift closed and restarts its shake if it can be opened. The
 * shake is an endless tween that moves and scales the closed gift, so it has to be stopped and
 * undone before another begins.
 */
#include "arena/arena_popup.hpp"

#include "platform/core/game_object.hpp"
#include "platform/tween/transform_tweens.hpp"
#include "platform/tween/tweens.hpp"
#include "platform/ui/rect_transform.hpp"

namespace Tarsk {

namespace tw = engine::tween;

void ArenaPopup::OnShowPopup(bool activePopup, const ArenaConfig& config, const ArenaData& data) {
  // False does not hide the popup; it refreshes the contents and leaves visibility as it is.
  if (activePopup) gameObject()->SetActive(true);
  if (ArenaProgressBar* bar = progressBar.Get()) {
    bar->CreateStage(config);
    bar->SetProgress(data, config);
  }
  SetListCell(config, data);
  SetGift(config, data);
}

void ArenaPopup::HidePopup() { gameObject()->SetActive(false); }

void ArenaPopup::SetListCell(const ArenaConfig& config, const ArenaData& data) {
  for (size_t i = 0; i < listCell.size(); ++i) {
    SelectGangCell* cell = listCell[i].Get();
    if (!cell) continue;
    // Cells beyond the last ship are hidden: with five cells and three ships, cells 3 and 4 go
    // dark and ships[i] stays in range.
    const bool has = i < data.ships.size();
    cell->gameObject()->SetActive(has);
    if (has) cell->SetCell(data.ships[i], config);
  }
}

void ArenaPopup::SetGift(const ArenaConfig&, const ArenaData& data) {
  SetActiveGift(false);
  DoShakeOpen(data.CanOpen());
}

void ArenaPopup::SetActiveGift(bool open) {
  if (engine::GameObject* g = giftOpen.Get()) g->SetActive(open);
  if (engine::GameObject* g = giftClose.Get()) g->SetActive(!open);
}

void ArenaPopup::StopShake() {
  if (m_Shake.IsActive()) m_Shake.Kill();
  m_Shake = {};
  engine::GameObject* gift = giftClose.Get();
  if (!gift) return;
  // A shake cut off midway would leave the gift off its place.
  if (m_HasRestPosition)
    if (auto* rect = gift->GetComponent<engine::RectTransform>()) rect->anchoredPosition = m_GiftRestPosition;
  gift->transform()->set_localScale(engine::Vector3(1.0f));
}

void ArenaPopup::DoShakeOpen(bool canOpen) {
  // Comes first because the current position is recorded as the rest position below; a gift caught
  // in mid-shake would otherwise drift further with each refresh. It also ends the shake when the
  // gift can no longer be opened.
  StopShake();
  engine::GameObject* gift = giftClose.Get();
  auto* rect = gift ? gift->GetComponent<engine::RectTransform>() : nullptr;
  if (!canOpen || !gift) return;
  engine::Transform* t = gift->transform();
  m_Shake = tw::Sequence();
  // On the screen an element sits where its anchored position puts it: that is what shakes.
  if (rect) {
    m_GiftRestPosition = rect->anchoredPosition;
    m_HasRestPosition = true;
    // The callbacks outlive this call, so they hold a Ref and test it each time.
    engine::Ref<engine::RectTransform> ref(rect);
    m_Shake.Insert(
        0.0f,
        tw::Shake(
            [ref] { return ref ? engine::Vector3(ref->anchoredPosition, 0.0f) : engine::Vector3(0.0f); },
            [ref](const engine::Vector3& p) {
              if (ref) ref->anchoredPosition = engine::Vector2(p);
            },
            1.0f, 10.0f, 20, 90.0f, true, true));
  }
  // Grows to 1.1 in the first half second and shrinks back in the next, over the one-second shake.
  // With the pause of 0.1, a round lasts 1.1 seconds.
  m_Shake.Insert(0.0f, tw::Scale(t, engine::Vector3(1.1f), 0.5f));
  m_Shake.Insert(0.5f, tw::Scale(t, engine::Vector3(1.0f), 0.5f));
  m_Shake.AppendInterval(0.1f);
  m_Shake.SetLoops(-1).SetLink(engine::Ref<engine::Object>(gift));
}

// The gift stays open until the next SetGift closes it.
void ArenaPopup::OnGiftClick() { SetActiveGift(true); }

void ArenaPopup::OnCloned(const engine::CloneMap& map) {
  progressBar = map.Remap(progressBar);
  for (auto& c : listCell) c = map.Remap(c);
  btnClose = map.Remap(btnClose);
  txtCountdown = map.Remap(txtCountdown);
  btnRefresh = map.Remap(btnRefresh);
  btnGift = map.Remap(btnGift);
  giftClose = map.Remap(giftClose);
  giftOpen = map.Remap(giftOpen);
}

}  // namespace Tarsk
