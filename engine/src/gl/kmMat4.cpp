/*
 * Builds and combines 4x4 matrices stored column by column: the element at a given row and column
 * sits at index column * 4 + row, which puts a translation in 12, 13 and 14. The builders start
 * from identity and overwrite the few elements they need. Functions that return pOut let a call be
 * nested as an argument of another, and kmMat4Inverse returns null instead when there is no
 * inverse.
 */
#include "gl/kmMat4.h"

#include <cmath>
#include <cstring>

namespace cocos2d {

kmMat4* kmMat4Identity(kmMat4* pOut) {
  std::memset(pOut->mat, 0, sizeof(pOut->mat));
  pOut->mat[0] = pOut->mat[5] = pOut->mat[10] = pOut->mat[15] = 1.0f;
  return pOut;
}

// Expects 16 readable floats, already in column order. The copy is a memcpy, so mat must not
// overlap pOut.
kmMat4* kmMat4Fill(kmMat4* pOut, const float* mat) {
  std::memcpy(pOut->mat, mat, sizeof(pOut->mat));
  return pOut;
}

kmMat4* kmMat4Multiply(kmMat4* pOut, const kmMat4* pM1, const kmMat4* pM2) {
  // The product is gathered here and copied at the end, so pOut may be the same matrix as pM1 or
  // pM2. Writing straight into pOut would spoil inputs that later elements still need.
  float r[16];
  const float* a = pM1->mat;
  const float* b = pM2->mat;
  for (int col = 0; col < 4; ++col) {
    for (int row = 0; row < 4; ++row) {
      // Row of pM1 times column of pM2. For col 3 and row 0 this is a[0]*b[12] + a[4]*b[13] +
      // a[8]*b[14] + a[12]*b[15]; with two pure translations by x = 5 and x = 7 that gives 7 + 0 +
      // 0 + 5 = 12.
      r[col * 4 + row] = a[0 * 4 + row] * b[col * 4 + 0] + a[1 * 4 + row] * b[col * 4 + 1] +
                         a[2 * 4 + row] * b[col * 4 + 2] + a[3 * 4 + row] * b[col * 4 + 3];
    }
  }
  std::memcpy(pOut->mat, r, sizeof(r));
  return pOut;
}

kmMat4* kmMat4Translation(kmMat4* pOut, float x, float y, float z) {
  kmMat4Identity(pOut);
  pOut->mat[12] = x;
  pOut->mat[13] = y;
  pOut->mat[14] = z;
  return pOut;
}

kmMat4* kmMat4Scaling(kmMat4* pOut, float x, float y, float z) {
  kmMat4Identity(pOut);
  pOut->mat[0] = x;
  pOut->mat[5] = y;
  pOut->mat[10] = z;
  return pOut;
}

kmMat4* kmMat4RotationZ(kmMat4* pOut, float radians) {
  kmMat4Identity(pOut);
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  pOut->mat[0] = c;
  pOut->mat[1] = s;
  // The minus sign belongs to the second column, which makes positive angles turn x towards y: at
  // 90 degrees the point (1, 0) goes to (0, 1), apart from rounding.
  pOut->mat[4] = -s;
  pOut->mat[5] = c;
  return pOut;
}

kmMat4* kmMat4OrthographicProjection(kmMat4* pOut, float left, float right, float bottom, float top,
                                     float nearVal, float farVal) {
  kmMat4Identity(pOut);
  // Scale and offset together map left..right to -1..1. With left 0 and right 480 the scale is
  // 2/480 and the offset in mat[12] is -1, so x = 0 gives -1, x = 240 gives 0 and x = 480 gives 1.
  // The two bounds of a pair must differ, or the division is by zero.
  pOut->mat[0] = 2.0f / (right - left);
  pOut->mat[5] = 2.0f / (top - bottom);
  // Negative because the viewer looks down the negative z axis: z = -nearVal comes out as -1 and z
  // = -farVal as 1.
  pOut->mat[10] = -2.0f / (farVal - nearVal);
  pOut->mat[12] = -(right + left) / (right - left);
  pOut->mat[13] = -(top + bottom) / (top - bottom);
  pOut->mat[14] = -(farVal + nearVal) / (farVal - nearVal);
  return pOut;
}

namespace {
kmVec3 sub(const kmVec3& a, const kmVec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
kmVec3 cross(const kmVec3& a, const kmVec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float dot(const kmVec3& a, const kmVec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
kmVec3 normalized(const kmVec3& v) {
  const float len = std::sqrt(dot(v, v));
  // A zero vector is handed back unchanged rather than divided by its zero length.
  return len == 0.0f ? v : kmVec3{v.x / len, v.y / len, v.z / len};
}
}  // namespace

kmMat4* kmMat4LookAt(kmMat4* pOut, const kmVec3* pEye, const kmVec3* pCenter, const kmVec3* pUp) {
  const kmVec3 f = normalized(sub(*pCenter, *pEye));
  // The up vector must not be parallel to the view direction, and eye and centre must differ.
  // Otherwise the cross product is zero, s and u stay zero, and the matrix flattens x and y.
  const kmVec3 s = normalized(cross(f, normalized(*pUp)));
  const kmVec3 u = cross(s, f);
  kmMat4Identity(pOut);
  // The axes s, u and -f fill the rows, not the columns: this is the transpose, and so the
  // inverse, of the camera's rotation.
  pOut->mat[0] = s.x;
  pOut->mat[4] = s.y;
  pOut->mat[8] = s.z;
  pOut->mat[1] = u.x;
  pOut->mat[5] = u.y;
  pOut->mat[9] = u.z;
  pOut->mat[2] = -f.x;
  pOut->mat[6] = -f.y;
  pOut->mat[10] = -f.z;
  // These dot products move the eye to the origin after the rotation. For an eye at (0, 0, 10)
  // looking at the origin, f is (0, 0, -1) and mat[14] is -10, so the origin lands 10 units in
  // front of the viewer.
  pOut->mat[12] = -dot(s, *pEye);
  pOut->mat[13] = -dot(u, *pEye);
  pOut->mat[14] = dot(f, *pEye);
  return pOut;
}

// Inverts through the adjugate: inv first receives the signed 3x3 cofactors in transposed position
// and is then divided by the determinant. The local array lets pOut be the same matrix as pM.
kmMat4* kmMat4Inverse(kmMat4* pOut, const kmMat4* pM) {
  const float* m = pM->mat;
  float inv[16];
  inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] +
           m[9] * m[7] * m[14] + m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
  inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] -
           m[8] * m[7] * m[14] - m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
  inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] +
           m[8] * m[7] * m[13] + m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
  inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] -
            m[8] * m[6] * m[13] - m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
  inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] -
           m[9] * m[3] * m[14] - m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
  inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] +
           m[8] * m[3] * m[14] + m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
  inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] -
           m[8] * m[3] * m[13] - m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
  inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] +
            m[8] * m[2] * m[13] + m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
  inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] +
           m[5] * m[3] * m[14] + m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
  inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] -
           m[4] * m[3] * m[14] - m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
  inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] +
            m[4] * m[3] * m[13] + m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
  inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] -
            m[4] * m[2] * m[13] - m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
  inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] -
           m[5] * m[3] * m[10] - m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
  inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] +
           m[4] * m[3] * m[10] + m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
  inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] -
            m[4] * m[3] * m[9] - m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
  inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] +
            m[4] * m[2] * m[9] + m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
  // Reuses the cofactors already computed, expanding along the first stored column, m[0] to m[3].
  const float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
  // Only an exact zero counts as singular. pOut is left untouched then, so callers have to check
  // the returned pointer before using the matrix.
  if (det == 0.0f) return nullptr;
  for (float& v : inv) v /= det;
  std::memcpy(pOut->mat, inv, sizeof(inv));
  return pOut;
}

