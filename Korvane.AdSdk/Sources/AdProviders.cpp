/*
 * Answers each request for an ad network's provider with an exception: the ten factories pass a
 * provider name and a kit name to one helper, which throws. No factory returns a pointer, null or
 * otherwise, so a caller has no result to test and must be ready to catch platform::PlatformError.
 */
#include "AdProviders.h"

#include <string>

#include "platform/Error.h"

namespace korvane::adsdk {
namespace {

// Must leave by throwing. The factories have a return type but no return statement, so coming back
// from here would run off their end, which is undefined behaviour; the attribute also tells the
// compiler that no return is needed.
[[noreturn]] void kitMissing(const char* provider, const char* kit) {
  // The first literal is wrapped in std::string because two C strings cannot be joined with +.
  throw platform::PlatformError(platform::ErrorCode::ClassNotRegistered,
                                std::string("cannot create ") + provider + ": the " + kit +
                                    " ad kit is not installed");
}

}  // namespace

// The parameters are unnamed because nothing reads them; a null panel or an empty identifier gives
// the same error, and no identifier reaches the message.
std::shared_ptr<InterstitialProvider> createAdDealsInterstitialProvider(HostPanel*, const platform::PlatformString&,
                                                                        const platform::PlatformString&) {
  kitMissing("AdDealsInterstitialProvider", "AdDeals");
}
std::shared_ptr<VideoProvider> createAdDealsVideoProvider(HostPanel*, const platform::PlatformString&,
                                                          const platform::PlatformString&) {
  kitMissing("AdDealsVideoProvider", "AdDeals");
}
// The height is not range-checked; zero or a negative value ends in the same exception.
std::shared_ptr<BannerProvider> createAdDuplexBannerProvider(const platform::PlatformString&,
                                                             const platform::PlatformString&, std::int32_t) {
  kitMissing("AdDuplexBannerProvider", "AdDuplex");
}
std::shared_ptr<InterstitialProvider> createAdDuplexInterstitialProvider(const platform::PlatformString&,
                                                                         const platform::PlatformString&) {
  kitMissing("AdDuplexInterstitialProvider", "AdDuplex");
}
std::shared_ptr<BannerProvider> createMicrosoftBannerProvider(const platform::PlatformString&,
                                                              const platform::PlatformString&, MicrosoftBannerSize) {
  kitMissing("MicrosoftBannerProvider", "Microsoft Advertising");
}
std::shared_ptr<InterstitialProvider> createMicrosoftInterstitialProvider(const platform::PlatformString&,
                                                                          const platform::PlatformString&) {
  kitMissing("MicrosoftInterstitialProvider", "Microsoft Advertising");
}
std::shared_ptr<VideoProvider> createMicrosoftVideoProvider(const platform::PlatformString&,
                                                            const platform::PlatformString&) {
  kitMissing("MicrosoftVideoProvider", "Microsoft Advertising");
}
std::shared_ptr<BannerProvider> createSmaatoBannerProvider(std::int32_t, std::int32_t, SmaatoBannerSize) {
  kitMissing("SmaatoBannerProvider", "Smaato");
}
std::shared_ptr<InterstitialProvider> createSmaatoInterstitialProvider(std::int32_t, std::int32_t) {
  kitMissing("SmaatoInterstitialProvider", "Smaato");
}
// The resulting text is "cannot create VungleVideoProvider: the Vungle ad kit is not installed".
std::shared_ptr<VideoProvider> createVungleVideoProvider(const platform::PlatformString&) {
  kitMissing("VungleVideoProvider", "Vungle");
}

}  // namespace korvane::adsdk
