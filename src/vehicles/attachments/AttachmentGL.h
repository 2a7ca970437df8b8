#pragma once
// Small GL helpers shared by the drawn vehicle attachments (cape, skirt,
// chain track): their textures tile along the strip, and their vertex
// buffers are game-owned GL objects that a lost context takes with it.
#include <initializer_list>

#include "cocos2d.h"

class Stage;
class VertexBuffer;

namespace attachments {

// Stage ground kind of the mud pool, the only stage that tints attachments.
constexpr int kMudPoolTerrain = 4;

// The image behind a base name, linear filtering and repeat wrapping,
// retained for the caller; null (and a log line) when it is missing.
cocos2d::CCTexture2D* loadRepeatingTexture(const char* baseName);

// Mud amount for a shader: min(cap, travel / 1000) on the mud pool, else 0.
float mudTint(Stage* stage, float mudTravel, float cap);

// Five floats a vertex: position x, y, z at attribute 0, u, v at attribute 2.
void describeStripVertex(VertexBuffer& buffer);

// Remembers the context generation its buffers were made in; stale() is true
// once the context was rebuilt, and renew() recreates and refills them.
class ContextWatch {
 public:
  ContextWatch();
  bool stale() const;
  void renew(std::initializer_list<VertexBuffer*> buffers);

 private:
  unsigned int generation_;
};

}  // namespace attachments
