/*
 * Computes the ground and the special sections of the haunted, north-pole and neon stages. A
 * section's index decides its kind or length, createSpecialObject has the matching component
 * built, and getSpecialObjectHeight gives the road height over it. The haunted and neon heights
 * follow from the arguments and the selected vehicle, but the north pole also reads what its last
 * createSpecialObject call stored, so there a section must be created before its heights are asked
 * for. The north pole retains its current rooftops and neon its dragon, and their destructors
 * release them.
 */
#include "world/stages/SpecialStages.h"

#include <cmath>

#include "foundation/GameState.h"
#include "world/GameComponent.h"
#include "world/ObjectFactory.h"
#include "world/ObjectNames.h"
#include "world/StageMath.h"
#include "world/WorldObjectHooks.h"
#include "world/neon/NeonRandom.h"
#include "world/neon/NeonTerrain.h"

using stagemath::clamp;
using stagemath::clamp01;
using stagemath::fcos;
using stagemath::fsin;
using cocos2d::CCNode;
using cocos2d::CCPoint;

namespace stageformula {
// The pattern repeats every 14 sections: section 16 leaves 2 and is kind 1. Index -1 also gives
// kind 1, which getSectionGap relies on when it looks behind section 0.
int sectionObjectKind(int n) {
  switch (n % 14) {
    case 0: case 4: case 7: case 10: case 12: return 0;
    case 1: case 3: case 6: case 8: case 11: return 2;
    default: return 1;  // also every negative remainder
  }
}
}  // namespace stageformula

using stageformula::sectionObjectKind;

namespace {
// Fuel canister positions shared by the haunted and north-pole stages.
const std::vector<float> kSpecialStageFuel = {
    91.5f,   181.5f,  288.5f,  452.5f,  584.5f,  752.5f,  958.5f,  1126.5f, 1354.5f,
    1566.5f, 1809.5f, 2074.5f, 2325.5f, 2585.5f, 2864.5f, 3196.5f, 3482.5f, 3791.5f,
    4130.5f, 4464.5f, 4847.5f, 5232.5f, 5661.5f, 6072.5f, 6518.5f, 6977.5f, 7383.5f,
    7854.5f, 8359.5f, 8823.5f, 9312.5f, 9846.5f, 10397.5f};

// Truncation toward zero that answers +0 rather than -0, as an integer
// round trip would.
float truncated(float v) { return std::trunc(v) + 0.0f; }

// The cast drops the fraction, so the interval rises by one every two or three steps: n = 0 and 2
// give 3, n = 3 gives 4 (from 4.2), n = 10 gives 7.
int intervalGrowing(int n) { return static_cast<int>(0.4f * static_cast<float>(n) + 3.0f); }

// Leaves firstSection untouched; the north pole sets it on its own copy.
ObjectPlacement placementFor(CCNode* parent, PhysicsWorld* world, Stage* stage, WorldHost* host, int section,
                             const CCPoint& start, const CCPoint& end) {
  ObjectPlacement placement;
  placement.parent = parent;
  placement.physicsWorld = world;
  placement.stage = stage;
  placement.host = host;
  placement.sectionIndex = section;
  placement.start = start;
  placement.end = end;
  return placement;
}

GameComponent* make(const char* kind, const ObjectPlacement& placement) {
  return ObjectFactory::shared().createComponent(kind, placement);
}
}  // namespace

// ---- Haunted ----

StageHaunted::StageHaunted() {
  gravity = -10.0f;
  levelValues = kSpecialStageFuel;
}

