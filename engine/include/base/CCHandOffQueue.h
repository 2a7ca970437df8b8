#pragma once
// Items any thread hands to the game thread, which takes them all at once,
// once a frame. Whether any wait is read without the lock: most frames find
// none and take no lock.
#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace cocos2d {

template <typename T>
class CCHandOffQueue {
 public:
  void push(T item) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_items.push_back(std::move(item));
    m_waiting.store(true);
  }

  // Everything pushed so far. An item pushed after the first look is taken
  // by the next call, as it would have been had this waited for the lock.
  std::vector<T> takeAll() {
    std::vector<T> taken;
    if (!m_waiting.load()) return taken;
    std::lock_guard<std::mutex> lock(m_mutex);
    taken.swap(m_items);
    m_waiting.store(false);
    return taken;
  }

 private:
  std::mutex m_mutex;
  std::vector<T> m_items;
  std::atomic<bool> m_waiting{false};  // written under the mutex
};

}  // namespace cocos2d
