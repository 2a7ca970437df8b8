// What a track section builds from its block besides ground: pits, named
// objects through the object factory (order, parents, arguments), moving
// blocks, and the sky a procedural section keeps and takes away again.
#include <gtest/gtest.h>

#include <b2compat/b2compat.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "foundation/PhysicsWorld.h"
#include "foundation/VertexBuffer.h"
#include "gameplay/ComponentSpawner.h"
#include "gameplay/GameContentLayer.h"
#include "host/HeadlessHost.h"
#include "objects/Pit.h"
#include "objects/SectionObjectCreators.h"
#include "registered_stage_world.h"
#include "vehicles/core/PlayerCar.h"
#include "world/GameContentNode.h"
#include "world/IdolRegistry.h"
#include "world/ObjectFactory.h"
#include "world/ObjectNames.h"
#include "world/backdrops/Sky.h"
#include "world/scene/WorldTerrainBlocks.h"
#include "world/sections/JsonComponent.h"
#include "world/sections/JsonEmbeddedObject.h"
#include "world/stages/BlockStages.h"

namespace {

using runworld_test::RegisteredStageWorld;

// One block: a flat road 60 long with a pit, named objects and three moving
// blocks (a flat-topped 12-corner slab, a ghost and a lethal one).
const char* kBlocks = R"({"body": [{"name": "yard", "position": {"x": 0, "y": 0}, "fixture": [
  {"name": "ground0", "chain": {"vertices": {"x": [0, 4], "y": [0, 0]}},
   "customProperties": [{"name": "entry", "bool": true}]},
  {"name": "ground1", "chain": {"vertices": {"x": [4, 56], "y": [0, 0]}}},
  {"name": "ground2", "chain": {"vertices": {"x": [56, 60], "y": [0, 0]}},
   "customProperties": [{"name": "exit", "bool": true}]},
  {"name": "pit", "polygon": {"vertices": {"x": [10, 16, 16, 10], "y": [-0.25, -0.25, -1.5, -1.5]}},
   "customProperties": [{"name": "type", "int": 3}]},
  {"name": "s_fuel", "circle": {"center": {"x": 5, "y": 1}, "radius": 0.5},
   "customProperties": [{"name": "script", "string": "FuelCanister"}]},
  {"name": "s_gem2", "circle": {"center": {"x": 6, "y": 1}, "radius": 0.5},
   "customProperties": [{"name": "script", "string": "Gem"}, {"name": "params", "string": "{\"value\": 2}"},
                        {"name": "zOrder", "int": 7}]},
  {"name": "s_gem_plain", "circle": {"center": {"x": 7, "y": 1}, "radius": 0.5},
   "customProperties": [{"name": "script", "string": "Gem"}]},
  {"name": "s_gem_text", "circle": {"center": {"x": 8, "y": 1}, "radius": 0.5},
   "customProperties": [{"name": "script", "string": "Gem"}, {"name": "params", "string": "{\"value\": \"lots\"}"}]},
  {"name": "s_idol_a", "circle": {"center": {"x": 9, "y": 2}, "radius": 0.5},
   "customProperties": [{"name": "script", "string": "Idol"}]},
  {"name": "s_sandbags", "circle": {"center": {"x": 20, "y": 0}, "radius": 0.5},
   "customProperties": [{"name": "script", "string": "SandbagStack"}, {"name": "useGameContentNode", "bool": true},
                        {"name": "zOrder", "int": 3}]},
  {"name": "s_nitro", "polygon": {"vertices": {"x": [30, 34, 34, 30], "y": [0, 0, 4, 4]}},
   "customProperties": [{"name": "script", "string": "NitroControlSensor"}]},
  {"name": "e_slab", "polygon": {"vertices": {
     "x": [40, 41, 42, 48, 49, 50, 50, 49, 48, 42, 41, 40],
     "y": [1, 0.3, 0, 0, 0.3, 1, 2, 2.7, 3, 3, 2.7, 2]}},
   "customProperties": [{"name": "params", "string": "{\"isActive\": false}"}]},
  {"name": "e_ghost", "polygon": {"vertices": {"x": [20, 22, 22, 20], "y": [5, 5, 6, 6]}},
   "customProperties": [{"name": "params", "string": "{\"noCollision\": true, \"wideZoomArea\": true}"}]},
  {"name": "e_blade", "polygon": {"vertices": {"x": [22, 24, 24, 22], "y": [5, 5, 6, 6]}},
   "customProperties": [{"name": "params", "string": "{\"isLethal\": true, \"hasSurface\": true}"}]}
], "customProperties": [{"name": "row", "int": 0}, {"name": "type", "int": 4}]}]})";

