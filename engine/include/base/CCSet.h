/*
 * Puts a set interface over a vector, so begin() and end() walk contiguous pointers. Adding or
 * removing objects during such a walk can invalidate the iterators.
 */
#pragma once
// Retaining set of engine objects (touch sets and the like), in insertion order.
#include <vector>

#include "base/CCObject.h"

namespace cocos2d {

class CCSet : public CCObject {
 public:
  using CCSetIterator = std::vector<CCObject*>::iterator;

  CCSet() = default;
  ~CCSet() override;
  static CCSet* create();
  CCSet* copy() const;

  int count() const { return static_cast<int>(m_objects.size()); }
  void addObject(CCObject* object);
  void removeObject(CCObject* object);
  void removeAllObjects();
  bool containsObject(CCObject* object) const;
  // Returns the first element without retaining it for the caller, or null when the set is empty.
  CCObject* anyObject() const { return m_objects.empty() ? nullptr : m_objects.front(); }

  CCSetIterator begin() { return m_objects.begin(); }
  CCSetIterator end() { return m_objects.end(); }

 private:
  std::vector<CCObject*> m_objects;
};

using CCSetIterator = CCSet::CCSetIterator;

}  // namespace cocos2d
