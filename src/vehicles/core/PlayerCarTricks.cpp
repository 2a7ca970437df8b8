// Contacts, the neck break, flip counting, loops and measured jumps.
#include <b2compat/b2compat.h>

#include <algorithm>
#include <cmath>

#include "foundation/DisplayFacts.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/StageIds.h"
#include "vehicles/core/NeckBreak.h"
#include "vehicles/core/PlayerCar.h"
#include "vehicles/core/RunEvents.h"
#include "vehicles/core/VehicleHitReceiver.h"
#include "vehicles/core/VehicleHitTarget.h"
#include "vehicles/core/WorldQueries.h"
#include "world/AchievementIds.h"
#include "world/AchievementReporter.h"
#include "world/Stage.h"
#include "world/StageInfo.h"

using cocos2d::CCPoint;

namespace {
constexpr int kWreck = 2;
constexpr int kAnimalOrHazard = 5;
constexpr int kSecret = 8;
constexpr int kBarrelStack = 9;
constexpr int kSandbagStack = 10;
constexpr int kLogObstacle = 11;
constexpr int kBouncingBall = 12;

// With no valid selection the answer is null, and reportJumpDistance then skips the record but
// still reports the landing.
StageInfo* selectedStageRecord() {
  if (selectedStageIndex < 0 || selectedStageIndex >= static_cast<int>(stageInfoList.size())) return nullptr;
  return stageInfoList[static_cast<std::size_t>(selectedStageIndex)].get();
}
}  // namespace

// Runs for one contact at a time and mostly leaves marks for later: a bad hit on the driver only
// sets headHit, and once crashed is set further head and torso hits are ignored.
void PlayerCar::onContact(PhysicsObject* other, b2Body* ownBody, b2Fixture* otherFixture) {
  if (!other) return;
  const int otherType = other->getType();
  const int otherSubtype = other->getSubtype();
  if (ownBody == chassisBody) {
    // Types are OR-ed in as bits, so this tells which kinds of object were touched, not how many.
    // reportJumpDistance takes a non-zero value as the chassis being down.
    chassisContacts |= otherType;
  } else if (ownBody && ownBody == headBody && !crashed) {
    // Sensors, liquids and breakables spare the neck, unless wrecks or hazards.
    if ((otherType & getHeadHitMask()) == 0 || otherSubtype == kWreck || otherSubtype == kAnimalOrHazard)
      headHit = true;
  } else if (ownBody && ownBody == torsoBody && !crashed) {
    // The torso is tougher than the head: here only this one subtype counts, whatever the type
    // mask says.
    if (otherSubtype == kAnimalOrHazard) headHit = true;
  }
  // Stacks and log rows hear which of their parts was hit through the
  // fixture's record; scene bodies of the same subtype (the moving
  // platform) have fixtures without one and start nothing.
  if (otherFixture && (otherSubtype == kBarrelStack || otherSubtype == kSandbagStack || otherSubtype == kLogObstacle))
    if (auto* receiver = dynamic_cast<VehicleHitReceiver*>(b2compat::getUserData<PhysicsObject>(otherFixture)))
      receiver->onVehicleHit(otherFixture);
  if (otherSubtype == kBouncingBall)
    if (auto* target = dynamic_cast<VehicleHitTarget*>(other)) target->onCarHit();
  // A secret pays once: only the contact that finds it counts.
  if (otherSubtype == kSecret && contentLayer && chassisBody &&
      contentLayer->claimSecretAt(chassisBody->GetPosition().x)) {
    if (gameLayer) gameLayer->showSecretFound();
    if (stage && stage->getStageId() == stage_id::kNuclear)
      achievementReporter().unlockAchievement(AchievementIds::NUCLEAR_SECRET);
  }
}

void PlayerCar::checkNeckBreak() { NeckBreak::apply(*this, {&headSpring, &torsoSpring}); }

// Counts a turn when the car comes back within 90 degrees of upright in a different whole turn
// than last time. The body angle is not wrapped, so it keeps growing over several turns.
void PlayerCar::countFlips() {
  if (!chassisBody) return;
  const float degrees = chassisBody->GetAngle() * 57.29578f;
  // Adding 90 before the whole division moves on to the next turn from 270 degrees: 300 gives 390
  // / 360 = 1, so turn 360, with the car 60 short of upright. Division cuts towards zero, so
  // negative angles take -90 instead: -280 gives -370, turn -360.
  const int n = degrees > 0.0f ? static_cast<int>(degrees) + 90 : static_cast<int>(degrees) - 90;
  const int nearestTurn = (n / 360) * 360;
  const float fromUpright = degrees - static_cast<float>(nearestTurn);
  // On its side or roof the car changes nothing. At 200 degrees the nearest turn is 0 and 200 lies
  // outside the band, so lastFlipTurn waits for the next upright pass.
  if (!(fromUpright > -90.0f && fromUpright < 90.0f)) return;
  if (gameLayer && nearestTurn != lastFlipTurn) {
    // Armed at the last upright pass while not yet crashed, so the neck must have broken since
    // then, during this turn. Each turn earns one award, tried in this order.
    if (neckFlipArmed && crashed)
      gameLayer->awardNeckFlip();
    else if (isOnLoop())
      gameLayer->awardLoop();
    else if (nearestTurn < lastFlipTurn)
      gameLayer->awardFlip();  // clockwise: nose down, over the front
    else
      gameLayer->awardBackFlip();
  }
  // Stored even without a run layer, so a turn made then is not awarded afterwards.
  lastFlipTurn = nearestTurn;
  neckFlipArmed = !crashed;
}

