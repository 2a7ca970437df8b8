#include "objects/ObjectCreators.h"

#include <map>

namespace {
std::map<ObjectKind, ObjectCreator>& creators() {
  static std::map<ObjectKind, ObjectCreator> table;
  return table;
}
}  // namespace

void registerObjectCreator(ObjectKind kind, ObjectCreator creator) {
  if (creator)
    creators()[kind] = std::move(creator);
  else
    creators().erase(kind);
}

bool hasObjectCreator(ObjectKind kind) { return creators().count(kind) != 0; }

CreatedObject createLevelObject(ObjectKind kind, const ObjectPlacement& placement) {
  auto it = creators().find(kind);
  return it == creators().end() ? CreatedObject{} : it->second(placement);
}
