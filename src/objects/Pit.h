#pragma once
// A pool of liquid in a dip of the road: mud, lava, water, nuclear slime
// (harmless or deadly) or toxic oil. Drawn as an animated strip with its own
// shader; a static sensor box over the basin tells the car it is in the
// liquid (what that does is the car's business); some liquids steam or
// gas, and nuclear slime clicks a Geiger counter faster as the car nears.
#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "objects/ComponentIdentity.h"
#include "world/CollisionBits.h"
#include "world/ContextBuffers.h"
#include "world/GameComponent.h"

class PhysicsWorld;
class VertexBuffer;
class WorldHost;

class Pit : public GameComponent {
 public:
  static constexpr int kType = 512;
  static constexpr int kDeadlySubtype = 5;
  static constexpr uint16_t kCategory = collision::kLiquid;
  static constexpr uint16_t kMask = collision::kSensorMask;
  // Nuclear slime clicks this often over the pit, slower with distance.
  static constexpr float kGeigerRateOver = 13.0f;

  // What each liquid type looks like and does.
  struct Liquid {
    const char* texture = nullptr;  // null: the caller must name one
    const char* emitter = nullptr;
    bool flatBottom = false;
    bool geiger = false;
  };
  static Liquid liquidFor(int type);
  // Depth of the liquid by type, the given depth where the type uses it.
  static float liquidScaleFor(int type, float depth);

  // Autoreleased, not yet in the scene. Null (and a log line) without a
  // world, with a bad span or step, or for a type outside the table that
  // names no texture.
  static Pit* create(int liquidType, cocos2d::CCNode* parent, PhysicsWorld* physicsWorld, WorldHost* layer,
                     float step, const char* textureName, float depth, float startX, float startY, float endX,
                     float endY);
  ~Pit() override;

  float getLiquidScale() override;
  void setPaused(bool paused) override;
  virtual bool isPaused() const { return paused; }
  void preFrameUpdate(double dt) override;
  void draw() override;
  void onScreenResize(const cocos2d::CCSize& size) override;
  // (Re)fills the strip from the ground under it; makes the buffer the first time.
  void buildMesh();
  // The strip as it stands, again; under a new name in a rebuilt context.
  void uploadVertexBuffers() override;

  int getLiquidType() const { return liquidType; }
  float getPhaseT() const { return phaseT; }
  float getPhaseT2() const { return phaseT2; }
  float getGeigerTimer() const { return geigerTimer; }
  float getCentreX() const { return centreX; }
  float getSurfaceY() const { return startPoint.y - 0.25f; }
  int getSegments() const { return segments; }
  int getVertexCount() const { return vertexCount; }
  b2Body* getSensor() const { return sensors.empty() ? nullptr : sensors.front(); }
  VertexBuffer* getVertexBuffer() const { return vertexBuffer.get(); }
  cocos2d::CCTexture2D* getTexture() const { return texture; }
  cocos2d::CCParticleSystemQuad* getEmitter() const { return emitter; }
  cocos2d::CCGLProgram* getProgram() const { return program; }
  ComponentIdentity& getIdentity() { return identity; }
  // Written by the spawner's basin profile: which end blends into the road.
  int edgeSide = 0;

 private:
  Pit() = default;
  void addSensor();
  void addEmitter(const char* plist);
  float bottomAt(float x, float surfaceY) const;
  void sendStrip();

  ComponentIdentity identity{kType, 0};
  cocos2d::CCGLProgram* program = nullptr;
  int locationT = -1;
  int locationT2 = -1;
  bool paused = false;
  float phaseT = 0.0f;
  float phaseT2 = 0.0f;
  cocos2d::CCNode* parentNode = nullptr;
  std::vector<b2Body*> sensors;
  b2World* world = nullptr;
  cocos2d::CCTexture2D* texture = nullptr;  // retained
  WorldHost* layer = nullptr;
  std::unique_ptr<VertexBuffer> vertexBuffer;
  ContextBuffers bufferNames;
  int vertexCount = 0;
  int segments = 0;
  float step = 0.5f;
  float width = 0.0f;
  int liquidType = 0;
  float depth = 1.0f;
  float centreX = 0.0f;
  cocos2d::CCParticleSystemQuad* emitter = nullptr;  // a child
  float geigerTimer = 0.0f;
};
