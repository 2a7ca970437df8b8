// What the chopper does during a run: its update after each physics step,
// the fork growing out, the rider settling, the sissy bar taking hits and
// breaking off, the crash, the exhaust and what the camera follows.
#include <b2compat/b2compat.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "foundation/CurvedSprite.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "vehicles/attachments/Cape.h"
#include "vehicles/bikes/PlayerCarChopperBike.h"
#include "vehicles/core/EngineRpm.h"
#include "vehicles/core/LoopSound.h"
#include "vehicles/core/NeckBreak.h"
#include "vehicles/core/VehicleEmitters.h"

using cocos2d::CCPoint;

// The order matters: the sissy bar is dealt with first, so holdFoot and checkCrash already see a
// bar broken off in this same update. Without a chassis nothing runs, which is why the helpers
// called from here use chassisBody untested.
void PlayerCarChopperBike::update(float dt) {
  if (!chassisBody) return;
  updateCommon(wheelContacts.front, wheelContacts.rear);
  updateBreakableParts(dt);
  growFork(dt);
  settle(dt);
  holdFoot();
  // One value serves twice: as the rev level passed to followEngineRpm and as the idle level of
  // the sounds, zero while the engine is off.
  const float idle = engineSoundOn ? 1.0f : 0.0f;
  rpm = followEngineRpm(rpm, throttleState == 1, rearWheelBody->GetAngularVelocity(), idle, dt);
  // Both wheels throw dust at the rear wheel's radius.
  updateWheelEffects(rearDirtEmitter, rearWheelBody, wheelContacts.rear, wheelRadius, 0.0f);
  updateWheelEffects(frontDirtEmitter, frontWheelBody, wheelContacts.front, wheelRadius, 0.0f);
  wheelContacts.groundStep(*this, rearWheelJoint, frontWheelJoint, suspensionFrequency, 1.6f);
  checkCrash();
  countFlips();
  turbo.step(boost, throttleState == 1, dt);
  updateSounds(idle);
  updateExhaustSmoke();
}

// Only marks the struck tube; updateBreakableParts acts on the mark later, as Box2D does not allow
// joints to be destroyed during a step. The strength of the impact is ignored, and a tube whose
// joint is gone takes no more hits.
void PlayerCarChopperBike::onImpact(int, b2Body* ownBody, float) {
  for (CarPart& part : seatParts.parts) {
    if (part.body == ownBody && part.joint) {
      part.hit = true;
      return;
    }
  }
}

// Lengthens the spring a little each update until it reaches the extension plus 1, then fixes the
// result. With an extension of 1.4 the spring grows to about 2.4 and the slider is then limited to
// 0.4 to 2.4.
void PlayerCarChopperBike::growFork(float dt) {
  if (!forkSlider || !forkSpring) return;
  if (tuning.forkExtension + 1.0f > forkSpringLength) {
    forkSpringLength += dt * spec.forkGrowthRate;
    b2compat::setLength(forkSpring, forkSpringLength);
  } else if (tuning.longFork) {
    // From now on the bottom hangs on the spring and the hinge.
    world->DestroyJoint(forkSlider);
    // Clearing both pointers makes the first line return from now on. The spring joint itself
    // stays in the world and keeps carrying the fork; only the growing is over.
    forkSlider = nullptr;
    forkSpring = nullptr;
  } else {
    // A short fork keeps its slider, so this branch runs again in each later update and sets the
    // same limits.
    forkSlider->EnableLimit(true);
    forkSlider->SetLimits(tuning.forkExtension - 1.0f, tuning.forkExtension + 1.0f);
  }
}

// A one-shot timer: the work below runs in the single update that takes settleTimer from above
// zero to zero or less, and the first line returns ever after.
void PlayerCarChopperBike::settle(float dt) {
  if (settleTimer <= 0.0f) return;
  settleTimer -= dt;
  if (settleTimer > 0.0f) return;
  // The sissy bar now meets the ground, the obstacles and the rider.
  b2Body* lower = seatLower().body;
  b2Body* upper = seatUpper().body;
  // Both tubes must have a fixture or neither filter changes. The lower tube's group index is
  // carried over to both, since a fresh b2Filter would reset it to 0.
  if (lower && upper && lower->GetFixtureList() && upper->GetFixtureList()) {
    b2Filter filter;
    filter.groupIndex = lower->GetFixtureList()->GetFilterData().groupIndex;
    filter.categoryBits = static_cast<std::uint16_t>(spec.seatCategory);
    filter.maskBits = static_cast<std::uint16_t>(getChassisMask() | collision::kDriver);
    lower->GetFixtureList()->SetFilterData(filter);
    upper->GetFixtureList()->SetFilterData(filter);
  }
  // The start-up hold ends here: the hand joint gets its limit and the seat joint goes, leaving
  // the rider to the remaining joints and springs.
  if (rider.handJoint) static_cast<b2RevoluteJoint*>(rider.handJoint)->EnableLimit(true);
  if (rider.seatJoint) {
    world->DestroyJoint(rider.seatJoint);
    rider.seatJoint = nullptr;
  }
}