float StageHaunted::getHeight(float x) {
  // Zero at x = 0, so the short ripple it multiplies in the return value is missing at the start
  // and swells and fades along the road.
  const float w = std::fabs(fsin(x / 400.0f));
  const float xs = 1.3f * x + 10.0f;
  // Each clamp01 factor brings its wave in gradually. The first reaches full strength at xs = 833,
  // which keeps the start of the road smooth.
  const float a = 2.0f * fcos(xs / 10.0f) +
                  0.15f * clamp01(0.0012f * xs) * fcos(fsin(0.24f * xs) + xs) +
                  2.0f * clamp01(0.0008f * xs) * fcos(fsin(0.15f * xs) + 0.21f * xs) +
                  2.0f * clamp01(0.00245f * xs) * fcos(fsin(0.19f * xs) + 0.11f * xs) +
                  4.0f * clamp(0.00059f * xs, 0.0f, 1.2f) * fsin(fcos(xs / 28.14f) + xs / 26.0f) -
                  1.0f;
  // The hills grow with distance: their factor is about 0.4 at the start and stops at 1.9 from xs
  // = 3000, which is x = 2300. The long 60-unit wave is at full height from xs = 1500.
  return 1.5f * (fcos(xs / 9.0f) * fsin(0.25f * xs) + fcos(0.25f * xs)) * w +
         (clamp(xs / 2000.0f, 0.0f, 1.5f) + 0.4f) * a +
         60.0f * fsin(xs / 200.0f) * clamp01(xs / 1500.0f);
}

float StageHaunted::getSectionLength(int index) {
  switch (sectionObjectKind(index)) {
    case 0: return 7.0f;                                // pumpkin field
    case 1: return index % 5 > 0 ? 20.0f : 10.0f;       // graveyard
    default: return 5.0f * static_cast<float>(6 + index % 3);  // bridge: 30, 35 or 40
  }
}

// Here x counts from the start of the section, and the result is relative to the start height.
float StageHaunted::getSpecialObjectHeight(float x, int section) {
  if (sectionObjectKind(section) != 2) return 0.0f;
  // A sagging bridge: its lowest point 30 below the start.
  const float length = getSectionLength(section);
  // Stretches or shortens the half wave so that the far end isn't level with the start. Section 1
  // gets 0.94 and ends about 5.6 below it; section 3 gets 1.08 and ends about 7.5 above it.
  const float f = 1.0f + 0.01f * static_cast<float>(7 * (section % 4) - 13);
  return -30.0f * fsin(3.1415f * x / length * f);
}

int StageHaunted::getCollectableInterval(int n) { return intervalGrowing(n); }

GameComponent* StageHaunted::createSpecialObject(CCNode* parent, PhysicsWorld* world, b2Body* groundBody,
                                                 CCPoint start, CCPoint end, WorldHost* content,
                                                 int section) {
  (void)groundBody;
  const ObjectPlacement placement = placementFor(parent, world, this, content, section, start, end);
  switch (sectionObjectKind(section)) {
    case 0: return make(object_names::kPumpkinField, placement);
    case 1: return make(object_names::kGraveyard, placement);
    default: return make(object_names::kHauntedBridge, placement);
  }
}

// ---- North pole ----

StageNorthpole::StageNorthpole() {
  gravity = -10.0f;
  levelValues = kSpecialStageFuel;
}

float StageNorthpole::getHeight(float x) {
  const float w = std::fabs(fsin(x / 800.0f));
  const float xs = 1.3f * x + 10.0f;
  // The factor 500 / xs makes one of these waves fade again once xs passes 500.
  const float a = 2.0f * fcos(xs / 10.0f) +
                  2.0f * clamp01(0.0008f * xs) * fcos(fsin(0.15f * xs) + 0.01f * xs) +
                  2.0f * clamp01(0.00045f * xs) * fcos(fsin(0.09f * xs) + 0.11f * xs) +
                  2.0f * clamp01(0.00145f * xs) * clamp01(500.0f / xs) * fcos(0.1f * xs) +
                  3.0f * clamp(0.00059f * xs, 0.0f, 1.2f) * fsin(fcos(xs / 28.14f) + xs / 26.0f) -
                  1.0f;
  float v = (clamp(xs / 2000.0f, 0.0f, 1.5f) + 0.4f) * a;
  // The added ripple starts from zero at 2000 and is full about 22 units later, so the ground has
  // no step there.
  if (xs > 2000.0f)
    v += 1.2f * clamp01((xs - 2000.0f) * 0.045f) * fcos(fsin(0.24f * xs) + 0.2f * xs);
  return v + 0.5f * fcos(0.25f * xs) * w + 65.0f * fsin(xs / 330.0f) * clamp01(xs / 1700.0f);
}

