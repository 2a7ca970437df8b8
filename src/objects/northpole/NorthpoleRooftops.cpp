/*
 * Builds a static launch wedge and the opening of a row of houses, then adds further houses on
 * demand. buildRow sets the planned count, the ramp, the base height and the first position; each
 * addBuilding call puts a chimney house at nextBuildingX and moves that on by one pitch. Keeping
 * to the planned count is the caller's job, as addBuilding does not check it.
 */
#include "objects/northpole/NorthpoleRooftops.h"

#include <b2compat/b2compat.h>

#include "foundation/AssetVariant.h"
#include "foundation/GameRandom.h"
#include "foundation/PhysicsWorld.h"
#include "objects/Building.h"
#include "objects/northpole/NorthpoleArt.h"

using namespace cocos2d;

namespace {
constexpr float kChimneyX = 11.0f;
constexpr float kChimneyY = 17.5f;
}  // namespace

NorthpoleRooftops* NorthpoleRooftops::create(CCNode* parent, PhysicsWorld* physicsWorld, Stage* stage, WorldHost* layer,
                                             int section, bool firstSection, const CCPoint& start, const CCPoint& end) {
  (void)stage;
  (void)section;
  if (!physicsWorld || !physicsWorld->world) {
    CCLog("North pole rooftops at %g not built: no physics world", static_cast<double>(start.x));
    return nullptr;
  }
  auto* r = new NorthpoleRooftops();
  r->init();
  r->autorelease();
  r->initSpan(start, end);
  r->parentNode = parent;
  r->layer = layer;
  r->physicsWorld = physicsWorld;
  r->world = physicsWorld->world;
  r->setPosition(CCPoint(0, 0));
  r->buildRow(firstSection, start.x + 0.5f, start.y - 0.2f, end.x + 0.5f, end.y - 10.2f);
  if (parent) parent->addChild(r, 4);
  return r;
}

void NorthpoleRooftops::buildRow(bool firstSection, float ax, float ay, float bx, float by) {
  (void)by;
  // The width less 10 is divided by the pitch and the fraction dropped: a width of 120 gives 110 /
  // 24, so 4 buildings.
  buildingCount = plannedBuildingsFor(bx - ax);

  // The ramp: a wedge rising to the right, up to the first roof.
  b2BodyDef def;
  def.type = b2_staticBody;
  def.position.Set(ax + 5.0f - 1.3f, ay);
  def.angle = 0.0f;
  rampBody = world->CreateBody(&def);
  identity.claim(rampBody);
  b2FixtureDef fixture;
  fixture.friction = 0.5f;
  fixture.restitution = 0.0f;
  fixture.density = 1.0f;
  fixture.filter.categoryBits = kRampCategory;
  fixture.filter.maskBits = kRampMask;
  fixture.filter.groupIndex = 0;
  // Corners run counter-clockwise: a slope, then a flat top. With ax at 0 the wedge spans 0.175 to
  // 7.425, so the top reaches past the first building's x of 5.
  const b2Vec2 wedge[4] = {{-3.525f, -1.755f}, {3.725f, -1.755f}, {3.725f, 1.754f}, {1.405f, 1.754f}};
  b2compat::addPolygon(rampBody, fixture, wedge, "rooftops ramp");

  const bool low = northpole::lowResolutionTier();
  rampSprite = CCSprite::create(resolveTextureFile("building-ramp").c_str());
  if (rampSprite) {
    // The low-resolution picture is half the size; a missing one falls back to the normal.
    const bool lowPicture = low && resolveTextureFile("building-ramp") != "building-ramp.png";
    rampSprite->setScale(lowPicture ? 0.06f : 0.03f);
    rampSprite->setPosition(CCPoint(def.position.x, def.position.y));
    addChild(rampSprite, -1);
  }

  nextBuildingX = ax + 5.0f;
  buildingBaseY = ay - 16.0f;
  if (firstSection) {
    // The opening row: a plain building under the first chimney house.
    if (Building* plain = makeBuilding("building-01", nextBuildingX, false)) {
      addChild(plain, 0);
      buildings.push_back(plain);
    }
    // Same x as the plain building; the pitch is added only once, after both.
    makeBuilding("building-02", nextBuildingX, true);
  } else {
    makeBuilding(randomStem(), nextBuildingX, true);
  }
  nextBuildingX += kBuildingPitch;
}

const char* NorthpoleRooftops::randomStem() { return gameRand() % 2 == 1 ? "building-01" : "building-02"; }

// With a chimney the building is added and listed here. Without one it is only returned, and the
// caller must do both. A failed create returns null and adds nothing.
Building* NorthpoleRooftops::makeBuilding(const char* stem, float x, bool chimney) {
  Building* b = Building::create(parentNode, physicsWorld, kBuildingWidth, kBuildingHeight, stem, layer, nullptr, 1,
                                 x, buildingBaseY);
  if (!b || !chimney) return b;
  b->addDecoration("building-chimney", true, x + kChimneyX, buildingBaseY + kChimneyY);
  addChild(b, 0);
  buildings.push_back(b);
  return b;
}

void NorthpoleRooftops::addBuilding() {
  makeBuilding(randomStem(), nextBuildingX, true);
  // The position moves on even if no building was made, which keeps later ones on their planned
  // places.
  nextBuildingX += kBuildingPitch;
}

float NorthpoleRooftops::getHeightAt(float x) {
  (void)x;
  // One flat height for the whole section, whatever x is asked for.
  return startPoint.y + 1.0f;
}

void NorthpoleRooftops::preFrameUpdate(double dt) {
  CCArray* children = getChildren();
  if (!children) return;
  // A copy: a child's update may change the list.
  std::vector<CCNode*> nodes;
  for (unsigned i = 0; i < children->count(); ++i) nodes.push_back(static_cast<CCNode*>(children->objectAtIndex(i)));
  for (CCNode* node : nodes) node->preFrameUpdate(dt);
}

NorthpoleRooftops::~NorthpoleRooftops() {
  // A world torn down first took the body with it.
  if (rampBody && b2compat::World::find(world)) world->DestroyBody(rampBody);
  rampBody = nullptr;
  buildings.clear();
}
