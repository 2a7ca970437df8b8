/*
 * Runs a burner that switches on and off by a timer and lifts the vehicle parts that touch it.
 * Creation reads the settings, then builds a static sensor body for the flame, its particles and a
 * solid block for the pipe. The frame update turns particles and flame body on or off together, so
 * a pause leaves nothing to touch. The push is measured from the pipe's body, not the flame's.
 */
#include "gameplay/sensors/FlameTrap.h"

#include <b2compat/b2compat.h>

#include "foundation/PhysicsWorld.h"
#include "foundation/QZSprite.h"
#include "world/CollisionBits.h"
#include "world/scene/WorldSceneJson.h"

using namespace cocos2d;

namespace {
// The flame's box: 1 either side, from 3 below to 9 above the origin.
constexpr float kFlameHalfWidth = 1.0f;
constexpr float kFlameHalfHeight = 6.0f;
constexpr float kFlameRaise = 3.0f;
constexpr float kFlameFriction = 0.2f;
// The pipe end: a solid block whose top is half a unit above the origin.
// Its top corners are bevelled (a unit across, half a unit down, down to
// the floor it stands in) so wheels roll up onto it: against a square edge
// half a unit high a car stops dead.
constexpr float kPipeHalfSize = 1.75f;
constexpr float kPipeBevelWidth = 1.0f;
constexpr float kPipeBevelDrop = 0.5f;
// 1.75 - 1.25 = 0.5, so the block's top is level with the picture's top edge at kPipeSpriteTop;
// change them together.
constexpr float kPipeDrop = 1.25f;
constexpr float kPipeFriction = 1.3f;
constexpr float kPipeDensity = 0.2f;
constexpr uint16_t kPipeCategory = collision::kGround;
constexpr uint16_t kPipeMask = collision::kVehicleBodies;
constexpr float kPipeSpriteScale = 0.015f;
constexpr float kPipeSpriteTop = 0.5f;
// How the emitter burns: its particles rise from the pipe.
constexpr float kFlameRise = 8.0f;
constexpr float kFlameStartSize = 1.2f;
constexpr float kFlameLife = 1.2f;
// The push: 2 units from the pipe it is 90 x the part's mass.
constexpr float kPushDistance = 2.0f;
constexpr float kPushFactor = 15.0f * 6.0f;
}  // namespace

FlameTrap* FlameTrap::create(const CCPoint& origin, const std::vector<CCPoint>& outline, PhysicsWorld* physicsWorld,
                             WorldHost* layer, const std::string& params, const std::string& where) {
  (void)outline;
  (void)where;
  if (!physicsWorld || !physicsWorld->world) return nullptr;
  auto* trap = new FlameTrap();
  trap->init();
  trap->autorelease();
  const Json::Value settings = readSensorSettings(params);
  trap->timePlay = scene_json::number(settings["timePlay"], kDefaultPhase);
  trap->timePause = scene_json::number(settings["timePause"], kDefaultPhase);
  trap->startDelay = scene_json::number(settings["startDelay"], kDefaultPhase);
  trap->world = physicsWorld->world;
  trap->contentLayer = layer;
  trap->buildFlameBody(origin);
  trap->setPosition(origin);
  trap->buildFlame();
  trap->buildPipe(origin);
  return trap;
}

// The base destructor destroys only the flame's body, so the pipe's goes here, while the base's
// world pointer still exists.
FlameTrap::~FlameTrap() { destroyBody(pipeBody); }

void FlameTrap::buildFlameBody(const CCPoint& origin) {
  b2BodyDef def;
  def.type = b2_staticBody;
  def.position.Set(origin.x, origin.y + kFlameRaise);
  body = world->CreateBody(&def);
  b2PolygonShape box;
  box.SetAsBox(kFlameHalfWidth, kFlameHalfHeight);
  b2FixtureDef fixture;
  fixture.shape = &box;
  fixture.isSensor = true;
  fixture.friction = kFlameFriction;
  fixture.density = 0.0f;
  fixture.filter.categoryBits = kCategory;
  fixture.filter.maskBits = kMask;
  body->CreateFixture(&fixture);
  b2compat::setUserData<PhysicsObject>(body, this);
}

