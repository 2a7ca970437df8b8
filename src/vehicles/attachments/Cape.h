#pragma once
// A cloth strip of four columns of small circle bodies hung from a body: the
// vampire driver's cape and the chopper's flag. Every physics step a drag
// against the vehicle's velocity and a steady backward and downward push on
// the top row stream it behind the vehicle; it is drawn as one textured
// triangle strip through the vertices of its bodies.
//
// The node follows the anchor body (it is the sprite's body); the bodies and
// joints belong to the Box2D world. The caller allocates it, autoreleases it,
// lists it in the physics world and adds it to the vehicle's parent node.
#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "foundation/PhysicsSprite.h"
#include "vehicles/attachments/AttachmentGL.h"
#include "world/CollisionBits.h"

class PlayerCar;
class Stage;
class VertexBuffer;

class Cape : public PhysicsSprite {
 public:
  static constexpr int kColumnCount = 4;
  static constexpr float kBodyRadius = 0.05f;
  static constexpr uint16_t kCategory = collision::kDriver;
  static constexpr uint16_t kMask = collision::kDriver;
  // Drag per 1/60 s step against the vehicle's velocity, and the steady push.
  static constexpr float kDragPerStep = -0.003f;
  static constexpr float kPushX = -0.004f;
  static constexpr float kPushY = -0.001f;

  // pennant: the flag cut of the driver's cape (short outer corners).
  Cape(PlayerCar* owner, const char* textureName, b2World* world, b2Body* anchorBody, float length, float width,
       bool pennant, float linearDamping, Stage* stage, float attachX, float attachY);
  ~Cape() override;

  void draw() override;
  // Runs before every fixed step: the drag goes in here, so the cape streams
  // the same at any frame rate.
  void savePreviousTransform() override;
  bool readsBody(const b2Body* candidate) const override;
  void releaseBody() override;

  // The push one top body gets in the coming step.
  b2Vec2 dragForce() const;
  void applyDrag();
  // Vertices in the anchor body's frame, from the bodies as they are now.
  void updateVertices();
  // "u_param": nothing advances a cape's mud, so 0 unless a caller does.
  float mudParam() const;
  // A copy of every cape body (per column bottom then top), for callers that
  // refilter the cloth.
  std::vector<b2Body*> getChainBodies() const { return bodies; }

  std::vector<b2Body*> bodies;
  std::vector<b2Body*> topBodies;
  std::vector<b2Body*> bottomBodies;
  b2Body* anchorBody = nullptr;
  PlayerCar* owner = nullptr;
  std::unique_ptr<VertexBuffer> vertexBuffer;
  cocos2d::CCTexture2D* texture = nullptr;
  cocos2d::CCGLProgram* program = nullptr;
  Stage* stage = nullptr;
  b2Vec2 attachPoint{0.0f, 0.0f};
  float length = 0.0f;
  float width = 0.0f;
  float mudTravel = 0.0f;
  int columnCount = kColumnCount;
  int vertexCount = 2 * kColumnCount;
  bool pennant = false;
  int paramLocation = -1;

 private:
  void build(b2World* world, float linearDamping);
  void lookUpProgram();

  attachments::ContextWatch context_;
};