struct Call {
  std::string name;
  std::string fixture;
  int value = 0;
  float difficulty = 0.0f, speed = 0.0f;
  cocos2d::CCPoint position;
};

class YardStage : public StageBootCamp {
 public:
  void setWideZoom(bool on) override { zoomCalls->push_back(on); }
  std::vector<bool>* zoomCalls = nullptr;
  const char* getBlockFile() override { return file.c_str(); }
  const char* getObjectsFile() override { return nullptr; }
  int getStageId() override { return id; }
  bool isBlockSection(int n) override { return blocksOnly ? n >= 0 : StageBootCamp::isBlockSection(n); }
  std::string file;
  int id = 8;
  bool blocksOnly = false;  // from the first section on
};

class SectionObjectsWorld : public RegisteredStageWorld {
 protected:
  void SetUp() override {
    RegisteredStageWorld::SetUp();
    if (!harness || !harness->ok()) return;
    path = (std::filesystem::temp_directory_path() / ("yard-" + std::to_string(::getpid()) + ".json")).string();
    std::ofstream(path) << kBlocks;
    registerChallengeStageMaker([this] {
      auto* stage = new YardStage();
      stage->file = path;
      stage->id = stageId;
      stage->zoomCalls = &zoomCalls;
      stage->blocksOnly = blocksOnly;
      return stage;
    });
    // Recording creators go first: the run's own registration keeps them.
    for (const std::string& name : {std::string("FuelCanister"), std::string("Gem"), std::string("Idol"),
                                    std::string("SandbagStack"), std::string("NitroControlSensor"),
                                    std::string(object_names::kSectionPit)}) {
      ObjectFactory::shared().replace(name, [this, name](const ObjectPlacement& p) {
        Call call{name, p.name, 0, p.difficulty, p.speedFactor, p.position};
        if (name == "Gem") call.value = sectionGemValue(p.params);
        calls.push_back(call);
        if (name == object_names::kSectionPit)
          return CreatedObject{.node = GameComponent::create(p.cornerA, p.cornerB)};
        if (name == "Idol" && IdolRegistry::shared().isCollected(p.name)) return CreatedObject{};
        return CreatedObject{.node = cocos2d::CCNode::create()};
      });
    }
  }
  void TearDown() override {
    for (const char* name :
         {"FuelCanister", "Gem", "Idol", "SandbagStack", "NitroControlSensor", object_names::kSectionPit})
      ObjectFactory::shared().replace(name, nullptr);
    TerrainBlockProvider::destroyInstance();
    std::remove(path.c_str());
    RegisteredStageWorld::TearDown();
  }
  GameContentLayer* makeLayer() {
    GameContentLayer* layer = GameContentLayer::create();
    if (layer) {
      layer->retain();
      harness->scene()->addChild(layer);
    }
    return layer;
  }
  void dropLayer(GameContentLayer* layer) {
    layer->removeFromParentAndCleanup(true);
    layer->release();
  }
  JsonComponent* makeBlockSection(GameContentLayer* layer, int index) {
    JsonComponent* s = JsonComponent::create(layer->contentNode, layer->physicsWorld, 60.0f, layer, nullptr, index,
                                             index + 1, layer->stage, 5000.0f, 0.0f);
    layer->contentNode->addChild(s, 4);
    calls.clear();
    s->buildObjects();
    return s;
  }
  template <class T>
  static std::vector<T*> childrenOf(cocos2d::CCNode* node) {
    std::vector<T*> out;
    if (!node->getChildren()) return out;
    for (unsigned i = 0; i < node->getChildren()->count(); ++i)
      if (auto* t = dynamic_cast<T*>(static_cast<cocos2d::CCNode*>(node->getChildren()->objectAtIndex(i))))
        out.push_back(t);
    return out;
  }

  std::string path;
  int stageId = 8;
  bool blocksOnly = false;
  std::vector<Call> calls;
  std::vector<bool> zoomCalls;
};

