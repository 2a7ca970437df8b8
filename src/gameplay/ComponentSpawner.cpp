/*
 * Places a stage's components one after another along x as the car advances. advanceTo steps past
 * those that end before the target and builds the first one needed; update then builds the rest.
 * On stages with buildings or block-built roads the components queue in window, while elsewhere
 * only current and previous are held. Widths and gaps are worked out from count, so nextWidth must
 * run before spawnNext raises it and gapAfter afterwards. lastX + gap is where the next component
 * starts.
 */
#include "gameplay/ComponentSpawner.h"

#include <algorithm>
#include <cmath>

#include "foundation/PhysicsWorld.h"
#include "foundation/StageIds.h"
#include "gameplay/GameContentLayer.h"
#include "objects/ComponentCreators.h"
#include "vehicles/core/PlayerCar.h"
#include "world/GameComponent.h"
#include "world/ObjectFactory.h"
#include "world/ObjectNames.h"
#include "world/Stage.h"
#include "world/WorldObjectHooks.h"
#include "world/terrain/Terrain.h"

using namespace cocos2d;

// Falls by the width of each component skipped in advanceTo or handed over in update: after widths
// 13 and 17 it is 30 lower.
float terrainFormulaOffset = 0.0f;

namespace {

// Largest height difference gapAfter accepts between two points 0.5 apart, a slope of about 0.08.
constexpr float kFlatTolerance = 0.04f;
// Serves twice in update: how far behind the car a window component's end may lie before it is
// removed, and how far ahead of the next start a handover begins.
constexpr float kRetireDistance = 70.0f;

// Sines and powers in double on float inputs, truncated toward zero.
int truncSine(double amplitude, double frequency, int n, double offset) {
  // For a bridge with n = 1 this is 5 * sin(2.172) + 13, about 17.12, which becomes 17; n = 0
  // gives the bare offset.
  return static_cast<int>(amplitude * std::sin(frequency * static_cast<double>(static_cast<float>(n))) + offset);
}

float blockStartX(int stageId) {
  switch (stageId) {
    case stage_id::kNuclear:
    case stage_id::kBootCamp:
    case stage_id::kFactory:
    case stage_id::kSeasons:
    case stage_id::kTrickTrack:
    case stage_id::kChallenge:
      return -60.0f;
    case stage_id::kRagnarok:
      return -90.0f;
    default:
      return -30.0f;
  }
}

}  // namespace

// The haunted, north pole and neon sections have no name here because spawnNext asks the stage for
// them, not the factory.
const char* ComponentSpawner::factoryName(int kind) {
  switch (kind) {
    case kBridge: return object_names::kBridge;
    case kPit: return object_names::kTrackPit;
    case kLoop: return object_names::kLoop;
    case kBuilding: return object_names::kBuilding;
    case kJunkyard: return object_names::kJunkyardPiece;
    case kConstruction: return object_names::kConstructionSite;
    case kBlockSection: return object_names::kBlockSection;
    default: return "";
  }
}

ComponentSpawner::ComponentSpawner(int kind, Stage* stage, CCNode* parentNode, GameContentLayer* layer)
    : kind(kind), parentNode(parentNode), layer(layer), stage(stage) {}

ComponentSpawner* ComponentSpawner::create(int kind, Stage* stage, CCNode* parentNode, GameContentLayer* layer) {
  auto* spawner = new ComponentSpawner(kind, stage, parentNode, layer);
  switch (kind) {
    case kBridge: spawner->startX = 120.0f; break;
    case kPit: spawner->startX = 110.0f; break;
    case kLoop:
      // Set before gapAfter is called, since that only searches for flat ground when flatSearch is
      // not negative.
      spawner->flatSearch = kFlatTolerance;
      spawner->startX = 260.0f + spawner->gapAfter(260.0f);
      break;
    case kBuilding:
    case kConstruction: spawner->startX = -30.0f; break;
    case kJunkyard:
      spawner->flatSearch = kFlatTolerance;
      spawner->startX = 100.0f + spawner->gapAfter(100.0f);
      break;
    case kBlockSection: spawner->startX = blockStartX(stage->getStageId()); break;
    case kHauntedSection:
    case kNorthpoleSection:
      spawner->flatSearch = kFlatTolerance;
      spawner->startX = 40.0f + spawner->gapAfter(40.0f);
      break;
    case kNeonSection:
      spawner->flatSearch = kFlatTolerance;
      // The search starts from -60, so with a gap of 90 and level ground at once gapAfter returns
      // 91 and the first section starts at 31.
      spawner->startX = spawner->gapAfter(-60.0f) - 60.0f;
      break;
    default: spawner->startX = 0.0f; break;
  }
  return spawner;
}

