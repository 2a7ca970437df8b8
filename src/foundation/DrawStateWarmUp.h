#pragma once
// The software rasteriser generates code the first time it meets a drawing
// state (program, blend, the texture's wrap, filters and kind of size), and
// that takes milliseconds: a screen that first draws a new state hitches.
// Drawing each such state once where nothing is seen (every triangle of zero
// area, so no pixel changes) has the code made beforehand, while a loading
// screen waits.
#include <GLES2/gl2.h>

#include <vector>

namespace cocos2d {
class CCGLProgram;
}

struct WarmUpDraw {
  enum class Vertices {
    SpriteQuads,         // the sprites' position, colour and texture coordinates (ccV3F_C4B_T2F)
    PositionAndTexture,  // a VertexBuffer of a position (3) and texture coordinates (2), as grounds and skies use
  };
  const char* programKey = nullptr;  // in the shader cache
  Vertices vertices = Vertices::SpriteQuads;
  GLenum mode = GL_TRIANGLES;
  bool blend = true;
  GLenum blendSource = GL_ONE;
  GLenum blendDestination = GL_ONE_MINUS_SRC_ALPHA;
  GLint wrapS = GL_CLAMP_TO_EDGE;
  GLint wrapT = GL_CLAMP_TO_EDGE;
  GLint filter = GL_LINEAR;
  // Whether the texture's width and its height are powers of two.
  bool powerOfTwoWide = true;
  bool powerOfTwoHigh = true;
};

// The same state (programs compared by key).
bool operator==(const WarmUpDraw& a, const WarmUpDraw& b);

// Draws each state once into the bound framebuffer without changing a pixel
// and leaves the engine's GL state as it found it. Programs the cache does
// not hold (or that did not link) are passed over. Returns the draws made.
int warmUpDrawStates(const std::vector<WarmUpDraw>& draws);
