/*
 * Routes each free function that game code calls to the matching std::function in one shared
 * HostServices record. Queries go through ask, which returns the caller's fallback when the
 * service is empty, and commands go through tell, which then does nothing. installHostServices
 * swaps the whole record without a lock, so it has to finish before other threads call in.
 */
#include "foundation/HostServices.h"

#include <type_traits>
#include <utility>

namespace {

// Built on first use, so a call made before installation finds a record of empty functions rather
// than an uninitialised one.
HostServices& installed() {
  static HostServices services;
  return services;
}

// A query of an installed service; `otherwise` without one.
template <typename Result, typename... Args>
Result ask(const std::function<Result(Args...)>& service, std::type_identity_t<Result> otherwise,
           std::type_identity_t<Args>... args) {
  // Only the service's type decides Result and Args; type_identity_t keeps the other parameters
  // out of deduction, which is why callers can pass {} for an empty string.
  return service ? service(std::forward<Args>(args)...) : otherwise;
}

// A call of an installed service; nothing without one.
template <typename... Args>
void tell(const std::function<void(Args...)>& service, std::type_identity_t<Args>... args) {
  if (service) service(std::forward<Args>(args)...);
}

}  // namespace

void installHostServices(HostServices services) { installed() = std::move(services); }

int remoteSettingInt(const std::string& key, int defaultValue) {
  // The default goes in twice: first as the answer without a service, then as the argument the
  // service itself receives.
  return ask(installed().remoteSettingInt, defaultValue, key, defaultValue);
}

std::string remoteSettingString(const std::string& key, const std::string& defaultValue) {
  return ask(installed().remoteSettingString, defaultValue, key, defaultValue);
}

void showBanners() { tell(installed().showBanners); }
void hideBanners() { tell(installed().hideBanners); }

bool isRewardedVideoAvailable() { return ask(installed().isRewardedVideoAvailable, false); }
void playRewardedVideo(int purpose, bool gems) { tell(installed().playRewardedVideo, purpose, gems); }

void purchaseFromStore(const std::string& productId) { tell(installed().purchaseFromStore, productId); }
void requestStoreListing() { tell(installed().requestStoreListing); }

void shareText(bool showNow) { tell(installed().shareText, showNow); }
void askForReview() { tell(installed().askForReview); }
std::string getStoreLink() { return ask(installed().getStoreLink, {}); }

void openSocialPage() { tell(installed().openSocialPage); }
void openUrl(const std::string& uri) { tell(installed().openUrl, uri); }
std::string merchandiseAddress() { return ask(installed().merchandiseAddress, {}); }

std::string appVersion() { return ask(installed().appVersion, {}); }

bool isFullScreen() { return ask(installed().isFullScreen, false); }
void toggleFullScreen() { tell(installed().toggleFullScreen); }

void runOnUIThread(std::function<void()> fn) { tell(installed().runOnUIThread, std::move(fn)); }

void refreshLiveTile() { tell(installed().refreshLiveTile); }
