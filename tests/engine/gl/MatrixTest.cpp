/*
 * Checks the 4x4 matrix functions and the projection and model-view stacks by sending points
 * through the results. It is all arithmetic on the CPU, so no harness or GL context is needed. The
 * stack tests share global state and clear it around each test.
 */
#include <gtest/gtest.h>

#include "gl/kmGLMatrixStack.h"
#include "gl/kmMat4.h"

using namespace cocos2d;

namespace {

// The vector is both input and output of the transform, with z fixed at 0.
kmVec3 apply(const kmMat4& m, float x, float y) {
  kmVec3 v{x, y, 0};
  kmVec3Transform(&v, &v, &m);
  return v;
}

// The stacks are global, so they are freed before a test, to drop what others left, and again
// after it.
class MatrixStackTest : public ::testing::Test {
 protected:
  void SetUp() override { kmGLFreeAll(); }
  void TearDown() override { kmGLFreeAll(); }
};

}  // namespace

TEST(Mat4Test, MultiplyAppliesTheRightHandMatrixFirst) {
  kmMat4 translate;
  kmMat4 scale;
  kmMat4 product;
  kmMat4Translation(&translate, 10, 20, 0);
  kmMat4Scaling(&scale, 2, 3, 1);
  kmMat4Multiply(&product, &translate, &scale);
  // Scaling comes first: 1 * 2 + 10 = 12 and 1 * 3 + 20 = 23. The other order would give 22 and
  // 63.
  const kmVec3 p = apply(product, 1, 1);
  EXPECT_FLOAT_EQ(p.x, 12);
  EXPECT_FLOAT_EQ(p.y, 23);
}

TEST(Mat4Test, InverseUndoesAndSingularIsRefused) {
  kmMat4 m;
  kmMat4 rotation;
  kmMat4Translation(&m, 5, -7, 2);
  kmMat4RotationZ(&rotation, 0.7f);
  // The result is written over the left operand, so the multiplication has to cope with that.
  kmMat4Multiply(&m, &m, &rotation);
  kmMat4 inverse;
  ASSERT_NE(kmMat4Inverse(&inverse, &m), nullptr);
  kmMat4 identity;
  kmMat4Multiply(&identity, &m, &inverse);
  // Multiples of 5 (0, 5, 10 and 15) are the diagonal of a 4x4 matrix.
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(identity.mat[i], (i % 5 == 0) ? 1.0f : 0.0f, 1e-5f) << i;

  kmMat4 singular;
  // A zero scale on x flattens space, so no inverse exists and null is returned.
  kmMat4Scaling(&singular, 0, 1, 1);
  EXPECT_EQ(kmMat4Inverse(&inverse, &singular), nullptr);
}

TEST(Mat4Test, OrthographicMapsTheBoxToClipSpace) {
  kmMat4 ortho;
  kmMat4OrthographicProjection(&ortho, 0, 200, 0, 100, -1, 1);
  const kmVec3 low = apply(ortho, 0, 0);
  const kmVec3 high = apply(ortho, 200, 100);
  EXPECT_FLOAT_EQ(low.x, -1);
  EXPECT_FLOAT_EQ(low.y, -1);
  EXPECT_FLOAT_EQ(high.x, 1);
  EXPECT_FLOAT_EQ(high.y, 1);
}

TEST(Mat4Test, LookAtStraightDownIsATranslation) {
  // A camera just above the centre, looking at it, up the y axis.
  kmVec3 eye{30, 40, 0.0001f};
  kmVec3 center{30, 40, 0};
  kmVec3 up{0, 1, 0};
  kmMat4 view;
  kmMat4LookAt(&view, &eye, &center, &up);
  // The eye needs its tiny z offset, since equal eye and centre would give no viewing direction.
  // The point (31, 42) lies (1, 2) from the camera.
  const kmVec3 p = apply(view, 31, 42);
  EXPECT_NEAR(p.x, 1, 1e-4);
  EXPECT_NEAR(p.y, 2, 1e-4);
}

TEST(Mat4Test, AffineRoundTrip) {
  const CCAffineTransform t = CCAffineTransformMake(1, 2, 3, 4, 5, 6);
  float m[16];
  CGAffineToGL(&t, m);
  CCAffineTransform back;
  GLToCGAffine(m, &back);
  EXPECT_TRUE(CCAffineTransformEqualToTransform(t, back));
  kmMat4 mat;
  kmMat4Fill(&mat, m);
  const kmVec3 p = apply(mat, 1, 1);
  const CCPoint expected = CCPointApplyAffineTransform(CCPoint(1, 1), t);
  // With these values x is 1 + 3 + 5 = 9 and y is 2 + 4 + 6 = 12.
  EXPECT_FLOAT_EQ(p.x, expected.x);
  EXPECT_FLOAT_EQ(p.y, expected.y);
}

TEST_F(MatrixStackTest, PushMultiplyPopRestores) {
  kmGLMatrixMode(KM_GL_MODELVIEW);
  kmGLTranslatef(10, 0, 0);
  kmGLPushMatrix();
  kmGLScalef(2, 2, 1);
  kmGLTranslatef(1, 1, 0);
  kmMat4 top;
  kmGLGetMatrix(KM_GL_MODELVIEW, &top);
  // The later translation is scaled by 2 before the first one adds 10, so x is 1 * 2 + 10 = 12 and
  // y is 2.
  EXPECT_FLOAT_EQ(apply(top, 0, 0).x, 12);
  EXPECT_FLOAT_EQ(apply(top, 0, 0).y, 2);
  kmGLPopMatrix();
  kmGLGetMatrix(KM_GL_MODELVIEW, &top);
  EXPECT_FLOAT_EQ(apply(top, 0, 0).x, 10);
}

TEST_F(MatrixStackTest, ModesAreSeparateAndUnderflowKeepsTheMatrix) {
  kmMat4 ortho;
  kmMat4OrthographicProjection(&ortho, 0, 10, 0, 10, -1, 1);
  kmGLMatrixMode(KM_GL_PROJECTION);
  kmGLLoadMatrix(&ortho);
  kmGLPopMatrix();  // nothing pushed: ignored
  kmGLMatrixMode(KM_GL_MODELVIEW);
  // Only the current mode's matrix is reset, so the projection must still equal ortho.
  kmGLLoadIdentity();

  kmMat4 projection;
  kmMat4 modelView;
  kmGLGetMatrix(KM_GL_PROJECTION, &projection);
  kmGLGetMatrix(KM_GL_MODELVIEW, &modelView);
  EXPECT_TRUE(kmMat4AreEqual(&projection, &ortho));
  kmMat4 identity;
  EXPECT_TRUE(kmMat4AreEqual(&modelView, kmMat4Identity(&identity)));
}

TEST_F(MatrixStackTest, RotatefTurnsCounterClockwiseAboutZ) {
  kmGLMatrixMode(KM_GL_MODELVIEW);
  kmGLRotatef(90, 0, 0, 1);
  kmMat4 top;
  kmGLGetMatrix(KM_GL_MODELVIEW, &top);
  const kmVec3 p = apply(top, 1, 0);
  // The angle is in degrees, and the cosine of 90 is not exactly zero in floating point, hence the
  // tolerance.
  EXPECT_NEAR(p.x, 0, 1e-6);
  EXPECT_NEAR(p.y, 1, 1e-6);
}
