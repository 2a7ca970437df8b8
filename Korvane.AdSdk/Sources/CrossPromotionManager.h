#pragma once
// Keeps the promotions the server handed over and whether the game wants
// banners. The promotion dialog comes with the rotations; until then no
// promotion is ever shown, so the manager is never visible.
#include <vector>

#include "AdSdk.h"
#include "StartupResponse.h"

namespace korvane::adsdk {

class CrossPromotionManager {
 public:
  // Merges by GUID: a known promotion is replaced, a new one appended.
  void setPromotions(const std::vector<Promotion>& promotions);
  void showPromotion(PromotionPlacement) {}
  bool isVisible() const { return false; }
  void closeDialog() {}

  const std::vector<Promotion>& promotions() const { return promotions_; }
  bool bannersShown() const { return bannersShown_; }
  void setBannersShown(bool shown) { bannersShown_ = shown; }

 private:
  std::vector<Promotion> promotions_;
  bool bannersShown_ = false;
};

}  // namespace korvane::adsdk
