// The hippie van falls apart: struck pieces break off, drift and fade; the
// tyres wear, wobble on a growing rim bump and come off; standing still and
// upright with a tyre off, the driver gets out and puts it back on. One
// emitter shows the repair smoke, the dust of a broken-off roof or side door
// and the steam of the boost.
#include <b2compat/b2compat.h>

#include <cmath>

#include "SimpleAudioEngine.h"
#include "foundation/GameRandom.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsSprite.h"
#include "vehicles/bikes/PlayerCarHippieVan.h"
#include "vehicles/core/VehicleBodies.h"

using cocos2d::CCPoint;

namespace {

// The pieces whose crash silences the following ones for a while and which can raise the dust.
bool vanCoolsCrashSound(PlayerCarHippieVan::Piece p) {
  return p == PlayerCarHippieVan::roof || p == PlayerCarHippieVan::leftDoor || p == PlayerCarHippieVan::rightDoor;
}

// A missing sprite, or one not yet added to a parent, is skipped.
void reorderVanSprite(cocos2d::CCNode* node, int z) {
  if (node && node->getParent()) node->getParent()->reorderChild(node, z);
}

// One case of the smoke emitter's settings.
struct VanSmoke {
  CCPoint position;  // chassis sprite pixels
  CCPoint positionVariance;
  float life;
  float startSize;
  float endSize;
  float jitter;
  cocos2d::ccColor4F startColour;
  cocos2d::ccColor4F endColour;
  cocos2d::ccColor4F startColourVariance;
  // Multiplied by the effect level, so level 0 emits nothing.
  float rateFactor;
};

constexpr cocos2d::ccColor4F kVanSteamWhite{1.0f, 1.0f, 1.0f, 0.1f};
constexpr cocos2d::ccColor4F kVanSteamGone{1.0f, 1.0f, 1.0f, 0.0f};
constexpr cocos2d::ccColor4F kVanDust{0.8f, 1.0f, 0.8f, 0.005f};
constexpr cocos2d::ccColor4F kVanDustGone{0.8f, 1.0f, 0.8f, 0.0f};

// The smoke rises at the end where the tyre is missing: x 400 for the front, 100 for the rear.
VanSmoke vanRepairSmoke(bool frontOff) {
  return {frontOff ? CCPoint(400.0f, 40.0f) : CCPoint(100.0f, 40.0f), CCPoint(0.5f, 0.5f), 0.8f, 1.25f, 3.5f, 0.01f,
          kVanSteamWhite, kVanSteamGone, {0.0f, 0.0f, 0.0f, 0.3f}, 8.0f};
}

VanSmoke vanBreakDust(CCPoint at, float spread) {
  return {at, CCPoint(spread, 0.0f), 2.0f, 1.0f, 4.0f, 0.001f, kVanDust, kVanDustGone, {0.0f, 0.0f, 0.0f, 0.1f}, 10.0f};
}

VanSmoke vanBoostSteam() {
  return {CCPoint(60.0f, 115.0f), CCPoint(0.0f, 0.0f), 0.7f, 0.75f, 3.5f, 0.01f, kVanSteamWhite, kVanSteamGone,
          {0.0f, 0.0f, 0.0f, 0.2f}, 4.0f};
}

// The emitter's settings for one update: the source carried from the
// chassis picture's pixels into the emitter's space, the drift with the
// van's velocity and a jitter, a random spin.
void applyVanSmoke(cocos2d::CCParticleSystemQuad* smokeEmitter, cocos2d::CCSprite* chassisSprite, const b2Vec2& v,
                float resolutionScale, int effectLevel, const VanSmoke& smoke) {
  // The position is scaled first and then carried through the sprite's transform, so the source
  // turns and moves with the chassis.
  const CCPoint at(smoke.position.x * resolutionScale, smoke.position.y * resolutionScale);
  smokeEmitter->setSourcePosition(cocos2d::CCPointApplyAffineTransform(at, chassisSprite->nodeToParentTransform()));
  smokeEmitter->setPosVar(smoke.positionVariance);
  smokeEmitter->setLife(smoke.life);
  smokeEmitter->setStartSize(smoke.startSize);
  smokeEmitter->setEndSize(smoke.endSize);
  // The draw runs from -100 to 99; with a jitter of 0.01 the drift varies by about 1 either way.
  const float jitterX = static_cast<float>(gameRand() % 200 - 100) * smoke.jitter;
  const float jitterY = static_cast<float>(gameRand() % 200 - 100) * smoke.jitter;
  smokeEmitter->setGravity(CCPoint(v.x * 0.35f + jitterX, v.y * 0.35f + jitterY));
  const float spin = static_cast<float>(gameRand() % 1000);
  smokeEmitter->setStartSpin(spin);
  // The end spin lies between 10 degrees below and 9 above the start, so particles turn only
  // slightly.
  smokeEmitter->setEndSpin(spin - 10.0f + static_cast<float>(gameRand() % 20));
  smokeEmitter->setStartColor(smoke.startColour);
  smokeEmitter->setEndColor(smoke.endColour);
  smokeEmitter->setStartColorVar(smoke.startColourVariance);
  smokeEmitter->setEmissionRate(static_cast<float>(effectLevel) * smoke.rateFactor);
}

}  // namespace

