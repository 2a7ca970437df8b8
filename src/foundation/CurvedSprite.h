#pragma once
// A textured band bent in a circular arc from one body to another (vines,
// snakes, flexible vehicle parts). Drawn in body A's frame with the program
// "curved_sprite_shader"; the geometry is rebuilt from both bodies every draw.
#include <box2d/box2d.h>

#include <memory>

#include "foundation/PhysicsSprite.h"

class VertexBuffer;

class CurvedSprite : public PhysicsSprite {
 public:
  static constexpr int kFloatsPerVertex = 5;  // x, y, z, u, v

  // Each end's centre sits offset units along its body's local y axis; the
  // band is 2 × halfWidth wide and bends over `segments` arc segments.
  static CurvedSprite* create(const char* textureBaseName, b2Body* bodyA, b2Body* bodyB, float offsetA, float offsetB,
                              float halfWidth, int segments, bool flip);
  ~CurvedSprite() override;

  bool init(const char* textureBaseName, b2Body* bodyA, b2Body* bodyB, float offsetA, float offsetB, float halfWidth,
            int segments, bool flip);

  void draw() override;
  // The band reads both end bodies; once released from them it forgets
  // both and draws nothing more.
  bool readsBody(const b2Body* candidate) const override;
  void releaseBody() override;
  // The band's tint; opaque.
  void setColor(const cocos2d::ccColor3B& color) override;

  // Writes the 2n + 2 vertices (x, y, 0, u, v) of the band between two body
  // poses, in body A's frame, into out.
  static void buildBand(const b2Transform& bodyA, const b2Transform& bodyB, float offsetA, float offsetB,
                        float halfWidth, int segments, bool flip, float* out);
  // Rebuilds the band from the bodies and uploads it.
  void updateGeometry();

  int vertexCount() const { return 2 * static_cast<int>(segments) + 2; }
  VertexBuffer* vertexBuffer() { return buffer.get(); }
  // The strip's picture (null when it failed to load).
  cocos2d::CCTexture2D* bandTexture() const { return texture; }

  b2Body* bodyA = nullptr;
  b2Body* bodyB = nullptr;
  float offsetA = 0.0f;
  float offsetB = 0.0f;
  float halfWidth = 0.0f;
  float segments = 1.0f;
  bool flip = false;
  float color[4] = {1.0f, 1.0f, 1.0f, 1.0f};

 private:
  std::unique_ptr<VertexBuffer> buffer;
  cocos2d::CCTexture2D* texture = nullptr;  // retained
  cocos2d::CCGLProgram* program = nullptr;
  GLint colorLocation = -1;
};
