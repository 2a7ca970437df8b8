#pragma once
// 4x4 matrices (column-major, as GL expects them) and the few helpers the
// engine needs to build model-view and projection matrices.
#include "base/CCAffineTransform.h"

namespace cocos2d {

struct kmVec3 {
  float x, y, z;
};

struct kmMat4 {
  float mat[16];
};

kmMat4* kmMat4Identity(kmMat4* pOut);
kmMat4* kmMat4Fill(kmMat4* pOut, const float* mat);
// pOut = pM1 × pM2 (pM2 is applied to a vector first). pOut may alias either input.
kmMat4* kmMat4Multiply(kmMat4* pOut, const kmMat4* pM1, const kmMat4* pM2);
kmMat4* kmMat4Translation(kmMat4* pOut, float x, float y, float z);
kmMat4* kmMat4Scaling(kmMat4* pOut, float x, float y, float z);
// Counter-clockwise rotation about the z axis, radians.
kmMat4* kmMat4RotationZ(kmMat4* pOut, float radians);
kmMat4* kmMat4OrthographicProjection(kmMat4* pOut, float left, float right, float bottom, float top,
                                     float nearVal, float farVal);
kmMat4* kmMat4LookAt(kmMat4* pOut, const kmVec3* pEye, const kmVec3* pCenter, const kmVec3* pUp);
// Null when the matrix is singular (pOut left untouched).
kmMat4* kmMat4Inverse(kmMat4* pOut, const kmMat4* pM);
bool kmMat4AreEqual(const kmMat4* a, const kmMat4* b);
// Transforms the point (x, y, z, 1); returns x, y, z of the result.
kmVec3* kmVec3Transform(kmVec3* pOut, const kmVec3* pV, const kmMat4* pM);

// 2D affine transform <-> 4x4 matrix (16 floats, column-major).
void CGAffineToGL(const CCAffineTransform* t, float* m);
void GLToCGAffine(const float* m, CCAffineTransform* t);

}  // namespace cocos2d
