#pragma once
// Why an edge from v1 to v2 on the body cannot be made now (Error::none if
// it can): shared by every call that makes or reshapes an edge.
#include <box2d/box2d.h>

#include "b2compat/error.h"

namespace b2compat::detail {

inline Error edgeRefusal(const b2Body* body, const b2Vec2& v1, const b2Vec2& v2) {
  if (!body) return Error::nullBody;
  if (body->GetWorld()->IsLocked()) return Error::worldLocked;
  if (!v1.IsValid() || !v2.IsValid()) return Error::notFinite;
  if ((v2 - v1).Length() < b2_linearSlop) return Error::shortEdge;
  return Error::none;
}

}  // namespace b2compat::detail