// Section 2 is a sign field of 20 and section 16 one of 10; rooftop sections 3, 1 and 8 are 76,
// 100 and 124 long.
float StageNorthpole::getSectionLength(int index) {
  switch (sectionObjectKind(index)) {
    case 0: return 17.0f;                                           // workshop
    case 1: return index % 4 == 0 ? 10.0f : 20.0f;                  // sign field
    default: return 76.0f + 24.0f * static_cast<float>(index % 3);  // rooftops
  }
}

// Section 2 follows the rooftops of section 1, which are 100 long, so its gap is 145. Section 3
// follows a sign field and gets 90, as does section 0.
float StageNorthpole::getSectionGap(int index) {
  // Rooftops end high up: the next section starts closer behind them.
  if (sectionObjectKind(index - 1) == 2) return getSectionLength(index - 1) + 45.0f;
  return 90.0f;
}

int StageNorthpole::getCollectableInterval(int n) { return intervalGrowing(n); }

StageNorthpole::~StageNorthpole() { CC_SAFE_RELEASE(currentRooftops); }

GameComponent* StageNorthpole::createSpecialObject(CCNode* parent, PhysicsWorld* world, b2Body* groundBody,
                                                   CCPoint start, CCPoint end, WorldHost* content,
                                                   int section) {
  (void)groundBody;
  const int kind = sectionObjectKind(section);
  // Kept for later calls: the kind feeds getCollectableExtraHeight, and the two points feed
  // getSpecialObjectHeight.
  lastKind = kind;
  sectionStart = start;
  sectionEnd = end;
  ObjectPlacement placement = placementFor(parent, world, this, content, section, start, end);
  if (kind == 0) {
    if (section == 0) {
      // The first rooftops are made once and taken away again at once.
      placement.firstSection = true;
      if (GameComponent* first = make(object_names::kRooftops, placement)) first->removeFromParentAndCleanup(true);
      // The workshop below is built from the same placement, so the flag has to be cleared first.
      placement.firstSection = false;
    }
    return make(object_names::kWorkshop, placement);
  }
  if (kind == 1) return make(object_names::kSignField, placement);
  GameComponent* rooftops = make(object_names::kRooftops, placement);
  // Retaining the new rooftops before releasing the old ones keeps the object alive even if both
  // are the same. A null result is accepted and simply clears the current rooftops.
  CC_SAFE_RETAIN(rooftops);
  CC_SAFE_RELEASE(currentRooftops);
  currentRooftops = rooftops;
  // Null if the component isn't a WorldRooftops; then no buildings are added, but the ground
  // offset is still read through currentRooftops.
  currentRow = dynamic_cast<WorldRooftops*>(rooftops);
  buildingsAdded = 0;
  return rooftops;
}

float StageNorthpole::getSpecialObjectHeight(float x, int section) {
  if (sectionObjectKind(section) != 2) return sectionStart.y;
  const float d = x - sectionStart.x;
  if (currentRow) {
    // The first three roofs come as the terrain reaches them; a second
    // query at the same distance must not build them again.
    const int count = currentRow->plannedBuildings();
    // Each entry needs an exact distance and more planned buildings than its middle number. With 3
    // planned, distances 3 and 6 each add one, and 9 adds none because 3 > 3 is false.
    const struct { float at; int above; int bit; } thresholds[] = {{3.0f, 1, 1}, {6.0f, 2, 2}, {9.0f, 3, 4}};
    for (const auto& t : thresholds) {
      if (d == t.at && count > t.above && (buildingsAdded & t.bit) == 0) {
        buildingsAdded |= t.bit;
        currentRow->addBuilding();
      }
    }
  }
  // The first 5 units stay at the start height; after that the road lies at the end point's height
  // plus the rooftops' offset, or minus 10 without rooftops.
  if (d < 5.0f) return sectionStart.y;
  const float offset = currentRooftops ? currentRooftops->getGroundOffset() : -10.0f;
  return offset + sectionEnd.y;
}

// ---- Neon ----

StageNeon::StageNeon() {
  gravity = -10.0f;
  cameraZoom = 0.82f;
  zoomMin = 0.4f;
  zoomMax = 0.82f;
  loadBackgroundFile("stage_data/neon_background.json");
  // The seed depends on the selected vehicle, so the vehicle must be chosen before the stage is
  // constructed.
  neonRandomSeed(neonSeedForVehicle(selectedCarIndex));
  resetNeonKindCounters();
}

