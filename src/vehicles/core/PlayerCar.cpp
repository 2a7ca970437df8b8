/*
 * Runs what the cars share: nitro thrust and flames, hazards, liquids, bounds and springs on
 * loops. addFrameForce and addFrameTorque record pushes in one list, which applyFrameForces plays
 * back on the bodies; beginFrameForces empties it, so it has to come before the frame's pushes are
 * added, preStep's included. updateCommon takes contact bits for the front and the rear, lets
 * applyHazards lower a damping factor, then hands that factor to applyLiquids, so those two calls
 * must keep their order.
 */
#include "vehicles/core/PlayerCar.h"

#include <b2compat/b2compat.h>

#include <algorithm>
#include <cmath>

#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "foundation/StageIds.h"
#include "vehicles/core/RunEvents.h"
#include "vehicles/core/WorldQueries.h"
#include "world/Stage.h"

using cocos2d::CCPoint;

namespace {

// Installed with the class: wherever a car can exist, the world can step it.
[[maybe_unused]] const bool playerCarStepsInstalled = [] {
  // The surrounding lambda runs during static initialisation; the stored result exists only to
  // make that happen.
  PhysicsWorld::setVehicleSteps({[](PlayerCar& car) { car.applyFrameForces(); },
                                 [](PlayerCar& car, float stepTime) { car.update(stepTime); }});
  return true;
}();

}  // namespace

PlayerCar::PlayerCar() : PhysicsObject(kType, 0) {}

PlayerCar::PlayerCar(int vehicleIndex, PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody,
                     Stage* stage)
    : PhysicsObject(kType, 0),
      vehicleIndex(vehicleIndex),
      spriteLayer(spriteLayer),
      physics(world),
      groundBody(groundBody),
      world(world ? world->world : nullptr),
      stage(stage) {
  setDirtFlags();
  loadDirtImages();
  if (stage && (stage->isToxic() || stage->getGameMode() == 1 || stage->isCorrosive())) hazardStage = true;
  if (stage && stage->hasHotGround()) {
    const CCPoint offsets[5] = {{-1.2f, -0.8f}, {0, 0}, {0, 0}, {0, 0}, {1.2f, -0.8f}};
    const float strengths[5] = {1.0f, 2.0f, 1.0f, 2.0f, 1.0f};
    const float alphas[5] = {0.4f, 0.5f, 0.5f, 0.5f, 0.4f};
    std::copy(offsets, offsets + 5, fireOffsets);
    std::copy(strengths, strengths + 5, fireStrengths);
    std::copy(alphas, alphas + 5, fireMaxAlphas);
  }
  createHazardEmitter();
  createNitroEffect();
  if (stage && stage->getStageId() == stage_id::kNeon && spriteLayer) {
    if (auto* glow = cocos2d::CCShaderCache::sharedShaderCache()->programForKey("postproc_edgeglow_shader")) {
      // A uniform is written to the program in use, so this has to come before the value is set.
      glow->use();
      glow->setUniformLocationWith4f(glow->getUniformLocationForName("u_params"), 1, 1, 1, 1);
    }
  }
}

PlayerCar::~PlayerCar() { releaseDirt(); }

void PlayerCar::preStep() {
  if (!chassisBody) return;
  const float force = gameLayer ? gameLayer->nitroForce() : 0.0f;
  if (force != 0.0f) {
    const float angle = chassisBody->GetAngle();
    // Pushing through the centre of mass along the chassis's own x axis adds no spin.
    addFrameForce(chassisBody, b2Vec2(std::cos(angle) * force, std::sin(angle) * force),
                  chassisBody->GetWorldCenter());
  }
  const float rate = force != 0.0f ? 100.0f : 0.0f;
  const b2Vec2 v = chassisBody->GetLinearVelocity();
  // A velocity of (34, 0) gives 20; (20, 0) gives about 11.8, which falls under the threshold of
  // 13 and becomes 0.
  float speed = std::fabs(std::max(v.x, v.y)) / 1.7f;
  if (speed < 13.0f) speed = 0.0f;
  for (int i = 0; i < 2; ++i) {
    cocos2d::CCParticleSystemQuad* flames = nitroEmitters[i];
    if (!flames) continue;
    flames->setPosition(getRearExtremePoint());
    flames->setEmissionRate(rate);
    if (i == 0) {
      const float alpha = (force - getNitroForceOffset()) / getNitroForceScale();
      flames->setStartColor(cocos2d::ccc4f(0.3f, 1.0f, 0.3f, alpha));
    }
    // Negative, so the particles leave against their emission angle.
    flames->setSpeed(-speed);
  }
}