// Acts only after the bar has broken off. It runs after updateBreakableParts, so the frequency set
// here replaces the one releaseRider gave a moment earlier, while the damping ratio of 1 stays.
void PlayerCarChopperBike::holdFoot() {
  if (!seatBrokenOff() || !rider.footJoint) return;
  // The distance between the joint's two anchor points, which is how far the foot has been pulled
  // from its place.
  const float reach = (rider.footJoint->GetAnchorA() - rider.footJoint->GetAnchorB()).Length();
  // A foot pulled off its peg lets go softly; one close to it is held.
  const float hz = reach > spec.footLetGoDistance ? spec.footLooseHz : spec.footFirmHz;
  b2compat::setSpringFrequency(rider.footJoint, hz);
  if (torsoSpring) b2compat::setSpringFrequency(torsoSpring, hz);
}

// Called both when the bar breaks and at the crash, so it can run twice; each pointer is tested
// and seatJoint is cleared to keep the second call harmless. A damping ratio of 1 is critical
// damping: the springs give way without bouncing.
void PlayerCarChopperBike::releaseRider() {
  if (torsoSpring) {
    b2compat::setSpringFrequency(torsoSpring, spec.releasedSpringHz);
    b2compat::setSpringDampingRatio(torsoSpring, 1.0f);
  }
  if (rider.seatJoint) {
    world->DestroyJoint(rider.seatJoint);
    rider.seatJoint = nullptr;
  }
  if (rider.footJoint) {
    b2compat::setSpringFrequency(rider.footJoint, spec.releasedSpringHz);
    b2compat::setSpringDampingRatio(rider.footJoint, 1.0f);
  }
}

// Two things end the run: a hit on the head, or, once the bar is off, an arm stretched until its
// two halves lie further apart than tornArmDistance. Returns true only when this call started the
// crash.
bool PlayerCarChopperBike::checkCrash() {
  // Once crashed the sequence is done: the crack does not sound again.
  if (crashed) return false;
  b2Body* upperArm = rider.body(RiderPart::upperArm);
  b2Body* forearm = rider.body(RiderPart::forearm);
  const bool tornArm = seatBrokenOff() && upperArm && forearm &&
                       (upperArm->GetPosition() - forearm->GetPosition()).Length() > spec.tornArmDistance;
  if (!headHit && !tornArm) return false;
  headHit = true;  // the neck break's own trigger
  // The joints are handed over by the address of their pointers, and releaseRider tests those same
  // pointers again afterwards, so this call comes first.
  NeckBreak::apply(*this, {&headSpring, &torsoSpring, &rider.handJoint, &rider.footJoint});
  releaseRider();
  return true;
}

// Works in two phases: while the bar holds, hits wear it down; once it is off, a countdown leads
// to its removal.
void PlayerCarChopperBike::updateBreakableParts(float dt) {
  if (seatBrokenOff()) {
    // One countdown per update, whichever tube was hit.
    if (!seatLower().body) return;
    // The delay is kept on the lower tube alone. After removeSeat that tube has no body, so the
    // test above ends this phase for good.
    seatLower().removeDelay -= dt;
    if (seatLower().removeDelay < 0.0f) removeSeat();
    return;
  }
  for (CarPart& part : seatParts.parts) {
    // Tested again inside the loop because the first tube may break the bar off, leaving no hinge
    // for the second to use.
    if (!part.hit || seatBrokenOff()) continue;
    part.hit = false;
    // Each struck tube costs one dt, so two tubes hit in the same update wear the bar twice as
    // fast. The mark was just cleared, so wear needs a new impact.
    seatDurability -= dt;
    auto* hinge = static_cast<b2RevoluteJoint*>(seatLower().joint);
    // An upper limit of exactly 0 means the bar is still rigid. Widening the limits ends that
    // state, so the loosening sound plays once.
    if (hinge->GetUpperLimit() == 0.0f) {
      // The first hit loosens the bar.
      hinge->SetLimits(-spec.loosenedLimit, spec.loosenedLimit);
      LoopSound::playOnce(part.impactSound, 0.5f, 1.0f);
    }
    // Box2D angles are not wrapped, but hinged bodies turn over together, so the difference still
    // measures the bend after a flip.
    const float twist = std::fabs(seatLower().body->GetAngle() - chassisBody->GetAngle());
    if (twist > spec.breakTwist || seatDurability <= 0.0f) breakOffSeat(dt);
  }
}

