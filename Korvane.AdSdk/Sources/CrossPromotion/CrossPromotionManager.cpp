/*
 * Holds the list of promotions, picks one for a placement and keeps at most one dialog open.
 * showPromotion() filters by placement and eligibility, takes the lowest position and posts
 * openDialog() to the UI thread, where the dialog is created and its showing time recorded. The
 * dialog calls back to remove or disable its promotion and to be forgotten. Disabled GUIDs and
 * showing times live in the owner's settings container, so they outlast this object; the promotion
 * list itself is in memory only.
 */
#include "CrossPromotion/CrossPromotionManager.h"

#include <algorithm>
#include <string>

#include "AdManager.h"
#include "CrossPromotion/CrossPromotionDialog.h"
#include "Logger.h"
#include "platform/Clock.h"
#include "platform/Dispatcher.h"
#include "platform/Error.h"
#include "platform/Network.h"

namespace korvane::adsdk {
namespace {

const Logger& log() {
  static const Logger* logger = new Logger("CrossPromotionManager");
  return *logger;
}

constexpr const char* kDisabledKey = "DisabledPromotions";
constexpr const char* kTimestampKey = "PromotionTimestampKey";
// A double, so that part hours count in the comparison with reshow.
constexpr double kMsPerHour = 3600000.0;

}  // namespace

CrossPromotionManager::CrossPromotionManager(AdManager& owner) : owner_(owner) {
  // Reads back what storeShownAt() wrote. A missing value, or one of another type, leaves the map
  // empty, and promotions then count as not yet shown.
  const auto stored = owner_.containerLocked().lookup(kTimestampKey);
  if (!stored) return;
  if (const auto* composite = std::get_if<platform::CompositeValue>(&*stored)) {
    for (const auto& [guid, value] : *composite)
      if (const auto* at = std::get_if<platform::DateTime>(&value)) shownAt_[guid] = at->msSince1970;
  }
}

CrossPromotionManager::~CrossPromotionManager() = default;

void CrossPromotionManager::setPromotions(const std::vector<Promotion>& received) {
  for (const auto& promotion : received) {
    // The search covers the entries added in this same loop, so a GUID sent twice is kept once. A
    // known GUID keeps its old data even if the new copy differs.
    const bool known = std::any_of(promotions_.begin(), promotions_.end(),
                                   [&](const Promotion& p) { return p.guid == promotion.guid; });
    if (!known) promotions_.push_back(promotion);
  }
  bool removed = false;
  // Pruning follows the append on purpose: a promotion dismissed with "no" and now sent again is
  // back in the list, so its showing time survives and reshow still holds.
  for (auto entry = shownAt_.begin(); entry != shownAt_.end();) {
    const bool listed = std::any_of(promotions_.begin(), promotions_.end(),
                                    [&](const Promotion& p) { return p.guid.toString() == entry->first; });
    if (listed) {
      ++entry;
    } else {
      entry = shownAt_.erase(entry);
      removed = true;
    }
  }
  // Storage is written just when an entry was dropped.
  if (removed) storeShownAt();
  log().debug(std::to_string(promotions_.size()) + " promotions kept");
}

bool CrossPromotionManager::isDisabled(const platform::Guid& guid) const {
  // Looked up on each call, so a promotion disabled a moment ago is seen at once. A missing or
  // differently typed value means nothing is disabled.
  const auto stored = owner_.containerLocked().lookup(kDisabledKey);
  if (!stored) return false;
  const auto* list = std::get_if<std::vector<platform::Guid>>(&*stored);
  return list && std::find(list->begin(), list->end(), guid) != list->end();
}

bool CrossPromotionManager::isEligible(const Promotion& promotion) const {
  if (isDisabled(promotion.guid)) return false;
  // Zero means no waiting time, so the promotion may show again at once.
  if (promotion.reshow == 0) return true;
  const auto shown = shownAt_.find(promotion.guid.toString());
  if (shown == shownAt_.end()) return true;
  const double hours = static_cast<double>(platform::clock().now() - shown->second) / kMsPerHour;
  // The limit itself is not enough. Shown 5400000 ms ago gives 1.5 hours, which passes a reshow of
  // 1 but not of 2; exactly 2 hours still fails a reshow of 2.
  return hours > promotion.reshow;
}

void CrossPromotionManager::showPromotion(PromotionPlacement placement) {
  if (!bannersShown_ || dialog_) return;
  std::vector<const Promotion*> candidates;
  for (const auto& promotion : promotions_)
    if (promotion.placement == static_cast<std::int32_t>(placement) && isEligible(promotion))
      candidates.push_back(&promotion);
  if (candidates.empty()) return;
  // Stable, so promotions with equal positions keep their order in the list and the earlier one
  // wins.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Promotion* a, const Promotion* b) { return a->position < b->position; });
  if (platform::networkLevel() != platform::NetworkLevel::InternetAccess) return;
  // The chosen promotion is copied into the lambda, because the candidates point into promotions_,
  // which may change before the posted work runs.
  platform::uiDispatcher().runAsync(platform::DispatcherPriority::Normal, [this, chosen = *candidates.front()] {
    owner_.underLock([&] { openDialog(chosen); });
  });
}

void CrossPromotionManager::openDialog(const Promotion& promotion) {
  // Tested again because two showPromotion() calls can both post before either dialog exists.
  if (dialog_) return;  // one dialog at a time
  try {
    auto dialog = CrossPromotionDialog::create(this, &promotion);
    dialog_ = dialog;
    // Recorded on opening, not once the page has loaded, so a promotion whose page then fails also
    // waits out its reshow hours.
    recordShown(promotion);
    dialog->open();
  } catch (const platform::PlatformError& error) {
    log().error("cannot show the promotion: " + error.message());
    // Reached with dialog_ already set if a later step threw; clearing it lets another promotion
    // open.
    dialog_.reset();
  }
}

void CrossPromotionManager::closeDialog() {
  // The local copy keeps the dialog alive while its close() calls forgetDialog(), which resets
  // dialog_.
  if (auto dialog = dialog_) dialog->close();
  dialog_.reset();
}

void CrossPromotionManager::forgetDialog(const CrossPromotionDialog* dialog) {
  // Compared by address, so a late close from an earlier dialog cannot drop the one now open.
  if (dialog_.get() == dialog) dialog_.reset();
}

void CrossPromotionManager::setContainerSize(double width, double height) {
  if (dialog_) dialog_->setSize(width, height);
}

// The GUID must not refer to an element of promotions_, as remove_if shifts elements while still
// comparing with it. The dialog passes the one from its own copy.
void CrossPromotionManager::removePromotion(const platform::Guid& guid) {
  promotions_.erase(std::remove_if(promotions_.begin(), promotions_.end(),
                                   [&](const Promotion& p) { return p.guid == guid; }),
                    promotions_.end());
}

void CrossPromotionManager::disablePromotion(const Promotion& promotion) {
  std::vector<platform::Guid> disabled;
  const auto stored = owner_.containerLocked().lookup(kDisabledKey);
  if (stored)
    if (const auto* list = std::get_if<std::vector<platform::Guid>>(&*stored)) disabled = *list;
  // The whole list is read, extended and written back, since the container holds it as one value.
  disabled.push_back(promotion.guid);
  if (auto written = owner_.containerLocked().insert(kDisabledKey, std::move(disabled)); !written)
    log().error("cannot store the disabled promotions: " + written.error().message());
  // Runs even if the write failed: the promotion is gone for now, but may return when the server
  // sends it again.
  removePromotion(promotion.guid);
}

void CrossPromotionManager::recordShown(const Promotion& promotion) {
  // isEligible() does not look at the time when reshow is zero, so none is stored.
  if (promotion.reshow == 0) return;
  shownAt_[promotion.guid.toString()] = platform::clock().now();
  storeShownAt();
}

void CrossPromotionManager::storeShownAt() {
  platform::CompositeValue value;
  // Writes the full map over the old value, which is how entries pruned in setPromotions()
  // disappear from storage.
  for (const auto& [guid, at] : shownAt_) value.emplace(guid, platform::DateTime{at});
  if (auto written = owner_.containerLocked().insert(kTimestampKey, std::move(value)); !written)
    log().error("cannot store the promotion times: " + written.error().message());
}

}  // namespace korvane::adsdk
