#pragma once
// Box2D's debug drawing on GL ES 2: outlines in the shape's colour, fills
// at half colour and half alpha, with the flat-colour program
// "ShaderPosition_uColor". Needs a current GL context while drawing.
#include <box2d/box2d.h>

#include "gl/CCGLProgram.h"

class WorldRenderer : public b2Draw {
 public:
  // Draws shapes and joints; ratio scales world units to drawing units.
  explicit WorldRenderer(float ratio = 1.0f);
  ~WorldRenderer() override;

  void DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
  void DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
  void DrawCircle(const b2Vec2& center, float radius, const b2Color& color) override;
  void DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis, const b2Color& color) override;
  void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) override;
  // The body's x axis in red and y axis in green, 0.4 units long.
  void DrawTransform(const b2Transform& xf) override;
  // One point; the size is not used.
  void DrawPoint(const b2Vec2& point, float size, const b2Color& color) override;
  virtual void DrawString(int x, int y, const char* text);
  virtual void DrawAABB(const b2AABB& box, const b2Color& color);

  float ratio = 1.0f;

 private:
  // One draw call of count points; b2Color's own alpha is ignored.
  void drawArrays(GLenum mode, const b2Vec2* points, int count, float r, float g, float b, float a);

  cocos2d::CCGLProgram* program = nullptr;
  GLint colorLocation = -1;
};
