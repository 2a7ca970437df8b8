// Rigid rods through a very light body.
//
// Box2D solves joints one at a time. A body a thousand times lighter than
// the one hanging from it (a crane's pulley hook between its rope and a
// girder) takes nearly every correction itself and passes almost none on, so
// the rods through it stretch by tenths of a unit while the load swings.
// For the length of the step such a body gets at least 1/kLightBodyRatio of
// its heaviest partner's mass, which the solver can pass loads through, and
// a gravity scale that keeps its weight what it was. Only bodies that touch
// nothing and carry nothing but the adapter's rigid distance joints qualify:
// their mass shows nowhere else, so the only change is that the rods hold.
#include <algorithm>

#include "b2compat/world.h"

namespace b2compat {

bool World::isRigidRod(b2Joint* joint) {
  if (joint->GetType() != e_distanceJoint) return false;
  const auto& distance = static_cast<const b2DistanceJoint&>(*joint);
  // The cheap test first: most joints of a run are wheels and springs.
  if (distance.GetMinLength() != distance.GetMaxLength()) return false;
  const Spring* record = spring(joint);
  return record && record->kind == Spring::Kind::distance && record->frequencyHz <= 0.0f;
}

float World::heaviestRodPartner(b2Body* body) {
  if (body->GetType() != b2_dynamicBody || !body->IsEnabled()) return 0.0f;
  for (const b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
    const b2Filter& filter = fixture->GetFilterData();
    // A positive group collides with itself whatever the bits say.
    const bool touchesNothing = (filter.categoryBits == 0 || filter.maskBits == 0) && filter.groupIndex <= 0;
    if (!touchesNothing) return 0.0f;
  }
  float heaviest = 0.0f;
  for (b2JointEdge* edge = body->GetJointList(); edge; edge = edge->next) {
    if (!isRigidRod(edge->joint)) return 0.0f;
    if (edge->other->GetType() == b2_dynamicBody) heaviest = std::max(heaviest, edge->other->GetMass());
  }
  return heaviest;
}

void World::liftLightBodies() {
  lifted_.clear();
  // A rod is a live record of this adapter; the sweep just before saw them all.
  if (!rigidRodRecords_) return;
  for (b2Joint* joint = world_->GetJointList(); joint; joint = joint->GetNext()) {
    if (!isRigidRod(joint)) continue;
    for (b2Body* body : {joint->GetBodyA(), joint->GetBodyB()}) {
      const bool seen = std::any_of(lifted_.begin(), lifted_.end(),
                                    [body](const detail::LiftedBody& lifted) { return lifted.body == body; });
      if (seen) continue;
      const float mass = body->GetMass();
      const float floor = heaviestRodPartner(body) / kLightBodyRatio;
      if (!(mass > 0.0f) || floor <= mass) continue;
      detail::LiftedBody lifted{body, {}, body->GetGravityScale()};
      body->GetMassData(&lifted.mass);
      b2MassData heavier = lifted.mass;
      heavier.mass = floor;
      heavier.I = lifted.mass.I * (floor / mass);
      body->SetMassData(&heavier);
      body->SetGravityScale(lifted.gravityScale * (mass / floor));
      lifted_.push_back(lifted);
    }
  }
}

void World::lowerLiftedBodies() {
  for (const detail::LiftedBody& lifted : lifted_) {
    lifted.body->SetMassData(&lifted.mass);
    lifted.body->SetGravityScale(lifted.gravityScale);
  }
  lifted_.clear();
}

}  // namespace b2compat
