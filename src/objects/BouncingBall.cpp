/*
 * Ties a body that the scene already made to a sprite and a material, then runs two separate
 * timers on it. A car hit plays the thud and raises a flag that the frame update lowers again;
 * travel to the right starts a fade that ends with the body disabled. The body is not destroyed
 * here: the destructor gives back just the sprite.
 */
#include "objects/BouncingBall.h"

#include <b2compat/b2compat.h>

#include <algorithm>
#include <cmath>

#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "objects/SceneObjectSupport.h"

using namespace cocos2d;

namespace {
constexpr const char* kHitSound = "audio/sandbag-hit.ogg";
constexpr float kThudGap = 1.0f;
}  // namespace

BouncingBall* BouncingBall::createFromJson(JsonObjectNode* sceneNode, PhysicsWorld* physicsWorld, b2Body* body,
                                           const char* imageFile, float imageSize, float friction,
                                           float restitution, float density) {
  if (!physicsWorld || !physicsWorld->world || !body) return nullptr;
  auto* ball = new BouncingBall();
  ball->init();
  ball->autorelease();
  ball->physicsWorld = physicsWorld;
  ball->world = physicsWorld->world;
  ball->sceneNode = sceneNode;
  ball->body = body;
  ball->sprite = PhysicsSprite::create(imageFile, body, imageSize);
  ball->sprite->retain();
  ball->sprite->setOpacity(255);
  physicsWorld->addSprite(ball->sprite);
  ball->startX = body->GetPosition().x;
  ball->startY = body->GetPosition().y;
  b2compat::setUserData<PhysicsObject>(body, ball);
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
    f->SetFriction(friction);
    f->SetDensity(density);
    f->SetRestitution(restitution);
  }
  // Changing a fixture's density leaves the body's mass as it was until this recomputes it.
  body->ResetMassData();
  return ball;
}

BouncingBall::~BouncingBall() {
  if (sprite) {
    if (physicsWorld) physicsWorld->removeSprite(sprite);
    sprite->release();
  }
}

void BouncingBall::onCarHit() {
  if (hit) return;
  scene_objects::playEffect(kHitSound);
  hit = true;
  hitTimer = 0.0f;
}

void BouncingBall::preFrameUpdate(double dt) {
  CCNode::preFrameUpdate(dt);
  const float step = static_cast<float>(dt);
  // Gone latches, so a ball that rolls back left still fades.
  if (!gone && body && body->GetPosition().x - startX > kGoneDistance) {
    gone = true;
    fade = 1.0f;
  }
  if (gone) {
    if (fade > 0.0f) {
      // Fade falls by the frame time, from 1 to 0 in about a second; the body stays enabled until
      // a frame after that.
      sprite->setOpacity(static_cast<GLubyte>(std::max(0, static_cast<int>(fade * 255.0f))));
      fade -= step;
    } else if (body && body->IsEnabled()) {
      body->SetEnabled(false);
    }
  }
  if (hit) {
    // With steps of 0.25 the timer reads 1.0 after four frames and 1.25 on the fifth, which clears
    // the flag.
    if (hitTimer <= kThudGap) hitTimer += step;
    if (hitTimer > kThudGap) hit = false;
  }
}
