#include "base/CCAutoreleasePool.h"

#include <algorithm>

namespace cocos2d {

void CCAutoreleasePool::addObject(CCObject* object) {
  m_objects.push_back(object);
  ++object->m_uAutoReleaseCount;
}

void CCAutoreleasePool::removeObject(CCObject* object) {
  // Forget every pending release of this object (it is being destroyed).
  auto gone = std::remove(m_objects.begin(), m_objects.end(), object);
  object->m_uAutoReleaseCount -= static_cast<unsigned int>(m_objects.end() - gone);
  m_objects.erase(gone, m_objects.end());
}

void CCAutoreleasePool::clear() {
  // Objects released here may autorelease others: those land in the fresh
  // list and wait for the next drain.
  std::vector<CCObject*> pending;
  pending.swap(m_objects);
  for (CCObject* object : pending) --object->m_uAutoReleaseCount;
  for (auto it = pending.rbegin(); it != pending.rend(); ++it) (*it)->release();
}

namespace {
CCPoolManager* g_poolManager = nullptr;
}

CCPoolManager* CCPoolManager::sharedPoolManager() {
  if (!g_poolManager) g_poolManager = new CCPoolManager();
  return g_poolManager;
}

void CCPoolManager::purgePoolManager() {
  delete g_poolManager;
  g_poolManager = nullptr;
}

CCPoolManager::CCPoolManager() { push(); }

CCPoolManager::~CCPoolManager() {
  finalize();
  for (CCAutoreleasePool* pool : m_pools) pool->release();
  m_pools.clear();
}

void CCPoolManager::push() { m_pools.push_back(new CCAutoreleasePool()); }

void CCPoolManager::pop() {
  if (m_pools.empty()) return;
  CCAutoreleasePool* pool = m_pools.back();
  // The bottom pool stays; so does a pushed pool that an outer pop is
  // draining right now (an object dying in it may pop to drain what it
  // left): the outer pop removes it once it is empty.
  if (m_pools.size() == 1 || pool == m_popping) {
    pool->clear();
    return;
  }
  // A pushed pool goes away: what its objects autorelease while they die
  // lands in it again and must be drained too, or it would never be released.
  CCAutoreleasePool* const outer = m_popping;
  m_popping = pool;
  while (pool->size() > 0) pool->clear();
  m_popping = outer;
  pool->release();
  m_pools.pop_back();
}

void CCPoolManager::finalize() {
  for (CCAutoreleasePool* pool : m_pools) pool->clear();
}

void CCPoolManager::addObject(CCObject* object) { getCurReleasePool()->addObject(object); }

void CCPoolManager::removeObject(CCObject* object) {
  for (CCAutoreleasePool* pool : m_pools) pool->removeObject(object);
}

CCAutoreleasePool* CCPoolManager::getCurReleasePool() {
  if (m_pools.empty()) push();
  return m_pools.back();
}

}  // namespace cocos2d
