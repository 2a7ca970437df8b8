/*
 * Draws a sprite where its Box2D body is. currentInputs gathers the body's position and angle,
 * blended with the state savePreviousTransform kept, and placementOf combines them with the node's
 * scale and anchor into a matrix. nodeToParentTransform does this at once and reuses the result
 * while nothing changed; visitWithoutDrawing only stores a record for an unbatched sprite with a
 * body. Both share transformInputs_. A stored record has to be settled before the node position or
 * matrix is read or written, which is why the position accessors start with
 * settleRecordedTransform.
 */
#include "foundation/PhysicsSprite.h"

#include <cmath>

#include "foundation/PhysicsWorld.h"

using namespace cocos2d;

namespace {
constexpr float kRadiansToDegrees = 57.29577951308232f;
}

PhysicsSprite::PhysicsSprite() {
  isPhysicsSprite = true;
  m_bIgnoreAnchorPointForPosition = false;
}

PhysicsSprite::~PhysicsSprite() {
  if (physicsWorld) physicsWorld->removeSprite(this);
}

PhysicsSprite* PhysicsSprite::create(const char* fileBaseName, b2Body* body, float height) {
  auto* sprite = new PhysicsSprite();
  if (sprite->QZSprite::initWithFile(fileBaseName)) {
    sprite->body = body;
    sprite->setScale(height / static_cast<float>(sprite->getTexture()->getPixelsHigh()));
  } else {
    sprite->initWithoutImage(body);
  }
  sprite->autorelease();
  return sprite;
}

PhysicsSprite* PhysicsSprite::createWithFrame(const char* frameName, b2Body* body, float width, float height) {
  auto* sprite = new PhysicsSprite();
  // The initialiser already autoreleases the sprite, on failure too; a second autorelease here
  // would release it once too often.
  sprite->initWithFrameSized(frameName, body, width, height);
  return sprite;
}

bool PhysicsSprite::initWithoutImage(b2Body* body) {
  CCSprite::init();
  this->body = body;
  return false;
}

bool PhysicsSprite::initWithFrameSized(const char* frameName, b2Body* body, float width, float height) {
  CCSpriteFrame* frame = frameName ? CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName) : nullptr;
  bool ok = false;
  if (frame && initWithSpriteFrame(frame)) {
    const CCSize pixels = frame->getOriginalSize();
    setBody(body, width, height, pixels.width, pixels.height);
    ok = true;
  } else {
    CCLog("Invalid spriteFrameName: %s", frameName ? frameName : "(null)");
    initWithoutImage(body);
  }
  autorelease();
  setTextureFilename(frameName ? frameName : "");
  return ok;
}

bool PhysicsSprite::initWithFrame(const char* frameName, b2Body* body, float divisor) {
  CCSpriteFrame* frame = frameName ? CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName) : nullptr;
  // Without a frame there is no size to divide. The sized initialiser repeats the lookup, logs the
  // name and keeps the body.
  if (!frame) return initWithFrameSized(frameName, body, 0.0f, 0.0f);
  const CCSize pixels = frame->getOriginalSize();
  return initWithFrameSized(frameName, body, pixels.width / divisor, pixels.height / divisor);
}

bool PhysicsSprite::initWithFile(const char* fileBaseName, b2Body* body, float width, float height) {
  bool ok = QZSprite::initWithFile(fileBaseName);
  if (ok) {
    CCTexture2D* texture = getTexture();
    setBody(body, width, height, static_cast<float>(texture->getPixelsWide()),
            static_cast<float>(texture->getPixelsHigh()));
  } else {
    CCLog("Physics sprite image missing: %s", fileBaseName ? fileBaseName : "(null)");
    initWithoutImage(body);
  }
  autorelease();
  return ok;
}

void PhysicsSprite::setBody(b2Body* body, float width, float height, float textureWidth, float textureHeight) {
  this->body = body;
  // A body 2 units wide with a texture 100 pixels wide gets scale 0.02 at factor 1 and 0.01 at
  // factor 2. A texture size of zero leaves the scale as it was.
  if (textureWidth > 0.0f) setScaleX(width / (resolutionFactor * textureWidth));
  if (textureHeight > 0.0f) setScaleY(height / (resolutionFactor * textureHeight));
}

void PhysicsSprite::releaseBody() {
  // A record left pending would be worked out at the next read and overwrite the position set
  // below.
  settleRecordedTransform();
  if (body) {
    const b2Vec2 position = body->GetPosition();
    CCSprite::setPosition(CCPoint(position.x, position.y));
    // The engine turns clockwise in degrees, Box2D counter-clockwise in radians.
    CCSprite::setRotation(-(body->GetAngle() + angleOffset) * kRadiansToDegrees);
  }
  // The list is left while the world is still known. Clearing the pointer afterwards keeps the
  // destructor from removing the sprite a second time.
  if (physicsWorld) physicsWorld->removeSprite(this);
  physicsWorld = nullptr;
  body = nullptr;
  interpolate = false;
  // From here on the base class builds the matrix from the node's own fields, so the one made from
  // the body must not be reused.
  setTransformDirty();
}

