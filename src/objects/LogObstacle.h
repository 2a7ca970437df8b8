#pragma once
// A bumpy road of log ends: a row of fixed posts, each a tall stand topped
// by a round log, laid along a wave the car has to drive over. Later
// sections make the row longer and wavier. A log top clunks when the car
// touches it, at most once per log in each two-second window.
#include <box2d/box2d.h>

#include <optional>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "objects/EffectVoices.h"
#include "objects/HitIdentity.h"

class PhysicsSprite;
class PhysicsWorld;
class WorldHost;

class LogObstacle : public cocos2d::CCNode {
 public:
  static constexpr int kType = 64;
  static constexpr int kSubtype = 11;
  static constexpr float kMaxLength = 80.0f;
  static constexpr float kStandHeight = 30.0f;
  static constexpr float kHitReset = 2.0f;

  struct Settings {
    float length = 40.0f;
    float height = 1.5f;
    float logWidth = 1.0f;
    float amplitude = 0.1f;
    float restitution = 0.1f;
    float density = 0.4f;
  };
  // Nothing for a text that does not parse as a JSON object; an empty text
  // gives the defaults; otherwise every key only when present and of its type.
  static std::optional<Settings> readSettings(const std::string& text);
  // How many logs a row of that length gets: none for a log width below one.
  static int logCount(float rowLength, int logWidth);

  struct Log {
    PhysicsSprite* logSprite = nullptr;
    PhysicsSprite* standSprite = nullptr;
    b2Fixture* logFixture = nullptr;
    b2Fixture* standFixture = nullptr;
    bool hit = false;
    b2Body* logBody = nullptr;
    b2Body* standBody = nullptr;
  };

  // Null for a text that does not parse.
  static LogObstacle* createFromJson(PhysicsWorld* physicsWorld, WorldHost* layer, float waveStep, float lengthGrowth,
                                     float x, float y, std::string params);
  static LogObstacle* create(PhysicsWorld* physicsWorld, WorldHost* layer, float rowLength, float rowHeight,
                             int logWidth, float amplitude, float friction, float restitution, float density,
                             float waveStep, float lengthGrowth, float x, float y);
  ~LogObstacle() override;

  // The car touched a fixture of the row; only log tops count.
  void onLogHit(b2Fixture* fixture);
  void preFrameUpdate(double dt) override;
  void addLog(float width, float x, float y);

  PhysicsObject& getIdentity() { return identity; }
  const std::vector<Log*>& getLogs() const { return logs; }
  float getRowLength() const { return rowLength; }
  int getLogWidth() const { return logWidth; }
  const EffectVoices& getVoices() const { return voices; }

 private:
  LogObstacle() : identity(this, kType, kSubtype) {}

  HitIdentity<LogObstacle, &LogObstacle::onLogHit> identity;
  std::vector<Log*> logs;
  b2World* world = nullptr;
  WorldHost* layer = nullptr;
  float waveStep = 0.0f;
  float amplitude = 0.0f;
  float rowLength = 0.0f;
  float rowHeight = 0.0f;
  int logWidth = 1;
  float friction = 1.0f, restitution = 0.1f, density = 0.4f;
  float hitResetTimer = 0.0f;
  EffectVoices voices{{1.0f, 1.0f, 1.0f}};
};
