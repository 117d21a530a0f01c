#pragma once

#include <vector>

#include "framework/base_behaviour.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"
#include "ui/popup/base_popup.hpp"

namespace Tarsk {

class PopupRating;
class PopupSetting;
class PopupGiftCode;
class IPopupBuyCard;
class IPopupUpgradeHybridCollection;

// The screen's dialogs under the UI root; each is found among its children (hidden ones
// too) on first use and remembered.
class GroupPopup : public BaseBehaviour {
  ENGINE_COMPONENT(GroupPopup)

 public:
  PopupRating* GetPopupRating();
  PopupSetting* GetPopupSetting();
  PopupGiftCode* GetPopupGiftCode();
  // The collection's popups live above the screen: the screen knows the two it opens by what
  // it asks of them; the collection finds its own by type.
  IPopupBuyCard* GetPopupBuyCard();
  IPopupUpgradeHybridCollection* GetPopupUpgradeHybridCollection();
  template <class T>
  T* GetPopup() {
    return SingleGetChild<T>(true);
  }
  // Every popup below the group, in hierarchy order.
  const std::vector<engine::Ref<BasePopup>>& ListPopup();

 private:
  std::vector<engine::Ref<BasePopup>> m_ListPopup;
  bool m_HasListPopup = false;
};

}  // namespace Tarsk
