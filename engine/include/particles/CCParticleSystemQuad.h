#pragma once
// A particle emitter drawn as textured quads: every living particle of one
// emitter goes out in a single draw call from a vertex buffer of its own.
#include <GLES2/gl2.h>

#include <memory>
#include <vector>

#include "particles/CCParticleSystem.h"

namespace cocos2d {

class CCGLContextListener;

class CCParticleSystemQuad : public CCParticleSystem {
 public:
  CCParticleSystemQuad();
  ~CCParticleSystemQuad() override;

  // Null (and one log line naming the file) when the file is missing or
  // unreadable.
  static CCParticleSystemQuad* create(const char* plistFile);
  static CCParticleSystemQuad* create();
  static CCParticleSystemQuad* createWithTotalParticles(unsigned int numberOfParticles);

  bool initWithTotalParticles(unsigned int numberOfParticles) override;

  // Shows this rectangle of the texture (in its pixels) on every particle.
  void initTexCoordsWithRect(const CCRect& pointRect);
  // A new texture shows whole unless a rectangle was chosen.
  void setTexture(CCTexture2D* texture) override;

  void draw() override;
  void describeDrawing(CCDrawWalk& walk, const CCAffineTransform& toWorld) override;

  // GL names of the vertex and index buffers (0 until the first draw or after
  // a context loss).
  GLuint vertexBufferName() const { return m_uBuffers[0]; }
  GLuint indexBufferName() const { return m_uBuffers[1]; }

 private:
  void fillQuads();
  // Makes both buffers hold at least `quads` quads.
  void ensureBuffers(size_t quads);
  void forgetBuffers();

  std::vector<ccV3F_C4B_T2F_Quad> m_quads;
  GLuint m_uBuffers[2] = {0, 0};
  size_t m_bufferCapacity = 0;
  bool m_bHasTexRect = false;
  CCRect m_tTexRect;
  std::unique_ptr<CCGLContextListener> m_contextListener;
};

}  // namespace cocos2d
