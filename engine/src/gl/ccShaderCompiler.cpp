#include "gl/ccShaderCompiler.h"

#include <GLES2/gl2.h>

namespace cocos2d {

namespace {
bool g_compiledSinceRelease = false;  // game thread only, as all GL calls
}

void ccNoteShaderCompiled() { g_compiledSinceRelease = true; }

bool ccReleaseShaderCompilerIfUsed() {
  if (!g_compiledSinceRelease) return false;
  g_compiledSinceRelease = false;
  glReleaseShaderCompiler();
  return true;
}

}  // namespace cocos2d
