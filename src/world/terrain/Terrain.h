#pragma once
// The streamed ground (or ceiling) of a run: a window of points at a fixed
// spacing, each segment a two-sided edge on one static body, drawn as a
// ground fill down to the screen edge plus a textured surface strip. The
// content layer appends points ahead of the vehicle; once the ring is full
// each new point replaces the oldest segment.
#include <array>
#include <memory>

#include <box2d/box2d.h>

#include "cocos2d.h"
#include "foundation/PhysicsObject.h"
#include "foundation/TexturesShown.h"
#include "foundation/VertexBuffer.h"
#include "world/CollisionBits.h"
#include "world/terrain/TerrainMath.h"
#include "world/terrain/TerrainRing.h"

class WorldHost;
class Stage;

class Terrain : public cocos2d::CCNode, public ShowsTextures {
 public:
  static constexpr int kPhysicsType = 64;
  static constexpr std::uint16_t kCategory = collision::kGround;
  static constexpr std::uint16_t kMask = collision::kCarAndDriver | collision::kBreakablePiece | collision::kLoosePart |
                                         collision::kProp | collision::kObstacle | collision::kSpare |
                                         collision::kZombie;
  static constexpr float kGroundSide = -20.0f;
  static constexpr float kCeilingSide = 20.0f;

  // side < 0 makes a ground terrain, side >= 0 a ceiling. Texture names are
  // base names; either may be empty or missing, which skips its pass.
  static Terrain* create(WorldHost* owner, b2World* world, float spacing, int capacity, float startX,
                         float side, const char* groundTexture, const char* surfaceTexture,
                         float surfaceHeightOffset, float surfaceTextureScale, float surfaceTextureWidthScale,
                         Stage* stage);
  ~Terrain() override;

  // The next point, spacing to the right of the last one. The very first
  // call only fixes the start height.
  virtual void addPoint(float y, float friction);
  // Replaces the end wall (a fixed number of records ahead of the oldest);
  // the wall's fixture is made again in place (same simulation).
  virtual void addWalls();
  // Writes the first count records into the buffer the last draw did not
  // read, uploads it and draws from it.
  virtual void updateVertexBuffer(int count);

  void draw() override;
  void preFrameUpdate(double dt) override;
  void onScreenResize(const cocos2d::CCSize& winSize) override;

  b2Body* getBody() const { return body_; }
  float getLastX() const { return lastX_; }
  float getLastY() const { return lastY_; }
  float getSpacing() const { return spacing_; }
  int getCount() const { return count_; }
  bool isDirty() const { return dirty_; }

  // Read-outs for the run's debug views and the tests.
  int getCapacity() const { return capacity_; }
  float getSide() const { return side_; }
  bool isEnabled() const { return enabled_; }
  float getElectricPhase() const { return electricPhase_; }
  const TerrainRing& records() const { return ring_; }
  b2Fixture* getWallFixture() const { return wall_; }
  int getDrawnBufferIndex() const { return drawnBuffer_; }
  VertexBuffer& getVertexBuffer(int index) { return *buffers_[index]; }
  const TerrainPrograms& getProgramNames() const { return programNames_; }
  cocos2d::CCGLProgram* getGroundProgram() const { return groundProgram_; }
  cocos2d::CCGLProgram* getSurfaceProgram() const { return surfaceProgram_; }
  cocos2d::CCTexture2D* getGroundTexture() const { return groundTexture_; }
  cocos2d::CCTexture2D* getSurfaceTexture() const { return surfaceTexture_; }
  void forEachTextureShown(const std::function<void(cocos2d::CCTexture2D*)>& visit) const override;
  // The record range the last draw covered.
  IndexRange getLastDrawnRange() const { return lastDrawnRange_; }
  const PhysicsObject& physicsRecord() const { return physicsRecord_; }

 protected:
  Terrain(WorldHost* owner, float spacing, int capacity, float startX, float side);
  bool initTerrain(b2World* world, const char* groundTexture, const char* surfaceTexture, float surfaceHeightOffset,
                   float surfaceTextureScale, float surfaceTextureWidthScale, Stage* stage);

 private:
  struct ProgramSlots {
    GLint terrainBottom = -1;
    GLint params = -1;
    GLint lightPos = -1;
    GLint lightAngle = -1;
    GLint textureScale = -1;
    GLint textureWidthScale = -1;
    GLint heightOffset = -1;
  };

  void removeWall();
  void createBuffers();
  void lookUpPrograms(int gameMode);
  // The camera centre (lower left of the screen in world space), in node space.
  void visibleEdges(float& left, float& right, float& edge);
  void setLightUniforms(cocos2d::CCGLProgram* program, const ProgramSlots& slots);
  void drawRange(const IndexRange& range);
  // The ground about to be drawn hides what lies under it: draws put off
  // until something covers them (the sky, the hills) need not be drawn there.
  void coverDrawsUnderGround(const IndexRange& range, float edge);

  WorldHost* owner_;
  PhysicsObject physicsRecord_{kPhysicsType, 0};
  b2Body* body_ = nullptr;
  b2FixtureDef segmentTemplate_;
  b2Fixture* wall_ = nullptr;

  int capacity_;
  int count_ = -1;
  float lastX_;
  float lastY_ = 0;
  float side_;
  float spacing_;
  float textureScale_ = 10.0f;
  float surfaceHeightOffset_ = 0;
  float surfaceTextureScale_ = 1;
  float surfaceTextureWidthScale_ = 0.5f;

  std::array<std::unique_ptr<VertexBuffer>, 2> buffers_;
  std::array<int, 2> writtenCounts_{};  // records each buffer holds
  int drawnBuffer_ = 0;
  bool enabled_ = true;
  bool dirty_ = false;
  bool electric_ = false;
  bool night_ = false;
  float electricPhase_ = 0;
  TerrainRing ring_;

  cocos2d::CCTexture2D* groundTexture_ = nullptr;
  cocos2d::CCTexture2D* surfaceTexture_ = nullptr;
  TerrainPrograms programNames_;
  cocos2d::CCGLProgram* groundProgram_ = nullptr;
  cocos2d::CCGLProgram* surfaceProgram_ = nullptr;
  ProgramSlots groundSlots_;
  ProgramSlots surfaceSlots_;
  IndexRange lastDrawnRange_;
};
