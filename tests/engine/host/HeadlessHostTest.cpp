/*
 * Checks off-screen GL contexts by asking the driver itself. A created context answers plain GL
 * calls straight away, so create must leave it current; its viewport, cleared pixels and buffer
 * depths are then read back. A refused size gives a null context and a message in the error
 * string.
 */
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include "host/HeadlessHost.h"

using namespace cocos2d;

TEST(HeadlessGLContext, ClearsAndReadsBackAtTheRequestedSize) {
  std::string error;
  auto context = HeadlessGLContext::create(32, 16, &error);
  ASSERT_NE(context, nullptr) << error;
  EXPECT_EQ(context->width(), 32);
  EXPECT_EQ(context->height(), 16);

  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], 32);
  EXPECT_EQ(viewport[3], 16);

  // Left half red, right half blue via scissor: checks row/column layout.
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // The scissor limits the second clear to columns 16 to 31, so the red of the first one survives
  // on the left.
  glEnable(GL_SCISSOR_TEST);
  glScissor(16, 0, 16, 16);
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);

  const auto pixels = context->readPixels();
  ASSERT_EQ(pixels.size(), 32u * 16u * 4u);
  // Rows are 32 pixels of 4 bytes: the blue of (31, 15) is byte (15 * 32 + 31) * 4 + 2 = 2046 of
  // 2048.
  const auto at = [&](int x, int y, int c) { return pixels[(y * 32 + x) * 4 + c]; };
  EXPECT_EQ(at(0, 0, 0), 255);
  EXPECT_EQ(at(0, 0, 2), 0);
  EXPECT_EQ(at(31, 15, 0), 0);
  EXPECT_EQ(at(31, 15, 2), 255);
  EXPECT_EQ(at(15, 8, 3), 255);
}

TEST(HeadlessGLContext, RejectsEmptySize) {
  std::string error;
  EXPECT_EQ(HeadlessGLContext::create(0, 10, &error), nullptr);
  EXPECT_FALSE(error.empty());
}

TEST(HeadlessGLContext, HasASmallDepthBufferAndNoStencil) {
  // Nothing tests depth or stencil: 24-bit depth with a stencil plane would
  // only take memory (3.5 MiB at 1280 x 720 against 1.75 MiB).
  std::string error;
  auto context = HeadlessGLContext::create(32, 16, &error);
  ASSERT_NE(context, nullptr) << error;
  GLint depthBits = -1;
  GLint stencilBits = -1;
  glGetIntegerv(GL_DEPTH_BITS, &depthBits);
  glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
  EXPECT_EQ(depthBits, 16);
  EXPECT_EQ(stencilBits, 0);
}