CCPoint PlayerCar::getRearExtremePoint() {
  if (!chassisBody) return CCPoint(0, 0);
  // The first fixture made is the last in Box2D's list.
  b2Fixture* first = nullptr;
  for (b2Fixture* f = chassisBody->GetFixtureList(); f; f = f->GetNext()) first = f;
  const b2Vec2 origin = chassisBody->GetPosition();
  if (!first || first->GetType() != b2Shape::e_polygon) return CCPoint(origin.x, origin.y);
  const auto* polygon = static_cast<const b2PolygonShape*>(first->GetShape());
  // Starts at the body origin, so only vertices with a negative x can win; a polygon with none
  // behind the origin yields the origin itself.
  b2Vec2 rearmost(0.0f, 0.0f);
  for (int i = 0; i < polygon->m_count; ++i)
    if (polygon->m_vertices[i].x < rearmost.x) rearmost = polygon->m_vertices[i];
  const b2Vec2 p = chassisBody->GetWorldPoint(rearmost);
  return CCPoint(p.x, p.y);
}

CCPoint PlayerCar::getPosition(bool spriteSource) {
  if (spriteSource && chassisSprite) return chassisSprite->getPosition();
  if (!chassisBody) return CCPoint(0, 0);
  const b2Vec2 p = chassisBody->GetPosition();
  return CCPoint(p.x, p.y);
}

b2Vec2 PlayerCar::getLinearVelocity() { return chassisBody ? chassisBody->GetLinearVelocity() : b2Vec2(0, 0); }

CCPoint PlayerCar::getBoundingBox(CCPoint& centreOffset) {
  // Measured once and kept: while the stored size is not zero, later turns of the car or lost
  // parts do not change the result.
  if (boundsSize.x == 0.0f && boundsSize.y == 0.0f) {
    // Without a seated driver the box grows from the chassis.
    b2Body* start = headBody ? headBody : chassisBody;
    if (!start || !start->GetFixtureList()) {
      centreOffset = CCPoint(0, 0);
      return CCPoint(0, 0);
    }
    // Seeded with a real fixture's box, because a b2AABB has no empty starting value that Combine
    // could grow from.
    b2AABB box = start->GetFixtureList()->GetAABB(0);
    visitedBodies_.clear();
    collectBodyBounds(start, box);
    const b2Vec2 size = box.upperBound - box.lowerBound;
    const b2Vec2 centre = box.GetCenter();
    // The centre is stored relative to the chassis in world axes, so a caller adds it to the
    // current chassis position without turning it.
    const b2Vec2 chassis = chassisBody ? chassisBody->GetPosition() : start->GetPosition();
    boundsSize = CCPoint(size.x, size.y);
    boundsCentre = CCPoint(centre.x - chassis.x, centre.y - chassis.y);
  }
  centreOffset = boundsCentre;
  return boundsSize;
}

void PlayerCar::collectBodyBounds(b2Body* body, b2AABB& box) {
  // Box2D lists a joint at both of its bodies, so without this check the walk would bounce between
  // them forever.
  if (std::find(visitedBodies_.begin(), visitedBodies_.end(), body) != visitedBodies_.end()) return;
  visitedBodies_.push_back(body);
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
    for (int child = 0; child < f->GetShape()->GetChildCount(); ++child) box.Combine(f->GetAABB(child));
  // Follows every joint outward, depth first, so anything jointed to the car, directly or through
  // other bodies, counts toward the box.
  for (b2JointEdge* edge = body->GetJointList(); edge; edge = edge->next) collectBodyBounds(edge->other, box);
}

void PlayerCar::setEffectsPaused(bool paused) {
  for (auto* emitter : fireEmitters)
    if (emitter) emitter->setPaused(paused);
  for (auto* emitter : nitroEmitters)
    if (emitter) emitter->setPaused(paused);
}

void PlayerCar::applyBuoyancy(bool front, bool rear) {
  if (!chassisBody) return;
  // Each end carries half: a buoyancyForce of 100 lifts with 50 at the front and 50 at the rear.
  // The points lie 1 metre either side of the origin along the world's x axis, even when the car
  // is tilted.
  const float lift = 0.5f * buoyancyForce;
  const b2Vec2 origin = chassisBody->GetPosition();
  if (front) chassisBody->ApplyForce(b2Vec2(0, lift), b2Vec2(origin.x + 1.0f, origin.y), true);
  if (rear) chassisBody->ApplyForce(b2Vec2(0, lift), b2Vec2(origin.x - 1.0f, origin.y), true);
}

