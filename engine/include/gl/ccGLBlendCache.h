#pragma once
// The blend factors last set through ccGLBlendFunc, so a draw that changes
// them can put them back without reading GL state.
#include <GLES2/gl2.h>

namespace cocos2d {

void ccGLGetBlendFunc(GLenum* sfactor, GLenum* dfactor);
// Sets the factors (GL and cache) without drawing what waits first: for a
// draw that was put off, leaving the state it would have left.
void ccGLBlendFuncLeavingPendingDraws(GLenum sfactor, GLenum dfactor);

}  // namespace cocos2d
