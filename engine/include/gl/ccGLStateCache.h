#pragma once
// Write-through cache of the GL state the engine sets most often.
//
// Every call reaches GL, so game code that also calls GL directly never
// leaves the engine with a stale view of the context. Every call also draws
// the sprite quads the batching renderer still holds, so nothing drawn later
// can land underneath them.
#include <GLES2/gl2.h>

namespace cocos2d {

// Fixed attribute indices every engine program binds.
enum {
  kCCVertexAttrib_Position = 0,
  kCCVertexAttrib_Color = 1,
  kCCVertexAttrib_TexCoords = 2,
  kCCVertexAttrib_MAX = 3,
};

// Bit flags for ccGLEnableVertexAttribs.
enum {
  kCCVertexAttribFlag_None = 0,
  kCCVertexAttribFlag_Position = 1 << 0,
  kCCVertexAttribFlag_Color = 1 << 1,
  kCCVertexAttribFlag_TexCoords = 1 << 2,
  kCCVertexAttribFlag_PosColorTex =
      kCCVertexAttribFlag_Position | kCCVertexAttribFlag_Color | kCCVertexAttribFlag_TexCoords,
};

// Server-side state a node asks for before drawing. Blending is switched by
// the nodes themselves, so nothing beyond "all defaults" is needed.
enum ccGLServerState {
  CC_GL_ALL = 0,
};

// Number of texture units the cache tracks.
constexpr unsigned int kCCMaxActiveTexture = 16;

void ccGLInvalidateStateCache();
void ccGLUseProgram(GLuint program);
void ccGLDeleteProgram(GLuint program);
void ccGLBlendFunc(GLenum sfactor, GLenum dfactor);
// Re-applies the cached blend factors (after code changed them behind our back).
void ccGLBlendResetToCache();
void ccGLBindTexture2D(GLuint textureId);
void ccGLBindTexture2DN(GLuint textureUnit, GLuint textureId);
void ccGLDeleteTexture(GLuint textureId);
void ccGLDeleteTextureN(GLuint textureUnit, GLuint textureId);
void ccGLEnable(ccGLServerState flags);
// Enables exactly the attributes in `flags` (kCCVertexAttribFlag_*) and
// disables the other engine attributes.
void ccGLEnableVertexAttribs(unsigned int flags);

// Draws whatever the batching renderer still holds. Engine GL entry points
// call it themselves; the director calls it at frame end and read-backs
// before reading pixels.
void ccGLFlushPendingDraws();

// Draw calls issued this frame. Engine draws add to it, game code may too.
extern unsigned int g_uNumberOfDraws;
#define CC_INCREMENT_GL_DRAWS(__n__) (cocos2d::g_uNumberOfDraws += (__n__))
// Called by the director at the start of every frame.
void ccResetNumberOfDraws();

}  // namespace cocos2d
