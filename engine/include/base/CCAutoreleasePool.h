#pragma once
#include <cstddef>
#include <vector>

#include "base/CCObject.h"

namespace cocos2d {

// Holds one pending release per autorelease call until the pool is drained.
class CCAutoreleasePool : public CCObject {
 public:
  void addObject(CCObject* object);
  void removeObject(CCObject* object);
  // Releases everything added so far; the pool stays usable.
  void clear();
  size_t size() const { return m_objects.size(); }

 private:
  std::vector<CCObject*> m_objects;
};

// The game thread's pool stack. `pop()` drains the current pool and keeps it
// usable, so it is safe to call mid-frame.
class CCPoolManager {
 public:
  static CCPoolManager* sharedPoolManager();
  static void purgePoolManager();

  void push();
  void pop();
  void finalize();
  void addObject(CCObject* object);
  void removeObject(CCObject* object);
  CCAutoreleasePool* getCurReleasePool();

  ~CCPoolManager();

 private:
  CCPoolManager();
  std::vector<CCAutoreleasePool*> m_pools;
  CCAutoreleasePool* m_popping = nullptr;  // the pushed pool a pop is draining
};

}  // namespace cocos2d
