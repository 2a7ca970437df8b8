/*
 * Keeps object pointers in a std::vector behind index-based calls, with two macros that loop over
 * that same vector. The macros reach the storage through data() and hold live vector iterators, so
 * a change of size during a loop can leave them dangling. Code that needs to remove while looping
 * has to collect the objects first and remove them afterwards.
 */
#pragma once
// Ordered, retaining array of engine objects.
#include <vector>

#include "base/CCObject.h"

namespace cocos2d {

class CCArray : public CCObject {
 public:
  static CCArray* create();
  static CCArray* createWithCapacity(unsigned int capacity);
  static CCArray* createWithArray(CCArray* other);
  // Null-terminated list of objects.
  static CCArray* create(CCObject* object, ...);

  ~CCArray() override;

  // Reserves nothing and cannot fail.
  bool init() { return true; }
  bool initWithCapacity(unsigned int capacity);

  unsigned int count() const { return static_cast<unsigned int>(m_data.size()); }
  // Slots allocated by the vector, which can exceed count().
  unsigned int capacity() const { return static_cast<unsigned int>(m_data.capacity()); }
  // Index of the object, or UINT_MAX when absent.
  unsigned int indexOfObject(CCObject* object) const;
  CCObject* objectAtIndex(unsigned int index) const;
  CCObject* lastObject() const;
  CCObject* randomObject() const;
  bool containsObject(CCObject* object) const;

  void addObject(CCObject* object);
  void addObjectsFromArray(CCArray* other);
  void insertObject(CCObject* object, unsigned int index);
  void removeLastObject(bool releaseObj = true);
  void removeObject(CCObject* object, bool releaseObj = true);
  void removeObjectAtIndex(unsigned int index, bool releaseObj = true);
  void removeObjectsInArray(CCArray* other);
  void removeAllObjects();
  void fastRemoveObject(CCObject* object);
  void fastRemoveObjectAtIndex(unsigned int index);
  void exchangeObjectAtIndex(unsigned int index1, unsigned int index2);
  void replaceObjectAtIndex(unsigned int index, CCObject* object, bool releaseObject = true);
  void reverseObjects();

  // Direct access for iteration (CCARRAY_FOREACH).
  std::vector<CCObject*>& data() { return m_data; }
  const std::vector<CCObject*>& data() const { return m_data; }

 private:
  // The vector holds raw pointers and does no reference counting itself, so a pointer written or
  // erased through data() leaves the retain counts untouched.
  std::vector<CCObject*> m_data;
};

// Iterates over a snapshot-free view; do not add or remove inside the loop.
#define CCARRAY_FOREACH(__array__, __object__)                                              \
  if ((__array__) && (__array__)->count() > 0)                                             \
    for (auto __it__ = (__array__)->data().begin();                                        \
         __it__ != (__array__)->data().end() && (((__object__) = *__it__) != nullptr || true); \
         ++__it__)

// The "|| true" keeps the loop going past a null element. The expansion opens with a bare if, so
// an else written after the loop would pair with that if. The array argument is evaluated
// repeatedly, so pass a plain variable.
#define CCARRAY_FOREACH_REVERSE(__array__, __object__)                                       \
  if ((__array__) && (__array__)->count() > 0)                                              \
    for (auto __it__ = (__array__)->data().rbegin();                                        \
         __it__ != (__array__)->data().rend() && (((__object__) = *__it__) != nullptr || true); \
         ++__it__)

}  // namespace cocos2d