void PlayerCar::setLinearDamping(float damping) {
  if (chassisBody) chassisBody->SetLinearDamping(damping);
}

void PlayerCar::setAngularDamping(float damping) {
  if (chassisBody) chassisBody->SetAngularDamping(damping);
}

void PlayerCar::applyToSprites(cocos2d::ccColor3B colour) {
  for (cocos2d::CCSprite* sprite : tintSprites) sprite->setColor(colour);
}

// Acts at once and is not recorded, so applyFrameForces does not repeat it.
void PlayerCar::applyCentreForce(b2Vec2 force) {
  if (chassisBody) chassisBody->ApplyForceToCenter(force, true);
}

void PlayerCar::beginFrameForces() { framePushes_.clear(); }

void PlayerCar::addFrameForce(b2Body* body, const b2Vec2& force, const b2Vec2& point) {
  if (body) framePushes_.push_back({body, force, point, 0.0f, true});
}

void PlayerCar::addFrameTorque(b2Body* body, float torque) {
  if (body) framePushes_.push_back({body, b2Vec2(0, 0), b2Vec2(0, 0), torque, false});
}

// Leaves the list as it is, so the same pushes can be applied again for a further step; Box2D
// normally clears applied forces after each one. The list holds raw body pointers, so a body must
// not be destroyed while a push for it is waiting.
void PlayerCar::applyFrameForces() {
  for (const FramePush& push : framePushes_) {
    if (push.atPoint)
      push.body->ApplyForce(push.force, push.point, true);
    else
      push.body->ApplyTorque(push.torque, true);
  }
}

void PlayerCar::updateCommon(int frontContacts, int rearContacts) {
  if (!chassisBody) return;
  const b2Vec2 at = chassisBody->GetPosition();
  if (stage && stage->hasFloorFunction() && stage->getFloorHeight(at.x) > at.y) {
    crashed = true;
    airFrames = 0;
  }
  if (contentLayer) {
    const float fps = contentLayer->frameRate();
    // Between 40 and 55 frames per second the level holds, which keeps it from swinging to and
    // fro. It moves one step per call, not below 5 by lowering nor above 13 by raising.
    if (fps < 40.0f && effectLevel > 5)
      --effectLevel;
    else if (fps > 55.0f && effectLevel < 13)
      ++effectLevel;
  }
  float damping = 1.0f;
  if (stage && stage->hasHotGround()) {
    emitFireParticles(fireEmitters, frontContacts, rearContacts, fireCounters, fireMaxAlphas, fireStrengths,
                      fireOffsets, chassisBody, stage->getStageId() == stage_id::kVolcano ? 512 : 256);
  }
  applyHazards(frontContacts, rearContacts, damping);
  applyLiquids(frontContacts, rearContacts, damping);
  reportJumpDistance(frontContacts, rearContacts);
}

// Uses chassisBody unchecked and relies on updateCommon having returned early without one. The
// stage tests are separate ifs, so one stage can take several branches and the last emitter
// settings win.
void PlayerCar::applyHazards(int frontContacts, int rearContacts, float& damping) {
  if (!stage) return;
  const bool inLiquid = ((frontContacts | rearContacts) & kLiquidBit) != 0;
  const float x = chassisBody->GetPosition().x;
  const float toxic = gameLayer ? gameLayer->toxicLevel() : 0.0f;
  // A toxic level of 50 gives 155; from 127.5 up it is 0. The clamp keeps the cast to a byte in
  // range.
  const auto tintLevel = static_cast<GLubyte>(std::clamp(255.0f - 2.0f * toxic, 0.0f, 255.0f));
  if (stage->isToxic()) {
    if (hazardEmitter && headBody) hazardEmitter->setPosition(CCPoint(headBody->GetPosition().x, headBody->GetPosition().y));
    if (!inLiquid) {
      // Out of the liquid the emission follows the level gathered so far: 50 gives 0.5 per second.
      if (hazardEmitter) hazardEmitter->setEmissionRate(toxic * 0.01f);
    } else {
      const auto under = contentLayer ? contentLayer->componentHazardAt(x) : WorldQueries::ComponentHazard{};
      if (under.componentFound) {
        if (under.hasHazard) {
          if (gameLayer) gameLayer->increaseToxicLevel();
          // Multiplies the liquid damping in applyLiquids, so a hazardous pit slows the car less
          // than a plain one.
          damping = 0.8f;
        }
        // Any pit tints the driver green, toxic or not.
        applyToSprites(cocos2d::ccc3(tintLevel, 255, tintLevel));
      }
      // Set for any liquid contact here, whether or not a component was found below; the
      // frame-rate-driven effectLevel caps the cost until a crash.
      if (hazardEmitter) hazardEmitter->setEmissionRate(crashed ? 3.0f : static_cast<float>(effectLevel));
    }
  }
  if (stage->isCorrosive() && inLiquid && contentLayer) {
    const auto under = contentLayer->componentHazardAt(x);
    if (under.componentFound) {
      if (under.hasHazard) {
        if (gameLayer) gameLayer->increaseToxicLevel();
        damping = 0.8f;
      }
      // Green and blue fade together, so the tint deepens toward red as the level rises: 50 gives
      // (255, 155, 155).
      applyToSprites(cocos2d::ccc3(255, tintLevel, tintLevel));
    }
  }
  if (stage->getGameMode() == 1) {
    if (hazardEmitter) hazardEmitter->setPosition(CCPoint(x, chassisBody->GetPosition().y));
    if (inLiquid && contentLayer) {
      const auto under = contentLayer->componentHazardAt(x);
      if (under.componentFound && under.hasHazard) {
        // Kind 7 alone ends the run here; other hazards only set the emission.
        if (under.hazardKind == 7) crashed = true;
        if (hazardEmitter) hazardEmitter->setEmissionRate(5.0f);
      }
    }
  }
}