TEST_F(SectionObjectsWorld, NamedObjectsAreMadeInBlockOrderWithTheirArguments) {
  GameContentLayer* layer = makeLayer();
  ASSERT_NE(layer, nullptr);
  IdolRegistry::shared().reset();
  JsonComponent* section = makeBlockSection(layer, 50);
  ASSERT_TRUE(section->isBlockBuilt());
  std::vector<std::string> order;
  for (const Call& c : calls) order.push_back(c.name + ":" + c.fixture);
  const std::vector<std::string> expected = {"Pit:",          "FuelCanister:s_fuel", "Gem:s_gem2",
                                             "Gem:s_gem_plain", "Gem:s_gem_text",  "Idol:s_idol_a",
                                             "SandbagStack:s_sandbags", "NitroControlSensor:s_nitro"};
  EXPECT_EQ(order, expected);
  ASSERT_EQ(calls.size(), expected.size());
  EXPECT_EQ(calls[2].value, 2);
  EXPECT_EQ(calls[3].value, 1);
  EXPECT_EQ(calls[4].value, 1);  // a value of another type is worth 1
  // Section 50 of the boot camp: difficulty 1 + 50/100, speed 50 x 0.02.
  EXPECT_FLOAT_EQ(calls[6].difficulty, 1.5f);
  EXPECT_FLOAT_EQ(calls[6].speed, 1.0f);
  // World positions: the section origin plus the record's.
  EXPECT_FLOAT_EQ(calls[1].position.x, 5005.0f);
  // The pit is the section's child at -1 and its liquid is the section's danger.
  ASSERT_NE(section->getLastPit(), nullptr);
  EXPECT_EQ(section->getLastPit()->getParent(), section);
  EXPECT_EQ(section->getLastPit()->getZOrder(), -1);
  ASSERT_NE(section->getHazard(), nullptr);
  EXPECT_EQ(section->getHazard()->kind, 3);
  // Flagged stacks and nitro sensors go on the world node; the rest stay with the section.
  ASSERT_EQ(section->getPlacedObjects().size(), 2u);
  EXPECT_EQ(section->getPlacedObjects()[0]->getZOrder(), 3);
  EXPECT_EQ(section->getPlacedObjects()[1]->getZOrder(), -2);
  EXPECT_EQ(section->getPlacedObjects()[0]->getParent(), layer->contentNode);
  dropLayer(layer);
}

TEST_F(SectionObjectsWorld, SeasonsDifficultyClimbsSlower) {
  stageId = 2;
  GameContentLayer* layer = makeLayer();
  ASSERT_NE(layer, nullptr);
  makeBlockSection(layer, 250);
  int stacks = 0;
  for (const Call& c : calls) {
    if (c.name != "SandbagStack") continue;
    ++stacks;
    EXPECT_FLOAT_EQ(c.difficulty, 1.625f);
  }
  EXPECT_EQ(stacks, 1);
  dropLayer(layer);
}

TEST_F(SectionObjectsWorld, ACollectedIdolIsNotPlacedAgain) {
  GameContentLayer* layer = makeLayer();
  ASSERT_NE(layer, nullptr);
  // The run's own idol creator skips collected names before any factory runs.
  ObjectFactory::shared().replace("Idol", nullptr);
  registerSectionPickupCreators();
  IdolRegistry::shared().reset();
  IdolRegistry::shared().add("s_idol_a");
  IdolRegistry::shared().markCollected("s_idol_a");
  ObjectPlacement placement;
  placement.name = "s_idol_a";
  const CreatedObject made = ObjectFactory::shared().create("Idol", placement);
  EXPECT_EQ(made.node, nullptr);
  IdolRegistry::shared().reset();
  dropLayer(layer);
}

TEST_F(SectionObjectsWorld, MovingBlocksTakeTheirSettings) {
  GameContentLayer* layer = makeLayer();
  ASSERT_NE(layer, nullptr);
  JsonComponent* section = makeBlockSection(layer, 10);
  const std::vector<JsonEmbeddedObject*> blocks = childrenOf<JsonEmbeddedObject>(section);
  ASSERT_EQ(blocks.size(), 3u);
  // The slab: 12 corners cut into two pieces, collides as the road does.
  EXPECT_EQ(blocks[0]->getFixtures().size(), 2u);
  EXPECT_EQ(blocks[0]->getFixtures()[0]->GetFilterData().maskBits, JsonEmbeddedObject::kMask);
  EXPECT_EQ(blocks[0]->getRecord().subtype, 0);
  // The ghost touches nothing; the blade kills.
  EXPECT_EQ(blocks[1]->getFixtures()[0]->GetFilterData().maskBits, 0);
  EXPECT_EQ(blocks[1]->getFixtures()[0]->GetFilterData().categoryBits, 0);
  EXPECT_EQ(blocks[2]->getRecord().subtype, JsonEmbeddedObject::kLethalSubtype);
  // The ghost and the blade share an edge: no rim on it.
  EXPECT_EQ(blocks[2]->getSurfaceEdgeCount(), 3);
  dropLayer(layer);
}

