#pragma once
// A solid polygon inside a track section that the car drives on or against:
// it may stand still, glide along x and y (eased, to and fro or once), wait
// for the car to come near, and be lethal to the driver. One kinematic body;
// it draws its own polygon (textured or plain) and an optional textured rim.
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <box2d/box2d.h>

#include "cocos2d.h"
#include "foundation/PhysicsObject.h"
#include "world/CollisionBits.h"
#include "world/sections/EmbeddedParams.h"

class PhysicsWorld;
class VertexBuffer;
class WorldHost;
struct TerrainBlockEmbedded;

// Points of a block compared exactly, as the editor wrote them.
using SharedPoints = std::set<std::pair<float, float>>;

class JsonEmbeddedObject : public cocos2d::CCNode {
 public:
  static constexpr int kType = 64;
  static constexpr int kLethalSubtype = 5;
  static constexpr std::uint16_t kCategory = collision::kGround;
  static constexpr std::uint16_t kMask = collision::kSolidMask;

  // Null (logged with the section and block) when the outline is refused.
  static JsonEmbeddedObject* create(PhysicsWorld* physicsWorld, WorldHost* host,
                                    const TerrainBlockEmbedded& record, const SharedPoints& shared, float speedUp,
                                    float originX, float originY, const std::string& where = "");
  ~JsonEmbeddedObject() override;

  virtual bool initWithPolygon(float originX, float originY, float centreX, float centreY,
                               const std::vector<cocos2d::CCPoint>& vertices, const SharedPoints& shared,
                               const std::string& where);
  virtual void configure(const std::string& params);
  virtual void translate(float dx, float dy);
  virtual void updateVertices(float x, float y, float scaleX, float scaleY);

  void draw() override;
  void preFrameUpdate(double dt) override;

  b2Body* getBody() const { return body; }
  const std::vector<b2Fixture*>& getFixtures() const { return fixtures; }
  PhysicsObject& getRecord() { return record; }
  const EmbeddedParams& getParams() const { return params; }
  const EmbeddedMotion& getMotion() const { return *motion; }
  cocos2d::CCPoint getRestPosition() const { return rest; }
  int getSurfaceEdgeCount() const { return surfaceEdges; }
  const std::vector<cocos2d::CCPoint>& getWorldVertices() const { return worldVertices; }
  VertexBuffer* getTerrainBuffer() const { return terrainBuffer.get(); }
  VertexBuffer* getSurfaceBuffer() const { return surfaceBuffer.get(); }

 private:
  JsonEmbeddedObject();
  void rebuildSurface();
  void watchWideZoom();

  PhysicsWorld* physicsWorld = nullptr;
  b2World* world = nullptr;
  WorldHost* host = nullptr;
  b2Body* body = nullptr;
  std::vector<b2Fixture*> fixtures;  // one per convex piece of the outline
  PhysicsObject record;
  cocos2d::CCPoint origin, centre, rest;
  float speedUp = 0.0f;

  std::vector<cocos2d::CCPoint> localVertices, worldVertices, textureSources;
  bool sourcesFixed = false;
  std::set<int> sharedIndices;
  int surfaceEdges = 0;

  EmbeddedParams params;
  std::unique_ptr<EmbeddedMotion> motion;
  bool insideWideZoom = false;

  std::unique_ptr<VertexBuffer> terrainBuffer, surfaceBuffer;
  cocos2d::CCTexture2D* terrainTexture = nullptr;  // retained
  cocos2d::CCTexture2D* surfaceTexture = nullptr;  // retained
  cocos2d::CCGLProgram* terrainProgram = nullptr;
  cocos2d::CCGLProgram* surfaceProgram = nullptr;
};
