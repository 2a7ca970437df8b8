#include "CrossPromotionManager.h"

#include <algorithm>

namespace korvane::adsdk {

void CrossPromotionManager::setPromotions(const std::vector<Promotion>& promotions) {
  for (const auto& promotion : promotions) {
    auto known = std::find_if(promotions_.begin(), promotions_.end(),
                              [&](const Promotion& p) { return p.guid == promotion.guid; });
    if (known != promotions_.end()) *known = promotion;
    else promotions_.push_back(promotion);
  }
}

}  // namespace korvane::adsdk
