// The second half of building a track section: what its terrain block lists
// besides ground (pits, scene objects, named objects, embedded objects), the
// extras of an open section on a stage with halls, and the section's sky.
#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "foundation/QZSprite.h"
#include "foundation/StageIds.h"
#include "world/GameContentNode.h"
#include "world/ObjectFactory.h"
#include "world/ObjectNames.h"
#include "world/Stage.h"
#include "world/WorldHost.h"
#include "world/backdrops/OutdoorSky.h"
#include "world/backdrops/Sky.h"
#include "world/scene/JsonObjectNode.h"
#include "world/scene/WorldSceneObjects.h"
#include "world/scene/WorldTerrainBlocks.h"
#include "world/sections/JsonComponent.h"
#include "world/sections/JsonEmbeddedObject.h"

using namespace cocos2d;

namespace {

// Where a named object goes, in the order the names are tested.
enum class Parent { flagged, section, worldNode };
// The parent value flagged lets the record's useGameContentNode decide, while the other two are
// fixed. recordZ says whether the record's z order is passed on when the object is added to the
// section.
struct Placement {
  Parent parent;
  bool recordZ;
};
// Every name that is both listed in sectionObjectNames() and has a creator needs an entry here,
// because buildNamedObjects() looks it up with at(), which throws on a missing key.
const std::map<std::string, Placement>& placements() {
  static const std::map<std::string, Placement> table = {
      {"SandbagStack", {Parent::flagged, true}},     {"LogObstacle", {Parent::flagged, true}},
      {"FuelCanister", {Parent::section, false}},    {"Carrot", {Parent::section, false}},
      {"Gem", {Parent::section, true}},              {"FactoryBelt", {Parent::flagged, true}},
      {"NuclearBarrelStack", {Parent::section, true}}, {"ParticleSensor", {Parent::section, true}},
      {"WreckedCar", {Parent::section, false}},      {"WreckedBus", {Parent::section, false}},
      {"TrapSensor", {Parent::section, true}},       {"CameraControlSensor", {Parent::section, true}},
      {"JumpDistanceSensor", {Parent::section, true}}, {"Girder", {Parent::section, true}},
      {"FlameTrap", {Parent::section, true}},        {"NitroControlSensor", {Parent::worldNode, false}},
      {"Idol", {Parent::section, true}},
  };
  return table;
}

// A missing creator is reported once per name until the next run starts.
std::set<std::string>& reportedMissing() {
  static std::set<std::string> names;
  return names;
}

void reportMissing(const std::string& name) {
  if (reportedMissing().insert(name).second)
    CCLog("No creator for section object \"%s\": it is left out", name.c_str());
}

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }
}  // namespace

// The object is recorded as owned even when it has no node or its node already has a parent, so it
// is kept track of in either case. On the world node z is always used; useZ matters only for
// children of the section.
void JsonComponent::placeCreated(const CreatedObject& made, bool onWorldNode, int z, bool useZ) {
  if (made.object) ownedObjects.push_back(made.object);
  if (!made.node || made.node->getParent()) return;  // a wreck adds its own parts
  if (onWorldNode)
    placeOnWorldNode(made.node, z);
  else if (useZ)
    addChild(made.node, z);
  else
    addChild(made.node);
}

// The origin is corrected before anything is built, since all four builders place their objects
// relative to it. They also read block without testing it, so the check here must come first.
void JsonComponent::buildBlockObjects() {
  if (!block) return;
  if (stage->getStageId() == stage_id::kChallenge) origin.y = stage->getSectionOrigin().y + stage->getLayerOffset();
  buildPits();
  buildSceneReferences();
  buildNamedObjects();
  buildEmbeddedObjects();
}

void JsonComponent::buildPits() {
  const float n = static_cast<float>(index);
  for (const TerrainBlockPit& pit : block->pits) {
    ObjectPlacement p;
    p.section = this;
    p.host = host;
    p.physicsWorld = physicsWorld;
    p.world = world;
    p.origin = origin;
    p.sectionIndex = index;
    p.stageId = stage->getStageId();
    p.liquidKind = pit.liquidKind;
    p.depth = pit.height;
    const char* texture = stage->getLiquidTexture();
    p.liquidTexture = texture && *texture ? texture : nullptr;
    p.cornerA = CCPoint(origin.x + pit.cornerA.x, origin.y + pit.cornerA.y);
    // Corner A stays fixed while corner B moves with the section index: at index 10 a growthX of
    // 0.5 puts it 5 units further along x.
    p.cornerB = CCPoint(origin.x + pit.cornerB.x + n * pit.growthX, origin.y + pit.cornerB.y + n * pit.growthY);
    p.position = p.cornerA;
    const ObjectFactory& factory = ObjectFactory::shared();
    if (!factory.has(object_names::kSectionPit)) {
      reportMissing(object_names::kSectionPit);
      continue;
    }
    GameComponent* pitNode = factory.createComponent(object_names::kSectionPit, p);
    if (!pitNode) continue;
    // A negative z order puts the pit behind the section's own drawing.
    addChild(pitNode, -1);
    // With several pits the last one created supplies both lastPit and the hazard. A pit that
    // couldn't be created changes neither.
    lastPit = pitNode;
    // The vehicle reads the section's danger through its hazard.
    setHazard(std::make_unique<Hazard>(pit.liquidKind));
  }
}

