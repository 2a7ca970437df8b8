#pragma once
// Stages that lay most of their road from components the stage itself
// creates: haunted hills, the north pole and neon. Here: the section kinds,
// lengths, gaps and heights, the ground functions, the neon zoom and which
// component each section gets (made by the object factory).
#include "foundation/StageIds.h"
#include "world/Stage.h"

class WorldNeonDragon;
class WorldRooftops;

namespace stageformula {
// The kind of special section n of the haunted and north-pole stages:
// 0, 2, 1, 2, 0, 1, 2, 0, 2, 1, 0, 2, 0, 1, repeating every 14 sections.
int sectionObjectKind(int n);
}  // namespace stageformula

class StageHaunted : public Stage {
 public:
  StageHaunted();
  int getStageId() override { return stage_id::kHaunted; }
  float getHeight(float x) override;
  float getSectionLength(int index) override;
  float getSpecialObjectHeight(float x, int section) override;
  int getCollectableInterval(int n) override;
  GameComponent* createSpecialObject(cocos2d::CCNode* parent, PhysicsWorld* world, b2Body* groundBody,
                                     cocos2d::CCPoint start, cocos2d::CCPoint end, WorldHost* content,
                                     int section) override;
  const char* getGroundTexture() override { return "terrain-haunted"; }
  const char* getSurfaceTexture() override { return "terrain-haunted-surface"; }
  float getSurfaceTextureWidthScale() override { return 1.0f; }
  float getSurfaceHeightOffset() override { return 0.05f; }
  const char* getSkyTexture() override { return "sky-bg-haunted"; }
  const char* getDirtParticleFile() override { return "dirt-grayscale.plist"; }
  float getGroundFriction(int) override { return 0.5f; }
  float getCollectableDensity() override { return 1.5f; }
  bool hasMoon() override { return true; }
  const char* getMoonTexture() override { return "moon-halloween"; }
  bool hasParallax() override { return true; }
  const char* getParallaxTexture() override { return "haunted-bg"; }
  int getParallaxCount() override { return 1; }
  float getParallaxSpeed() override { return 2.0f; }
  bool isParallaxPanorama() override { return true; }
  bool hasZombieContacts() override { return true; }
  int getTerrainKind() override { return 5; }
  const char* getMusicFile() override { return "audio/bgmusic-halloween.ogg"; }
  float getMusicVolume() override { return 1.0f; }
};

class StageNorthpole : public Stage {
 public:
  StageNorthpole();
  ~StageNorthpole() override;
  int getStageId() override { return stage_id::kNorthpole; }
  float getHeight(float x) override;
  float getSectionLength(int index) override;
  float getSectionGap(int index) override;
  // World coordinates. Over the first rooftops it also adds the planned
  // buildings, each at most once.
  float getSpecialObjectHeight(float x, int section) override;
  GameComponent* createSpecialObject(cocos2d::CCNode* parent, PhysicsWorld* world, b2Body* groundBody,
                                     cocos2d::CCPoint start, cocos2d::CCPoint end, WorldHost* content,
                                     int section) override;
  float getCollectableExtraHeight() override { return lastKind == 2 ? 1.5f : 0.0f; }
  int getCollectableInterval(int n) override;
  const char* getGroundTexture() override { return "terrain-northpole"; }
  const char* getSurfaceTexture() override { return "terrain-xmas-surface"; }
  float getSurfaceTextureWidthScale() override { return 1.0f; }
  float getSurfaceHeightOffset() override { return 0.05f; }
  const char* getSkyTexture() override { return "sky-bg-northpole"; }
  const char* getDirtParticleFile() override { return "snow.plist"; }
  float getGroundFriction(int) override { return 0.5f; }
  float getCollectableDensity() override { return 0.1f; }
  bool hasMoon() override { return true; }
  const char* getMoonTexture() override { return "moon-northpole"; }
  float getMoonScale() override { return 0.7f; }
  bool hasParallax() override { return true; }
  const char* getParallaxTexture() override { return "northpole-bg"; }
  int getParallaxCount() override { return 1; }
  float getParallaxSpeed() override { return 2.0f; }
  bool isParallaxPanorama() override { return true; }
  bool hasParallaxShading() override { return false; }
  bool hasTriggerContacts() override { return true; }
  int getClimate() override { return 2; }
  int getTerrainKind() override { return 6; }
  int getGripKind() override { return 2; }
  float getMusicVolume() override { return 1.0f; }

  // What the last special section created: its kind and its end points.
  int lastKind = 0;
  cocos2d::CCPoint sectionStart;
  cocos2d::CCPoint sectionEnd;
  GameComponent* currentRooftops = nullptr;  // retained while current
  WorldRooftops* currentRow = nullptr;       // the same rooftops, as the stage grows them
  int buildingsAdded = 0;  // bits of the thresholds already met on currentRooftops
};

class StageNeon : public Stage {
 public:
  // Seeds the neon generator from the selected vehicle and clears its counters.
  StageNeon();
  ~StageNeon() override;
  int getStageId() override { return stage_id::kNeon; }
  float getHeight(float x) override;
  float getSectionLength(int index) override;
  float getSpecialObjectHeight(float x, int section) override;
  float getCameraZoom(float dt) override;
  void setWideZoom(bool on) override { wideZoom = on; }
  GameComponent* createSpecialObject(cocos2d::CCNode* parent, PhysicsWorld* world, b2Body* groundBody,
                                     cocos2d::CCPoint start, cocos2d::CCPoint end, WorldHost* content,
                                     int section) override;
  const char* getGroundTexture() override { return "terrain-neon"; }
  const char* getSurfaceTexture() override { return "terrain-neon-surface"; }
  float getSurfaceTextureScale() override { return 0.5f; }
  float getSurfaceTextureWidthScale() override { return 1.0f; }
  float getSurfaceHeightOffset() override { return -0.2f; }
  const char* getSkyTexture() override { return "sky-bg-synth"; }
  const char* getDirtParticleFile() override { return "dirt-grayscale.plist"; }
  float getGroundFriction(int) override { return 0.6f; }
  float getCollectableDensity() override { return 1.0f; }
  float getCollectableLookahead() override { return 50.0f; }
  float getFirstCollectableOffset() override { return 51.0f; }
  const char* getMusicFile() override { return "audio/bgmusic-neon.ogg"; }
  float getMusicVolume() override { return 0.8f; }

  cocos2d::CCNode* dragon = nullptr;       // retained; made with the first section
  WorldNeonDragon* dragonPasses = nullptr;  // the same dragon, as the stage and the road read it
};