// ---- impacts and loose pieces ----

void PlayerCarHippieVan::onImpact(int otherType, b2Body* ownBody, float normalImpulse) {
  if (!ownBody) return;
  if (ownBody == frontWheel) {
    // Above the threshold the whole impulse is taken off, not just the excess. Health may fall
    // below zero, which is what updateTires looks for.
    if (normalImpulse > kHippieVan.tireImpactThreshold) frontTireHealth -= normalImpulse;
    return;
  }
  if (ownBody == rearWheel) {
    if (normalImpulse > kHippieVan.tireImpactThreshold) rearTireHealth -= normalImpulse;
    return;
  }
  // Obstacles have a threshold of their own; everything else shares the general one.
  const float threshold =
      otherType == collision::kObstacle ? kHippieVan.movableImpactThreshold : kHippieVan.impactThreshold;
  if (normalImpulse <= threshold) return;
  for (CarPart& part : pieces.parts) {
    // A piece that has lost its joint is already loose and cannot be struck again.
    if (part.body != ownBody || !part.joint) continue;
    part.hit = true;
    return;
  }
}

// Frees one piece, then decides on its sound and dust. Both depend on which piece it is: the roof
// and side doors start the sound cooldown, so smaller pieces breaking right after them stay
// silent.
void PlayerCarHippieVan::breakOff(Piece p) {
  CarPart& part = piece(p);
  part.detach(world, detachedPartFilter);
  if (soundEnabled && crashSoundCooldown <= 0.0f) {
    // A new break cuts the last one's crash short.
    if (crashSoundId != LoopSound::kNone) CocosDenshion::SimpleAudioEngine::sharedEngine()->stopEffect(crashSoundId);
    crashSoundId = LoopSound::playOnce(part.impactSound, kHippieVan.crashSoundVolume, 1.0f);
    if (vanCoolsCrashSound(p)) crashSoundCooldown = kHippieVan.crashSoundCooldown;
  }
  if (!breakSmokeUsed && vanCoolsCrashSound(p)) {
    // breakSmokeUsed stays set after the puff ends, so a second large piece raises no dust. The
    // body is remembered so that updateSmoke can tell which piece the dust belongs to.
    breakSmokeUsed = breakSmokeActive = true;
    breakSmokeTime = runTime;
    breakSmokeBody = part.body;
  }
}

void PlayerCarHippieVan::updateLooseParts(float dt) {
  if (crashSoundCooldown > 0.0f) crashSoundCooldown -= dt;
  // The index is cast to Piece, so the order of pieces.parts must match the enum.
  for (std::size_t i = 0; i < pieces.parts.size(); ++i) {
    const auto p = static_cast<Piece>(i);
    CarPart& part = piece(p);
    // A piece whose weld went with its partner's body breaks off like a struck one.
    if (part.orphaned && part.body) part.hit = true;
    // The hit mark is not cleared here: the first pass breaks the piece off, and later passes find
    // no joint and step the loose piece instead. This relies on detach ending both the joint and
    // the orphaned state.
    if (!part.hit) continue;
    // The front piece goes whenever the cockpit does, even if nothing struck it.
    if (p == cockpit) piece(frontPiece).hit = true;
    if (part.joint || part.orphaned) {
      breakOff(p);
    } else if (part.body && physics) {
      part.stepLoose(*physics, dt);
    }
  }
}

// ---- tyres ----