ComponentSpawner::~ComponentSpawner() {
  // The components stay in the scene; the spawner only lets go of them.
  for (GameComponent* component : window) component->release();
  if (current) current->release();
  if (previous) previous->release();
}

// Widths and gaps pass through here because advanceTo and update loop by adding gaps and would not
// finish if one were zero or negative. A NaN fails the comparison too and becomes 1. The log line
// appears once per spawner, not once per component.
float ComponentSpawner::positive(float value, const char* what) {
  if (value > 0.0f) return value;
  if (!warnedNonPositive_) {
    CCLog("Spawner kind %d: %s %g is not positive, using 1", kind, what, static_cast<double>(value));
    warnedNonPositive_ = true;
  }
  return 1.0f;
}

int ComponentSpawner::nextWidth() {
  const int n = count;
  // Stays -1 for a kind without a rule, which positive then logs and turns into 1.
  int width = -1;
  switch (kind) {
    case kBridge: width = truncSine(5.0, 2.172, n, 13.0); break;
    case kPit: width = truncSine(5.0, 2.172, n, 20.0); break;
    case kLoop: width = truncSine(9.0, 2.115, n, 30.0); break;
    case kBuilding:
    case kConstruction: width = stage->getBuildingSize(n); break;
    case kJunkyard: width = 20; break;
    case kBlockSection:
    case kHauntedSection:
    case kNorthpoleSection:
    case kNeonSection: width = static_cast<int>(stage->getSectionLength(n)); break;
    default: break;
  }
  return static_cast<int>(positive(static_cast<float>(width), "width"));
}

// The distance from one start to the next, not from an end to a start, so it has to cover the
// component's width as well. The junkyard gap swings between 100 and 150, beginning at 125 for
// count 0.
float ComponentSpawner::baseGap() {
  const int n = count;
  const float fn = static_cast<float>(n);
  switch (kind) {
    case kBridge: return static_cast<float>(static_cast<int>(stage->getBridgeGap(fn)));
    case kPit: return static_cast<float>(static_cast<int>(stage->getPitGap(fn)));
    case kLoop: return static_cast<float>(static_cast<int>(stage->getLoopGap(fn)));
    case kBuilding:
    case kConstruction: return static_cast<float>(stage->getBuildingGap(n));
    case kJunkyard: return static_cast<float>(100.0 * (1.25 + 0.25 * std::sin(static_cast<double>(fn) / 12.7621)));
    case kBlockSection:
    case kNorthpoleSection: return stage->getSectionGap(n);
    case kHauntedSection:
    case kNeonSection: return 90.0f;
    default: return -1.0f;
  }
}

float ComponentSpawner::ground(float x, bool raw) { return layer->getTerrainHeight(x, raw, true); }

float ComponentSpawner::gapAfter(float x) {
  const float base = positive(baseGap(), "gap");
  if (flatSearch < 0.0f) return base;
  for (int k = 0;; ++k) {
    const float p = x + base + static_cast<float>(k);
    // Compares the heights at p and p + 0.5 and places the component one unit past p, hence the
    // extra 1.
    if (std::fabs(ground(p + 0.5f, false) - ground(p, false)) <= flatSearch) return base + static_cast<float>(k) + 1.0f;
    if (k > 10000) return base + static_cast<float>(k) + 1.0f;  // no flat spot in reach: place anyway
  }
}