StageNeon::~StageNeon() {
  if (dragon) {
    // The stage's own retain keeps the dragon alive through the removal, so the release has to
    // come second.
    dragon->removeFromParentAndCleanup(true);
    dragon->release();
    dragon = nullptr;
    dragonPasses = nullptr;
  }
}

GameComponent* StageNeon::createSpecialObject(CCNode* parent, PhysicsWorld* world, b2Body* groundBody,
                                              CCPoint start, CCPoint end, WorldHost* content,
                                              int section) {
  (void)groundBody;
  // Made once and reused by later sections. If the factory returns null, the next section tries
  // again.
  if (!dragon) {
    ObjectPlacement placement;
    placement.parent = parent;
    placement.physicsWorld = world;
    dragon = ObjectFactory::shared().create(object_names::kNeonDragon, placement).node;
    if (dragon) {
      dragon->retain();
      dragonPasses = dynamic_cast<WorldNeonDragon*>(dragon);
      // Added here only if the factory hasn't already given it a parent, since a node can have
      // just one.
      if (parent && !dragon->getParent()) parent->addChild(dragon, -8);
    }
  }
  // Integer division makes this 1 up to section 11, 2 for sections 12 to 17 and 3 from section 18
  // on.
  if (dragonPasses && dragonPasses->remainingForegroundPasses() > 0)
    dragonPasses->setPassCount(static_cast<int>(clamp(static_cast<float>(section / 6), 1.0f, 3.0f)));
  return NeonTerrain::create(parent, world, section, content, dragonPasses, start, end);
}

float StageNeon::getHeight(float x) {
  float xs = 1.5f * x;
  const bool stepped = xs > 1000.0f;  // far out the ground moves in half units
  // Rounding the position makes flat treads and rounding the height below makes even risers. For x
  // = 700.1, xs goes from 1050.15 to 1050.
  if (stepped) xs = truncated(2.0f * xs) / 2.0f;
  const float a = 2.0f * fcos(xs / 7.0f) +
                  0.2f * clamp01(0.0015f * xs) * fcos(fsin(0.333f * xs) + xs) +
                  2.0f * clamp01(0.00075f * xs) * fcos(fsin(0.25f * xs) + 0.17f * xs) +
                  2.0f * clamp01(0.00275f * xs) * fcos(fsin(0.15f * xs) + 0.0952f * xs) +
                  4.0f * clamp01(0.00075f * xs) * fsin(fcos(xs / 32.14f) + xs / 30.0f) - 1.0f;
  float h = (clamp(xs / 2000.0f, 0.0f, 1.5f) + 0.5f) * a;
  if (stepped) h = truncated(2.0f * h) / 2.0f;
  return h;
}

// Sections 0, 2 and 4 are 30, 50 and 40 long. No index gives zero, which matters because
// getSpecialObjectHeight divides by the length.
float StageNeon::getSectionLength(int index) {
  if (index % 2 == 0) return 10.0f * static_cast<float>(3 + index % 3);
  return index < 0 ? 1.0f : 30.0f;
}

float StageNeon::getSpecialObjectHeight(float x, int section) {
  // One dip per section, tilted by a slope that depends on the vehicle.
  const int slope = ((selectedCarIndex + 1 + section) % 7) * 3 - 6;
  const float u = x / getSectionLength(section);
  const double dip = 15.0 * (std::sin(6.283 * static_cast<double>(u) + 1.5707963267948966) - 1.0);
  float h = static_cast<float>(dip + static_cast<double>(u * static_cast<float>(slope)));
  // From section 11 on the road moves in whole units, cut toward zero: -31.5 becomes -31.
  if (section > 10) h = truncated(h);
  return h;
}

// Each call advances the zoom by dt, so a second call in the same frame would double its speed.
// The full range of 0.42 takes a total dt of 1.4 going wide and 2.1 coming back.
float StageNeon::getCameraZoom(float dt) {
  if (wideZoom) {
    if (cameraZoom > zoomMin) {
      cameraZoom = cameraZoom - 0.3f * dt;
      return cameraZoom;
    }
    return zoomMin;
  }
  if (cameraZoom < zoomMax) {
    cameraZoom = cameraZoom + 0.2f * dt;
    return cameraZoom;
  }
  return zoomMax;
}
