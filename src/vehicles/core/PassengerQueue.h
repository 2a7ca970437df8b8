#pragma once
// The seated passengers of a crew vehicle and the neck breaks their
// contacts call for. A struck passenger goes limp at the next update: the
// crack sounds, the springs that held him upright go and his neck bends
// far; he stays on his seat and the run goes on.
#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "vehicles/core/SeatedRagdoll.h"

struct PassengerRecord {
  b2Body* headBody = nullptr;
  b2Body* torsoBody = nullptr;
  b2RevoluteJoint* neckJoint = nullptr;
  b2DistanceJoint* headSpring = nullptr;
  b2DistanceJoint* torsoSpring = nullptr;
  // A passenger with limbs (the hippie van's hippie); null or false for the rest.
  b2Body* upperArm = nullptr;
  b2Body* forearm = nullptr;
  b2Body* leg = nullptr;
  bool hasArm = false;
  bool queued = false;  // a neck break is due at the next update

  // Still sitting upright: neck and both springs hold.
  bool upright() const { return neckJoint && headSpring && torsoSpring; }
};

// The record of a passenger seated as `doll`.
PassengerRecord passengerOf(const SeatedRagdoll& doll);

class PassengerQueue {
 public:
  PassengerRecord& add(const PassengerRecord& record);
  // A contact of a passenger's head or torso queues his neck break, once
  // until the queue is processed, and only while he sits upright.
  void noteContact(const b2Body* body);
  // The due neck breaks, in the order they came: the crack (volume 0.5,
  // then 1.0), both springs destroyed and cleared, the neck's limits
  // widened to -70 .. 60 degrees. Never crashes the vehicle.
  void process(b2World* world);

  const std::vector<std::unique_ptr<PassengerRecord>>& passengers() const { return passengers_; }
  const std::vector<PassengerRecord*>& due() const { return due_; }

 private:
  std::vector<std::unique_ptr<PassengerRecord>> passengers_;
  std::vector<PassengerRecord*> due_;
};
