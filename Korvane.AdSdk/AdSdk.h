#pragma once
// The boundary between the game and the ad library (libadwick.so). Both
// sides include this header; nothing else crosses. The game activates
// "Korvane.AdSdk.AdManager" and "Korvane.AdSdk.Providers" by name through
// the platform's component activation and talks to them through these
// abstract classes only.
//
// Texts cross as PlatformString (null and empty differ), failures as
// PlatformError thrown across the boundary, delegates as the platform's
// events with registration tokens (safe to add and remove from any thread).
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Event.h"
#include "platform/String.h"

namespace korvane::adsdk {

inline constexpr const char* kAdManagerClassName = "Korvane.AdSdk.AdManager";
inline constexpr const char* kProvidersClassName = "Korvane.AdSdk.Providers";

// Every enumeration crosses as a 32-bit integer; values outside the named
// ones may arrive and are handled by each method.
enum class QZAdType : std::int32_t { Banner = 0, Interstitial = 1, Video = 2 };
enum class LogLevel : std::int32_t { Disabled = 0, Error = 1, Info = 2, Debug = 3 };
enum class PromotionPlacement : std::int32_t {
  ON_STARTUP = 1,
  AFTER_FIRST_GAME = 2,
  AFTER_RECORD = 3,
  CUSTOM_EVENT1 = 4,
  CUSTOM_EVENT2 = 5,
  CUSTOM_EVENT3 = 6,
  CUSTOM_EVENT4 = 7,
  CUSTOM_EVENT5 = 8,
};
enum class MicrosoftBannerSize : std::int32_t {
  _250_250 = 0, _300_250 = 1, _728_90 = 2, _160_600 = 3, _300_600 = 4,
  _300_50 = 5, _320_50 = 6, _480_80 = 7, _640_100 = 8,
};
enum class SmaatoBannerSize : std::int32_t { _120_600 = 0, _300_250 = 1, _728_90 = 2 };

using VideoEventHandler = std::function<void()>;
using InterstitialEventHandler = std::function<void()>;
using NewsAvailableHandler = std::function<void(platform::PlatformString news, std::int32_t value)>;
using SettingsReceivedHandler = std::function<void()>;

using EventToken = platform::EventToken;

// The host's panel that a video kit draws into; opaque to the library.
struct HostPanel;

// The instance interface, in its fixed method order: callers rely on the
// order, so never insert or reorder. Methods named "pre" in their comment
// only work before Initialize, "post" only after it; both throw PlatformError
// with the exact message otherwise.
class IAdManagerClass {
 public:
  virtual EventToken add_InterstitialCancelled(InterstitialEventHandler handler) = 0;  // 0
  virtual EventToken add_InterstitialLoadFailed(InterstitialEventHandler handler) = 0;  // 1
  virtual EventToken add_InterstitialClosed(InterstitialEventHandler handler) = 0;      // 2
  virtual EventToken add_InterstitialLoaded(InterstitialEventHandler handler) = 0;      // 3
  virtual EventToken add_NewsAvailable(NewsAvailableHandler handler) = 0;               // 4
  virtual EventToken add_SettingsReceived(SettingsReceivedHandler handler) = 0;         // 5
  virtual EventToken add_VideoCancelled(VideoEventHandler handler) = 0;                 // 6
  virtual EventToken add_VideoCompleted(VideoEventHandler handler) = 0;                 // 7
  virtual EventToken add_VideoLoaded(VideoEventHandler handler) = 0;                    // 8
  virtual EventToken add_VideoLoadFailed(VideoEventHandler handler) = 0;                // 9
  virtual EventToken add_VideoUnavailable(VideoEventHandler handler) = 0;               // 10
  virtual void AddAdDealsInterstitialProvider(HostPanel* panel, platform::PlatformString appId,
                                              platform::PlatformString appKey) = 0;  // 11
  virtual void AddAdDealsVideoProvider(HostPanel* panel, platform::PlatformString appId,
                                       platform::PlatformString appKey) = 0;  // 12
  virtual void AddAdDuplexBannerProvider(platform::PlatformString appKey, platform::PlatformString adUnitId,
                                         std::int32_t height) = 0;  // 13 pre
  virtual void AddAdDuplexInterstitialProvider(platform::PlatformString appKey,
                                               platform::PlatformString adUnitId) = 0;  // 14 pre
  virtual void AddMicrosoftBannerProvider(platform::PlatformString appId, platform::PlatformString adUnitId,
                                          MicrosoftBannerSize size) = 0;  // 15 pre
  virtual void AddMicrosoftInterstitialProvider(platform::PlatformString appId,
                                                platform::PlatformString adUnitId) = 0;  // 16 pre
  virtual void AddMicrosoftVideoProvider(platform::PlatformString appId,
                                         platform::PlatformString adUnitId) = 0;  // 17 pre
  virtual void AddSmaatoBannerProvider(std::int32_t publisherId, std::int32_t adSpaceId,
                                       SmaatoBannerSize size) = 0;  // 18 pre
  virtual void AddSmaatoInterstitialProvider(std::int32_t publisherId, std::int32_t adSpaceId) = 0;  // 19 pre
  virtual void AddVungleVideoProvider(platform::PlatformString appId) = 0;                            // 20 pre
  virtual bool IsVideoAvailable() = 0;                                                                // 21
  virtual void ClearData() = 0;                                                                       // 22 pre
  virtual platform::PlatformString get_ServerUrl() = 0;                                               // 23
  virtual platform::PlatformString get_ProcessorArchitecture() = 0;                                   // 24
  virtual platform::PlatformString get_DeviceFamily() = 0;                                            // 25
  virtual std::int32_t GetIntSetting(platform::PlatformString key, std::int32_t defaultValue) = 0;    // 26 post
  virtual std::int32_t GetNewsLastRead() = 0;                                                         // 27
  virtual std::int32_t GetNewsLastShown() = 0;                                                        // 28
  virtual platform::PlatformString GetPackageName() = 0;                                              // 29
  virtual platform::PlatformString GetStringSetting(platform::PlatformString key,
                                                    platform::PlatformString defaultValue) = 0;  // 30 post
  virtual bool HasInternetAccess() = 0;                                                          // 31
  virtual void HideBanners() = 0;                                                                // 32 post
  virtual void Initialize(std::int32_t version) = 0;                                             // 33
  virtual bool IsCrossPromotionVisible() = 0;                                                    // 34
  virtual bool IsVideoShowing() = 0;                                                             // 35
  virtual void LoadAndPlayVideo() = 0;                                                           // 36 post
  virtual void LoadInterstitial() = 0;                                                           // 37 post
  virtual void LoadVideo() = 0;                                                                  // 38 post
  virtual void MarkNewsDisplayed() = 0;                                                          // 39
  virtual void MarkNewsRead() = 0;                                                               // 40
  virtual void OverridePackageName(platform::PlatformString packageName) = 0;                    // 41
  virtual void remove_InterstitialCancelled(EventToken token) = 0;                               // 42
  virtual void remove_InterstitialLoadFailed(EventToken token) = 0;                              // 43
  virtual void remove_InterstitialClosed(EventToken token) = 0;                                  // 44
  virtual void remove_InterstitialLoaded(EventToken token) = 0;                                  // 45
  virtual void remove_NewsAvailable(EventToken token) = 0;                                       // 46
  virtual void remove_SettingsReceived(EventToken token) = 0;                                    // 47
  virtual void remove_VideoCancelled(EventToken token) = 0;                                      // 48
  virtual void remove_VideoCompleted(EventToken token) = 0;                                      // 49
  virtual void remove_VideoLoaded(EventToken token) = 0;                                         // 50
  virtual void remove_VideoLoadFailed(EventToken token) = 0;                                     // 51
  virtual void remove_VideoUnavailable(EventToken token) = 0;                                    // 52
  virtual void SetAdFree() = 0;                                                                  // 53
  virtual void SetBannerBlock(bool block) = 0;                                                   // 54 post
  virtual void SetProviderPriority(QZAdType type, std::vector<platform::PlatformString> keys) = 0;  // 55
  virtual void SetLogLevel(LogLevel level) = 0;                                                     // 56
  virtual void ShowBanners() = 0;                                                 // 57 post, after the ad-free test
  virtual void ShowCrossPromotion(PromotionPlacement placement) = 0;              // 58
  virtual void ShowInterstitial() = 0;                                            // 59 post
  virtual void ShowVideo() = 0;                                                   // 60 post
  virtual void UpdateNetworkStatus(bool online) = 0;                              // 61
  virtual void UseNextProvider(QZAdType type) = 0;                                // 62
  virtual void UseStaging(bool staging) = 0;                                      // 63 pre

 protected:
  ~IAdManagerClass() = default;  // the instance lives as long as the process
};

// Static interface of "Korvane.AdSdk.AdManager": both methods hand out the
// single instance, which lives as long as the process (the library is never
// unloaded), so the caller owns nothing to release.
class IAdManagerStatic {
 public:
  virtual IAdManagerClass* get_Instance() = 0;
  virtual IAdManagerClass* Instance() = 0;

 protected:
  ~IAdManagerStatic() = default;
};

// Static interface of "Korvane.AdSdk.Providers": the provider key of each
// ad network for an ad type.
class IProvidersStatic {
 public:
  virtual platform::PlatformString AdDeals(QZAdType type) = 0;
  virtual platform::PlatformString AdDuplex(QZAdType type) = 0;
  virtual platform::PlatformString Microsoft(QZAdType type) = 0;
  virtual platform::PlatformString Smaato(QZAdType type) = 0;
  virtual platform::PlatformString Vungle(QZAdType type) = 0;

 protected:
  ~IProvidersStatic() = default;
};

}  // namespace korvane::adsdk
