#include "world/WorldDrawDescriptions.h"

#include "foundation/GameState.h"
#include "foundation/VertexBuffer.h"
#include "nodes/CCDrawDamage.h"
#include "world/backdrops/Sky.h"
#include "world/terrain/Terrain.h"

using namespace cocos2d;

namespace {

void addTexture(CCDrawHash& hash, const CCTexture2D* texture) {
  hash.add(texture);
  hash.add(texture ? texture->getContentVersion() : 0u);
}

// Terrain::draw reads its records (its buffers are written from them), the
// culling window (the transform and the window's size), its pictures and
// programs, the electric phase and the stage; both its draws may cover the
// whole view.
void describeTerrain(CCNode* node, CCDrawWalk& walk, const CCAffineTransform& toWorld) {
  auto* terrain = static_cast<Terrain*>(node);
  // The lit ground follows the car's light, which only the run knows.
  if (terrain->getProgramNames().lightUniforms) {
    walk.addUnbounded();
    return;
  }
  CCDrawHash hash;
  hash.add(static_cast<const CCNode*>(node));
  CCDrawWalk::addTransform(hash, toWorld);
  hash.add(CCDirector::sharedDirector()->getWinSize());
  hash.add(selectedStageIndex);
  hash.add(terrain->isEnabled());
  hash.add(terrain->isDirty());
  hash.add(terrain->getCount());
  hash.add(terrain->getDrawnBufferIndex());
  hash.add(terrain->getLastX());
  hash.add(terrain->getLastY());
  hash.add(terrain->getElectricPhase());
  const TerrainRing& records = terrain->records();
  for (std::size_t i = 0; i < records.size(); ++i) {
    hash.add(records[i].x);
    hash.add(records[i].y);
  }
  addTexture(hash, terrain->getGroundTexture());
  addTexture(hash, terrain->getSurfaceTexture());
  hash.add(terrain->getGroundProgram());
  hash.add(terrain->getSurfaceProgram());
  walk.addItem(hash.value(), walk.viewBox());
}

// Sky::draw reads its layers: colour, picture, and the quads it uploaded.
void describeSky(CCNode* node, CCDrawWalk& walk, const CCAffineTransform& toWorld) {
  auto* sky = static_cast<Sky*>(node);
  CCDrawHash hash;
  hash.add(static_cast<const CCNode*>(node));
  CCDrawWalk::addTransform(hash, toWorld);
  hash.add(sky->blendAll);
  for (const SkyLayer& layer : sky->getLayers()) {
    hash.add(layer.color);
    addTexture(hash, layer.texture);
    hash.add(layer.vertexBuffer);
    hash.add(layer.vertexBuffer ? layer.vertexBuffer->uploads() : 0u);
  }
  walk.addItem(hash.value(), walk.viewBox());
}

}  // namespace

void describeWorldDrawing() {
  CCDrawTracking::describeClassWith(typeid(Terrain), &describeTerrain);
  CCDrawTracking::describeClassWith(typeid(Sky), &describeSky);
}
