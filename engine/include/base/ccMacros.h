/*
 * Text-substitution helpers for pointer clean-up, reference counting, random numbers, scaling and
 * accessors. Arguments are pasted in as written and often more than once, so they should have no
 * side effects. CCAssert needs CCLog to be declared wherever it is used.
 */
#pragma once
// The 2.x convenience macros the game code uses.
#include <cstdlib>

#define CC_DEGREES_TO_RADIANS(__ANGLE__) ((__ANGLE__) * 0.01745329252f)
#define CC_RADIANS_TO_DEGREES(__ANGLE__) ((__ANGLE__) * 57.29577951f)

// Needs an assignable pointer, which is nulled so that a second call does nothing.
#define CC_SAFE_DELETE(p) do { delete (p); (p) = nullptr; } while (0)
#define CC_SAFE_DELETE_ARRAY(p) do { delete[] (p); (p) = nullptr; } while (0)
// Leaves p pointing at the object; use the _NULL form when p outlives the call.
#define CC_SAFE_RELEASE(p) do { if (p) { (p)->release(); } } while (0)
#define CC_SAFE_RELEASE_NULL(p) do { if (p) { (p)->release(); (p) = nullptr; } } while (0)
#define CC_SAFE_RETAIN(p) do { if (p) { (p)->retain(); } } while (0)
// A bare if, because a do-while wrapper would swallow the break.
#define CC_BREAK_IF(cond) if (cond) break

#define CCRANDOM_MINUS1_1() ((2.0f * ((float)std::rand() / (float)RAND_MAX)) - 1.0f)
// Both ends are possible. Scaling by 4 and truncating can therefore give 4, one past the last
// index of a four-element array.
#define CCRANDOM_0_1() ((float)std::rand() / (float)RAND_MAX)

// The scale is fixed at 1, so the conversions below return their argument unchanged.
#define CC_CONTENT_SCALE_FACTOR() 1.0f
#define CC_POINT_PIXELS_TO_POINTS(p) (p)
#define CC_POINT_POINTS_TO_PIXELS(p) (p)
#define CC_SIZE_PIXELS_TO_POINTS(s) (s)
#define CC_SIZE_POINTS_TO_PIXELS(s) (s)
#define CC_RECT_PIXELS_TO_POINTS(r) (r)
#define CC_RECT_POINTS_TO_PIXELS(r) (r)

#define CC_UNUSED_PARAM(unusedparam) (void)(unusedparam)

// Only logs: execution continues after a failed condition, so callers still have to handle the bad
// case.
#define CCAssert(cond, msg) do { if (!(cond)) { cocos2d::CCLog("Assert failed: %s", (msg)); } } while (0)

#define USING_NS_CC using namespace cocos2d
#define NS_CC_BEGIN namespace cocos2d {
#define NS_CC_END }

// Static create = new + init + autorelease; null when init fails.
#define CREATE_FUNC(__TYPE__)            \
  static __TYPE__* create() {            \
    __TYPE__* pRet = new __TYPE__();     \
    if (pRet->init()) {                  \
      pRet->autorelease();               \
      return pRet;                       \
    }                                    \
    delete pRet;                         \
    return nullptr;                      \
  }

// Access is public after the expansion. The setter is a plain assignment and retains nothing when
// varType is a pointer.
#define CC_SYNTHESIZE(varType, varName, funName)                 \
 protected:                                                      \
  varType varName;                                               \
 public:                                                         \
  virtual varType get##funName(void) const { return varName; }   \
  virtual void set##funName(varType var) { varName = var; }

#define CC_SYNTHESIZE_READONLY(varType, varName, funName)        \
 protected:                                                      \
  varType varName;                                               \
 public:                                                         \
  virtual varType get##funName(void) const { return varName; }

// Only declares the accessors; the class has to define both.
#define CC_PROPERTY(varType, varName, funName)  \
 protected:                                     \
  varType varName;                              \
 public:                                        \
  virtual varType get##funName(void);           \
  virtual void set##funName(varType var);