void PlayerCarHippieVan::setTireLook(bool front, int look) {
  (front ? frontTireLook : rearTireLook) = look;
  PhysicsSprite* sprite = front ? frontTireSprite : rearTireSprite;
  // Without a frame for this look the old picture stays, but the shapes below still change.
  if (sprite && tireFrames[look]) sprite->setDisplayFrame(tireFrames[look]);
  // Both fixtures are used untested, so they must exist for either wheel. Writing the radius
  // straight into a shape changes its contacts but does not make Box2D recompute the wheel's mass.
  b2Fixture* bump = rimBump(front);
  b2Fixture* circle = tireCircle(front);
  if (look == nearlyFlat) {
    bump->GetShape()->m_radius = kHippieVan.nearlyFlatBump * wheelRadius;
    circle->GetShape()->m_radius = kHippieVan.nearlyFlatTire * wheelRadius;
  } else if (look == worn) {
    // Only the bump grows at this stage; the tyre circle keeps its radius until the tyre is nearly
    // flat.
    bump->GetShape()->m_radius = kHippieVan.wornBump * wheelRadius;
  } else {
    bump->GetShape()->m_radius = 0.0f;
    circle->GetShape()->m_radius = wheelRadius;
  }
}

void PlayerCarHippieVan::loseTire(bool front) {
  LoopSound::playOnce("audio/crash01.ogg", 1.0f, 1.0f);
  // A reference to the member itself, so setting it to null is seen elsewhere: a null joint is how
  // the other methods know which wheel is off.
  b2WheelJoint*& joint = front ? frontJoint : rearJoint;
  world->DestroyJoint(joint);
  joint = nullptr;
  // The count raises the health of the replacement tyre in finishRepair.
  ++tiresLost;
  // While this is set updateTires lets no second tyre come off.
  tireOff = true;
  b2Body* wheel = front ? frontWheel : rearWheel;
  // Box2D clears forces after a step, so this is a single nudge and not a lasting pull.
  wheel->ApplyForce(b2Vec2(10.0f, -5.0f), wheel->GetWorldCenter(), true);
  // Raised to 2 while the wheel is loose; finishRepair puts it back to 0.
  reorderVanSprite(front ? frontTireSprite : rearTireSprite, 2);
}

void PlayerCarHippieVan::fadeDriver(bool in) {
  // The casts give the three sprites one common type for the list; missing ones are skipped.
  for (cocos2d::CCNode* node : {static_cast<cocos2d::CCNode*>(torsoSprite), static_cast<cocos2d::CCNode*>(headSprite),
                                static_cast<cocos2d::CCNode*>(legSprite)}) {
    if (!node) continue;
    if (in)
      node->runAction(cocos2d::CCFadeIn::create(kHippieVan.driverFade));
    else
      node->runAction(cocos2d::CCFadeOut::create(kHippieVan.driverFade));
  }
}

void PlayerCarHippieVan::startRepair() {
  repairing = true;
  // Repair is timed on runTime, the sum of the update steps, so it stands still when updates do.
  repairStartTime = runTime;
  LoopSound::playOnce("audio/wrench.ogg", 1.0f, 1.0f);
  fadeDriver(false);
}

void PlayerCarHippieVan::finishRepair() {
  LoopSound::playOnce("audio/refuel.ogg", 1.0f, 1.0f);
  fadeDriver(true);
  // Only one tyre can be off at a time, so if the front joint exists the rear is the missing one.
  const bool front = frontJoint == nullptr;
  b2Body* wheel = front ? frontWheel : rearWheel;
  PhysicsSprite* sprite = front ? frontTireSprite : rearTireSprite;
  // Hidden while the wheel is moved, and shown again once it is in place.
  if (sprite) sprite->setVisible(false);
  const float a = chassisBody->GetAngle();
  // The mount point is turned by the chassis angle, so the wheel lands correctly on a slope. It
  // must be there before mountWheel joins it; the axis passed is the chassis's own up direction,
  // (0, 1) when level.
  wheel->SetTransform(chassisBody->GetPosition() + b2Mul(b2Rot(a), front ? frontWheelMount : rearWheelMount),
                      wheel->GetAngle());
  (front ? frontJoint : rearJoint) = mountWheel(wheel, b2Vec2(-std::sin(a), std::cos(a)));
  (front ? frontTireHealth : rearTireHealth) =
      kHippieVan.tireHealth + kHippieVan.tireHealthPerLoss * static_cast<float>(tiresLost);
  // Resets the bump and the circle to full size; without it the new tyre would keep the flat one's
  // shape.
  setTireLook(front, intact);
  // Dropped onto its spring from above.
  wheel->SetTransform(wheel->GetPosition() + b2Vec2(0.0f, 3.0f * wheelRadius), wheel->GetAngle());
  // SetTransform does not wake a sleeping body, and a sleeping wheel would hang in the air.
  wheel->SetAwake(true);
  reorderVanSprite(sprite, 0);
  if (sprite) sprite->setVisible(true);
  repairing = false;
  tireOff = false;
}

