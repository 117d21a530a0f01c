#pragma once

#include "services/tracking_event/collection_choose_one.hpp"

namespace Tarsk::TrackingEvent {

// A ship card taken from a choose-one popup; "card_free_chosen" is 1 for the free card.
class BuyCard : public CollectionChooseOne {
 public:
  BuyCard() = default;
  explicit BuyCard(bool cardFree) : isCardFree(cardFree) {}

  std::string Name() const override { return "buy_card"; }
  std::shared_ptr<AnalyticParams> GetParams() const override {
    auto params = CollectionChooseOne::GetParams();
    (*params)["card_free_chosen"] = isCardFree ? 1 : 0;
    return params;
  }

  bool isCardFree = false;
};

}  // namespace Tarsk::TrackingEvent
