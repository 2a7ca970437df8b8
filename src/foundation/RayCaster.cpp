/*
 * Casts a vertical ray and keeps the highest accepted point. The public queries go through cast,
 * which resets the results, stores the filters and starts the ray; Box2D then calls ReportFixture
 * for each crossed fixture. Results and filters sit in one shared instance, so they hold only
 * until the next cast.
 */
#include "foundation/RayCaster.h"

#include <b2compat/b2compat.h>

#include "foundation/GameState.h"
#include "foundation/PhysicsObject.h"
#include "foundation/StageIds.h"

namespace {

constexpr int kSensorSubtype = 15;
constexpr int kNoCoinEdgeSubtype = 3;
constexpr int kCoinType = 2;

// Stages whose ground can leave the usual ±500 band.
bool castsLong(int stage) {
  return stage == stage_id::kChallenge || stage == stage_id::kSeasons || stage == stage_id::kRagnarok ||
         stage == stage_id::kFactory || stage == stage_id::kTrickTrack || stage == stage_id::kJungle;
}

}  // namespace

RayCaster* RayCaster::getInstance(b2World* world) {
  static RayCaster* instance = new RayCaster();  // lives for the process
  instance->world = world;
  return instance;
}

// Returning -1 tells Box2D to ignore this fixture and go on with the ray at full length. Fixtures
// arrive in no set order, so heights are compared: 40, 120, 80 leaves 120.
float RayCaster::ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2&, float) {
  int type = -1;
  int subtype = -1;
  PhysicsObject* bodyRecord = nullptr;
  if (b2Body* body = fixture->GetBody()) {
    bodyRecord = b2compat::getUserData<PhysicsObject>(body);
    if (bodyRecord) {
      if (bodyRecord->subtype == kSensorSubtype) return -1.0f;
      type = bodyRecord->type;
      if (selectedStageIndex == stage_id::kRagnarok) subtype = bodyRecord->subtype;
    }
  }
  PhysicsObject* fixtureRecord = b2compat::getUserData<PhysicsObject>(fixture);
  if (fixtureRecord && fixtureRecord != bodyRecord) subtype = fixtureRecord->subtype;

  if (ignoredType != -1 && type != -1 && type == ignoredType) return -1.0f;
  if (ignoredSubtype != -1 && subtype != -1 && subtype == ignoredSubtype) return -1.0f;

  hit = true;
  // Without firstHit, a first surface at -35 would lose to the starting topY of 0.
  if (firstHit || point.y > topY) {
    topY = point.y;
    topType = type;
  }
  firstHit = false;
  return -1.0f;
}

void RayCaster::cast(float x, float top, float bottom, int ignoreType, int ignoreSubtype) {
  hit = false;
  firstHit = true;
  topY = 0.0f;
  topType = -1;
  ignoredType = ignoreType;
  ignoredSubtype = ignoreSubtype;
  // With no world the reset values stand, which reads as nothing hit.
  if (world) world->RayCast(this, b2Vec2(x, top), b2Vec2(x, bottom));
}

float RayCaster::topSurfaceY(float x, int ignoredType) {
  cast(x, 500.0f, -500.0f, ignoredType, -1);
  return topY;
}

bool RayCaster::findSurface(float x, float& y) {
  const float reach = castsLong(selectedStageIndex) ? 5000.0f : 500.0f;
  cast(x, reach, -reach, -1, kNoCoinEdgeSubtype);
  y = topY;
  return hit;
}

bool RayCaster::isCoinOnTop(float x) {
  cast(x, 500.0f, -500.0f, -1, -1);
  return topType == kCoinType;
}
