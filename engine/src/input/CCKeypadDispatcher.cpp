/*
 * Delivers the back key to registered delegates in the order they were added. Dispatch walks a
 * copy of the entry list and checks each entry against the live one just before its call, so
 * handlers may add or remove delegates freely. A destroyed delegate is dropped from the live
 * dispatchers through a shared list, which dispatchers join on construction and leave on
 * destruction.
 */
#include "input/CCKeypadDispatcher.h"

#include <algorithm>
#include <cassert>

#include "input/CCKeypadDelegate.h"

namespace cocos2d {

void CCKeypadDispatcher::assertGameThread() const {
  assert(std::this_thread::get_id() == m_gameThread &&
         "input dispatch belongs to the game thread; queue events on the view instead");
}

namespace {
// Never destroyed: delegates may die during static destruction.
std::vector<CCKeypadDispatcher*>& liveDispatchers() {
  static auto* dispatchers = new std::vector<CCKeypadDispatcher*>();
  return *dispatchers;
}
}  // namespace

CCKeypadDelegate::~CCKeypadDelegate() { CCKeypadDispatcher::delegateDestroyed(this); }

CCKeypadDispatcher::CCKeypadDispatcher() { liveDispatchers().push_back(this); }

CCKeypadDispatcher::~CCKeypadDispatcher() {
  auto& all = liveDispatchers();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void CCKeypadDispatcher::delegateDestroyed(CCKeypadDelegate* delegate) {
  for (CCKeypadDispatcher* dispatcher : liveDispatchers()) dispatcher->removeDelegate(delegate);
}

void CCKeypadDispatcher::addDelegate(CCKeypadDelegate* delegate) {
  assertGameThread();
  if (!delegate || isRegistered(delegate)) return;
  // The token tells one registration from the next: a delegate removed and added again during a
  // dispatch gets a new number, so its old snapshot entry no longer matches in holds().
  m_entries.push_back({delegate, m_nextToken++});
}

void CCKeypadDispatcher::removeDelegate(CCKeypadDelegate* delegate) {
  m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                 [delegate](const Entry& e) { return e.delegate == delegate; }),
                  m_entries.end());
}

bool CCKeypadDispatcher::isRegistered(const CCKeypadDelegate* delegate) const {
  return std::any_of(m_entries.begin(), m_entries.end(),
                     [delegate](const Entry& e) { return e.delegate == delegate; });
}

bool CCKeypadDispatcher::holds(const Entry& entry) const {
  return std::any_of(m_entries.begin(), m_entries.end(), [&entry](const Entry& e) {
    return e.delegate == entry.delegate && e.token == entry.token;
  });
}

bool CCKeypadDispatcher::dispatchKeypadMSG(ccKeypadMSGType type) {
  assertGameThread();
  if (type != kTypeBackClicked) return false;
  // A handler may drop the last outside reference to this dispatcher, and the loop still reads
  // m_entries after the call.
  retain();
  // Delegates added by a handler are not in this copy, so they first hear the next key.
  const std::vector<Entry> snapshot = m_entries;
  bool delivered = false;
  for (const Entry& entry : snapshot) {
    // Popups switch off the layer beneath them from inside their handler, so
    // membership is checked right before each call.
    if (!holds(entry)) continue;
    entry.delegate->keyBackClicked();
    delivered = true;
  }
  release();
  return delivered;
}

}  // namespace cocos2d
