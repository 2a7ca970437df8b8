/*
 * Builds a tree as a chain of bodies, from the ground body upwards. Each turn of the loop in build
 * hangs a new piece on the previous one with a hinge and a stiff spring, gives it a picture, and
 * then makes it the previous one. The scenery and christmas flags and zOrder must be set before
 * build runs, since it reads them for the piece count, sizes, images and drawing order.
 */
#include "objects/Tree.h"

#include <b2compat/b2compat.h>

#include "foundation/GameRandom.h"
#include "foundation/PhysicsSprite.h"

using namespace cocos2d;

namespace {
constexpr float kPi = 3.14159f;
constexpr float kHalfWidth = 0.225f;
constexpr float kHingeLimit = 0.05f;
constexpr float kSpringHz = 6.1f;
constexpr float kSpringDamping = 0.05f;
constexpr float kSpringOffset = -0.1f;
}  // namespace

Tree* Tree::create(CCNode* parent, const CCPoint& position, PhysicsWorld* physicsWorld, b2Body* groundBody,
                   b2World* world, float densityFactor, bool scenery, int christmas) {
  if (!physicsWorld || !world || !groundBody) {
    // A present ground body means that one of the worlds is missing; when both are missing, the
    // ground body is the one named.
    CCLog("Tree at (%g, %g) not planted: no %s", static_cast<double>(position.x), static_cast<double>(position.y),
          groundBody ? "world" : "ground body");
    return nullptr;
  }
  auto* tree = new Tree(physicsWorld, world, parent);
  tree->scenery = scenery;
  tree->christmas = christmas != 0;
  // Scenery trees stand in front of or behind the road at random.
  if (scenery) tree->zOrder = gameRand() % 2 == 0 ? 4 : -1;
  tree->base = CCPoint(position.x + 0.45f, position.y);
  tree->build(tree->base, groundBody, densityFactor);
  return tree;
}

void Tree::build(const CCPoint& base, b2Body* groundBody, float densityFactor) {
  const int count = christmas ? 5 : 4;
  const char* firstImage = christmas ? "tree-part1-christmas" : "tree-part1";
  const char* otherImage = christmas ? "tree-part2-christmas" : "tree-part2";
  const float density = densityFactor * (christmas ? 0.15f : 0.2f);
  b2Body* previous = groundBody;
  float a = 0.0f;
  for (int i = 0; i < count; ++i) {
    const float fi = static_cast<float>(i);
    const float w = christmas && i == 0 ? 1.7f : 0.85f;
    const float h = christmas && i >= 1 ? 1.5f - 0.1f * fi : 1.0f;

    // Upside down: the piece's local +y points at the ground.
    const bool first = previous == groundBody;
    PieceShape shape;
    // Here a is the height already stacked. A plain tree has centres 0.425, 1.275, 2.125 and 2.975
    // above the base and ends at 3.4.
    shape.position.Set(base.x, base.y + a + 0.5f * w);
    shape.angle = kPi;
    shape.halfSize.Set(kHalfWidth, 0.5f * w);
    shape.density = density;
    shape.mask = kMask;
    shape.previous = previous;
    shape.anchorOnPrevious = first ? groundBody->GetLocalPoint(b2Vec2(base.x, base.y)) : b2Vec2(0.0f, -0.5f * w);
    shape.anchorOnPiece.Set(0.0f, 0.5f * w);
    // The first piece is turned by kPi against the ground and later ones not at all against their
    // neighbour, so the hinge angle starts at zero either way.
    shape.referenceAngle = first ? kPi : 0.0f;
    shape.hingeLimit = kHingeLimit;
    Piece& piece = addHingedPiece(shape);
    b2Body* body = piece.body;
    // Disabled bodies neither move nor collide, which leaves scenery as pictures.
    if (scenery) body->SetEnabled(false);

    b2compat::DistanceJointDef spring;
    spring.bodyA = previous;
    spring.bodyB = body;
    spring.localAnchorB.Set(kSpringOffset, 0.5f * w);
    const b2Vec2 onPiece = body->GetWorldPoint(spring.localAnchorB);
    spring.localAnchorA = first ? groundBody->GetLocalPoint(onPiece) : b2Vec2(kSpringOffset, -0.5f * w);
    // Measured from the current poses, so the spring starts at rest; for the first piece both
    // anchors are the same point and the length is 0.
    spring.length = (previous->GetWorldPoint(spring.localAnchorA) - onPiece).Length();
    spring.frequencyHz = kSpringHz;
    spring.dampingRatio = kSpringDamping;
    piece.spring = b2compat::createDistanceJoint(world, spring);

    // The negative height draws the picture upright on the upside-down body.
    const float k = christmas && i == 0 ? 0.5f : 1.0f;
    // Pictures shrink towards the top: a plain tree goes from 2.61 wide and 1.445 high at i = 0 to
    // 1.53 and 1.19 at i = 3.
    const float spriteWidth = 1.8f * (k * 1.45f * h - 0.2f * fi);
    const float spriteHeight = -2.0f * w * (0.85f * h - 0.05f * fi);
    PhysicsSprite* sprite =
        physicsWorld->createSpriteFromFile(i == 0 ? firstImage : otherImage, body, spriteWidth, spriteHeight);
    sprite->retain();
    piece.sprite = sprite;
    if (parent) parent->addChild(sprite, zOrder);

    a += w;
    previous = body;
  }
}
