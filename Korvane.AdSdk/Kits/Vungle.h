#pragma once
// Stand-in for the Vungle kit: one ad instance per application, which
// caches by itself and reports when an ad becomes playable.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "KitRuntime.h"

namespace korvane::kits::vungle {

class VungleAd : public std::enable_shared_from_this<VungleAd> {
 public:
  // The instance for the application, made on first use.
  static std::shared_ptr<VungleAd> GetInstance(const std::string& appId);

  bool IsAdPlayable() const { return playable_.load(); }
  void PlayAdAsync();

  platform::Event<std::int32_t, std::string> Diagnostic;  // (level, message)
  platform::Event<bool> PlayableChanged;
  platform::Event<> AdStart;
  platform::Event<> AdEnd;
  platform::Event<bool> VideoView;  // completed view

 private:
  VungleAd() = default;
  void schedulePlayable();
  void setPlayable(bool playable);
  void finish(bool completed);

  std::atomic<bool> playable_{false};
  std::shared_ptr<FullScreenHouseAd> shown_;
};

}  // namespace korvane::kits::vungle
