// How the hippie van drives: the pedals, the two engine loops, the
// steam-release boost that comes by itself while the gas is held, the
// contacts and the order of each update.
#include <algorithm>
#include <cmath>

#include "SimpleAudioEngine.h"
#include "foundation/GameRandom.h"
#include "foundation/GameState.h"
#include "vehicles/bikes/PlayerCarHippieVan.h"

namespace {
constexpr const char* kVanEngineLoop = "audio/engine-hippievan.ogg";
}  // namespace

// Both wheels aim at speed × the boost factor; driving forwards the front
// motor turns at the plain speed (set by the caller).
CarDrive PlayerCarHippieVan::vanDrive(float speed) const {
  CarDrive d = drive();
  d.rearJoint = rearJoint;
  d.frontJoint = frontJoint;
  d.rearTop = speed * boostFactor;
  d.frontTop = speed * boostFactor;
  return d;
}

void PlayerCarHippieVan::onGas() {
  if (!chassisBody) return;
  applyForwardMudForce();
  if (repairing) {
    onPedalsReleased();
    return;
  }
  noseUpInAir(*this, 5);
  const float speed = motorSpeed * (tireOff ? kHippieVan.tireOffGas : 1.0f);
  vanDrive(speed).pull(2.0f * boost + 0.25f, 2.0f * boost + 0.5f, airFrames > 0 ? 0.25f : 1.0f);
  if (frontJoint) frontJoint->SetMotorSpeed(-speed);
  throttleState = 1;
}

void PlayerCarHippieVan::onBrake() {
  if (!chassisBody) return;
  if (repairing) {
    applyBackwardMudForce();
    onPedalsReleased();
    return;
  }
  const float threshold = beginBrake();
  const float speed = motorSpeed * (tireOff ? kHippieVan.tireOffReverse : 1.0f);
  throttleState = vanDrive(speed).brake(chassisBody->GetLinearVelocity().x, threshold, airFrames,
                                        0.7f * boost + 0.3f, 0.5f * boost + 0.5f);
}

void PlayerCarHippieVan::onPedalsReleased() {
  throttleState = 0;
  if (rearJoint) rearJoint->SetMaxMotorTorque(0.0f);
  if (frontJoint) frontJoint->SetMaxMotorTorque(0.0f);
}

void PlayerCarHippieVan::onContact(PhysicsObject* other, b2Body* ownBody, b2Fixture* otherFixture) {
  PlayerCar::onContact(other, ownBody, otherFixture);
  if (!other || !ownBody) return;
  const int bits = other->getType();
  if (ownBody == frontWheel) {
    if (frontJoint) frontContacts |= bits;
  } else if (ownBody == rearWheel) {
    if (rearJoint) rearContacts |= bits;
  } else {
    // The van lying on its roof or side still counts as on the ground,
    // until that piece is struck.
    for (Piece p : {roof, leftDoor, rightDoor, frontDoor}) {
      const CarPart& part = piece(p);
      if (part.body == ownBody && !part.hit) chassisContacts |= bits;
    }
  }
  // Any touch knocks off the lamp and the front piece.
  if (!piece(lamp).hit && piece(lamp).body == ownBody)
    piece(lamp).hit = true;
  else if (!piece(frontPiece).hit && piece(frontPiece).body == ownBody)
    piece(frontPiece).hit = true;
  passengers.noteContact(ownBody);
}

void PlayerCarHippieVan::update(float dt) {
  if (!chassisBody) return;
  updateCommon(frontContacts, rearContacts);
  runTime += dt;
  updateSteamBoost(dt);
  updateTires(dt);
  updateLooseParts(dt);
  stepWheelsAndGround();
  checkNeckBreak();
  countFlips();
  breakPassengerNecks();
  updateEngine(dt);
  updateSmoke();
}

void PlayerCarHippieVan::updateSteamBoost(float dt) {
  if (throttleState == 1) steamBoostTimer += dt;
  if (!steamBoostActive && steamBoostTimer > steamBoostInterval) {
    // Due in the air or during a repair: it waits for the first update
    // that is neither.
    if (airFrames == 0 && !repairing) {
      LoopSound::playOnce("audio/steam-release.ogg", 1.0f, 1.0f);
      steamBoostActive = true;
      steamBoostTimer = 0.0f;
    }
  } else if (steamBoostActive && steamBoostTimer > steamBoostDuration) {
    steamBoostActive = false;
    steamBoostTimer = 0.0f;
    steamBoostInterval = 10.0f + static_cast<float>(gameRand() % 6);
    steamBoostDuration = 3.0f + 0.5f * static_cast<float>(gameRand() % 3);
  }
  boostFactor = steamBoostActive ? 1.0f + kHippieVan.boostPerLevel * static_cast<float>(boostLevel()) : 1.0f;
}

void PlayerCarHippieVan::updateEngine(float dt) {
  const float e = engineOn ? 1.0f : 0.0f;
  if (throttleState == 1) {
    rpm += (std::fabs(rearWheel->GetAngularVelocity()) / 6.0f + e - rpm) * 6.0f * dt;
    throttle = std::clamp(throttle + 10.0f * dt, 0.0f, 1.0f);
  } else {
    rpm += (e - rpm) * 3.0f * dt;
    throttle = std::clamp(throttle - 10.0f * dt, 0.0f, 1.0f);
  }
  stepTurbo(dt);
  engineLoopA.setVolume(0.5f + 0.5f * throttle);
  engineLoopA.setRate(std::clamp(0.9f + 0.17f * (rpm - e), 0.5f, 2.0f));
  engineLoopB.setVolume((0.75f * throttle + 0.35f) * rpm * 0.55f);
  engineLoopB.setRate(std::clamp(0.5f + 0.17f * (rpm - e), 0.5f, 2.0f));
}

void PlayerCarHippieVan::startEngineSound() {
  if (soundEnabled) {
    if (!engineLoopA.playing()) {
      engineLoopA.start(kVanEngineLoop, 0.0f, 1.0f);
      engineLoopA.setRate(0.7f);
    }
    engineLoopB.start(kVanEngineLoop, 0.0f, 1.001f);
  }
  engineOn = true;
}

void PlayerCarHippieVan::stopEngineSound() {
  engineLoopA.stop();
  engineLoopB.stop();
  engineOn = false;
}
