#include "director/CCApplication.h"
#include "director/CCDirector.h"
#include "gl/CCGLContextListeners.h"
#include "gl/CCQuadBatcher.h"
#include "gl/ccGLStateCache.h"

namespace cocos2d {

void CCDirector::onGLContextRecreated() {
  // 1. Quads waiting for the old context are dropped, every GL name is
  //    forgotten (deleting one now could hit an object of the new context).
  CCQuadBatcher::sharedBatcher().discard();
  // The new context's framebuffer holds no frame yet.
  m_drawnFrame.forget();
  ccGLForgetAllNames();
  ccGLInvalidateStateCache();
  // 2-5. Textures, built-in programs, buffers, render targets, in that order.
  ccGLRecreateAll();
  // 6.
  ccGLAdvanceContextGeneration();
  // 7. The game rebuilds what it owns (its programs, its own GL names).
  if (CCApplication* application = CCApplication::sharedApplication()) {
    application->applicationDidRecreateGLContext();
  }
}

unsigned int CCDirector::getGLContextGeneration() const { return ccGLContextGeneration(); }

}  // namespace cocos2d
