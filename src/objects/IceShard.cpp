/*
 * Builds a chain of ice pieces from the ceiling down, each hinged to the one before it. After the
 * checks in the factory, the build loop hands each new body on as the partner for the next hinge.
 * The pieces' bodies share one size and density; it is the pictures that narrow down the chain.
 */
#include "objects/IceShard.h"

#include <b2compat/b2compat.h>

#include "foundation/PhysicsSprite.h"

using namespace cocos2d;

namespace {
constexpr float kPi = 3.14159f;
constexpr float kHalfWidth = 0.225f;
constexpr float kHalfLength = 0.375f;
constexpr float kHingeLimit = 0.15f;
constexpr float kFirstSpriteWidth = 1.75f;
constexpr float kSpriteShrink = 0.7f;
constexpr float kSpriteHeight = -0.95625f;
constexpr int kZOrder = 2;
}  // namespace

IceShard* IceShard::create(CCNode* parent, const CCPoint& position, PhysicsWorld* physicsWorld, b2Body* ceilingBody,
                           b2World* world, float densityFactor, int pieceCount) {
  if (!physicsWorld || !world || !ceilingBody) {
    CCLog("Ice shard at (%g, %g) not hung: no %s", static_cast<double>(position.x), static_cast<double>(position.y),
          ceilingBody ? "world" : "ceiling body");
    return nullptr;
  }
  auto* shard = new IceShard(physicsWorld, world, parent);
  shard->build(CCPoint(position.x + 0.45f, position.y), ceilingBody, densityFactor, pieceCount);
  return shard;
}

void IceShard::build(const CCPoint& hanging, b2Body* ceilingBody, float densityFactor, int pieceCount) {
  const float density = densityFactor * 1.5f;
  float u = kFirstSpriteWidth;
  b2Body* previous = ceilingBody;
  for (int k = 1; k <= pieceCount; ++k) {
    // The first piece starts below the hanging point; the hinge pulls it up.
    PieceShape shape;
    // Centres lie one piece length (0.75) apart: the first is 0.75 below the hanging point, the
    // second 1.5.
    shape.position.Set(hanging.x, hanging.y - 2.0f * kHalfLength * static_cast<float>(k));
    shape.halfSize.Set(kHalfWidth, kHalfLength);
    shape.density = density;
    shape.mask = kMask;
    shape.previous = previous;
    // Anchors are in the upper body's own coordinates, so the world hanging point is converted for
    // the ceiling; later pieces hang from the bottom edge of the one above.
    shape.anchorOnPrevious =
        k == 1 ? ceilingBody->GetLocalPoint(b2Vec2(hanging.x, hanging.y)) : b2Vec2(0.0f, -kHalfLength);
    shape.anchorOnPiece.Set(0.0f, kHalfLength);
    shape.hingeLimit = kHingeLimit;
    Piece& piece = addHingedPiece(shape);
    b2Body* body = piece.body;

    PhysicsSprite* sprite = physicsWorld->createSpriteFromFile("iceshard", body, 0.9f * u, kSpriteHeight);
    sprite->angleOffset = kPi;
    // The piece keeps its own reference, so its picture stays valid even without a parent to hold
    // it.
    sprite->retain();
    piece.sprite = sprite;
    if (parent) parent->addChild(sprite, kZOrder);
    // Picture widths run 1.575, 1.1025, 0.77175 and so on.
    u *= kSpriteShrink;
    previous = body;
  }
}
