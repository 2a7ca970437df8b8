/*
 * Keeps the passengers and splits a neck break in two: noteContact only queues, and process
 * destroys the springs later, since Box2D allows no joint removal while its world is stepping.
 */
#include "vehicles/core/PassengerQueue.h"

#include "SimpleAudioEngine.h"
#include "vehicles/core/LoopSound.h"
#include "vehicles/core/NeckBreak.h"

PassengerRecord passengerOf(const SeatedRagdoll& doll) {
  PassengerRecord record;
  record.headBody = doll.head;
  record.torsoBody = doll.torso;
  record.neckJoint = doll.neckJoint;
  record.headSpring = doll.headSpring;
  record.torsoSpring = doll.torsoSpring;
  return record;
}

PassengerRecord& PassengerQueue::add(const PassengerRecord& record) {
  // Each record has its own allocation, so the returned reference and the pointers in due_ stay
  // valid as the vector grows.
  passengers_.push_back(std::make_unique<PassengerRecord>(record));
  return *passengers_.back();
}

void PassengerQueue::noteContact(const b2Body* body) {
  if (!body) return;
  for (const auto& passenger : passengers_) {
    if (body != passenger->headBody && body != passenger->torsoBody) continue;
    // Head and torso in one step, or two contacts, make one neck break.
    if (!passenger->upright() || passenger->queued) return;
    passenger->queued = true;
    due_.push_back(passenger.get());
    return;
  }
}

void PassengerQueue::process(b2World* world) {
  for (PassengerRecord* passenger : due_) {
    passenger->queued = false;
    // The neck joint may have gone since the contact; the entry is then dropped without a sound.
    if (!passenger->neckJoint) continue;
    const unsigned crack = LoopSound::playOnce("audio/crack.ogg", 0.5f, 1.0f);
    if (crack != LoopSound::kNone) CocosDenshion::SimpleAudioEngine::sharedEngine()->setEffectVolume(crack, 1.0f);
    for (b2DistanceJoint** spring : {&passenger->headSpring, &passenger->torsoSpring}) {
      if (*spring && world) world->DestroyJoint(*spring);
      *spring = nullptr;
    }
    // The joint itself stays, but with both springs null upright() is false and later contacts
    // queue nothing.
    passenger->neckJoint->SetLimits(NeckBreak::kNeckLower, NeckBreak::kNeckUpper);
  }
  due_.clear();
}