void JsonComponent::buildSceneReferences() {
  if (block->sceneRefs.empty()) return;
  JsonObjectParser* scene = JsonObjectParser::getInstance();
  // On the kBootCamp stage scene objects grow with the index, from 1 at the start through 1.25 at
  // index 50 to 2 from index 200 on. Elsewhere they keep their size.
  float sizeFactor = 1.0f;
  if (stage->getStageId() == stage_id::kBootCamp)
    sizeFactor = 1.0f + std::clamp(static_cast<float>(index) / 200.0f, 0.0f, 1.0f);
  for (const TerrainBlockSceneRef& ref : block->sceneRefs) {
    const JsonObjectBody* body = scene->findBody(ref.name);
    // A reference to a body the scene doesn't know is passed over without a log entry.
    if (!body) continue;
    JsonObjectNode* node = scene->createObject(body, physicsWorld, sizeFactor, origin.x + ref.centre.x,
                                               origin.y + ref.centre.y, ref.params, ref.radius, ref.motorSpeed);
    if (!node) continue;
    if (ref.useGameContentNode)
      placeOnWorldNode(node, ref.zOrder);
    else
      addChild(node, ref.zOrder);
  }
}

void JsonComponent::buildNamedObjects() {
  const int id = stage->getStageId();
  const float n = static_cast<float>(index);
  // Difficulty climbs from 1 to 2 and stays there. It gets there at index 100, or at 400 on the
  // kSeasons stage, so index 50 gives 1.5 or 1.125.
  const float climb = id == stage_id::kSeasons ? n / 400.0f : n / 100.0f;
  for (const TerrainBlockObject& object : block->objects) {
    for (const std::string& name : sectionObjectNames()) {
      // The name may stand anywhere in the script, and the search goes on after a match, so a
      // script that contains two listed names creates two objects from the same record.
      if (!contains(object.script, name.c_str())) continue;
      ObjectPlacement p;
      p.section = this;
      p.host = host;
      p.physicsWorld = physicsWorld;
      p.world = world;
      p.position = CCPoint(origin.x + object.position.x, origin.y + object.position.y);
      p.origin = origin;
      p.vertices = object.vertices;
      p.name = object.name;
      p.params = object.params;
      p.zOrder = object.zOrder;
      p.useGameContentNode = object.useGameContentNode;
      p.sectionIndex = index;
      p.difficulty = 1.0f + std::clamp(climb, 0.0f, 1.0f);
      // Unlike the difficulty, the speed and spread factors have no upper limit: index 50 gives 1
      // and 5, index 200 gives 4 and 20.
      p.speedFactor = n * 0.02f;
      p.spreadFactor = n * 0.1f;
      p.stageId = id;
      const ObjectFactory& factory = ObjectFactory::shared();
      if (!factory.has(name)) {
        reportMissing(name);
        continue;
      }
      const CreatedObject made = factory.create(name, p);
      const Placement& where = placements().at(name);
      if (where.parent == Parent::worldNode) {
        // Objects bound for the world node get this z order, and the one in their record is
        // ignored.
        constexpr int kNitroZ = -2;
        placeCreated(made, true, kNitroZ, true);
      } else {
        // useGameContentNode counts only for names marked flagged; a record that sets it for any
        // other name still ends up where the table says.
        const bool onWorldNode = where.parent == Parent::flagged && object.useGameContentNode;
        placeCreated(made, onWorldNode, object.zOrder, where.recordZ);
      }
    }
  }
}

void JsonComponent::buildEmbeddedObjects() {
  if (block->embedded.empty()) return;
  // Corners that two polygons share are seams: no rim is drawn between them.
  std::map<std::pair<float, float>, int> seen;
  // All corners are counted before the first object is created, because each object needs the
  // complete shared set to tell its seams. Points match only if both floats are equal.
  for (const TerrainBlockEmbedded& e : block->embedded)
    for (const CCPoint& v : e.vertices) ++seen[{v.x, v.y}];
  SharedPoints shared;
  for (const auto& [point, count] : seen)
    if (count >= 2) shared.insert(point);
  const std::string where = "section " + std::to_string(index) + " block " + block->name;
  for (const TerrainBlockEmbedded& e : block->embedded) {
    // The speed-up grows by 0.02 per section, so index 50 passes 1.0. A refused outline returns
    // null and costs only that one object.
    JsonEmbeddedObject* object = JsonEmbeddedObject::create(physicsWorld, host, e, shared,
                                                            static_cast<float>(index) * 0.02f, origin.x, origin.y,
                                                            where);
    if (!object) continue;
    // On the kRagnarok stage a fixed z order replaces the one in the record.
    const int z = stage->getStageId() == stage_id::kRagnarok ? 10 : e.zOrder;
    if (e.useGameContentNode)
      placeOnWorldNode(object, z);
    else
      addChild(object, z);
  }
}

