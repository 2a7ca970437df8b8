#pragma once
// A breakable pumpkin: one to four loose pieces locked on a fixed anchor.
// When the car knocks a piece loose nearby, the pumpkin splats and counts
// once towards the pumpkin achievement; a lightning strike smashes it.
#include <box2d/box2d.h>

#include <vector>

#include "cocos2d.h"
#include "foundation/PhysicsObject.h"

class PhysicsSprite;
class PhysicsWorld;
class WorldHost;

struct PumpkinPiece {
  b2Joint* distanceJoint = nullptr;
  b2Joint* revoluteJoint = nullptr;  // null once loose
  b2Body* body = nullptr;
  PhysicsSprite* sprite = nullptr;   // retained, unbound before the body goes
  float fadeTime = 0.0f;
};

// Pumpkins alive in the program, and seconds since the last splat sound
// (shared, so pumpkins breaking together splat once).
extern int livePumpkinCount;
extern float pumpkinSplatClock;

class Pumpkin : public PhysicsObject {
 public:
  static constexpr int kType = 8192;
  static constexpr int kSubtype = 4;
  static constexpr float kSnapAngle = 0.05f;
  static constexpr float kCountRange = 20.0f;  // the car must be this close to count a splat
  static constexpr float kSplatGap = 0.5f;

  // Placed on the ground at (x, y), turned by the slope (radians). Owned by the caller.
  static Pumpkin* create(cocos2d::CCSpriteBatchNode* batch, WorldHost* layer, b2World* world,
                         PhysicsWorld* physicsWorld, float slopeAngle, bool singlePiece, float x, float y);
  ~Pumpkin() override;

  void physicsStep(double dt) override;
  // Breaks every locked piece loose and flings it; no splat, no count.
  void smash();
  int lockedPieceCount() const;

  std::vector<PumpkinPiece*> pieces;  // the anchor first
  bool counted = false;
  cocos2d::CCPoint position;  // the lightning aims here
  cocos2d::CCSpriteBatchNode* batchNode = nullptr;
  WorldHost* layer = nullptr;
  b2World* world = nullptr;
  bool lowResolution = false;

 private:
  Pumpkin(PhysicsWorld* physicsWorld) : PhysicsObject(physicsWorld, kType, kSubtype) {}
  void addPiece(PumpkinPiece* piece, const b2BodyDef& bodyDef, const b2FixtureDef& fixtureDef, const char* frame,
                b2Body* parentBody, float divisor);
  void loosen(PumpkinPiece* piece);
};
