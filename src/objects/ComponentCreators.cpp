#include "objects/ComponentCreators.h"

#include <map>

namespace {
std::map<int, ComponentCreator>& creators() {
  static std::map<int, ComponentCreator> table;
  return table;
}
}  // namespace

void registerComponentCreator(int kind, ComponentCreator creator) {
  if (creator)
    creators()[kind] = std::move(creator);
  else
    creators().erase(kind);
}

bool hasComponentCreator(int kind) { return creators().count(kind) != 0; }

GameComponent* createTrackComponent(const ComponentPlacement& placement) {
  auto it = creators().find(placement.kind);
  if (it == creators().end()) return nullptr;
  return it->second(placement);
}

JunkyardPiece junkyardPieceFor(int count) {
  switch (((count % 10) + 10) % 10) {
    case 2:
    case 4:
    case 7:
    case 9:
      return JunkyardPiece::crane;
    case 5:
    case 8:
      return JunkyardPiece::building;
    default:
      return JunkyardPiece::wreckedCarPile;
  }
}
