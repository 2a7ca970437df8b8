/*
 * Places one picture across two moving bodies. Bodies come in through initWithFile and addBody;
 * currentSpanBodies reads where the first two are, spanFrameOf reduces that to a centre and an
 * angle, and placementOf turns the frame, offsets, scale and anchor into the node's matrix. The
 * live path, nodeToParentTransform, and the recorded one, recordedPlacement, both end in
 * placementOf, so equal inputs give equal placements. Weights matter only to
 * getInterpolatedPosition.
 */
#include "vehicles/attachments/MultibodyPhysicsSprite.h"

#include <algorithm>
#include <cmath>

#include "foundation/PhysicsWorld.h"

using namespace cocos2d;

MultibodyPhysicsSprite* MultibodyPhysicsSprite::createSki(b2Body* firstBody, float width, float height) {
  auto* sprite = new MultibodyPhysicsSprite();
  // The sprite is returned even if its image failed to load. It is not autoreleased here, since
  // initWithFile already ends with that and a second one would release it twice.
  sprite->initWithFile("car-snowmobile-ski", firstBody, width, height);
  return sprite;
}

MultibodyPhysicsSprite::~MultibodyPhysicsSprite() {
  if (physicsWorld) physicsWorld->removeSprite(this);
  physicsWorld = nullptr;
}

bool MultibodyPhysicsSprite::initWithFile(const char* fileBaseName, b2Body* body, float width, float height) {
  const bool ok = QZSprite::initWithFile(fileBaseName);
  if (!ok) {
    CCLog("Multibody sprite image missing: %s", fileBaseName ? fileBaseName : "(null)");
    CCSprite::init();
  }
  bindBody(body, width, height);
  bodies.push_back({body, 1.0f});
  totalWeight += 1.0f;
  autorelease();
  return ok;
}

// Each axis is scaled on its own to the wanted size: width 2 on a picture 128 pixels wide gives
// 0.015625.
void MultibodyPhysicsSprite::bindBody(b2Body* body, float width, float height) {
  this->body = body;
  CCTexture2D* texture = getTexture();
  if (!texture) return;
  // QZSprite's setters apply the resolution factor on top: that is intended.
  if (texture->getPixelsWide() > 0) setScaleX(width / static_cast<float>(texture->getPixelsWide()));
  if (texture->getPixelsHigh() > 0) setScaleY(height / static_cast<float>(texture->getPixelsHigh()));
}

void MultibodyPhysicsSprite::addBody(b2Body* body, float weight) {
  if (!body) return;
  bodies.push_back({body, weight});
  totalWeight += weight;
  // Called for its side effects: the node's position and stored matrix take in the new body at
  // once.
  nodeToParentTransform();
}

void MultibodyPhysicsSprite::setOffset(const CCPoint& point) { spanOffset = point; }

MultibodyPhysicsSprite::SpanBodies MultibodyPhysicsSprite::currentSpanBodies() const {
  SpanBodies span;
  if (bodies.empty() || !bodies[0].body) {
    if (body) {
      span.first = body->GetPosition();
      span.firstAngle = body->GetAngle();
    }
    return span;
  }
  span.spanned = 1;
  span.first = bodies[0].body->GetPosition();
  span.firstAngle = bodies[0].body->GetAngle();
  if (bodies.size() < 2 || !bodies[1].body) return span;
  span.spanned = 2;
  span.second = bodies[1].body->GetPosition();
  return span;
}

void MultibodyPhysicsSprite::spanFrameOf(const SpanBodies& span, b2Vec2& centre, float& angle) {
  if (span.spanned < 2) {
    centre = span.first;
    angle = span.firstAngle;
    return;
  }
  // The order of the bodies sets the direction: (0, 0) then (2, 2) gives centre (1, 1) and an
  // angle of π/4, while the other order turns the picture by half a turn.
  const b2Vec2& p0 = span.first;
  const b2Vec2& p1 = span.second;
  centre = 0.5f * (p0 + p1);
  angle = std::atan2(p1.y - p0.y, p1.x - p0.x);
}

void MultibodyPhysicsSprite::getSpanFrame(b2Vec2& centre, float& angle) const {
  spanFrameOf(currentSpanBodies(), centre, angle);
}

bool MultibodyPhysicsSprite::readsBody(const b2Body* candidate) const {
  if (!candidate) return false;
  if (candidate == body) return true;
  return std::any_of(bodies.begin(), bodies.end(), [candidate](const WeightedBody& b) { return b.body == candidate; });
}

void MultibodyPhysicsSprite::releaseBody() {
  PhysicsSprite::releaseBody();
  // Left where it was, but a ski without its bodies is not shown.
  drawEnabled = false;
  bodies.clear();
  totalWeight = 0.0f;
}

