/*
 * Assembles a pumpkin from dynamic pieces jointed to a static anchor body and lets it come apart.
 * Each piece is held by a rod and by a hinge locked at angle zero; a non-null revoluteJoint means
 * the piece is still locked, and both physicsStep and smash go by that test. Either path ends in
 * loosen, which starts a short timer, after which physicsStep narrows what the piece collides
 * with. The live count and the splat clock are shared by all pumpkins, so the increment in create
 * and the decrement in the destructor must stay paired.
 */
#include "objects/haunted/Pumpkin.h"

#include <b2compat/b2compat.h>

#include <cmath>

#include "SimpleAudioEngine.h"
#include "foundation/GameRandom.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "objects/haunted/HauntedWorldAccess.h"
#include "vehicles/core/PlayerCar.h"
#include "world/AchievementIds.h"
#include "world/AchievementReporter.h"
#include "world/CollisionBits.h"

using namespace cocos2d;

int livePumpkinCount = 0;
// Starts above kSplatGap, so the first splat does not have to wait.
float pumpkinSplatClock = 10.0f;

namespace {
constexpr const char* kSplatSound = "audio/splat.ogg";
constexpr uint16_t kPieceCategory = collision::kBreakablePiece;
constexpr uint16_t kPieceMask = collision::kSceneryMask;
// Pumpkin and tree pieces and the ground only.
constexpr uint16_t kLoosePieceMask = collision::kBreakablePiece | collision::kGround;
constexpr float kLooseFade = 0.2f;
}  // namespace

Pumpkin* Pumpkin::create(CCSpriteBatchNode* batch, WorldHost* layer, b2World* world, PhysicsWorld* physicsWorld,
                         float angle, bool singlePiece, float x, float y) {
  y += 0.2f;
  auto* p = new Pumpkin(physicsWorld);
  ++livePumpkinCount;
  p->batchNode = batch;
  p->layer = layer;
  p->world = world;
  p->lowResolution = haunted::currentDisplay().lowResolution;
  p->position = CCPoint(x, y);

  const float c = std::cos(angle), s = std::sin(angle);
  const float a = std::fabs(angle);
  // The base shifts with the slope: an angle of 0.2 lowers it by 0.07, and an angle of -0.2 raises
  // it by 0.13.
  const float base = angle < 0.0f ? y + a - 0.35f * a : y - 0.35f * a;
  // Turns an offset from the upright layout by the slope about (x, base), so the pieces keep their
  // arrangement on a hill.
  const auto R = [&](float px, float py) { return b2Vec2(x + c * px - s * py, base + s * px + c * py); };

  b2BodyDef def;
  def.type = b2_staticBody;
  def.position = R(0.01f, 0.14f);
  def.angle = angle;
  def.userData.pointer = reinterpret_cast<uintptr_t>(static_cast<PhysicsObject*>(p));
  auto* anchor = new PumpkinPiece();
  // The anchor gets no fixture, so it collides with nothing and serves to hold the joints.
  anchor->body = world->CreateBody(&def);
  const float m = p->lowResolution ? 0.5f : 1.0f;
  anchor->sprite = new PhysicsSprite();
  anchor->sprite->initWithFrame("haunted-pumpkin5.png", anchor->body, 80.0f * m - 2.0f);
  anchor->sprite->retain();
  if (batch) batch->addChild(anchor->sprite, 10);
  p->pieces.push_back(anchor);

  b2PolygonShape box;
  b2FixtureDef fixture;
  // The fixture keeps pointing at box while box is resized for each piece. Box2D clones the shape
  // in CreateFixture, so earlier pieces keep their size.
  fixture.shape = &box;
  fixture.friction = 0.8f;
  fixture.restitution = 0.0f;
  fixture.density = 0.05f;
  fixture.filter.categoryBits = kPieceCategory;
  fixture.filter.maskBits = kPieceMask;
  fixture.filter.groupIndex = 0;
  def.type = b2_dynamicBody;
  struct Shape {
    const char* frame;
    float hw, hh, x, y;
  };
  if (p->lowResolution || singlePiece) {
    box.SetAsBox(0.4f, 0.4f);
    def.position = R(0.02f, 0.66f);
    p->addPiece(new PumpkinPiece(), def, fixture, "haunted-pumpkin-lowres.png", anchor->body,
                p->lowResolution ? 40.0f : 80.0f);
  } else {
    const Shape shapes[] = {{"haunted-pumpkin2.png", 0.2f, 0.4f, -0.47f, 0.52f},
                            {"haunted-pumpkin3.png", 0.3f, 0.3f, 0.5f, 0.58f},
                            {"haunted-pumpkin4.png", 0.3f, 0.3f, 0.05f, 0.5f},
                            {"haunted-pumpkin1.png", 0.15f, 0.25f, 0.02f, 0.91f}};
    for (const Shape& sh : shapes) {
      box.SetAsBox(sh.hw, sh.hh);
      def.position = R(sh.x, sh.y);
      p->addPiece(new PumpkinPiece(), def, fixture, sh.frame, anchor->body, 80.0f);
    }
  }
  return p;
}

