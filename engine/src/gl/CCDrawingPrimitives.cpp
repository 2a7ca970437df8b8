/*
 * Draws points, lines, outlines and filled shapes straight from vertices in client memory.
 * Outlines use the shared colour set by ccDrawColor4F or ccDrawColor4B, while the solid shapes
 * take a colour argument; the point size is shared too. Apart from the textured rectangle, shapes
 * become a vertex list that drawVertices sends with the single-colour program under the current
 * matrices. A program that is missing or not linked makes the call draw nothing.
 */
#include "gl/CCDrawingPrimitives.h"

#include <cmath>
#include <vector>

#include "gl/CCGLProgram.h"
#include "gl/CCShaderCache.h"
#include "gl/ccGLStateCache.h"
#include "nodes/CCDrawDamage.h"

namespace cocos2d {

namespace {

ccColor4F g_drawColor{1.0f, 1.0f, 1.0f, 1.0f};
GLfloat g_pointSize = 1.0f;

// Makes the single-colour program current with the current matrices and
// `color`; false when it is unusable (then nothing is drawn).
bool useColorProgram(const ccColor4F& color) {
  CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_Position_uColor);
  if (!program || !program->isLinked()) return false;
  program->use();
  program->setUniformsForBuiltins();
  program->setUniformLocationWith4f(program->getUniformLocationForName("u_color"), color.r, color.g,
                                    color.b, color.a);
  program->setUniformLocationWith1f(program->getUniformLocationForName("u_pointSize"), g_pointSize);
  ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position);
  return true;
}

void drawVertices(GLenum mode, const std::vector<ccVertex2F>& vertices, const ccColor4F& color) {
  // The empty check comes first, so a call with nothing to draw does not ask the cache for a
  // program.
  if (vertices.empty() || !useColorProgram(color)) return;
  // With a buffer bound, GL would read the pointer below as a byte offset into it; binding 0 makes
  // it a client memory address. GL reads that memory during glDrawArrays, so the vector must live
  // until then.
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glVertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, vertices.data());
  glDrawArrays(mode, 0, static_cast<GLsizei>(vertices.size()));
  CC_INCREMENT_GL_DRAWS(1);
}

std::vector<ccVertex2F> toVertices(const CCPoint* points, unsigned int count) {
  std::vector<ccVertex2F> vertices;
  // Null points yield an empty list, which drawVertices drops.
  if (!points) return vertices;
  vertices.reserve(count);
  for (unsigned int i = 0; i < count; ++i) vertices.push_back(vertex2(points[i].x, points[i].y));
  return vertices;
}

// The corners run around the edge, not zigzag, so one order serves both the line loop and the
// triangle fan.
std::vector<ccVertex2F> rectVertices(const CCPoint& origin, const CCPoint& destination) {
  return {vertex2(origin.x, origin.y), vertex2(destination.x, origin.y),
          vertex2(destination.x, destination.y), vertex2(origin.x, destination.y)};
}

}  // namespace

void ccDrawColor4F(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { g_drawColor = ccc4f(r, g, b, a); }

void ccDrawColor4B(GLubyte r, GLubyte g, GLubyte b, GLubyte a) {
  g_drawColor = ccc4FFromccc4B(ccc4(r, g, b, a));
}

void ccPointSize(GLfloat pointSize) { g_pointSize = pointSize; }

void ccDrawPoint(const CCPoint& point) {
  drawVertices(GL_POINTS, {vertex2(point.x, point.y)}, g_drawColor);
}

void ccDrawLine(const CCPoint& origin, const CCPoint& destination) {
  drawVertices(GL_LINES, {vertex2(origin.x, origin.y), vertex2(destination.x, destination.y)},
               g_drawColor);
}

void ccDrawRect(CCPoint origin, CCPoint destination) {
  drawVertices(GL_LINE_LOOP, rectVertices(origin, destination), g_drawColor);
}

void ccDrawPoly(const CCPoint* vertices, unsigned int numberOfPoints, bool closePolygon) {
  drawVertices(closePolygon ? GL_LINE_LOOP : GL_LINE_STRIP, toVertices(vertices, numberOfPoints),
               g_drawColor);
}

void ccDrawCircle(const CCPoint& center, float radius, float angle, unsigned int segments,
                  bool drawLineToCenter) {
  if (segments == 0) return;
  std::vector<ccVertex2F> vertices;
  const float step = 2.0f * static_cast<float>(M_PI) / static_cast<float>(segments);
  // The inclusive bound repeats the first point to close the strip: 4 segments give 5 points, at
  // 0, 90, 180, 270 and 360 degrees, each turned by angle, which is in radians.
  for (unsigned int i = 0; i <= segments; ++i) {
    const float a = static_cast<float>(i) * step + angle;
    vertices.push_back(vertex2(center.x + radius * std::cos(a), center.y + radius * std::sin(a)));
  }
  // The centre goes last, so the extra line runs from the closing point to the middle.
  if (drawLineToCenter) vertices.push_back(vertex2(center.x, center.y));
  drawVertices(GL_LINE_STRIP, vertices, g_drawColor);
}

void ccDrawSolidRect(CCPoint origin, CCPoint destination, ccColor4F color) {
  if (origin.x == destination.x || origin.y == destination.y) {
    // No area, no pixel: nothing to draw, and no program to build for it (an
    // empty progress bar on the first screen). It still counts as the
    // caller's own drawing, as the draw would have.
    CCDrawTracking::noteGLCall();
    return;
  }
  drawVertices(GL_TRIANGLE_FAN, rectVertices(origin, destination), color);
}

void ccDrawSolidPoly(const CCPoint* vertices, unsigned int numberOfPoints, ccColor4F color) {
  if (numberOfPoints < 3) return;
  // The fan spreads from the first point, so the outline must be convex, or at least wholly
  // visible from that point.
  drawVertices(GL_TRIANGLE_FAN, toVertices(vertices, numberOfPoints), color);
}

// Binds no texture itself: it samples whichever one is bound when it is called.
void ccDrawSolidRectWithUVs(CCPoint origin, CCPoint destination, CCPoint uvOrigin,
                            CCPoint uvDestination, ccColor4F color) {
  CCGLProgram* program =
      CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture_uColor);
  if (!program || !program->isLinked()) return;
  program->use();
  program->setUniformsForBuiltins();
  program->setUniformLocationWith4f(program->getUniformLocationForName("u_color"), color.r, color.g,
                                    color.b, color.a);
  ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position | kCCVertexAttribFlag_TexCoords);
  const std::vector<ccVertex2F> vertices = rectVertices(origin, destination);
  // Bottom edge gets the bottom texture row (uvDestination.y), top edge the top one.
  const ccTex2F uvs[4] = {tex2(uvOrigin.x, uvDestination.y), tex2(uvDestination.x, uvDestination.y),
                          tex2(uvDestination.x, uvOrigin.y), tex2(uvOrigin.x, uvOrigin.y)};
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glVertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, vertices.data());
  glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, 0, uvs);
  // Two triangles, corners 0-1-2 and 0-2-3; the vertices and uvs are read here, so both must still
  // be alive.
  glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
  CC_INCREMENT_GL_DRAWS(1);
}

}  // namespace cocos2d
