// The library's activation entry: the factories of the two runtime classes.
#include <cstring>

#include "AdManager.h"
#include "AdSdk.h"
#include "platform/Activation.h"
#include "UpdateTileTask.h"

namespace korvane::adsdk {
namespace {

using platform::PlatformString;

class AdManagerFactory final : public platform::ActivationFactory, public IAdManagerStatic {
 public:
  IAdManagerClass* get_Instance() override { return &AdManager::instance(); }
  IAdManagerClass* Instance() override { return &AdManager::instance(); }
};

// The key each network's providers report for an ad type.
PlatformString keyFor(QZAdType type, const char* banner, const char* interstitial, const char* video) {
  switch (type) {
    case QZAdType::Interstitial: return PlatformString::fromUtf8(interstitial);
    case QZAdType::Video: return PlatformString::fromUtf8(video);
    default: return PlatformString::fromUtf8(banner);
  }
}

class ProvidersFactory final : public platform::ActivationFactory, public IProvidersStatic {
 public:
  PlatformString AdDeals(QZAdType type) override {
    // The network has no banners, so only its two real types have a key.
    if (type != QZAdType::Interstitial && type != QZAdType::Video) return PlatformString::fromUtf8("");
    return keyFor(type, "", "addealsInt", "addealsVid");
  }
  PlatformString AdDuplex(QZAdType type) override { return keyFor(type, "adduplex", "adduplexInt", "adduplexVid"); }
  PlatformString Microsoft(QZAdType type) override { return keyFor(type, "pubcenter", "pubcenterInt", "pubcenterVid"); }
  PlatformString Smaato(QZAdType type) override { return keyFor(type, "smaato", "smaatoInt", "smaatoVid"); }
  PlatformString Vungle(QZAdType type) override { return keyFor(type, "vungle", "vungleInt", "vungleVid"); }
};

}  // namespace
}  // namespace korvane::adsdk

extern "C" __attribute__((visibility("default"))) platform::ActivationFactory* platformGetActivationFactory(
    const char* runtimeClassName) {
  using namespace korvane::adsdk;
  if (!runtimeClassName) return nullptr;
  if (std::strcmp(runtimeClassName, kAdManagerClassName) == 0) return new AdManagerFactory();
  if (std::strcmp(runtimeClassName, kProvidersClassName) == 0) return new ProvidersFactory();
  // The module also carries the game's background tasks.
  return veltrax::backgroundtasks::backgroundTaskFactory(runtimeClassName);
}
