#pragma once
// A sprite bound to one Box2D body: its image covers the body's size in
// world units and its transform is read from the body whenever the engine
// asks, blended between the last two physics states.
//
// A body must outlive the sprite's use of it: before destroying a body, call
// releaseBody() on its sprites or take them out of the world (removeSprite)
// and stop drawing them.
#include <box2d/box2d.h>

#include "foundation/QZSprite.h"

class PhysicsWorld;

class PhysicsSprite : public QZSprite {
 public:
  PhysicsSprite();
  ~PhysicsSprite() override;

  // Not listed in a world. The node scale is resolutionFactor × height /
  // texture pixel height: unlike setBody the factor stays in, so images
  // made through this must ship without an "_HD" variant.
  static PhysicsSprite* create(const char* fileBaseName, b2Body* body, float height);
  static PhysicsSprite* createWithFrame(const char* frameName, b2Body* body, float width, float height);

  // The three initialisers autorelease the sprite. A missing frame or image
  // logs, leaves the sprite without texture (it draws nothing) and keeps the
  // body; they then return false.
  virtual bool initWithFrameSized(const char* frameName, b2Body* body, float width, float height);
  virtual bool initWithFrame(const char* frameName, b2Body* body, float divisor);
  virtual bool initWithFile(const char* fileBaseName, b2Body* body, float width, float height);
  // Binds the body and scales the image to width × height world units
  // whatever variant was loaded.
  virtual void setBody(b2Body* body, float width, float height, float textureWidth, float textureHeight);
  // Leaves the node where the body is now, leaves the world's list and
  // forgets body and world; the body itself is not destroyed.
  virtual void releaseBody();
  // Whether drawing this sprite reads the body; sprites that draw from
  // other bodies than their own answer for those too.
  virtual bool readsBody(const b2Body* candidate) const { return candidate && candidate == body; }
  // Before each physics step: remember the body's transform. Needs a body.
  virtual void savePreviousTransform();
  // Without offset or angle offset.
  virtual cocos2d::CCPoint getInterpolatedPosition();
  virtual float getInterpolatedAngle();

  using QZSprite::initWithFile;
  void draw() override;
  cocos2d::CCAffineTransform nodeToParentTransform() override;
  bool isDirty() override;
  // Frames with drawing off take down only what the transform is made of as
  // it stands at the walk; the sine, cosine, matrix and node position are
  // worked out from that record when first read, bit for bit what working
  // them out at the walk gives, even after the body moved on.
  void visitWithoutDrawing() override;

  // The readers of the node position see the recorded place.
  using QZSprite::setPosition;
  void setPosition(const cocos2d::CCPoint& position) override;
  const cocos2d::CCPoint& getPosition() const override;
  void getPosition(float* x, float* y) const override;
  float getPositionX() const override;
  float getPositionY() const override;
  void setPositionX(float x) override;
  void setPositionY(float y) override;

  b2Body* body = nullptr;
  PhysicsWorld* physicsWorld = nullptr;
  bool interpolate = false;
  b2Vec2 previousPosition{0.0f, 0.0f};
  float previousAngle = 0.0f;
  float interpolationAlpha = 0.0f;
  cocos2d::CCPoint offset;
  int offsetMode = 1;  // 1: in the sprite's rotated, scaled frame; 0: added to the body position
  float angleOffset = 0.0f;
  bool drawEnabled = true;

 protected:
  // The node's own fields a transform is made of, as they were when taken.
  struct NodeFrame {
    float scaleX = 1.0f, scaleY = 1.0f;
    cocos2d::CCPoint anchor;  // in points
    bool ignoreAnchor = false;
  };
  NodeFrame currentNodeFrame() const;
  // A worked-out transform and the node position that goes with it.
  struct Placement {
    cocos2d::CCPoint position;
    cocos2d::CCAffineTransform transform;
  };
  // Undrawn walk: take down the record (the sprite is not batched and has a
  // body). A class with its own nodeToParentTransform records its own
  // inputs, then calls noteRecorded().
  virtual void recordTransform();
  // Takes down the node's own fields beside the inputs just recorded and
  // counts the transform as worked out: later setters mark it dirty again.
  void noteRecorded();
  // The node position and transform the record gives.
  virtual Placement recordedPlacement() const;
  // The node's own fields as the last record took them.
  NodeFrame recordedFrame_;
  // Before anything reads or writes the node position or transform.
  void settleRecordedTransform() const {
    if (transformRecorded_) const_cast<PhysicsSprite*>(this)->settleNow();
  }
  // A record taken and not yet worked out.
  bool transformRecorded_ = false;

 private:
  bool initWithoutImage(b2Body* body);
  void settleNow();

  // What the last transform was made from.
  struct TransformInputs {
    const b2Body* body = nullptr;
    float x = 0.0f, y = 0.0f, angle = 0.0f;
    float offsetX = 0.0f, offsetY = 0.0f;
    int offsetMode = -1;
    bool operator==(const TransformInputs&) const = default;
  };
  TransformInputs currentInputs() const;
  static Placement placementOf(const TransformInputs& inputs, const NodeFrame& frame);
  TransformInputs transformInputs_;
};

// A physics sprite that makes its own body with one circle or box fixture
// and destroys it with itself.
class PhysicsSpriteShape : public PhysicsSprite {
 public:
  ~PhysicsSpriteShape() override;

  // Without a world: a plain sprite at position. The angle is in radians.
  // The caller sets the body's user data afterwards.
  virtual bool initWithBody(b2World* world, bool dynamic, bool circle, const char* imageName,
                            const cocos2d::CCPoint& position, const cocos2d::CCSize& size, uint16_t categoryBits,
                            uint16_t maskBits, float angle, float density, bool bullet, float friction,
                            bool nameIsFrame);

  b2World* box2dWorld = nullptr;
  b2Body* ownedBody = nullptr;
};
