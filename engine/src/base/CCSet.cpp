/*
 * Keeps distinct objects in insertion order and holds one reference on each from insertion until
 * removal. Lookups are linear scans.
 */
#include "base/CCSet.h"

#include <algorithm>

namespace cocos2d {

CCSet::~CCSet() { removeAllObjects(); }

CCSet* CCSet::create() {
  CCSet* set = new CCSet();
  set->autorelease();
  return set;
}

// The caller owns the result and must release it, unlike a set from create().
CCSet* CCSet::copy() const {
  CCSet* set = new CCSet();
  for (CCObject* object : m_objects) set->addObject(object);
  return set;
}

void CCSet::addObject(CCObject* object) {
  if (!object || containsObject(object)) return;
  object->retain();
  m_objects.push_back(object);
}

void CCSet::removeObject(CCObject* object) {
  auto it = std::find(m_objects.begin(), m_objects.end(), object);
  if (it == m_objects.end()) return;
  m_objects.erase(it);
  object->release();
}

void CCSet::removeAllObjects() {
  // Emptied before the releases, so a dying object that reaches back into this set finds nothing
  // left.
  std::vector<CCObject*> old;
  old.swap(m_objects);
  for (CCObject* object : old) object->release();
}

bool CCSet::containsObject(CCObject* object) const {
  return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

}  // namespace cocos2d
