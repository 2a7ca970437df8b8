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

 protected:
  void recordTransform() override;
  Placement recordedPlacement() const override;

 private:
  // The bodies' places the span is made of (`spanned`: 2 both bodies, 1 the
  // first only, 0 the sprite's own body or none).
  struct SpanBodies {
    int spanned = 0;
    b2Vec2 first{0.0f, 0.0f}, second{0.0f, 0.0f};
    float firstAngle = 0.0f;
  };
  // Everything else the transform is made of.
  struct SpanInputs {
    SpanBodies bodies;
    bool interpolate = false;
    float alpha = 0.0f;
    b2Vec2 previousPosition{0.0f, 0.0f};
    float previousAngle = 0.0f;
    cocos2d::CCPoint spanOffset;
    float angleOffset = 0.0f;
  };
  SpanBodies currentSpanBodies() const;
  static void spanFrameOf(const SpanBodies& span, b2Vec2& centre, float& angle);
  SpanInputs currentSpanInputs() const;
  static Placement placementOf(const SpanInputs& inputs, const NodeFrame& frame);
  SpanInputs recordedInputs_;
};
