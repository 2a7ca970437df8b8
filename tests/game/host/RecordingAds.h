/*
 * Swaps the global hostAds() table for one whose functions write their name and chosen arguments
 * into calls, and puts the former table back on destruction. Except for providerKey, the functions
 * go through note(), which records first and then raises if the name is listed in failing. The
 * table's functions point back at this object, so it must outlive their use.
 */
#pragma once
// Stands in for the ad library in host tests: records each call by name
// and can make chosen calls fail.
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Error.h"
#include "winrt/HostAds.h"

namespace veltrax_test {

class RecordingAds {
 public:
  // mSaved is initialised before the body runs, so it holds the earlier table and not the
  // recorder's. Nested recorders must be destroyed in reverse order for the right table to return.
  RecordingAds() : mSaved(hostAds()) { hostAds() = make(); }
  ~RecordingAds() { hostAds() = mSaved; }
  // A copy would restore the table a second time, while the installed functions kept pointing at
  // the original.
  RecordingAds(const RecordingAds&) = delete;
  RecordingAds& operator=(const RecordingAds&) = delete;

  std::vector<std::string> calls;
  std::set<std::string> failing;  // call names that raise
  bool crossPromotionVisible = false;

 private:
  void note(const std::string& call) {
    calls.push_back(call);
    // failing is matched without arguments: "SetBannerBlock(true)" is looked up as
    // "SetBannerBlock". The call is already in the list when it raises, so refused calls can be
    // checked too.
    const std::string name = call.substr(0, call.find('('));
    if (failing.count(name)) throw platform::PlatformError(platform::ErrorCode::Fail, name + " refused");
  }

  HostAds make() {
    HostAds ads;
    ads.setLogLevel = [this](int level) { note("SetLogLevel(" + std::to_string(level) + ")"); };
    // The network value indexes names directly, so their order must follow the Network enum. Video
    // keys gain a suffix, as in "vungleVid"; the lookup itself is not recorded.
    ads.providerKey = [](HostAds::Network network, HostAds::AdType type) {
      static const char* names[] = {"addeals", "adduplex", "microsoft", "smaato", "vungle"};
      return std::string(names[network]) + (type == HostAds::Video ? "Vid" : "");
    };
    ads.setProviderPriority = [this](HostAds::AdType type, const std::vector<std::string>& keys) {
      // Keys are joined in the order given, so {"smaato", "adduplex"} is recorded as
      // "smaato,adduplex" after the numeric ad type.
      std::string joined;
      for (const auto& key : keys) joined += (joined.empty() ? "" : ",") + key;
      note("SetProviderPriority(" + std::to_string(type) + ":" + joined + ")");
    };
    ads.addMicrosoftBanner = [this](const std::string&, const std::string&, int size) {
      note("AddMicrosoftBannerProvider(" + std::to_string(size) + ")");
    };
    ads.addSmaatoBanner = [this](std::int32_t, std::int32_t, int size) {
      note("AddSmaatoBannerProvider(" + std::to_string(size) + ")");
    };
    ads.addAdDuplexBanner = [this](const std::string&, const std::string&, int height) {
      note("AddAdDuplexBannerProvider(" + std::to_string(height) + ")");
    };
    ads.addVungleVideo = [this](const std::string&) { note("AddVungleVideoProvider()"); };
    ads.addAdDealsVideo = [this](const std::string&, const std::string&) { note("AddAdDealsVideoProvider()"); };
    ads.addMicrosoftVideo = [this](const std::string&, const std::string&) { note("AddMicrosoftVideoProvider()"); };
    ads.initialize = [this](int version) { note("Initialize(" + std::to_string(version) + ")"); };
    ads.setBannerBlock = [this](bool block) { note(std::string("SetBannerBlock(") + (block ? "true" : "false") + ")"); };
    ads.isCrossPromotionVisible = [this] {
      note("IsCrossPromotionVisible()");
      return crossPromotionVisible;
    };
    // The callback is dropped, so this recorder does not report a finished video.
    ads.subscribeVideoFinished = [this](std::function<void()>) { note("SubscribeVideoFinished()"); };
    return ads;
  }

  HostAds mSaved;
};

}  // namespace veltrax_test