TEST_F(SectionObjectsWorld, AWideZoomBlockWidensTheCameraWhileTheCarIsOverIt) {
  GameContentLayer* layer = makeLayer();
  ASSERT_NE(layer, nullptr);
  ASSERT_NE(layer->physicsWorld->vehicle, nullptr);
  const float carX = layer->physicsWorld->vehicle->getPosition(false).x;
  // The ghost spans 20..22 of its block: put it under the car, then far ahead.
  JsonComponent* under = JsonComponent::create(layer->contentNode, layer->physicsWorld, 60.0f, layer, nullptr, 10, 11,
                                               layer->stage, carX - 21.0f, 0.0f);
  layer->contentNode->addChild(under, 4);
  under->buildObjects();
  JsonEmbeddedObject* ghost = childrenOf<JsonEmbeddedObject>(under)[1];
  zoomCalls.clear();
  ghost->preFrameUpdate(1.0 / 60.0);
  ghost->preFrameUpdate(1.0 / 60.0);
  EXPECT_EQ(zoomCalls, (std::vector<bool>{true, true}));
  JsonComponent* ahead = JsonComponent::create(layer->contentNode, layer->physicsWorld, 60.0f, layer, nullptr, 10, 11,
                                               layer->stage, carX + 500.0f, 0.0f);
  layer->contentNode->addChild(ahead, 4);
  ahead->buildObjects();
  zoomCalls.clear();
  childrenOf<JsonEmbeddedObject>(ahead)[1]->preFrameUpdate(1.0 / 60.0);
  EXPECT_TRUE(zoomCalls.empty()) << "a block the car is not over leaves the camera alone";
  dropLayer(layer);
}

TEST_F(SectionObjectsWorld, AFallingBoxRestsOnTheSlabsOutline) {
  GameContentLayer* layer = makeLayer();
  ASSERT_NE(layer, nullptr);
  JsonComponent* section = makeBlockSection(layer, 10);
  const std::vector<JsonEmbeddedObject*> blocks = childrenOf<JsonEmbeddedObject>(section);
  ASSERT_FALSE(blocks.empty());
  b2World* world = layer->physicsWorld->world;
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position.Set(5045.0f, 5.0f + section->getOrigin().y);
  b2Body* box = world->CreateBody(&def);
  b2PolygonShape shape;
  shape.SetAsBox(0.5f, 0.5f);
  b2FixtureDef fixture;
  fixture.shape = &shape;
  fixture.density = 1.0f;
  fixture.filter.categoryBits = 0x0008;
  fixture.filter.maskBits = 0x0040;
  box->CreateFixture(&fixture);
  for (int step = 0; step < 240; ++step) world->Step(1.0f / 60.0f, 8, 3);
  // The slab's top is 3 above the block origin.
  const float bottom = box->GetPosition().y - 0.5f;
  EXPECT_NEAR(bottom, section->getOrigin().y + 3.0f, 0.03f);
  world->DestroyBody(box);
  dropLayer(layer);
}

TEST_F(SectionObjectsWorld, AProceduralSectionTakesItsSkyAlong) {
  GameContentLayer* layer = makeLayer();
  ASSERT_NE(layer, nullptr);
  const std::size_t before = childrenOf<Sky>(layer).size();
  JsonComponent* open = JsonComponent::create(layer->contentNode, layer->physicsWorld, 20.0f, layer, nullptr, 1, 2,
                                              layer->stage, 9000.0f, 0.0f);
  ASSERT_NE(open, nullptr);
  layer->contentNode->addChild(open, 3);
  open->buildObjects();
  ASSERT_NE(open->getSky(), nullptr);
  EXPECT_EQ(childrenOf<Sky>(layer).size(), before + 1);
  EXPECT_EQ(open->getSky()->getZOrder(), 10);
  open->removeFromParentAndCleanup(true);
  cocos2d::CCPoolManager::sharedPoolManager()->pop();
  cocos2d::CCPoolManager::sharedPoolManager()->push();
  EXPECT_EQ(childrenOf<Sky>(layer).size(), before);
  dropLayer(layer);
}

