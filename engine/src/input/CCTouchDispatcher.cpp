/*
 * Hands touches to two groups of delegates. Targeted ones see touches one at a time and must claim
 * a touch at its start to hear more of it; standard ones then get what was not swallowed, as a
 * set. While a dispatch runs, additions, removals and priority changes wait in a queue that the
 * outermost dispatch applies at its end. The destruction of a delegate cannot wait, so it takes
 * effect at once by clearing the pointer in handler objects that the lists and the running
 * snapshots share.
 */
#include "input/CCTouchDispatcher.h"

#include <algorithm>
#include <cassert>

#include "base/CCSet.h"
#include "input/CCTouch.h"
#include "input/CCTouchDelegateProtocol.h"

namespace cocos2d {

void CCTouchDispatcher::assertGameThread() const {
  assert(std::this_thread::get_id() == m_gameThread &&
         "input dispatch belongs to the game thread; queue events on the view instead");
}

// One registration. Lists and dispatch snapshots share the object, so a cleared delegate pointer
// is seen through both.
struct CCTouchDispatcher::Handler {
  CCTouchDelegate* delegate = nullptr;  // null once the delegate is destroyed
  int priority = 0;
  bool targeted = false;
  bool swallows = false;
  std::uint64_t sequence = 0;
  // Touches a targeted delegate claimed (retained while claimed).
  std::vector<CCTouch*> claimed;

  ~Handler() { releaseClaims(); }
  bool claims(CCTouch* touch) const {
    return std::find(claimed.begin(), claimed.end(), touch) != claimed.end();
  }
  void claim(CCTouch* touch) {
    touch->retain();
    claimed.push_back(touch);
  }
  // Erases before releasing, since the release may destroy the touch. A touch that was not claimed
  // is left alone, which keeps its reference count balanced.
  void unclaim(CCTouch* touch) {
    auto it = std::find(claimed.begin(), claimed.end(), touch);
    if (it == claimed.end()) return;
    claimed.erase(it);
    touch->release();
  }
  // Empties the member list first, so code run by a release already sees no claims. A second call
  // does nothing.
  void releaseClaims() {
    std::vector<CCTouch*> old;
    old.swap(claimed);
    for (CCTouch* touch : old) touch->release();
  }
};

struct CCTouchDispatcher::PendingChange {
  enum class Kind { Add, Remove, RemoveAll, Priority } kind;
  std::shared_ptr<Handler> handler;  // Add
  CCTouchDelegate* delegate = nullptr;  // Remove, Priority
  int priority = 0;  // Priority
};

namespace {
// Every live dispatcher, so a destroyed delegate can leave all of them.
// Never destroyed: delegates may die during static destruction.
std::vector<CCTouchDispatcher*>& liveDispatchers() {
  static auto* dispatchers = new std::vector<CCTouchDispatcher*>();
  return *dispatchers;
}

// A reference on a delegate that is an engine object, held for one call. A
// handler may drop the delegate's last owner (a list replaced from its own
// tap) while the delegate's code still has to run to the end of the call.
class DelegateHold {
 public:
  // The cast gives null for a delegate that is not a CCObject, and the hold then does nothing.
  explicit DelegateHold(CCTouchDelegate* delegate) : m_object(dynamic_cast<CCObject*>(delegate)) {
    if (m_object) m_object->retain();
  }
  ~DelegateHold() {
    if (m_object) m_object->release();
  }
  // A copy would release a reference it never took.
  DelegateHold(const DelegateHold&) = delete;
  DelegateHold& operator=(const DelegateHold&) = delete;

 private:
  CCObject* m_object;
};

// Lower priority values come first and equal ones go by sequence. Priorities 0, -1, 0 with
// sequences 0, 1, 2 give the order 1, 0, 2.
bool handlerOrder(const std::shared_ptr<CCTouchDispatcher::Handler>& a,
                  const std::shared_ptr<CCTouchDispatcher::Handler>& b) {
  if (a->priority != b->priority) return a->priority < b->priority;
  return a->sequence < b->sequence;
}
}  // namespace

CCTouchDispatcher::CCTouchDispatcher() { liveDispatchers().push_back(this); }

CCTouchDispatcher::~CCTouchDispatcher() {
  auto& all = liveDispatchers();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

// Runs from the delegate's base destructor, when its derived part is already gone, so forget()
// only compares the pointer and calls nothing on it.
void CCTouchDispatcher::delegateDestroyed(CCTouchDelegate* delegate) {
  for (CCTouchDispatcher* dispatcher : liveDispatchers()) dispatcher->forget(delegate);
}

void CCTouchDispatcher::forget(CCTouchDelegate* delegate) {
  auto drop = [delegate](std::vector<std::shared_ptr<Handler>>& list) {
    for (auto& handler : list) {
      if (handler->delegate == delegate) {
        handler->delegate = nullptr;
        handler->releaseClaims();
      }
    }
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const std::shared_ptr<Handler>& h) { return !h->delegate; }),
               list.end());
  };
  // The running dispatch holds its own snapshot of the lists, and the handler
  // objects themselves are shared, so clearing the pointer stops any call.
  drop(m_targeted);
  drop(m_standard);
  // Queued changes refer to the delegate as well. Left in place, they could later act on a new
  // object that happens to get the same address.
  m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(),
                                 [delegate](const PendingChange& change) {
                                   return change.delegate == delegate ||
                                          (change.handler && change.handler->delegate == delegate);
                                 }),
                  m_pending.end());
}

