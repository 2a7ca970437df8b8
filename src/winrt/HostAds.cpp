/*
 * Fills a table of ad-library calls with lambdas that turn the host's strings and integers into
 * the library's types and pass them on. The lambdas capture nothing: at the moment of each call
 * they ask getAdManager() for the manager, or the activation factory for the provider keys.
 * hostAds() hands out one such table by reference, so an entry replaced there is what later
 * callers get.
 */
#include "winrt/HostAds.h"

#include "platform/Activation.h"
#include "platform/String.h"
#include "winrt/AdBridge.h"

namespace {

using korvane::adsdk::QZAdType;
using platform::PlatformString;

// A plain cast, with no lookup between the two: the numbers in HostAds::AdType have to stay equal
// to the library's own.
QZAdType toLibrary(HostAds::AdType type) { return static_cast<QZAdType>(type); }

PlatformString text(const std::string& utf8) { return PlatformString::fromUtf8(utf8); }

}  // namespace

HostAds HostAds::library() {
  HostAds ads;
  ads.setLogLevel = [](int level) {
    getAdManager()->SetLogLevel(static_cast<korvane::adsdk::LogLevel>(level));
  };
  ads.providerKey = [](Network network, AdType type) {
    auto providers = platform::activationFactory<korvane::adsdk::IProvidersStatic>(
        korvane::adsdk::kProvidersClassName);
    switch (network) {
      case AdDeals: return providers->AdDeals(toLibrary(type)).toUtf8();
      case AdDuplex: return providers->AdDuplex(toLibrary(type)).toUtf8();
      case Microsoft: return providers->Microsoft(toLibrary(type)).toUtf8();
      case Smaato: return providers->Smaato(toLibrary(type)).toUtf8();
      // Vungle is answered by the return after the switch, which also gives the lambda a result
      // for a value outside the enumerators.
      case Vungle: break;
    }
    return providers->Vungle(toLibrary(type)).toUtf8();
  };
  ads.setProviderPriority = [](AdType type, const std::vector<std::string>& keys) {
    std::vector<PlatformString> converted;
    // Keeps the order of the keys, since their order is the priority being set.
    for (const std::string& key : keys) converted.push_back(text(key));
    getAdManager()->SetProviderPriority(toLibrary(type), std::move(converted));
  };
  ads.addMicrosoftBanner = [](const std::string& appId, const std::string& adUnitId, int size) {
    getAdManager()->AddMicrosoftBannerProvider(text(appId), text(adUnitId),
                                               static_cast<korvane::adsdk::MicrosoftBannerSize>(size));
  };
  ads.addSmaatoBanner = [](std::int32_t publisherId, std::int32_t adSpaceId, int size) {
    getAdManager()->AddSmaatoBannerProvider(publisherId, adSpaceId,
                                            static_cast<korvane::adsdk::SmaatoBannerSize>(size));
  };
  ads.addAdDuplexBanner = [](const std::string& appKey, const std::string& adUnitId, int height) {
    getAdManager()->AddAdDuplexBannerProvider(text(appKey), text(adUnitId), height);
  };
  ads.addVungleVideo = [](const std::string& appId) { getAdManager()->AddVungleVideoProvider(text(appId)); };
  ads.addAdDealsVideo = [](const std::string& appId, const std::string& appKey) {
    // No video kit draws into our window on Linux: no host panel.
    getAdManager()->AddAdDealsVideoProvider(nullptr, text(appId), text(appKey));
  };
  ads.addMicrosoftVideo = [](const std::string& appId, const std::string& adUnitId) {
    getAdManager()->AddMicrosoftVideoProvider(text(appId), text(adUnitId));
  };
  ads.initialize = [](int version) { getAdManager()->Initialize(version); };
  ads.setBannerBlock = [](bool block) { getAdManager()->SetBannerBlock(block); };
  ads.isCrossPromotionVisible = [] { return getAdManager()->IsCrossPromotionVisible(); };
  ads.subscribeVideoFinished = [](std::function<void()> handler) {
    // The handler is named three times and so must not be moved into the first call. It takes no
    // argument, so it cannot tell which event ended the video.
    getAdManager()->add_VideoCompleted(handler);
    getAdManager()->add_VideoCancelled(handler);
    getAdManager()->add_VideoUnavailable(handler);
  };
  return ads;
}

HostAds& hostAds() {
  // Built on the first call, once even when threads race to it. The entries themselves have no
  // lock, so replace them before other threads use the table.
  static HostAds ads = HostAds::library();
  return ads;
}