void PhysicsSprite::savePreviousTransform() {
  previousPosition = body->GetPosition();
  previousAngle = body->GetAngle();
  // Until the first save there is no earlier state to blend from, and the body's current transform
  // is used as it is.
  interpolate = true;
}

CCPoint PhysicsSprite::getInterpolatedPosition() {
  if (!body) return getPosition();
  const b2Vec2 p = body->GetPosition();
  if (!interpolate) return CCPoint(p.x, p.y);
  // Alpha 0 gives the saved state and 1 the current one: from x 10 to x 14, alpha 0.25 gives 11.
  return CCPoint(previousPosition.x + (p.x - previousPosition.x) * interpolationAlpha,
                 previousPosition.y + (p.y - previousPosition.y) * interpolationAlpha);
}

float PhysicsSprite::getInterpolatedAngle() {
  if (!body) return 0.0f;
  const float angle = body->GetAngle();
  if (!interpolate) return angle;
  return previousAngle + (angle - previousAngle) * interpolationAlpha;
}

// A moving body is redrawn while awake. Static bodies never wake in this
// Box2D (the older one started them awake), yet their sprites still need
// placing, and a pick-up is moved by hand: they always count as moved.
bool PhysicsSprite::isDirty() {
  if (!body) return m_bDirty;
  return body->IsAwake() || body->GetType() == b2_staticBody;
}

void PhysicsSprite::draw() {
  if (drawEnabled) CCSprite::draw();
}

PhysicsSprite::TransformInputs PhysicsSprite::currentInputs() const {
  b2Vec2 p = body->GetPosition();
  float angle = body->GetAngle();
  if (offsetMode == 0) p += b2Vec2(offset.x, offset.y);
  if (interpolate) {
    p = previousPosition + interpolationAlpha * (p - previousPosition);
    angle = previousAngle + (angle - previousAngle) * interpolationAlpha;
  }
  return TransformInputs{body, p.x, p.y, angle + angleOffset, offset.x, offset.y, offsetMode};
}

PhysicsSprite::NodeFrame PhysicsSprite::currentNodeFrame() const {
  return NodeFrame{m_fScaleX, m_fScaleY, getAnchorPointInPoints(), m_bIgnoreAnchorPointForPosition};
}

PhysicsSprite::Placement PhysicsSprite::placementOf(const TransformInputs& inputs, const NodeFrame& frame) {
  float x = inputs.x;
  float y = inputs.y;
  const CCPoint& anchor = frame.anchor;
  // Here the position names the corner of the unscaled image. Adding the anchor first makes up for
  // its removal below, so at scale 1 and angle 0 the corner lands on the position.
  if (frame.ignoreAnchor) {
    x += anchor.x;
    y += anchor.y;
  }
  const float r = inputs.angle;
  const float c = std::cos(r);
  const float s = std::sin(r);
  const float sx = frame.scaleX;
  const float sy = frame.scaleY;
  // The matrix needs the place of the image's corner, so the scaled and rotated anchor is
  // subtracted. At angle 0, position (10, 10), anchor (50, 20) and scale 0.1, the corner is at (5,
  // 8).
  if (anchor.x != 0.0f || anchor.y != 0.0f) {
    x += -c * anchor.x * sx + s * anchor.y * sy;
    y += -s * anchor.x * sx - c * anchor.y * sy;
  }
  CCAffineTransform t = CCAffineTransformMake(c * sx, s * sx, -s * sy, c * sy, x, y);
  // Applied inside the finished matrix, the offset is scaled and turned with the sprite: (10, 0)
  // at scale 0.1 and a quarter turn moves it 1 unit along y.
  if (inputs.offsetMode == 1) t = CCAffineTransformTranslate(t, inputs.offsetX, inputs.offsetY);
  return Placement{CCPoint(inputs.x, inputs.y), t};
}

CCAffineTransform PhysicsSprite::nodeToParentTransform() {
  if (!body) {
    settleRecordedTransform();
    return CCSprite::nodeToParentTransform();
  }
  // A body at rest gives the same transform every frame: the sine and cosine
  // are worked out again only when something it is made of changed (any
  // setter of the node's own transform marks it dirty).
  const TransformInputs inputs = currentInputs();
  if (!m_bTransformDirty && transformInputs_ == inputs) {
    // Equal inputs may come from an undrawn walk whose matrix was not worked out yet; m_sTransform
    // is valid only after this.
    settleRecordedTransform();
    return m_sTransform;
  }
  // The placement made below replaces a pending record. If the flag stayed set, the next read
  // would bring the old place back.
  transformRecorded_ = false;
  transformInputs_ = inputs;
  const Placement placed = placementOf(inputs, currentNodeFrame());
  // Reading the position back gives the drawn place.
  CCSprite::setPosition(placed.position);
  m_sTransform = placed.transform;
  // Cleared after the position is set, because that setter marks the transform dirty; the other
  // way round, the cached matrix would not be reused.
  m_bTransformDirty = false;
  m_bInverseDirty = true;
  return m_sTransform;
}

