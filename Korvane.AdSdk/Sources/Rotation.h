#pragma once
// The providers registered for one ad type and the rotation list built from
// the priority keys: for each key in order, the first registered provider
// with that key (a key given twice takes its provider twice; a key naming no
// provider adds nothing). Providers whose key is not named are not rotated.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Dispatcher.h"

namespace korvane::adsdk {

template <class Provider>
class Rotation {
 public:
  void add(std::shared_ptr<Provider> provider) { registered_.push_back(std::move(provider)); }

  void applyPriority(const std::vector<std::string>& keys) {
    list_.clear();
    for (const auto& key : keys) {
      for (const auto& provider : registered_) {
        if (provider->key() == key) {
          list_.push_back(provider);
          break;
        }
      }
    }
  }

  bool empty() const { return list_.empty(); }
  std::size_t size() const { return list_.size(); }
  const std::vector<std::shared_ptr<Provider>>& list() const { return list_; }
  const std::vector<std::shared_ptr<Provider>>& registered() const { return registered_; }
  bool hasKey(const std::string& key) const {
    for (const auto& provider : registered_)
      if (provider->key() == key) return true;
    return false;
  }

 private:
  std::vector<std::shared_ptr<Provider>> registered_;
  std::vector<std::shared_ptr<Provider>> list_;
};

// Provider calls run on the UI thread at idle priority, never awaited. A
// failure to post is dropped.
inline void postToProvider(std::function<void()> call) {
  try {
    platform::uiDispatcher().runAsync(platform::DispatcherPriority::Idle, std::move(call));
  } catch (...) {
  }
}

}  // namespace korvane::adsdk
