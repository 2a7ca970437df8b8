#pragma once
// What the rotations need of a provider, and what a provider reaches of the
// library. The concrete providers wrap the ad networks' kits (Kits/).
//
// Threads: provider operations run on the UI thread. Kit notifications come
// back on the UI thread and enter the library only through
// LibrarySite::underLock, the facade's one lock.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "AdSdk.h"

namespace korvane::adsdk {

class StatisticsRecorder;
class VideoManager;
class InterstitialManager;
class BannerManager;

// The outcomes managers report; the facade raises them after its lock.
enum class AdEvent {
  VideoLoaded, VideoLoadFailed, VideoCompleted, VideoCancelled, VideoUnavailable,
  InterstitialLoaded, InterstitialLoadFailed, InterstitialClosed, InterstitialCancelled,
};

class LibrarySite {
 public:
  virtual ~LibrarySite() = default;
  // Runs `step` under the facade's lock; the events it queued are raised
  // after the lock is released, on this thread.
  virtual void underLock(const std::function<void()>& step) = 0;
  // Only under the lock.
  virtual void queueEvent(AdEvent event) = 0;
  virtual StatisticsRecorder& statistics() = 0;
  virtual std::string deviceFamily() const = 0;
};

class AdProvider {
 public:
  virtual ~AdProvider() = default;
  // The provider key used by the priority lists and the statistics.
  virtual std::string key() const = 0;
  virtual void setLogLevel(LogLevel) {}
};

class VideoProvider : public AdProvider {
 public:
  virtual bool isReady() const = 0;
  virtual bool isShowing() const = 0;
  virtual void load() = 0;
  virtual void show() = 0;
  virtual void discard() = 0;

  void attach(VideoManager* manager) { manager_ = manager; }

 protected:
  // Kit notifications, each taken under the facade's lock.
  void reportReady();
  void reportLoadFailed();
  void playbackFinished(bool cancelled);
  // A show found nothing to play: the viewer is not left waiting.
  void reportUnavailable();

 private:
  VideoManager* manager_ = nullptr;
};

class InterstitialProvider : public AdProvider {
 public:
  virtual void load() = 0;
  virtual void show() = 0;
  virtual void discard() = 0;

  void attach(InterstitialManager* manager) { manager_ = manager; }

 protected:
  void reportReady();
  void reportLoadFailed();
  void reportClosed(bool cancelled);

 private:
  InterstitialManager* manager_ = nullptr;
};

class BannerProvider : public AdProvider {
 public:
  // All of these run under the facade's lock, on the UI thread.
  virtual void start() = 0;
  virtual void refresh() = 0;
  virtual void onDisplayed() = 0;
  virtual void onPaused() = 0;
  virtual void onResumed() = 0;
  virtual void stop() = 0;

  void attach(BannerManager* manager);
  void adShown();
  void pause();

  std::int32_t shownCount = 0;
  std::int64_t shownAtMs = 0;      // platform clock
  std::int32_t displayTimeMs = 0;  // in this turn, before the last pause

 protected:
  void reportLoaded();
  void reportFailed();
  void reportClick();
  BannerManager* manager() const { return manager_; }

 private:
  BannerManager* manager_ = nullptr;
};

// Each makes its network's provider over the kit stand-in. Identifiers are
// handed to the kit and never logged or echoed.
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

// Width and height of a banner size (the tables of the two networks).
struct BannerSize {
  double width = 0, height = 0;
};
BannerSize microsoftBannerSize(MicrosoftBannerSize size);
BannerSize smaatoBannerSize(SmaatoBannerSize size);

}  // namespace korvane::adsdk
