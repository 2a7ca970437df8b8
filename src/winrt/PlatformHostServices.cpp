/*
 * Fills one HostServices value with the functions the game calls for ads, purchases, sharing,
 * links, window mode and the live tile. Free and static functions are assigned as they are, while
 * the others are wrapped in lambdas, because a member function needs an object to run on. The
 * lambdas capture nothing, so the returned value depends on no local of this function.
 */
#include "winrt/PlatformHostServices.h"

#include <utility>

#include "platform/HostConfig.h"
#include "winrt/AdBridge.h"
#include "winrt/LiveTileNotifier.h"
#include "winrt/WindowsTools.h"

namespace {

WindowsTools* platformTools() { return WindowsTools::getInstance(); }

}  // namespace

HostServices platformHostServices() {
  HostServices services;
  services.remoteSettingInt = adSettingInt;
  services.remoteSettingString = adSettingString;
  services.showBanners = showAdBanners;
  services.hideBanners = hideAdBanners;
  services.isRewardedVideoAvailable = [] { return platformTools()->isRewardedVideoAvailable(); };
  services.playRewardedVideo = [](int purpose, bool gems) { platformTools()->playRewardedVideo(purpose, gems); };
  services.purchaseFromStore = [](const std::string& productId) { platformTools()->purchase(productId); };
  services.requestStoreListing = [] { platformTools()->requestListing(); };
  services.shareText = [](bool showNow) { platformTools()->shareText(showNow); };
  services.askForReview = [] { platformTools()->askForReview(); };
  services.getStoreLink = WindowsTools::getStoreLink;
  services.openSocialPage = [] { platformTools()->openSocialPage(); };
  // The More screen's links and the promotion buttons.
  services.openUrl = [](const std::string& uri) { platformTools()->launchUri(uri); };
  // Read from the configuration on each call; an absent setting gives an empty string, so the
  // caller needs no optional.
  services.merchandiseAddress = [] { return platform::hostString("merchandise_url").value_or(""); };
  services.appVersion = [] { return platformTools()->appVersion(); };
  services.isFullScreen = [] { return platformTools()->isFullScreen(); };
  services.toggleFullScreen = [] { platformTools()->toggleFullScreen(); };
  // The task arrives by value and is moved on, which spares a second copy of whatever it captured.
  services.runOnUIThread = [](std::function<void()> fn) { platformTools()->runOnUIThread(std::move(fn)); };
  services.refreshLiveTile = [] { LiveTileNotifier::getInstance()->update(); };
  return services;
}
