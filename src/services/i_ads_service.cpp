/*
 * Copies the callback and result into the posted closure, so neither must outlive the call.
 */
#include "services/i_ads_service.hpp"

#include "services/main_thread_dispatcher.hpp"

namespace Tarsk {

void IAdsService::SafeInvoke(const AdsCallback& callback, const AdsEventArgs& result) {
  if (!callback) return;
  MainThreadDispatcher::Post([callback, result] { callback(result); });
}

}  // namespace Tarsk
