#include "scheduler/CCDestructionWatch.h"

#include <algorithm>
#include <vector>

namespace cocos2d {

namespace {

class FanOutHook final : public ObjectDestructionHook {
 public:
  void add(ObjectDestructionHook* listener) {
    if (std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end()) {
      m_listeners.push_back(listener);
    }
  }

  void remove(ObjectDestructionHook* listener) {
    auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (it == m_listeners.end()) return;
    if (m_notifying > 0) {
      *it = nullptr;  // compacted once the notification is over
    } else {
      m_listeners.erase(it);
    }
  }

  void objectDestroyed(CCObject* object) override {
    ++m_notifying;
    // Listeners may destroy objects (and so re-enter) or come and go while
    // we are notifying; the index loop and the null slots keep that safe.
    for (size_t i = 0; i < m_listeners.size(); ++i) {
      if (ObjectDestructionHook* listener = m_listeners[i]) listener->objectDestroyed(object);
    }
    if (--m_notifying == 0) {
      m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), nullptr),
                        m_listeners.end());
    }
  }

 private:
  std::vector<ObjectDestructionHook*> m_listeners;
  int m_notifying = 0;
};

FanOutHook& fanOut() {
  // Never destroyed: objects may still die during static destruction.
  static FanOutHook* hook = new FanOutHook();
  return *hook;
}

}  // namespace

void CCDestructionWatch::addListener(ObjectDestructionHook* listener) {
  if (!listener) return;
  fanOut().add(listener);
  CCObject::setDestructionHook(&fanOut());
}

void CCDestructionWatch::removeListener(ObjectDestructionHook* listener) {
  fanOut().remove(listener);
}

}  // namespace cocos2d
