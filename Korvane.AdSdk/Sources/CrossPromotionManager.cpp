/*
 * Merges each list of promotions into the kept one, so promotions from earlier calls stay even
 * when the new list leaves them out.
 */
#include "CrossPromotionManager.h"

#include <algorithm>
#include <string>

#include "Logger.h"

namespace korvane::adsdk {
namespace {

const Logger& log() {
  static const Logger* logger = new Logger("CrossPromotionManager");
  return *logger;
}

}  // namespace

void CrossPromotionManager::setPromotions(const std::vector<Promotion>& promotions) {
  for (const auto& promotion : promotions) {
    // Searches the items just appended too, so a GUID repeated within one call keeps its first
    // position and its last content.
    auto known = std::find_if(promotions_.begin(), promotions_.end(),
                              [&](const Promotion& p) { return p.guid == promotion.guid; });
    if (known != promotions_.end()) *known = promotion;
    else promotions_.push_back(promotion);
  }
  log().debug(std::to_string(promotions_.size()) + " promotions kept");
}

}  // namespace korvane::adsdk
