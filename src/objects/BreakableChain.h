#pragma once
// What trees and ice shards share: a short chain of hinged boxes, each with
// its own sprite. A hinge bent too far snaps with a crack; that box and every
// box beyond it in the chain fall, stop colliding after a second and are
// gone after four.
#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "cocos2d.h"
#include "foundation/PhysicsObject.h"
#include "foundation/PhysicsWorld.h"
#include "world/CollisionBits.h"

class PhysicsSprite;

class BreakableChain : public PhysicsObject, private PhysicsWorld::GoodbyeListener {
 public:
  static constexpr int kType = 256;
  static constexpr uint16_t kCategory = collision::kBreakablePiece;
  static constexpr float kFriction = 0.8f;
  // Falling pieces stop colliding after this long and are gone after the next.
  static constexpr float kCollisionOffTime = 1.0f;
  static constexpr float kRemoveTime = 4.0f;
  // Cracks closer together than this (anywhere in the run) stay silent.
  static constexpr float kCrackGap = 0.25f;

  struct Piece {
    b2Joint* spring = nullptr;  // trees only
    b2RevoluteJoint* hinge = nullptr;
    b2Body* body = nullptr;
    PhysicsSprite* sprite = nullptr;  // retained
    float fallTime = 0.0f;
    bool collisionOff = false;
  };

  ~BreakableChain() override;

  // After every fixed step: breaks, falls and removes pieces.
  void physicsStep(double dt) override;

  const std::vector<std::unique_ptr<Piece>>& getPieces() const { return pieces; }
  cocos2d::CCNode* getParentNode() const { return parent; }
  // Pieces that still have a body.
  int livingPieces() const;
  float getBreakAngle() const { return breakAngle; }
  // Hinges that snapped so far.
  int getBreakCount() const { return breakCount; }

 protected:
  // One box of the chain and the hinge that holds it to the one before.
  struct PieceShape {
    b2Vec2 position;
    float angle = 0.0f;
    b2Vec2 halfSize;
    float density = 0.0f;
    uint16_t mask = 0;
    b2Body* previous = nullptr;  // the ground or ceiling for the first piece
    b2Vec2 anchorOnPrevious;
    b2Vec2 anchorOnPiece;
    float referenceAngle = 0.0f;
    float hingeLimit = 0.0f;  // either way
  };

  BreakableChain(PhysicsWorld* physicsWorld, b2World* world, cocos2d::CCNode* parent, float breakAngle);
  // Makes the piece's body, box and hinge and appends its record; the caller
  // adds the sprite (and a tree its spring).
  Piece& addHingedPiece(const PieceShape& shape);
  // Plays the crack unless one sounded less than kCrackGap ago.
  static void playCrack();

  b2World* world = nullptr;
  std::vector<std::unique_ptr<Piece>> pieces;
  cocos2d::CCNode* parent = nullptr;

 private:
  void jointGone(b2Joint* joint) override;
  void breakPiece(Piece& piece);
  void removePiece(Piece& piece);
  bool worldAlive() const;

  float breakAngle = 0.3f;
  int breakCount = 0;
};
