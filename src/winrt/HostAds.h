#pragma once
// The few ad-library calls the host makes itself (launch configuration,
// banner block, the cross-promotion query, video events). The real calls go
// through the ad bridge; tests put in a recorder.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct HostAds {
  enum AdType : std::int32_t { Banner = 0, Interstitial = 1, Video = 2 };
  enum Network { AdDeals, AdDuplex, Microsoft, Smaato, Vungle };

  std::function<void(int level)> setLogLevel;
  // Keys by network; a list of one empty key stands for "leave the defaults".
  std::function<std::string(Network network, AdType type)> providerKey;
  std::function<void(AdType type, const std::vector<std::string>& keys)> setProviderPriority;
  std::function<void(const std::string& appId, const std::string& adUnitId, int size)> addMicrosoftBanner;
  std::function<void(std::int32_t publisherId, std::int32_t adSpaceId, int size)> addSmaatoBanner;
  std::function<void(const std::string& appKey, const std::string& adUnitId, int height)> addAdDuplexBanner;
  std::function<void(const std::string& appId)> addVungleVideo;
  std::function<void(const std::string& appId, const std::string& appKey)> addAdDealsVideo;
  std::function<void(const std::string& appId, const std::string& adUnitId)> addMicrosoftVideo;
  std::function<void(int version)> initialize;
  std::function<void(bool block)> setBannerBlock;
  std::function<bool()> isCrossPromotionVisible;
  // Subscribes a handler to the video completed, cancelled and unavailable events.
  std::function<void(std::function<void()> handler)> subscribeVideoFinished;

  // Through the ad bridge: each call activates the library anew.
  static HostAds library();
};

// The process's choice (the library unless a test replaced it).
HostAds& hostAds();
