/*
 * Finds the dialogs below the group in two ways. Concrete popup types go through SingleGetChild,
 * while those known only by an interface are picked out of a list of base popups. The list is
 * built on first request and then reused, so a popup added later is not in it.
 */
#include "ui/popup/group_popup.hpp"

#include "platform/core/game_object.hpp"
#include "ui/i_popup_buy_card.hpp"
#include "ui/i_popup_upgrade_hybrid_collection.hpp"
#include "ui/popup/popup_gift_code.hpp"
#include "ui/popup/popup_rating.hpp"
#include "ui/popup/popup_setting.hpp"

namespace Tarsk {

PopupRating* GroupPopup::GetPopupRating() { return SingleGetChild<PopupRating>(true); }
PopupSetting* GroupPopup::GetPopupSetting() { return SingleGetChild<PopupSetting>(true); }
PopupGiftCode* GroupPopup::GetPopupGiftCode() { return SingleGetChild<PopupGiftCode>(true); }

namespace {
// `I` need not be related to BasePopup: the cast is made at run time and succeeds for a popup
// class that derives from both. The first match in list order wins.
template <class I>
I* FindAmong(const std::vector<engine::Ref<BasePopup>>& popups) {
  for (const auto& p : popups)
    if (auto* found = dynamic_cast<I*>(p.Get())) return found;
  return nullptr;
}
}  // namespace

IPopupBuyCard* GroupPopup::GetPopupBuyCard() { return FindAmong<IPopupBuyCard>(ListPopup()); }

IPopupUpgradeHybridCollection* GroupPopup::GetPopupUpgradeHybridCollection() {
  return FindAmong<IPopupUpgradeHybridCollection>(ListPopup());
}

const std::vector<engine::Ref<BasePopup>>& GroupPopup::ListPopup() {
  if (!m_HasListPopup) {
    // A flag rather than a test for an empty list, so a group without popups is searched only
    // once.
    m_HasListPopup = true;
    std::vector<BasePopup*> found;
    gameObject()->GetComponentsInChildren<BasePopup>(found, true);
    m_ListPopup.assign(found.begin(), found.end());
  }
  return m_ListPopup;
}

}  // namespace Tarsk
