#pragma once
// What the rotations need of a provider. The concrete providers wrap the
// ad networks' kits; creating one fails while its kit is not installed.
#include <memory>
#include <string>

#include "AdSdk.h"

namespace korvane::adsdk {

class AdProvider {
 public:
  virtual ~AdProvider() = default;
  // The provider key used by the priority lists and the statistics.
  virtual std::string key() const = 0;
  virtual void setLogLevel(LogLevel) {}
};

class BannerProvider : public AdProvider {
 public:
  virtual void load() = 0;
  virtual void stop() = 0;
};

class InterstitialProvider : public AdProvider {
 public:
  virtual void load() = 0;
  virtual void show() = 0;
  virtual void discard() = 0;
};

class VideoProvider : public AdProvider {
 public:
  virtual bool isReady() const = 0;
  virtual bool isShowing() const = 0;
  virtual void load() = 0;
  virtual void show() = 0;
  virtual void discard() = 0;
};

// Each throws PlatformError(ClassNotRegistered) naming the missing kit. The
// identifiers are taken but never echoed: they are account secrets.
std::shared_ptr<InterstitialProvider> createAdDealsInterstitialProvider(HostPanel* panel,
                                                                        const platform::PlatformString& appId,
                                                                        const platform::PlatformString& appKey);
std::shared_ptr<VideoProvider> createAdDealsVideoProvider(HostPanel* panel, const platform::PlatformString& appId,
                                                          const platform::PlatformString& appKey);
std::shared_ptr<BannerProvider> createAdDuplexBannerProvider(const platform::PlatformString& appKey,
                                                             const platform::PlatformString& adUnitId,
                                                             std::int32_t height);
std::shared_ptr<InterstitialProvider> createAdDuplexInterstitialProvider(const platform::PlatformString& appKey,
                                                                         const platform::PlatformString& adUnitId);
std::shared_ptr<BannerProvider> createMicrosoftBannerProvider(const platform::PlatformString& appId,
                                                              const platform::PlatformString& adUnitId,
                                                              MicrosoftBannerSize size);
std::shared_ptr<InterstitialProvider> createMicrosoftInterstitialProvider(const platform::PlatformString& appId,
                                                                          const platform::PlatformString& adUnitId);
std::shared_ptr<VideoProvider> createMicrosoftVideoProvider(const platform::PlatformString& appId,
                                                            const platform::PlatformString& adUnitId);
std::shared_ptr<BannerProvider> createSmaatoBannerProvider(std::int32_t publisherId, std::int32_t adSpaceId,
                                                           SmaatoBannerSize size);
std::shared_ptr<InterstitialProvider> createSmaatoInterstitialProvider(std::int32_t publisherId,
                                                                       std::int32_t adSpaceId);
std::shared_ptr<VideoProvider> createVungleVideoProvider(const platform::PlatformString& appId);

}  // namespace korvane::adsdk