bool kmMat4AreEqual(const kmMat4* a, const kmMat4* b) {
  // Compares bytes, without tolerance: 0.0 and -0.0 count as different, and results that differ by
  // rounding do too.
  return std::memcmp(a->mat, b->mat, sizeof(a->mat)) == 0;
}

kmVec3* kmVec3Transform(kmVec3* pOut, const kmVec3* pV, const kmMat4* pM) {
  const float* m = pM->mat;
  // Copied first so that pOut may be the same vector as pV; otherwise the new x would leak into y
  // and z.
  const kmVec3 v = *pV;
  // Treats v as a point with w = 1, so the translation applies. The resulting w is neither
  // computed nor divided by, which suits affine matrices but not perspective ones.
  pOut->x = m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12];
  pOut->y = m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13];
  pOut->z = m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14];
  return pOut;
}

// Spreads the 2D transform over a 4x4 matrix that leaves z alone, so x becomes a*x + c*y + tx and
// y becomes b*x + d*y + ty. m needs room for 16 floats.
void CGAffineToGL(const CCAffineTransform* t, float* m) {
  m[2] = m[3] = m[6] = m[7] = m[8] = m[9] = m[11] = m[14] = 0.0f;
  m[10] = m[15] = 1.0f;
  m[0] = t->a;
  m[4] = t->c;
  m[12] = t->tx;
  m[1] = t->b;
  m[5] = t->d;
  m[13] = t->ty;
}

// Reads back the six elements that CGAffineToGL places; anything the matrix does to z or w is
// dropped.
void GLToCGAffine(const float* m, CCAffineTransform* t) {
  t->a = m[0];
  t->c = m[4];
  t->tx = m[12];
  t->b = m[1];
  t->d = m[5];
  t->ty = m[13];
}

}  // namespace cocos2d
