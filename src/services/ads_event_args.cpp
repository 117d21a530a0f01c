/*
 * Defines the shared ad results; FAIL and DONE take the constructor that sets isSkip, so of these
 * only DONE_NO_SKIP earns a reward.
 */
#include "services/ads_event_args.hpp"

namespace Tarsk {

const AdsEventArgs AdsEventArgs::FAIL(false, "");
const AdsEventArgs AdsEventArgs::FAIL_NO_ID(false, "Empty ads ID");
const AdsEventArgs AdsEventArgs::FAIL_NOT_LOADED(false, "Empty ads ID");
const AdsEventArgs AdsEventArgs::DONE(true, "");
const AdsEventArgs AdsEventArgs::DONE_SKIP(true, "", true);
const AdsEventArgs AdsEventArgs::DONE_NO_SKIP(true, "", false);

}  // namespace Tarsk
