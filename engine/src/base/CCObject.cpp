#include "base/CCObject.h"

#include <atomic>
#include <cassert>

#include "base/CCAutoreleasePool.h"

namespace cocos2d {

namespace {
std::atomic<long> g_liveObjects{0};
unsigned int g_nextObjectId = 0;
ObjectDestructionHook* g_destructionHook = nullptr;
}  // namespace

CCObject::CCObject() : m_uID(++g_nextObjectId), m_uReference(1), m_uAutoReleaseCount(0) {
  ++g_liveObjects;
}

CCObject::~CCObject() {
  if (m_uAutoReleaseCount > 0) {
    // Deleted while still in a pool (e.g. a stack object or an explicit
    // delete): drop the pending releases so the pool never touches it again.
    CCPoolManager::sharedPoolManager()->removeObject(this);
  }
  if (g_destructionHook) g_destructionHook->objectDestroyed(this);
  --g_liveObjects;
}

void CCObject::retain() {
  assert(m_uReference > 0);
  ++m_uReference;
}

void CCObject::release() {
  assert(m_uReference > 0);
  if (--m_uReference == 0) delete this;
}

CCObject* CCObject::autorelease() {
  CCPoolManager::sharedPoolManager()->addObject(this);
  return this;
}

long CCObject::liveObjectCount() { return g_liveObjects.load(); }

void CCObject::setDestructionHook(ObjectDestructionHook* hook) { g_destructionHook = hook; }

}  // namespace cocos2d