void MultibodyPhysicsSprite::savePreviousTransform() {
  getSpanFrame(previousPosition, previousAngle);
  interpolate = true;
}

CCPoint MultibodyPhysicsSprite::getInterpolatedPosition() {
  // The zero check guards the division below. Weights 1 and 3 at x = 0 and 4 give a mean of 12 / 4
  // = 3.
  if (!body || bodies.empty() || totalWeight == 0.0f) return getPosition();
  b2Vec2 sum(0.0f, 0.0f);
  for (const WeightedBody& b : bodies) sum += b.weight * b.body->GetPosition();
  const b2Vec2 mean = (1.0f / totalWeight) * sum;
  if (!interpolate) return CCPoint(mean.x, mean.y);
  return CCPoint(previousPosition.x + (mean.x - previousPosition.x) * interpolationAlpha,
                 previousPosition.y + (mean.y - previousPosition.y) * interpolationAlpha);
}

MultibodyPhysicsSprite::SpanInputs MultibodyPhysicsSprite::currentSpanInputs() const {
  return SpanInputs{currentSpanBodies(), interpolate, interpolationAlpha, previousPosition,
                    previousAngle,       spanOffset,  angleOffset};
}

PhysicsSprite::Placement MultibodyPhysicsSprite::placementOf(const SpanInputs& inputs, const NodeFrame& frame) {
  b2Vec2 c;
  float a = 0.0f;
  spanFrameOf(inputs.bodies, c, a);
  if (inputs.interpolate) {
    const float t = inputs.alpha;
    const b2Vec2& previous = inputs.previousPosition;
    const float previousAngle = inputs.previousAngle;
    c = previous + t * (c - previous);
    // Through sine and cosine, so a turn across ±π takes the short way.
    const float s = std::sin(previousAngle) + (std::sin(a) - std::sin(previousAngle)) * t;
    const float k = std::cos(previousAngle) + (std::cos(a) - std::cos(previousAngle)) * t;
    // Turning from 170° to -170° at t = 0.5, the sines cancel and the cosine stays near -0.98,
    // which gives half a turn; blending the angles themselves would give 0.
    a = std::atan2(s, k);
  }
  const CCPoint& offset = inputs.spanOffset;
  // The offset turns with the span angle alone; angleOffset joins later, so it turns the picture
  // without moving this point.
  const float ca = std::cos(a);
  const float sa = std::sin(a);
  float x = c.x + ca * offset.x - sa * offset.y;
  float y = c.y + sa * offset.x + ca * offset.y;
  const CCPoint& anchor = frame.anchor;
  if (frame.ignoreAnchor) {
    x += anchor.x;
    y += anchor.y;
  }
  const float theta = a + inputs.angleOffset;
  const float ct = std::cos(theta);
  const float st = std::sin(theta);
  const float sx = frame.scaleX;
  const float sy = frame.scaleY;
  // Shifts the matrix origin so that the anchor lands on (x, y): unturned, an anchor of (10, 5) at
  // scale 0.1 moves it by (-1, -0.5).
  if (anchor.x != 0.0f || anchor.y != 0.0f) {
    x += -ct * anchor.x * sx + st * anchor.y * sy;
    y += -st * anchor.x * sx - ct * anchor.y * sy;
  }
  return Placement{CCPoint(c.x, c.y), CCAffineTransformMake(ct * sx, st * sx, -st * sy, ct * sy, x, y)};
}

// Worked out afresh whenever asked: the span has no kept transform to reuse.
CCAffineTransform MultibodyPhysicsSprite::nodeToParentTransform() {
  if (!body) {
    settleRecordedTransform();
    return CCSprite::nodeToParentTransform();
  }
  transformRecorded_ = false;
  const Placement placed = placementOf(currentSpanInputs(), currentNodeFrame());
  // setPosition marks the transform dirty, so it must come before the new matrix is stored and the
  // flag cleared. The inverse is left dirty because it still belongs to the old matrix.
  CCSprite::setPosition(placed.position);
  m_sTransform = placed.transform;
  m_bTransformDirty = false;
  m_bInverseDirty = true;
  return m_sTransform;
}

void MultibodyPhysicsSprite::recordTransform() {
  // Positions and angles are copied by value, so recordedPlacement can work without reading a
  // body.
  recordedInputs_ = currentSpanInputs();
  noteRecorded();
}

PhysicsSprite::Placement MultibodyPhysicsSprite::recordedPlacement() const {
  return placementOf(recordedInputs_, recordedFrame_);
}
