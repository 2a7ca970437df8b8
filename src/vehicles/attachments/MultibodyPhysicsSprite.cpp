#include "vehicles/attachments/MultibodyPhysicsSprite.h"

#include <algorithm>
#include <cmath>

#include "foundation/PhysicsWorld.h"

using namespace cocos2d;

MultibodyPhysicsSprite* MultibodyPhysicsSprite::createSki(b2Body* firstBody, float width, float height) {
  auto* sprite = new MultibodyPhysicsSprite();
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
  nodeToParentTransform();
}

void MultibodyPhysicsSprite::setOffset(const CCPoint& point) { spanOffset = point; }

void MultibodyPhysicsSprite::getSpanFrame(b2Vec2& centre, float& angle) const {
  if (bodies.empty() || !bodies[0].body) {
    centre = body ? body->GetPosition() : b2Vec2(0.0f, 0.0f);
    angle = body ? body->GetAngle() : 0.0f;
    return;
  }
  const b2Vec2 p0 = bodies[0].body->GetPosition();
  if (bodies.size() < 2 || !bodies[1].body) {
    centre = p0;
    angle = bodies[0].body->GetAngle();
    return;
  }
  const b2Vec2 p1 = bodies[1].body->GetPosition();
  centre = 0.5f * (p0 + p1);
  angle = std::atan2(p1.y - p0.y, p1.x - p0.x);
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
  if (!body || bodies.empty() || totalWeight == 0.0f) return getPosition();
  b2Vec2 sum(0.0f, 0.0f);
  for (const WeightedBody& b : bodies) sum += b.weight * b.body->GetPosition();
  const b2Vec2 mean = (1.0f / totalWeight) * sum;
  if (!interpolate) return CCPoint(mean.x, mean.y);
  return CCPoint(previousPosition.x + (mean.x - previousPosition.x) * interpolationAlpha,
                 previousPosition.y + (mean.y - previousPosition.y) * interpolationAlpha);
}

CCAffineTransform MultibodyPhysicsSprite::nodeToParentTransform() {
  if (!body) return CCSprite::nodeToParentTransform();

  b2Vec2 c;
  float a = 0.0f;
  getSpanFrame(c, a);
  if (interpolate) {
    const float t = interpolationAlpha;
    c = previousPosition + t * (c - previousPosition);
    // Through sine and cosine, so a turn across ±π takes the short way.
    const float s = std::sin(previousAngle) + (std::sin(a) - std::sin(previousAngle)) * t;
    const float k = std::cos(previousAngle) + (std::cos(a) - std::cos(previousAngle)) * t;
    a = std::atan2(s, k);
  }
  CCSprite::setPosition(CCPoint(c.x, c.y));

  const float ca = std::cos(a);
  const float sa = std::sin(a);
  float x = c.x + ca * spanOffset.x - sa * spanOffset.y;
  float y = c.y + sa * spanOffset.x + ca * spanOffset.y;
  const CCPoint& anchor = getAnchorPointInPoints();
  if (m_bIgnoreAnchorPointForPosition) {
    x += anchor.x;
    y += anchor.y;
  }
  const float theta = a + angleOffset;
  const float ct = std::cos(theta);
  const float st = std::sin(theta);
  const float sx = m_fScaleX;
  const float sy = m_fScaleY;
  if (anchor.x != 0.0f || anchor.y != 0.0f) {
    x += -ct * anchor.x * sx + st * anchor.y * sy;
    y += -st * anchor.x * sx - ct * anchor.y * sy;
  }
  m_sTransform = CCAffineTransformMake(ct * sx, st * sx, -st * sy, ct * sy, x, y);
  m_bTransformDirty = false;
  m_bInverseDirty = true;
  return m_sTransform;
}