void PhysicsSprite::visitWithoutDrawing() {
  if (!m_bVisible) return;
  // A batched sprite's setters mark its batch: those keep the eager path.
  if (body && !m_pobBatchNode) {
    recordTransform();
  } else {
    nodeToParentTransform();
  }
  visitChildrenWithoutDrawing();
}

void PhysicsSprite::recordTransform() {
  const TransformInputs inputs = currentInputs();
  // An unchanged record stays as it is, whether it is still pending or already worked out.
  if (!m_bTransformDirty && transformInputs_ == inputs) return;
  transformInputs_ = inputs;
  noteRecorded();
}

void PhysicsSprite::noteRecorded() {
  // Copied now, so that a scale or anchor set before the record is read does not alter the
  // recorded place.
  recordedFrame_ = currentNodeFrame();
  transformRecorded_ = true;
  m_bTransformDirty = false;
  m_bInverseDirty = true;
}

PhysicsSprite::Placement PhysicsSprite::recordedPlacement() const {
  return placementOf(transformInputs_, recordedFrame_);
}

void PhysicsSprite::settleNow() {
  // Cleared before the virtual call: an override that reads the position would otherwise end up
  // here again without end.
  transformRecorded_ = false;
  const Placement placed = recordedPlacement();
  // The fields are written directly because setPosition would settle again and mark the transform
  // dirty. The dirty flag stays untouched, so a setter called since the record still counts.
  m_obPosition = placed.position;
  m_sTransform = placed.transform;
}

void PhysicsSprite::setPosition(const CCPoint& position) {
  // Settling afterwards would put the recorded position over the new one.
  settleRecordedTransform();
  QZSprite::setPosition(position);
}

const CCPoint& PhysicsSprite::getPosition() const {
  settleRecordedTransform();
  return QZSprite::getPosition();
}

void PhysicsSprite::getPosition(float* x, float* y) const {
  settleRecordedTransform();
  QZSprite::getPosition(x, y);
}

float PhysicsSprite::getPositionX() const {
  settleRecordedTransform();
  return QZSprite::getPositionX();
}

float PhysicsSprite::getPositionY() const {
  settleRecordedTransform();
  return QZSprite::getPositionY();
}

void PhysicsSprite::setPositionX(float x) {
  // Only x is replaced, so y must first be brought up to the recorded place.
  settleRecordedTransform();
  QZSprite::setPositionX(x);
}

void PhysicsSprite::setPositionY(float y) {
  settleRecordedTransform();
  QZSprite::setPositionY(y);
}

PhysicsSpriteShape::~PhysicsSpriteShape() {
  // The Box2D world must still exist here. releaseBody clears body but not ownedBody, so a
  // released shape still destroys its body at this point. The base destructor then leaves the
  // PhysicsWorld list.
  if (ownedBody && box2dWorld) box2dWorld->DestroyBody(ownedBody);
  ownedBody = nullptr;
  body = nullptr;
}

bool PhysicsSpriteShape::initWithBody(b2World* world, bool dynamic, bool circle, const char* imageName,
                                      const CCPoint& position, const CCSize& size, uint16_t categoryBits,
                                      uint16_t maskBits, float angle, float density, bool bullet, float friction,
                                      bool nameIsFrame) {
  box2dWorld = world;
  ownedBody = nullptr;
  if (world) {
    b2BodyDef def;
    def.type = dynamic ? b2_dynamicBody : b2_staticBody;
    def.position.Set(position.x, position.y);
    def.angle = angle;
    def.bullet = bullet;
    ownedBody = world->CreateBody(&def);

    // The fixture definition only points at its shape, so both shapes are declared outside the
    // branches to live until CreateFixture, which makes its own copy.
    b2CircleShape circleShape;
    b2PolygonShape boxShape;
    b2FixtureDef fixture;
    if (circle) {
      // For a circle the width is the diameter and the height has no effect on the fixture, though
      // it still scales the image.
      circleShape.m_radius = size.width * 0.5f;
      fixture.shape = &circleShape;
    } else {
      // SetAsBox takes half extents: a size of 4 by 2 is passed as 2 and 1.
      boxShape.SetAsBox(size.width * 0.5f, size.height * 0.5f);
      fixture.shape = &boxShape;
    }
    fixture.friction = friction;
    fixture.density = density;
    fixture.restitution = 0.0f;
    fixture.isSensor = false;
    fixture.filter.categoryBits = categoryBits;
    fixture.filter.maskBits = maskBits;
    fixture.filter.groupIndex = 0;
    ownedBody->CreateFixture(&fixture);
  } else {
    setPosition(position);
  }
  // Without a world ownedBody is null here: the image is still scaled to size, and the node's own
  // position places it.
  return nameIsFrame ? initWithFrameSized(imageName, ownedBody, size.width, size.height)
                     : initWithFile(imageName, ownedBody, size.width, size.height);
}
