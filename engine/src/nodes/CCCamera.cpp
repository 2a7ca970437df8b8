/*
 * Holds an eye, a centre and an up vector and turns them into a look-at matrix that is multiplied
 * onto the current GL matrix. The setters mark the camera dirty, and CCNode applies it only while
 * that mark is set, so a camera left at its restored values has no effect on drawing. restore()
 * puts the default view back and clears the mark.
 */
#include "nodes/CCCamera.h"

#include <cfloat>

#include "gl/kmGLMatrixStack.h"
#include "gl/kmMat4.h"

namespace cocos2d {

CCCamera::CCCamera() { init(); }

void CCCamera::init() { restore(); }

void CCCamera::restore() {
  m_fEyeX = m_fEyeY = 0.0f;
  // The eye needs a tiny offset from the centre, or the look-at would have no direction to face.
  m_fEyeZ = getZEye();
  m_fCenterX = m_fCenterY = m_fCenterZ = 0.0f;
  m_fUpX = 0.0f;
  m_fUpY = 1.0f;
  m_fUpZ = 0.0f;
  m_bDirty = false;
}

float CCCamera::getZEye() { return FLT_EPSILON; }

void CCCamera::lookAtMatrix(float out[16]) const {
  const kmVec3 eye{m_fEyeX, m_fEyeY, m_fEyeZ};
  const kmVec3 center{m_fCenterX, m_fCenterY, m_fCenterZ};
  const kmVec3 up{m_fUpX, m_fUpY, m_fUpZ};
  kmMat4 m;
  kmMat4LookAt(&m, &eye, &center, &up);
  for (int i = 0; i < 16; ++i) out[i] = m.mat[i];
}

void CCCamera::locate() {
  kmMat4 m;
  lookAtMatrix(m.mat);
  kmGLMultMatrix(&m);
}

void CCCamera::setEyeXYZ(float x, float y, float z) {
  m_fEyeX = x;
  m_fEyeY = y;
  m_fEyeZ = z;
  m_bDirty = true;
}

void CCCamera::setCenterXYZ(float x, float y, float z) {
  m_fCenterX = x;
  m_fCenterY = y;
  m_fCenterZ = z;
  m_bDirty = true;
}

void CCCamera::setUpXYZ(float x, float y, float z) {
  m_fUpX = x;
  m_fUpY = y;
  m_fUpZ = z;
  m_bDirty = true;
}

void CCCamera::getEyeXYZ(float* x, float* y, float* z) const {
  if (x) *x = m_fEyeX;
  if (y) *y = m_fEyeY;
  if (z) *z = m_fEyeZ;
}

void CCCamera::getCenterXYZ(float* x, float* y, float* z) const {
  if (x) *x = m_fCenterX;
  if (y) *y = m_fCenterY;
  if (z) *z = m_fCenterZ;
}

void CCCamera::getUpXYZ(float* x, float* y, float* z) const {
  if (x) *x = m_fUpX;
  if (y) *y = m_fUpY;
  if (z) *z = m_fUpZ;
}

}  // namespace cocos2d
