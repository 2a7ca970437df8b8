#include "b2compat/hinges.h"

#include <cassert>
#include <string>
#include <unordered_map>

#include "b2compat/error.h"
#include "b2compat/log.h"
#include "hinge_limits.h"
#include "joint_stamps.h"

namespace b2compat {
namespace detail {
namespace {

// The side not in force is pushed this far away, so Box2D never reaches it
// (a finite value: its speculative term is multiplied by the step rate).
constexpr float kFarAway = 1000.0f;
constexpr int kUnknownSide = 2;

// Shows Box2D the limit that 2.2 would enforce in the coming step: none
// while the hinge is strictly between its limits, else the one it is at.
void showSide(b2RevoluteJoint& joint, HingeRecord& record) {
  // Limits closer than Box2D's slop act as one fixed angle, always on.
  if (record.upper - record.lower < 2.0f * b2_angularSlop) {
    if (record.side != 0) {
      joint.SetLimits(record.lower, record.upper);
      joint.EnableLimit(true);
      record.side = 0;
    }
    return;
  }
  const float angle = joint.GetJointAngle();
  const int side = angle <= record.lower ? -1 : (angle >= record.upper ? 1 : 0);
  if (side == record.side) return;
  record.side = side;
  if (side == 0) {
    joint.EnableLimit(false);
    return;
  }
  if (side < 0)
    joint.SetLimits(record.lower, record.lower + kFarAway);
  else
    joint.SetLimits(record.upper - kFarAway, record.upper);
  joint.EnableLimit(true);
}

}  // namespace

void HingeAccess::add(World& world, b2RevoluteJoint* joint, float lower, float upper) {
  const std::uintptr_t stamp = world.nextStamp_++;
  joint->GetUserData().pointer = stamp;
  HingeRecord& record = world.hinges_[joint];
  record = HingeRecord{lower, upper, stamp, kUnknownSide};
  showSide(*joint, record);
}

const HingeRecord* HingeAccess::find(World& world, b2Joint* joint) {
  if (!joint) return nullptr;
  const auto found = world.hinges_.find(joint);
  if (found == world.hinges_.end() || !stampedFor(found->second, joint)) return nullptr;
  return &found->second;
}

void HingeAccess::applyLimits(World& world) {
  if (world.hinges_.empty()) return;
  // An explicit DestroyJoint tells nobody: keep what the joint list still holds.
  std::unordered_map<b2Joint*, HingeRecord> alive;
  alive.reserve(world.hinges_.size());
  for (b2Joint* joint = world.world_->GetJointList(); joint; joint = joint->GetNext()) {
    const auto found = world.hinges_.find(joint);
    if (found == world.hinges_.end() || !stampedFor(found->second, joint)) continue;
    HingeRecord& record = alive.emplace(joint, found->second).first->second;
    showSide(*static_cast<b2RevoluteJoint*>(joint), record);
  }
  world.hinges_.swap(alive);
}

}  // namespace detail

b2RevoluteJoint* createRevoluteJoint(b2World* world, const RevoluteJointDef& def) {
  World* adapter = World::find(world);
  assert(adapter && "b2World was not created through b2compat::World");
  const char* problem = nullptr;
  if (!adapter)
    problem = describe(Error::worldWithoutAdapter);
  else if (!def.bodyA || !def.bodyB || def.bodyA == def.bodyB)
    problem = "needs two different bodies";
  else if (world->IsLocked())
    problem = describe(Error::worldLocked);
  else if (def.enableLimit && !(def.lowerAngle <= def.upperAngle))
    problem = "lower limit above upper";
  if (problem) {
    log(std::string("b2compat: cannot create revolute joint: ") + problem);
    return nullptr;
  }
  b2RevoluteJointDef box2dDef = def;
  auto* joint = static_cast<b2RevoluteJoint*>(world->CreateJoint(&box2dDef));
  if (def.lateLimit && def.enableLimit) detail::HingeAccess::add(*adapter, joint, def.lowerAngle, def.upperAngle);
  return joint;
}

bool lateLimits(b2Joint* joint, float* lower, float* upper) {
  if (!joint) return false;
  World* adapter = World::find(joint->GetBodyA()->GetWorld());
  const detail::HingeRecord* record = adapter ? detail::HingeAccess::find(*adapter, joint) : nullptr;
  if (!record) return false;
  if (lower) *lower = record->lower;
  if (upper) *upper = record->upper;
  return true;
}

}  // namespace b2compat
