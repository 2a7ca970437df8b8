#pragma once
// The fixed-function style matrix stacks nodes use while visiting: push the
// parent's model-view, multiply by the node's transform, draw, pop.
#include "gl/kmMat4.h"

namespace cocos2d {

using kmGLEnum = unsigned int;
constexpr kmGLEnum KM_GL_MODELVIEW = 0x1700;
constexpr kmGLEnum KM_GL_PROJECTION = 0x1701;
constexpr kmGLEnum KM_GL_TEXTURE = 0x1702;

void kmGLMatrixMode(kmGLEnum mode);
void kmGLPushMatrix();
void kmGLPopMatrix();
void kmGLLoadIdentity();
void kmGLLoadMatrix(const kmMat4* pIn);
// current = current × pIn
void kmGLMultMatrix(const kmMat4* pIn);
void kmGLTranslatef(float x, float y, float z);
void kmGLScalef(float x, float y, float z);
// Counter-clockwise degrees about the axis (only the z axis is supported).
void kmGLRotatef(float angleDegrees, float x, float y, float z);
void kmGLGetMatrix(kmGLEnum mode, kmMat4* pOut);
// Projection × model-view: what a draw made now maps its vertices with.
void kmGLGetModelViewProjection(kmMat4* pOut);
// Resets every stack to a single identity matrix.
void kmGLFreeAll();

}  // namespace cocos2d
