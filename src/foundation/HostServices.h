#pragma once
// The host's services that game code calls: remote settings, ad banners and
// rewarded videos, the store, sharing and reviews, links, the window's
// full-screen state, the UI thread and the live tile. The host installs
// them at start-up (the application does, with the platform's); before that
// every call does nothing and every query answers its default, as in tests
// and tools without a host.
#include <functional>
#include <string>

struct HostServices {
  std::function<int(const std::string& key, int defaultValue)> remoteSettingInt;
  std::function<std::string(const std::string& key, const std::string& defaultValue)> remoteSettingString;
  std::function<void()> showBanners;
  std::function<void()> hideBanners;
  std::function<bool()> isRewardedVideoAvailable;
  std::function<void(int purpose, bool gems)> playRewardedVideo;
  std::function<void(const std::string& productId)> purchaseFromStore;
  std::function<void()> requestStoreListing;
  std::function<void(bool showNow)> shareText;
  std::function<void()> askForReview;
  std::function<std::string()> getStoreLink;
  std::function<void()> openSocialPage;
  std::function<void(const std::string& uri)> openUrl;
  std::function<std::string()> merchandiseAddress;
  std::function<std::string()> appVersion;
  std::function<bool()> isFullScreen;
  std::function<void()> toggleFullScreen;
  std::function<void(std::function<void()> fn)> runOnUIThread;
  std::function<void()> refreshLiveTile;
};

// Replaces every service; an empty member does nothing (or answers the
// default). Before other threads use the services.
void installHostServices(HostServices services);

// A remote setting by key; the caller's default when the key is missing.
int remoteSettingInt(const std::string& key, int defaultValue);
std::string remoteSettingString(const std::string& key, const std::string& defaultValue);

// Banners, unless the game is ad-free.
void showBanners();
void hideBanners();

// Rewarded videos. Purposes: 0 the menus' video button (pays coins or gems),
// 1 the run's and the STAGE tab's offers and 3 the free upgrade (these set
// videoRewardReady), 2 nothing.
bool isRewardedVideoAvailable();
void playRewardedVideo(int purpose, bool gems);

// The store: buys one product (its reward arrives with the purchases that
// showPurchaseRewardMessage collects) and asks for the prices to show.
void purchaseFromStore(const std::string& productId);
void requestStoreListing();

// The game's own share ("Check out Veltrax!" and the store link); with
// showNow it is handed over at once.
void shareText(bool showNow);
// Counts down to asking for a review (the UPGRADE tab, each time it opens).
void askForReview();
// The store page's address.
std::string getStoreLink();

// UI thread: the maker's social page; a launch that succeeds earns the like
// reward. Its address is the host configuration's value of this key.
inline constexpr const char* kSocialPageHostKey = "social_page_url";
void openSocialPage();
// Opens a web address (anything else is refused).
void openUrl(const std::string& uri);
// The merchandise shop's address, "" when there is none (the button hides).
std::string merchandiseAddress();

// The package version as "major.minor.build".
std::string appVersion();

// The window's full-screen state; toggle on the UI thread.
bool isFullScreen();
void toggleFullScreen();

// Runs fn on the UI thread, later, in posting order.
void runOnUIThread(std::function<void()> fn);

// Recomposes the live tile's texts (after a save that asks for it).
void refreshLiveTile();
