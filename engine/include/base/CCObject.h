#pragma once
// Reference-counted base of every engine object.
//
// Two-phase construction: `new`, then `init…`; a static `create` does both
// and autoreleases, returning null when init fails. Retain/release and the
// autorelease pool belong to the game thread.

namespace cocos2d {

class CCObject;
class CCNode;
class CCEvent;

typedef void (CCObject::*SEL_SCHEDULE)(float);
typedef void (CCObject::*SEL_CallFunc)();
typedef void (CCObject::*SEL_CallFuncN)(CCNode*);
typedef void (CCObject::*SEL_CallFuncND)(CCNode*, void*);
typedef void (CCObject::*SEL_CallFuncO)(CCObject*);
typedef void (CCObject::*SEL_MenuHandler)(CCObject*);
typedef int (CCObject::*SEL_Compare)(CCObject*);

#define schedule_selector(_SELECTOR) (cocos2d::SEL_SCHEDULE)(&_SELECTOR)
#define callfunc_selector(_SELECTOR) (cocos2d::SEL_CallFunc)(&_SELECTOR)
#define callfuncN_selector(_SELECTOR) (cocos2d::SEL_CallFuncN)(&_SELECTOR)
#define callfuncND_selector(_SELECTOR) (cocos2d::SEL_CallFuncND)(&_SELECTOR)
#define callfuncO_selector(_SELECTOR) (cocos2d::SEL_CallFuncO)(&_SELECTOR)
#define menu_selector(_SELECTOR) (cocos2d::SEL_MenuHandler)(&_SELECTOR)
#define compare_selector(_SELECTOR) (cocos2d::SEL_Compare)(&_SELECTOR)

// Hook the scheduler and action manager install so that a destroyed object is
// never called back (filled in by the time half of the engine).
struct ObjectDestructionHook {
  virtual ~ObjectDestructionHook() = default;
  virtual void objectDestroyed(CCObject* object) = 0;
};

class CCObject {
 public:
  CCObject();
  CCObject(const CCObject&) = delete;
  CCObject& operator=(const CCObject&) = delete;
  virtual ~CCObject();

  void retain();
  void release();
  CCObject* autorelease();

  unsigned int retainCount() const { return m_uReference; }
  bool isSingleReference() const { return m_uReference == 1; }

  // Unique id for the object's lifetime (used by hash-keyed containers).
  unsigned int m_uID;
  int m_nLuaID = 0;

  // Debug live-object counter: lets tests prove a scene frees every object.
  static long liveObjectCount();

  // Installs the hook told about every object destruction (one at most).
  static void setDestructionHook(ObjectDestructionHook* hook);

 protected:
  unsigned int m_uReference;
  unsigned int m_uAutoReleaseCount;

  friend class CCAutoreleasePool;
};

}  // namespace cocos2d
