#pragma once
// Keeps the promotions the ad server sent, decides which one may show at a
// placement, and opens the promotion dialog. Every call is made under the
// facade's lock; the dialog is made on the UI thread and takes the lock there.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AdSdk.h"
#include "StartupResponse.h"

namespace korvane::adsdk {

class AdManager;
class CrossPromotionDialog;

class CrossPromotionManager {
 public:
  explicit CrossPromotionManager(AdManager& owner);
  ~CrossPromotionManager();

  AdManager& owner() { return owner_; }

  // New GUIDs are appended, known ones stay; showing times of promotions no
  // longer listed are dropped.
  void setPromotions(const std::vector<Promotion>& received);
  void showPromotion(PromotionPlacement placement);
  bool isEligible(const Promotion& promotion) const;
  bool isVisible() const { return dialog_ != nullptr; }
  void closeDialog();
  void setContainerSize(double width, double height);

  const std::vector<Promotion>& promotions() const { return promotions_; }
  bool bannersShown() const { return bannersShown_; }
  void setBannersShown(bool shown) { bannersShown_ = shown; }

  // For the dialog, under the lock.
  void openDialog(const Promotion& promotion);
  void forgetDialog(const CrossPromotionDialog* dialog);
  void removePromotion(const platform::Guid& guid);
  void disablePromotion(const Promotion& promotion);
  bool isDisabled(const platform::Guid& guid) const;
  void recordShown(const Promotion& promotion);

 private:
  void storeShownAt();

  AdManager& owner_;
  std::vector<Promotion> promotions_;
  std::map<std::string, std::int64_t> shownAt_;  // GUID text -> ms since 1970
  std::shared_ptr<CrossPromotionDialog> dialog_;
  bool bannersShown_ = true;
};

}  // namespace korvane::adsdk
