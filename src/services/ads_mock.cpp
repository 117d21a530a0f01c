/*
 * Reports each show as an unskipped success, even when the mock is set to fail loads.
 */
#include "services/ads_mock.hpp"

namespace Tarsk {

void AdsMock::Load(AdsEnum, AdsCallback onLoad) {
  SafeInvoke(onLoad, m_IsTestLoaded ? AdsEventArgs::DONE : AdsEventArgs::FAIL);
}

void AdsMock::Show(AdsEnum, AdsCallback onShow) { SafeInvoke(onShow, AdsEventArgs::DONE_NO_SKIP); }

}  // namespace Tarsk