void CCTouchDispatcher::addStandardDelegate(CCTouchDelegate* delegate, int priority) {
  assertGameThread();
  if (!delegate) return;
  auto handler = std::make_shared<Handler>();
  handler->delegate = delegate;
  handler->priority = priority;
  handler->targeted = false;
  // During a dispatch the handler waits, so the delegate takes no part in the running pass and
  // isRegistered does not count it until the outermost pass ends.
  if (m_dispatchDepth > 0) {
    m_pending.push_back({PendingChange::Kind::Add, handler, nullptr, 0});
  } else {
    applyAdd(handler);
  }
}

void CCTouchDispatcher::addTargetedDelegate(CCTouchDelegate* delegate, int priority,
                                            bool swallowsTouches) {
  assertGameThread();
  if (!delegate) return;
  auto handler = std::make_shared<Handler>();
  handler->delegate = delegate;
  handler->priority = priority;
  handler->targeted = true;
  handler->swallows = swallowsTouches;
  if (m_dispatchDepth > 0) {
    m_pending.push_back({PendingChange::Kind::Add, handler, nullptr, 0});
  } else {
    applyAdd(handler);
  }
}

void CCTouchDispatcher::removeDelegate(CCTouchDelegate* delegate) {
  assertGameThread();
  if (!delegate) return;
  // A removal also waits for the end of the outermost pass; until then the delegate is still
  // listed and can still be called.
  if (m_dispatchDepth > 0) {
    m_pending.push_back({PendingChange::Kind::Remove, nullptr, delegate, 0});
  } else {
    applyRemove(delegate);
  }
}

void CCTouchDispatcher::removeAllDelegates() {
  if (m_dispatchDepth > 0) {
    m_pending.push_back({PendingChange::Kind::RemoveAll, nullptr, nullptr, 0});
    return;
  }
  // The outermost pass still holds its snapshot while pending changes are applied, so handlers can
  // outlive the clear() below. Their claims are given up here and not left to the destructor.
  for (auto& handler : m_targeted) handler->releaseClaims();
  m_targeted.clear();
  m_standard.clear();
}

void CCTouchDispatcher::setPriority(int priority, CCTouchDelegate* delegate) {
  if (!delegate) return;
  if (m_dispatchDepth > 0) {
    m_pending.push_back({PendingChange::Kind::Priority, nullptr, delegate, priority});
  } else {
    applyPriority(delegate, priority);
  }
}

// The check covers both lists, so a delegate cannot be targeted and standard at once. To switch,
// it has to be removed first.
void CCTouchDispatcher::applyAdd(const std::shared_ptr<Handler>& handler) {
  // A delegate is registered once; adding it again is ignored.
  if (isRegistered(handler->delegate)) return;
  handler->sequence = m_nextSequence++;
  auto& list = handler->targeted ? m_targeted : m_standard;
  // The fresh sequence is the highest so far, so upper_bound puts the handler behind those of
  // equal priority and the list stays sorted without a full sort.
  list.insert(std::upper_bound(list.begin(), list.end(), handler, handlerOrder), handler);
}

void CCTouchDispatcher::applyRemove(CCTouchDelegate* delegate) {
  auto drop = [delegate](std::vector<std::shared_ptr<Handler>>& list) {
    // The first match is enough, because applyAdd keeps delegates unique.
    auto it = std::find_if(list.begin(), list.end(),
                           [delegate](const auto& h) { return h->delegate == delegate; });
    if (it == list.end()) return;
    (*it)->releaseClaims();
    list.erase(it);
  };
  drop(m_targeted);
  drop(m_standard);
}

void CCTouchDispatcher::applyPriority(CCTouchDelegate* delegate, int priority) {
  for (auto* list : {&m_targeted, &m_standard}) {
    for (auto& handler : *list) {
      // The sequence is kept, so among delegates of the same priority this one ranks by when it
      // was registered, not by when its priority changed.
      if (handler->delegate == delegate) handler->priority = priority;
    }
  }
  sortHandlers();
}

void CCTouchDispatcher::sortHandlers() {
  std::stable_sort(m_targeted.begin(), m_targeted.end(), handlerOrder);
  std::stable_sort(m_standard.begin(), m_standard.end(), handlerOrder);
}

void CCTouchDispatcher::applyPending() {
  std::vector<PendingChange> pending;
  // The loop walks a private vector, so edits to m_pending in the meantime cannot invalidate its
  // iterators.
  pending.swap(m_pending);
  // Changes are applied in the order they were asked for: a remove followed by an add leaves the
  // delegate registered, with a new sequence.
  for (const PendingChange& change : pending) {
    switch (change.kind) {
      case PendingChange::Kind::Add:
        if (change.handler->delegate) applyAdd(change.handler);
        break;
      case PendingChange::Kind::Remove:
        applyRemove(change.delegate);
        break;
      case PendingChange::Kind::RemoveAll:
        // Clears at once and does not queue itself again, because the depth is already back to
        // zero.
        removeAllDelegates();
        break;
      case PendingChange::Kind::Priority:
        applyPriority(change.delegate, change.priority);
        break;
    }
  }
}

