#pragma once
// A deformable wheel: a ring of small bodies sprung to a hub, drawn as a
// textured hub disc and a tread strip whose outer edge follows the ring,
// so the tyre visibly squashes where it meets the ground. The bodies and
// joints belong to the physics world; the owner adds the sprite to a layer,
// lists it in the physics world and drives the hub through its own joint.
#include <box2d/box2d.h>

#include <array>
#include <memory>
#include <vector>

#include "foundation/PhysicsSprite.h"
#include "foundation/VertexBuffer.h"

class PhysicsObject;
class Stage;

class SoftTire : public PhysicsSprite {
 public:
  static constexpr int kSegments = 16;
  // Rim body radius as a share of the tyre's radius.
  static constexpr float kRimShare = 0.135f;

  // userData: the owning vehicle, stored in every tyre body. The sprite is
  // autoreleased; the owner keeps it alive by adding it to a node.
  SoftTire(const char* textureFile, Stage* stage, b2World* world, float x, float y, float radius, float hubFactor,
           float springHz, float density, float friction, uint16_t maskBits, PhysicsObject* userData);
  ~SoftTire() override;

  bool ownsBody(const b2Body* candidate) const;
  bool readsBody(const b2Body* candidate) const override { return ownsBody(candidate); }
  void savePreviousTransform() override;
  void draw() override;
  // Looks the tint's uniform up in the program now set: call after giving the
  // tyre another program (a location of one program is meaningless in another).
  void refreshColorUniform();

  // Fills both buffers' host arrays from the bodies as the next frame sees them.
  void fillVertices();
  // (r, g, b, a) the stage gives the tyre.
  std::array<float, 4> tint() const;

  std::vector<b2Vec2> directions;
  std::vector<b2Body*> rimBodies;
  b2Body* hubBody = nullptr;
  std::unique_ptr<VertexBuffer> fanBuffer;
  std::unique_ptr<VertexBuffer> treadBuffer;
  std::array<b2Vec2, kSegments> rimPositions{};
  Stage* stage = nullptr;
  int colorUniform = -1;
  float radius = 0.0f;
  float hubFactor = 0.0f;
  int segmentCount = kSegments;

 private:
  void makeBuffers();

  cocos2d::CCGLProgram* uniformProgram_ = nullptr;
  unsigned int bufferGeneration_ = 0;
};