// Tests whether the chassis centre lies inside the circle of the loop nearest in x.
bool PlayerCar::isOnLoop() {
  if (!stage || !stage->hasLoops() || !contentLayer || !chassisBody) return false;
  const b2Vec2 at = chassisBody->GetPosition();
  const WorldQueries::Loop loop = contentLayer->nearestLoop(at.x);
  if (!loop.found) return false;
  const float dx = std::fabs(at.x - loop.centre.x);
  const float dy = std::fabs(at.y - loop.centre.y);
  const float r = loop.radius;
  // The cheap tests come first: inside the diamond is surely inside the circle, outside the square
  // surely outside. With r = 5, (2, 2) passes here, while (4, 3) needs the last test: 25 <= 25,
  // inside.
  if (dx + dy <= r) return true;
  if (dx > r || dy > r) return false;
  return dx * dx + dy * dy <= r * r;
}

// Must come before reportJumpDistance, which does nothing until jumpMeasuring is set. Downforce
// stays off until the landing turns it on again.
void PlayerCar::startJumpMeasure() {
  jumpDistance = 0.0f;
  jumpMeasuring = true;
  jumpStart = getPosition(true);
  setDownforceEnabled(false);
}

void PlayerCar::reportJumpDistance(int frontContacts, int rearContacts) {
  if (!jumpMeasuring) return;
  const CCPoint p = getPosition(true);
  jumpDistance = p.x - jumpStart.x;
  if (gameLayer) gameLayer->showJumpDistance(jumpDistance);
  // A landing counts only at least 1 below the start: from y = 10 the car must be at 9 or lower,
  // so touching the take-off ramp does not end the jump.
  if (p.y > jumpStart.y - 1.0f) return;
  if (frontContacts == 0 && rearContacts == 0 && chassisContacts == 0) return;
  jumpMeasuring = false;
  // Records are whole metres, so 41.6 is stored as 42, and only a strictly greater number is a new
  // record.
  const int metres = static_cast<int>(std::lround(jumpDistance));
  bool newRecord = false;
  if (StageInfo* record = selectedStageRecord()) {
    const int previous = record->getVehicleJumpRecord(selectedCarIndex);
    if (metres > previous) {
      record->setVehicleJumpRecord(selectedCarIndex, metres);
      newRecord = true;
      achievementReporter().reportArenaJump(metres, previous);
    }
  }
  for (PlayerCarTrickListener* listener : listeners) listener->onJumpLanded(metres, newRecord);
  setDownforceEnabled(true);
}

// Moves the point by (0.1, 0.35) turned with the head. The added half turn cancels the upside-down
// build: at body angle pi the offset is applied unturned.
void PlayerCar::rotateOffset(CCPoint& point) {
  if (!headBody) return;
  const float turn = headBody->GetAngle() + 3.14159265f;
  point.x += std::cos(turn) * 0.1f - std::sin(turn) * 0.35f;
  point.y += std::sin(turn) * 0.1f + std::cos(turn) * 0.35f;
}

float PlayerCar::getNormalizedAngle() {
  if (!headBody) return 0.0f;
  const float angle = std::remainder(headBody->GetAngle() + 3.14159265f, 2.0f * 3.14159265f);
  return angle + lampBeamOffset;
}

void PlayerCar::getHeadLampLight(cocos2d::ccColor3B& out, CCPoint p) {
  CCPoint lamp = getPosition(false);
  if (headSprite)
    lamp = headSprite->getPosition();
  else if (headBody)
    lamp = CCPoint(headBody->GetPosition().x, headBody->GetPosition().y);
  rotateOffset(lamp);
  const float beam = getNormalizedAngle();
  const float dx = p.x - lamp.x;
  const float dy = p.y - lamp.y;
  const float d2 = dx * dx + dy * dy;
  float intensity = 0.0f;
  if (displayFacts().fastNightShaders) {
    // This cheaper path has no cone, only a falloff by squared distance: 0.5 at 125, dark from 250
    // on.
    intensity = 1.0f - std::clamp(0.004f * d2, 0.0f, 1.0f);
  } else if (d2 < 370.0f) {
    const float delta = std::fabs(std::atan2(dy, dx) - beam);
    if (delta < 0.7f) {
      intensity = 1.0f - std::clamp(0.004f * d2, 0.0f, 0.6f);
      // Soft edges at the side of the cone and at its far end.
      if (0.7f - delta < 0.3f) intensity *= (0.7f - delta) / 0.3f;
      // Fades over the last 170 of squared distance: at 285 the base light of 0.4 is halved to
      // 0.2.
      if (370.0f - d2 < 170.0f) intensity *= (370.0f - d2) / 170.0f;
    }
  }
  // The floor of 0.2 keeps unlit things at grey 51 instead of black.
  const auto grey = static_cast<GLubyte>(std::max(0.2f, intensity) * 255.0f);
  out = cocos2d::ccc3(grey, grey, grey);
}