void PlayerCarHippieVan::updateTires(float dt) {
  for (bool front : {true, false}) {
    // A wheel that is off keeps its look until it is mounted again.
    if (!(front ? frontJoint : rearJoint)) continue;
    const float health = front ? frontTireHealth : rearTireHealth;
    const int look = front ? frontTireLook : rearTireLook;
    // The look is set only when the health enters another band, not in each update. No branch
    // leads back to intact; that happens in finishRepair.
    if (health < kHippieVan.nearlyFlatBelow && look != nearlyFlat)
      setTireLook(front, nearlyFlat);
    else if (health >= kHippieVan.nearlyFlatBelow && health < kHippieVan.wornBelow && look != worn)
      setTireLook(front, worn);
  }
  dryDamping = repairing ? kHippieVan.repairDamping : 0.0f;
  if (!tireOff) {
    // At most one tyre comes off here, the front first. A rear tyre that is also worn out waits
    // until the front is back on.
    if (frontTireHealth < 0.0f && frontJoint)
      loseTire(true);
    else if (rearTireHealth < 0.0f && rearJoint)
      loseTire(false);
    return;
  }
  // The body angle adds up over flips, so it is brought within half a turn: after one full turn
  // 6.3 becomes about 0.02.
  float tilt = chassisBody->GetAngle();
  while (tilt > 3.14159f) tilt -= 6.28318f;
  while (tilt < -3.14159f) tilt += 6.28318f;
  // The van leans towards its missing wheel. With the rear joint present the front is off and the
  // nose hangs, a negative angle, so the correction is added; otherwise it is subtracted.
  tilt += rearJoint ? kHippieVan.repairTiltCorrection : -kHippieVan.repairTiltCorrection;
  // Any movement at or above repairSpeed starts the waiting time over.
  if (getLinearVelocity().Length() < kHippieVan.repairSpeed)
    standStillTime += dt;
  else
    standStillTime = 0.0f;
  if (!repairing) {
    // Speed, tilt and crash are tested only to begin. A repair under way is ended by time alone.
    if (standStillTime > kHippieVan.repairStandStill && !crashed && std::fabs(tilt) < kHippieVan.repairTilt)
      startRepair();
  } else if (runTime - repairStartTime > kHippieVan.repairTime) {
    finishRepair();
  }
}

// ---- smoke ----

void PlayerCarHippieVan::updateSmoke() {
  // One emitter serves three effects, so the first that applies wins: repair smoke, then dust,
  // then steam.
  VanSmoke smoke;
  bool emits = true;
  if (repairing) {
    smoke = vanRepairSmoke(frontJoint == nullptr);
  } else if (breakSmokeActive) {
    // The null test is needed because a piece already removed has no body either, and two nulls
    // would match. The remembered body is only compared, never used.
    const bool roofDust = breakSmokeBody && breakSmokeBody == piece(roof).body;
    const bool leftDust = breakSmokeBody && breakSmokeBody == piece(leftDoor).body;
    const bool rightDust = breakSmokeBody && breakSmokeBody == piece(rightDoor).body;
    // A puff whose piece is none of the three leaves the emitter as it is.
    emits = roofDust || leftDust || rightDust;
    smoke = roofDust ? vanBreakDust(CCPoint(150.0f, 230.0f), 2.0f)
                     : vanBreakDust(leftDust ? CCPoint(240.0f, 180.0f) : CCPoint(280.0f, 180.0f), 1.0f);
  } else if (steamBoostActive) {
    smoke = vanBoostSteam();
  } else {
    // A rate of zero stops new particles while those already in the air live out their time.
    if (smokeEmitter) smokeEmitter->setEmissionRate(0.0f);
    return;
  }
  if (emits && smokeEmitter && chassisSprite)
    applyVanSmoke(smokeEmitter, chassisSprite, chassisBody->GetLinearVelocity(), resolutionScale, effectLevel, smoke);
  // During a repair the dust is kept pending, as its expiry is not tested until the repair is
  // over.
  if (!repairing && breakSmokeActive && runTime - breakSmokeTime > kHippieVan.breakDustTime) breakSmokeActive = false;
}