void ComponentSpawner::spawnNext(float x) {
  const int w = nextWidth();
  const float y = ground(x, true);
  const CCPoint start(x, y);
  // Both ends take the ground height at x, so the component lies level even where the terrain
  // under its far end differs.
  const CCPoint end(x + static_cast<float>(w), y);

  ObjectPlacement placement;
  placement.parent = parentNode;
  placement.physicsWorld = layer->physicsWorld;
  placement.groundBody = layer->terrain ? layer->terrain->getBody() : nullptr;
  placement.host = layer;
  placement.stage = stage;
  placement.count = count;
  placement.width = w;
  placement.terrainSpacing = layer->terrain ? layer->terrain->getSpacing() : 0.5f;
  placement.start = start;
  placement.end = end;
  // The newest component is at the back of window; the first one gets null.
  placement.previous = window.empty() ? nullptr : window.back();
  if (kind == kJunkyard) placement.variant = static_cast<int>(junkyardPieceFor(count));

  GameComponent* made = nullptr;
  if (kind == kHauntedSection || kind == kNorthpoleSection || kind == kNeonSection) {
    // Stage-made sections add themselves to the scene.
    made = stage->createSpecialObject(parentNode, layer->physicsWorld, placement.groundBody, start, end, layer, count);
  } else {
    made = ObjectFactory::shared().createComponent(factoryName(kind), placement);
  }

  if (made) {
    // This reference belongs to the spawner, apart from the one the scene holds, and is given back
    // in retire, update or the destructor.
    made->retain();
    if (isWindowKind()) {
      window.push_back(made);
      // Open block sections go behind the others; a section builds its
      // ground and objects once it is in the scene.
      auto* section = kind == kBlockSection ? dynamic_cast<WorldBlockSection*>(made) : nullptr;
      const int z = kind == kConstruction ? -1 : kind == kBlockSection ? (section && section->groundMode() == 2 ? 3 : 4) : 0;
      parentNode->addChild(made, z);
      if (section) section->buildObjects();
    } else {
      if (current) current->release();
      current = made;
      // Forgets the cached pit edge, since a new component could be allocated at the address of a
      // freed one and pass for it in heightAt.
      edgeModeFor_ = nullptr;
      if (kind == kJunkyard)
        parentNode->addChild(made, -1);
      else if (kind != kHauntedSection && kind != kNorthpoleSection && kind != kNeonSection)
        parentNode->addChild(made);
    }
  }

  // Runs even when nothing was made, so a failed creation leaves a hole and the loops still move
  // on. The gap is computed after the increase and thus belongs to the next component.
  count += 1;
  lastWidthNeg = -static_cast<float>(w);
  gap = gapAfter(x);
  lastX = x;
}

float ComponentSpawner::advanceTo(float targetX) {
  float pos = startX;
  handoverStep = 0;
  // Passes over components that end before targetX without building them, but still counts them,
  // so widths and gaps match those of a drive from the start. A first bridge at 120 with width 13
  // is skipped for any target beyond 133.
  for (int width = nextWidth(); targetX > pos + static_cast<float>(width); width = nextWidth()) {
    terrainFormulaOffset -= static_cast<float>(width);
    count += 1;
    lastX = pos;
    pos += gapAfter(pos);
  }
  spawnNext(pos);
  // Block sections are the road itself: the start must lie inside one, so
  // the car is placed on the section it will drive on.
  if (kind == kBlockSection)
    while (lastX + gap <= targetX) spawnNext(lastX + gap);
  // The start of the first component built, even if more block sections were added after it.
  return pos;
}

float ComponentSpawner::lookAhead() const {
  if (stage->getStageId() == stage_id::kRagnarok) return 180.0f;
  if (kind == kConstruction && count > 100) return 160.0f;
  return 100.0f;
}

// Removes the node while the spawner's reference still keeps it alive, then drops that reference
// and clears the caller's pointer, so a second call does nothing.
void ComponentSpawner::retire(GameComponent*& slot) {
  if (!slot) return;
  slot->removeFromParentAndCleanup(true);
  slot->release();
  slot = nullptr;
}

void ComponentSpawner::update() {
  if (!layer->car) return;
  const float x = layer->car->getPosition(true).x;

  if (stage->hasBuildings() || stage->isBlockBuilt()) {
    const float ahead = lookAhead();
    while (x + ahead > lastX + gap) spawnNext(lastX + gap);
    auto kept = [x](GameComponent* c) { return x - c->getEndPoint().x <= kRetireDistance; };
    // Split first: a released component may be gone, so it is not asked again.
    const auto firstPassed = std::stable_partition(window.begin(), window.end(), kept);
    const std::vector<GameComponent*> passed(firstPassed, window.end());
    window.erase(firstPassed, window.end());
    for (GameComponent* component : passed) {
      component->removeFromParentAndCleanup(true);
      component->release();
    }
    return;
  }

  // With lastX 120 and a gap of 300 the next start is 420, so the handover begins once the car is
  // past 350.
  if (!(x + kRetireDistance > lastX + gap)) return;
  // One step per call: step 1 shifts the terrain offset and moves current to previous, and the
  // next call builds the new component. That moves lastX + gap on, so the test above normally
  // holds step 1 back until the car nears the following start.
  switch (handoverStep) {
    case 0: handoverStep = 1; break;
    case 1:
      if (current) {
        terrainFormulaOffset += lastWidthNeg;
        retire(previous);
        previous = current;
        current = nullptr;
      }
      handoverStep = 2;
      break;
    default:
      spawnNext(lastX + gap);
      handoverStep = 1;
      break;
  }
}

