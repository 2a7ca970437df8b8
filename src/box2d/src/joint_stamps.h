#pragma once
// A record the adapter keeps per joint (a spring, a late-limit hinge) carries
// a stamp that is also written into the joint's user data. Box2D hands a
// destroyed joint's memory to new joints, so a record whose stamp differs
// from the joint's belongs to the destroyed one.
#include <box2d/box2d.h>

namespace b2compat::detail {

template <typename Record>
bool stampedFor(const Record& record, b2Joint* joint) {
  return record.stamp == joint->GetUserData().pointer;
}

}  // namespace b2compat::detail
