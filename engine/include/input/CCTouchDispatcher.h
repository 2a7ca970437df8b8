#pragma once
// Routes touches to delegates.
//
// Targeted delegates go first, by ascending priority (ties in registration
// order). One that returns true from ccTouchBegan gets that touch's moves,
// end and cancel; if it swallows, the touch reaches no later delegate.
// Standard delegates then get the remaining touches as sets, by priority.
// Delegates added, removed or re-prioritised during a dispatch take part as
// changed from the next event; a destroyed delegate is never called again.
// A delegate that is a CCObject is retained for the length of each call, so
// a handler that lets go of its own delegate does not pull it away mid-call.
#include <cstdint>
#include <thread>
#include <memory>
#include <vector>

#include "base/CCObject.h"

namespace cocos2d {

class CCTouch;
class CCEvent;
class CCSet;
class CCTouchDelegate;

enum ccTouchType {
  CCTOUCHBEGAN = 0,
  CCTOUCHMOVED = 1,
  CCTOUCHENDED = 2,
  CCTOUCHCANCELLED = 3,
  ccTouchMax = 4,
};

class CCTouchDispatcher : public CCObject {
 public:
  CCTouchDispatcher();
  ~CCTouchDispatcher() override;
  bool init() { return true; }

  void addStandardDelegate(CCTouchDelegate* delegate, int priority);
  void addTargetedDelegate(CCTouchDelegate* delegate, int priority, bool swallowsTouches);
  void removeDelegate(CCTouchDelegate* delegate);
  void removeAllDelegates();
  void setPriority(int priority, CCTouchDelegate* delegate);

  bool isDispatchEvents() const { return m_dispatchEvents; }
  void setDispatchEvents(bool dispatch) { m_dispatchEvents = dispatch; }

  void touches(CCSet* touches, CCEvent* event, unsigned int type);
  void touchesBegan(CCSet* touches, CCEvent* event);
  void touchesMoved(CCSet* touches, CCEvent* event);
  void touchesEnded(CCSet* touches, CCEvent* event);
  void touchesCancelled(CCSet* touches, CCEvent* event);

  // Registration queries (as they stand, pending changes excluded).
  bool isRegistered(const CCTouchDelegate* delegate) const;
  bool isTargeted(const CCTouchDelegate* delegate) const;
  int priorityOf(const CCTouchDelegate* delegate) const;

  // Called by ~CCTouchDelegate: forget the delegate in every dispatcher.
  static void delegateDestroyed(CCTouchDelegate* delegate);

  struct Handler;

 private:
  struct PendingChange;

  void applyAdd(const std::shared_ptr<Handler>& handler);
  void applyRemove(CCTouchDelegate* delegate);
  void applyPriority(CCTouchDelegate* delegate, int priority);
  void applyPending();
  void sortHandlers();
  void forget(CCTouchDelegate* delegate);

  std::vector<std::shared_ptr<Handler>> m_targeted;
  std::vector<std::shared_ptr<Handler>> m_standard;
  std::vector<PendingChange> m_pending;
  std::uint64_t m_nextSequence = 0;
  int m_dispatchDepth = 0;
  bool m_dispatchEvents = true;

  // Dispatchers belong to the game thread (checked in debug builds).
  void assertGameThread() const;
  std::thread::id m_gameThread = std::this_thread::get_id();
};

}  // namespace cocos2d