void JsonComponent::buildOpenSectionExtras() {
  const int id = stage->getStageId();
  // The section right after the one with index -1 gets no start door, barrel stack or scenery. Its
  // sky picture and end door are still built.
  const bool followsLeadIn = previous && previous->index == -1;
  const float endX = endPoint.x;
  // The height gained from start to end, added to the end door so that it stands on the ground
  // there.
  const float rise = strips.endHeight - strips.startHeight;
  if (const char* texture = stage->getIndoorSkyTexture(); texture && *texture && host) {
    const float skyHeight = id == stage_id::kFactory ? 40.0f : width + 10.0f;
    // The picture is centred midway between the section's ends and made 10 units wider than the
    // section.
    OutdoorSky* picture =
        OutdoorSky::create(host, texture, CCPoint((endX + origin.x) * 0.5f, origin.y), width + 10.0f, skyHeight);
    placeOnWorldNode(picture, -1);
    if (id == stage_id::kNuclear) {
      if (QZSprite* light = QZSprite::create("soft-circle")) {
        light->setPosition(CCPoint(origin.x + stage->getSectionLength(index) * 0.5f, origin.y + 40.0f));
        light->setColor(ccc3(250, 245, 170));
        light->setOpacity(190);
        // Adding the light to what is behind it brightens the picture and never darkens it.
        light->setBlendFunc(ccBlendFunc{GL_SRC_ALPHA, GL_ONE});
        light->setScaleX(width * 0.9f / 40.0f);
        light->setScaleY(1.15f);
        placeOnWorldNode(light, -1);
      }
    }
  }
  if (const char* door = stage->getDoorSprite(); door && *door) {
    // Stages with hazard lights use a smaller door with its own offsets. Without lights a section
    // starting at x = 100 has its start door at 93.9, and the end door stands 3.9 beyond endX.
    const bool lights = stage->hasHazardLights();
    const float scale = lights ? 0.02f : 0.025f;
    const float before = lights ? 5.1f : 6.1f;
    const float after = lights ? 4.9f : 3.9f;
    const float up = lights ? 5.3f : 4.0f;
    if (!followsLeadIn) {
      if (QZSprite* start = QZSprite::create(door)) {
        start->setPosition(CCPoint(origin.x - before, origin.y + up));
        start->setScale(scale);
        placeOnWorldNode(start, -1);
      }
    }
    if (QZSprite* end = QZSprite::create(door)) {
      end->setPosition(CCPoint(endX + after, origin.y + up + rise));
      end->setScale(scale);
      placeOnWorldNode(end, -1);
    }
  }
  if (stage->hasIndoorDoors() && !followsLeadIn) {
    ObjectPlacement p;
    p.section = this;
    p.host = host;
    p.physicsWorld = physicsWorld;
    p.world = world;
    p.position = origin;
    p.origin = origin;
    p.sectionIndex = index;
    p.stageId = id;
    // The parameters are written as JSON text, the form that records from a block also use. The
    // barrel count is 0, and only the type depends on the stage: 0 on kNuclear, 1 elsewhere.
    p.params = std::string("{\"numberOfBarrels\":0,\"barrelType\":") + (id == stage_id::kNuclear ? "0" : "1") +
               ",\"isEmitter\":false,\"emissionRate\":1.0,\"barrelLifeTime\":10.0}";
    const ObjectFactory& factory = ObjectFactory::shared();
    if (factory.has(object_names::kDoorBarrelStack))
      placeCreated(factory.create(object_names::kDoorBarrelStack, p), false, 0, true);
    else
      reportMissing(object_names::kDoorBarrelStack);
  }
  if (stage->hasSectionScenery() && !followsLeadIn) {
    const CCPoint last(startPoint.x + width, strips.endHeight);
    for (CCSprite* sprite : stage->buildSectionScenery(last, strips.shift, ceilingOff, index)) {
      if (!sprite) continue;
      // Scenery sprites bring their own z order from the stage, and null entries are skipped.
      placeOnWorldNode(sprite, sprite->getZOrder());
    }
  }
}

void JsonComponent::addSectionSky() {
  // The content layer is the section's grandparent (the world node between).
  CCNode* content = getParent() ? getParent()->getParent() : nullptr;
  // A section that isn't attached deeply enough has no grandparent yet, so the host's node stands
  // in. With neither there is no sky.
  if (!content && host) content = host->hostNode();
  if (!content) return;
  const float windowWidth = CCDirector::sharedDirector()->getWinSize().width;
  sky = Sky::create(content, 10, origin.x + windowWidth, strips.startHeight, 1.0f, 1.0f);
  if (!sky) return;
  // Held by the section itself, so the sky member stays valid even if the node is removed from its
  // parent.
  sky->retain();
  if (const char* texture = stage->getSkyTexture(); texture && *texture)
    sky->addTexturedLayer(texture, 1.001f, 1.0f, true, CCSize(512.0f, 512.0f), CCPoint(0.0f, 0.0f),
                          ccColor4F{1.0f, 1.0f, 1.0f, 0.5f});
}

// Until this is called, a name already reported stays silent in every later section.
void forgetReportedSectionObjects() { reportedMissing().clear(); }
