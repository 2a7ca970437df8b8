#pragma once
// The facade the game reaches through activation: call-order guards, the
// library-wide state, the remote settings, the managers and the events.
//
// One mutex guards the state, the remote settings, the priorities, the
// online flag, the time stamps and the statistics counts. Events are raised
// only after it is released, so a handler may call back in. The settings
// map is replaced whole, so a reader sees the old map or the new one.
#include <cstdint>
#include <map>
#include <memory>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "AdProviders.h"
#include "AdSdk.h"
#include "BannerManager.h"
#include "CrossPromotion/CrossPromotionManager.h"
#include "InterstitialManager.h"
#include "StartupResponse.h"
#include "VideoManager.h"
#include "platform/Event.h"
#include "platform/LocalSettings.h"

namespace korvane::adsdk {

class StatisticsRecorder;
class Logger;

// The facade's logger, shared by the files that implement it.
const Logger& adManagerLog();

class AdManager final : public IAdManagerClass, public LibrarySite {
 public:
  enum class State { NotInitialized = 0, NoAds = 1, ShowAds = 2, NetworkOffNoAds = 3, NetworkOffWithAds = 4, AdFree = 5 };

  // The single instance, made on first use; never destroyed.
  static AdManager& instance();

  EventToken add_InterstitialCancelled(InterstitialEventHandler handler) override;
  EventToken add_InterstitialLoadFailed(InterstitialEventHandler handler) override;
  EventToken add_InterstitialClosed(InterstitialEventHandler handler) override;
  EventToken add_InterstitialLoaded(InterstitialEventHandler handler) override;
  EventToken add_NewsAvailable(NewsAvailableHandler handler) override;
  EventToken add_SettingsReceived(SettingsReceivedHandler handler) override;
  EventToken add_VideoCancelled(VideoEventHandler handler) override;
  EventToken add_VideoCompleted(VideoEventHandler handler) override;
  EventToken add_VideoLoaded(VideoEventHandler handler) override;
  EventToken add_VideoLoadFailed(VideoEventHandler handler) override;
  EventToken add_VideoUnavailable(VideoEventHandler handler) override;
  void AddAdDealsInterstitialProvider(HostPanel* panel, platform::PlatformString appId,
                                      platform::PlatformString appKey) override;
  void AddAdDealsVideoProvider(HostPanel* panel, platform::PlatformString appId,
                               platform::PlatformString appKey) override;
  void AddAdDuplexBannerProvider(platform::PlatformString appKey, platform::PlatformString adUnitId,
                                 std::int32_t height) override;
  void AddAdDuplexInterstitialProvider(platform::PlatformString appKey, platform::PlatformString adUnitId) override;
  void AddMicrosoftBannerProvider(platform::PlatformString appId, platform::PlatformString adUnitId,
                                  MicrosoftBannerSize size) override;
  void AddMicrosoftInterstitialProvider(platform::PlatformString appId, platform::PlatformString adUnitId) override;
  void AddMicrosoftVideoProvider(platform::PlatformString appId, platform::PlatformString adUnitId) override;
  void AddSmaatoBannerProvider(std::int32_t publisherId, std::int32_t adSpaceId, SmaatoBannerSize size) override;
  void AddSmaatoInterstitialProvider(std::int32_t publisherId, std::int32_t adSpaceId) override;
  void AddVungleVideoProvider(platform::PlatformString appId) override;
  bool IsVideoAvailable() override;
  void ClearData() override;
  platform::PlatformString get_ServerUrl() override;
  platform::PlatformString get_ProcessorArchitecture() override;
  platform::PlatformString get_DeviceFamily() override;
  std::int32_t GetIntSetting(platform::PlatformString key, std::int32_t defaultValue) override;
  std::int32_t GetNewsLastRead() override;
  std::int32_t GetNewsLastShown() override;
  platform::PlatformString GetPackageName() override;
  platform::PlatformString GetStringSetting(platform::PlatformString key,
                                            platform::PlatformString defaultValue) override;
  bool HasInternetAccess() override;
  void HideBanners() override;
  void Initialize(std::int32_t version) override;
  bool IsCrossPromotionVisible() override;
  bool IsVideoShowing() override;
  void LoadAndPlayVideo() override;
  void LoadInterstitial() override;
  void LoadVideo() override;
  void MarkNewsDisplayed() override;
  void MarkNewsRead() override;
  void OverridePackageName(platform::PlatformString packageName) override;
  void remove_InterstitialCancelled(EventToken token) override;
  void remove_InterstitialLoadFailed(EventToken token) override;
  void remove_InterstitialClosed(EventToken token) override;
  void remove_InterstitialLoaded(EventToken token) override;
  void remove_NewsAvailable(EventToken token) override;
  void remove_SettingsReceived(EventToken token) override;
  void remove_VideoCancelled(EventToken token) override;
  void remove_VideoCompleted(EventToken token) override;
  void remove_VideoLoaded(EventToken token) override;
  void remove_VideoLoadFailed(EventToken token) override;
  void remove_VideoUnavailable(EventToken token) override;
  void SetAdFree() override;
  void SetBannerBlock(bool block) override;
  void SetProviderPriority(QZAdType type, std::vector<platform::PlatformString> keys) override;
  void SetLogLevel(LogLevel level) override;
  void ShowBanners() override;
  void ShowCrossPromotion(PromotionPlacement placement) override;
  void ShowInterstitial() override;
  void ShowVideo() override;
  void UpdateNetworkStatus(bool online) override;
  void UseNextProvider(QZAdType type) override;
  void UseStaging(bool staging) override;

