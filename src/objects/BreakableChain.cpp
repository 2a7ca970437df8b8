/*
 * Builds a chain of hinged boxes from its base outward and decides after each step which of them
 * hold, fall or go. The pieces are kept in chain order, because physicsStep treats whatever
 * follows a broken hinge as falling too. Joints can vanish with a neighbour's body and bodies with
 * the world, so jointGone clears stale joint pointers and the world is looked up before bodies are
 * touched.
 */
#include "objects/BreakableChain.h"

#include <b2compat/b2compat.h>

#include <cmath>

#include "SimpleAudioEngine.h"
#include "foundation/AppServices.h"
#include "foundation/GameRandom.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsSprite.h"

namespace {
constexpr const char* kCrackSound = "audio/crack.ogg";
}

BreakableChain::BreakableChain(PhysicsWorld* physicsWorld, b2World* world, cocos2d::CCNode* parent, float breakAngle)
    : PhysicsObject(physicsWorld, kType, 0), world(world), parent(parent), breakAngle(breakAngle) {
  physicsWorld->addGoodbyeListener(this);
}

BreakableChain::~BreakableChain() {
  // The pieces go while the listener is still registered, since destroying their bodies also
  // destroys joints that other records point to.
  for (auto& piece : pieces) removePiece(*piece);
  pieces.clear();
  if (physicsWorld) physicsWorld->removeGoodbyeListener(this);
}

bool BreakableChain::worldAlive() const { return physicsWorld && b2compat::World::find(world); }

BreakableChain::Piece& BreakableChain::addHingedPiece(const PieceShape& shape) {
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position = shape.position;
  def.angle = shape.angle;
  def.allowSleep = true;
  def.awake = true;
  b2Body* body = world->CreateBody(&def);
  // A contact with any piece leads back to the whole chain, not to the single piece.
  b2compat::setUserData(body, static_cast<PhysicsObject*>(this));
  b2PolygonShape box;
  box.SetAsBox(shape.halfSize.x, shape.halfSize.y);
  b2FixtureDef fixture;
  fixture.shape = &box;
  fixture.friction = kFriction;
  fixture.restitution = 0.0f;
  fixture.density = shape.density;
  fixture.filter.categoryBits = kCategory;
  fixture.filter.maskBits = shape.mask;
  body->CreateFixture(&fixture);

  // The limit stops a hinge only once reached, so a hard knock can bend it
  // past the break angle within one step.
  b2compat::RevoluteJointDef hinge;
  hinge.lateLimit = true;
  hinge.bodyA = shape.previous;
  hinge.bodyB = body;
  hinge.localAnchorA = shape.anchorOnPrevious;
  hinge.localAnchorB = shape.anchorOnPiece;
  hinge.referenceAngle = shape.referenceAngle;
  hinge.enableLimit = true;
  hinge.lowerAngle = -shape.hingeLimit;
  hinge.upperAngle = shape.hingeLimit;
  hinge.enableMotor = false;

  // Records are allocated one by one, so the returned reference stays valid when the vector grows.
  pieces.push_back(std::make_unique<Piece>());
  Piece& piece = *pieces.back();
  piece.body = body;
  piece.hinge = b2compat::createRevoluteJoint(world, hinge);
  return piece;
}

int BreakableChain::livingPieces() const {
  int n = 0;
  for (const auto& piece : pieces)
    if (piece->body) ++n;
  return n;
}

void BreakableChain::jointGone(b2Joint* joint) {
  // A piece that went took the joints to its neighbours with it.
  for (auto& piece : pieces) {
    if (piece->hinge == joint) piece->hinge = nullptr;
    if (piece->spring == joint) piece->spring = nullptr;
  }
}

void BreakableChain::playCrack() {
  if (!soundEnabled) return;
  // Volume runs from 0.8 to just under 1.1; a draw of 50 gives 0.95. Both draws come before the
  // gap check, so a crack that loses its turn still advances the random sequence.
  const float volume = 0.8f + 0.3f * static_cast<float>(gameRand() % 100) / 100.0f;
  const float pitch = 0.75f + 0.3f * static_cast<float>(gameRand() % 100) / 100.0f;
  if (AppServices* app = appServices(); app && !app->takeCrackSoundTurn(kCrackGap)) return;
  CocosDenshion::SimpleAudioEngine::sharedEngine()->playEffect(kCrackSound, false, volume, pitch);
}

void BreakableChain::breakPiece(Piece& piece) {
  // Box2D reports joints that go with a body, not those destroyed directly, so both pointers are
  // cleared by hand here.
  world->DestroyJoint(piece.hinge);
  piece.hinge = nullptr;
  if (piece.spring) world->DestroyJoint(piece.spring);
  piece.spring = nullptr;
  ++breakCount;
  playCrack();
}

void BreakableChain::removePiece(Piece& piece) {
  if (piece.sprite) {
    // Unbound first, so nothing draws from the body once it is gone.
    if (worldAlive())
      piece.sprite->releaseBody();
    else
      piece.sprite->body = nullptr;
    piece.sprite->removeFromParentAndCleanup(true);
    piece.sprite->release();
    piece.sprite = nullptr;
  }
  if (piece.body && worldAlive()) world->DestroyBody(piece.body);
  // The record stays in the vector with a null body, which keeps physicsStep's loop valid and
  // makes later passes skip it.
  piece.body = nullptr;
}

void BreakableChain::physicsStep(double dt) {
  bool fallenBefore = false;
  for (auto& owned : pieces) {
    Piece& piece = *owned;
    if (!piece.body) continue;
    // If the third hinge snaps, that piece starts its fall time on the next step, together with
    // the pieces after it. Those keep their own hinges and drop as one linked part, no longer
    // tested for breaking.
    if (piece.hinge && !fallenBefore) {
      if (std::fabs(piece.hinge->GetJointAngle()) > breakAngle) breakPiece(piece);
      continue;
    }
    fallenBefore = true;
    piece.fallTime += static_cast<float>(dt);
    if (piece.fallTime > kCollisionOffTime && !piece.collisionOff) {
      if (b2Fixture* fixture = piece.body->GetFixtureList()) {
        b2Filter none;
        // With no category and no mask, and group 0 leaving the choice to them, the box matches
        // nothing and drops through.
        none.categoryBits = 0;
        none.maskBits = 0;
        none.groupIndex = 0;
        fixture->SetFilterData(none);
      }
      piece.collisionOff = true;
    }
    if (piece.fallTime > kRemoveTime) removePiece(piece);
  }
}