// The bar flies off along the force its hinge last carried and the chassis is pushed the opposite
// way. The reactions must be read before breakOff takes the joint away, and dt must be above zero.
void PlayerCarChopperBike::breakOffSeat(float dt) {
  CarPart& lowerPart = seatLower();
  b2Joint* hinge = lowerPart.joint;
  b2Body* lower = lowerPart.body;
  const auto inverse = static_cast<float>(1.0 / static_cast<double>(dt));
  b2Vec2 push = hinge->GetReactionForce(inverse);
  // A force too small to have a direction is left unnormalised, so the push then comes to almost
  // nothing.
  if (push.Length() >= FLT_EPSILON) push.Normalize();
  const float spin = hinge->GetReactionTorque(inverse) < 0.0f ? -1.0f : 1.0f;
  const b2Vec2 at = lower->GetPosition();
  // Multiplying by the mass makes breakImpulse a change of speed, the same for the light tube and
  // the heavy chassis.
  lower->ApplyLinearImpulse(lower->GetMass() * spec.breakImpulse * push, at, true);
  lower->ApplyAngularImpulse(lower->GetMass() * spin, true);
  const float chassisMass = chassisBody->GetMass();
  chassisBody->ApplyLinearImpulse(-chassisMass * spec.breakImpulse * push, at, true);
  chassisBody->ApplyAngularImpulse(-(chassisMass * spin), true);
  lowerPart.breakOff(world);
  // Loose, the tubes fall like any vehicle piece.
  b2Filter filter = lower->GetFixtureList()->GetFilterData();
  // The rest of the lower tube's filter is kept, and the upper tube receives the same group and
  // mask.
  filter.categoryBits = PlayerCar::kType;
  lower->GetFixtureList()->SetFilterData(filter);
  if (b2Body* upper = seatUpper().body) upper->GetFixtureList()->SetFilterData(filter);
  LoopSound::playOnce(lowerPart.impactSound, 0.5f, 1.0f);
  releaseRider();
}

void PlayerCarChopperBike::removeSeat() {
  // The flag's cloth goes with its pole.
  if (flag && physics) {
    for (b2Body* cloth : flag->getChainBodies()) physics->destroyBody(cloth);
  }
  for (CarPart& part : seatParts.parts) {
    if (physics) {
      part.remove(*physics);
    } else {
      // Destroying a body in Box2D also destroys the joints attached to it, so the joint pointer
      // must be cleared along with the body's.
      if (part.body) world->DestroyBody(part.body);
      part.body = nullptr;
      part.joint = nullptr;
    }
  }
  if (seatTubeTopSprite) seatTubeTopSprite->setVisible(false);
  if (seatTubeSprite) seatTubeSprite->setVisible(false);
}

// After the crash the torso is followed instead of the bike. Callers that ask for the sprite get
// its interpolated position, and the body's own when there is no torso sprite.
CCPoint PlayerCarChopperBike::getPosition(bool spriteSource) {
  if (!crashed || !torsoBody) return PlayerCar::getPosition(spriteSource);
  PhysicsSprite* torso = rider.sprite(RiderPart::torso);
  if (spriteSource && torso) return torso->getInterpolatedPosition();
  const b2Vec2 p = torsoBody->GetPosition();
  return CCPoint(p.x, p.y);
}

b2Vec2 PlayerCarChopperBike::getLinearVelocity() {
  if (crashed && torsoBody) return torsoBody->GetLinearVelocity();
  return PlayerCar::getLinearVelocity();
}

float PlayerCarChopperBike::getTotalMass() {
  if (!chassisBody) return 0.0f;
  // Both fork halves are used untested, so they must exist whenever the chassis does.
  float mass = PlayerCarBikeBase::getTotalMass() + forkTop->GetMass() + forkBottom->GetMass();
  if (seatLower().body) mass += seatLower().body->GetMass();
  return mass;
}

void PlayerCarChopperBike::setEffectsPaused(bool paused) {
  PlayerCarBikeBase::setEffectsPaused(paused);
  pauseEmitters({smokeEmitter}, paused);
}

DieselSmokeSettings PlayerCarChopperBike::smokeSettings() const {
  DieselSmokeSettings s;
  // Zero at the top level and negative below it: engine 1 of 12 gives -11, so rateBase falls from
  // 15 to 4 and endSizeBase from 1.75 to 1.2.
  const float levelsBelowTop = static_cast<float>(levels.engine - maxLevels.engine);
  s.stack = CCPoint(5.0f, 75.0f);
  s.drive = boost;
  s.drift.firstRange = 400;
  s.drift.firstWeight = b2Vec2(0.0f, 0.01f);
  s.drift.secondWeight = b2Vec2(0.35f, 0.0f);
  s.drift.base = b2Vec2(-5.5f * 5.75f, 0.0f);
  s.drift.perDrive = b2Vec2(-15.8f * 5.75f, 0.0f);
  s.drift.velocityShare = 0.75f;
  s.drift.inSpriteFrame = true;
  s.rateBase = levelsBelowTop + 15.0f;
  s.rateSpan = 15.0f;
  s.rateScale = 0.1f * 0.2f;
  s.rateCap = 1.25f;
  s.endSizeBase = levelsBelowTop * 0.05f + 1.75f;
  s.endSizeSpan = 2.25f;
  s.endSizeScale = 0.1f;
  // Reaches full darkness at a boost of 3.5; with no boost it is 0.125.
  s.darkness = std::clamp((boost + 0.5f) * 0.25f, 0.0f, 1.0f);
  s.engineOn = engineSoundOn;
  return s;
}

void PlayerCarChopperBike::updateExhaustSmoke() {
  driveDieselSmoke(smokeEmitter, chassisSprite, chassisBody->GetLinearVelocity(), smokeSettings());
}
