#pragma once
// The hovercraft's rubber skirt: seventeen small wheels on vertical springs
// under a base body that the hovercraft welds to its chassis, drawn as one
// textured strip from a straight top edge down to the wheels. The wheels run
// from the left end (index 0) to the right.
//
// The node follows the base body (the sprite's body); bodies and joints
// belong to the Box2D world. The caller allocates it, autoreleases it, welds
// the base to its chassis, lists it in the physics world and adds it to the
// vehicle's parent node.
#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "foundation/PhysicsSprite.h"
#include "vehicles/attachments/AttachmentGL.h"

class PhysicsObject;
class Stage;
class VertexBuffer;

class HoverCraftSkirt : public PhysicsSprite {
 public:
  static constexpr int kWheelCount = 17;
  static constexpr float kWheelRadius = 0.2f;
  static constexpr float kSpringHz = 8.0f;
  static constexpr float kSpringDamping = 1.0f;
  // u_param's cap on the mud pool.
  static constexpr float kMudCap = 0.42f;

  // span W and height H in world units; (originX, originY) is where the base
  // body starts; userData goes on every skirt body.
  HoverCraftSkirt(b2World* world, b2Body* chassisBody, float originX, float originY, float span, float height,
                  uint16_t wheelMask, float wheelAngularDamping, Stage* stage, PhysicsObject* userData);
  ~HoverCraftSkirt() override;

  void draw() override;
  bool readsBody(const b2Body* candidate) const override;
  void releaseBody() override;

  // The wheels' resting places for a skirt of this span and height at this
  // origin: evenly spaced, the ends curled upwards.
  static std::vector<cocos2d::CCPoint> restLayout(float originX, float originY, float span, float height);

  void updateVertices();
  float mudParam() const;
  b2Body* baseBody() const { return body; }

  std::vector<cocos2d::CCPoint> restPoints;
  std::vector<b2Body*> wheels;
  std::unique_ptr<VertexBuffer> vertexBuffer;
  cocos2d::CCTexture2D* texture = nullptr;
  cocos2d::CCGLProgram* program = nullptr;
  Stage* stage = nullptr;
  b2Body* chassisBody = nullptr;
  b2Vec2 origin{0.0f, 0.0f};
  float height = 0.0f;
  float halfSpan = 0.0f;
  // Distance driven, advanced by the hovercraft; tints the skirt on the mud pool.
  float mudTravel = 0.0f;
  int wheelCount = kWheelCount;
  int vertexCount = 2 * kWheelCount;
  int paramLocation = -1;

 private:
  void build(b2World* world, float span, uint16_t wheelMask, float wheelAngularDamping, PhysicsObject* userData);
  void lookUpProgram();

  b2Body* ownBase_ = nullptr;
  attachments::ContextWatch context_;
};
