#include "objects/ParticleSensor.h"

#include <b2compat/b2compat.h>

#include "foundation/GameRandom.h"
#include "foundation/PhysicsWorld.h"
#include "objects/SceneObjectSupport.h"
#include "world/CollisionBits.h"
#include "world/scene/WorldSceneJson.h"

using namespace cocos2d;

namespace {
constexpr uint16_t kCategory = collision::kSensor;
// The car, its driver and the broken-off wreck parts.
constexpr uint16_t kMask = collision::kSensorMask;
constexpr const char* kSound = "audio/fireworks.ogg";
constexpr const char* kEffect = "fireworks.plist";
constexpr float kRocketSpacing = 10.0f;
// When each of the three rockets goes up, counted from the entry.
constexpr double kRocketTimes[] = {0.1, 0.5, 1.2};
}  // namespace

ParticleSensor* ParticleSensor::createFromJson(const CCPoint& origin, const std::vector<CCPoint>& vertices,
                                               PhysicsWorld* physicsWorld, WorldHost* layer, std::string params) {
  if (!physicsWorld || !physicsWorld->world) return nullptr;
  const std::optional<Json::Value> settings = scene_objects::readSettings(params);
  if (!settings) {
    CCLog("Particle sensor not built: its settings are not a JSON object");
    return nullptr;
  }
  auto* sensor = new ParticleSensor();
  sensor->init();
  sensor->autorelease();
  sensor->effectType = scene_json::integer((*settings)["type"], kRockets);
  sensor->world = physicsWorld->world;
  sensor->layer = layer;
  sensor->lowResolution = scene_objects::lowResolution();
  CCPoint centroid;
  if (!sensor->createBody(origin, vertices, centroid)) return nullptr;
  sensor->setPosition(ccp(origin.x + centroid.x, origin.y + centroid.y));
  return sensor;
}

bool ParticleSensor::createBody(const CCPoint& origin, const std::vector<CCPoint>& vertices, CCPoint& centroid) {
  b2BodyDef def;
  def.type = b2_staticBody;
  def.position.Set(origin.x, origin.y);
  body = world->CreateBody(&def);
  std::vector<b2Vec2> outline;
  outline.reserve(vertices.size());
  for (const CCPoint& v : vertices) outline.emplace_back(v.x, v.y);
  b2FixtureDef fixture;
  fixture.friction = 0.2f;
  fixture.restitution = 0.0f;
  fixture.density = 0.0f;
  fixture.isSensor = true;
  fixture.filter.categoryBits = kCategory;
  fixture.filter.maskBits = kMask;
  const b2compat::PolygonResult made = b2compat::addPolygon(body, fixture, outline, "particle sensor");
  if (!made) {
    world->DestroyBody(body);
    body = nullptr;
    return false;
  }
  b2compat::setUserData<PhysicsObject>(body, this);
  centroid = ccp(made.centroid.x, made.centroid.y);
  return true;
}

ParticleSensor::~ParticleSensor() {
  if (body && scene_objects::worldAlive(world)) world->DestroyBody(body);
  body = nullptr;
}

void ParticleSensor::fire(void* unused) {
  (void)unused;
  if (fired) return;
  fired = true;
  scene_objects::playEffect(kSound);
}

void ParticleSensor::preFrameUpdate(double dt) {
  CCNode::preFrameUpdate(dt);
  if (!fired) return;
  fireTimer += dt;
  if (effectType == kRockets) {
    if (rocketsLaunched < 3 && fireTimer >= kRocketTimes[rocketsLaunched]) {
      launchRocket();
      ++rocketsLaunched;
    }
  } else if (effectType == kBurst && rocketsLaunched == 0) {
    spawnFireworks(getPosition());
    ++rocketsLaunched;
  }
}

void ParticleSensor::launchRocket() {
  const int r = gameRand() % 20;
  const CCPoint at = getPosition();
  spawnFireworks(ccp(at.x + rocketOffset, at.y + static_cast<float>(r) / 10.0f - 4.0f));
  rocketOffset += kRocketSpacing;
}

void ParticleSensor::spawnFireworks(const CCPoint& at) {
  CCParticleSystemQuad* emitter = CCParticleSystemQuad::create(kEffect);
  if (!emitter) return;
  emitter->setSourcePosition(at);
  if (lowResolution) {
    emitter->setEmissionRate(emitter->getEmissionRate() * 0.5f);
    emitter->setTotalParticles(emitter->getTotalParticles() / 2);
  }
  emitter->setScale(1.0f);
  emitter->setPaused(false);
  // The bursts outlive the sensor's interest in them: its section keeps them.
  CCNode* parent = getParent() ? getParent() : this;
  parent->addChild(emitter);
  emitters.push_back(emitter);
}