// With a liquidDamping of 4 and a hazard factor of 0.8, both ends in liquid give 3.2 and a single
// end gives 1.6.
void PlayerCar::applyLiquids(int frontContacts, int rearContacts, float damping) {
  const bool front = (frontContacts & kLiquidBit) != 0;
  const bool rear = (rearContacts & kLiquidBit) != 0;
  if (front && rear) {
    setLinearDamping(liquidDamping * damping);
    setAngularDamping(liquidDamping * damping);
    applyBuoyancy(true, true);
    ++frontLiquidFrames;
    ++rearLiquidFrames;
  } else if (front) {
    // With one end in, the angular damping stays as an earlier call left it, and the other end's
    // frame counter keeps its count.
    setLinearDamping(liquidDamping * 0.5f * damping);
    applyBuoyancy(true, false);
    ++frontLiquidFrames;
  } else if (rear) {
    setLinearDamping(liquidDamping * 0.5f * damping);
    applyBuoyancy(false, true);
    ++rearLiquidFrames;
  } else {
    // Only with both ends out are the counters cleared and the dry values restored; the hazard
    // factor plays no part here.
    setLinearDamping(dryDamping);
    setAngularDamping(0.0f);
    frontLiquidFrames = 0;
    rearLiquidFrames = 0;
  }
}

// Takes the first belt in the wheel's contact list. On false, including for a null wheel, speed is
// left untouched, so callers must test the result before using it.
bool PlayerCar::findBeltSpeed(b2Body* wheel, float& speed) {
  constexpr int kBeltSubtype = 13;
  for (b2ContactEdge* edge = wheel ? wheel->GetContactList() : nullptr; edge; edge = edge->next) {
    auto* a = b2compat::getUserData<PhysicsObject>(edge->contact->GetFixtureA()->GetBody());
    auto* b = b2compat::getUserData<PhysicsObject>(edge->contact->GetFixtureB()->GetBody());
    if (!a || !b) continue;
    // Either fixture of a contact may belong to the wheel, so both sides are checked.
    PhysicsObject* belt = a->getSubtype() == kBeltSubtype ? a : (b->getSubtype() == kBeltSubtype ? b : nullptr);
    if (!belt || !belt->userValue) continue;
    // A belt's userValue must point to a float that outlives the contact; the cast cannot check
    // this.
    speed = *static_cast<const float*>(belt->userValue);
    return true;
  }
  return false;
}

// Stiffens a wheel's spring with speed on the rollercoaster's loops. On a loop in another stage
// the frequency is left alone, and off the loop it returns to baseFrequency.
void PlayerCar::adjustSpringForLoop(int wheelContacts, b2WheelJoint* joint, float maxFactor, float baseFrequency) {
  if (!joint || !stage || !stage->hasLoops()) return;
  if (wheelContacts & kLoopBit) {
    if (stage->getStageId() != stage_id::kRollercoaster || !chassisBody) return;
    const float speedFactor = std::max(1.0f, 0.1f * chassisBody->GetLinearVelocity().Length());
    // With a base of 4 and a maxFactor of 3, a speed of 25 gives 2.5 × 4 = 10 and a speed of 50 is
    // capped at 12; up to 10 the base holds.
    b2compat::setSpringFrequency(joint, baseFrequency * std::min(maxFactor, speedFactor));
  } else {
    b2compat::setSpringFrequency(joint, baseFrequency);
  }
}
