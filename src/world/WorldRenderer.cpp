/*
 * Draws Box2D's debug shapes with OpenGL in one flat colour per call. Box2D hands each callback
 * its points in world units; the callbacks turn circles, boxes and axes into point lists, and
 * drawArrays scales these by ratio and submits them. Outlines, lines and points are drawn with
 * alpha 1, whatever alpha the colour carries.
 */
#include "world/WorldRenderer.h"

#include <cmath>
#include <vector>

#include "gl/CCShaderCache.h"
#include "gl/ccGLStateCache.h"

namespace {
constexpr int kCircleSegments = 16;

// Points start at angle 0 and step by 22.5 degrees, so k = 4 is the top of the circle. The first
// point is not repeated, because a line loop closes itself.
void circlePoints(const b2Vec2& center, float radius, b2Vec2* out) {
  const float increment = 2.0f * b2_pi / kCircleSegments;
  for (int k = 0; k < kCircleSegments; ++k) {
    const float theta = static_cast<float>(k) * increment;
    out[k] = center + radius * b2Vec2(std::cos(theta), std::sin(theta));
  }
}
}  // namespace

WorldRenderer::WorldRenderer(float ratio) : ratio(ratio) {
  // With these two flags b2World asks for shapes and joints only; boxes and transforms need their
  // own flags or a direct call.
  SetFlags(e_shapeBit | e_jointBit);
  program = cocos2d::CCShaderCache::sharedShaderCache()->programForKey(kCCShader_Position_uColor);
  if (program) colorLocation = program->getUniformLocationForName("u_color");
}

WorldRenderer::~WorldRenderer() = default;

void WorldRenderer::drawArrays(GLenum mode, const b2Vec2* points, int count, float r, float g, float b, float a) {
  // Without the shader program every draw call silently does nothing.
  if (!program || count <= 0) return;
  cocos2d::ccGLFlushPendingDraws();
  // The program must be in use before its uniforms are set, both the built-in matrices and the
  // colour below.
  program->use();
  program->setUniformsForBuiltins();
  // GL reads this memory during glDrawArrays, so the vector has to live until that call returns.
  // With a ratio of 32, a point at (1.5, 2) is stored as (48, 64).
  std::vector<GLfloat> scaled(static_cast<std::size_t>(count) * 2);
  for (int i = 0; i < count; ++i) {
    scaled[2 * i] = points[i].x * ratio;
    scaled[2 * i + 1] = points[i].y * ratio;
  }
  // Client-side vertices: no array buffer may stay bound.
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  cocos2d::ccGLEnableVertexAttribs(cocos2d::kCCVertexAttribFlag_Position);
  glVertexAttribPointer(cocos2d::kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, scaled.data());
  program->setUniformLocationWith4f(colorLocation, r, g, b, a);
  glDrawArrays(mode, 0, count);
  CC_INCREMENT_GL_DRAWS(1);
}

void WorldRenderer::DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) {
  drawArrays(GL_LINE_LOOP, vertices, vertexCount, color.r, color.g, color.b, 1.0f);
}

void WorldRenderer::DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) {
  // The fan starts at the first vertex, which fills the shape correctly because Box2D polygons are
  // convex. The fill uses half the colour and half alpha, and the outline follows so that it stays
  // on top. No blend mode is set here, so the one already active decides how the fill mixes.
  drawArrays(GL_TRIANGLE_FAN, vertices, vertexCount, color.r * 0.5f, color.g * 0.5f, color.b * 0.5f, 0.5f);
  drawArrays(GL_LINE_LOOP, vertices, vertexCount, color.r, color.g, color.b, 1.0f);
}

void WorldRenderer::DrawCircle(const b2Vec2& center, float radius, const b2Color& color) {
  b2Vec2 points[kCircleSegments];
  circlePoints(center, radius, points);
  drawArrays(GL_LINE_LOOP, points, kCircleSegments, color.r, color.g, color.b, 1.0f);
}

void WorldRenderer::DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis, const b2Color& color) {
  b2Vec2 points[kCircleSegments];
  circlePoints(center, radius, points);
  drawArrays(GL_TRIANGLE_FAN, points, kCircleSegments, color.r * 0.5f, color.g * 0.5f, color.b * 0.5f, 0.5f);
  drawArrays(GL_LINE_LOOP, points, kCircleSegments, color.r, color.g, color.b, 1.0f);
  // The radius along the body's axis makes the circle's rotation visible.
  DrawSegment(center, center + radius * axis, color);
}

void WorldRenderer::DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) {
  const b2Vec2 points[2] = {p1, p2};
  drawArrays(GL_LINES, points, 2, color.r, color.g, color.b, 1.0f);
}

void WorldRenderer::DrawTransform(const b2Transform& xf) {
  // The length is in world units and is scaled by ratio like any other point; x is drawn red and y
  // green.
  constexpr float kAxisLength = 0.4f;
  DrawSegment(xf.p, xf.p + kAxisLength * xf.q.GetXAxis(), b2Color(1.0f, 0.0f, 0.0f));
  DrawSegment(xf.p, xf.p + kAxisLength * xf.q.GetYAxis(), b2Color(0.0f, 1.0f, 0.0f));
}

// The size argument is ignored.
void WorldRenderer::DrawPoint(const b2Vec2& point, float, const b2Color& color) {
  drawArrays(GL_POINTS, &point, 1, color.r, color.g, color.b, 1.0f);
}

void WorldRenderer::DrawString(int, int, const char*) {}

void WorldRenderer::DrawAABB(const b2AABB& box, const b2Color& color) {
  // The corners run round the box from the lower bound; listing them crosswise would make the loop
  // draw diagonals.
  const b2Vec2 points[4] = {box.lowerBound, b2Vec2(box.upperBound.x, box.lowerBound.y), box.upperBound,
                            b2Vec2(box.lowerBound.x, box.upperBound.y)};
  drawArrays(GL_LINE_LOOP, points, 4, color.r, color.g, color.b, 1.0f);
}