void ComponentSpawner::setPaused(bool paused) {
  // Of the components held in current and previous, only pits are paused; those in window are
  // paused for every kind.
  if (kind == kPit) {
    if (current) current->setPaused(paused);
    if (previous) previous->setPaused(paused);
  }
  for (GameComponent* component : window) component->setPaused(paused);
}

// The end is exclusive, so a point where two sections meet belongs to the later one. Components
// held in current and previous are not searched.
GameComponent* ComponentSpawner::componentAt(float x) const {
  for (GameComponent* component : window)
    if (component->getStartPoint().x <= x && x < component->getEndPoint().x) return component;
  return nullptr;
}

GameComponent* ComponentSpawner::nextComponentAfter(float x) const {
  GameComponent* best = nullptr;
  float bestDistance = 0.0f;
  for (GameComponent* component : window) {
    const float d = component->getStartPoint().x - x;
    // A component starting exactly at x does not count as next. Every entry is compared, so the
    // result does not depend on the order of window.
    if (d > 0.0f && (!best || d < bestDistance)) {
      best = component;
      bestDistance = d;
    }
  }
  return best;
}

float ComponentSpawner::heightAt(float x) {
  if (!current) return 0.0f;
  const CCPoint start = current->getStartPoint();
  const CCPoint end = current->getEndPoint();
  // Runs from 0 at the start to 1 at the end. Callers should keep x in that range, as beyond it
  // the sine below turns negative and its fractional powers give NaN.
  const float t = (x - start.x) / (end.x - start.x);
  switch (kind) {
    case kBridge: {
      // 3.1415 lies just under pi, so the sine is still slightly positive at t = 1. At mid-span s
      // is about 1 and the road hangs 8 + 20 = 28 below the start.
      const double s = std::sin(3.1415 * static_cast<double>(t));
      const double e = std::pow(s, 1.25);
      return static_cast<float>(static_cast<double>(start.y) - 8.0 * e - 20.0 * std::pow(s, 0.85) * e);
    }
    case kPit: {
      const double s = std::sin(3.1415 * static_cast<double>(t));
      // Reaches 1 at about t = 0.15 and stays there until 0.85, which softens the drop at both
      // rims and leaves the middle at its full depth.
      const double depth = std::clamp(9.0 * std::pow(s, 2.75), 0.0, 1.0);
      const float bottom = static_cast<float>(static_cast<double>(start.y) -
                                              static_cast<double>(current->getLiquidScale()) * std::pow(s, 1.25) * depth);
      const int stageId = stage->getStageId();
      if (stageId == stage_id::kMudPool || stageId == stage_id::kVolcano) return bottom;
      const float width = end.x - start.x;
      // Decided at the first query for each pit that gets here and then kept, so the blended side
      // cannot switch from one call to the next.
      if (edgeModeFor_ != current) {
        edgeModeFor_ = current;
        pitEdgeMode_ = ground(x + width, false) <= bottom ? 2 : 1;
      }
      if (t < 0.1f) {
        if (pitEdgeMode_ == 2) return bottom;
        // Fades from the ground height one pit width further on to the pit floor: at t = 0.05 each
        // counts half. The other rim mirrors this with the ground one width back.
        const float w = std::clamp(t / 0.1f, 0.0f, 1.0f);
        return bottom * w + ground(x + width, false) * (1.0f - w);
      }
      if (t > 0.9f) {
        if (pitEdgeMode_ == 1) return bottom;
        const float w = std::clamp((1.0f - t) / 0.1f, 0.0f, 1.0f);
        return bottom * w + ground(x - width, false) * (1.0f - w);
      }
      return bottom;
    }
    case kLoop:
    case kJunkyard: return start.y;
    case kHauntedSection:
    // count - 1, because spawnNext has already moved count past the current section. These two
    // kinds pass a position relative to the start and add its height; the north pole section
    // passes x unchanged and takes the result as the final height.
    case kNeonSection: return stage->getSpecialObjectHeight(x - start.x, count - 1) + start.y;
    case kNorthpoleSection: return stage->getSpecialObjectHeight(x, count - 1);
    default: return 0.0f;
  }
}
