/*
 * Wraps the GL state calls and keeps them in order with the shared quad batcher. Most wrappers
 * first flush the quads still waiting, because those must be drawn with the state that was current
 * when they were queued; the GL call follows. The blend factors alone are also kept here, so they
 * can be read back without asking GL.
 */
#include "gl/ccGLStateCache.h"
#include "nodes/CCDrawDamage.h"
#include "gl/ccGLBlendCache.h"

#include "gl/CCQuadBatcher.h"

namespace cocos2d {

unsigned int g_uNumberOfDraws = 0;

void ccResetNumberOfDraws() { g_uNumberOfDraws = 0; }

void ccGLFlushPendingDraws() {
  CCQuadBatcher& batcher = CCQuadBatcher::sharedBatcher();
  if (batcher.hasPendingWork()) batcher.flush();
}

// Nothing is remembered between calls (every call reaches GL), so there is
// nothing to forget; pending quads still go out first.
void ccGLInvalidateStateCache() { ccGLFlushPendingDraws(); }

void ccGLUseProgram(GLuint program) {
  CCDrawTracking::noteGLCall();
  ccGLFlushPendingDraws();
  glUseProgram(program);
}

void ccGLDeleteProgram(GLuint program) {
  ccGLFlushPendingDraws();
  glDeleteProgram(program);
}

namespace {
// The factors last set through ccGLBlendFunc (GL's own defaults before).
GLenum cachedBlendSource = GL_ONE;
GLenum cachedBlendDestination = GL_ZERO;
}  // namespace

void ccGLBlendFunc(GLenum sfactor, GLenum dfactor) {
  CCDrawTracking::noteGLCall();
  ccGLFlushPendingDraws();
  glBlendFunc(sfactor, dfactor);
  cachedBlendSource = sfactor;
  cachedBlendDestination = dfactor;
}

// Changes the blend state under quads that are still queued: they will be drawn with these new
// factors. The stored pair is updated as in ccGLBlendFunc, so ccGLGetBlendFunc stays right.
void ccGLBlendFuncLeavingPendingDraws(GLenum sfactor, GLenum dfactor) {
  CCDrawTracking::noteGLCall();
  glBlendFunc(sfactor, dfactor);
  cachedBlendSource = sfactor;
  cachedBlendDestination = dfactor;
}

void ccGLGetBlendFunc(GLenum* sfactor, GLenum* dfactor) {
  if (sfactor) *sfactor = cachedBlendSource;
  if (dfactor) *dfactor = cachedBlendDestination;
}

void ccGLBlendResetToCache() { ccGLFlushPendingDraws(); }

void ccGLBindTexture2D(GLuint textureId) { ccGLBindTexture2DN(0, textureId); }

void ccGLBindTexture2DN(GLuint textureUnit, GLuint textureId) {
  CCDrawTracking::noteGLCall();
  ccGLFlushPendingDraws();
  // The chosen unit stays active afterwards, so later texture calls made directly on GL act on it.
  glActiveTexture(GL_TEXTURE0 + textureUnit);
  glBindTexture(GL_TEXTURE_2D, textureId);
}

void ccGLDeleteTexture(GLuint textureId) { ccGLDeleteTextureN(0, textureId); }

void ccGLDeleteTextureN(GLuint /*textureUnit*/, GLuint textureId) {
  // Quads waiting to be drawn may still sample this texture.
  ccGLFlushPendingDraws();
  glDeleteTextures(1, &textureId);
}

// The flags are ignored and no GL state changes; the call is counted and the pending quads go out.
void ccGLEnable(ccGLServerState /*flags*/) {
  CCDrawTracking::noteGLCall();
  ccGLFlushPendingDraws();
}

// The mask is the complete set, not an addition: flags 5 (binary 101) enables attributes 0 and 2
// and disables the others below kCCVertexAttrib_MAX.
void ccGLEnableVertexAttribs(unsigned int flags) {
  CCDrawTracking::noteGLCall();
  ccGLFlushPendingDraws();
  for (GLuint index = 0; index < kCCVertexAttrib_MAX; ++index) {
    if (flags & (1u << index)) {
      glEnableVertexAttribArray(index);
    } else {
      glDisableVertexAttribArray(index);
    }
  }
}

}  // namespace cocos2d