// The real pits of the run, on a stage whose every block has one.
class SectionPitsWorld : public SectionObjectsWorld {
 protected:
  void SetUp() override {
    SectionObjectsWorld::SetUp();
    ObjectFactory::shared().replace(object_names::kSectionPit, nullptr);  // the run registers its own
    blocksOnly = true;
  }
  // A buffer of the current context holding the whole host array.
  static bool liveBuffer(VertexBuffer* buffer) {
    if (!buffer || !glIsBuffer(buffer->name())) return false;
    GLint size = 0;
    glBindBuffer(GL_ARRAY_BUFFER, buffer->name());
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return static_cast<std::size_t>(size) == buffer->byteSize();
  }
};

TEST_F(SectionPitsWorld, ARebuiltContextGetsThePitsStripsBackWithTheGround) {
  // Made in a pool of its own, drained as a frame's would be: the run owns
  // its sections from here on and takes them down before its world.
  cocos2d::CCPoolManager::sharedPoolManager()->push();
  GameContentLayer* layer = makeLayer();
  cocos2d::CCPoolManager::sharedPoolManager()->pop();
  ASSERT_NE(layer, nullptr);
  std::vector<JsonComponent*> sections;
  std::vector<Pit*> pits;
  for (GameComponent* c : layer->blockSpawner->window) {
    auto* section = dynamic_cast<JsonComponent*>(c);
    if (!section || !section->isBlockBuilt()) continue;
    sections.push_back(section);
    for (Pit* pit : childrenOf<Pit>(section)) {
      pit->preFrameUpdate(1.0 / 60.0);  // a pit makes its strip on its first frame
      ASSERT_NE(pit->getVertexBuffer(), nullptr);
      pits.push_back(pit);
    }
  }
  ASSERT_FALSE(pits.empty());

  std::string error;
  ASSERT_TRUE(cocos2d::HeadlessGLContext::forceContextLoss(&error)) << error;
  glGetError();
  // Another owner takes its new buffer first; it may get an old name.
  VertexBuffer other(4);
  other.addAttribute(0, 2);
  other.allocate();
  layer->restoreGLBuffers();

  // Every strip is a buffer of the new context with its data, none sharing
  // a name with another.
  std::set<GLuint> names{other.name()};
  std::size_t buffers = 1;
  for (JsonComponent* section : sections) {
    for (std::size_t r = 0; r < section->getRecords().size(); ++r) {
      VertexBuffer* fill = section->fillBuffer(r);
      EXPECT_TRUE(liveBuffer(fill)) << "section " << section->getIndex() << " record " << r;
      if (fill) names.insert(fill->name()), ++buffers;
    }
  }
  for (Pit* pit : pits) {
    EXPECT_TRUE(liveBuffer(pit->getVertexBuffer())) << "pit at " << pit->getStartPoint().x;
    names.insert(pit->getVertexBuffer()->name());
    ++buffers;
  }
  EXPECT_EQ(names.size(), buffers);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  dropLayer(layer);
}

// On block-built stages a vehicle's liquid is the pit of the block section
// under it; a section without one, or no section, has no liquid.
TEST_F(SectionObjectsWorld, TheLiquidUnderAVehicleIsItsBlockSectionsPit) {
  GameContentLayer* layer = makeLayer();
  ASSERT_NE(layer, nullptr);
  ASSERT_TRUE(layer->stage->isBlockBuilt());
  ASSERT_NE(layer->blockSpawner, nullptr);
  JsonComponent* section = makeBlockSection(layer, 50);
  ASSERT_NE(section->getLastPit(), nullptr);
  section->retain();  // the window holds its components retained
  layer->blockSpawner->window.push_back(section);
  const WorldQueries::LiquidSurface inside = layer->liquidSurfaceAt(5030.0f);
  EXPECT_TRUE(inside.found);
  EXPECT_FLOAT_EQ(inside.y, section->getLastPit()->getStartPoint().y);
  EXPECT_FALSE(layer->liquidSurfaceAt(5070.0f).found);
  dropLayer(layer);
}

}  // namespace