bool CCTouchDispatcher::isRegistered(const CCTouchDelegate* delegate) const {
  for (const auto* list : {&m_targeted, &m_standard}) {
    for (const auto& handler : *list) {
      if (handler->delegate == delegate) return true;
    }
  }
  return false;
}

bool CCTouchDispatcher::isTargeted(const CCTouchDelegate* delegate) const {
  return std::any_of(m_targeted.begin(), m_targeted.end(),
                     [delegate](const auto& h) { return h->delegate == delegate; });
}

int CCTouchDispatcher::priorityOf(const CCTouchDelegate* delegate) const {
  for (const auto* list : {&m_targeted, &m_standard}) {
    for (const auto& handler : *list) {
      if (handler->delegate == delegate) return handler->priority;
    }
  }
  // Zero is also an ordinary priority, so this result does not reveal an unknown delegate;
  // isRegistered does.
  return 0;
}

// Runs one phase for a set of touches. If a swallowing targeted delegate claims A out of A and B,
// standard delegates get only B. When A moves, the claim alone decides who hears it and
// ccTouchBegan is not asked again.
void CCTouchDispatcher::touches(CCSet* touches, CCEvent* event, unsigned int type) {
  assertGameThread();
  if (!m_dispatchEvents || !touches || touches->count() == 0 || type >= ccTouchMax) return;

  ++m_dispatchDepth;
  // Keep the touches (and everything this pass looks at) alive even if a
  // handler drops the last outside reference.
  retain();
  // Swallowed touches are taken out of a copy, so the caller's set stays as it was passed in.
  CCSet* remaining = touches->copy();
  const auto targeted = m_targeted;
  const auto standard = m_standard;

  // A plain vector is walked here, so a handler that changes the caller's set does not upset the
  // loop.
  std::vector<CCObject*> touchList(touches->begin(), touches->end());
  for (CCObject* object : touchList) {
    auto* touch = static_cast<CCTouch*>(object);
    for (const auto& handler : targeted) {
      // A delegate destroyed earlier in this pass is still in the snapshot, but its pointer has
      // been cleared.
      if (!handler->delegate) continue;
      const DelegateHold hold(handler->delegate);
      bool swallowed = false;
      if (type == CCTOUCHBEGAN) {
        if (handler->delegate->ccTouchBegan(touch, event)) {
          // The delegate may have been destroyed inside its own ccTouchBegan; a claim made then
          // would retain the touch for nobody.
          if (handler->delegate) handler->claim(touch);
          swallowed = handler->swallows;
        }
      } else if (handler->claims(touch)) {
        swallowed = handler->swallows;
        if (type == CCTOUCHMOVED) {
          handler->delegate->ccTouchMoved(touch, event);
        } else {
          // Let go of the claim before the call: the handler may unregister.
          touch->retain();
          // This drops the handler's reference, and the retain above keeps the touch valid until
          // the call returns.
          handler->unclaim(touch);
          if (type == CCTOUCHENDED) {
            handler->delegate->ccTouchEnded(touch, event);
          } else {
            handler->delegate->ccTouchCancelled(touch, event);
          }
          touch->release();
        }
      }
      // A swallowed touch stops here: targeted delegates further down the list do not see it, and
      // the standard ones do not find it in their set.
      if (swallowed) {
        remaining->removeObject(touch);
        break;
      }
    }
  }

  if (remaining->count() > 0) {
    for (const auto& handler : standard) {
      if (!handler->delegate) continue;
      const DelegateHold hold(handler->delegate);
      switch (type) {
        case CCTOUCHBEGAN: handler->delegate->ccTouchesBegan(remaining, event); break;
        case CCTOUCHMOVED: handler->delegate->ccTouchesMoved(remaining, event); break;
        case CCTOUCHENDED: handler->delegate->ccTouchesEnded(remaining, event); break;
        default: handler->delegate->ccTouchesCancelled(remaining, event); break;
      }
    }
  }
  remaining->release();

  --m_dispatchDepth;
  // A pass started from inside a handler returns with the depth above zero and leaves the changes
  // queued for the outer one.
  if (m_dispatchDepth == 0) applyPending();
  // Has to come last, because it may destroy the dispatcher and no member can be used after that.
  release();
}

void CCTouchDispatcher::touchesBegan(CCSet* set, CCEvent* event) { touches(set, event, CCTOUCHBEGAN); }
void CCTouchDispatcher::touchesMoved(CCSet* set, CCEvent* event) { touches(set, event, CCTOUCHMOVED); }
void CCTouchDispatcher::touchesEnded(CCSet* set, CCEvent* event) { touches(set, event, CCTOUCHENDED); }
void CCTouchDispatcher::touchesCancelled(CCSet* set, CCEvent* event) {
  touches(set, event, CCTOUCHCANCELLED);
}

}  // namespace cocos2d
