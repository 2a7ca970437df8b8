#pragma once
// One track section of a block-built stage: a terrain block of the stage's
// block file, or a stretch of the stage's hill function. It draws its
// ground as textured strips, gives the ground to the physics a few edges
// per frame, answers heights and snaps pick-ups to its pieces.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "cocos2d.h"
#include "foundation/PhysicsObject.h"
#include "world/CollisionBits.h"
#include "world/ContextBuffers.h"
#include "world/GameComponent.h"
#include "world/ObjectFactory.h"
#include "world/WorldObjectHooks.h"
#include "world/sections/SectionStrips.h"

class GameContentNode;
class PhysicsWorld;
class Sky;
class Stage;
class VertexBuffer;
class WorldHost;
struct TerrainBlock;

// A new run: section objects without a creator are reported again.
void forgetReportedSectionObjects();

// The user data of a loop piece's edges: which loop, in which section.
class SectionLoopRecord : public PhysicsObject {
 public:
  static constexpr int kType = 1024;
  static constexpr int kSubtype = 3;
  SectionLoopRecord(PhysicsWorld* world, const cocos2d::CCPoint* origin)
      : PhysicsObject(world, kType, kSubtype), origin(origin) {}
  const cocos2d::CCPoint* loopCentre = nullptr;  // of the piece whose edge was made last
  const cocos2d::CCPoint* origin;
};

class JsonComponent : public GameComponent, public WorldBlockSection {
 public:
  static constexpr int kGroundType = 64;
  static constexpr int kNoCoinsSubtype = 3;
  static constexpr std::uint16_t kCategory = collision::kGround;
  static constexpr std::uint16_t kMask = collision::kSolidMask;

  // index -1 is a lead-in section; fallbackIndex is then the index the next
  // section carries. previous: the spawner's last section, or null.
  static JsonComponent* create(cocos2d::CCNode* parent, PhysicsWorld* physicsWorld, float width,
                               WorldHost* host, GameComponent* previous, int index, int fallbackIndex,
                               Stage* stage, float startX, float startY);
  ~JsonComponent() override;

  // WorldBlockSection.
  int blockMode() const override { return blockBuilt && block ? 1 : 0; }
  float findClosestRecord(float x) override;
  int lookupBlockField() override;
  WorldSeasonSwapper* backgroundSwapper() override { return swapper.get(); }
  // The record strips and the pits' strips (new names after a rebuilt context).
  void uploadVertexBuffers() override;
  int groundMode() const override { return mode; }
  void buildObjects() override;

  float getHeightAt(float x) override;
  void draw() override;
  void preFrameUpdate(double dt) override;

  // Puts a node on the run's world node; it is handed to the world node's
  // removal queue when the section goes.
  void placeOnWorldNode(cocos2d::CCNode* node, int z);

  int getIndex() const { return index; }
  bool isBlockBuilt() const { return blockBuilt; }
  bool isBuilt() const { return built; }
  const TerrainBlock* getBlock() const { return block; }
  const std::vector<SectionRecord>& getRecords() const { return records; }
  const StripResult& getStrips() const { return strips; }
  std::size_t pendingEdgeCount() const { return strips.edges.size(); }
  b2Body* getBody() const { return body; }
  const cocos2d::CCPoint& getOrigin() const { return origin; }
  float getWidth() const { return width; }
  bool hasCustomShading() const { return customShading; }
  cocos2d::CCTexture2D* getFillTexture() const { return fillTexture; }
  cocos2d::CCTexture2D* getSurfaceTextureObject() const { return surfaceTexture; }
  cocos2d::CCNode* getWeather() const { return weather; }
  Sky* getSky() const { return sky; }
  GameComponent* getLastPit() const { return lastPit; }
  const std::vector<cocos2d::CCNode*>& getPlacedObjects() const { return placedObjects; }
  std::size_t ownedObjectCount() const { return ownedObjects.size(); }
  // The fill strip's GL buffer of a record, once uploaded (null before).
  VertexBuffer* fillBuffer(std::size_t record) const;

 private:
  JsonComponent(PhysicsWorld* physicsWorld, WorldHost* host, Stage* stage);
  bool initSection(cocos2d::CCNode* parent, float width, GameComponent* previous, int index, int fallbackIndex,
                   float startX, float startY);
  void setUpBlockSection();
  void setUpProceduralSection(int i);
  void setUpDrawing(int i);
  void addRecord(const TerrainBlockPiece* piece, int segments, bool ceiling);
  void createSecrets();
  void createBackdropExtras(int i);
  int blockRowFor(int sectionIndex) const;
  int edgesPerFrame() const;
  void drawFill();
  void drawSurfaces();
  // The block's pits, scene objects, named objects and embedded objects.
  void buildBlockObjects();
  void buildPits();
  void buildSceneReferences();
  void buildNamedObjects();
  void buildEmbeddedObjects();
  // Sky picture, light, doors, barrel stack and scenery of an open section.
  void buildOpenSectionExtras();
  void addSectionSky();
  void placeCreated(const CreatedObject& made, bool onWorldNode, int z, bool useZ);

  PhysicsWorld* physicsWorld;
  b2World* world;
  WorldHost* host;
  Stage* stage;
  cocos2d::CCNode* parentNode = nullptr;
  // The run's world node, retained: the section hands its objects to it when
  // it goes, even if the content layer has gone first.
  GameContentNode* worldNode = nullptr;
  JsonComponent* previous = nullptr;  // not retained: the spawner keeps it while this one is built

  int index = 0;
  int fallbackIndex = 0;
  int mode = 0;
  bool blockBuilt = false;
  const TerrainBlock* block = nullptr;
  float blockWidth = 0.0f, blockHeight = 0.0f;
  int sectionKind = 0, surfaceVariant = 0;
  bool ceilingOff = false;
  cocos2d::CCPoint origin;
  cocos2d::CCPoint builtOrigin;  // the stage's section origin when the strips were built
  float width = 0.0f;
  bool built = false;

  // Copied from the stage at create; the strips read these.
  float surfaceOffset = 0.0f, surfaceWidth = 0.0f, fillUScale = 0.0f, fillV = 0.0f;

  std::vector<SectionRecord> records;
  std::vector<std::unique_ptr<VertexBuffer>> glBuffers;  // three per record, null where none
  ContextBuffers bufferNames;
  StripResult strips;

  b2Body* body = nullptr;
  PhysicsObject groundRecord;
  PhysicsObject noCoinsRecord;
  SectionLoopRecord loopRecord;

  cocos2d::CCNode* weather = nullptr;  // retained
  std::unique_ptr<WorldSeasonSwapper> swapper;
  std::vector<cocos2d::CCNode*> placedObjects;  // retained, on the world node
  std::vector<PhysicsObject*> ownedObjects;     // wrecks: deleted with the section
  GameComponent* lastPit = nullptr;             // a child of the section
  Sky* sky = nullptr;                           // retained, on the content layer

  cocos2d::CCTexture2D* fillTexture = nullptr;     // retained
  cocos2d::CCTexture2D* surfaceTexture = nullptr;  // retained
  cocos2d::CCGLProgram* mainProgram = nullptr;
  cocos2d::CCGLProgram* ceilingProgram = nullptr;
  cocos2d::CCGLProgram* surfaceProgram = nullptr;
  GLint mainBottomSlot = -1, ceilingTopSlot = -1, mainColorSlot = -1, ceilingColorSlot = -1;
  cocos2d::ccColor4F tint{1, 1, 1, 1};
  bool customShading = false;
  bool colourUniforms = false;
};
