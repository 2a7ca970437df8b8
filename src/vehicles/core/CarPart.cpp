#include "vehicles/core/CarPart.h"

#include "foundation/PhysicsSprite.h"

void CarPart::breakOff(b2World* world) {
  if (joint && world) world->DestroyJoint(joint);
  joint = nullptr;
  orphaned = false;
}

void CarPart::fade(float seconds) {
  if (sprite) sprite->runAction(cocos2d::CCFadeOut::create(seconds));
  if (attachment) attachment->runAction(cocos2d::CCFadeOut::create(seconds));
}

void CarPart::remove(PhysicsWorld& physics) {
  // Box2D takes the joint with the body; clear it here, before the goodbye.
  joint = nullptr;
  if (body) physics.destroyBody(body);
  body = nullptr;
  if (sprite) sprite->setVisible(false);
  if (attachment) attachment->setVisible(false);
}

CarPartList::CarPartList(PhysicsWorld* physics) : physics_(physics) {
  if (physics_) physics_->addGoodbyeListener(this);
}

CarPartList::~CarPartList() {
  if (physics_) physics_->removeGoodbyeListener(this);
}

void CarPartList::jointGone(b2Joint* joint) {
  for (CarPart& part : parts) {
    if (part.joint != joint) continue;
    part.joint = nullptr;
    part.orphaned = true;
  }
}