  // For the statistics recorder: the lock it counts under, and the facts
  // its report carries (call these without holding the lock).
  std::mutex& stateMutex() { return mutex_; }

  // The managers' and providers' way in: the one lock, events after it.
  void underLock(const std::function<void()>& step) override;
  void queueEvent(AdEvent event) override { pending_.push_back(event); }
  StatisticsRecorder& statistics() override { return *statistics_; }
  std::string deviceFamily() const override { return deviceFamily_; }

  // Tests and the promotion dialog: the video rotation's showing state,
  // under the lock.
  bool videoShowingLocked() const { return videos_.isShowing(); }
  bool onlineLocked() const { return online_; }
  platform::SettingsContainer& containerLocked() { return container_; }
  bool stagingLocked() const { return useStaging_; }
  std::string packageNameText() const;
  std::string deviceFamilyText() const { return deviceFamily_; }
  std::string serverUrlText() const;
  // The same, for callers that hold the lock.
  std::string serverUrlLocked() const;
  std::string packageNameLocked() const;

 private:
  using SettingsMap = std::map<std::string, std::string>;

  AdManager();

  // Guards; the caller holds the lock.
  void requirePre(const char* method) const;
  void requirePost(const char* method) const;

  // The start-up exchange.
  void sendStartupRequest();
  std::string buildStartupRequest();  // needs the lock
  void applySettings(const StartupResponse& response);
  void applyProviderPriorities();  // needs the lock
  void updateStartCounters();      // needs the lock
  std::int32_t readIntSetting(const char* key, std::int32_t defaultValue) const;
  std::shared_ptr<const SettingsMap> settingsSnapshot();

  // Platform event handlers.
  void onNetworkStatusChanged();
  void onSuspending();
  void onResuming();
  void onWindowSizeChanged(double width, double height);
  void raise(const std::vector<AdEvent>& events);

  mutable std::mutex mutex_;
  std::string deviceFamily_ = "Windows.Unknown";
  std::string packageNameOverride_;
  State state_ = State::NotInitialized;
  platform::SettingsContainer container_;
  std::unique_ptr<StatisticsRecorder> statistics_;
  std::string bannerPriority_, interstitialPriority_, videoPriority_;
  std::shared_ptr<const SettingsMap> remoteSettings_ = std::make_shared<const SettingsMap>();
  std::vector<AdEvent> pending_;
  InterstitialManager interstitials_{*this};
  VideoManager videos_{*this};
  BannerManager banners_{*this};
  CrossPromotionManager crossPromotion_{*this};
  bool useStaging_ = false;
  bool online_ = false;
  std::int64_t lastStartupApplied_ = 0;  // ms since 1970; 0 until an answer was applied
  std::int64_t suspendedAt_ = 0;
  std::int32_t initializeVersion_ = 1;
  std::string architectureCache_;

  platform::Event<> interstitialCancelled_, interstitialLoadFailed_, interstitialClosed_, interstitialLoaded_;
  platform::Event<platform::PlatformString, std::int32_t> newsAvailable_;
  platform::Event<> settingsReceived_;
  platform::Event<> videoCancelled_, videoCompleted_, videoLoaded_, videoLoadFailed_, videoUnavailable_;
};

}  // namespace korvane::adsdk
