#pragma once
// A physics sprite whose picture spans two bodies: placed at the midpoint of
// the first two, turned along the line from the first to the second and
// shifted by an offset in that turned frame. The snowmobile's ski rests on
// a front and a rear body that move on their own.
//
// Unlike PhysicsSprite::setBody the scale carries no resolution factor, so
// its images ship without an "_HD" variant.
#include <box2d/box2d.h>

#include <vector>

#include "foundation/PhysicsSprite.h"

class MultibodyPhysicsSprite : public PhysicsSprite {
 public:
  struct WeightedBody {
    b2Body* body = nullptr;
    float weight = 1.0f;
  };

  // The ski on its first body, width × height world units; autoreleased,
  // in no world and no node yet.
  static MultibodyPhysicsSprite* createSki(b2Body* firstBody, float width, float height);
  ~MultibodyPhysicsSprite() override;

  cocos2d::CCAffineTransform nodeToParentTransform() override;
  using PhysicsSprite::initWithFile;
  bool initWithFile(const char* fileBaseName, b2Body* body, float width, float height) override;
  void releaseBody() override;
  bool readsBody(const b2Body* candidate) const override;
  void savePreviousTransform() override;
  cocos2d::CCPoint getInterpolatedPosition() override;

  virtual void addBody(b2Body* body, float weight);
  virtual void setOffset(const cocos2d::CCPoint& point);
  virtual void bindBody(b2Body* body, float width, float height);
  // Midpoint of the first two bodies and the angle of the line between
  // them; with fewer than two, the first body's position and angle.
  virtual void getSpanFrame(b2Vec2& centre, float& angle) const;

  float totalWeight = 0.0f;
  std::vector<WeightedBody> bodies;
  cocos2d::CCPoint spanOffset;
};
