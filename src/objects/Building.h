#pragma once
// A block of a building whose flat roof is the road of the roof-top stages.
// Each building is tuned to the one before it: across a gap the previous
// roof gets a kicker ramp and the next roof is never much higher; next to
// it a plank leads up to a taller roof; now and then a smoking chimney
// stands on the previous roof. One static body carries every fixture.
#include <box2d/box2d.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "objects/ComponentIdentity.h"
#include "world/CollisionBits.h"
#include "world/GameComponent.h"

class PhysicsWorld;
class TriggerField;
class WorldHost;

class Building : public GameComponent {
 public:
  static constexpr int kType = 64;
  static constexpr uint16_t kCategory = collision::kGround;
  static constexpr uint16_t kTriggerCategory = collision::kSensor;
  // The block and the chimney also stop loose props; ramps, edges
  // and planks only the car.
  static constexpr uint16_t kBlockMask = collision::kCarDriverAndProps;
  static constexpr uint16_t kCarMask = collision::kCarAndDriver;
  // The block reaches this far above its nominal height (the roof slab).
  static constexpr float kRoofSlab = 2.35f;
  // Where the component reports its ground: the roof top, a little under the slab.
  static constexpr float kRoofRoad = 1.3f;

  // Autoreleased, not yet in the scene. Null (and a log line) without a
  // physics world or with a width, height or start that is not a sane number.
  static Building* create(cocos2d::CCNode* parent, PhysicsWorld* physicsWorld, float width, float height,
                          const std::string& textureStem, WorldHost* layer, Building* previous, int index, float startX,
                          float startY);
  ~Building() override;

  // A chimney (or another decoration) standing at (x, y), with smoke and a
  // board leading up onto it. A trigger chimney takes presents.
  void addDecoration(const std::string& imageName, bool trigger, float x, float y);

  void preFrameUpdate(double dt) override;
  void setPaused(bool paused) override;

  b2Body* getBody() const { return body; }
  float getWidth() const { return width; }
  float getHeight() const { return height; }
  float getCentreX() const { return centreX; }
  float getCentreY() const { return centreY; }
  bool isGapRamp() const { return gapRamp; }
  bool isLowResolution() const { return lowResolution; }
  int getIndex() const { return index; }
  bool hasTriggerChimney() const { return hasTrigger; }
  TriggerField* getTrigger() const { return trigger; }
  cocos2d::CCParticleSystemQuad* getSmoke() const { return smoke; }
  const cocos2d::CCPoint& getSmokeSource() const { return smokeSource; }
  const std::vector<cocos2d::CCSprite*>& getSprites() const { return sprites; }
  ComponentIdentity& getIdentity() { return identity; }

 private:
  Building() = default;
  void addRamp(const std::string& imageName, float x, float y);
  void addRoofEdge(bool flip, const std::string& imageName, float x, float y);
  void addPlank(float x0, float y0, float x1, float y1);
  void updateSmoke();
  void addFixture(const b2Shape& shape, uint16_t category, uint16_t mask);
  b2Vec2 local(float x, float y) const;
  cocos2d::CCSprite* tiledSprite(const std::string& file, float pixelsWide, float pixelsHigh);
  float decorationScale() const { return lowResolution ? 0.04f : 0.02f; }

  ComponentIdentity identity{kType, 0};
  cocos2d::CCNode* parentNode = nullptr;
  WorldHost* layer = nullptr;
  std::vector<cocos2d::CCSprite*> sprites;  // owned by the node tree
  b2World* world = nullptr;
  b2Body* body = nullptr;
  float centreX = 0.0f;
  float centreY = 0.0f;
  cocos2d::CCParticleSystemQuad* smoke = nullptr;
  cocos2d::CCPoint smokeSource;
  Building* previous = nullptr;  // not owned
  float width = 0.0f;
  float height = 0.0f;
  bool gapRamp = false;
  bool lowResolution = false;
  bool hasTrigger = false;
  TriggerField* trigger = nullptr;  // a child; owned by the node tree
  int index = 0;
};
