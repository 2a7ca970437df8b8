/*
 * Turns a pending headHit into the crash, with sound, joint removal and wider hinge limits all
 * done in the same call.
 */
#include "vehicles/core/NeckBreak.h"

#include "SimpleAudioEngine.h"
#include "vehicles/core/LoopSound.h"
#include "vehicles/core/PlayerCar.h"

bool NeckBreak::apply(PlayerCar& car, std::initializer_list<b2Joint**> released, Limit extra) {
  if (!car.headHit) return false;
  car.crashed = true;
  // Spends the hit, so the next call returns false unless it is set again.
  car.headHit = false;
  const unsigned crack = LoopSound::playOnce("audio/crack.ogg", 0.5f, 1.0f);
  if (crack != LoopSound::kNone) CocosDenshion::SimpleAudioEngine::sharedEngine()->setEffectVolume(crack, 1.0f);
  for (b2Joint** field : released) {
    if (*field && car.world) car.world->DestroyJoint(*field);
    *field = nullptr;
  }
  if (car.neckJoint) static_cast<b2RevoluteJoint*>(car.neckJoint)->SetLimits(kNeckLower, kNeckUpper);
  if (extra.joint) static_cast<b2RevoluteJoint*>(extra.joint)->SetLimits(extra.lower, extra.upper);
  return true;
}
