#pragma once
// Places one kind of track component along the road just ahead of the car,
// retires what the car has passed, and answers the ground over its
// components. Window kinds (buildings, construction sites, block sections)
// keep every component between 70 units behind and the look-ahead in front;
// the other kinds hand over between at most two components.
#include <vector>

#include "cocos2d.h"
#include "objects/TrackComponentKinds.h"

class GameComponent;
class GameContentLayer;
class Stage;

// Added to x before the stage's height formula, so the ground carries on
// behind a bridge, pit or loop as if the component took no room.
extern float terrainFormulaOffset;

class ComponentSpawner {
 public:
  using Kind = TrackComponentKinds::Kind;
  using enum TrackComponentKinds::Kind;

  // The object factory's name for the components of a kind; "" for the
  // kinds whose sections the stage makes itself.
  static const char* factoryName(int kind);

  // Sets the start x; places nothing.
  static ComponentSpawner* create(int kind, Stage* stage, cocos2d::CCNode* parentNode, GameContentLayer* layer);
  ~ComponentSpawner();
  ComponentSpawner(const ComponentSpawner&) = delete;
  ComponentSpawner& operator=(const ComponentSpawner&) = delete;

  // Skips the placements that would end before targetX, places the first
  // one and returns its x.
  float advanceTo(float targetX);
  // Per frame: places and retires components around the car.
  void update();
  void spawnNext(float x);
  float gapAfter(float x);
  int nextWidth();
  void setPaused(bool paused);

  GameComponent* componentAt(float x) const;
  GameComponent* nextComponentAfter(float x) const;
  // Ground on the current component; valid strictly inside its span.
  float heightAt(float x);

  int kind = 0;
  cocos2d::CCNode* parentNode = nullptr;
  GameContentLayer* layer = nullptr;
  int count = 0;
  int handoverStep = 0;
  float flatSearch = -1.0f;
  float startX = 0.0f;
  float lastX = 0.0f;
  float gap = 0.0f;
  float lastWidthNeg = 0.0f;
  std::vector<GameComponent*> window;  // retained
  GameComponent* current = nullptr;    // retained
  GameComponent* previous = nullptr;   // retained
  Stage* stage = nullptr;

  bool isWindowKind() const { return kind == kBuilding || kind == kConstruction || kind == kBlockSection; }

 private:
  ComponentSpawner(int kind, Stage* stage, cocos2d::CCNode* parentNode, GameContentLayer* layer);
  float baseGap();
  float positive(float value, const char* what);
  float ground(float x, bool raw);
  float lookAhead() const;
  void retire(GameComponent*& slot);

  bool warnedNonPositive_ = false;
  // Pits choose how their edges blend on the first height query.
  GameComponent* edgeModeFor_ = nullptr;
  int pitEdgeMode_ = 0;
};
