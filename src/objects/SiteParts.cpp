/*
 * Makes the steel parts and ropes shared by site objects and keeps their pictures in step with the
 * physics. A PartSpec describes a part, makePart turns it into a sprite with a body, and
 * tileGirder then fits the girder art to its length. Ropes come in two halves: a joint from rope
 * and a picture from ropeSprite, which followRope has to realign whenever the bodies have moved.
 */
#include "objects/SiteParts.h"

#include <b2compat/b2compat.h>

#include <cmath>

#include "foundation/DisplayFacts.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/QZSprite.h"

using namespace cocos2d;

namespace site_parts {

namespace {
constexpr float kRadiansToDegrees = 57.29578f;
constexpr float kGirderTileUnits = 2.5f;
constexpr float kGirderTilePixelsWide = 128.0f;
constexpr float kGirderTilePixelsHigh = 64.0f;
constexpr float kRopeWidthScale = 0.01f;
}  // namespace

PartSpec swingingGirder(float length) {
  return PartSpec{"construction-girder", true, length, 1.0f, 0.8f, 0.1f, kGirderCategory, kSiteMask};
}

PartSpec slungGirder(float length) {
  return PartSpec{"construction-girder", true, length, 1.0f, 0.4f, 0.2f, kGirderCategory, kSiteMask};
}

// The caller has to add the sprite to a node or retain it, or it goes when the autorelease pool
// drains.
PhysicsSpriteShape* makePart(b2World* world, const PartSpec& spec, const CCPoint& at) {
  if (!world) return nullptr;
  auto* part = new PhysicsSpriteShape();
  // initWithBody autoreleases the sprite.
  part->initWithBody(world, spec.dynamic, false, spec.image, at, CCSize(spec.width, spec.height), spec.category,
                     spec.mask, 0.0f, spec.density, false, spec.friction, false);
  return part;
}

void tileGirder(PhysicsSpriteShape* girder, float length, bool lowResolution) {
  // A zero length would give an empty rectangle and a division by zero below.
  if (!girder || !girder->getTexture() || length <= 0.0f) return;
  const float s = lowResolution ? 0.5f : 1.0f;
  const float tiles = length / kGirderTileUnits;
  // Length 5 is two tiles: a rectangle of 256 x 64, or 128 x 32 at the low tier. It may be wider
  // than the texture, which the repeat mode below turns into repeated tiles.
  girder->setTextureRect(CCRect(0.0f, 0.0f, tiles * s * kGirderTilePixelsWide, s * kGirderTilePixelsHigh));
  // Scaled from the rectangle itself: the tier halves the rectangle whether
  // or not half-size art was loaded, and the girder must stay L x 1.
  const CCSize rect = girder->getContentSize();
  // The qualified call runs CCSprite's own setter and skips any override in the derived class. For
  // length 5 at the normal tier the scales are 5/256 and 1/64.
  girder->CCSprite::setScaleX(length / rect.width);
  girder->CCSprite::setScaleY(1.0f / rect.height);
  girder->getTexture()->setTexParameters(ccTexParams{GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_REPEAT});
}

b2DistanceJoint* rope(b2World* world, b2Body* a, const b2Vec2& anchorA, b2Body* b, const b2Vec2& anchorB) {
  if (!world || !a || !b) return nullptr;
  // Zero frequency and zero damping make the joint rigid instead of springy.
  return b2compat::createDistanceJoint(world, a, b, anchorA, anchorB, 0.0f, 0.0f, false);
}

CCSprite* ropeSprite() {
  QZSprite* sprite = QZSprite::create("junkyard-rope");
  if (!sprite) return nullptr;
  sprite->setAnchorPoint(CCPoint(0.5f, 1.0f));
  sprite->setScaleX(kRopeWidthScale);
  return sprite;
}

float ropeRotation(const b2Vec2& a, const b2Vec2& b) {
  // With b straight below a, atan2 gives -90 degrees and the result is 0. With b level to the
  // right it gives 0 and the result is -90, a quarter turn counterclockwise.
  return -90.0f - std::atan2(b.y - a.y, b.x - a.x) * kRadiansToDegrees;
}

void followRope(CCSprite* sprite, b2Joint* joint, float factor, bool moveToAnchor) {
  if (!sprite || !joint) return;
  const b2Vec2 a = joint->GetAnchorA();
  const b2Vec2 b = joint->GetAnchorB();
  sprite->setRotation(ropeRotation(a, b));
  // Anchors 3 apart with factor 0.02 give scale 0.06; a factor of 0 leaves the present length
  // alone.
  if (factor > 0.0f) sprite->setScaleY((a - b).Length() * factor);
  // Relies on the picture's anchor point being its top centre, as ropeSprite sets it, so that the
  // top sits on the first anchor.
  if (moveToAnchor) sprite->setPosition(CCPoint(a.x, a.y));
}

bool lowResolutionTier() { return displayFacts().resolutionTier == 0; }

}  // namespace site_parts
