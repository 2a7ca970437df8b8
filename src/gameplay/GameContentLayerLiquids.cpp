// What the world tells a vehicle about the liquid under it and the zoom it
// asks for.
#include "gameplay/ComponentSpawner.h"
#include "gameplay/GameContentLayer.h"
#include "world/GameComponent.h"
#include "world/GameContentNode.h"
#include "world/Stage.h"
#include "world/sections/JsonComponent.h"

WorldQueries::LiquidSurface GameContentLayer::liquidSurfaceAt(float x) const {
  LiquidSurface answer;
  GameComponent* liquid = nullptr;
  if (stage && stage->isBlockBuilt()) {
    // A block section holds its pit as a child; plain sections have none.
    GameComponent* section = blockSpawner ? blockSpawner->componentAt(x) : nullptr;
    if (auto* block = dynamic_cast<JsonComponent*>(section)) liquid = block->getLastPit();
  } else {
    liquid = const_cast<GameContentLayer*>(this)->findComponentNear(ComponentSpawner::kPit, x);
  }
  if (!liquid) return answer;
  answer.found = true;
  answer.y = liquid->getStartPoint().y;
  return answer;
}

void GameContentLayer::setZoomFactor(float factor) {
  zoomScale = factor;
  if (contentNode) contentNode->setScale(zoomScale * shownZoom);
}
