#pragma once
// The providers registered for one ad type and the rotation list built from
// the priority keys: the list holds, in priority order, every registered
// provider whose key is named. A provider with no named key is not rotated.
#include <algorithm>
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
        if (provider->key() == key && std::find(list_.begin(), list_.end(), provider) == list_.end())
          list_.push_back(provider);
      }
    }
    index_ = 0;
  }

  bool empty() const { return list_.empty(); }
  const std::vector<std::shared_ptr<Provider>>& list() const { return list_; }
  const std::vector<std::shared_ptr<Provider>>& registered() const { return registered_; }

  std::shared_ptr<Provider> atIndex() const { return list_.empty() ? nullptr : list_[index_ % list_.size()]; }
  std::size_t index() const { return index_; }
  void advance() { ++index_; }
  void resetIndex() { index_ = 0; }

 private:
  std::vector<std::shared_ptr<Provider>> registered_;
  std::vector<std::shared_ptr<Provider>> list_;
  std::size_t index_ = 0;
};

// Provider calls run on the UI thread at idle priority, never awaited.
inline void postToProvider(std::function<void()> call) {
  platform::uiDispatcher().runAsync(platform::DispatcherPriority::Idle, std::move(call));
}

}  // namespace korvane::adsdk