void FlameTrap::buildFlame() {
  // The first phase is already a burn and startDelay is its length: with 2, the flame burns for
  // about two seconds before its first pause.
  phaseDuration = startDelay;
  burning = true;
  flame = CCParticleSystemQuad::create(kFlameFile);
  if (!flame) {
    CCLog("Flame trap: %s missing, the flame burns unseen", kFlameFile);
    return;
  }
  flame->setSetupFlag(true);
  flame->setBaseVelocity(CCPoint(0.0f, kFlameRise));
  flame->setPaused(false);
  flame->setBlendAdditive(true);
  flame->setStartSize(kFlameStartSize);
  flame->setStartColor(ccc4f(0.5f, 0.5f, 0.5f, 0.5f));
  flame->setEndColor(ccc4f(0.0f, 0.0f, 0.0f, 0.5f));
  flame->setLife(kFlameLife);
  flame->setPosition(CCPoint(0.0f, 0.0f));
  flame->setPositionType(kCCPositionTypeGrouped);
  addChild(flame);
}

void FlameTrap::buildPipe(const CCPoint& origin) {
  if (QZSprite* pipe = QZSprite::create("factory-pipe-end")) {
    pipe->setFlipY(true);
    pipe->setPosition(CCPoint(0.0f, kPipeSpriteTop));
    pipe->setAnchorPoint(CCPoint(0.5f, 1.0f));
    pipe->setScale(kPipeSpriteScale);
    addChild(pipe);
  }
  b2BodyDef def;
  def.type = b2_staticBody;
  def.position.Set(origin.x, origin.y - kPipeDrop);
  pipeBody = world->CreateBody(&def);
  const float h = kPipeHalfSize;
  // The bevels' lower ends are 1.75 - 0.5 = 1.25 above the body's centre, which itself sits 1.25
  // below the origin, so they meet the origin's height exactly.
  const b2Vec2 corners[] = {{-h, -h}, {h, -h}, {h, h - kPipeBevelDrop}, {h - kPipeBevelWidth, h},
                            {-h + kPipeBevelWidth, h}, {-h, h - kPipeBevelDrop}};
  b2PolygonShape block;
  block.Set(corners, 6);
  b2FixtureDef fixture;
  fixture.shape = &block;
  fixture.friction = kPipeFriction;
  fixture.restitution = 0.0f;
  fixture.density = kPipeDensity;
  fixture.isSensor = false;
  fixture.filter.categoryBits = kPipeCategory;
  fixture.filter.maskBits = kPipeMask;
  pipeBody->CreateFixture(&fixture);
}

float FlameTrap::pushAt(float distance, float mass) {
  // At distance 1, k is 2 and the push is 4 x 90 = 360 per unit of mass; at 4 it is 22.5. Zero
  // cannot be divided by, so it gets the push of 2 units.
  const float k = distance > 0.0f ? kPushDistance / distance : 1.0f;
  return k * k * kPushFactor * mass;
}

void FlameTrap::onVehicleContact(b2Body* vehicleBody) {
  if (!vehicleBody || !b2compat::getUserData<PhysicsObject>(vehicleBody) || !pipeBody) return;
  const float distance = (vehicleBody->GetPosition() - pipeBody->GetPosition()).Length();
  const float push = pushAt(distance, vehicleBody->GetMass());
  // The force scales with mass, so light and heavy parts at the same distance gain the same
  // acceleration. The last argument wakes a sleeping part.
  if (vehicleBody->GetType() == b2_dynamicBody) vehicleBody->ApplyForceToCenter(b2Vec2(0.0f, push), true);
}

void FlameTrap::preFrameUpdate(double dt) {
  CCNode::preFrameUpdate(dt);
  timer += static_cast<float>(dt);
  // A phase ends on the first frame past its length, and the excess is dropped. With frames of
  // 0.25 s, a 5 s phase ends at 5.25 s.
  if (timer <= phaseDuration) return;
  if (burning) {
    if (flame) flame->stopSystem();
    // Box2D forbids enabling or disabling a body during a world step, so this must not move into a
    // contact callback.
    if (body) body->SetEnabled(false);
    phaseDuration = timePause;
  } else {
    if (flame) {
      flame->resetSystem();
      flame->setPaused(false);
    }
    if (body) body->SetEnabled(true);
    phaseDuration = timePlay;
  }
  burning = !burning;
  timer = 0.0f;
}
