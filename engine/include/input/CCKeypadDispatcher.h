#pragma once
// Delivers the back key to every registered delegate, in registration order,
// over a snapshot taken when the key is dispatched. A delegate removed (or
// removed and registered again) before its turn is skipped.
#include <cstdint>
#include <thread>
#include <vector>

#include "base/CCObject.h"

namespace cocos2d {

class CCKeypadDelegate;

enum ccKeypadMSGType {
  kTypeBackClicked = 1,
};

class CCKeypadDispatcher : public CCObject {
 public:
  CCKeypadDispatcher();
  ~CCKeypadDispatcher() override;

  void addDelegate(CCKeypadDelegate* delegate);
  void removeDelegate(CCKeypadDelegate* delegate);
  bool isRegistered(const CCKeypadDelegate* delegate) const;
  int delegateCount() const { return static_cast<int>(m_entries.size()); }

  // Returns true when a delegate received the key.
  bool dispatchKeypadMSG(ccKeypadMSGType type);

  // Called by ~CCKeypadDelegate.
  static void delegateDestroyed(CCKeypadDelegate* delegate);

 private:
  struct Entry {
    CCKeypadDelegate* delegate;
    std::uint64_t token;
  };
  bool holds(const Entry& entry) const;

  std::vector<Entry> m_entries;
  std::uint64_t m_nextToken = 0;

  // Dispatchers belong to the game thread (checked in debug builds).
  void assertGameThread() const;
  std::thread::id m_gameThread = std::this_thread::get_id();
};

}  // namespace cocos2d
