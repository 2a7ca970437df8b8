#include "world/Stage.h"

#include <cmath>

#include "foundation/GameRandom.h"
#include "world/BackgroundFile.h"
#include "world/StageMath.h"

using namespace cocos2d;
using stagemath::clamp;
using stagemath::fcos;
using stagemath::fsin;

void Stage::setSeed(unsigned seed) {
  // Seven draws in this order, each r in 1..5000, scaled in double.
  gameSrand(seed);
  static constexpr double kScale[7] = {0.5, 0.1, 0.1, 0.05, 0.8, 0.2, 20.0};
  static constexpr double kBase[7] = {0.5, 0.15, 0.1, 0.05, 0.2, 1.9, 20.0};
  for (int i = 0; i < 7; ++i) {
    const int r = gameRand() % 5000 + 1;
    shape[i] = static_cast<float>(r * kScale[i] / 5000.0 + kBase[i]);
  }
}

float Stage::getProceduralHeight(float x, bool ceilingOff, int section) {
  (void)x;
  (void)ceilingOff;
  (void)section;
  return 0.0f;
}

void Stage::setCameraZoomRange(float minZoom, float maxZoom) {
  zoomMin = minZoom;
  zoomMax = maxZoom;
}

float Stage::getTreeGap(float x, int group) {
  const float t = clamp(static_cast<float>(group) / 15.0f, 0.0f, 1.0f);
  const float g = 0.6f * fcos(1.7521f * x) + (1.0f - t) + 1.75f + 0.6f * fsin(2.157f * x) +
                  0.75f * fcos(0.56f * x);
  return std::max(g, 1.0f);
}

std::vector<CCSprite*> Stage::buildSectionScenery(CCPoint p, float drop, bool ceilingOff,
                                                  int section) {
  (void)p;
  (void)drop;
  (void)ceilingOff;
  (void)section;
  return {};
}

GameComponent* Stage::createSpecialObject(CCNode* parent, PhysicsWorld* world, b2Body* groundBody,
                                          CCPoint start, CCPoint end, WorldHost* content,
                                          int section) {
  (void)parent;
  (void)world;
  (void)groundBody;
  (void)start;
  (void)end;
  (void)content;
  (void)section;
  return nullptr;
}

namespace {
// A length that is not positive counts as 60.
float effectiveSectionLength(Stage& stage, int index) {
  const float length = stage.getSectionLength(index);
  return length > 0.0f ? length : 60.0f;
}
}  // namespace

float Stage::getSectionStartX(int index) {
  float start = 0.0f;
  for (int i = 0; i < index; ++i) start += effectiveSectionLength(*this, i);
  return start;
}

int Stage::getSectionIndexAt(float x) {
  // A blown-up physics state can ask with NaN or infinity; the walk below
  // would never end there.
  if (!std::isfinite(x) || x < 0.0f) return 0;
  float end = 0.0f;
  int visited = 0;
  do {
    const float next = end + effectiveSectionLength(*this, visited);
    ++visited;
    if (next == end) break;  // float no longer advances: x is beyond any track
    end = next;
  } while (end <= x);
  return visited;
}

float Stage::getLevelValue(int n) {
  if (n < 0 || n >= static_cast<int>(levelValues.size())) return -1.0f;
  return levelValues[static_cast<std::size_t>(n)];
}

void Stage::loadBackgroundFile(const char* path) {
  // Appends: each call adds the file's layers to those already read.
  readBackgroundFile(path, backgroundLayers);
}
