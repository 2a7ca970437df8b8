/*
 * An ordered list of reference-counted objects: adding retains, removing releases unless told
 * otherwise, and the destructor releases what is left. The create functions return an autoreleased
 * array, which a caller must retain to keep. Objects are matched by pointer, and null objects or
 * indexes out of range are tolerated.
 */
#include "base/CCArray.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdlib>

namespace cocos2d {

CCArray* CCArray::create() {
  CCArray* array = new CCArray();
  array->autorelease();
  return array;
}

CCArray* CCArray::createWithCapacity(unsigned int capacity) {
  CCArray* array = create();
  array->initWithCapacity(capacity);
  return array;
}

// The copy is shallow: both arrays hold the same objects, each with its own reference.
CCArray* CCArray::createWithArray(CCArray* other) {
  CCArray* array = create();
  array->addObjectsFromArray(other);
  return array;
}

// The arguments must end with a null pointer, the only thing that stops the loop.
CCArray* CCArray::create(CCObject* object, ...) {
  CCArray* array = create();
  va_list args;
  va_start(args, object);
  for (CCObject* item = object; item; item = va_arg(args, CCObject*)) array->addObject(item);
  va_end(args);
  return array;
}

CCArray::~CCArray() { removeAllObjects(); }

bool CCArray::initWithCapacity(unsigned int capacity) {
  m_data.reserve(capacity);
  return true;
}

// Finds the first match by linear search; UINT_MAX means absent, and containsObject and
// removeObject rely on that.
unsigned int CCArray::indexOfObject(CCObject* object) const {
  auto it = std::find(m_data.begin(), m_data.end(), object);
  return it == m_data.end() ? UINT_MAX : static_cast<unsigned int>(it - m_data.begin());
}

CCObject* CCArray::objectAtIndex(unsigned int index) const {
  return index < m_data.size() ? m_data[index] : nullptr;
}

CCObject* CCArray::lastObject() const { return m_data.empty() ? nullptr : m_data.back(); }

CCObject* CCArray::randomObject() const {
  // Also keeps the modulo below from dividing by zero.
  if (m_data.empty()) return nullptr;
  return m_data[static_cast<size_t>(std::rand()) % m_data.size()];
}

bool CCArray::containsObject(CCObject* object) const { return indexOfObject(object) != UINT_MAX; }

void CCArray::addObject(CCObject* object) {
  if (!object) return;
  object->retain();
  m_data.push_back(object);
}

void CCArray::addObjectsFromArray(CCArray* other) {
  if (!other) return;
  for (CCObject* object : other->m_data) addObject(object);
}

void CCArray::insertObject(CCObject* object, unsigned int index) {
  if (!object) return;
  object->retain();
  // An index past the end appends: 9 in an array of three becomes 3.
  m_data.insert(m_data.begin() + std::min<size_t>(index, m_data.size()), object);
}

// With releaseObj false the array's reference is not dropped, so the caller takes over releasing
// it.
void CCArray::removeLastObject(bool releaseObj) {
  if (m_data.empty()) return;
  CCObject* object = m_data.back();
  m_data.pop_back();
  if (releaseObj) object->release();
}

// Removes only the first occurrence; duplicates stay.
void CCArray::removeObject(CCObject* object, bool releaseObj) {
  const unsigned int index = indexOfObject(object);
  if (index != UINT_MAX) removeObjectAtIndex(index, releaseObj);
}

void CCArray::removeObjectAtIndex(unsigned int index, bool releaseObj) {
  if (index >= m_data.size()) return;
  CCObject* object = m_data[index];
  m_data.erase(m_data.begin() + index);
  // Released last, because this may destroy the object and run code that looks at the array.
  if (releaseObj) object->release();
}

void CCArray::removeObjectsInArray(CCArray* other) {
  if (!other) return;
  for (CCObject* object : other->m_data) removeObject(object);
}

void CCArray::removeAllObjects() {
  std::vector<CCObject*> old;
  // Emptying the array first means that code run by a release sees no half-released contents.
  old.swap(m_data);
  for (CCObject* object : old) object->release();
}

void CCArray::fastRemoveObject(CCObject* object) { removeObject(object); }

void CCArray::fastRemoveObjectAtIndex(unsigned int index) { removeObjectAtIndex(index); }

void CCArray::exchangeObjectAtIndex(unsigned int index1, unsigned int index2) {
  if (index1 < m_data.size() && index2 < m_data.size()) std::swap(m_data[index1], m_data[index2]);
}

void CCArray::replaceObjectAtIndex(unsigned int index, CCObject* object, bool releaseObject) {
  if (index >= m_data.size() || !object) return;
  // Retained before the old one is released, so replacing an object with itself cannot destroy it.
  object->retain();
  CCObject* old = m_data[index];
  m_data[index] = object;
  if (releaseObject) old->release();
}

void CCArray::reverseObjects() { std::reverse(m_data.begin(), m_data.end()); }

}  // namespace cocos2d
