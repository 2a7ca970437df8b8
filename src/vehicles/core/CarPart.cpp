/*
 * Takes a vehicle piece from jointed to loose to removed. Detaching starts a countdown, stepLoose
 * runs it down, fades the piece near the end and then destroys its body. The part list listens to
 * the physics world so that joints destroyed along with a body are cleared here as well.
 */
#include "vehicles/core/CarPart.h"

#include "foundation/PhysicsSprite.h"
#include "world/CollisionBits.h"

b2Filter loosePartFilter() {
  b2Filter filter;
  filter.categoryBits = collision::kLoosePart;
  filter.maskBits = collision::kCarMask;
  filter.groupIndex = 0;
  return filter;
}

// The body is taken by reference, so the caller's own pointer is nulled and a second call only
// hides the sprite again.
void removePart(PhysicsWorld* physics, b2Body*& body, cocos2d::CCSprite* sprite) {
  if (body) {
    if (physics) {
      physics->destroyBody(body);
    } else {
      body->GetWorld()->DestroyBody(body);
    }
  }
  body = nullptr;
  if (sprite) sprite->setVisible(false);
}

void fadePart(cocos2d::CCSprite* sprite, float timer, float scale) {
  if (!sprite) return;
  sprite->setOpacity(static_cast<GLubyte>(static_cast<int>(timer * scale)));
}

void CarPart::breakOff(b2World* world) {
  // Without a world the joint is only forgotten, not destroyed.
  if (joint && world) world->DestroyJoint(joint);
  joint = nullptr;
  orphaned = false;
}

void CarPart::detach(b2World* world, const b2Filter& filter) {
  breakOff(world);
  if (body && body->GetFixtureList()) body->GetFixtureList()->SetFilterData(filter);
  if (sprite && sprite->getParent()) sprite->getParent()->reorderChild(sprite, 2);
  removeDelay = kLoosePartLife;
}

bool CarPart::stepLoose(PhysicsWorld& physics, float dt) {
  if (joint || !body) return false;
  removeDelay -= dt;
  if (removeDelay < 0.0f) {
    remove(physics);
    return true;
  }
  // Removal is tested first and this comparison is strict, so the timer lies in 0 to just under 2
  // and the opacity fits a byte: 1.99 x 128 gives 254, while 2.0 would give 256 and wrap to 0.
  if (removeDelay < kLoosePartFade) fade();
  return false;
}

void CarPart::fade() {
  fadePart(sprite, removeDelay, kLoosePartOpacityScale);
  if (auto* node = dynamic_cast<cocos2d::CCRGBAProtocol*>(attachment))
    node->setOpacity(static_cast<GLubyte>(static_cast<int>(removeDelay * kLoosePartOpacityScale)));
}

void CarPart::remove(PhysicsWorld& physics) {
  // Box2D takes the joint with the body; clear it here, before the goodbye.
  joint = nullptr;
  removePart(&physics, body, sprite);
  if (attachment) attachment->setVisible(false);
}

CarPartList::CarPartList(PhysicsWorld* physics) : physics_(physics) {
  if (physics_) physics_->addGoodbyeListener(this);
}

CarPartList::~CarPartList() {
  // worldGone() nulls physics_, so a list that outlives the world does not call into it.
  if (physics_) physics_->removeGoodbyeListener(this);
}

void CarPartList::jointGone(b2Joint* joint) {
  for (CarPart& part : parts) {
    if (part.joint != joint) continue;
    part.joint = nullptr;
    // Only marked here, because this runs while Box2D is destroying a body.
    part.orphaned = true;
  }
}
