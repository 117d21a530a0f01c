/*
 * Holds the widgets of the arena popup and the state of its gift's shake. The widgets are public
 * references that other code may write to directly; CountdownController fills the countdown label
 * that way. The shake is private: a sequence, kept with a rest position for the gift and a flag
 * for that position. Callers can ask whether it runs, and destroying the popup stops it.
 */
#pragma once

#include <vector>

#include "arena/arena_progress_bar.hpp"
#include "arena/select_gang_cell.hpp"
#include "data/arena_data.hpp"
#include "data/config/arena_config.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"

namespace Tarsk {

// The arena popup: the bar of wins toward the gift, the three opponents, the time to the next
// reset, the refresh for an advertisement and the gift, which shakes once it can be opened.
class ArenaPopup : public engine::Behaviour {
  ENGINE_COMPONENT(ArenaPopup)

 public:
  engine::Ref<ArenaProgressBar> progressBar;
  std::vector<engine::Ref<SelectGangCell>> listCell;
  engine::Ref<engine::Button> btnClose;
  engine::Ref<engine::Text> txtCountdown;
  engine::Ref<engine::Button> btnRefresh;
  engine::Ref<engine::Button> btnGift;
  engine::Ref<engine::GameObject> giftClose;
  engine::Ref<engine::GameObject> giftOpen;

  ArenaPopup() = default;
  // The shake's sequence, rest position and flag are left at their defaults, so a copy starts
  // still instead of sharing a running sequence. A new reference must be added to this list too,
  // or copies will leave it empty.
  ArenaPopup(const ArenaPopup& o)
      : engine::Behaviour(o),
        progressBar(o.progressBar),
        listCell(o.listCell),
        btnClose(o.btnClose),
        txtCountdown(o.txtCountdown),
        btnRefresh(o.btnRefresh),
        btnGift(o.btnGift),
        giftClose(o.giftClose),
        giftOpen(o.giftOpen) {}

  void OnShowPopup(bool activePopup, const ArenaConfig& config, const ArenaData& data);
  void HidePopup();
  void SetListCell(const ArenaConfig& config, const ArenaData& data);
  void SetGift(const ArenaConfig& config, const ArenaData& data);
  void SetActiveGift(bool open);
  void DoShakeOpen(bool canOpen);
  void OnGiftClick();
  bool isGiftShaking() const { return m_Shake.IsActive(); }

  void OnDestroy() override { StopShake(); }
  void OnCloned(const engine::CloneMap& map) override;

 private:
  void StopShake();

  engine::Sequence m_Shake;
  engine::Vector2 m_GiftRestPosition{0.0f, 0.0f};
  bool m_HasRestPosition = false;
};

}  // namespace Tarsk