void Pumpkin::addPiece(PumpkinPiece* piece, const b2BodyDef& bodyDef, const b2FixtureDef& fixtureDef,
                       const char* frame, b2Body* parentBody, float divisor) {
  piece->body = world->CreateBody(&bodyDef);
  piece->body->CreateFixture(&fixtureDef);
  piece->sprite = new PhysicsSprite();
  piece->sprite->initWithFrame(frame, piece->body, divisor);
  piece->sprite->retain();
  if (batchNode) batchNode->addChild(piece->sprite, 3);
  pieces.push_back(piece);

  b2compat::DistanceJointDef rod;
  rod.initialize(piece->body, parentBody, piece->body->GetWorldCenter(), parentBody->GetWorldCenter());
  piece->distanceJoint = b2compat::createDistanceJoint(world, rod);
  b2RevoluteJointDef hinge;
  // Initialize takes the present angles as the reference, so the joint angle starts at zero on any
  // slope. The equal limits hold it there, and a hit hard enough to force it past kSnapAngle is
  // what physicsStep looks for.
  hinge.Initialize(piece->body, parentBody, piece->body->GetWorldCenter());
  hinge.enableLimit = true;
  hinge.lowerAngle = 0.0f;
  hinge.upperAngle = 0.0f;
  piece->revoluteJoint = world->CreateJoint(&hinge);
  piece->fadeTime = 0.0f;
}

Pumpkin::~Pumpkin() {
  --livePumpkinCount;
  // A deleted b2World takes its bodies and joints with it, so with the world gone the pointers
  // held here may only be forgotten.
  const bool worldAlive = b2compat::World::find(world) != nullptr;
  for (PumpkinPiece* piece : pieces) {
    if (piece->sprite) {
      if (worldAlive)
        piece->sprite->releaseBody();
      else
        piece->sprite->body = nullptr;
      piece->sprite->removeFromParentAndCleanup(true);
      piece->sprite->release();
      piece->sprite = nullptr;
    }
    if (worldAlive) {
      // All joints go in this first pass, before any body. The anchor comes first in pieces, and
      // destroying its body would also destroy the joints of the later pieces and leave their
      // pointers dangling.
      if (piece->revoluteJoint) world->DestroyJoint(piece->revoluteJoint);
      if (piece->distanceJoint) world->DestroyJoint(piece->distanceJoint);
    }
    piece->revoluteJoint = piece->distanceJoint = nullptr;
  }
  for (PumpkinPiece* piece : pieces) {
    if (worldAlive && piece->body) world->DestroyBody(piece->body);
    delete piece;
  }
  pieces.clear();
}

// The caller must check that revoluteJoint is set, as it is destroyed here without a test. The
// timer leaves the piece its old collision mask for 0.2 seconds.
void Pumpkin::loosen(PumpkinPiece* piece) {
  world->DestroyJoint(piece->revoluteJoint);
  piece->revoluteJoint = nullptr;
  if (piece->distanceJoint) world->DestroyJoint(piece->distanceJoint);
  piece->distanceJoint = nullptr;
  piece->fadeTime = kLooseFade;
}

// The anchor has no joints and is not counted: a fresh pumpkin gives 4, or 1 when built as a
// single piece.
int Pumpkin::lockedPieceCount() const {
  int n = 0;
  for (const PumpkinPiece* piece : pieces) n += piece->revoluteJoint ? 1 : 0;
  return n;
}

void Pumpkin::physicsStep(double dtd) {
  const float dt = static_cast<float>(dtd);
  // Every pumpkin adds its share: the clock gains one step per step in all.
  if (livePumpkinCount > 0) pumpkinSplatClock += dt / static_cast<float>(livePumpkinCount);
  for (PumpkinPiece* piece : pieces) {
    if (piece->revoluteJoint) {
      auto* hinge = static_cast<b2RevoluteJoint*>(piece->revoluteJoint);
      if (std::fabs(hinge->GetJointAngle()) <= kSnapAngle) continue;
      PlayerCar* car = haunted::vehicleOf(layer);
      // Without a vehicle this lies 40 units away, outside kCountRange, so the piece still breaks
      // loose but makes no sound and is not counted.
      const float carX = car ? car->getPosition(true).x : position.x + 2.0f * kCountRange;
      if (std::fabs(carX - position.x) < kCountRange) {
        if (soundEnabled && pumpkinSplatClock > kSplatGap) {
          const float pitch = 0.8f + 0.01f * static_cast<float>(gameRand() % 20);
          CocosDenshion::SimpleAudioEngine::sharedEngine()->playEffect(kSplatSound, false, 0.35f, pitch);
          pumpkinSplatClock = 0.0f;
        }
        // Counting does not depend on the sound, and the flag keeps the other pieces from adding
        // further steps.
        if (!counted) {
          counted = true;
          achievementReporter().addAchievementStep(AchievementIds::TOTAL_PUMPKINS);
        }
      }
      loosen(piece);
    } else if (piece->fadeTime > 0.0f) {
      piece->fadeTime -= dt;
      if (piece->fadeTime < 0.0f)
        if (b2Fixture* fixture = piece->body->GetFixtureList()) {
          b2Filter filter;
          filter.categoryBits = kPieceCategory;
          filter.maskBits = kLoosePieceMask;
          filter.groupIndex = 0;
          // SetFilterData also filters existing contacts again, so a piece resting on something
          // outside the new mask lets go of it.
          fixture->SetFilterData(filter);
        }
    }
  }
}

// With the hinges gone, physicsStep no longer sees these pieces as locked and just runs their
// timers.
void Pumpkin::smash() {
  for (size_t i = 0; i < pieces.size(); ++i) {
    PumpkinPiece* piece = pieces[i];
    if (!piece->revoluteJoint) continue;
    loosen(piece);
    const int r = gameRand() % 50;
    if (piece->body->GetType() == b2_dynamicBody) {
      piece->body->SetAwake(true);
      // The anchor is index 0, so pushed pieces start at 1. With r from 0 to 49, piece 1 gets
      // -10.5 to 4.2 and piece 4 gets 7.5 to 22.2, which spreads them to both sides.
      const float fx = 0.3f * static_cast<float>(20 * static_cast<int>(i) - 30 + r - 25);
      piece->body->ApplyForceToCenter(b2Vec2(fx, 9.0f), true);
    }
  }
}
